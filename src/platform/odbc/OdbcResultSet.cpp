/*
 * Runs a query and lets the caller move both ways over its rows, which are fetched on demand and
 * kept packed in memory. Execute must come first; each move then calls fetchUpTo to bring in the
 * rows it needs and loadBuffer to unpack the current one. The row lives in two copies: m_read
 * holds it as read, m_buffer holds what the caller sees and edits through FieldPut, with m_dirty
 * marking the edits. Update writes the marked columns and uses m_read to detect changes made
 * elsewhere. m_current counts from 0, while record and column numbers in the interface count from
 * 1, and m_current equal to the number of rows means end of file.
 */
#include "platform/odbc/OdbcResultSet.h"

#include <sqlext.h>

#include "platform/odbc/OdbcStatement.h"
#include "platform/odbc/PackedRow.h"

namespace odbc {

ResultSet::ResultSet(Connection* connection) : m_connection(connection) {}

// Defined here, where Statement is a complete type, as the smart pointer needs to delete it.
ResultSet::~ResultSet() = default;

void ResultSet::setSelect(const QString& sql, const QVariantList& params)
{
    m_sql = sql;
    m_params = params;
}

void ResultSet::setTable(const QString& table, int keyColumn)
{
    m_table = table;
    m_keyColumn = keyColumn;
}

void ResultSet::setFailure(const Error& error, const QString& statement)
{
    m_error = error;
    m_lastStatement = statement;
    ResultStatus status;
    status.Caption = error.state();
    status.Description = error.message();
    status.nativeError = error.nativeError();
    m_status = status;
}

bool ResultSet::Execute()
{
    m_error = Error();
    m_status.reset();
    m_rows.clear();
    m_lastFetchedAt = -1;
    m_columns.clear();
    m_current = 0;
    m_open = false;
    m_bof = false;
    m_lastStatement = m_sql;
    if (!m_connection) {
        setFailure(Error::local(QStringLiteral("08003"), QStringLiteral("Connection not open")), m_sql);
        return false;
    }
    m_statement = std::make_unique<Statement>(*m_connection);
    if (!m_statement->execute(m_sql, m_params)) {
        setFailure(m_statement->lastError(), m_sql);
        // Keeps fetchUpTo away from the failed statement; loadBuffer then leaves an empty buffer,
        // because the columns were cleared above.
        m_allFetched = true;
        loadBuffer();
        return false;
    }
    // Shared with the statement (and the columns its connection kept):
    // names, upper-case names and kinds are worked out once per result shape.
    m_columns = m_statement->columns();
    m_allFetched = false;
    m_open = true;
    // Only the first row is read now, so an empty result is known at once and an error that shows
    // up on the first fetch is recorded before Execute returns.
    fetchUpTo(0);
    loadBuffer();
    return ErrInfo().isEmpty();
}

void ResultSet::Close()
{
    m_statement.reset();
    m_rows.clear();
    m_lastFetchedAt = -1;
    m_buffer.clear();
    m_read.clear();
    m_dirty.clear();
    m_current = 0;
    // With the statement gone, this keeps fetchUpTo from calling it. The moves are stopped
    // earlier, by m_open.
    m_allFetched = true;
    m_open = false;
}

// Makes sure the row at this index, counted from 0, is in m_rows, and tells whether it exists.
// With 2 rows kept, index 4 reads three more; if the result has only 4 rows, the answer is false
// and all 4 stay. A fetch error ends reading in the same way, but is also recorded through
// setFailure.
bool ResultSet::fetchUpTo(qint64 index)
{
    while (!m_allFetched && m_rows.size() <= index) {
        if (!m_statement->next()) {
            m_allFetched = true;
            if (!m_statement->lastError().isEmpty())
                setFailure(m_statement->lastError(), m_sql);
            // Every row is here: the cursor is no longer needed.
            m_statement->closeCursor();
            break;
        }
        // Kept as it came, and packed only once the next row comes: reading on
        // in order needs no unpacking, and a row read alone is never packed.
        packLastFetched();
        m_lastFetched = m_statement->row();
        m_lastFetchedAt = m_rows.size();
        m_lastFetchedPacked = false;
        // An empty placeholder, so that m_rows.size() counts this row too. Its content is in
        // m_lastFetched until packLastFetched fills the slot, and anyone reading m_rows must check
        // m_lastFetchedAt first.
        m_rows.append(QByteArray());
    }
    return index < m_rows.size();
}

void ResultSet::packLastFetched()
{
    if (m_lastFetchedAt >= 0 && !m_lastFetchedPacked)
        m_rows[m_lastFetchedAt] = packRow(m_lastFetched);
    m_lastFetchedPacked = true;
}

void ResultSet::storeCurrentRow()
{
    // The index is forgotten below, so a different row still waiting unpacked has to be packed now
    // or its slot would stay empty. When it is the current row, packing m_read replaces it anyway.
    if (m_lastFetchedAt != m_current)
        packLastFetched();
    m_rows[m_current] = packRow(m_read);
    m_lastFetchedAt = -1;
}

// The column counts from 1, as for FieldKind, so callers looping from 0 pass i + 1.
QVariant ResultSet::blankValue(int column) const
{
    switch (FieldKind(column)) {
    case ValueKind::Integer:
        return QVariant(qint64(0));
    case ValueKind::Floating:
        return QVariant(0.0);
    case ValueKind::Binary:
        return QVariant(QByteArray());
    case ValueKind::Text:
        break;
    }
    return QVariant(QString());
}

void ResultSet::loadBuffer()
{
    // Loading a row drops the edits not yet written, also when the move ends on the same row. Call
    // Update before moving to keep them.
    m_dirty.fill(false, m_columns.size());
    if (m_current < m_rows.size()) {
        // The buffer shares the fetched row; it is copied only when a NULL is replaced.
        m_read = m_current == m_lastFetchedAt ? m_lastFetched
                                              : unpackRow(m_rows.at(m_current), int(m_columns.size()));
        m_buffer = m_read;
        // Only m_buffer gets blanks. m_read keeps its NULLs, which Update needs to choose between
        // IS NULL and a comparison.
        if (m_nullAsBlank)
            for (int i = 0; i < m_read.size(); ++i)
                if (m_read.at(i).isNull())
                    m_buffer[i] = blankValue(i + 1);
    } else {
        // At end of file the buffer holds blanks, as a fresh row would.
        m_read.clear();
        m_buffer.resize(m_columns.size());
        for (int i = 0; i < m_buffer.size(); ++i)
            m_buffer[i] = blankValue(i + 1);
    }
}

bool ResultSet::GoTop()
{
    // Clients are asked before anything changes, so a refusal leaves position, buffer and edits
    // untouched.
    if (!m_open || !Notify(NOTIFYINTENTTOMOVE))
        return false;
    m_current = 0;
    fetchUpTo(0);
    m_bof = m_rows.isEmpty();
    loadBuffer();
    Notify(NOTIFYRECORDCHANGE, 0);
    return Found();
}

bool ResultSet::GoBottom()
{
    if (!m_open || !Notify(NOTIFYINTENTTOMOVE))
        return false;
    // An index that no result reaches, so the loop in fetchUpTo runs until the statement has no
    // more rows. The whole result is then in memory.
    fetchUpTo(std::numeric_limits<qint64>::max() - 1);
    // For an empty result this is 0, which equals the row count and so means end of file.
    m_current = qMax<qint64>(0, m_rows.size() - 1);
    m_bof = m_rows.isEmpty();
    loadBuffer();
    Notify(NOTIFYRECORDCHANGE, 0);
    return Found();
}

bool ResultSet::GoTo(qint64 recno)
{
    if (!m_open || recno < 1 || !Notify(NOTIFYINTENTTOMOVE))
        return false;
    // A number past the end leaves the current row and its edits alone: GoTo(11) on 10 rows
    // returns false without moving, whereas Skip goes to end of file.
    if (!fetchUpTo(recno - 1))
        return false;
    m_current = recno - 1;
    m_bof = false;
    loadBuffer();
    Notify(NOTIFYRECORDCHANGE, 0);
    return true;
}

bool ResultSet::Skip(qint64 rows)
{
    if (!m_open || !Notify(NOTIFYINTENTTOMOVE))
        return false;
    // From index 2, Skip(-5) gives -3, which becomes 0 with m_bof set. From index 8 of 10 rows,
    // Skip(5) gives 13, which becomes 10, the end of file. Both return false although the position
    // may have changed.
    qint64 target = m_current + rows;
    bool moved = true;
    m_bof = false;
    if (target < 0) {
        target = 0;
        m_bof = true;
        moved = false;
    } else if (!fetchUpTo(target)) {
        target = m_rows.size(); // end of file
        moved = false;
    }
    m_current = target;
    loadBuffer();
    Notify(NOTIFYRECORDCHANGE, rows);
    return moved;
}

// The number of rows is known only after reading them all, so the first call can be slow on a
// large result. The current row does not change.
qint64 ResultSet::LastRec()
{
    if (!m_open)
        return 0;
    fetchUpTo(std::numeric_limits<qint64>::max() - 1);
    return m_rows.size();
}

QString ResultSet::FieldName(int column) const
{
    return column >= 1 && column <= m_columns.size() ? m_columns[column - 1].name : QString();
}

// Ignores case and outer blanks, and gives the first column when several share a name. The 0 for
// an unknown name can go straight into FieldGet, which answers it with an invalid value.
int ResultSet::FieldPos(const QString& name) const
{
    const QString wanted = name.trimmed().toUpper();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].upperName == wanted)
            return i + 1;
    return 0;
}

