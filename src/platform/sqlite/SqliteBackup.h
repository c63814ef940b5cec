// A copy of an SQLite database file taken with SQLite's online backup API:
// the pages of one consistent snapshot (the write-ahead log included) are
// copied into the target while other connections go on reading and writing.
// The live database file is read only from what SQLite itself opened (its
// descriptor, its reads), never opened by us: closing a descriptor of ours
// would drop the process's locks on it.
#pragma once

#include <QString>

// Copies the database `source` into `target` (created or overwritten), the
// copy on its way to the disk as it is made (the caller's fsync waits for
// the last of it). Empty on success, else SQLite's or the system's message;
// `osError` gets the system's error number when writing the copy failed
// (ENOSPC for a full disk), else 0.
QString sqliteOnlineBackup(const QString& source, const QString& target, int* osError = nullptr);

// Tests make the stretches the copy goes to the disk in small (0: as the
// program has them), to see a file of many copied.
void setSqliteCopyStretch(qint64 bytes);
