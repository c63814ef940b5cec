// The schema upgrade as the user meets it: the installed level is read from
// `Version`, the SQL login confirmed, a backup offered and taken, the program's
// numbered scripts run (each level in its own transaction, the stored level
// advanced only after its script succeeded), and the outcome shown with the
// report on request. Works on the program's connection.
#pragma once

#include <QString>

class QWidget;

namespace odbc {
class Connection;
}

class SchemaUpgradeRun {
public:
    explicit SchemaUpgradeRun(QWidget* shell = nullptr);

    // The whole run; true when the database is at the program's level (or the
    // user chose to go on with a newer database).
    bool UPDATE();
    // The SQL login typed again (DDUPDATESECURITY).
    bool CHECKSECURITY();
    // Backs the database up before the scripts; false when none was taken.
    bool BACKUPDATABASE();
    // The outcome box; true when the user wants to see the report.
    bool SHOWRESULTS(bool success);

    bool LONLINEUPDATE = false; // the online update took its own backup and login
    int NPROGRAMVERSION = 0;    // the level the program's scripts reach
    int NSERVERVERSION = 0;     // the level recorded in the database
    QString CERRORTEXT;         // the running log; lines end with CR LF
    QString CBACKUPFILE;        // the backup taken before the scripts

private:
    void log(const QString& line);
    bool runScripts(odbc::Connection& connection);

    QWidget* m_shell = nullptr;
    bool m_securityAsked = false;
};
