// A copy of an SQLite database file taken with SQLite's online backup API:
// the pages of one consistent snapshot (the write-ahead log included) are
// copied into the target while other connections go on reading and writing.
// The live database file is read only from what SQLite itself opened (its
// descriptor, its reads), never opened by us: closing a descriptor of ours
// would drop the process's locks on it.
#pragma once

#include <QString>

// Copies the database `source` into `target` (created or overwritten).
// Empty on success, else SQLite's message.
QString sqliteOnlineBackup(const QString& source, const QString& target);
