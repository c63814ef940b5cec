/*
 * Creates the program's PostgreSQL database on a server the user names, optionally fills it from a
 * backup, and writes the ODBC data source that points to it. The window holds the input fields and
 * step states; RUN checks the input, builds an engine for one run, and deletes it afterwards. The
 * engine reads the fields through ODIALOG and reports progress back through SETSTEP, so ODIALOG
 * has to be set before SETUP. Database creation comes before the data source, and a failure there
 * stops a full run. The reason for a failure travels in lastError, which RUN copies before the
 * engine is gone.
 */
#include "maintenance/StepStateIcon.h"
#include "maintenance/ServerInstallWizard.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "gui/CloseBox.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "maintenance/ServerPicker.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/PgDump.h"
#include "sql/DataSourceSetup.h"
#include "sql/SchemaBackup.h"
#include "sql/SchemaReference.h"
#include "sql/ServerWire.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"

namespace {

const QString kWizardAttention = QString::fromUtf8("Προσοχή!");

// Both the ODBC login and the restore take their connection options from here, so the two reach
// the server with the same settings.
ServerWire::Settings wireOf(const DataSourceSetup::ServerSettings& server)
{
    return {server.host, server.sslMode, server.pqopt};
}

// The database is a parameter of its own because step 3 logs in to "postgres" while the target
// does not exist yet. An empty user falls back to the one in the server settings.
odbc::Attributes serverLogin(const DataSourceSetup::ServerSettings& server, const QString& database,
                             const QString& user, const QString& password)
{
    odbc::Attributes attributes{{QStringLiteral("Servername"), server.host},
                                {QStringLiteral("Port"), QString::number(server.port)},
                                {QStringLiteral("Database"), database}};
    attributes << ServerWire::driverAttributes(wireOf(server));
    attributes << sqlLoginAttributes(user.isEmpty() ? server.user : user, password);
    return attributes;
}

} // namespace

// The text is tried as a data source name first. A name that is not found, or whose data source is
// not marked as a server, is parsed as text, so "localhost" works without a data source of that
// name.
DataSourceSetup::ServerSettings installServerOf(const QString& instance)
{
    const QString name = instance.trimmed();
    if (const auto existing = DataSourceSetup::readDataSource(name); existing && existing->server)
        return existing->settings;
    return DataSourceSetup::serverFromText(name);
}

// Needs ODIALOG, since without it the backup file name stays empty and no restore takes place. The
// login comes from the program's settings and may be empty; the later steps then use the server's
// own user.
void VELTOSQLINSTALL::SETUP(int applicationId)
{
    NAPPLICATIONID = applicationId;
    // The practice's database is named after the program's data source.
    CDATABASENAME = (AppSettings.dataSourceName.isEmpty() ? QStringLiteral("TOLVARIN") : AppSettings.dataSourceName)
                        .toLower();
    CSAUSER = AppSettings.sqlLoginName;
    CSAPASSWORD = AppSettings.sqlLoginPassword;
    CSQLDATABASERESTOREFILENAME = ODIALOG ? ODIALOG->INSTALLATIONSOURCEFOLDER().trimmed() : QString();
}

// Marks step 1 with the failed state and returns false; lastError is left as it was.
bool VELTOSQLINSTALL::RUNSQLSERVERINSTALL()
{
    // Installing a server program is not something this program does.
    ODIALOG->SETSTEP(1, 2);
    return false;
}

bool VELTOSQLINSTALL::RUNSQLSTUDIOINSTALL()
{
    ODIALOG->SETSTEP(2, 2);
    return false;
}