QVariant ResultSet::FieldGet(int column) const
{
    // value() returns an invalid QVariant for a position outside the buffer, so no range check is
    // needed.
    return m_buffer.value(column - 1);
}

bool ResultSet::FieldPut(int column, const QVariant& value)
{
    if (column < 1 || column > m_buffer.size())
        return false;
    m_buffer[column - 1] = value;
    // Marked even if the new value equals the old one, so Update writes and checks this column
    // too. m_read stays as it was.
    m_dirty[column - 1] = true;
    Notify(NOTIFYFIELDCHANGE, column);
    return true;
}

QVariant ResultSet::GetData(int column) const
{
    if (column < 1 || column > m_columns.size() || m_current >= m_rows.size())
        return {};
    // Read from m_read, so edits made with FieldPut do not show here until Update has written
    // them.
    const QVariant& value = m_read[column - 1];
    if (value.isNull() && m_nullAsBlank)
        return blankValue(column);
    return value;
}

bool ResultSet::Update()
{
    m_error = Error();
    m_writeResult = WriteResult::Written;
    // At end of file the buffer is a new row: the caller's INSERT writes it.
    if (Eof())
        return true;
    if (!Found()) {
        m_writeResult = WriteResult::Failed;
        setFailure(Error::local(QStringLiteral("HY109"), QStringLiteral("No current row")), QString());
        return false;
    }
    if (m_table.isEmpty() || m_keyColumn < 1 || m_keyColumn > m_columns.size()) {
        m_writeResult = WriteResult::Failed;
        setFailure(Error::local(QStringLiteral("HY000"), QStringLiteral("No table or key column to update")),
                   QString());
        return false;
    }
    // Each written column must still hold the value read, so two workstations
    // that change the same row from the same reading never both succeed (the
    // second would silently undo the first). NULL is matched with IS NULL.
    const QVector<QVariant>& read = m_read;
    QStringList assignments;
    QStringList conditions{m_columns[m_keyColumn - 1].name + QStringLiteral(" = ?")};
    // Placeholders are bound by position and SET comes before WHERE, so the two value lists are
    // filled side by side and joined at the end. With key ID, changed columns NAME and CITY, and
    // CITY read as NULL, the statement ends in SET NAME = ?, CITY = ? WHERE ID = ? AND NAME = ?
    // AND CITY IS NULL.
    QVariantList params;
    QVariantList conditionParams{read[m_keyColumn - 1]};
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_dirty[i])
            continue;
        assignments << m_columns[i].name + QStringLiteral(" = ?");
        params << m_buffer[i];
        if (read[i].isNull()) {
            conditions << m_columns[i].name + QStringLiteral(" IS NULL");
        } else if (m_columns[i].kind == ValueKind::Floating) {
            // A decimal read back through a double may differ in its last
            // digits from what the server keeps; a real change differs far more.
            const double value = read[i].toDouble();
            // The fixed margin applies up to 1000 and the relative one above: 100.0 is matched
            // within 1e-9, 1000000.0 within 1e-6.
            const double margin = qMax(1e-9, qAbs(value) * 1e-12);
            conditions << m_columns[i].name + QStringLiteral(" BETWEEN ? AND ?");
            conditionParams << value - margin << value + margin;
        } else {
            conditions << m_columns[i].name + QStringLiteral(" = ?");
            conditionParams << read[i];
        }
    }
    // Nothing was edited, so no statement is sent and the result stays Written.
    if (assignments.isEmpty())
        return true;
    const QString sql = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                        conditions.join(QStringLiteral(" AND "));
    m_lastStatement = sql;
    Statement statement(*m_connection);
    if (!statement.execute(sql, params + conditionParams)) {
        m_writeResult = WriteResult::Failed;
        setFailure(statement.lastError(), sql);
        return false;
    }
    // No row matched, which means that either the key is gone or an edited column no longer holds
    // the value read. rowExists looks for the key alone to tell the two apart.
    if (statement.rowsAffected() == 0) {
        m_writeResult = rowExists() ? WriteResult::Changed : WriteResult::Deleted;
        setFailure(Error::local(QStringLiteral("01001"),
                                m_writeResult == WriteResult::Changed
                                    ? QStringLiteral("The row was changed by another user since it was read")
                                    : QStringLiteral("The row no longer exists")),
                   sql);
        return false;
    }
    m_status.reset();
    // The written values become the values read, so a second Update of this row compares with what
    // the server now holds. This must happen before storeCurrentRow, which packs m_read.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_dirty[i])
            m_read[i] = m_buffer[i];
    storeCurrentRow();
    m_dirty.fill(false);
    return true;
}

