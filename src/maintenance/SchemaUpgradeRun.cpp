/*
 * Brings the database from its recorded schema level up to the level the program's scripts reach,
 * asking the user at each decision. UPDATE drives the run through one flag, result: a failed
 * connection, a refused login, a failed backup or a failed script clears it, and the stages that
 * follow are skipped. The two level numbers are read once the connection and the version table
 * have been checked, and their comparison picks the path. Each stage appends to CERRORTEXT, which
 * becomes the report shown at the end. A static initialiser hands the run to the SQL layer as a
 * callback, so no caller has to name this class.
 */
#include "maintenance/SchemaUpgradeRun.h"

#include <QWidget>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "maintenance/UpgradeResultsDialog.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaBackup.h"
#include "sql/SchemaRunner.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"

namespace {

const QString kUpgradeLineEnd = QStringLiteral("\r\n");

// Both texts are UTF-8 literals. AppEnglish is read at each call, so a change of language affects
// only the lines logged after it.
QString upgradeText(const char* en, const char* el) {
    return AppEnglish ? QString::fromUtf8(en) : QString::fromUtf8(el);
}

// COUNT(*) gives one row even for an empty table, so the count itself has to be above zero. A
// query that fails also yields false.
bool upgradeFindsVersionRow(odbc::Connection& connection) {
    odbc::Statement statement(connection);
    const bool found = statement.execute(QStringLiteral("SELECT COUNT(*) FROM Version")) &&
                       statement.next() && statement.getInt64(0) > 0;
    // The result is already held in found, so the cursor can be closed before the transaction is
    // finished; the scripts use this same connection later.
    statement.closeCursor();
    connection.finishImplicit(true);
    return found;
}

// The table name goes in as a parameter of the dialect's own query, and a null first value is
// taken as "no such table".
bool upgradeFindsVersionTable(odbc::Connection& connection) {
    return !odbc::firstValue(connection, SqlDialect::forConnection(connection).tableExistsQuery(),
                             {QStringLiteral("Version")})
                .isNull();
}

// The online update's second stage reaches the run through the SQL layer.
const bool g_upgradeInstalled = [] {
    // Only the registration happens at program start. AppShellWindow and AppOnlineUpdate are read
    // when the callback runs, so they may be set after static initialisation. The text argument is
    // not used.
    setInteractiveSchemaUpgrade([](const QString&) {
        SchemaUpgradeRun run(AppShellWindow);
        run.LONLINEUPDATE = AppOnlineUpdate;
        return run.UPDATE();
    });
    // The value carries no information; it gives the constant an initialiser, which is what makes
    // the registration run.
    return true;
}();

} // namespace

SchemaUpgradeRun::SchemaUpgradeRun(QWidget* shell) : m_shell(shell) {}

void SchemaUpgradeRun::log(const QString& line) {
    CERRORTEXT += line + kUpgradeLineEnd;
}

