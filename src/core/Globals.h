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

inline int GNLANGUAGE = LANGUAGE_GREEK;
inline bool GLFORCEENGLISH = false;

// The main window once the start-up has shown it; message boxes fall back to it.
inline QWidget* GOMAINWINDOW = nullptr;

// Name of the program's key under the settings root.
inline QString AppRegistryKey = QStringLiteral("TolvarinikoSQL");

// Long operations test this between steps; Cancel buttons of progress windows clear it.
inline bool GLCONTINUE = true;

// The logged-in user's identifier (GNCURRENTUSERID); rows owned by a user compare with it.
inline int GNCURRENTUSERID = 0;

// Storage mode of the code tables and the windows that serve both: SQL in this
// edition; DBF fixtures of the tests switch it off.
inline bool GLSQLMODE = true;
