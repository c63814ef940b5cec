#include "gsync/GoogleAgendaRows.h"

#include <QRegularExpression>

#include "core/RowChanges.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

namespace agendasync {

namespace {

const QString kAgenda = QStringLiteral("Ajenda");

AgendaSyncRow rowOf(const SQLSelect& select) {
    AgendaSyncRow row;
    row.id = select.GETSQLDATA(QStringLiteral("ID"), 0).toLongLong();
    row.date = SQL2DATE(select.GETSQLDATA(QStringLiteral("ADate"), QString()));
    row.start = select.GETSQLDATA(QStringLiteral("ATimeFrom"), QString()).toString().trimmed();
    row.end = select.GETSQLDATA(QStringLiteral("ATimeUpTo"), QString()).toString().trimmed();
    row.comment = select.GETSQLDATA(QStringLiteral("Notes"), QString()).toString();
    row.googleId = select.GETSQLDATA(QStringLiteral("AGoogleId"), QString()).toString().trimmed();
    row.contact = select.GETSQLDATA(QStringLiteral("ACode"), 0).toLongLong();
    return row;
}

const QString kColumns = QStringLiteral("ID, ADate, ATimeFrom, ATimeUpTo, DoctorID, Notes, AGoogleId, ACode");

bool run(odbc::Connection* db, const QString& sql, const QVariantList& params, const QVariant& key = {}) {
    SQLStatement statement(sql, db, params);
    const bool ok = statement.VELTOSQLEXECUTE();
    if (ok)
        noteRowChanged(kAgenda, key);
    return ok;
}

} // namespace

qint64 parseRecordId(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return 0;
    const qint64 value = trimmed.toLongLong();
    return value > 0 ? value : 0;
}

bool selectRows(odbc::Connection* db, qint64 userId, QList<AgendaSyncRow>* rows) {
    rows->clear();
    SQLSelect select(QStringLiteral("SELECT ") + kColumns +
                         QStringLiteral(" FROM Ajenda WHERE DoctorID = ? AND ADate IS NOT NULL AND ADate <> '' "
                                        "ORDER BY ADate, ID"),
                     db, {userId});
    if (!select.VELTOSQLEXECUTE())
        return false;
    for (; !select.Eof(); select.Skip())
        rows->append(rowOf(select));
    return true;
}

bool findByGoogleId(odbc::Connection* db, qint64 userId, const QString& googleId,
                    std::optional<AgendaSyncRow>* row) {
    row->reset();
    SQLSelect select(QStringLiteral("SELECT ") + kColumns +
                         QStringLiteral(" FROM Ajenda WHERE DoctorID = ? AND AGoogleId = ? ORDER BY ID"),
                     db, {userId, googleId});
    if (!select.VELTOSQLEXECUTE())
        return false;
    if (!select.Eof())
        *row = rowOf(select);
    return true;
}

qint64 VELTOAJENDA_INSERTRECORD(odbc::Connection* db, qint64 userId, const QDate& date, const QString& start,
                        const QString& end, const QString& comment, const QString& googleId) {
    if (!db)
        return 0;
    const QString insert = QStringLiteral(
        "INSERT INTO Ajenda (ADate, ATimeFrom, ATimeUpTo, DoctorID, Notes, AGoogleId, ACode) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    QString failed;
    const qint64 key = SqlDialect::forConnection(*db).insertReturningKey(
        *db, insert, {DATE2SQL(date), start.trimmed(), end.trimmed(), userId, comment.trimmed(), googleId, kFromGoogle},
        QStringLiteral("ID"), &failed);
    const odbc::Error error = db->lastError();
    db->finishImplicit(key > 0);
    if (key <= 0) {
        reportSqlFailure(error, failed.isEmpty() ? insert : failed, false);
        return 0;
    }
    noteRowChanged(kAgenda, key);
    return key;
}

bool VELTOAJENDA_EDITRECORD(odbc::Connection* db, qint64 userId, qint64 key, const QDate& date, const QString& start,
                    const QString& end, const QString& comment, const QString& googleId) {
    return run(db,
               QStringLiteral("UPDATE Ajenda SET ADate = ?, ATimeFrom = ?, ATimeUpTo = ?, Notes = ?, AGoogleId = ? "
                              "WHERE ID = ? AND DoctorID = ?"),
               {DATE2SQL(date), start.trimmed(), end.trimmed(), comment.trimmed(), googleId, key, userId}, key);
}

bool VELTOAJENDA_UPDATEGOOGLEID(odbc::Connection* db, qint64 userId, const QString& googleId, qint64 key) {
    return run(db, QStringLiteral("UPDATE Ajenda SET AGoogleId = ? WHERE ID = ? AND DoctorID = ?"),
               {googleId.trimmed(), key, userId}, key);
}

bool VELTOAJENDA_DELETERECORD(odbc::Connection* db, qint64 userId, qint64 key) {
    return run(db, QStringLiteral("DELETE FROM Ajenda WHERE ID = ? AND DoctorID = ?"), {key, userId}, key);
}

bool VELTOAJENDA_CLEARUSER(odbc::Connection* db, qint64 userId) {
    return run(db, QStringLiteral("UPDATE Ajenda SET AGoogleId = '' WHERE DoctorID = ?"), {userId});
}

bool VELTOAJENDA_DELETERECORDSWITHNULLDATE(odbc::Connection* db, qint64 userId) {
    return run(db, QStringLiteral("DELETE FROM Ajenda WHERE DoctorID = ? AND (ADate IS NULL OR ADate = '')"),
               {userId});
}

} // namespace agendasync
