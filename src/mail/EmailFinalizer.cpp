/*
 * Turns free text holding e-mail addresses into one comma-separated list and counts what happened
 * to the addresses found. FINALIZE and SORTOUT each fill a Run with their own settings and hand it
 * to scan, which does the splitting, checking, filtering, progress display and joining for both.
 * SORTOUT differs by taking an exclusion list, recognising fewer separators and leaving the case
 * of addresses alone. CHECKUNSUBSCRIBED queries the database and is called from scan for a valid
 * address when the caller asks for it.
 */
#include "mail/EmailFinalizer.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <climits>
#include <memory>

#include "controls/ProgressWindow.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSelect.h"

namespace {

Q_LOGGING_CATEGORY(lcEmailFinalizer, "tolvarin.mail.finalizer")

void showNoAddresses() {
    MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
           greekOrEnglish(QStringLiteral("Δεν υπάρχουν e-mails..."),
                          QStringLiteral("There are no e-mails...")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

// The text with separators of lists and names made commas and blanks.
QString separated(const QString& list, bool wholeList) {
    QString text = list;
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == 13 || u == 10 || (wholeList && (u == 0 || u == 9 || u >= 128)))
            c = QLatin1Char(' ');
        else if (QStringView(wholeList ? u"<>;:{}\"" : u"<>;").contains(c))
            c = QLatin1Char(',');
    }
    return text;
}

bool isSeparator(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(' ');
}

} // namespace

// Settings and tallies of a single pass. The constructor takes what both callers share; the
// defaults below it suit FINALIZE, and SORTOUT overrides them before calling scan.
struct VELTOEMAILFINALIZER::Run {
    Run(const QString& list, bool checkUnsubscribed, bool removeDuplicates,
        VELTOPROGRESSWINDOW* progress, bool showProgress)
        : list(list), checkUnsubscribed(checkUnsubscribed), removeDuplicates(removeDuplicates),
          progress(progress), showProgress(showProgress) {}
    QString list;
    bool checkUnsubscribed = false;
    bool removeDuplicates = false;
    VELTOPROGRESSWINDOW* progress = nullptr;
    bool showProgress = false;
    Counts counts;
    int perLine = 0; // > 0: line breaks every perLine addresses
    bool lowerCase = true;
    bool wholeList = true; // FINALIZE's separators (SORTOUT knows fewer)
    QString progressText;
    QSet<QString> excluded; // SORTOUT: addresses of the exclusion list, in capitals
};

QString VELTOEMAILFINALIZER::scan(Run& run, Counts* counts) {
    // The added ", " guarantees a separator after the last address, since a piece is only examined
    // when a separator is reached.
    const QString text = separated(run.list, run.wholeList) + QStringLiteral(", ");
    std::unique_ptr<VELTOPROGRESSWINDOW> own;
    VELTOPROGRESSWINDOW* window = run.progress;
    if (run.showProgress) {
        // A window passed in by the caller is reused; otherwise one is created here and held by
        // own until scan returns.
        if (!window) {
            own = std::make_unique<VELTOPROGRESSWINDOW>(QApplication::activeWindow());
            window = own.get();
            window->SHOW();
        }
        window->RESET();
        // The bar counts characters, not addresses: the loop advances it once per character. The
        // cap keeps the 64-bit size within int.
        window->NTOTAL = int(std::min<qsizetype>(text.size(), INT_MAX));
        window->SETTEXT(run.progressText);
        window->SHOWBAR();
        window->SHOWBUTTON();
    }
    QStringList kept;
    QSet<QString> seen;
    bool interrupted = false;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (run.showProgress) {
            window->ADVANCE();
            if (!window->jobContinues()) {
                interrupted = true;
                break;
            }
        }
        if (!isSeparator(text[at]))
            continue;
        QString piece = text.mid(start, at - start).trimmed();
        start = at + 1;
        if (run.lowerCase)
            piece = piece.toLower();
        if (piece.isEmpty() || !VERIFYEMAIL(piece))
            continue;
        // Counted before the filters, so valid equals unsubscribed plus duplicates plus kept, even
        // after a cancel.
        ++run.counts.valid;
        const QString key = piece.toUpper();
        if (run.checkUnsubscribed && CHECKUNSUBSCRIBED(piece)) {
            ++run.counts.unsubscribed;
            continue;
        }
        // Excluded addresses are tallied as duplicates too, and are dropped even when
        // removeDuplicates is off.
        if ((run.removeDuplicates && seen.contains(key)) || run.excluded.contains(key)) {
            ++run.counts.duplicates;
            continue;
        }
        seen.insert(key);
        kept << piece;
    }
    // Only the window created here is closed; the caller's stays open for further use.
    if (own)
        own->ENDWINDOW();
    run.counts.kept = int(kept.size());
    if (interrupted)
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Η διαδικασία διακόπηκε από τον χρήστη..."),
                              QStringLiteral("The procedure was interrupted by the user...")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    // Each address ends with ", ", a completed line with an empty line; the
    // last separator goes (also after a cancel: the list stays a clean list).
    QString result;
    // With perLine 2 and three addresses the result is "a, b", an empty line, then "c".
    for (qsizetype i = 0; i < kept.size(); ++i)
        result += kept[i] + (run.perLine > 0 && (i + 1) % run.perLine == 0
                                 ? QStringLiteral("\r\n\r\n")
                                 : QStringLiteral(", "));
    result.chop(2);
    if (counts)
        *counts = run.counts;
    return result;
}

