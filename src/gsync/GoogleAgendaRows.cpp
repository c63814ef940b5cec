/*
 * Executes the agenda's bound statements on a given connection and turns result rows into
 * AgendaSyncRow records, field by field through rowOf. selectRows reads, run changes rows, and
 * insert adds a row and hands back its key. The last two note the change on Ajenda once the
 * statement has succeeded. parseRecordId, agendaText and rowIsAllDay are plain helpers without
 * state, while GoogleEventTable keeps a list and a hash of positions that have to change together.
 */
#include "gsync/GoogleAgendaRows.h"

#include <QRegularExpression>

#include "core/RowChanges.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

void GoogleEventTable::append(const GoogleEventRow& row) {
    // The size before the append is the position the new row will take (0 for the first event), so
    // the index is written first.
    m_byGoogleId.insert(row.googleId, int(m_rows.size()));
    m_rows.append(row);
}

void GoogleEventTable::clear() {
    m_rows.clear();
    m_byGoogleId.clear();
}

namespace agendasync {

namespace {

const QString kAgenda = QStringLiteral("Ajenda");

// Columns are fetched by name, and the patient's layout has no status or link columns to ask for.
// There the row keeps its defaults, status 2 and links 0.
AgendaSyncRow rowOf(const SQLSelect& select, bool common) {
    AgendaSyncRow row;
    row.id = select.GETSQLDATA(QStringLiteral("ID"), 0).toLongLong();
    row.date = SQL2DATE(select.GETSQLDATA(QStringLiteral("ADate"), QString()));
    row.start = select.GETSQLDATA(QStringLiteral("ATimeFrom"), QString()).toString().trimmed();
    row.end = select.GETSQLDATA(QStringLiteral("ATimeUpTo"), QString()).toString().trimmed();
    row.comment = select.GETSQLDATA(QStringLiteral("Notes"), QString()).toString();
    row.googleId = select.GETSQLDATA(QStringLiteral("AGoogleId"), QString()).toString().trimmed();
    if (common) {
        row.contact = select.GETSQLDATA(QStringLiteral("ACompanyID"), 0).toLongLong();
        row.status = select.GETSQLDATA(QStringLiteral("AStatusId"), 0).toLongLong();
        row.linkId = select.GETSQLDATA(QStringLiteral("LinkId"), 0).toLongLong();
        row.extLinkId = select.GETSQLDATA(QStringLiteral("ExtLinkID"), 0).toLongLong();
        row.extRecId = select.GETSQLDATA(QStringLiteral("ExtRecID"), 0).toLongLong();
    } else {
        row.contact = select.GETSQLDATA(QStringLiteral("ACode"), 0).toLongLong();
    }
    return row;
}

} // namespace

qint64 parseRecordId(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    const QString trimmed = text.trimmed();
    // Fifteen digits fit a qint64, so the conversion below cannot overflow. " 42 " gives 42, while
    // "-5", "4x" and an empty text stop here with 0; "000" passes the pattern and still ends as 0.
    if (!digits.match(trimmed).hasMatch())
        return 0;
    const qint64 value = trimmed.toLongLong();
    return value > 0 ? value : 0;
}

QString agendaText(const QString& text) {
    QString out = text.trimmed();
    out.remove(QChar(u'\0'));
    return out;
}

bool rowIsAllDay(const AgendaSyncRow& row, bool common) {
    const bool hourBlank = row.start.trimmed().isEmpty() || row.end.trimmed().isEmpty();
    return common ? (row.status != 2 || hourBlank) : hourBlank;
}

QString selectColumns(bool common) {
    return common ? QStringLiteral("ID, ADate, ATimeFrom, ATimeUpTo, DoctorID, Notes, AGoogleId, ACompanyID, "
                                   "AStatusId, LinkId, ExtLinkID, ExtRecID")
                  : QStringLiteral("ID, ADate, ATimeFrom, ATimeUpTo, DoctorID, Notes, AGoogleId, ACode");
}

bool selectRows(odbc::Connection* db, const AgendaStatement& statement, bool common, QList<AgendaSyncRow>* rows) {
    // Emptied before the query, so a failed read leaves no rows of an earlier one behind.
    rows->clear();
    SQLSelect select(statement.sql, db, statement.values);
    if (!select.VELTOSQLEXECUTE())
        return false;
    for (; !select.Eof(); select.Skip())
        rows->append(rowOf(select, common));
    return true;
}

bool run(odbc::Connection* db, const AgendaStatement& statement, const QVariant& key) {
    SQLStatement sql(statement.sql, db, statement.values);
    const bool ok = sql.VELTOSQLEXECUTE();
    if (ok)
        noteRowChanged(kAgenda, key);
    return ok;
}

qint64 insert(odbc::Connection* db, const AgendaStatement& statement) {
    if (!db)
        return 0;
    QString failed;
    const qint64 key = SqlDialect::forConnection(*db).insertReturningKey(*db, statement.sql, statement.values,
                                                                         QStringLiteral("ID"), &failed);
    // Taken before finishImplicit, which works on the same connection and could replace the last
    // error.
    const odbc::Error error = db->lastError();
    db->finishImplicit(key > 0);
    if (key <= 0) {
        // The dialect may name the statement that failed; when it names none, the INSERT's own
        // text is reported.
        reportSqlFailure(error, failed.isEmpty() ? statement.sql : failed, false);
        return 0;
    }
    noteRowChanged(kAgenda, key);
    return key;
}

} // namespace agendasync
