// Damage to the database's storage: found where a statement meets it, or by
// the whole-file check after the program ended without its clean end.
//
// A start leaves a marker in the data folder, named after the data source,
// and the program's clean end removes it; a marker found at the next start
// means that run ended some other way (killed, crashed, the power cut), and
// only then does the start-up read the whole file through. Every other start
// reads what it needs and nothing more, so it takes the same time on any size
// of database.
#pragma once

#include <QString>
#include <functional>

#include "platform/odbc/OdbcConnection.h"

// Watches the connection's failures: the first that the dialect calls damage
// is reported (naming the database and the maintenance check) once the
// program is back in its message loop, and the program ends. Nothing more is
// written by the window that met it. Its commits wait for a whole-file check
// still running (startStorageCheck).
void watchForDatabaseDamage(odbc::Connection& connection);
// A new run of the start-up: nothing met yet.
void startDamageWatch();
// True once damage was met on a watched connection in this run.
bool databaseDamageMet();
// Shows the damage message (once a run), with `finding` or what the statement
// that met the damage was told; the caller takes the quit path.
void reportDatabaseDamage(const QString& finding = {});

// The dialect's whole-file check (SQLite: PRAGMA quick_check); false after
// the damage message (the caller takes the quit path). True where the server checks its own storage.
bool databaseStorageSound(odbc::Connection& connection);

// The same check beside the start-up, on a connection of its own to the data
// source, so the windows do not wait for it. Until it has ended, a commit of
// work that changed the database, on any watched connection, waits for it
// (the windows painted meanwhile, with the note of setStorageCheckWaitNote);
// once it has found damage, every such commit is refused (rolled back), the
// damage message is shown from the message loop and the program ends without
// questions. Nothing is written to a damaged file. Where the server checks
// its own storage nothing is started.
void startStorageCheck(odbc::Connection& connection, const odbc::Attributes& attributes);
// True from its start until its verdict has been taken.
bool storageCheckPending();
// How far the check has read, in percent (0 to 99; -1 when none runs or its
// reading cannot be followed): the bytes its thread has read against about
// twice the file (it reads every page for the structure, then the tables'
// pages again for their rows).
int storageCheckAdvance();

// A commit that must wait for the check says so: the note is shown when the
// wait lasts, told the check's advance while the windows keep painting (user
// input waits), and closed when the check has ended. The program installs its
// progress window here; without a note the wait shows the busy cursor.
struct StorageCheckWaitNote {
    std::function<void(const QString& text)> show;
    std::function<void(int percent)> advance; // -1: not known
    std::function<void()> close;
};
void setStorageCheckWaitNote(StorageCheckWaitNote note);
// Waits for its verdict (at once when none is pending); false when it found damage.
bool awaitStorageCheck();

// The marker of a run on `dataSource`.
QString runningMarkerFile(const QString& dataSource);
// True when the last run on the data source left its marker behind.
bool lastRunEndedUnclean(const QString& dataSource);
// Leaves the marker of this run.
void markRunStarted(const QString& dataSource);
// Removes the marker this run left (never one that another run on the data
// source wrote over it since), unless it met damage: the next start then
// checks the whole file again. A whole-file check still running is waited for
// first; the marker stays unless it found the file sound.
void markRunEndedCleanly();