QString VELTOEMAILFINALIZER::FINALIZE(const QString& list, bool checkUnsubscribed, Counts* counts,
                                      bool removeDuplicates, VELTOPROGRESSWINDOW* progress,
                                      bool showProgress, bool lineBreaks, int perLine) {
    // Cleared before the early return, so an empty list does not leave the caller with old
    // figures.
    if (counts)
        *counts = Counts();
    if (list.trimmed().isEmpty()) {
        if (!EmailFinalizerSilent)
            showNoAddresses();
        // The flag silences a single empty list; the next one shows the message again unless it is
        // set anew.
        EmailFinalizerSilent = false;
        return {};
    }
    Run run(list, checkUnsubscribed, removeDuplicates, progress, showProgress);
    // Zero turns line breaks off and also keeps scan from dividing by it.
    run.perLine = lineBreaks ? perLine : 0;
    run.progressText = greekOrEnglish(QStringLiteral("Γίνεται επεξεργασία... Παρακαλώ περιμένετε..."),
                                      QStringLiteral("Processing... Please wait..."));
    return scan(run, counts);
}

QString VELTOEMAILFINALIZER::SORTOUT(const QString& list, const QString& exclusion,
                                     bool checkUnsubscribed, Counts* counts,
                                     bool removeDuplicates, VELTOPROGRESSWINDOW* progress) {
    if (counts)
        *counts = Counts();
    if (list.trimmed().isEmpty()) {
        showNoAddresses();
        return {};
    }
    Run run(list, checkUnsubscribed, removeDuplicates, progress, true);
    run.lowerCase = false;
    run.wholeList = false;
    run.progressText = greekOrEnglish(QStringLiteral("Γίνεται ξεκαθάρισμα... Παρακαλώ περιμένετε..."),
                                      QStringLiteral("Sorting out... Please wait..."));
    // The exclusion list is split with the wider separator set, whatever the main list uses, and
    // stored in capitals to match the keys scan builds.
    for (const QString& piece : separated(exclusion, true).split(QRegularExpression(QStringLiteral("[ ,]")),
                                                                 Qt::SkipEmptyParts))
        run.excluded.insert(piece.trimmed().toUpper());
    return scan(run, counts);
}

bool VELTOEMAILFINALIZER::CHECKUNSUBSCRIBED(const QString& address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString domain = QLatin1Char('*') + (at < 0 ? QString() : address.mid(at));
    // Both sides in capitals: an address typed in any case still matches.
    const QString email = appGreekUpper(QStringLiteral("UEmail"));
    SQLSelect query(QStringLiteral("SELECT UID FROM Unsub WHERE ") + email + QStringLiteral(" = ? OR ") + email +
                        QStringLiteral(" = ?"),
                    nullptr, {FULLGREEKUPPER(address.trimmed()), FULLGREEKUPPER(domain.trimmed())});
    if (!query.Execute()) {
        qCWarning(lcEmailFinalizer) << "the unsubscribe table could not be read";
        return false;
    }
    // One matching row is enough. A false result means either no match or, from the branch above,
    // a failed read.
    return !query.Eof();
}
