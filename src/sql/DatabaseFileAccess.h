// Whether this user may work in the embedded database's file, told in the
// user's words before SQLite opens it: SQLite reports a file it may not open
// only as "connect failed", opens a read-only one for reading without a word
// (the first write then fails), and makes the -wal and -shm beside it with
// the file's own mode, read-only too.
#pragma once

#include <QString>

// Empty when the program may open the file: nothing of another user's and
// no link stands at its names (databaseNamesRefusal, EmbeddedDatabaseFile.h),
// and it can be read and written, with its -wal and -shm (or is missing from
// a folder where the start-up makes it). Otherwise which file or folder is at
// fault, why ("δεν επιτρέπεται η πρόσβαση", "μόνο για ανάγνωση", "δεν
// υπάρχει", a link, another user's file), whose it is and what to do.
QString databaseFileRefusal(const QString& databaseFile);
// The second half alone: what the kernel lets this user do with the files.
QString databaseAccessRefusal(const QString& databaseFile);
