#include "app/App.h"

#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLockFile>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QSessionManager>
#include <csignal>

#include "app/DoctorLogin.h"
#include "app/EnvironmentChecks.h"
#include "app/LoginDialog.h"
#include "app/MainWindowReveal.h"
#include "app/ProcessSetup.h"
#include "app/RunningCopy.h"
#include "app/SecretKeyCheck.h"
#include "app/SessionEnd.h"
#include "app/ShellWindow.h"
#include "app/StartupScreens.h"
#include "app/StorageCheckNote.h"
#include "app/menus/ProgramToolbars.h"
#include "clinical/ValueRanges.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/GreekQtTexts.h"
#include "core/MessageBox.h"
#include "core/ProgramVersion.h"
#include "core/RegistrySettings.h"
#include "core/ResourceChecks.h"
#include "core/RunningInstance.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "gui/InstalledFonts.h"
#include "lookup/LookupArrays.h"
#include "maintenance/AdministratorGate.h"
#include "media/PhotoUploads.h"
#include "model/FixedArrays.h"
#include "model/ModelTables.h"
#include "patients/PatientPicker.h"
#include "platform/files/FolderSwap.h"
#include "platform/settings/AppPaths.h"
#include "platform/system/FontConfigWarmUp.h"
#include "platform/system/TerminationSignals.h"
#include "printing/udp/SelectUdpDialog.h"
#include "sql/EmbeddedDatabaseFile.h"
#include "sql/RestoreFiles.h"
#include "sql/SqlFirstRow.h"
#include "sql/SqlActivityLog.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDamage.h"
#include "sql/SqlExecute.h"
#include "sql/SqlQueries.h"
#include "sql/SqlStartup.h"
#include "sql/SqlStructureCheck.h"
#include "sql/StartupConnections.h"
#include "support/ComponentRegistration.h"
#include "support/DeveloperConsole.h"
#include "update/OnlineUpdateLaunch.h"

// Off unless asked for (QT_LOGGING_RULES="tolvarin.startup.info=true"): a start
// writes nothing to its terminal.
Q_LOGGING_CATEGORY(lcStartup, "tolvarin.startup", QtWarningMsg)

// Each step is traced so a run (or a test) can see how far the start-up went.
void traceStartupStep(const char* name)
{
    qCInfo(lcStartup, "start-up step: %s", name);
}

namespace {

// The key held down for the developer console's Ctrl then F12.
quint16 g_heldKey = 0;

// The application object whose run ends when the display goes.
APP* g_displayWatcher = nullptr;

} // namespace

APP::APP()
{
    installRegistryErrorMessage();
    // A new run begins with nothing ending; a request to end that comes from
    // now on holds for the whole run, however early it comes.
    setProgramEnding(false);
    setApplicationControl(this);
    // At work, SIGTERM (a shutdown, a log-out, a kill), SIGHUP (the session or
    // the terminal gone) and a log-out's request to save ask what the main
    // window's close asks: an entry typed is never dropped unasked. Before
    // that, and for Ctrl+C in a terminal, the program ends without questions.
    connect(&TerminationSignals::instance(), &TerminationSignals::endRequested, this, [this](int signalNumber) {
        if ((signalNumber == SIGTERM || signalNumber == SIGHUP) && m_atWork && m_shell)
            sessionend::closeWhenFree(*m_shell);
        else
            endWithoutQuestions();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (m_atWork && m_shell)
            sessionend::answerLogout(*m_shell, manager);
    }, Qt::DirectConnection);
    g_displayWatcher = this;
    m_previousMessageHandler = qInstallMessageHandler(watchForDisplayLoss);
}

APP::~APP()
{
    setProgramEnding(false);
    if (g_displayWatcher == this) {
        qInstallMessageHandler(m_previousMessageHandler);
        g_displayWatcher = nullptr;
    }
    if (qApp)
        qApp->removeEventFilter(this);
    if (GOMAINWINDOW == m_shell.get())
        GOMAINWINDOW = nullptr;
}

