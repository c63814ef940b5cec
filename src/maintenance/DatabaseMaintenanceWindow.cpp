#include "maintenance/DatabaseMaintenanceWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/NameAtPath.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "gsync/GoogleAuthorization.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleSyncConfig.h"
#include "gsync/GoogleSyncUsers.h"
#include "gui/DialogResource.h"
#include "maintenance/ArchivePasswordDialog.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/BackupFolderDialog.h"
#include "maintenance/BackupHistoryList.h"
#include "maintenance/BackupRunDialog.h"
#include "maintenance/DatabaseInfoDialog.h"
#include "maintenance/DriveBackupCopy.h"
#include "maintenance/StandaloneBackup.h"
#include "maintenance/VeltoZip.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/BackupFolder.h"
#include "sql/SqlConnection.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"
#include "support/StatementTraceGroup.h"

namespace {

// The English text when the interface is English or Turkish or English is forced.
QString byLanguage(const QString& greek, const QString& english)
{
    return GLT({greek, english, english});
}

// How many lines of a check's findings a message shows.
constexpr int kFindingsShown = 12;

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool VELTOSQLCHECKDATABASE(odbc::Connection& connection, const QString& name, bool showSuccess, bool showFailure)
{
    VELTOPROGRESSWINDOW progress;
    progress.SETTEXT(greekOrEnglish(QString::fromUtf8("Γίνεται έλεγχος της βάσης ") + name + QStringLiteral("..."),
                                    QStringLiteral("Checking database ") + name + QStringLiteral("...")));
    progress.SHOW();
    const IntegrityReport report = SqlMaintenance::forConnection(connection).checkIntegrity(connection);
    progress.ENDWINDOW();
    const QString note =
        report.note.isEmpty()
            ? QString()
            : CR + CR +
                  greekOrEnglish(QString::fromUtf8("Το πρόσθετο amcheck δεν είναι εγκατεστημένο στον server: "
                                                   "διαβάστηκαν όλοι οι πίνακες, τα ευρετήρια δεν ελέγχθηκαν."),
                                 QStringLiteral("The amcheck extension is not installed on the server: every "
                                                "table was read through, the indexes were not verified."));
    if (report.healthy && showSuccess)
        MSGBOX(greekOrEnglish(QString::fromUtf8("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QString::fromUtf8("Ο έλεγχος της βάσης ") + name +
                                  QString::fromUtf8(" τελείωσε χωρίς λάθη"),
                              QStringLiteral("The check of the database ") + name +
                                  QStringLiteral(" with no errors")) +
                   note,
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
    if (!report.healthy && showFailure) {
        QStringList shown = report.findings.mid(0, kFindingsShown);
        if (report.findings.size() > kFindingsShown)
            shown << QStringLiteral("...");
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QString::fromUtf8("Υπάρχει σοβαρό πρόβλημα αξιοπιστίας δεδομένων") + CR +
                                  QString::fromUtf8("στη βάση ") + name + CR +
                                  QString::fromUtf8("Παρακαλούμε, επικοινωνήστε με την Velto A.E."),
                              QStringLiteral("There is serious data integrity problem") + CR +
                                  QStringLiteral("in the database ") + name + CR +
                                  QStringLiteral("Please, contact Velto S.A.")) +
                   CR + CR + shown.join(CR),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    }
    return report.healthy;
}

VELTOSQLREINDEX::VELTOSQLREINDEX(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("VeltoSQLReindex"));
    setWindowTitle(QString::fromUtf8("Συντήρηση Βάσης"));
    m_backupDays = DialogResource::control<QLineEdit>(this, QStringLiteral("BACKUPDAYS"));
    const std::pair<const char*, void (VELTOSQLREINDEX::*)()> links[] = {
        {"CHECK", &VELTOSQLREINDEX::CHECKCLICK},
        {"INFO", &VELTOSQLREINDEX::INFOCLICK},
        {"REINDEX", &VELTOSQLREINDEX::REINDEXCLICK},
        {"UPDATESTATISTICS", &VELTOSQLREINDEX::UPDATESTATISTICSCLICK},
        {"BACKUP", &VELTOSQLREINDEX::BACKUPCLICK},
        {"BACKUPLIST", &VELTOSQLREINDEX::BACKUPLISTCLICK},
        {"RESTORE", &VELTOSQLREINDEX::RESTORECLICK},
        {"ARCHIVEPASSWORD", &VELTOSQLREINDEX::ARCHIVEPASSWORDCLICK},
    };
    for (const auto& [name, handler] : links)
        connect(link(QLatin1String(name)), &QLabel::linkActivated, this, handler);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked,
            this, &QDialog::reject);
    VELTOTRANSLATE();