// Two flags steer the run: result says whether it may go on and is returned, while results says
// that an upgrade was due and so an outcome box is wanted. With equal levels neither branch of the
// comparison is taken, and the method returns true without a question.
bool SchemaUpgradeRun::UPDATE() {
    bool result = true;
    bool results = false;
    odbc::Connection* connection = appSqlConnection();
    if (!connection || !connection->isOpen()) {
        log(upgradeText("The connection with the database failed.",
                        "Η σύνδεση με τη βάση δεδομένων απέτυχε."));
        result = false;
    }
    if (result) {
        log(upgradeText("Connected with the database.", "Εγινε σύνδεση με τη βάση δεδομένων."));
        // A database without the table is a new one: the login is asked now,
        // and once only.
        if (!upgradeFindsVersionTable(*connection)) {
            result = CHECKSECURITY();
            m_securityAsked = true;
        } else if (!upgradeFindsVersionRow(*connection)) {
            // A missing row is noted in the log but does not stop the run; the level is still
            // taken from schemaLevel below.
            log(upgradeText("The version table had no row.",
                            "Ο πίνακας εκδόσεων δεν είχε εγγραφή."));
        }
    }
    if (result) {
        // Both numbers are set before the comparison because the login dialog and the messages
        // below use them.
        NSERVERVERSION = schemaLevel(*connection);
        NPROGRAMVERSION = programSchemaLevel(*connection);
        // The database is ahead, for example program 40 and database 42. No script runs on this
        // path: "Yes" keeps result true and "No" makes UPDATE return false. The outcome box is
        // skipped in both cases because results stays false.
        if (NPROGRAMVERSION < NSERVERVERSION) {
            const QVariant answer = MSGBOX(
                QStringLiteral("Σφάλμα στην διαδικασία αναβάθμισης !"),
                QStringLiteral(
                    "Προσοχή ! Λόγω κάποιου σφάλματος στην διαδικασία της αναβάθμισης η έκδοση του "
                    "προγράμματος που τρέχετε (%1) εμφανίζεται να είναι παλαιότερη από την έκδοση "
                    "της "
                    "βάσης δεδομένων (%2).")
                        .arg(NPROGRAMVERSION)
                        .arg(NSERVERVERSION) +
                    CR + CR + kUpgradeSupportLine + QLatin1Char(' ') +
                    QStringLiteral("Εφόσον θέλετε να χρησιμοποιήσετε το πρόγραμμα συνιστούμε να "
                                   "μην εισάγετε νέα "
                                   "δεδομένα μέχρι να αντιμετωπιστεί το συγκεκριμένο θέμα. ") +
                    CR + CR + QStringLiteral("Θέλετε να συνεχίσετε;"),
                QStringLiteral("!"), QStringLiteral("YN"), 2);
            result = answer.toBool();
        } else if (NPROGRAMVERSION > NSERVERVERSION) {
            // m_securityAsked keeps a new database, whose login was asked above, from asking a
            // second time.
            if (!LONLINEUPDATE && !m_securityAsked)
                result = CHECKSECURITY();
            // The question is reached only after an accepted login. "No" leaves result true and
            // goes on to the scripts without a copy; "Yes" makes the backup's success a condition
            // for them.
            if (result && !LONLINEUPDATE) {
                const QVariant answer = MSGBOX(
                    QStringLiteral("Αναβάθμιση δεδομένων προγράμματος."),
                    QStringLiteral("Απαιτείται η αναβάθμιση των δεδομένων του προγράμματος.") + CR +
                        QStringLiteral(
                            "Μην προχωρήσετε αν δεν κρατήσατε backup της βάσης δεδομένων.") +
                        CR + CR +
                        QStringLiteral(
                            "Επιλέξτε “No” με δική σας ευθύνη μόνο αν είστε βέβαιοι ότι") +
                        CR + QStringLiteral("έχετε κρατήσει ανεξάρτητα Backup.") + CR + CR +
                        QStringLiteral("Θέλετε να επιχειρήσει το πρόγραμμα να κάνει Backup της "
                                       "βάσης δεδομένων;"),
                    QStringLiteral("!"), QStringLiteral("YN"), 1);
                if (answer.toBool())
                    result = BACKUPDATABASE();
            }
            // A refused login or a failed backup arrives here with result false, so the database
            // is left at its level.
            if (result)
                result = runScripts(*connection);
            // Set even when the scripts were skipped, so the user also gets the outcome box after
            // a refused login or a failed backup.
            results = true;
        }
    }
    // The closing line is logged before SHOWRESULTS and the report, so that both work on the
    // complete log.
    log(result ? upgradeText("The update procedure completed successfully.",
                             "Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία.")
               : upgradeText("The update procedure failed to complete.",
                             "Η διαδικασία αναβάθμισης δεν ολοκληρώθηκε."));
    CERRORTEXT += kUpgradeLineEnd;
    if (results && SHOWRESULTS(result))
        showUpgradeReport(CERRORTEXT);
    return result;
}

