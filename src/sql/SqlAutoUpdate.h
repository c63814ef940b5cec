// The schema upgrade (VELTOSQLAUTOUPDATE), the one way a database is created
// and brought to the program's level: at start-up without a question, and as
// the interactive run of the online update's second stage (log-in, backup
// question, results).
//
// The database's level is kept in the one-row table Version (column
// SchemaLevel, Build before that column came: SchemaScripts::levelColumnOf),
// beside the build of the program that last upgraded it (Build); the
// program's level is the highest of its numbered scripts
// (resources/schema/<dialect>/NNNN.sql, sql/SchemaScripts.h), its build that
// of its version text (core/ProgramVersion.h). Each script runs
// in its own transaction that ends by recording its level, so a failed script
// leaves the level before it intact, and workstations starting together take
// turns. The upgrade works on the program's connection when one is open (its
// own reads never hold what the scripts change), else on one of its own.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>

#include "platform/odbc/OdbcError.h"
#include "sql/SchemaScripts.h"

class QWidget;

namespace odbc {
class Connection;
}

// The supplier's support line, named by the upgrade texts.
inline const QString kUpgradeSupportLine = QStringLiteral(
    "Για οποιαδήποτε διευκρίνιση επικοινωνήστε με την υποστήριξη του προμηθευτή σας.");

// What a run without questions did.
struct SchemaUpgrade {
    bool ok = false;
    int fromLevel = 0;
    int toLevel = 0;
    QString failedStatement; // empty when nothing failed
    odbc::Error error;
};

// The windows the interactive run opens live above this layer; the
// maintenance tools install them at start-up. Without them the run asks
// nothing and refuses what needs an answer.
struct UpgradeDialogs {
    // DDGETUPDATEVERSION: the build the database had before; false when none was given.
    std::function<bool(QWidget* owner, qint32* build)> askInstalledBuild;
    // DDUPDATESECURITY: the SQL login confirmed.
    std::function<bool(QWidget* owner, int programBuild, int databaseBuild)> confirmLogin;
    // Writes the report file and opens it.
    std::function<void(const QString& report)> showReport;
    // The progress window over the scripts of an interactive run: shown with
    // its text and the number of scripts, advanced once per script, gone
    // with the object returned.
    std::function<std::shared_ptr<QObject>(QWidget* owner, const QString& text, int total)> showProgress;
    std::function<void(QObject* progress)> advanceProgress;
    // DDGETBACKUPPATH: the folder of the backup taken before the scripts,
    // proposed with the name the file gets; the folder chosen, nothing when
    // the user cancelled.
    std::function<std::optional<QString>(QWidget* owner, const QString& folder, const QString& fileName)>
        chooseBackupFolder;
};
void setUpgradeDialogs(UpgradeDialogs dialogs);
bool upgradeDialogsInstalled();

class VELTOSQLAUTOUPDATE {
public:
    // The program's run: the owner of its dialogs and progress; the
    // connection comes from CONNECT.
    explicit VELTOSQLAUTOUPDATE(QWidget* shellWindow);
    // The same on a connection the caller holds (a restored database, tools, tests).
    explicit VELTOSQLAUTOUPDATE(odbc::Connection& connection, QWidget* shellWindow = nullptr);
    ~VELTOSQLAUTOUPDATE();
    // The build the run records: this program's unless a version text is
    // given (the online update's new build, "120" or "3.01.0120").
    void setProgramVersion(const QString& versionText);
    VELTOSQLAUTOUPDATE(const VELTOSQLAUTOUPDATE&) = delete;
    VELTOSQLAUTOUPDATE& operator=(const VELTOSQLAUTOUPDATE&) = delete;