    // The trace group belongs to other editions: only its frame shows here.
    LTRACEENABLED = AppSettings.applicationId != 14;
    if (auto* frame = DialogResource::control<QGroupBox>(this, QStringLiteral("GROUPBOXTRACE"))) {
        m_trace = new VELTOSTATEMENTTRACEGROUP(this);
        m_trace->setGeometry(frame->geometry());
        delete frame;
        for (QWidget* control : m_trace->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->setVisible(LTRACEENABLED);
    }
    // The reminder days the start-up read, shown and not changed here.
    m_backupDays->setReadOnly(true);
    m_backupDays->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_backupDays->setText(QString::number(AppSettings.backupDays));
    m_progress = DialogResource::control<QProgressBar>(this, QStringLiteral("PROGRESSBAR"));
    m_progress->hide();
    m_drive = new VELTOGOOGLEINTEGRATORDRIVE(googlesync::endpoints(), this);
    m_drive->VELTOGOOGLEINTEGRATORDRIVEINIT();
    connect(m_drive, &VELTOGOOGLEINTEGRATORDRIVE::Transfer, this, &VELTOSQLREINDEX::DRIVETRANSFER);
    connect(m_drive, &VELTOGOOGLEINTEGRATORDRIVE::StartTransfer, this, &VELTOSQLREINDEX::DRIVESTARTTRANSFER);
    connect(m_drive, &VELTOGOOGLEINTEGRATORDRIVE::EndTransfer, this, &VELTOSQLREINDEX::DRIVEENDTRANSFER);
    NUSERORDOCTORID = GNCURRENTUSERID;
    if (googlesync::driveBackupSupported()) {
        CGOOGLESYNCUSERACCOUNT = VELTOGOOGLESYNC_GETUSERACCOUNT(NUSERORDOCTORID);
        VELTOGOOGLESYNC_GETUSERTOKENS(NUSERORDOCTORID, CGOOGLESYNCACCESSTOKEN, CGOOGLESYNCREFRESHTOKEN);
    }
    CDATABASE = AppSqlDatabaseName;
    // The check and the rebuild named as the server in use runs them.
    if (odbc::Connection* connection = appSqlConnection()) {
        const SqlMaintenance& server = SqlMaintenance::forConnection(*connection);
        for (const auto& [name, what] : {std::pair{QStringLiteral("CHECK"), server.checkName()},
                                          std::pair{QStringLiteral("REINDEX"), server.reindexName()}}) {
            QLabel* label = link(name);
            label->setText(label->text().replace(QRegularExpression(QStringLiteral("\\(DBCC [A-Z]+\\)")),
                                                 QLatin1Char('(') + what + QLatin1Char(')')));
        }
    }
}

QLabel* VELTOSQLREINDEX::link(const QString& name) const
{
    return DialogResource::control<QLabel>(const_cast<VELTOSQLREINDEX*>(this), name);
}

bool VELTOSQLREINDEX::visited(const QString& name) const
{
    return link(name)->property("visited").toBool();
}

void VELTOSQLREINDEX::setVisited(const QString& name)
{
    QLabel* label = link(name);
    label->setProperty("visited", true);
    const QString text = label->text().remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:#800080\">%1</a>").arg(text));
    if (label->hasFocus())
        DialogResource::focusLink(label); // its text set again lost the mark
}

void VELTOSQLREINDEX::VELTOTRANSLATE()
{
    if (!(GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK))
        return;
    setWindowTitle(QStringLiteral("Database Maintenance"));
    const std::pair<const char*, const char*> captions[] = {
        {"BACKUPLIST", "Indication Of Last Backups"},
        {"REINDEX", "Database Reindex"},
        {"CHECK", "Database Check"},
        {"UPDATESTATISTICS", "Update database statistics"},
        {"RESTORE", "Restore the database from a backup"},
        {"ARCHIVEPASSWORD", "Zip archive password"},
    };
    for (const auto& [name, caption] : captions)
        link(QLatin1String(name))->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QLatin1String(caption)));
    DialogResource::control<QLabel>(this, QStringLiteral("TEXTBACKUPDAYS"))
        ->setText(QStringLiteral("Backup Warning Days"));
    DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}

