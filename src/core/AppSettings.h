// The application settings: program-wide values that the start-up writes once
// (APP::APPSETTINGS, the customer settings, SETAPPNAMES, VERSIONINFO_TOLVARIN,
// APPLOADFROMREGISTRY) and every subsystem reads.
#pragma once

#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>

struct ApplicationSettings {
    int applicationId = 0;        // 14 in this edition
    bool sqlStorage = false;      // true: data in SQL; false: local DBF tables
    QString dataSourceName;       // ODBC data source ("TOLVARIN")
    QString sqlLoginName;         // never shown, logged or stored
    QString sqlLoginPassword;     // never shown, logged or stored
    QString customerTitle;        // title line of the practice
    bool rowLocking = false;      // SQL record windows lock their row
    QString tempFolderName;       // "TolvarTmp"
    QString applicationName;      // start of the main caption; identifies a running copy
    QString documentName;         // presentation document of the main window
    QString greekApplicationName; // large name line of the opening dialog
    QString applicationInfoText;  // second line of the opening dialog
    bool fullAccess = false;
    QString programVersion;
    QDate versionDate;
    int backupDays = 0; // age in days from which the last-backup reminder warns
    // The maker's own workstations (setting "InHouse" 1): the about dialog
    // offers the program's themes there.
    bool inHouse = false;
};

inline ApplicationSettings AppSettings;

// Values the registry-structure check carries into the application key:
// {value name, kind} with kind 0 text, 1 number.
inline QVector<QPair<QString, int>> RegistryValueList;

// The developer console's Ctrl+F12 switch; nothing turns it on.
inline bool AppDeveloperConsoleEnabled = false;