    // The database and server names of the program, read from its connection.
    bool GETSQLSERVERINFO();
    // The connection the upgrade works on.
    bool CONNECT();
    qint64 ADOSELECTLONG(const QString& statement);
    QString ADOSELECTSTRING(const QString& statement);
    // One statement, committed; a failure stores its native error.
    bool RUNADOSTATEMENTLOGIC(const QString& statement);
    bool ISTABLEEXISTS(const QString& table);
    bool ISVERSIONRECORDEXISTS();
    qint64 SELECTVERSIONFROMSERVER();
    QString LOADBACKUPPATH();
    bool CREATEVERSIONTABLE(bool create);
    bool UPDATETOCURRENTVERSION();
    // The installed build, asked for when the table is missing.
    bool GETCURRENTINSTALLEDVERSION();

    // The interactive run; true when the database is at the program's level
    // (or the user chose to go on with a newer database).
    bool UPDATE();
    bool CHECKSECURITY();
    // Backs the database up before the scripts; false when none could be taken.
    bool BACKUPDATABASE();
    // The outcome box; true when the user wants to see the report.
    bool SHOWRESULTS(bool success);

    // The levels of the scripts above the installed one, in run order.
    QStringList GETVERSIONSCRIPTS();
    // Runs the scripts of ASCRIPTS; stops at the first that fails. Each
    // script's entry of the log tells whether it ran, ran with warnings (what
    // the server said of a statement that still ran) or failed.
    bool RUNVERSIONSCRIPTS();

    // The start-up's run: every script above the database's level, asking
    // nothing. A database above the program's level is left alone.
    SchemaUpgrade upgradeSchema();
    // The level recorded in the database: 0 without table Version, -1 when the
    // table is there but cannot be read (`error` says why): never taken for
    // an empty database.
    int installedLevel(odbc::Error* error = nullptr);
    // The level the program's scripts reach on this server.
    int programLevel();
    // The build of the program that last upgraded the database; 0 when its
    // Version table is older than the level's own column, whose Build held
    // the level.
    int installedBuild();

    odbc::Connection* OADOCONNECTION = nullptr;
    qint32 NPROGRAMVERSION = 0; // the program's build
    qint32 NSERVERVERSION = 0;  // the database's Build
    QString CERRORTEXT; // the running log; lines end with CR LF
    QStringList ASCRIPTS;
    quint32 NTOTALSCRIPTS = 0;
    QString CBACKUPPATH;
    QWidget* OSHELLWINDOW = nullptr;
    qint32 NLASTNATIVEERROR = 0;
    QString CLASTNATIVEERROR;

    bool LONLINEUPDATE = false; // the online update took its own backup and login
    QString CBACKUPFILE;        // the backup taken before the scripts
    QString CFAILEDSTATEMENT;   // the statement a failed script stopped at
    odbc::Error OLASTERROR;     // and its diagnostics

private:
    void log(const QString& greek, const QString& english = QString());
    QString dialectFolder();
    // One script in one transaction ending with its level; workstations take turns.
    bool runScript(const SchemaScript& script);
    // runScript, again while another workstation holds the database's write
    // lock (at most kBusyLevelWaitMs).
    bool runScriptInTurn(const SchemaScript& script);
    static constexpr int kBusyLevelWaitMs = 30000;
    // The script's log entry: the first problem decides its header.
    QString scriptEntry(const SchemaScript& script) const;
    struct ScriptProblem {
        bool failure = false;
        QString detail;
    };
    QList<ScriptProblem> m_problems; // of the script that ran last
    bool m_interactive = false;      // UPDATE's run: its progress is shown
    struct VersionRow {
        bool read = true;        // false: the table is there and cannot be read
        int level = 0;
        int build = 0;           // 0 without the level's own column
        bool levelColumn = false;
    };
    VersionRow readVersion(odbc::Error* error = nullptr);
    bool hasLevelColumn();
    // The statement that records a level in Version's row, with the build
    // where the table has the level's own column.
    QString levelRecord(int level, bool levelColumn) const;

    std::unique_ptr<odbc::Connection> m_ownConnection;
    QList<SchemaScript> m_scripts;
    bool m_securityAsked = false;
    int m_serverLevel = 0; // the database's level as the scripts run
};
