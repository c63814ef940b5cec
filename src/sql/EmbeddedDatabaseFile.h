// The embedded database's file on this computer's disk: where the data
// source puts it, and kept to its user whatever the folder it lies in.
//
// SQLite makes a new database file by the process's umask (0644 as a rule)
// and gives its journals (-wal, -shm, -journal) the database file's own mode,
// so the file alone decides who can read the practice. The file is made
// owner-only before SQLite first opens it: an empty file (an empty SQLite
// database) is made 0600 in a hidden folder of its own beside it and linked
// to the database's name, so the program never holds a descriptor on the
// database's name (closing one would drop SQLite's locks on it) and never
// replaces what took the name meanwhile. An existing file and its journals
// are made owner-only by name (chmod), never through a link.
#pragma once

#include <QString>

// The data source's database file (its Database attribute, an absolute
// path); empty for a server's database or a data source that names none.
QString embeddedDatabaseFile(const QString& dataSource);

// Why the program does not open the database file, in the user's language:
// others may make, replace or take away names in its folder (as a backup
// folder is refused, BackupFolder.h), or a link (even one that leads
// nowhere), a folder or another user's file stands at its name or at one of
// its companions' (-wal, -shm, -journal); SQLite would follow such a link or
// take such a file for one of its own. Empty when nothing stands in the way
// (SqliteOwnFiles.h then keeps it so while SQLite opens the files).
// databaseFileRefusal (DatabaseFileAccess.h) asks this first.
QString databaseNamesRefusal(const QString& databaseFile);

// Makes the database file owner-only (0600) with its journals, making the
// file first when nothing stands at its name and `makeWhenMissing`. Files of
// another user and links are left as they are. False with the reason when
// the file could not be made or made owner-only.
bool makeDatabaseFilePrivate(const QString& databaseFile, bool makeWhenMissing, QString* reason = nullptr);
