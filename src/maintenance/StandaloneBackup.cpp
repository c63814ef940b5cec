#include "maintenance/StandaloneBackup.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <sqlext.h>
#include <unistd.h>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/FileDialogLook.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "core/ResponsiveWork.h"
#include "core/StepWatch.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/VeltoZip.h"
#include "platform/settings/AppPaths.h"
#include "platform/zip/ZipArchive.h"
#include "sql/BackupCopy.h"
#include "sql/BackupFolder.h"
#include "sql/BackupJournal.h"
#include "sql/RestoreFiles.h"
#include "sql/SchemaBackup.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlAdo.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlReconnect.h"
#include "sql/SqlStartup.h"

namespace {

const QString kToolAttention = QString::fromUtf8("Προσοχή!");

// Connected again after a restore the server cut off: what became of the
// database, as its marker on the server tells, and the other workstations
// let in again as before (the marker's limit put back, the marker dropped).
QString afterTheLoss()
{
    odbc::Connection* connection = appSqlConnection();
    const RestoreMarker marker =
        connection ? SqlMaintenance::forConnection(*connection).restoreMarker(*connection) : RestoreMarker();
    if (!marker.present || !marker.runningOn.isEmpty())
        return QString::fromUtf8("Η βάση έμεινε όπως ήταν.");
    QString text = marker.replaced
                       ? QString::fromUtf8("Η επαναφορά είχε ολοκληρωθεί: η βάση επανήλθε από το backup, και η βάση "
                                           "όπως ήταν φυλάχτηκε ως ") +
                             marker.keptCopy + QLatin1Char('.')
                       : QString::fromUtf8("Η επαναφορά δεν ολοκληρώθηκε: η βάση έμεινε όπως ήταν.");
    text += CR + CR +
            (marker.letIn ? QString::fromUtf8("Οι άλλοι σταθμοί μπορούν πάλι να συνδεθούν.")
                          : QString::fromUtf8("Οι άλλοι σταθμοί δεν μπορούν ακόμη να συνδεθούν: πρέπει πρώτα να "
                                              "ξεκινήσει ένας σταθμός του ρόλου ") +
                                marker.owner + QLatin1Char('.'));
    return text;
}

// After a lost connection: the user reconnects first (or ends the
// program), as every other work does; false when there is no connection to
// go on with.
bool reconnectedIfLost(odbc::Connection& connection)
{
    if (!connection.isLost())
        return true;
    const ReconnectAnswer answer = offerReconnect();
    if (answer == ReconnectAnswer::EndProgram)
        sqlQuitProgram();
    return answer == ReconnectAnswer::Reconnected;
}

// A refusal of the restore names the backup it was about. After a lost
// connection the user is first given what every other work gives then
// (Reconnect, or End), and told what became of the restore once connected.
// `tried`: the restore itself ran, and `reason` tells what became of the database.
void restoreFailed(const QString& file, const QString& reason, bool tried = false)
{
    QString why = reason;
    if (odbc::Connection* connection = appSqlConnection(); connection && connection->isLost()) {
        if (offerReconnect() == ReconnectAnswer::EndProgram) {
            sqlQuitProgram();
            return;
        }
        why = tried ? QString::fromUtf8("Διακόπηκε η επικοινωνία με τη βάση δεδομένων.") + CR + CR + reason + CR +
                          CR + afterTheLoss()
                    : QString::fromUtf8("Διακόπηκε η επικοινωνία με τη βάση δεδομένων: η επαναφορά δεν έγινε και "
                                        "η βάση έμεινε όπως ήταν. Τώρα που συνδέθηκε ξανά, μπορείτε να τη "
                                        "δοκιμάσετε ξανά.");
    }
    MSGBOX(kToolAttention,
           QString::fromUtf8("Εμφανίστηκε κάποιο πρόβλημα κατά τη διάρκεια του Restore") + CR +
               QString::fromUtf8("Αρχείο backup: ") + file + CR + CR + why,
           QStringLiteral("!"));
}

class WaitCursorHere {
public:
    WaitCursorHere() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorHere() { QApplication::restoreOverrideCursor(); }
};

void setEyeIcon(QWidget* window)
{
    if (const auto icon = createIcon(QStringLiteral("VELTO_EYE")))
        window->setWindowIcon(icon->icon);
}

QString backupDisclaimer()
{
    return QString::fromUtf8("Η σύσταση προϊόντων, μεθόδων και διαδικασιών για τη λήψη αντιγράφων ασφαλείας") + CR +
           QString::fromUtf8("των δεδομένων δεν συνεπάγεται σε καμία περίπτωση αποδοχή ευθύνης για απώλεια") + CR +
           QString::fromUtf8("δεδομένων του πελάτη. Ο πελάτης είναι αποκλειστικά υπεύθυνος για τη λήψη") + CR +
           QString::fromUtf8("αντιγράφων ασφαλείας, καθώς και για τον έλεγχο και την τήρηση") + CR +
           QString::fromUtf8("των σχετικών διαδικασιών.");
}

} // namespace

