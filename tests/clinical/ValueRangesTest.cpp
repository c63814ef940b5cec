// The value-range list against the stored ranges of FiValues, on each server.
#include <gtest/gtest.h>

#include "clinical/ValueRanges.h"
#include "patients/PatientsDbFixture.h"

namespace {

// The tests write FiValues rows, call the function under test, then check the list in memory or
// the table itself. The list is state outside the fixture, so each test starts by rebuilding it.
class ValueRangesTest : public PatientsDbFixture {
protected:
    void TearDown() override
    {
        // Puts the defaults back, since limits loaded from this test's rows would otherwise still
        // be in the list when the next test starts.
        PREPAREVALIDVALUESARRAY();
        PatientsDbFixture::TearDown();
    }
    static ValueRangeEntry entry(const char* field)
    {
        // Positions count from 1 and 0 means not found: EXTCA at position 44 is element 43. An
        // unknown name gives an empty entry instead of reading index -1.
        const int position = FINDVALUERANGE(QString::fromLatin1(field));
        return position > 0 ? valueRangeList().at(position - 1) : ValueRangeEntry{};
    }
    static double number(const QString& sql) { return scalar(sql); }
    void store(const char* field, double from, double upto, double normalFrom, double normalUpto)
    {
        // The label 'x' differs from the default one, so a load that copied stored labels would
        // fail the label check.
        run(QStringLiteral("INSERT INTO FiValues (VSection, VLabel, VFldName, VVldFrom, VVldUpto, VNrmFrom, "
                           "VNrmUpto) VALUES ('EXET', 'x', ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(field), from, upto, normalFrom, normalUpto});
    }
};

TEST_P(ValueRangesTest, ListIsTheDefaultsWithTheStoredLimitsReadWhole)
{
    PREPAREVALIDVALUESARRAY();
    const QList<ValueRangeEntry> defaults = valueRangeList();
    ASSERT_EQ(defaults.size(), 45);
    EXPECT_EQ(defaults.first().fieldName, QStringLiteral("KVAROS"));
    EXPECT_EQ(defaults.at(7).label, QStringLiteral("Σ.ν"));
    EXPECT_EQ(FINDVALUERANGE(QStringLiteral("EXTCA")), 44);
    EXPECT_EQ(FINDVALUERANGE(QStringLiteral("exsn")), 0) << "the name is matched exactly";

    store("EXSN  ", 50, 200, 60, 100);   // edge blanks do not count
    store("exsmg", 1, 2, 1, 2);          // a name in lower case matches nothing
    store("EXTCA", 8.5, 10.5, 8.8, 10.2);
    LOADVALUESARRAY();
    EXPECT_EQ(entry("EXSN").validFrom, 50);
    EXPECT_EQ(entry("EXSN").normalUpto, 100);
    EXPECT_EQ(entry("EXSN").label, QStringLiteral("Σ.ν")) << "labels stay the defaults'";
    // The exsmg row holds an upper limit of 2; the 0 here shows that it did not reach EXSMG.
    EXPECT_EQ(entry("EXSMG").validUpto, 0);
    EXPECT_EQ(entry("EXTCA").validUpto, 10.5);

    // Read again whole: a deleted row's limits go, a changed row is seen.
    run(QStringLiteral("DELETE FROM FiValues WHERE VFldName LIKE 'EXSN%'"));
    run(QStringLiteral("UPDATE FiValues SET VVldUpto = 11 WHERE VFldName = 'EXTCA'"));
    LOADVALUESARRAY();
    EXPECT_EQ(entry("EXSN").validFrom, 0);
    EXPECT_EQ(entry("EXSN").validUpto, 0);
    EXPECT_EQ(entry("EXTCA").validUpto, 11);
}

TEST_P(ValueRangesTest, MissingDefaultRowsAreAppendedOnce)
{
    PREPAREVALIDVALUESARRAY();
    store("EXSN", 50, 200, 60, 100);
    SETBASICDATATOVALUESDBF();
    // One of the 45 defaults is already stored, so 44 rows are added; 46 would mean a second EXSN
    // row.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FiValues")), 45);
    EXPECT_EQ(number(QStringLiteral("SELECT VVldUpto FROM FiValues WHERE VFldName = 'EXSN'")), 200)
        << "a stored row is left alone";
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FiValues WHERE VFldName = 'EXOYROKAL' AND VSection = 'EXET'")),
              1);
    // With all 45 names present, a second call must add nothing.
    SETBASICDATATOVALUESDBF();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FiValues")), 45);
}

INSTANTIATE_TEST_SUITE_P(Servers, ValueRangesTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
