/*
 * Reads and writes the document rows of one master record, building SQL from the names in a
 * MediaBinding. read() fills m_rows, which row() and deleteDocuments() look into; the writing
 * methods leave it unchanged, so read() must run again to show their effect. Statements go through
 * runStatement() and selectRows(), and batches run inside a WriteTransaction that commits in
 * finish(true). Automatic numbering takes two steps: autoNumberingPlan() gathers the photos and
 * applyAutoNumbering() writes their numbers. VELTOUPDATEDOMERIKOPHOTOLUI() stands apart and keeps
 * one last-update row per property.
 */
#include "media/MediaStore.h"

#include <QTime>

#include "core/PracticeTime.h"
#include "media/MediaFileTypes.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

namespace {

// One statement on the application connection; a failure is reported. With
// `uniqueViolation` a unique-key violation is returned quietly instead.
bool runStatement(const QString& sql, const QVariantList& params, bool* uniqueViolation = nullptr,
                  qint64* rows = nullptr) {
    SQLStatement statement(sql, nullptr, params);
    const bool ok = uniqueViolation ? statement.executeAllowingUniqueViolation(uniqueViolation)
                                    : statement.VELTOSQLEXECUTE();
    // The count is handed over on failure as well, so callers look at the returned flag before
    // they use it.
    if (rows)
        *rows = statement.NumSuccessfulRows();
    return ok;
}

// Reads every row of a select; a failure is reported and gives nothing.
std::optional<QList<QVector<QVariant>>> selectRows(const QString& sql, const QVariantList& params) {
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return std::nullopt;
    odbc::Statement statement(*connection);
    if (!statement.execute(sql, params)) {
        // Copied before the implicit transaction is ended, so the report carries the failure of
        // the select itself.
        const odbc::Error error = statement.lastError();
        connection->finishImplicit(false);
        reportSqlFailure(error, sql, true);
        return std::nullopt;
    }
    QList<QVector<QVariant>> rows;
    while (statement.next())
        rows << statement.row();
    statement.closeCursor();
    connection->finishImplicit(true);
    return rows;
}

// The work of several statements, committed together or rolled back.
class WriteTransaction {
public:
    // Without a connection m_open stays false; valid() then tells the caller to return before any
    // statement runs.
    WriteTransaction() : m_connection(appSqlConnection()) {
        if (!m_connection)
            return;
        if (!m_connection->inTransaction())
            m_connection->commit(); // ends a read still open
        m_connection->beginTransaction();
        m_open = true;
    }
    // Covers the ways out that never reach finish(), such as an exception thrown by a progress
    // callback.
    ~WriteTransaction() {
        if (m_open)
            m_connection->rollback();
    }
    bool valid() const { return m_open; }
    bool finish(bool ok) {
        if (!m_open)
            return false;
        // Cleared before the outcome is known, so the destructor does not roll back a second time.
        m_open = false;
        if (!ok) {
            m_connection->rollback();
            return false;
        }
        if (m_connection->commit())
            return true;
        reportSqlFailure(m_connection->lastError(), QStringLiteral("COMMIT"), false);
        return false;
    }

private:
    odbc::Connection* m_connection;
    bool m_open = false;
};

QVariant dateValue(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

// Column names cannot be bound as parameters and go into the SQL text, hence the check. A dropped
// condition widens the list that read() gives instead of emptying it.
MediaStore::MediaStore(MediaBinding binding, qint64 master, QList<QPair<QString, QVariant>> filter)
    : m_binding(std::move(binding)), m_master(master) {
    // Only conditions on the binding's own columns are kept.
    for (const auto& condition : filter)
        if (m_binding.hasColumn(condition.first))
            m_filter << condition;
}

// The select has five columns whatever the binding, with 0 in place of a key or photo column it
// lacks, because read() takes them by position. Application 10 gives SELECT 0, DDOCFILE, DCOMM,
// DDate, 0 FROM DOCS WHERE DErgoId = ?. The master's marker comes first, then one per filter
// condition, and read() must bind its values in that order.
QString MediaStore::selectText() const {
    const MediaBinding& b = m_binding;
    QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ?")
                      .arg(b.keyColumn.isEmpty() ? QStringLiteral("0") : b.keyColumn, b.fileColumn, b.commentColumn,
                           b.dateColumn(), b.photoNumbering ? b.photoColumn() : QStringLiteral("0"), b.table,
                           b.masterColumn());
    for (const auto& condition : m_filter)
        sql += QStringLiteral(" AND %1 = ?").arg(condition.first);
    if (!b.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + b.orderBy;
    return sql;
}

// The old rows go first, so a failed read leaves the store empty, and pointers obtained from row()
// are invalid from here on.
bool MediaStore::read() {
    m_rows.clear();
    QVariantList params{m_master};
    for (const auto& condition : m_filter)
        params << condition.second;
    const auto rows = selectRows(selectText(), params);
    if (!rows)
        return false;
    for (const QVector<QVariant>& values : *rows) {
        MediaRow row;
        row.id = values.value(0).toLongLong();
        row.file = values.value(1).toString().trimmed();
        row.comment = values.value(2).toString().trimmed();
        // Ten characters keep the date and drop a time that may follow it. A NULL or a text in
        // another form gives an invalid date.
        row.date = QDate::fromString(values.value(3).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        row.photoNumber = values.value(4).toInt();
        m_rows << row;
    }
    return true;
}

// The pointer leads into m_rows and holds only until the next read(). Without a key column each
// row has id 0, so row(0) gives the first one.
const MediaRow* MediaStore::row(qint64 id) const {
    for (const MediaRow& row : m_rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Inserts one row per path, all or none: a failure at the third path also undoes the first two,
// although progress was already told of them. An empty list commits nothing and returns true.
bool MediaStore::insertDocuments(const QStringList& paths, const QDate& date, qint64 category, qint64 user,
                                 const QString& comment, const MediaProgress& progress) {
    QStringList columns = m_binding.columns;
    QString markers = QStringLiteral("?, ?, ?, ?, ?, ?");
    if (m_binding.photoNumbering)
        markers += QStringLiteral(", ?");
    const QString sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                            .arg(m_binding.table, columns.join(QStringLiteral(", ")), markers);
    WriteTransaction transaction;
    if (!transaction.valid())
        return false;
    int step = 0;
    for (const QString& path : paths) {
        // The values follow the order of the binding's columns: master, file, date, category,
        // user, comment.
        QVariantList values{m_master, path, dateValue(date), category, user, comment.trimmed()};
        // A new photo starts with number 0, which autoNumberingPlan() takes as not yet numbered.
        if (m_binding.photoNumbering)
            values << 0;
        if (!runStatement(sql, values))
            return transaction.finish(false);
        if (progress)
            progress(++step);
    }
    return transaction.finish(true);
}

// Writes the same values into each listed row, all or none. Assignments and parameters grow in
// step and the id goes last: with date and comment set, the text is SET date = ?, comment = ?
// WHERE key = ? and the parameters are date, comment, id. An id that matches no row is not an
// error.
bool MediaStore::updateDocuments(const QList<qint64>& ids, const MediaDocumentValues& values,
                                 const MediaProgress& progress) {
    if (ids.isEmpty() || m_binding.keyColumn.isEmpty())
        return false;
    QStringList assignments;
    QVariantList params;
    // The tests ask whether a value is present, not what it is, so category 0 or an empty comment
    // is still written.
    if (values.date) {
        assignments << m_binding.dateColumn() + QStringLiteral(" = ?");
        params << dateValue(*values.date);
    }
    if (values.category) {
        assignments << m_binding.categoryColumn() + QStringLiteral(" = ?");
        params << *values.category;
    }
    if (values.user) {
        assignments << m_binding.userColumn() + QStringLiteral(" = ?");
        params << *values.user;
    }
    if (values.comment) {
        assignments << m_binding.columns.value(5) + QStringLiteral(" = ?");
        params << values.comment->trimmed();
    }
    if (assignments.isEmpty())
        return true; // nothing the user set: every row stays as it is
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(m_binding.table, assignments.join(QStringLiteral(", ")), m_binding.keyColumn);
    WriteTransaction transaction;
    if (!transaction.valid())
        return false;
    int step = 0;
    for (qint64 id : ids) {
        if (!runStatement(sql, params + QVariantList{id}))
            return transaction.finish(false);
        if (progress)
            progress(++step);
    }
    return transaction.finish(true);
}

// Deletes row by row and asks `failed`, with the row's file, whether to go on after a failure.
// Take ids 1, 2, 3 where 2 fails. If the answer is true, 1 and 3 are deleted, *deleted is 2 and
// the result is true. If it is false, or no callback is given, 3 is not tried, but 1 stays deleted
// and the result is false with *deleted at 1. An empty list returns false.
bool MediaStore::deleteDocuments(const QList<qint64>& ids, const std::function<bool(const QString&)>& failed,
                                 const MediaProgress& progress, int* deleted) {
    if (deleted)
        *deleted = 0;
    if (m_binding.keyColumn.isEmpty())
        return false;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_binding.table, m_binding.keyColumn);
    WriteTransaction transaction;
    if (!transaction.valid())
        return false;
    bool outcome = false;
    int done = 0;
    for (qint64 id : ids) {
        // The file name comes from the last read() and is empty for an id not listed there.
        const MediaRow* current = row(id);
        const QString file = current ? current->file : QString();
        // A savepoint per row: a row that fails is undone alone, the others stay.
        runStatement(QStringLiteral("SAVEPOINT media_row"), {});
        qint64 affected = 0;
        // A delete that runs but removes no row, for instance because it is already gone, counts
        // as a failure.
        const bool ok = runStatement(sql, {id}, nullptr, &affected) && affected == 1;
        if (ok) {
            runStatement(QStringLiteral("RELEASE SAVEPOINT media_row"), {});
            outcome = true;
            if (progress)
                progress(++done);
            continue;
        }
        // Rolling back to a savepoint leaves it defined, so it is released as well before the next
        // row sets one of the same name.
        runStatement(QStringLiteral("ROLLBACK TO SAVEPOINT media_row"), {});
        runStatement(QStringLiteral("RELEASE SAVEPOINT media_row"), {});
        if (!failed || !failed(file)) {
            outcome = false;
            break;
        }
        outcome = true;
    }
    if (deleted)
        *deleted = done;
    // finish() must stand on the left: with the operands swapped, a false outcome would skip the
    // commit and the destructor would undo the rows already deleted.
    return transaction.finish(true) && outcome;
}

// Leaves it to the table's unique key to find a number already in use, which comes back as Taken
// without an error report. Other failures are reported and give Failed.
MediaStore::NumberResult MediaStore::setPhotoNumber(qint64 id, int number) {
    if (!m_binding.photoNumbering)
        return NumberResult::Failed;
    bool taken = false;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                            .arg(m_binding.table, m_binding.photoColumn(), m_binding.keyColumn);
    if (runStatement(sql, {number, id}, &taken))
        return NumberResult::Written;
    return taken ? NumberResult::Taken : NumberResult::Failed;
}

bool MediaStore::clearPhotoNumbers(const QList<qint64>& ids, const MediaProgress& progress) {
    if (!m_binding.photoNumbering)
        return false;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 = ?")
                            .arg(m_binding.table, m_binding.photoColumn(), m_binding.keyColumn);
    WriteTransaction transaction;
    if (!transaction.valid())
        return false;
    int step = 0;
    for (qint64 id : ids) {
        if (!runStatement(sql, {id}))
            return transaction.finish(false);
        if (progress)
            progress(++step);
    }
    return transaction.finish(true);
}

// Only reads. It queries the table afresh and without m_filter, so numbers on photos the list does
// not show still count towards the highest. Photos with the latest date come first. With numbers
// 0, 4, 0, 2 in that order, the plan holds the first and third ids and a highest of 4; the gaps at
// 1 and 3 are not filled.
std::optional<MediaStore::AutoNumbering> MediaStore::autoNumberingPlan() const {
    if (!m_binding.photoNumbering)
        return std::nullopt;
    const MediaBinding& b = m_binding;
    const auto rows = selectRows(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %6 DESC, %1 DESC")
                                     .arg(b.keyColumn, b.fileColumn, b.photoColumn(), b.table, b.masterColumn(),
                                          b.dateColumn()),
                                 {m_master});
    if (!rows)
        return std::nullopt;
    AutoNumbering plan;
    for (const QVector<QVariant>& values : *rows) {
        const qint64 id = values.value(0).toLongLong();
        const QString file = values.value(1).toString().trimmed();
        const int number = values.value(2).toInt();
        // Videos and rows without a usable key take no part, neither as candidates nor towards the
        // highest number.
        if (id <= 0 || !isPhotoFile(file))
            continue;
        if (number == 0)
            plan.unnumbered << id;
        else
            plan.highest = std::max(plan.highest, number);
    }
    return plan;
}

// Numbers go out in plan order from highest + 1: a highest of 4 and two ids give 5 and 6. The plan
// is a snapshot, so if the unique key refuses a number given out since, the whole batch is rolled
// back.
bool MediaStore::applyAutoNumbering(const AutoNumbering& plan, const MediaProgress& progress) {
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                            .arg(m_binding.table, m_binding.photoColumn(), m_binding.keyColumn);
    WriteTransaction transaction;
    if (!transaction.valid())
        return false;
    int number = plan.highest;
    int step = 0;
    for (qint64 id : plan.unnumbered) {
        if (!runStatement(sql, {++number, id}))
            return transaction.finish(false);
        if (progress)
            progress(++step);
    }
    return transaction.finish(true);
}

bool VELTOUPDATEDOMERIKOPHOTOLUI(qint64 property, qint64 user, const QString& path) {
    if (!VELTOISIMAGEDOCUMENT(path))
        return false;
    const QDateTime now = practiceNow();
    // Ordered for the update, with the property last for its WHERE; the insert below puts it
    // first. The clock is read once, so date and time belong to the same moment.
    const QVariantList values{QDate(now.date()), now.time().toString(QStringLiteral("HH:mm")), user, property};
    const QString update =
        QStringLiteral("UPDATE DmPhoLUI SET LastUpdate = ?, LastTime = ?, LastUser = ? WHERE PID = ?");
    // The row of the property is one by its unique index: update it, insert it
    // when missing, and update after all when another workstation inserted first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // In the race, the first round updates no row and its insert is refused as a duplicate;
        // the second round's update then finds the other workstation's row.
        qint64 rows = 0;
        if (!runStatement(update, values, nullptr, &rows))
            return false;
        if (rows > 0)
            return true;
        bool taken = false;
        if (runStatement(QStringLiteral("INSERT INTO DmPhoLUI ( PID, LastUpdate, LastTime, LastUser ) "
                                        "VALUES ( ?, ?, ?, ? )"),
                         {property, values[0], values[1], user}, &taken))
            return true;
        if (!taken)
            return false;
    }
    return false;
}

// Nothing is returned for a binding without photos or a failed read; a file without a row gives a
// status with found false. A row never uploaded has an invalid date. If several rows share the
// file, the first one returned counts.
std::optional<MediaStore::UploadStatus> MediaStore::uploadStatus(const QString& file) const {
    if (!m_binding.photoNumbering)
        return std::nullopt;
    const auto rows = selectRows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
                                     .arg(m_binding.uploadDateColumn(), m_binding.uploadUserColumn(), m_binding.table,
                                          m_binding.masterColumn(), m_binding.fileColumn),
                                 {m_master, file});
    if (!rows)
        return std::nullopt;
    UploadStatus status;
    status.found = !rows->isEmpty();
    if (status.found) {
        status.uploaded = QDateTime::fromString(rows->first().value(0).toString(),
                                                QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        status.user = rows->first().value(1).toLongLong();
    }
    return status;
}

// Finds rows by master and exact file text, not by key. The result counts rows, so it can exceed
// the number of files when several rows share one, or be 0 when none match, which is still a
// success.
std::optional<int> MediaStore::setUploadStatus(const QStringList& files, bool uploaded, qint64 user) {
    if (!m_binding.photoNumbering)
        return std::nullopt;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = ?")
                            .arg(m_binding.table, m_binding.uploadDateColumn(), m_binding.uploadUserColumn(),
                                 m_binding.masterColumn(), m_binding.fileColumn);
    // Must keep the format that uploadStatus() parses. Withdrawing the status writes NULL here and
    // user 0 below.
    const QVariant when = uploaded ? QVariant(practiceNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))
                                   : QVariant();
    WriteTransaction transaction;
    if (!transaction.valid())
        return std::nullopt;
    qint64 changed = 0;
    for (const QString& file : files) {
        qint64 rows = 0;
        if (!runStatement(sql, {when, uploaded ? user : 0, m_master, file}, nullptr, &rows)) {
            transaction.finish(false);
            return std::nullopt;
        }
        changed += rows;
    }
    if (!transaction.finish(true))
        return std::nullopt;
    return int(changed);
}