void APP::watchForDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    APP* app = g_displayWatcher;
    if (app && app->m_previousMessageHandler)
        app->m_previousMessageHandler(type, context, message);
    // Qt's X11 platform says so, then ends the process (exit) when its
    // connection to the display broke.
    if (app && type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))
        && QThread::currentThread() == app->thread())
        app->endAfterDisplayLoss();
}

void APP::endWithoutQuestions()
{
    setProgramEnding(true);
    if (m_ending)
        return;
    m_ending = true;
    traceStartupStep("ending without questions");
    // Menus and dialogs run loops of their own: closed, each loop ends when
    // this returns to it, and what follows asks nothing (runModal).
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog && dialog->isVisible() && dialog->windowModality() != Qt::NonModal)
            dialog->reject();
    if (m_shell)
        m_shell->close(); // ends through the quit path
    else
        VELTOAPPLQUIT(this);
}

void APP::endAfterCloseQuestions(const QString& note)
{
    // The main window at work is the one the start-up made (GOMAINWINDOW
    // while it runs).
    auto* shell = qobject_cast<STANDARDSHELLWINDOW*>(GOMAINWINDOW);
    if (shell && shell->isVisible())
        sessionend::endAfterQuestions(*shell, note);
    else
        VELTOAPPLQUIT(this);
}

void APP::endAfterDisplayLoss()
{
    if (m_ending)
        return;
    endWithoutQuestions();
    markRunEndedCleanly();
    // Qt ends the process with exit() as soon as this returns: main() never
    // leaves its scope, so what the run keeps in the temporary folder goes now.
    clearTemporaryFolder();
    processsetup::releaseBeforeExit();
}

namespace {
// The data source and SQL login name of this installation; the environment
// may name them (second workstations, tests).
QString customerDataSource()
{
    return qEnvironmentVariable("TOLVARIN_DSN", QStringLiteral("TOLVARIN"));
}

QString customerSqlLogin()
{
    return qEnvironmentVariable("TOLVARIN_SQL_USER");
}
} // namespace

void APP::INITIALIZE()
{
    // The start-up's database connections are opened while the splash screen
    // shows; the start-up takes them when it reaches them.
    startupconnections::openAhead(customerDataSource(), sqlLoginAttributes(customerSqlLogin(), QString()));
    // Qt's standard buttons and menus speak the interface's language.
    installGreekQtTexts();
    // The splash screen's words are the first text drawn, in the application's
    // font by the family installed.
    fontwarmup::finish();
    installedfonts::useInstalledApplicationFamily();
    m_splash = std::make_unique<SPLASHSCREEN>(this);
    m_splash->Show();
}

void APP::APPSETTINGS()
{
    AppSettings.applicationId = 14;
    AppRegistryKey = QStringLiteral("TolvarinikoSQL");
    AppSettings.sqlStorage = true;
    AppSettings.rowLocking = false;
    AppSettings.dataSourceName = QStringLiteral("TOLVARIN");
    GLFORCEENGLISH = false;
    AppSettings.tempFolderName = QStringLiteral("TolvarTmp");
    RegistryValueList = {{QStringLiteral("StartUpDoctor"), 1}};
}

namespace {
// The installation's customer settings. The data source and the SQL login name
// may be given by the environment (second workstations, tests); the SQL login
// password is never configured here: PostgreSQL reads ~/.pgpass or uses peer
// authentication, SQLite needs none.
void applyCustomerSettings()
{
    AppSettings.customerTitle = QStringLiteral("ΤΟΛΒΑΡΙΝΙΚΟ");
    AppSettings.dataSourceName = customerDataSource();
    AppSettings.sqlLoginName = customerSqlLogin();
    AppSettings.sqlLoginPassword.clear();
}
} // namespace

void APP::SETAPPNAMES()
{
    AppSettings.applicationName = QStringLiteral("Τολβαρινικό Vantis");
    AppSettings.documentName = QStringLiteral("Tolvarin.Doc");
    AppSettings.greekApplicationName = QStringLiteral("Τολβαρινικό");
    AppSettings.applicationInfoText.clear();
}

void APP::APPLOADFROMREGISTRY()
{
    const int days = GETREGISTRYINT(QStringLiteral("SQLBackupDays"));
    AppSettings.backupDays = days == 0 ? 3 : days;
    AppSettings.inHouse = GETREGISTRYINT(QStringLiteral("InHouse")) == 1;
}