bool VELTOSQLREINDEX::confirm(const QString& greekAction, const QString& englishAction)
{
    return MSGBOX(byLanguage(QString::fromUtf8("Επιβεβαίωση"), QStringLiteral("Confirmation")),
                  byLanguage(greekAction + CR + QString::fromUtf8("Θα προχωρήσετε ;"),
                             englishAction + CR + QStringLiteral("Will you proceed ?")),
                  QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}

void VELTOSQLREINDEX::CHECKCLICK()
{
    if (!confirm(QString::fromUtf8("Πρόκειται να γίνει έλεγχος της βάσης δεδομένων ") + CDATABASE,
                 QStringLiteral("You are about to perform a Database check on the ") + CDATABASE +
                     QStringLiteral(" database")))
        return;
    if (odbc::Connection* connection = appSqlConnection()) {
        WaitCursor wait;
        VELTOSQLCHECKDATABASE(*connection, CDATABASE, true, true);
    }
    setVisited(QStringLiteral("CHECK"));
}

void VELTOSQLREINDEX::INFOCLICK()
{
    DDDATABASEINFO info(this);
    runModal(info);
    setVisited(QStringLiteral("INFO"));
}

bool VELTOSQLREINDEX::runTask(const QString& linkName, const QStringList& progressTexts,
                              const std::function<bool(odbc::Connection&, QString*)>& task)
{
    QString error = QStringLiteral("no database connection");
    bool ok = false;
    WaitCursor wait;
    VELTOPROGRESSWINDOW progress(this);
    progress.SETTEXT(GLT(progressTexts));
    progress.SHOW();
    setVisited(linkName);
    if (odbc::Connection* connection = appSqlConnection())
        ok = task(*connection, &error);
    progress.ENDWINDOW();
    m_lastError = error;
    return ok;
}

void VELTOSQLREINDEX::REINDEXCLICK()
{
    if (!confirm(QString::fromUtf8("Πρόκειται να γίνει Reindex της βάσης δεδομένων ") + CDATABASE,
                 QStringLiteral("You are about to perform an Reindex on the ") + CDATABASE +
                     QStringLiteral(" database")))
        return;
    const bool ok = runTask(QStringLiteral("REINDEX"),
                            {QString::fromUtf8("Γίνεται Reindexing Βάσης..."), QStringLiteral("Reindexing Database..."),
                             QStringLiteral("Reindexing Database...")},
                            [](odbc::Connection& connection, QString* error) {
                                return SqlMaintenance::forConnection(connection).reindex(connection, error);
                            });
    // The completion follows the forced-English rule, a failure the same.
    reportTask(ok, greekOrEnglish(QString::fromUtf8("Το Reindex της Βάσης τελείωσε"),
                                  QStringLiteral("The Reindex of the Database was finished")),
               greekOrEnglish(QString::fromUtf8("Το Reindex της Βάσης απέτυχε"),
                              QStringLiteral("The Reindex of the Database failed")),
               false);
}

void VELTOSQLREINDEX::UPDATESTATISTICSCLICK()
{
    if (!confirm(QString::fromUtf8("Πρόκειται να γίνει Update Statistics της βάσης δεδομένων ") + CDATABASE,
                 QStringLiteral("You are about to perform an Update Statistics on the ") + CDATABASE +
                     QStringLiteral(" database")))
        return;
    const bool ok = runTask(QStringLiteral("UPDATESTATISTICS"),
                            {QString::fromUtf8("Γίνεται Update Statistics Βάσης..."),
                             QStringLiteral("Update Statistics..."), QStringLiteral("Update Statistics...")},
                            [](odbc::Connection& connection, QString* error) {
                                return SqlMaintenance::forConnection(connection).analyze(connection, error);
                            });
    reportTask(ok, byLanguage(QString::fromUtf8("Το Update Statistics της Βάσης τελείωσε"),
                              QStringLiteral("The Update Statistics of the Database was finished")),
               byLanguage(QString::fromUtf8("Το Update Statistics της Βάσης απέτυχε"),
                          QStringLiteral("The Update Statistics of the Database failed")),
               true);
}

void VELTOSQLREINDEX::reportTask(bool ok, const QString& done, const QString& failed, bool languageRule)
{
    const auto pick = [languageRule](const QString& greek, const QString& english) {
        return languageRule ? byLanguage(greek, english) : greekOrEnglish(greek, english);
    };
    if (ok)
        MSGBOX(pick(QString::fromUtf8("Πληροφορία"), QStringLiteral("Information")), done, QStringLiteral("i"),
               QStringLiteral("O"), 1, true);
    else
        MSGBOX(pick(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")), failed + CR + CR + m_lastError,
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

void VELTOSQLREINDEX::LOADBACKUPSETTINGS()
{
    // This workstation's own folder: the shared database holds none.
    CBACKUPDIR = backupfolder::current();
    CBACKUPFILE = CREATEBACKUPFILENAME();
}

QString VELTOSQLREINDEX::CREATEBACKUPFILENAME() const
{
    const QString proposed =
        ::CREATEBACKUPFILENAME(backupNameOfDatabase(AppSqlDatabaseName), AppSettings.programVersion, practiceNow());
    // A second backup within the same minute gets a name of its own.
    return CBACKUPDIR.isEmpty() ? proposed : freeBackupFileName(CBACKUPDIR, proposed);
}

void VELTOSQLREINDEX::BACKUPCLICK()
{
    LOADBACKUPSETTINGS();
    QWidget* owner = GOMAINWINDOW ? GOMAINWINDOW : this;
    QString file;
    bool cloud = false;
    {
        DDGETBACKUPPATH folder(owner, {CBACKUPDIR, CBACKUPFILE, false});
        runModal(folder);
        if (!folder.LOKPRESSED)
            return;
        file = folder.CFILENAME;
        cloud = folder.CHECKCLOUD();
    }
    // The practice's backup does not hang on Google: without a log-in the
    // user may still take it, without the copy.
    if (cloud && !LOGIN()) {
        const bool withoutCopy =
            MSGBOX(greekOrEnglish(QString::fromUtf8("Επιβεβαίωση"), QStringLiteral("Confirmation")),
                   greekOrEnglish(QString::fromUtf8("Δεν έγινε σύνδεση με τη Google: δεν μπορεί να γίνει αντίγραφο "
                                                    "στο Google Drive.") +
                                      CR + QString::fromUtf8("Να γίνει το backup χωρίς αντίγραφο στο Google Drive;"),
                                  QStringLiteral("There is no sign-in with Google: no copy can go to Google Drive.") +
                                      CR + QStringLiteral("Shall the backup be made without a copy on Google Drive?")),
                   QStringLiteral("?"), QStringLiteral("YN"), 1, true)
                .toBool();
        if (!withoutCopy)
            return;
        cloud = false;
    }
    setVisited(QStringLiteral("BACKUP"));
    DLGSQLBACKUP run(owner, {file, cloud ? CGOOGLESYNCAUTHKEY : QString(), cloud});
    runModal(run);
    // The run belongs to the main window, which the keyboard goes back to.
    DialogResource::focusLink(link(QStringLiteral("BACKUP")));
}

bool VELTOSQLREINDEX::LOGIN()
{
    if (!googlesync::internetReachable()) {
        VELTONOINTERNETACCESSMESSAGE();
        return false;
    }
    QString access;
    QString refresh;
    CGOOGLESYNCAUTHKEY =
        OPENGOOGLEAUTHORIZATIONDIALOG(nullptr, 0, true, CGOOGLESYNCACCESSTOKEN, CGOOGLESYNCREFRESHTOKEN, access, refresh);
    bool ok = false;
    if (!CGOOGLESYNCAUTHKEY.isEmpty()) {
        ok = VELTOGOOGLESYNC_VERIFYAUTHORIZATIONACCOUNT(CGOOGLESYNCUSERACCOUNT, CGOOGLESYNCAUTHKEY);
        if (ok) {
            CGOOGLESYNCACCESSTOKEN = access;
            CGOOGLESYNCREFRESHTOKEN = refresh;
            VELTOGOOGLESYNC_UPDATEUSERTOKENS(NUSERORDOCTORID, access, refresh);
        } else {
            CGOOGLESYNCAUTHKEY.clear(); // another account's: not kept
        }
    }
    VELTOEXECWHILEEVENT();
    return ok;
}

void VELTOSQLREINDEX::UPLOADBUTTON(const QString& file)
{
    if (file.trimmed().isEmpty())
        return;
    if (!MSGBOX(QString::fromUtf8("Προσοχή!"),
                QString::fromUtf8("Θα γίνει συμπίεση και upload του αρχείου : ") + file +
                    QString::fromUtf8(" στο Google Drive. Θέλετε να συνεχίσετε;"),
                QStringLiteral("?"), QStringLiteral("YN"), 1, true)
             .toBool())
        return;
    const QString zip = backupZipName(file);
    const auto refuse = [](const QString& greek, const QString& english) {
        MSGBOX(cautionHeading(), greekOrEnglish(greek, english), QStringLiteral("!"), QStringLiteral("O"), 1, true);
    };
    // The file goes up only in the encrypted zip, which replaces nothing.
    if (!nameIsFree(zip)) {
        refuse(QString::fromUtf8("Υπάρχει ήδη το αρχείο ") + zip + QString::fromUtf8(": δεν αντικαθίσταται."),
               QStringLiteral("The file ") + zip + QStringLiteral(" exists already: it is not replaced."));
        return;
    }
    QString reason;
    if (!makeBackupZip(file, archivePassword(), {}, &reason)) {
        refuse(QString::fromUtf8("Δεν έγινε το zip του αρχείου ") + file +
                   QString::fromUtf8(" και δεν στάλθηκε τίποτα στο Google Drive.") + CR + CR + reason +
                   (archivePassword().isEmpty() ? CR + archivePasswordHint() : QString()),
               QStringLiteral("The zip of the file ") + file +
                   QStringLiteral(" was not made and nothing was sent to Google Drive.") + CR + CR + reason +
                   (archivePassword().isEmpty() ? CR + archivePasswordHint() : QString()));
        return;
    }
    if (CGOOGLESYNCAUTHKEY.isEmpty() && !LOGIN())
        return;
    QString error;
    if (drivebackup::copyZip(*m_drive, CGOOGLESYNCAUTHKEY, zip, &error).isEmpty())
        drivebackup::showCopyFailure(error);
}

void VELTOSQLREINDEX::DRIVETRANSFER(int direction, qint64, int percent, const QString&)
{
    drivebackup::followTransfer(m_progress, LNOWTRANSFER, direction, percent);
}

void VELTOSQLREINDEX::DRIVESTARTTRANSFER(int) {}

void VELTOSQLREINDEX::DRIVEENDTRANSFER(int direction)
{
    if (direction != VELTOGOOGLEINTEGRATORDRIVE::kUpload)
        return;
    LNOWTRANSFER = false;
    m_progress->hide();
}

void VELTOSQLREINDEX::BACKUPLISTCLICK()
{
    {
        WaitCursor wait;
        VELTOSQLBACKUPLIST list(this);
        runModal(list);
    }
    setVisited(QStringLiteral("BACKUPLIST"));
}

void VELTOSQLREINDEX::RESTORECLICK()
{
    // The stand-alone restore, offered to the administrators who passed the
    // gate in front of this window.
    DDVELTORESTORE restore(this);
    runModal(restore);
    setVisited(QStringLiteral("RESTORE"));
}

void VELTOSQLREINDEX::ARCHIVEPASSWORDCLICK()
{
    DDARCHIVEPASSWORD password(this);
    runModal(password);
    setVisited(QStringLiteral("ARCHIVEPASSWORD"));
}

void VELTOSQLREINDEX::SAVETOREGISTRY()
{
    AppSettings.backupDays = m_backupDays->text().toInt();
    VELTOSETINTREGISTRYVALUE(QStringLiteral("SQLBackupDays"), AppSettings.backupDays);
}

TOLVARIN_REGISTER_CLASS(VELTOSQLREINDEX, QDialog, QWidget)
