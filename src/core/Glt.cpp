#include "core/Glt.h"

#include "core/Globals.h"

QString GETLANGTEXTEX(int language, const QStringList& texts)
{
    // No fallback to another language: a missing element is an empty text.
    if (language < 0 || language + 1 > texts.size())
        return {};
    return texts.at(language);
}

QString GETLANGTEXT(const QStringList& texts)
{
    return GETLANGTEXTEX(AppEnglish ? LANGUAGE_ENGLISH : AppLanguage, texts);
}

QString GLT(const QStringList& texts)
{
    return GETLANGTEXT(texts);
}

QString greekOrEnglish(const QString& greek, const QString& english)
{
    return AppEnglish ? english : greek;
}