// Works in two parts: create the database, then restore into it if a file was given. CREATE
// DATABASE fails when the name is already taken, and ok then skips the restore, so an existing
// database is not restored into. State 0 is shown at the start, and 1 or 2 at the end.
bool VELTOSQLINSTALL::RUNSQLDATABASEINSTALL()
{
    ODIALOG->SETSTEP(3, 0);
    const DataSourceSetup::ServerSettings server = installServerOf(ODIALOG->NAMEDINSTANCE());
    bool ok = false;
    {
        // Logs in to the "postgres" database, because the new one cannot be connected to before it
        // exists. The block limits this connection to the creation, so it is gone before the
        // restore begins.
        odbc::Connection maintenance;
        ok = maintenance.openDriver(QString::fromLatin1(DataSourceSetup::kPostgresDriver),
                                    serverLogin(server, QStringLiteral("postgres"), CSAUSER, CSAPASSWORD));
        // The text has to be copied here, as the connection object does not outlive the block.
        if (!ok)
            lastError = maintenance.lastError().message();
        if (ok) {
            // CREATE DATABASE runs outside a transaction.
            SQLSetConnectAttr(maintenance.handle(), SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
            odbc::Statement create(maintenance);
            // A database name cannot be a bound parameter, so it is quoted into the statement.
            // Quoting also makes PostgreSQL keep the case as given, which is why SETUP lowers it.
            ok = create.execute(QStringLiteral("CREATE DATABASE ") + quotedIdentifier(CDATABASENAME));
            if (!ok)
                lastError = create.lastError().message();
        }
    }
    // Without a backup file the step ends here successfully, with an empty database.
    if (ok && !CSQLDATABASERESTOREFILENAME.isEmpty()) {
        PgDumpTarget target;
        target.host = server.host;
        target.port = QString::number(server.port);
        target.database = CDATABASENAME;
        // The same fallback as in serverLogin, so the restore runs as the user who created the
        // database.
        target.user = CSAUSER.isEmpty() ? server.user : CSAUSER;
        target.password = CSAPASSWORD;
        target.wire = ServerWire::libpqOptions(wireOf(server));
        // The backup's rows go into the program's own schema at its level,
        // made by the program's scripts: nothing the file defines runs.
        BackupFacts facts;
        // The file is inspected before anything is written to the new database. The schema name
        // and level found here shape the statements and the data selection below.
        ok = inspectPostgresBackup(RestoreTarget(), CSQLDATABASERESTOREFILENAME, kSchemaBackupTimeoutMs, &facts,
                                   &lastError);
        if (ok) {
            const QString schema = facts.schema.isEmpty() ? QStringLiteral("public") : facts.schema;
            PgRestoreSteps steps;
            // Order matters: the schema first, then the program's tables at the backup's level,
            // then the rows. IF NOT EXISTS is needed because a new PostgreSQL database normally
            // has "public" already.
            steps.before << QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + quotedIdentifier(schema)
                         << pgProgramSchemaStatements(schema, {}, facts.level);
            // runPgRestore returns an error text, and an empty one means success.
            lastError = runPgRestore(target, CSQLDATABASERESTOREFILENAME, pgProgramData(schema, facts.level), steps,
                                     kSchemaBackupTimeoutMs);
            ok = lastError.isEmpty();
        }
    }
    ODIALOG->SETSTEP(3, ok ? 1 : 2);
    return ok;
}

// Runs no SQL script: it writes the data source. ok starts true, so without an existing data
// source there is no question and the creation goes straight ahead.
bool VELTOSQLINSTALL::RUNSQLSCRIPTSINSTALL()
{
    ODIALOG->SETSTEP(4, 0);
    DataSourceSetup::ServerSettings server = installServerOf(ODIALOG->NAMEDINSTANCE());
    // Replaces whatever database the settings carried. If the user named a data source of another
    // database, only its server and options are kept.
    server.database = CDATABASENAME;
    if (!CSAUSER.isEmpty())
        server.user = CSAUSER;
    // Keeps the case of the configured name, unlike the database name: data source "TOLVARIN"
    // leads to database "tolvarin".
    const QString dataSource =
        AppSettings.dataSourceName.isEmpty() ? QStringLiteral("TOLVARIN") : AppSettings.dataSourceName;
    bool ok = true;
    if (OdbcInstaller::dataSourceExists(dataSource))
        ok = MSGBOX(kWizardAttention,
                    QString::fromUtf8("Η σύνδεση ODBC ") + dataSource +
                        QString::fromUtf8(" υπάρχει ήδη. Θέλετε να αντικατασταθεί ώστε να δείχνει στη νέα βάση;"),
                    QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                 .toBool();
    // Declining the replacement counts as a failed step, with this text as the reason, and the
    // existing data source stays untouched.
    if (!ok)
        lastError = QString::fromUtf8("Η σύνδεση ODBC δεν άλλαξε.");
    else
        ok = DataSourceSetup::createServer(dataSource, server, &lastError);
    ODIALOG->SETSTEP(4, ok ? 1 : 2);
    return ok;
}

// The controls come from the dialog resource, so build has to run before any lookup by name.
VELTOSQLINSTALLWINDOW::VELTOSQLINSTALLWINDOW(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("VeltoSQLInstallWindow"));
    using DialogResource::control;
    setWindowTitle(
        greekOrEnglish(QString::fromUtf8("Εγκατάσταση PostgreSQL Server"), QStringLiteral("Install PostgreSQL Server")));
    if (const auto icon = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(icon->icon);
    m_source = control<QLineEdit>(this, QStringLiteral("ODCINSTALLATIONSOURCEFOLDER"));
    m_instance = control<QLineEdit>(this, QStringLiteral("ODCNAMEDINSTANCE"));
    m_install = control<QRadioButton>(this, QStringLiteral("OCCRBINSTALLSERVER"));
    m_connect = control<QRadioButton>(this, QStringLiteral("OCCRBCONNECTTOSERVER"));
    // These arrays run in parallel: index i belongs to step i + 1 in icons, texts, buttons and
    // flags. A change of order in one has to be made in all four.
    const char* icons[] = {"ODCICON_INSTALL_SERVER", "ODCICON_INSTALL_STUDIO", "ODCICON_INSTALL_DATABASE",
                           "ODCICON_INSTALL_SCRIPTS"};
    const char* texts[] = {"ODCTEXT_INSTALL_SERVER", "ODCTEXT_INSTALL_STUDIO", "ODCTEXT_INSTALL_DATABASE",
                           "ODCTEXT_INSTALL_SCRIPTS"};
    const char* buttons[] = {"OCCRUNINSTALLSERVERBUTTON", "OCCRUNINSTALLSTUDIOBUTTON", "OCCRUNINSTALLDATABASEBUTTON",
                             "OCCRUNINSTALLSCRIPTSBUTTON"};
    bool* flags[] = {&LSERVERBUTTONPRESSED, &LSTUDIOBUTTONPRESSED, &LDATABASEBUTTONPRESSED, &LSCRIPTSBUTTONPRESSED};
    for (int i = 0; i < 4; ++i) {
        m_icons[i] = control<QLabel>(this, QLatin1String(icons[i]));
        m_texts[i] = control<QLabel>(this, QLatin1String(texts[i]));
        m_go[i] = control<QPushButton>(this, QLatin1String(buttons[i]));
        // The lambda keeps a pointer to a member of this window. That is sound because the window
        // is also the connection's context, so the slot is not called after it is destroyed.
        connect(m_go[i], &QPushButton::clicked, this, [this, i, flag = flags[i]] { runStep(i + 1, flag); });
        // Has to follow the lookups above, because SETSTEP writes to this step's icon and text
        // labels.
        SETSTEP(i + 1, -1);
    }
    m_runAll = control<QPushButton>(this, QStringLiteral("OCCRUNBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("OCCCANCELBUTTON"));
    connect(m_runAll, &QPushButton::clicked, this, &VELTOSQLINSTALLWINDOW::RUNBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(control<QPushButton>(this, QStringLiteral("OCCSELECTINSTALLATIONSOURCEBUTTON")), &QPushButton::clicked,
            this, &VELTOSQLINSTALLWINDOW::SELECTINSTALLATIONSOURCEBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("OCCSELECTSERVERBUTTON")), &QPushButton::clicked, this,
            &VELTOSQLINSTALLWINDOW::SELECTSERVERBUTTON);

    // Only an installed server is used: the install mode and its two steps stay unavailable.
    m_install->setEnabled(false);
    m_install->setToolTip(QString::fromUtf8("Η εγκατάσταση προγράμματος server δεν γίνεται από το πρόγραμμα."));
    m_connect->setChecked(true);
    m_go[0]->setEnabled(false);
    m_go[1]->setEnabled(false);
    m_instance->setText(QStringLiteral("localhost"));
}

VELTOSQLINSTALLWINDOW::~VELTOSQLINSTALLWINDOW()
{
    // RUN deletes its engine and resets the pointer, so this is normally a delete of null, which
    // does nothing.
    delete OENGINE;
}

QString VELTOSQLINSTALLWINDOW::INSTALLATIONSOURCEFOLDER() const
{
    return m_source->text();
}

QString VELTOSQLINSTALLWINDOW::NAMEDINSTANCE() const
{
    return m_instance->text();
}

// Steps count from 1 to 4 and the arrays from 0, so any other step number would index outside
// them. The states are -1 for not run, 0 for running, 1 for done and 2 for failed.
void VELTOSQLINSTALLWINDOW::SETSTEP(int step, int state)
{
    static const std::pair<const char*, const char*> captions[] = {
        {"Εγκατάσταση PostgreSQL Server (δεν γίνεται από το πρόγραμμα)",
         "Install PostgreSQL Server (not done by this program)"},
        {"Εγκατάσταση εργαλείων διαχείρισης (δεν γίνεται από το πρόγραμμα)",
         "Install management tools (not done by this program)"},
        {"Δημιουργία και Restore Βάσης (Κενής η με δεδομένα)", "Install SQL Database"},
        {"Δημιουργία σύνδεσης ODBC", "Install ODBC Connection"},
    };
    m_states[step - 1] = state;
    // If no icon can be created for the state, the label keeps the previous one.
    if (const auto icon = createIcon(stepStateIconClass(state))) // the step icons take no size
        m_icons[step - 1]->setPixmap(icon->icon.pixmap(16, 16));
    m_texts[step - 1]->setText(greekOrEnglish(QString::fromUtf8(captions[step - 1].first),
                                              QLatin1String(captions[step - 1].second)));
}

// The order of the flags matches the buttons, and i >= 2 keeps the two install steps off in every
// case. After step 3 alone has been pressed, a call with false leaves its button off and enables
// step 4, cancel and the full run.
void VELTOSQLINSTALLWINDOW::ENABLEDISABLECONTROL(bool disable)
{
    const bool flags[] = {LSERVERBUTTONPRESSED, LSTUDIOBUTTONPRESSED, LDATABASEBUTTONPRESSED, LSCRIPTSBUTTONPRESSED};
    for (int i = 0; i < 4; ++i)
        m_go[i]->setEnabled(!disable && !flags[i] && i >= 2);
    m_cancel->setEnabled(!disable);
    // The full run is off only once both available steps have been pressed one by one.
    m_runAll->setEnabled(!disable && !(LDATABASEBUTTONPRESSED && LSCRIPTSBUTTONPRESSED));
}

void VELTOSQLINSTALLWINDOW::runStep(int step, bool* flag)
{
    ENABLEDISABLECONTROL(true);
    RUN(step);
    *flag = true;
    // Comes after the flag is set, because the flag is what keeps the pressed button off. The flag
    // is set whatever the outcome of RUN.
    ENABLEDISABLECONTROL(false);
}

// Sets no flag, so the single steps can still be pressed after a full run.
void VELTOSQLINSTALLWINDOW::RUNBUTTON()
{
    ENABLEDISABLECONTROL(true);
    RUN(AllSteps);
    ENABLEDISABLECONTROL(false);
}

// Both input checks return before the close box, cursor or engine is touched, so those early exits
// have nothing to undo.
void VELTOSQLINSTALLWINDOW::RUN(int step)
{
    const QString source = m_source->text().trimmed();
    // An empty field is valid and means no restore. isFile also turns down a folder.
    if (!source.isEmpty() && !QFileInfo(source).isFile()) {
        MSGBOX(kWizardAttention, QString::fromUtf8("Δεν βρέθηκε το αρχείο backup: ") + source, QStringLiteral("!"),
               QStringLiteral("O"), 1, true);
        return;
    }
    if (m_instance->text().trimmed().isEmpty()) {
        MSGBOX(kWizardAttention, QString::fromUtf8("Πρέπει να συμπληρώσετε το Instance Name"), QStringLiteral("!"),
               QStringLiteral("O"), 1, true);
        m_instance->setFocus();
        return;
    }
    VELTOEXECWHILEEVENT();
    // The engine works through this window, so closing is blocked until the run is over.
    ENABLECLOSEBOX(this, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // ODIALOG is assigned before SETUP, which reads the backup file name through it.
    OENGINE = new VELTOSQLINSTALL;
    OENGINE->ODIALOG = this;
    OENGINE->SETUP(AppSettings.applicationId);
    bool ok = true;
    if (step == InstallDatabase || step == AllSteps)
        ok = OENGINE->RUNSQLDATABASEINSTALL();
    // In a full run this waits for the database step to succeed. Pressed alone, step 4 runs
    // because ok starts true. Steps 1 and 2 match neither condition, so nothing is done for them.
    if (ok && (step == InstallScripts || step == AllSteps))
        ok = OENGINE->RUNSQLSCRIPTSINSTALL();
    // Copied now, because the engine holding the text is deleted on the next line.
    const QString error = OENGINE->lastError;
    delete OENGINE;
    OENGINE = nullptr;
    QApplication::restoreOverrideCursor();
    ENABLECLOSEBOX(this, true);
    // The message comes after the cursor and close box are restored, so the user does not meet it
    // under a wait cursor. A failure without a text shows no box; the step icon still tells.
    if (!ok && !error.isEmpty())
        MSGBOX(kWizardAttention, QString::fromUtf8("Το βήμα απέτυχε:") + CR + error, QStringLiteral("!"),
               QStringLiteral("O"), 1, true);
}

// The dialog opens at the path already entered, and cancelling leaves the field as it was.
void VELTOSQLINSTALLWINDOW::SELECTINSTALLATIONSOURCEBUTTON()
{
    QFileDialog dialog(this, QString::fromUtf8("Επιλογή αρχείου backup για restore"), m_source->text());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_source->setText(dialog.selectedFiles().first());
}

void VELTOSQLINSTALLWINDOW::SELECTSERVERBUTTON()
{
    DDSELECTSQLSERVER picker(this);
    runModal(picker);
    // The field changes only when the picker reports LOKPRESSED, so a dismissed picker keeps the
    // server typed before.
    if (picker.LOKPRESSED)
        m_instance->setText(picker.SERVER());
}

TOLVARIN_REGISTER_CLASS(VELTOSQLINSTALLWINDOW, QDialog, QWidget)