void APP::PREPARECUSTOMDATA()
{
    // The first doctor of a new practice, made once even when several
    // workstations start on the new database together. He administers the
    // practice: on an embedded database his code opens the database tools.
    odbc::Connection* connection = appSqlConnection();
    odbc::Error error;
    const QString level = QString::number(admingate::kAdministratorLevel);
    if (connection &&
        !insertWhenTableEmpty(*connection, QStringLiteral("Doctor"), QStringLiteral("BaName, S_Level"),
                              QStringLiteral("'ΙΑΤΡΟΣ-1', ") + level, &error))
        reportSqlFailure(error,
                         QStringLiteral("Insert Into Doctor ( BaName, S_Level ) Values ( 'ΙΑΤΡΟΣ-1', ") + level +
                             QStringLiteral(" )"),
                         false);
}

void VERSIONINFO_TOLVARIN()
{
    AppSettings.programVersion = programVersionText();
    AppSettings.versionDate = parseAppDate(QStringLiteral("20-01-2016"));
}

void ___VERSIONINFO() {}

bool APP::GETPREVIOUSINSTANCE()
{
    if (!m_runningCopy)
        m_runningCopy = std::make_unique<RunningCopy>(AppSettings.applicationName);
    // The copy the online update starts waits for the program it replaces to end.
    const bool update = updateArgumentsGiven(QCoreApplication::arguments().mid(1));
    const int waitMs = update ? 30000 : 0;
    if (m_runningCopy->anotherCopyRuns(waitMs))
        return true;
    // A copy with another temporary folder on the same database file is
    // found by the lock beside the file.
    const QString database = embeddedDatabaseFile(AppSettings.dataSourceName);
    QString refusal;
    if (database.isEmpty() || !m_runningCopy->anotherCopyUsesDatabase(database, waitMs, &refusal))
        return false;
    if (!refusal.isEmpty())
        MSGBOX(GLT({QString::fromUtf8("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}), refusal,
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return true;
}

int APP::START()
{
    const int code = run();
    // A start-up that ended early leaves no connection it opened ahead.
    startupconnections::dropUntaken();
    // Whatever way the run went, it ended here in order.
    markRunEndedCleanly();
    clearTemporaryFolder();
    return code;
}

void APP::clearTemporaryFolder()
{
    // The copy that ran takes its marks out of the temporary folder; a copy
    // that only asked the running one to come forward leaves them to it. A
    // start that ended before it looked for another copy (a check that
    // failed, the connection dialog left) looks now, asking it nothing; in a
    // temporary folder that is not the user's own it makes nothing.
    if (!m_runningCopy && !AppEnvironment.tempFolder.isEmpty() && QFileInfo(AppPaths::tempDir()).isDir() &&
        AppPaths::ensurePrivateDir(AppPaths::tempDir())) {
        m_runningCopy = std::make_unique<RunningCopy>(AppSettings.applicationName);
        m_runningCopy->lockIfAlone();
    }
    if (m_runningCopy && m_runningCopy->holdsLock()) {
        m_runningCopy.reset();
        removeEmptyWorkFolders();
    }
}

int APP::run()
{
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
    // Asked to end before the run began (a signal while the splash screen
    // came up): the run is over before it starts.
    if (m_quitRequested)
        return 0;

    traceStartupStep("DECLAREEXTERNALFUNCTIONS");
    DECLAREEXTERNALFUNCTIONS();
    traceStartupStep("APPSETTINGS");
    APPSETTINGS();
    applyCustomerSettings();
    SETAPPNAMES();

    traceStartupStep("VELTO_DEFAULTS");
    if (!VELTO_DEFAULTS())
        return 1; // the check has shown its message; no quit path
    APPLOADFROMREGISTRY();

    traceStartupStep("VELTOINHERITANCECHECKER");
    if (VELTOINHERITANCECHECKER(QStringLiteral("SQLTABLE"), QStringLiteral("VELTOSQLTABLE"))) {
        VELTOAPPLQUIT(this);
        return 1;
    }
    AppSettings.fullAccess = true;

    traceStartupStep("GETPREVIOUSINSTANCE");
    if (GETPREVIOUSINSTANCE()) {
        traceStartupStep("running copy found");
        return 0; // the running copy comes to the front; nothing else here
    }
    VERSIONINFO_TOLVARIN();
    // While the program runs, its program file is held (shared), so the
    // online update knows the program folder is in use.
    folderswap::holdShared(QCoreApplication::applicationFilePath());
    // A copy started by the online update is its second stage from the start.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    AppOnlineUpdate = updateArgumentsGiven(arguments);

    // What an interrupted restore left is said before anything opens the
    // database; a missing database file is never made anew in its place.
    traceStartupStep("checkRestoreLeftovers");
    if (!checkRestoreLeftovers(AppSettings.dataSourceName))
        return 1;
    traceStartupStep("VELTOSQLCONNECTATSTART");
    setSqlTableClassFactory(createTableClass);
    installStorageCheckWaitNote();
    if (!VELTOSQLCONNECTATSTART(this, QString()))
        return 1;
    if (storageCheckPending())
        traceStartupStep("whole-file check beside the start-up");
    installSqlActivityLog();
    if (AppVeltoLog)
        AppVeltoLog->CHECKTABLE();
    traceStartupStep("PREPARECUSTOMDATA");
    PREPARECUSTOMDATA();
    FIXEDARRAYS();
    SETVALUECONTROLINDEXES();
    PREPAREVALIDVALUESARRAY();
    traceStartupStep("VELTOSHOWOPENINGDIALOG");
    VELTOSHOWOPENINGDIALOG();
    if (m_quitRequested)
        return 0; // ended meanwhile (a signal, a damaged database), having said why
    LOADARRAYS();
    LOADVALUESARRAY();

    traceStartupStep("VELTOSTANDARDSHELLWINDOW");
    m_shell = std::make_unique<VELTOSTANDARDSHELLWINDOW>(this);
    m_shell->setWindowTitle(VELTOAPPLICATIONCAPTION());
    // The main window takes the screen's working area, so the working windows
    // open at their full size inside it.
    if (const QScreen* screen = m_shell->screen())
        m_shell->setGeometry(screen->availableGeometry());
    GOMAINWINDOW = m_shell.get();
    m_toolbar = std::make_unique<TOLVARINIKOSHELLTOOLBAR>(m_shell.get(), m_shell->menuBar());
    m_shell->setShellToolbar(m_toolbar.get());
    // The main window comes up behind the notice or the log-in once that is
    // painted, not before it.
    MainWindowReveal reveal(*m_shell);
    SHOWVERSIONCONTROL(false, QString(), true);

    traceStartupStep("DLGSTARTUP");
    bool loggedIn = false;
    {
        // The log-in window goes once it has done its work, and with it its
        // controls and the picture of it the window system was given.
        DLGSTARTUP login(m_shell.get());
        login.Show();
        loggedIn = login.LPASSWORDOK;
    }
    reveal.showNow();
    if (loggedIn) {
        m_shell->UPDATESTATUSBARTEXT();
        // A damaged workstation key is told before anything reads a password.
        traceStartupStep("checkWorkstationKey");
        checkWorkstationKey(m_shell.get());
        traceStartupStep("VELTOONLINEUPDATEDETECTATSTART");
        if (VELTOONLINEUPDATEDETECTATSTART(m_shell.get(), arguments)) {
            GOMAINWINDOW = nullptr;
            return 0; // the second stage has ended the program
        }
        // The start-up's screens and reads are gone: their memory goes back,
        // with the pictures the style drew for their buttons and frames.
        QTimer::singleShot(0, this, [] {
            releaseAppSqlCache();
            QPixmapCache::clear();
            releaseFreedMemory();
        });
        traceStartupStep("EXEC");
        m_atWork = true;
        const int code = EXEC();
        m_atWork = false;
        GOMAINWINDOW = nullptr;
        return code;
    }
    if (m_quitRequested) {
        // The quit path has run already (a lost connection) and said why.
        GOMAINWINDOW = nullptr;
        return 0;
    }
    MSGBOX(QStringLiteral("No Access Allowed"), QStringLiteral("This Program Will Now Terminate!"),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
    VELTOAPPLQUIT(this);
    GOMAINWINDOW = nullptr;
    return 0;
}

int APP::EXEC()
{
    if (m_quitRequested)
        return 0;
    return QApplication::exec();
}

qint64 APP::currentDoctorId() const
{
    return GNCURRENTDOCTOR.id();
}

void APP::refreshStatusBar()
{
    if (m_shell)
        m_shell->UPDATESTATUSBARTEXT();
}

void APP::QUIT()
{
    m_quitRequested = true;
    QApplication::quit();
}

QVariant APP::GETDOCDIALOGINFOCATEG(const QVariant&)
{
    return AppDocCategArray();
}

QVariant APP::GETDOCDIALOGINFOSECURITY()
{
    return QVariantList{false, false};
}

QVariant APP::GETDOCDIALOGINFOSUGGEST()
{
    return QVariantList{false};
}

QVariant APP::GETDOCDIALOGINFOUSER()
{
    return QVariantList{GNCURRENTDOCTOR, QVariant(AppDoctorsArray())};
}

QVariant APP::RUNGETASTHENNAME(const QVariant& patientCode)
{
    return GETASTHENNAME(patientCode);
}

QString APP::MAKEUSEROVERALLFILTERDOCUMENTS(const QString&)
{
    return QString();
}

QVariant APP::RUNSELECTASTHEN(QWidget* owner, const QString& name, const QVariant&,
                              const QString& condition)
{
    return SELECTASTHEN(owner, name, condition);
}

void APP::RUN_SETUPLOADSTATUSONEPHOTO(QWidget* viewer, qint64 property, const QVariant& file)
{
    photouploads::RUN_SETUPLOADSTATUSONEPHOTO(viewer, property, file);
}

void APP::RUN_SETUPLOADSTATUSMANYPHOTOS(QWidget* viewer, qint64 property, const QVariant& files)
{
    photouploads::RUN_SETUPLOADSTATUSMANYPHOTOS(viewer, property, files);
}

void APP::RUN_SETUPLOADSTATUSALLPHOTOS(QWidget* viewer, qint64 property, const QVariant& files)
{
    photouploads::RUN_SETUPLOADSTATUSALLPHOTOS(viewer, property, files);
}

void APP::RUN_UPLOADLOG_UPLOADNEXTTIME(QWidget* viewer, qint64 property, const QVariant& files)
{
    photouploads::RUN_UPLOADLOG_UPLOADNEXTTIME(viewer, property, files);
}

int APP::SELECTUDP(QWidget* owner, const QVariant& extra)
{
    DLGSELECTUDP picker(owner, extra);
    picker.Show();
    return picker.NSELECTEDUDP;
}

bool APP::BEFOREDISPATCH(QObject*, QEvent* event)
{
    if (!AppDeveloperConsoleEnabled)
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Control)
            g_heldKey = Qt::Key_Control & 0xFFFF;
        if (g_heldKey == (Qt::Key_Control & 0xFFFF) && key == Qt::Key_F12) {
            VELTODEBUGGER();
            return false;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        if ((static_cast<QKeyEvent*>(event)->key() & 0xFFFF) == g_heldKey)
            g_heldKey = 0;
    }
    return true;
}

bool APP::eventFilter(QObject* watched, QEvent* event)
{
    return !BEFOREDISPATCH(watched, event);
}

bool APP::ALREADYRUNNING()
{
    static QLockFile* lock = nullptr;
    if (lock)
        return false;
    const QString folder = AppPaths::tempDir();
    AppPaths::ensurePrivateDir(folder);
    auto candidate = std::make_unique<QLockFile>(
        folder + QStringLiteral("/") + EXTRACTAPPID().toUtf8().toHex() + QStringLiteral(".mutex"));
    candidate->setStaleLockTime(0);
    if (candidate->tryLock(0)) {
        lock = candidate.release(); // held for the rest of the process, like the mutex
        return false;
    }
    VELTOWARNINGBOX(QStringLiteral("Η εφαρμογή ") + AppSettings.applicationName +
                    QStringLiteral(" είναι ανοιχτή..."));
    return true;
}
