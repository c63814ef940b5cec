// SQLite's whole integrity check of a database file, its work shared among
// threads, each on a connection of its own: one walks every b-tree and
// accounts for every page of the file (quick_check: the structure of each
// b-tree, pages used twice or never, the free list, NOT NULL and CHECK),
// the others check each table with its indexes (integrity_check(table):
// its b-trees, every row against every index entry, the indexes' row
// counts, UNIQUE, NOT NULL and CHECK). Between them they look at all that
// PRAGMA integrity_check looks at, in the time of the longest check. The file
// is one nothing writes meanwhile (a staged backup): the connections open it
// read-only and immutable, so the check changes nothing of it.
#pragma once

#include <QString>
#include <QStringList>

// The findings (empty: the file is sound). `extension`: the loadable
// extension the file's indexes need (empty: none). False in `ran`, with why
// in the findings, when the check could not run.
QStringList sqliteIntegrityCheck(const QString& file, const QString& extension, int threads,
                                 bool* ran);
