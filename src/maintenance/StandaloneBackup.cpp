#include "maintenance/StandaloneBackup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "dialogs/ProgressWindow.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "maintenance/BackupFiles.h"
#include "platform/settings/AppPaths.h"
#include "platform/zip/ZipArchive.h"
#include "sql/SchemaBackup.h"
#include "sql/SqlConnection.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"

namespace {

const QString kToolAttention = QString::fromUtf8("Προσοχή!");

void restoreFailed(const QString& reason)
{
    MSGBOX(kToolAttention, QString::fromUtf8("Εμφανίστηκε κάποιο πρόβλημα κατά τη διάρκεια του Restore") + CR + CR + reason,
           QStringLiteral("!"));
}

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
        VELTOPROGRESSWINDOW progress(owner);
        progress.SETTEXT(QString::fromUtf8("Διαδικασία Backup - Παρακαλώ περιμένετε..."));
        progress.SHOW();
        const QDateTime start = QDateTime::currentDateTime();
        ok = takeDatabaseBackup(*connection, path, &reason);
        progress.ENDWINDOW();
        if (ok) {
            BackupRecord record{path, start, QDateTime::currentDateTime(), databaseName, description,
                                connection->infoText(SQL_USER_NAME).trimmed(), QFileInfo(path).size()};
            recordBackup(*connection, record, nullptr);
        }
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

bool VELTOSQLRESTORE(const QString& databaseName, const QString& file, int backupSet, const QString& password,
                     bool replace)
{
    Q_UNUSED(backupSet); // one backup per file here
    odbc::Connection* connection = appSqlConnection();
    const QString dataSource = AppSettings.dataSourceName.isEmpty() && connection ? connection->dataSourceName()
                                                                                   : AppSettings.dataSourceName;
    if (!connection) {
        restoreFailed(QStringLiteral("no database connection"));
        return false;
    }
    // Only the program's own database is restored here: its data source or its database name.
    if (databaseName.compare(dataSource, Qt::CaseInsensitive) != 0 &&
        databaseName.compare(AppSqlDatabaseName, Qt::CaseInsensitive) != 0 &&
        databaseName.compare(connection->dataSourceName(), Qt::CaseInsensitive) != 0) {
        restoreFailed(QString::fromUtf8("Η βάση ") + databaseName +
                      QString::fromUtf8(" δεν είναι η βάση του προγράμματος."));
        return false;
    }
    if (!replace) {
        restoreFailed(QString::fromUtf8("Η βάση ") + databaseName +
                      QString::fromUtf8(" υπάρχει ήδη: επιλέξτε \"Overwrite Database\" για να αντικατασταθεί."));
        return false;
    }
    if (!QFileInfo(file).isFile()) {
        restoreFailed(QString::fromUtf8("Το αρχείο δεν υπάρχει: ") + file);
        return false;
    }
    // A backup zip is opened (with its password) into a private folder first.
    QString backup = file;
    AppPaths::ensurePrivateDir(AppPaths::tempDir());
    QTemporaryDir unpacked(QDir(AppPaths::tempDir()).filePath(QStringLiteral("restore-XXXXXX")));
    if (QFileInfo(file).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0) {
        ZipArchive zip;
        zip.basePath = unpacked.path();
        zip.password = password;
        int result = zip.open(file);
        if (result == 0 && zip.fileCount() != 1)
            result = ZipArchive::ExtractFailed;
        if (result == 0)
            result = zip.extract();
        const QStringList names = zip.entryNames();
        zip.close();
        if (result != 0) {
            restoreFailed(zip.lastErrorText().isEmpty() ? QString::fromUtf8("Το zip δεν περιέχει ένα αρχείο backup.")
                                                         : zip.lastErrorText());
            return false;
        }
        backup = QDir(unpacked.path()).filePath(QFileInfo(names.value(0)).fileName());
    }
    const SqlMaintenance& maintenance = SqlMaintenance::forConnection(*connection);
    const RestoreTarget target = restoreTargetOf(*connection, AppSettings.sqlLoginPassword);
    const QList<BackupRecord> history = backupHistory(*connection);
    connection->finishImplicit(true);
    QString reason;
    bool ok = false;
    if (maintenance.restoreNeedsExclusiveAccess()) {
        dropAppSqlConnection();
        ok = maintenance.restore(target, backup, kSchemaBackupTimeoutMs, &reason);
        auto reopened = std::make_unique<odbc::Connection>();
        if (reopened->open(target.dataSource, sqlLoginAttributes()))
            setAppSqlConnection(std::move(reopened));
        else if (ok) {
            ok = false;
            reason = QStringLiteral("the restored database could not be opened: ") + reopened->lastError().message();
        }
    } else {
        ok = maintenance.restore(target, backup, kSchemaBackupTimeoutMs, &reason);
    }
    if (ok && appSqlConnection())
        keepBackupHistory(*appSqlConnection(), history);
    if (!ok)
        restoreFailed(reason);
    return ok;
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
    if (!AppEnglish)
        return;
    setWindowTitle(QStringLiteral("Backup Database"));
    DialogResource::control<QGroupBox>(this, QStringLiteral("GROUPBOX1"))->setTitle(QStringLiteral("Backup Settings"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTFOLDER"))->setText(QStringLiteral("Folder"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTFILE"))->setText(QStringLiteral("File"));
}

void DDVELTOBACKUP::LOADFROMREGISTRY()
{
    m_folder->setText(VELTOGETSTRREGISTRYVALUE(QStringLiteral("SQLBackupFolder")));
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
    m_database->setText(AppSettings.dataSourceName);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDVELTORESTORE::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
}

void DDVELTORESTORE::OKBUTTON()
{
    setEnabled(false);
    m_lastOk = VELTOSQLRESTORE(m_database->text().trimmed(), m_file->text().trimmed(), 0,
                               m_password->text().trimmed(), m_overwrite->isChecked());
    setEnabled(true);
}

TOLVARIN_REGISTER_CLASS(DDVELTOBACKUP, QDialog, QWidget)
TOLVARIN_REGISTER_CLASS(DDVELTORESTORE, QDialog, QWidget)
