// How the program shows dates and numbers, and the folders and program-wide
// objects the start-up defaults prepare (VELTO_DEFAULTS).
#pragma once

#include <QChar>
#include <QDate>
#include <QIcon>
#include <QString>
#include <memory>

#include "core/ActivityLog.h" // AppVeltoLog, created by the start-up defaults
#include "core/PracticeTime.h"

struct RuntimeSettings {
    // Dates: day-month-year with "-" and the century; a two-digit year is read
    // in the hundred years that begin at the epoch (current year minus 80).
    QString dateFormat = QStringLiteral("dd-MM-yyyy");
    int epoch = 1900;
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandsSeparator = QLatin1Char(',');
    int integerDigits = 15;     // digits shown before the decimal point
    bool deletedHidden = true;  // rows marked deleted are hidden
    bool sharedTables = true;   // tables open shared, not exclusive
    bool ansiDbfTexts = true;   // DBF files carry the Windows code page, no OEM conversion
    QString defaultDataFolder;  // none
};

inline RuntimeSettings AppRuntime;

// Environment values found and prepared by the start-up.
struct EnvironmentValues {
    QString installerVersion;
    QString requiredAdoVersion;
    QString smsTestNumber;
    QString tempFolder;            // ends with "/"
    QString scriptsFolder;         // tempFolder + "00001"
    QString localComponentsFolder; // tempFolder + "Velto Local Components/"
    QString reportCreditLine;
    bool ntxDriver = false;
    QIcon applicationIcon;
};

inline EnvironmentValues AppEnvironment;
inline bool AppResourceCheck = false;

inline const QString LOCAL_COMPONENTS_FOLDER_NAME = QStringLiteral("Velto Local Components");

// Step 4 of the defaults: date format, century, epoch, table handling, digits.
void applyRuntimeSettings(const QDate& today = practiceNow().date());

// A date as the program shows it (empty date: empty text).
QString formatAppDate(const QDate& date);
// Reads dd-mm-yyyy or dd-mm-yy (two-digit years by the epoch); null when invalid.
QDate parseAppDate(const QString& text);
// A number with the program's separators.
QString formatAppNumber(double value, int decimals);
// A number as an edit shows it and reads it back: the program's decimal
// separator, no thousands separator.
QString formatAppDecimal(double value, int decimals);

// The whole start-up defaults sequence; false: the process must end at once.
bool VELTO_DEFAULTS();
// Logs "start-up step: NAME" in the category tolvarin.startup.
void traceStartupStep(const char* name);