bool VELTOSQLBACKUP(QWidget* owner, const QString& databaseName, const QString& file, bool format,
                    const QString& description)
{
    odbc::Connection* connection = appSqlConnection();
    const QString path = file.trimmed();
    QString reason = QStringLiteral("no database connection");
    bool ok = false;
    // An existing file is replaced only when the format flag allows it and the user agrees.
    const bool exists = QFileInfo::exists(path);
    if (exists && (!format || !MSGBOX(kToolAttention,
                                      QString::fromUtf8("Το αρχείο ") + path +
                                          QString::fromUtf8(" υπάρχει ήδη. Θέλετε να αντικατασταθεί;"),
                                      QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                                   .toBool())) {
        reason = QString::fromUtf8("Το αρχείο υπάρχει ήδη: ") + path;
    } else if (QFileInfo(path).fileName().isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        reason = QString::fromUtf8("Ο φάκελος ή το όνομα του αρχείου δεν είναι σωστά: ") + path;
    } else if (connection) {
        // A backup that failed is offered again (Retry), as other work offers it.
        for (bool again = true; again;) {
            VELTOPROGRESSWINDOW progress(owner);
            progress.SETTEXT(QString::fromUtf8("Διαδικασία Backup - Παρακαλώ περιμένετε..."));
            progress.SHOW();
            BackupRecord record{path, practiceNow(), {}, databaseName, description,
                                connection->infoText(SQL_USER_NAME).trimmed(), 0};
            BackupJournal journal(*connection, record);
            ok = takeDatabaseBackup(*connection, path, &reason);
            progress.ENDWINDOW();
            if (ok) {
                record.finish = practiceNow();
                record.sizeBytes = QFileInfo(path).size();
                journal.leaveForNextStart(!recordBackup(*connection, record, nullptr));
            }
            again = !ok && MSGBOX(kToolAttention,
                                  QString::fromUtf8("Εμφανίστηκε κάποιο πρόβλημα κατά τη διάρκεια του Backup.") +
                                      CR + CR + reason + CR + CR +
                                      QString::fromUtf8("Η «Επανάληψη» δοκιμάζει ξανά το backup· το «Άκυρο» το "
                                                        "αφήνει."),
                                  QStringLiteral("!"), QStringLiteral("RC"), 1, true)
                                       .toInt() == IDRETRY;
        }
        if (!ok)
            return ok;
    }
    if (ok)
        MSGBOX(kToolAttention,
               QString::fromUtf8("Το αρχείο backup δημιουργήθηκε με επιτυχία στο ") + path + CR + CR +
                   QString::fromUtf8("Συνιστούμε να φυλάξετε άμεσα σε ένα εναλλακτικό μέσο αποθήκευσης το "
                                     "παραπάνω αρχείο backup,") +
                   CR + QString::fromUtf8("για να είναι ασφαλή τα δεδομένα σας. "),
               QStringLiteral("!"));
    else
        MSGBOX(kToolAttention,
               QString::fromUtf8("Εμφανίστηκε κάποιο πρόβλημα κατά τη διάρκεια του Backup.") + CR + CR + reason,
               QStringLiteral("!"));
    return ok;
}

namespace {

// Why a backup zip did not open, as the user reads it.
QString zipRefusal(int result, const QStringList& names)
{
    switch (result) {
    case ZipArchive::WrongPassword:
        return QString::fromUtf8("Ο κωδικός του zip δεν είναι σωστός.");
    case ZipArchive::OpenFailed:
    case ZipArchive::NotOpen:
        return QString::fromUtf8("Το αρχείο δεν ανοίγει ως zip: δεν είναι zip ή είναι κατεστραμμένο.");
    case ZipArchive::UnsafeEntry:
        return QString::fromUtf8("Το zip έχει αρχείο με όνομα που βγαίνει έξω από τον φάκελο όπου ανοίγει (") +
               names.join(QStringLiteral(", ")).left(200) + QString::fromUtf8("): δεν ανοίγει.");
    case ZipArchive::TooLarge:
        return QString::fromUtf8("Το zip θα έβγαζε πολύ περισσότερα δεδομένα από όσα χωράει ένα backup τέτοιου "
                                 "μεγέθους: δεν ανοίγει.");
    case ZipArchive::NoLibrary:
        return QString::fromUtf8("Η βιβλιοθήκη των zip (libzip) δεν φορτώνεται σε αυτόν τον υπολογιστή.");
    default:
        return names.size() == 1 ? QString::fromUtf8("Το περιεχόμενο του zip δεν βγήκε ολόκληρο (κατεστραμμένο zip "
                                                     "ή γεμάτος δίσκος).")
                                 : QString::fromUtf8("Το zip δεν περιέχει ένα αρχείο backup.");
    }
}

// The backup opened in the staging folder: copied there first from one
// descriptor (what is checked and restored is that copy, whatever happens to
// the chosen file meanwhile), a zip then extracted with its password from its
// copy (one entry, its size limited while it is written). The staged file's
// path, or empty with the reason.
QString stageBackup(const StagingFolder& staging, const QString& file, const QString& password,
                    QDateTime* taken, BackupSource* source, QString* reason)
{
    const bool zipped = QFileInfo(file).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
    // A zip's copy goes in a folder of its own, where no entry's name can fall on it.
    const QString copied = zipped ? staging.filePath(QStringLiteral("zip/")) + QFileInfo(file).fileName()
                                  : staging.filePath(QFileInfo(file).fileName());
    if (zipped && !QDir().mkdir(QFileInfo(copied).absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner)) {
        *reason = QString::fromUtf8("Ο φάκελος όπου ανοίγει το backup δεν φτιάχτηκε: ") + staging.path();
        return {};
    }
    if (!copyBackupFile(file, copied, source, reason))
        return {};
    *taken = source->modified;
    if (!zipped)
        return copied;
    ZipArchive zip;
    zip.basePath = staging.path();
    // The workstation's own archive password opens its own zips.
    zip.password = password.isEmpty() ? archivePassword() : password;
    int result = zip.open(copied);
    const QStringList names = zip.entryNames();
    if (result == 0 && zip.fileCount() != 1)
        result = ZipArchive::ExtractFailed;
    if (result == 0)
        result = zip.extract();
    *taken = zip.fileCount() > 0 ? zip.entryTime(0) : QDateTime();
    zip.close();
    QFile::remove(copied);
    if (result != 0) {
        *reason = zipRefusal(result, names);
        return {};
    }
    return staging.filePath(QFileInfo(names.value(0)).fileName());
}

QString patientsText(qint64 count)
{
    return count < 0 ? QString::fromUtf8("—") : QString::number(count);
}

// What the restore takes away: every change made since the backup, the new
// rows counted table by table.
QString lostRowsText(const QMap<QString, qint64>& lost)
{
    const QString edits = QString::fromUtf8("Αναιρούνται όλες οι αλλαγές που έγιναν μετά το backup, και οι "
                                            "διορθώσεις και οι διαγραφές εγγραφών.");
    if (lost.isEmpty())
        return QString::fromUtf8("Καμία νέα εγγραφή δεν γράφτηκε μετά το backup. ") + edits;
    QStringList tables;
    for (auto table = lost.cbegin(); table != lost.cend(); ++table) {
        QString name = table.key();
        if (!name.isEmpty())
            name[0] = name.at(0).toUpper();
        tables << name + QStringLiteral(": ") + QString::number(table.value());
    }
    return QString::fromUtf8("Θα χαθούν οι εγγραφές που γράφτηκαν μετά το backup: ") +
           tables.join(QStringLiteral(", ")) + QStringLiteral(". ") + edits;
}

// What the backup defines beside the program's tables: named, and left behind.
QString leftBehindText(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    QStringList shown = names.mid(0, 8);
    if (names.size() > 8)
        shown << QString::fromUtf8("και άλλα %1").arg(names.size() - 8);
    return QString::fromUtf8("Το backup έχει και ορισμούς που δεν φτιάχνει το πρόγραμμα: ") +
           shown.join(QStringLiteral(", ")) +
           QString::fromUtf8(". Δεν επαναφέρονται και τίποτα δικό τους δεν εκτελείται: επανέρχονται μόνο τα "
                             "δεδομένα των πινάκων του προγράμματος.") +
           CR + CR;
}

// The other workstations on the database, one line each (a program keeps
// two sessions: they show as one workstation).
QString sessionLines(const QList<DatabaseSession>& sessions)
{
    struct Workstation {
        QString name;
        QString address;
        QDateTime since;
        bool inTransaction = false;
    };
    QList<Workstation> workstations;
    for (const DatabaseSession& session : sessions) {
        const QString name =
            session.workstation.isEmpty() ? QString::fromUtf8("(χωρίς όνομα σταθμού)") : session.workstation;
        auto same = std::find_if(workstations.begin(), workstations.end(), [&](const Workstation& w) {
            return w.name == name && w.address == session.address;
        });
        if (same == workstations.end()) {
            workstations.append({name, session.address, session.since, session.inTransaction});
            continue;
        }
        if (session.since.isValid() && (!same->since.isValid() || session.since < same->since))
            same->since = session.since;
        same->inTransaction = same->inTransaction || session.inTransaction;
    }
    QString lines;
    for (const Workstation& workstation : workstations) {
        lines += CR + QString::fromUtf8("• ") + workstation.name;
        QStringList details;
        if (!workstation.address.isEmpty())
            details << workstation.address;
        if (workstation.since.isValid())
            details << QString::fromUtf8("από ") + inPracticeTime(workstation.since).toString(QStringLiteral("HH:mm"));
        if (workstation.inTransaction)
            details << QString::fromUtf8("σε ανοιχτή συναλλαγή");
        if (!details.isEmpty())
            lines += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return lines;
}

// A restore waits until no other workstation is connected: the user is told
// which are and may look again (Retry) or give up (Cancel).
bool othersMayLeave(const QList<DatabaseSession>& others)
{
    return MSGBOX(kToolAttention,
                  QString::fromUtf8("Η επαναφορά δεν μπορεί να ξεκινήσει όσο άλλοι σταθμοί είναι συνδεδεμένοι με "
                                    "τη βάση δεδομένων:") +
                      sessionLines(others) + CR + CR +
                      QString::fromUtf8("Τερματίστε το πρόγραμμα σε αυτούς τους σταθμούς και πατήστε "
                                        "«Επανάληψη»· «Άκυρο» αφήνει τη βάση όπως είναι."),
                  QStringLiteral("!"), QStringLiteral("RC"), 2, true)
               .toInt() == IDRETRY;
}

// True once no other session is on the database (checked again and again
// while the user retries); false when the user gave up.
bool aloneOnTheDatabase(const SqlMaintenance& maintenance, odbc::Connection& connection,
                        const QList<odbc::Connection*>& own)
{
    for (;;) {
        const QList<DatabaseSession> others = maintenance.otherSessions(connection, own);
        // Retry after a lost connection connects again first, then looks again.
        if (connection.isLost()) {
            if (!reconnectedIfLost(connection))
                return false;
            continue;
        }
        if (others.isEmpty())
            return true;
        if (!othersMayLeave(others))
            return false;
    }
}

// A backup that another user of the computer made (or put in the user's
// path through a link) holds what that user chose: the summary names them,
// the owner of the file that was copied.
QString anotherUsersFileText(const BackupSource& source)
{
    if (source.owner == ::geteuid())
        return {};
    const QString owner = AppPaths::userName(source.owner);
    return CR + QString::fromUtf8("ΠΡΟΣΟΧΗ: το αρχείο δεν είναι δικό σας· ανήκει στον χρήστη «") + owner +
           QString::fromUtf8("» του υπολογιστή. Επαναφέρετε το μόνο αν ξέρετε ότι είναι backup του ιατρείου.") + CR;
}

// The summary the user confirms before anything is replaced (default No).
bool confirmRestore(const QString& file, const QDateTime& taken, const BackupSource& source, const BackupFacts& facts,
                    qint64 patientsNow, int programLevel, const QMap<QString, qint64>& lost)
{
    return MSGBOX(kToolAttention,
                  QString::fromUtf8("Η βάση δεδομένων θα αντικατασταθεί από το backup:") + CR + file + CR +
                      anotherUsersFileText(source) + CR +
                      QString::fromUtf8("Ημερομηνία backup: ") +
                      (taken.isValid() ? inPracticeTime(taken).toString(QStringLiteral("dd-MM-yyyy HH:mm")) : QString::fromUtf8("—")) +
                      CR + QString::fromUtf8("Επίπεδο βάσης του backup: %1 (του προγράμματος: %2)")
                               .arg(facts.level)
                               .arg(programLevel) +
                      CR + QString::fromUtf8("Ασθενείς τώρα: ") + patientsText(patientsNow) + CR +
                      QString::fromUtf8("Ασθενείς στο backup: ") + patientsText(facts.patients) + CR + CR +
                      leftBehindText(facts.leftBehind) + lostRowsText(lost) + CR + CR +
                      QString::fromUtf8("Η σημερινή βάση θα φυλαχτεί ως αντίγραφο με την ημερομηνία της. "
                                        "Θα προχωρήσετε;"),
                  QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}

} // namespace

bool VELTOSQLRESTORE(const QString& databaseName, const QString& file, int backupSet, const QString& password,
                     bool replace)
{
    Q_UNUSED(backupSet); // one backup per file here
    odbc::Connection* connection = appSqlConnection();
    const QString dataSource = AppSettings.dataSourceName.isEmpty() && connection ? connection->dataSourceName()
                                                                                   : AppSettings.dataSourceName;
    if (!connection) {
        restoreFailed(file, QString::fromUtf8("Το πρόγραμμα δεν έχει σύνδεση με τη βάση δεδομένων."));
        return false;
    }
    // Only the program's own database is restored here: its data source or its database name.
    if (databaseName.compare(dataSource, Qt::CaseInsensitive) != 0 &&
        databaseName.compare(AppSqlDatabaseName, Qt::CaseInsensitive) != 0 &&
        databaseName.compare(connection->dataSourceName(), Qt::CaseInsensitive) != 0) {
        restoreFailed(file, QString::fromUtf8("Η βάση ") + databaseName +
                      QString::fromUtf8(" δεν είναι η βάση του προγράμματος."));
        return false;
    }
    if (!replace) {
        restoreFailed(file, QString::fromUtf8("Η βάση ") + databaseName +
                      QString::fromUtf8(" υπάρχει ήδη: επιλέξτε \"Overwrite Database\" για να αντικατασταθεί."));
        return false;
    }
    // What is there but is no plain file (a FIFO, a device) is refused, named, as it is opened.
    if (!QFileInfo::exists(file)) {
        restoreFailed(file, QString::fromUtf8("Το αρχείο δεν υπάρχει."));
        return false;
    }
    // The windows of the program read the database: none may stay open over a restore.
    if (GOMAINWINDOW && !GOMAINWINDOW->findChildren<QMdiSubWindow*>().isEmpty()) {
        restoreFailed(file, QString::fromUtf8("Κλείστε πρώτα όλα τα ανοιχτά παράθυρα του προγράμματος."));
        return false;
    }
    const SqlMaintenance& maintenance = SqlMaintenance::forConnection(*connection);
    RestoreTarget target = restoreTargetOf(*connection, AppSettings.sqlLoginPassword);
    const int programLevel = VELTOSQLAUTOUPDATE(*connection).programLevel();
    connection->finishImplicit(true);
    // The server went away since the last statement: nothing else is tried on it.
    if (connection->isLost()) {
        restoreFailed(file, QString());
        return false;
    }

    // Opened and checked where it will replace nothing yet. A server's
    // backup is opened in the temporary folder, used only as the user's own.
    const QString stagingParent = maintenance.restoreStagingFolder(target);
    if (stagingParent == AppPaths::tempDir() && !AppPaths::ensurePrivateDir(stagingParent)) {
        restoreFailed(file, QString::fromUtf8("Ο φάκελος προσωρινών αρχείων ") + stagingParent +
                      QString::fromUtf8(" δεν ανήκει μόνο σε εσάς: ανήκει σε άλλον χρήστη, είναι σύνδεσμος (link) ή "
                                        "μπορούν να γράψουν σε αυτόν και άλλοι. Το backup δεν ανοίγει εκεί και η "
                                        "βάση έμεινε όπως ήταν."));
        return false;
    }
    // An embedded database's backup is opened beside it: where another user
    // may rename or replace names, the staged file, the kept copy or the
    // staging folder itself could be put in place of the program's own.
    if (stagingParent != AppPaths::tempDir()) {
        const AppPaths::FolderExposure exposure = AppPaths::exposureOf(stagingParent);
        using Kind = AppPaths::FolderExposure::Kind;
        if (exposure.kind != Kind::Sound && exposure.kind != Kind::Missing) {
            const QString who = exposure.kind == Kind::OtherOwner
                                    ? QString::fromUtf8("ανήκει στον χρήστη «") + exposure.who + QString::fromUtf8("»")
                                : exposure.kind == Kind::WritableByAll
                                    ? QString::fromUtf8("μπορούν να γράψουν σε αυτόν όλοι οι χρήστες του υπολογιστή")
                                    : QString::fromUtf8("μπορούν να γράψουν σε αυτόν τα μέλη της ομάδας «") +
                                          exposure.who + QString::fromUtf8("» χωρίς το sticky bit");
            restoreFailed(file, QString::fromUtf8("Ο φάκελος ") + exposure.folder +
                                    QString::fromUtf8(" της βάσης δεδομένων δεν είναι μόνο δικός σας: ") + who +
                                    QString::fromUtf8(". Κάποιος άλλος θα μπορούσε να βάλει εκεί δικό του αρχείο στη "
                                                      "θέση του backup ή του αντιγράφου της βάσης: η επαναφορά δεν "
                                                      "γίνεται και η βάση έμεινε όπως ήταν."));
            return false;
        }
    }
    StagingFolder staging(stagingParent, StagingFolder::kRestorePrefix);
    if (!staging.isValid()) {
        restoreFailed(file, QString::fromUtf8("Ο φάκελος όπου ανοίγει το backup δεν φτιάχτηκε: ") +
                               staging.errorString());
        return false;
    }
    // A start after a cut names the backup this restore was restoring.
    if (!noteRestoreBegun(staging.path(), file)) {
        restoreFailed(file, QString::fromUtf8("Η επαναφορά δεν μπόρεσε να σημειώσει τα βήματά της στον φάκελο ") +
                                staging.path() + QString::fromUtf8(": η βάση έμεινε όπως ήταν."));
        return false;
    }
    stepwatch::reached("restore-staging");
    QString reason;
    QDateTime taken;
    BackupSource source;
    BackupFacts facts;
    QString staged;
    bool ok = false;
    {
        WaitCursorHere wait;
        runResponsive([&] {
            staged = stageBackup(staging, file, password, &taken, &source, &reason);
            // What is inspected is what is restored: its size and digest are
            // looked at again just before.
            ok = !staged.isEmpty() &&
                 fingerprintAndInspect(maintenance, target, staged, kSchemaBackupTimeoutMs, &facts, &reason);
        });
    }
    stepwatch::reached("restore-inspected");
    if (!ok) {
        restoreFailed(file, reason.isEmpty() ? QString::fromUtf8("Το backup δεν διαβάζεται.") : reason);
        return false;
    }
    // Nothing that is not the program's goes with what the restore replaces.
    if (const QString inTheWay = maintenance.objectsInTheWay(*connection, target, facts.level); !inTheWay.isEmpty()) {
        restoreFailed(file, inTheWay);
        return false;
    }
    const QList<odbc::Connection*> own{connection, appAdoConnection()};
    // The history describes the backups, not the data: it outlives the
    // restore, with the copy the restore keeps.
    target.history = backupHistory(*connection);
    target.keptRecord.databaseName = AppSqlDatabaseName;
    target.keptRecord.backupName = QString::fromUtf8("Πριν την επαναφορά από ") + QFileInfo(file).fileName();
    target.keptRecord.userName = connection->infoText(SQL_USER_NAME).trimmed();
    // From before the summary to the restore's end no other workstation comes
    // in, so the summary names all that the restore takes away.
    std::unique_ptr<RestoreHold> hold;
    while (!hold) {
        // Another workstation's work would vanish under it: none may be connected.
        if (!aloneOnTheDatabase(maintenance, *connection, own))
            return false;
        connection->finishImplicit(true);
        if (odbc::Connection* second = appAdoConnection())
            second->finishImplicit(true);
        // Connected again, the workstation's sessions are new ones.
        target.ownSessions = sessionIdsOf(own);
        QList<DatabaseSession> others;
        hold = maintenance.holdOffNewSessions(*connection, target, own, staging.path(), kSchemaBackupTimeoutMs,
                                              &others, &reason);
        if (!hold && connection->isLost()) {
            if (!reconnectedIfLost(*connection))
                return false;
            continue;
        }
        if (!hold) {
            if (others.isEmpty()) {
                restoreFailed(file, reason);
                return false;
            }
            if (!othersMayLeave(others))
                return false;
            continue;
        }
        // From here on a server's marker tells what became of the database.
        if (stagingParent == AppPaths::tempDir())
            serverMarkerTells(staging.path());
        stepwatch::reached("restore-sessions-held");
        // The backup history outlives the restore: none of it is lost.
        QMap<QString, qint64> lost = rowsNewerThanBackup(*connection, target, facts);
        lost.remove(QStringLiteral("backupset"));
        if (!confirmRestore(file, taken, source, facts, patientCount(*connection), programLevel, lost)) {
            hold.reset();
            // The server may have gone while the summary waited: the others
            // are let in once connected again.
            if (!maintenance.letSessionsIn(*connection, nullptr) && reconnectedIfLost(*connection))
                maintenance.restoreMarker(*connection);
            return false;
        }
    }
    QString kept;
    {
        WaitCursorHere wait;
        if (maintenance.restoreNeedsExclusiveAccess()) {
            const bool hadSecond = appAdoConnection() != nullptr;
            dropAppAdoConnection();
            dropAppSqlConnection();
            stepwatch::reached("restore-closed");
            runResponsive([&] { ok = hold->restore(staged, facts, kSchemaBackupTimeoutMs, &kept, &reason); });
            auto reopened = std::make_unique<odbc::Connection>();
            if (reopened->open(target.dataSource, sqlLoginAttributes()))
                setAppSqlConnection(std::move(reopened));
            else if (ok) {
                ok = false;
                reason = QString::fromUtf8("Η βάση επανήλθε από το backup αλλά δεν ανοίγει: ") +
                         reopened->lastError().message();
            }
            if (hadSecond && appSqlConnection())
                VELTOSQLADOCONNECT(applicationControl());
        } else {
            // On the server the restore's tools are driven from here, their
            // waits keeping the windows painted.
            ok = hold->restore(staged, facts, kSchemaBackupTimeoutMs, &kept, &reason);
        }
        hold.reset();
    }
    // Whatever the restore's end, the workstations may come in again.
    // (After a lost connection that is done once connected again, restoreFailed.)
    QString stillShut;
    if (QString why; appSqlConnection() && !maintenance.letSessionsIn(*appSqlConnection(), &why) &&
                     !appSqlConnection()->isLost())
        stillShut = CR + CR + QString::fromUtf8("Οι άλλοι σταθμοί δεν μπορούν ακόμη να συνδεθούν: ") + why;
    // A backup of an older level is brought up to the program's at once.
    if (ok && appSqlConnection() && facts.level < programLevel) {
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        if (!upgrade.ok) {
            ok = false;
            reason = QString::fromUtf8("Η βάση επανήλθε αλλά η αναβάθμισή της απέτυχε: ") + upgrade.error.message();
        }
    }
    if (!ok) {
        restoreFailed(file,
                      reason +
                          (kept.isEmpty() ? QString()
                                          : CR + CR + QString::fromUtf8("Αντίγραφο της βάσης πριν την επαναφορά: ") +
                                                kept) +
                          stillShut,
                      true);
        return false;
    }
    writeProgramLog(QStringLiteral("restore"),
                    file + QStringLiteral(" (") + QString::number(facts.bytes) + QStringLiteral(" bytes, SHA-256 ") +
                        QString::fromLatin1(facts.digest.toHex()) + QStringLiteral(") took the database's place; ") +
                        QStringLiteral("the database as it was is kept as ") + kept);
    MSGBOX(QString::fromUtf8("Πληροφορία"),
           QString::fromUtf8("Η βάση δεδομένων επανήλθε από το backup ") + file + CR + CR +
               QString::fromUtf8("Η βάση όπως ήταν πριν φυλάχτηκε ως ") + kept + stillShut,
           QStringLiteral("i"), QStringLiteral("O"), 1);
    return true;
}

DDVELTOBACKUP::DDVELTOBACKUP(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDVeltoBackup"));
    setWindowTitle(QString::fromUtf8("Δημιουργία Backup Βάσης Δεδομένων"));
    setEyeIcon(this);
    m_folder = DialogResource::control<QLineEdit>(this, QStringLiteral("BACKUPFOLDER"));
    m_file = DialogResource::control<QLineEdit>(this, QStringLiteral("BACKUPFILE"));
    auto* warning = DialogResource::control<QLabel>(this, QStringLiteral("WARNING"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDVELTOBACKUP::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    VELTOTRANSLATE();
    LOADFROMREGISTRY();
}

void DDVELTOBACKUP::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Backup Database"));
    DialogResource::control<QGroupBox>(this, QStringLiteral("GROUPBOX1"))->setTitle(QStringLiteral("Backup Settings"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTFOLDER"))->setText(QStringLiteral("Folder"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTFILE"))->setText(QStringLiteral("File"));
}

void DDVELTOBACKUP::LOADFROMREGISTRY()
{
    // The workstation's folder, the one the maintenance backup uses too;
    // without one, its default folder.
    const QString stored = VELTOGETSTRREGISTRYVALUE(QStringLiteral("SQLBackupFolder")).trimmed();
    m_folder->setText(stored.isEmpty() ? backupfolder::current() : stored);
    m_file->clear();
}

void DDVELTOBACKUP::SAVETOREGISTRY()
{
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("SQLBackupFolder"), m_folder->text());
}

void DDVELTOBACKUP::OKBUTTON()
{
    MSGBOX(kToolAttention, backupDisclaimer(), QStringLiteral("!"));
    setEnabled(false);
    QString folder = m_folder->text().trimmed();
    QString error;
    const QString canonical = canonicalWritableFolder(folder, &error);
    bool ok = false;
    if (canonical.isEmpty()) {
        MSGBOX(kToolAttention, error, QStringLiteral("!"));
    } else {
        folder = canonical;
        m_folder->setText(folder);
        const QString path = (folder + m_file->text().trimmed()).trimmed();
        QWidget* owner = this;
        for (int level = 0; level < 3 && owner->parentWidget(); ++level)
            owner = owner->parentWidget();
        ok = VELTOSQLBACKUP(owner, AppSettings.dataSourceName, path, true, QString());
    }
    SAVETOREGISTRY();
    setEnabled(true);
    if (ok)
        accept();
}

DDVELTORESTORE::DDVELTORESTORE(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDVeltoRestore"));
    setEyeIcon(this);
    m_database = DialogResource::control<QLineEdit>(this, QStringLiteral("SQLDATABASE"));
    m_file = DialogResource::control<QLineEdit>(this, QStringLiteral("BACKUPFILE"));
    m_password = DialogResource::control<QLineEdit>(this, QStringLiteral("PASSWORD"));
    m_overwrite = DialogResource::control<QCheckBox>(this, QStringLiteral("OVERWRITEBACKUP"));
    m_overwrite->setLayoutDirection(Qt::RightToLeft);
    m_overwrite->setChecked(true);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->clear();
    m_password->setPlaceholderText(QString::fromUtf8("(ο κωδικός των zip του σταθμού)"));
    m_database->setText(AppSettings.dataSourceName);
    m_file->setText(newestBackupIn(backupfolder::current()));
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDVELTORESTORE::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("BROWSEBUTTON")), &QPushButton::clicked, this,
            &DDVELTORESTORE::BROWSEBUTTON);
    m_file->setFocus();
}

void DDVELTORESTORE::BROWSEBUTTON()
{
    const QString current = m_file->text().trimmed();
    QFileDialog chooser(this, QString::fromUtf8("Αρχείο backup"),
                        current.isEmpty() ? backupfolder::current() : QFileInfo(current).absolutePath(),
                        QString::fromUtf8("Backup (*.Zip *.zip *.Bak *.bak);;Όλα τα αρχεία (*)"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    // The user's own backups are listed; another user's file (or a link to one) is
    // restored only when its path is typed, and the summary then names its owner.
    showOnlyFiles(chooser, [](const QString& path) { return backupfolder::otherOwner(path).isEmpty(); });
    if (runModal(chooser) == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        m_file->setText(chooser.selectedFiles().constFirst());
}

void DDVELTORESTORE::OKBUTTON()
{
    setEnabled(false);
    m_lastOk = VELTOSQLRESTORE(m_database->text().trimmed(), m_file->text().trimmed(), 0,
                               m_password->text().trimmed(), m_overwrite->isChecked());
    m_password->clear();
    setEnabled(true);
    // Disabled, the dialog lost its focus; the keyboard goes back to the
    // backup file, the field a refused restore is retried from.
    m_file->setFocus();
}

QString newestBackupIn(const QString& folder)
{
    // Only the user's own: a file another user put there (or a link) is
    // nothing the user backed up.
    const QFileInfoList files = backupfolder::ownBackups(folder);
    // A backup and its zip share a time: the zip, encrypted, is the one to carry.
    for (const QFileInfo& file : files)
        if (file.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0 &&
            file.lastModified().secsTo(files.constFirst().lastModified()) < 60)
            return file.absoluteFilePath();
    return files.isEmpty() ? QString() : files.constFirst().absoluteFilePath();
}

TOLVARIN_REGISTER_CLASS(DDVELTOBACKUP, QDialog, QWidget)
TOLVARIN_REGISTER_CLASS(DDVELTORESTORE, QDialog, QWidget)
