// A copy of an SQLite database file taken with SQLite's online backup API:
// the pages of one consistent snapshot (the write-ahead log included) are
// copied into the target while other connections go on reading and writing.
#pragma once

#include <QString>

// Copies the database `source` into `target` (created or overwritten).
// Empty on success, else SQLite's message.
QString sqliteOnlineBackup(const QString& source, const QString& target);
