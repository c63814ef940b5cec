// Every table class's columns against what the server reports, on both servers.
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "model/ModelSchema.h"
#include "model/ModelTestSupport.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStructureReport.h"

namespace {

class ModelSchemaOnServer : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        ASSERT_TRUE(db.open(QString::fromStdString(GetParam()))) << db.lastError().message().toStdString();
        ASSERT_TRUE(modeltest::applySchema(db));
    }
    odbc::Connection db;
};

// Columns that later schema levels add to a model table and that the model
// does not describe: the calendar synchronisation's (src/gsync), which reads
// and writes them itself. Columns a later level adds and the model does
// describe (the doctors' SMS rights) are checked as the table's own.
const QMap<QString, QStringList>& laterColumns()
{
    static const QMap<QString, QStringList> columns = {
        {QStringLiteral("Doctor"),
         {QStringLiteral("CanGoogleSync"), QStringLiteral("CanGoogleSyncAllUsers"), QStringLiteral("GoogleSyncAccount"),
          QStringLiteral("GoogleSyncMode"), QStringLiteral("GoogleSyncAtStart"), QStringLiteral("GoogleSyncAtExit"),
          QStringLiteral("GoogleSyncAllowDelete"), QStringLiteral("GoogleSyncRefreshToken")}},
        {QStringLiteral("Ajenda"),
         {QStringLiteral("ATimeFrom"), QStringLiteral("ATimeUpTo"), QStringLiteral("AGoogleId"),
          QStringLiteral("AStatusId"), QStringLiteral("LinkId"), QStringLiteral("ACompanyID"),
          QStringLiteral("ExtLinkID"), QStringLiteral("ExtRecID")}}};
    return columns;
}

TEST_P(ModelSchemaOnServer, EveryColumnHasTheNameTypeLengthAndDecimalsOfItsDefinition)
{
    const SqlDialect& dialect = SqlDialect::forConnection(db);
    for (const TableDef& table : modelTables()) {
        const QStringList later = laterColumns().value(QLatin1String(table.sqlName));
        // The server's columns less the undescribed ones, in the server's order;
        // each undescribed column is there, in its order.
        QList<SqlColumnInfo> server;
        QStringList laterFound;
        for (const SqlColumnInfo& column : dialect.tableColumns(db, QLatin1String(table.sqlName))) {
            if (later.contains(column.name, Qt::CaseInsensitive))
                laterFound << column.name;
            else
                server << column;
        }
        EXPECT_EQ(laterFound.join(QLatin1Char(',')).toLower(), later.join(QLatin1Char(',')).toLower())
            << table.sqlName;
        ASSERT_EQ(server.size(), table.columns.size()) << table.sqlName;
        for (int i = 0; i < server.size(); ++i) {
            const ColumnDef& column = table.columns.at(i);
            const DbfField stored = sqlCatalogueColumn(server[i].name, server[i].typeName, server[i].length,
                                                       server[i].length, server[i].decimals);
            const std::string where = std::string(table.sqlName) + "." + column.name;
            EXPECT_EQ(server[i].name.compare(QLatin1String(column.name), Qt::CaseInsensitive), 0) << where;
            EXPECT_EQ(stored.type, QChar::fromLatin1(column.type)) << where;
            EXPECT_EQ(stored.length, storedLength(table, column)) << where;
            EXPECT_EQ(stored.decimals, column.decimals) << where;
        }
    }
}

TEST_P(ModelSchemaOnServer, RowsGoInWithDefaultValuesOrThePatientCodeAlone)
{
    const SqlDialect& dialect = SqlDialect::forConnection(db);
    const qint64 patient = dialect.insertReturningKey(db, QStringLiteral("INSERT INTO Asthen DEFAULT VALUES"), {},
                                                      QStringLiteral("ACode"));
    ASSERT_GT(patient, 0) << db.lastError().message().toStdString();
    for (const char* table : {"Ajenda", "Documents", "Cure", "Exetas", "Klpict", "Nefro", "Neuro", "Oftalm", "Agia"}) {
        const qint64 id = dialect.insertReturningKey(
            db, QStringLiteral("INSERT INTO %1 ( ACode ) VALUES( ? )").arg(QLatin1String(table)), {patient},
            QStringLiteral("Id"));
        EXPECT_GT(id, 0) << table << ": " << db.lastError().message().toStdString();
    }
    // numbers and logicals start at 0, texts empty
    odbc::Statement st(db);
    ASSERT_TRUE(st.execute(QStringLiteral("SELECT AFilo, AClassic, AOnEpon FROM Asthen WHERE ACode = ?"), {patient}));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.getInt64(0), 0);
    EXPECT_EQ(st.getInt64(1), 0);
    EXPECT_TRUE(st.isNull(2));
    EXPECT_TRUE(db.commit());
}

INSTANTIATE_TEST_SUITE_P(Servers, ModelSchemaOnServer, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
