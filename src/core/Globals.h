// Program-wide values that the start-up writes once and every subsystem reads.
// They keep the system's own names so the code reads like the rest of the program.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

class QWidget;

// Language numbers and the current interface language.
inline constexpr int LANGUAGE_GREEK = 0;
inline constexpr int LANGUAGE_ENGLISH = 1;
inline constexpr int LANGUAGE_TURKISH = 2;

// The interface language and the application-English flag, which wins over
// it: while it is set every text is English. The start-up's settings step
// sets both before the first window and nothing changes them afterwards. The
// program's parts know each value under more than one name; every name below
// is the same value.
inline int AppLanguage = LANGUAGE_GREEK;
inline bool AppEnglish = false;
inline int& GNLANGUAGE = AppLanguage;
inline int& INTERFACELANGUAGE = AppLanguage;
inline int& INTERFACELANGUAGEID = AppLanguage;
inline bool& GLFORCEENGLISH = AppEnglish;
inline bool& FORCEDENGLISH = AppEnglish;
inline bool& FORCEENGLISH = AppEnglish;

// The main window once the start-up has shown it; message boxes fall back to it.
inline QWidget* GOMAINWINDOW = nullptr;

// Name of the program's key under the settings root.
inline QString AppRegistryKey = QStringLiteral("TolvarinikoSQL");

// Long operations test this between steps; Cancel buttons of progress windows clear it.
inline bool GLCONTINUE = true;

// The logged-in user's identifier; rows owned by a user compare with it.
inline int GNCURRENTUSERID = 0;

// Storage mode of the code tables and the windows that serve both: SQL in this
// edition; DBF fixtures of the tests switch it off.
inline bool GLSQLMODE = true;
