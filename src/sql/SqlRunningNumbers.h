// New rows with a running number kept by the program, per table or per scope
// (the rows a condition selects), and the next and last values of a column.
//
// The number is the highest one plus one, inserted inside a transaction.
// Workstations numbering the same scope take turns where the server offers a
// lock for it, and the table's unique index on the number (and scope) keeps two
// of them from committing the same number: the one that loses rolls back and
// tries again.
#pragma once

#include <QString>

// The key column's value of the new row, or 0 when no row was added.
// `furtherValues` are SQL literals (ASSQLSTRING) matching `furtherColumns`.
qint64 VELTOSQLINSERTNEWRECAA(const QString& table, const QString& keyColumn, const QString& numberColumn,
                              const QString& furtherColumns, const QString& furtherValues, const QString& scope);

// The column's highest value plus 1 (1 for no rows), optionally among the rows of a condition.
qint64 GETNEXTSQLCODE(const QString& table, const QString& column, const QString& condition = QString());
qint64 GETLASTSQLCODE(const QString& table, const QString& column, const QString& condition = QString());

// The fixed limit of further attempts after the first.
inline constexpr int VELTO_SQL_NEW_AA_ATTEMPTS = 100;
