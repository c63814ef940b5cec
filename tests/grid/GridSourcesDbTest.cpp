// The grid over the database: a statement read page by page (never whole),
// its checked order, and a query copied into an array server.
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "grid/ArrayServer.h"
#include "grid/GridModel.h"
#include "grid/VeltoBBrowser.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSelect.h"

class GridSources : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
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

// After a save the list stands on the saved row: the server counts the rows
// before it in the list's order, and the rows from there on are read from its
// place, not by stepping over the rows before it.
TEST_P(GridSources, ARowIsFoundWhereItStandsWithoutReadingTheRowsBefore)
{
    // Three doctors to a name, so equal names stand side by side; and doctors
    // without a name, which each server puts at its own end of the order.
    for (int i = 0; i < 700; ++i)
        run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"),
            {QStringLiteral("ΙΑΤΡΟΣ %1").arg(i / 3, 3, 10, QLatin1Char('0'))});
    QList<qint64> keys;
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(QStringLiteral("SELECT BaId FROM Doctor ORDER BY BaId")));
        while (st.next())
            keys << st.getInt64(0);
    }
    ASSERT_EQ(keys.size(), 700);
    for (int i = 0; i < 30; ++i)
        run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (NULL)"));
    struct Case {
        const char* orderBy;
        QHash<QString, QStringList> orderKeys;
        bool descending;
    };
    const QList<Case> cases{
        {"BaName", {}, false},
        {"BaName DESC", {}, true},
        {"BaName DESC, BaId", {}, true}, // directions that differ: term by term
        {"BaName", {{QStringLiteral("BANAME"), {QStringLiteral("BaName"), QStringLiteral("BaId")}}}, false},
    };
    for (const bool named : {true, false}) {
        const SqlCondition where =
            named ? SqlCondition::startsWith(QStringLiteral("BaName"), QStringLiteral("ΙΑΤΡΟΣ")) : SqlCondition();
        const int listed = named ? 700 : 730;
        for (const Case& c : cases) {
            // The names in the order, read from the top: what each row must show.
            QStringList inOrder;
            {
                SqlStatementSource whole(QStringLiteral("SELECT BaId, BaName FROM Doctor"), where);
                ASSERT_TRUE(whole.setOrderBy(QString::fromLatin1(c.orderBy), c.orderKeys));
                for (const QVariantList& r : whole.rows(0, listed + 1))
                    inOrder << r.value(1).toString();
                ASSERT_EQ(inOrder.size(), listed);
            }
            for (const qint64 key : {keys.first(), keys.at(1), keys.at(350), keys.at(352), keys.last()}) {
                SCOPED_TRACE(std::string(c.orderBy) + " / " + std::to_string(key) + (named ? " / named" : " / all"));
                auto source = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT BaId, BaName FROM Doctor"),
                                                                   where);
                ASSERT_TRUE(source->setOrderBy(QString::fromLatin1(c.orderBy), c.orderKeys));
                VELTOBBROWSER grid;
                grid.SETDATAPROFILE(source, kDoctors);
                const int before = source->statementsRun();
                const int row = source->positionOf(QStringLiteral("BaId"), key);
                ASSERT_GE(row, 0);
                EXPECT_LE(source->statementsRun() - before, 2) << "the rows before it are not read";
                ASSERT_TRUE(grid.jumpToRecord(row));
                EXPECT_EQ(grid.currentRecord(), row);
                EXPECT_EQ(grid.knownRows(), std::max(row + 1, 20)) << "the first page, or up to the row";
                EXPECT_EQ(grid.fieldValue(row, QStringLiteral("BaId")).toLongLong(), key);
                // Its neighbours, read when shown, stand around it in the order
                // (a doctor without a name at either end).
                const QVariant name = grid.fieldValue(row, QStringLiteral("BaName"));
                for (const int other : {row - 1, row + 1}) {
                    if (other < 0)
                        continue;
                    const QVariant value = grid.fieldValue(other, QStringLiteral("BaName"));
                    if (value.isNull())
                        continue;
                    const bool ahead = other < row;
                    const bool inOrder = c.descending == ahead ? value.toString() >= name.toString()
                                                               : value.toString() <= name.toString();
                    EXPECT_TRUE(inOrder) << other << " " << value.toString().toStdString();
                }
                // The rows a screen around it, as the view reads them: where
                // it stands nearer them than the top, they are read back from
                // it, not by stepping over every row before them.
                const qint64 stepped = source->rowsStepped();
                for (int other = std::max(0, row - 30); other <= std::min(listed - 1, row + 10); ++other)
                    EXPECT_EQ(grid.cellValue(other, 2).toString(), inOrder.at(other)) << other;
                if (row > 100) {
                    EXPECT_LE(source->rowsStepped() - stepped, 60);
                }
                EXPECT_EQ(grid.knownRows(true), listed) << "every row from it to the end";
            }
        }
    }
    auto source = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT BaId, BaName FROM Doctor"));
    ASSERT_TRUE(source->setOrderBy(QStringLiteral("BaName")));
    EXPECT_EQ(source->positionOf(QStringLiteral("BaId"), -5), -1) << "a row not listed";
    EXPECT_EQ(source->positionOf(QStringLiteral("BaId); DROP TABLE Doctor; --"), keys.first()), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, GridSources, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