bool ResultSet::rowExists()
{
    Statement statement(*m_connection);
    const QString sql = QStringLiteral("SELECT 1 FROM ") + m_table + QStringLiteral(" WHERE ") +
                        m_columns[m_keyColumn - 1].name + QStringLiteral(" = ?");
    // A failed look-up counts as present: "changed" asks the user, "deleted" would not.
    return !statement.execute(sql, {m_read[m_keyColumn - 1]}) || statement.next();
}

// Lets the caller keep its edits after Update reported Changed. Only the edited columns are read
// again, and only into m_read; m_buffer and m_dirty stay, so the next Update compares with the
// fresh values and writes the same edits over them. False when the row is gone or the look-up
// failed.
bool ResultSet::takeServerValuesAsRead()
{
    if (!Found() || m_table.isEmpty() || m_keyColumn < 1 || m_keyColumn > m_columns.size())
        return false;
    QStringList columns;
    QVector<int> positions;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_dirty[i]) {
            columns << m_columns[i].name;
            positions << i;
        }
    if (columns.isEmpty())
        return true;
    const QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                        m_table + QStringLiteral(" WHERE ") + m_columns[m_keyColumn - 1].name + QStringLiteral(" = ?");
    Statement statement(*m_connection);
    if (!statement.execute(sql, {m_read[m_keyColumn - 1]})) {
        setFailure(statement.lastError(), sql);
        return false;
    }
    const bool found = statement.next();
    if (found) {
        for (int c = 0; c < positions.size(); ++c)
            m_read[positions[c]] = statement.value(c);
        storeCurrentRow();
    }
    statement.closeCursor();
    m_connection->finishImplicit(true);
    return found;
}

