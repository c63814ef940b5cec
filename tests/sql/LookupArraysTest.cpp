/*
 * Checks the arrays of names and ids read from the Doctor table and the lookup of a name by its
 * id. The fixture upgrades the schema and adds three doctors, whose names differ in how SQL stores
 * them, before each test. One test reads them back in full, names only and filtered, then searches
 * the array; the other asks for a table that is not there.
 */
#include <gtest/gtest.h>

#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlFixture.h"
#include "sql/SqlLookupArrays.h"
#include "sql/SqlQueries.h"

namespace {

class LookupArraysTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the upgrade would still run on a connection that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        // The names are SQL literals, quotes included, so that NULL goes in as a real null and ''
        // as an empty text.
        for (const char* name : {"'A'", "''", "NULL"})
            exec(
                QStringLiteral("INSERT INTO Doctor (BaName) VALUES (%1)").arg(QLatin1String(name)));
    }
};

QVariantList pair(const char* name, qint64 id) {
    return {QString::fromUtf8(name), id};
}

} // namespace

TEST_P(LookupArraysTest, RowsWithANullNameAreLeftOutAndAnEmptyNameIsOneBlank) {
    const QVariantList pairs =
        FILLSQLBA(QStringLiteral("Doctor"), false, QStringLiteral("BaId > 0 ORDER BY BaId"));
    // Three rows give three entries: the leading blank with id 0, the doctor A and the empty name;
    // the NULL one is dropped.
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[0].toList(), pair(" ", 0));
    EXPECT_EQ(pairs[1].toList().value(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(pairs[1].toList().value(1).toLongLong(), 1);
    EXPECT_EQ(pairs[2].toList().value(0).toString(), QStringLiteral(" "));

    const QVariantList names = FILLSQLBA(QStringLiteral("Doctor"), true);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0].toList(), QVariantList{QStringLiteral(" ")});
    EXPECT_EQ(names[1].toList().size(), 1);

    EXPECT_EQ(FINDSQLBANAME(qint64(1), pairs), QStringLiteral("A"));
    EXPECT_EQ(FINDSQLBANAME(1, pairs), QStringLiteral("A"));
    EXPECT_EQ(FINDSQLBANAME(0, pairs), QStringLiteral(" "));
    // An unset id, an unknown id and an empty array all give an empty string, unlike id 0, which
    // finds the blank entry.
    EXPECT_EQ(FINDSQLBANAME(QVariant(), pairs), QString());
    EXPECT_EQ(FINDSQLBANAME(99, pairs), QString());
    EXPECT_EQ(FINDSQLBANAME(0, QVariantList()), QString());

    const QVariantList custom =
        FILLSQLBACUSTOM(QStringLiteral("Doctor"), QStringLiteral("BaId"), QStringLiteral("BaName"),
                        false, QStringLiteral("BaName = 'A'"));
    // The filter matches one doctor; the leading blank entry makes it two.
    EXPECT_EQ(custom.size(), 2);
}

TEST_P(LookupArraysTest, AMissingTableGivesAnEmptyArrayAfterTheReport) {
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(FILLSQLBA(QStringLiteral("NoSuchTable")).isEmpty());
    // Nothing stays open: a write on the same connection goes through.
    EXPECT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('B')")));
}

INSTANTIATE_TEST_SUITE_P(Sql, LookupArraysTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
