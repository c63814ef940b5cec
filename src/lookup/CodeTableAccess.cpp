#include "lookup/CodeTableAccess.h"

#include "core/Globals.h"
#include "dialogs/TwoListSelectDialog.h"
#include "framework/DbfServer.h"
#include "lookup/HelpTable.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlCondition.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"

QString CodeTableAccess::codeColumnDefault() {
    return GLSQLMODE ? QStringLiteral("BaID") : QStringLiteral("F_CODE");
}

QString CodeTableAccess::nameColumnDefault() {
    return GLSQLMODE ? QStringLiteral("BaName") : QStringLiteral("F1_NAME");
}

QString CodeTableAccess::engNameColumnDefault() {
    return GLSQLMODE ? QStringLiteral("BaEngName") : QStringLiteral("FENG_NAME");
}

bool CodeTableAccess::open(const QString& tableClass, const QString& codeColumn,
                           const QString& nameColumn, const QString& engNameColumn) {
    m_table.clear();
    m_columns.clear();
    const auto orDefault = [](const QString& given, const QString& fallback) {
        return given.trimmed().isEmpty() ? fallback : given.trimmed();
    };
    m_code = orDefault(codeColumn, codeColumnDefault());
    m_name = orDefault(nameColumn, nameColumnDefault());
    m_engName = orDefault(engNameColumn, engNameColumnDefault());
    m_dbf.reset();
    if (!GLSQLMODE)
        return openDbf(tableClass.trimmed());
    const QString table = selectionTableName(tableClass.trimmed());
    odbc::Connection* connection = appSqlConnection();
    if (table.isEmpty() || !isSqlIdentifier(table) || !isSqlIdentifier(m_code) ||
        !isSqlIdentifier(m_name) || !isSqlIdentifier(m_engName) || !connection ||
        !connection->isOpen())
        return false;
    for (const SqlColumnInfo& c :
         SqlDialect::forConnection(*connection).tableColumns(*connection, table))
        m_columns.append({c.name, c.length});
    if (!hasColumn(m_code) || !hasColumn(m_name))
        return false;
    m_table = table;
    return true;
}

bool CodeTableAccess::openDbf(const QString& tableClass) {
    // The class opens its own file; only registered DBF table classes are made.
    m_dbf.reset(createDbfTable(tableClass));
    if (!m_dbf)
        return false;
    for (const QString& column : {m_code, m_name, m_engName})
        if (const int pos = m_dbf->fieldPos(column); pos > 0)
            m_columns.append({column, m_dbf->table().field(pos).length});
    if (!hasColumn(m_code) || !hasColumn(m_name)) {
        m_dbf.reset();
        m_columns.clear();
        return false;
    }
    m_table = tableClass;
    return true;
}

bool CodeTableAccess::readDbfRows(QList<CodeTableRow>* rows) const {
    const bool eng = hasEngName();
    m_dbf->setOrder(dbfCodeTableCodeOrder(*m_dbf));
    for (bool more = m_dbf->goTop(); more && !m_dbf->eof(); more = m_dbf->skip())
        rows->append({m_dbf->fieldGet(m_code).toLongLong(), m_dbf->fieldGet(m_name).toString(),
                      eng ? m_dbf->fieldGet(m_engName).toString() : QString()});
    return true;
}

bool CodeTableAccess::hasColumn(const QString& column) const {
    for (const Column& c : m_columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int CodeTableAccess::columnLength(const QString& column) const {
    for (const Column& c : m_columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.length;
    return 0;
}

bool CodeTableAccess::readRows(QList<CodeTableRow>* rows) const {
    rows->clear();
    if (!isOpen())
        return false;
    if (m_dbf)
        return readDbfRows(rows);
    const bool eng = hasEngName();
    const QString sql =
        QStringLiteral("SELECT %1, %2%3 FROM %4 ORDER BY %1")
            .arg(m_code, m_name, eng ? QStringLiteral(", ") + m_engName : QString(), m_table);
    // The read ends before anything asks the user (a destination, a name).
    const odbc::ReadScope read(*appSqlConnection());
    odbc::Statement query(*appSqlConnection());
    if (!query.execute(sql))
        return reportSqlFailure(query.lastError(), sql, true);
    while (query.next())
        rows->append({query.getInt64(0), query.getString(1), eng ? query.getString(2) : QString()});
    query.closeCursor();
    return true;
}

qint64 CodeTableAccess::rowCount() const {
    if (!isOpen())
        return -1;
    if (m_dbf) {
        QList<CodeTableRow> rows;
        readDbfRows(&rows);
        return rows.size();
    }
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_table;
    const odbc::ReadScope read(*appSqlConnection());
    odbc::Statement query(*appSqlConnection());
    if (!query.execute(sql) || !query.next()) {
        reportSqlFailure(query.lastError(), sql, true);
        return -1;
    }
    const qint64 count = query.getInt64(0);
    query.closeCursor();
    return count;
}