// Goes by the affected row count alone. Delete passes a condition on the key only, so a row
// changed elsewhere since it was read is still deleted.
bool ResultSet::runOnCurrentRow(const QString& sql, const QVariantList& params)
{
    m_lastStatement = sql;
    Statement statement(*m_connection);
    if (!statement.execute(sql, params)) {
        setFailure(statement.lastError(), sql);
        return false;
    }
    if (statement.rowsAffected() == 0) {
        // Another workstation deleted the row or changed its key.
        setFailure(Error::local(QStringLiteral("01001"), QStringLiteral("The row no longer exists")), sql);
        return false;
    }
    m_status.reset();
    return true;
}

bool ResultSet::Delete()
{
    m_error = Error();
    if (!Found() || m_table.isEmpty() || m_keyColumn < 1 || m_keyColumn > m_columns.size()) {
        setFailure(Error::local(QStringLiteral("HY109"), QStringLiteral("No current row")), QString());
        return false;
    }
    const QString sql = QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE ") +
                        m_columns[m_keyColumn - 1].name + QStringLiteral(" = ?");
    if (!runOnCurrentRow(sql, {m_read[m_keyColumn - 1]}))
        return false;
    // Removing a row shifts those after it, so the remembered index would be wrong afterwards. A
    // different row still waiting is packed into its slot first.
    if (m_lastFetchedAt != m_current)
        packLastFetched();
    m_rows.remove(m_current);
    m_lastFetchedAt = -1;
    // m_current now stands for the row that followed the deleted one, which may not have been
    // fetched yet. If there is none, the position is end of file and the buffer gets blanks.
    fetchUpTo(m_current);
    loadBuffer();
    Notify(NOTIFYDELETE);
    return true;
}

bool ResultSet::Commit()
{
    if (!m_connection)
        return false;
    if (!m_connection->finishImplicit(true)) {
        setFailure(m_connection->lastError(), QStringLiteral("COMMIT"));
        return false;
    }
    return true;
}

int ResultSet::RegisterClient(Client client)
{
    // Numbers are counted up and not handed out again, so an old one cannot remove a later client.
    const int id = m_nextClientId++;
    m_clients.append({id, std::move(client)});
    return id;
}

void ResultSet::UnRegisterClient(int id)
{
    for (int i = 0; i < m_clients.size(); ++i)
        if (m_clients[i].first == id) {
            m_clients.remove(i);
            return;
        }
}

bool ResultSet::Notify(int code, const QVariant& description)
{
    // While notices are suspended, or with nobody registered, the answer is yes, so moves go
    // ahead.
    if (m_suspended > 0 || m_clients.isEmpty())
        return true;
    bool answer = true;
    const auto clients = m_clients; // a client may unregister itself
    // A refusal does not end the round: the remaining clients are still told, and one no is enough
    // for a false answer. A client removed during the round is still called, since the loop runs
    // over the copy.
    for (const auto& [id, client] : clients)
        if (!client(code, description))
            answer = false;
    return answer;
}

} // namespace odbc
