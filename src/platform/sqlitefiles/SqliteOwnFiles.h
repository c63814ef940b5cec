// SQLite's files are the user's own, for every SQLite connection of the
// process: the program's own and the ODBC driver's, which uses the same
// SQLite library.
//
// SQLite follows a link at a database's name (its journals then go beside
// where the link leads) and makes its files without an exclusive create, so in
// a folder others may add names to (a practice's group folder), a name another
// user put there first (a link, a file of theirs open to all) would be taken
// for the database's or for one of its journals. This layer stands in front
// of SQLite's own file layer (its default VFS): a database, its rollback
// journal and its write-ahead log are never opened through a link at their
// names nor as another user's file (a database opened only to read may be
// anyone's, never its journals), and each of them and the shared-memory
// index ("-shm") is made owner-only (0600) by an exclusive create before
// SQLite opens it; the name is looked at again once SQLite has opened it. A
// refused file fails the open as SQLite's own errors do ("unable to open
// database file", "disk I/O error"); the start-up says why before it opens
// the practice's database (sql/EmbeddedDatabaseFile.h).
//
// The descriptors this layer opens are of files it has just made, so closing
// them drops no lock of SQLite's (a live database file is never opened here).
#pragma once

namespace sqliteownfiles {

// Puts the layer in front of SQLite's default file layer, once; before the
// first connection (the ODBC layer calls it before it connects).
void install();

} // namespace sqliteownfiles
