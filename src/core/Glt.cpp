#include "core/Glt.h"

#include "core/Globals.h"
#include "platform/system/LoadedLibrary.h"

QString GETLANGTEXTEX(int language, const QStringList& texts)
{
    // No fallback to another language: a missing element is an empty text.
    if (language < 0 || language + 1 > texts.size())
        return {};
    return texts.at(language);
}

QString GETLANGTEXT(const QStringList& texts)
{
    return GETLANGTEXTEX(GLFORCEENGLISH ? LANGUAGE_ENGLISH : GNLANGUAGE, texts);
}

QString GLT(const QStringList& texts)
{
    return GETLANGTEXT(texts);
}

QString greekOrEnglish(const QString& greek, const QString& english)
{
    return GLFORCEENGLISH ? english : greek;
}

namespace {

// A library the program loads when first needed (platform/system/LoadedLibrary.h)
// and that is missing then: told in the interface language, with the
// loader's own reason for whoever installs it.
QString missingLibraryText(const QString& soname, const QString& reason)
{
    return GLT({QString::fromUtf8("Η βιβλιοθήκη %1 που χρειάζεται αυτή η εργασία δεν βρέθηκε ή δεν φορτώνεται. "
                                  "Εγκαταστήστε την και δοκιμάστε ξανά.\n(%2)"),
                QStringLiteral("The library %1 this task needs is missing or cannot be loaded. "
                               "Install it and try again.\n(%2)"),
                QString::fromUtf8("Bu işlemin gerektirdiği %1 kitaplığı bulunamadı veya yüklenemiyor. "
                                  "Kurup yeniden deneyin.\n(%2)")})
        .arg(soname, reason);
}

const bool missingLibraryTextSet = (LoadedLibrary::setMissingText(missingLibraryText), true);

} // namespace
