// The grid over the database: a statement read page by page (never whole),
// its checked order, and a query copied into an array server.
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "grid/ArrayServer.h"
#include "grid/GridModel.h"
#include "grid/VeltoBBrowser.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaRunner.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSelect.h"

class GridSources : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        const SchemaUpgrade upgrade = upgradeSchema(*appSqlConnection());
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
    }
    void TearDown() override { app.reset(); }

    void run(const QString& sql, const QVariantList& params = {})
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params) && appSqlConnection()->commit()) << st.lastError().message().toStdString();
    }

    std::unique_ptr<ScopedAppSqlConnection> app;
};

const GridProfile kDoctors = {GridColumnProfile(QStringLiteral("Κωδικός"), QStringLiteral("BaId"), 6),
                              GridColumnProfile(QStringLiteral("Ονομα"), QStringLiteral("BaName"), 20)};


TEST_P(GridSources, AStatementIsReadPageByPageAndNeverHeldWhole)
{
    for (int i = 1; i <= 700; ++i)
        run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"), {QStringLiteral("ΙΑΤΡΟΣ %1").arg(i, 3, 10, QLatin1Char('0'))});
    auto source = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT BaId, BaName FROM Doctor"),
                                                       SqlCondition::startsWith(QStringLiteral("BaName"), QStringLiteral("ΙΑΤΡΟΣ")));
    ASSERT_TRUE(source->setOrderBy(QStringLiteral("BaName desc")));
    EXPECT_FALSE(source->setOrderBy(QStringLiteral("BaName; DELETE FROM Doctor")));
    VELTOBBROWSER grid;
    grid.SETDATAPROFILE(source, kDoctors);

    EXPECT_EQ(grid.knownRows(), 20) << "the first page only";
    EXPECT_EQ(grid.cellValue(0, 2).toString(), QStringLiteral("ΙΑΤΡΟΣ 700"));
    EXPECT_EQ(source->statementsRun(), 1);
    EXPECT_EQ(grid.knownRows(true), 700);
    EXPECT_EQ(source->statementsRun(), 2) << "pages in order go on in one growing window after another";
    for (int row = 250; row < 260; ++row) // where the first window ends
        EXPECT_EQ(grid.cellValue(row, 2).toString(), QStringLiteral("ΙΑΤΡΟΣ %1").arg(700 - row, 3, 10, QLatin1Char('0')));
    auto* model = static_cast<GridModel*>(grid.model());
    EXPECT_LE(model->bufferedRows(), model->IVELTOBUFFERMAXIMUM());
    EXPECT_EQ(grid.cellValue(0, 2).toString(), QStringLiteral("ΙΑΤΡΟΣ 700")) << "an early page is read again";
    EXPECT_EQ(grid.cellValue(699, 2).toString(), QStringLiteral("ΙΑΤΡΟΣ 001"));
    EXPECT_TRUE(source->ok()) << source->lastError().toStdString();
}

TEST_P(GridSources, AQueryIsCopiedWithEmptyValuesInPlaceOfNull)
{
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (NULL)"));
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('Β')"));
    SQLSelect query(QStringLiteral("SELECT BaId, BaName, S_Level FROM Doctor ORDER BY BaId"));
    ASSERT_TRUE(query.Execute());
    VELTOBBROWSER grid;
    grid.SETDATAPROFILE(query, kDoctors);
    ASSERT_TRUE(grid.ASERVER);
    EXPECT_EQ(grid.ASERVER->LastRec(), 2);
    EXPECT_EQ(grid.ASERVER->FieldGet(0, QStringLiteral("BaName")), QVariant(QString()));
    EXPECT_EQ(grid.ASERVER->FieldGet(1, QStringLiteral("BaName")).toString(), QStringLiteral("Β"));
    EXPECT_EQ(grid.currentRecord(), 0);

    SQLSelect none(QStringLiteral("SELECT BaId, BaName FROM Doctor WHERE BaId < 0"));
    ASSERT_TRUE(none.Execute());
    grid.SETDATAPROFILE(none, kDoctors);
    EXPECT_EQ(grid.ASERVER->LastRec(), 0);
    EXPECT_EQ(grid.knownRows(true), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, GridSources, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
