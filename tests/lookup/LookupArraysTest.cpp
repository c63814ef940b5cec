// The lookup arrays read from the code tables on SQLite and PostgreSQL: the
// blank first row, empty names, rows without a name, a failed read, and the
// eleven tables of the start-up.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "lookup/LookupArrays.h"
#include "patients/PatientsDbFixture.h"
#include "sql/SqlQueries.h"

namespace lookuparraystest {

// Checks the in-memory lookup arrays against the code tables, once for each data source. A test
// changes a table by SQL, reloads the array by the table's name and reads it back as rows of name
// and id. The array keeps its old rows until it is reloaded, so the reload has to follow the
// inserts.
class LookupArrays : public PatientsDbFixture {};

// Ids compare as numbers whatever type the server gives them.
QList<std::pair<QString, qint64>> rows(const QVariantList& array)
{
    QList<std::pair<QString, qint64>> out;
    for (const QVariant& r : array)
        out.append({r.toList().value(0).toString(), r.toList().value(1).toLongLong()});
    return out;
}

TEST_P(LookupArrays, BlankRowFirstEmptyNamesKeptRowsWithoutNameLeftOut)
{
    RELOADLOOKUPARRAY(QStringLiteral("DIABIT"));
    EXPECT_EQ(rows(LOOKUPARRAY(QStringLiteral("DIABIT"))), (QList<std::pair<QString, qint64>>{{" ", 0}}))
        << "an empty table gives the blank row alone";

    run(QStringLiteral("INSERT INTO Diabit (BaName) VALUES ('ΜΕΤΦΟΡΜΙΝΗ')"));
    run(QStringLiteral("INSERT INTO Diabit (BaName) VALUES ('')"));
    run(QStringLiteral("INSERT INTO Diabit (BaName) VALUES (NULL)"));
    // The database assigns the ids, so they are read back for the comparison.
    const qint64 named = VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM Diabit WHERE BaName = 'ΜΕΤΦΟΡΜΙΝΗ'"));
    const qint64 empty = VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM Diabit WHERE BaName = ''"));
    // Lower case on purpose: the reload must fill the same array that is read as DIABIT.
    RELOADLOOKUPARRAY(QStringLiteral("diabit"));
    QList<std::pair<QString, qint64>> loaded = rows(LOOKUPARRAY(QStringLiteral("DIABIT")));
    ASSERT_EQ(loaded.size(), 3);
    // Taken off before the sort, so that its place at the front is checked too.
    EXPECT_EQ(loaded.takeFirst(), (std::pair<QString, qint64>{" ", 0}));
    // Sorted by id, so the check does not depend on the order of the names. The NULL name is
    // absent, and the empty one shows as a blank.
    std::sort(loaded.begin(), loaded.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_EQ(loaded, (QList<std::pair<QString, qint64>>{{"ΜΕΤΦΟΡΜΙΝΗ", named}, {" ", empty}}));
}

TEST_P(LookupArrays, StartUpLoadsElevenTablesAndAFailedReadLeavesNoRows)
{
    run(QStringLiteral("INSERT INTO DocCateg (BaName) VALUES ('ΕΞΕΤΑΣΕΙΣ')"));
    // Emptied first, so that rows found afterwards can only come from LOADARRAYS.
    for (const QString& table : lookupTableClasses())
        SETLOOKUPARRAY(table, {});
    EXPECT_TRUE(LOADARRAYS());
    EXPECT_EQ(lookupTableClasses().size(), 11);
    for (const QString& table : lookupTableClasses())
        EXPECT_FALSE(LOOKUPARRAY(table).isEmpty()) << table.toStdString();
    // The blank row and the one inserted above.
    EXPECT_EQ(AppDocCategArray().size(), 2);
    EXPECT_EQ(LOOKUPARRAY(QStringLiteral("FARMALL")).size(), 0) << "no combo box reads Farmall";

    // Without its table the read must fail, which brings up the message answered here.
    run(QStringLiteral("DROP TABLE Xolist"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    RELOADLOOKUPARRAY(QStringLiteral("XOLIST"));
    EXPECT_TRUE(LOOKUPARRAY(QStringLiteral("XOLIST")).isEmpty()) << "not even the blank row";
    EXPECT_EQ(testenv::pendingModals(), 0) << "the failure was reported";
}

INSTANTIATE_TEST_SUITE_P(DataSources, LookupArrays, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace lookuparraystest
