// Tree codes: the next free code of a node at a level of a hierarchical code
// (with "." and widths 2, 2, 3: 01, 01.01, 01.01.001). The functions return
// the new level's digits only; the caller joins parent, separator and digits.
//
// Level definitions hold {start, width} per level (start 1-based, counting the
// separator in front; width including it); level lengths the full length of a
// code of each level. Gaps are filled from below. When no number is left at
// the level the user is told and the answer is the level's zeros ("00"),
// which the record window shows and its validation refuses; a failed query
// (already reported) answers the level's blanks. Stored codes may be kept
// without their blank padding.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "core/TextFunctions.h"
#include "framework/DbfTableClass.h"

// Over a DBF table whose index order `order` sorts by the code field.
QString VELTONEXTDBFTREECODE(const CodeLevelLayout& levels, const QVector<int>& lengths, int level,
                             const QString& separator, const DbfTableClass& tableClass, int order,
                             const QString& codeField, const QString& parentCode);
// Over an SQL table; `orderBy` (the program's own text) sorts by the code column.
QString VELTONEXTSQLTREECODE(const CodeLevelLayout& levels, const QVector<int>& lengths, int level,
                             const QString& separator, const QString& table, const QString& orderBy,
                             const QString& codeColumn, const QString& parentCode);

// Stores a new node under `parent` with the next free code: the row gets the
// code and the further columns' values (bound). The table's unique index on
// the code column guards against another workstation storing the same code
// first; the loser proposes again. The full code of the stored row, or "".
QString VELTOINSERTSQLTREENODE(const CodeLevelLayout& levels, const QVector<int>& lengths,
                               int level, const QString& separator, const QString& table,
                               const QString& orderBy, const QString& codeColumn,
                               const QString& parentCode, const QStringList& furtherColumns = {},
                               const QVariantList& furtherValues = {});

// Appends a node under `parent` to a DBF table with the next free code. The
// table is locked whole from the proposal to the commit, so two workstations
// never append the same code; a table another workstation keeps locked is
// waited for a moment and then refused with the table layer's message (no
// blank record is left). The full code of the new record, or "".
QString VELTOAPPENDDBFTREENODE(const CodeLevelLayout& levels, const QVector<int>& lengths,
                               int level, const QString& separator, const DbfTableClass& tableClass,
                               int order, const QString& codeField, const QString& parentCode);

// The "no other available codes" warning (Greek unless `english`).
void treeCodeNoFreeCodeMessage(bool english);
