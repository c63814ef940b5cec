// Opening and checking the database at start-up: the application connection,
// the values read from it and the chain of checks that must pass before the
// program goes on. The server version functions live here too.
#pragma once

#include <QString>

#include "platform/odbc/OdbcConnection.h"

class ApplicationControl;

// The database and server the application connection reached.
inline QString AppSqlDatabaseName;
inline QString AppSqlServerName;
// True only while the second stage of the online update runs.
inline bool AppOnlineUpdate = false;
// Set when new keys must be read through the older route; on these servers the
// key is always read back on the connection that inserted the row, so it stays clear.
inline bool AppSqlOldServer = false;

// Opens the application connection and runs the checks in their order; false
// ends the start-up without a further message.
bool VELTOSQLCONNECTATSTART(ApplicationControl* app, const QString& programVersion);
bool VELTOSQLCORRECTUSERANDPASS();
void VELTOSQLGETCONNECTIONINFO();
bool VELTOSQLCORRECTDATABASE();
// These servers have no single-user mode: nothing to switch, true.
bool VELTOSQLLOCKUNLOCKDATABASE(bool singleUser);
bool VELTOSQLUNLOCKDATABASE();
// Identity gaps after a restart concern other servers only: never a warning; false.
bool VELTOSQLCHECKIDJUMBING();
// True when the login may change the schema (fails closed).
bool VELTOSQLLOGINISSYSADMIN();
// Brings the schema to the program's level through the upgrade object
// (sql/SqlAutoUpdate.h); false after its message and the quit path. Handed a
// program version (the online update's second stage), it runs the upgrade's
// interactive form when its dialogs are installed, else the start-up's.
bool VELTOSQLCHECKAUTOUPDATE(ApplicationControl* app, const QString& programVersion);

// The server's version text ("3.40.1", "15.5"); empty when it cannot be read.
QString VELTOSQLGETSERVERVERSION();
// True when the server needs no switch back to multi-user mode (always, once
// the version could be read).
bool VELTOSQLIS2012ORLATER();
void VELTOSQLSETSERVERVERSION();
// "SQLite 3.40.1", "PostgreSQL 15.5"; "SQLite: unknown version" without a version.
QString VELTOSQLGETSERVERVERSIONNAME();

// The SQL login of the settings as connection attributes (UID, PWD when set).
odbc::Attributes sqlLoginAttributes();
odbc::Attributes sqlLoginAttributes(const QString& user, const QString& password);
// The address of the maker's updates web page named in the driver messages.
QString updatesWebPage();