// upgradeSchema does all the work first; the log lines are then rebuilt from the levels it
// returns. With fromLevel 10, toLevel 12 and ok false, the log names 11 and 12 as executed, 13 as
// failed, and 12 as the level the database stays at.
bool SchemaUpgradeRun::runScripts(odbc::Connection& connection) {
    const SchemaUpgrade upgrade = upgradeSchema(connection);
    const QString script = upgradeText("The script ", "Το script ");
    // Starts one above the old level, since that script was already in the database. Equal levels
    // log nothing.
    for (int level = upgrade.fromLevel + 1; level <= upgrade.toLevel; ++level)
        log(script + QString::number(level) +
            upgradeText(" executed successfully.", " εκτελέσθηκε σωστά."));
    if (!upgrade.ok) {
        // toLevel is the last level reached, so the script that failed is the next one.
        log(script + QString::number(upgrade.toLevel + 1) + upgradeText(" FAILED.", " ΑΠΕΤΥΧΕ.") +
            QStringLiteral(" ( Native Error : %1, %2  )")
                .arg(upgrade.error.nativeError())
                .arg(upgrade.error.message()));
        log(upgradeText("The database stays at level ", "Η βάση δεδομένων παραμένει στην έκδοση ") +
            QString::number(upgrade.toLevel) + QLatin1Char('.'));
    }
    // Updated after a failure too, because the levels before the failing script remain in the
    // database.
    NSERVERVERSION = upgrade.toLevel;
    return upgrade.ok;
}

// LOKPRESSED alone decides, not the result of runModal, so leaving the dialog without it being set
// ends the upgrade just as a wrong password does.
bool SchemaUpgradeRun::CHECKSECURITY() {
    DDUPDATESECURITY dialog(m_shell, NPROGRAMVERSION, NSERVERVERSION);
    runModal(dialog);
    if (!dialog.LOKPRESSED) {
        log(QStringLiteral("Λάθος όνομα χρήστη ή κωδικού."));
        // A second line end leaves an empty line after the entry in the report.
        CERRORTEXT += kUpgradeLineEnd;
    }
    return dialog.LOKPRESSED;
}

// Needs an open program connection, which UPDATE has checked before it calls this. True means the
// scripts may run, not that a file exists: backup.ok without backup.taken also gives true, and
// CBACKUPFILE then stays empty.
bool SchemaUpgradeRun::BACKUPDATABASE() {
    odbc::Connection* connection = appSqlConnection();
    const SchemaBackup backup = backupBeforeUpgrade(*connection);
    if (backup.ok && backup.taken) {
        CBACKUPFILE = backup.file;
        log(QStringLiteral("Εγινε backup της βάσης δεδομένων στο ") + backup.file);
        CERRORTEXT += kUpgradeLineEnd;
        MSGBOX(
            QStringLiteral("Προληπτικό backup βάσης δεδομένων."),
            QStringLiteral("Προληπτικά, η διαδικασία δημιούργησε αυτόματο backup στο : ") + CR +
                backup.file.trimmed() + CR + CR +
                QStringLiteral(
                    "Συνιστούμε να φυλάξετε άμεσα σε ένα εναλλακτικό μέσο αποθήκευσης το παραπάνω  "
                    "αρχείο backup, για να είναι ασφαλή τα δεδομένα σας. ") +
                CR + CR +
                QStringLiteral(
                    "Προσοχή! Τα αρχεία backup που δημιουργούνται από αυτή την διαδικασία ΔΕΝ "
                    "ΔΙΑΓΡΑΦΟΝΤΑΙ ΑΥΤΟΜΑΤΑ. Σε μεγάλες βάσεις δεδομένων αυτό ενδέχεται να "
                    "δημιουργήσει πρόβλημα με τον ελεύθερο χώρο του αντίστοιχου δίσκου του server. "
                    "Συνιστούμε να ελέγχετε τον διαθέσιμο χώρο στον δίσκο και να διαγράφετε "
                    "παλιότερα αρχεία Backup."),
            QStringLiteral("!"), QStringLiteral("O"), 1);
        return true;
    }
    if (backup.ok)
        return true; // nothing in the database needed a copy
    // The reason goes both to the log and to the message box, so it is still in the report after
    // the box is closed.
    log(QStringLiteral("Το backup της βάσης δεδομένων απέτυχε.") + QLatin1Char(' ') +
        backup.reason);
    CERRORTEXT += kUpgradeLineEnd;
    MSGBOX(QStringLiteral("Προσοχή! Πρόβλημα στην διαδικασία αναβάθμισης"),
           QStringLiteral(
               "Η λήψη backup απέτυχε. Η λήψη backup είναι απαραίτητη για την ολοκλήρωση της "
               "αναβάθμισης. Λόγω της αποτυχίας της, η αναβάθμιση δεν μπορεί να ολοκληρωθεί.") +
               CR + CR + backup.reason + CR + CR + kUpgradeSupportLine,
           QStringLiteral("*"), QStringLiteral("O"), 1);
    return false;
}

