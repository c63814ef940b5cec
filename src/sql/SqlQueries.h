// One-call statement and single-value query functions on the application
// connection (or, for the EXTCONN forms, the connection given). Failures are
// reported by VELTOSQLEXECUTE; the functions then give their empty result.
//
// Row rules: the SELECT... functions give a value only for exactly one row;
// the SELECTEXPR... functions give the first row's value when there is any.
// A NULL in column 1 gives 0 or the empty text.
#pragma once

#include <QString>
#include <QVariant>

namespace odbc {
class Connection;
}

bool VELTOSQLSTATEMENT(const QString& statement);
bool VELTOSQLSTATEMENTEXTCONN(const QString& statement, odbc::Connection* connection);

QString VELTOSQLSELECTSTRING(const QString& select);
qint64 VELTOSQLSELECTLONG(const QString& select);
qint64 VELTOSQLSELECTLONGEXTCONN(const QString& select, odbc::Connection* connection);
bool VELTOSQLSELECTLOGIC(const QString& select);
qint64 VELTOSQLSELECTEXPRLONG(const QString& select);
QString VELTOSQLSELECTEXPRSTRING(const QString& select);
QString VELTOSQLSELECTEXPRMEMO(const QString& select);
// The largest value of a column; 0 for an empty table.
double VELTOSQLGETMAXVALUE(const QString& table, const QString& column);
// Whether a table of the database has the column (names compared ignoring case).
bool VELTOSQLCOLUMNEXISTS(const QString& table, const QString& column);

// Runs an INSERT and gives the identity of the new row read back on the same
// connection, or 0 after a failure message.
qint64 VELTOSQLINSERTROW(const QString& table, const QString& insert, const QString& identityColumn);
qint64 VELTOSQLINSERTROWEXTCONN(const QString& table, const QString& insert, const QString& identityColumn,
                                odbc::Connection* connection);

// Every NUL character of a memo text becomes a blank.
QString VELTOSQLMEMOCLEAR(const QString& text);

// The column test of the storage in use: the SQL table's column in SQL mode,
// the DBF file's field otherwise.
bool VELTOISCOLUMNEXISTS(const QString& table, const QString& column);
