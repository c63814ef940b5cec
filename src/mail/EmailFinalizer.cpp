#include "mail/EmailFinalizer.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"

QString VELTOEMAILFINALIZER::FINALIZE(const QString& list, Counts* counts, bool removeDuplicates) {
    Counts local;
    Counts& n = counts ? *counts : local;
    n = Counts();
    if (list.isEmpty()) {
        if (!EmailFinalizerSilent)
            MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
                   greekOrEnglish(QStringLiteral("Δεν υπάρχουν e-mails..."),
                                  QStringLiteral("There are no e-mails...")),
                   QStringLiteral("i"));
        EmailFinalizerSilent = false;
        return {};
    }
    // Line ends, NUL, tab and every character outside ASCII are blanks; the
    // punctuation of display names and lists separates like a comma.
    QString text = list;
    for (QChar& c : text) {
        if (c.unicode() >= 128 || c == QChar(13) || c == QChar(10) || c == QChar(0) ||
            c == QChar(9))
            c = QLatin1Char(' ');
        else if (QStringLiteral("<>;:{}\"").contains(c))
            c = QLatin1Char(',');
    }
    QStringList kept;
    for (QString token :
         text.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts)) {
        token = token.trimmed().toLower();
        if (token.isEmpty() || !VERIFYEMAIL(token))
            continue;
        ++n.valid;
        if (removeDuplicates && kept.contains(token)) {
            ++n.duplicates;
            continue;
        }
        kept << token;
    }
    n.kept = int(kept.size());
    return kept.join(QStringLiteral(", "));
}