// Only asks; showing the report is left to UPDATE, and the answer does not change the result of
// the run.
bool SchemaUpgradeRun::SHOWRESULTS(bool success) {
    // The whole log is searched, in upper case so that the spelling of the word does not matter.
    // The finding changes only the texts for a successful run.
    const bool warnings = CERRORTEXT.toUpper().contains(QStringLiteral("WARNINGS"));
    QVariant answer;
    if (success) {
        const QString title =
            warnings ? upgradeText("Successful update procedure, but with warnings",
                                   "Επιτυχημένη ολοκλήρωση αναβάθμισης, αλλά με warnings")
                     : upgradeText("Successful update procedure!",
                                   "Επιτυχημένη ολοκλήρωση αναβάθμισης!");
        const QString text =
            (warnings ? upgradeText(
                            "The update procedure completed successfully, but with warnings. ",
                            "Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία, αλλά με warnings. ")
                      : upgradeText("The update procedure completed successfully. ",
                                    "Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία. ")) +
            upgradeText("You can get informed about the new capabilities of the updated version "
                        "from the menu "
                        "selection «Help / What's New» or the respective window during the startup "
                        "of the program.",
                        "Ενημερωθείτε για τις νέες δυνατότητες της αναβαθμισμένης έκδοσης από την "
                        "επιλογή «Βοήθεια / "
                        "Τι νέο υπάρχει» ή το αντίστοιχο παράθυρο κατά την είσοδο στο πρόγραμμα.") +
            CR + CR +
            upgradeText("Do you wish to view the report before the program startup ?",
                        "Θέλετε προβολή αναφοράς πριν την είσοδο στο πρόγραμμα;");
        answer = MSGBOX(title, text, QStringLiteral("i"), QStringLiteral("YN"), 2);
    } else {
        const QString text =
            upgradeText("Error detected during the update procedure.",
                        "Παρατηρήθηκαν σφάλματα κατά την διαδικασία αναβάθμισης.") +
            CR + CR +
            upgradeText(
                "We suggest to recall the previous version of both the program and the database. ",
                "Συνιστούμε να επαναφέρετε την προηγούμενη έκδοση του προγράμματος και των "
                "δεδομένων. ") +
            kUpgradeSupportLine + CR + CR +
            upgradeText("Do you wish to view the report before the program startup ?",
                        "Θέλετε προβολή αναφοράς πριν την έξοδο από το πρόγραμμα;");
        answer = MSGBOX(upgradeText("CAUTION! Problems were registered during the update!",
                                    "ΠΡΟΣΟΧΗ! Προβλήματα καταγράφηκαν κατά την αναβάθμιση!"),
                        text, QStringLiteral("*"), QStringLiteral("YN"), 1);
    }
    return answer.toBool();
}
