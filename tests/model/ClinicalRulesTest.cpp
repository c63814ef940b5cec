// Choice lists, value-range matching and testing, body-mass index.
#include <gtest/gtest.h>

#include "model/ClinicalRules.h"
#include "model/FixedArrays.h"

namespace {

TEST(FixedArrays, ListsExactlyAsThePatientRecordShowsThem)
{
    YESNOARRAY = {{QStringLiteral("stale"), 9}};
    FIXEDARRAYS();
    EXPECT_EQ(YESNOARRAY, ChoiceList({{"ΑΓΝΩΣΤΟ", 0}, {"ΝΑΙ", 1}, {"ΟΧΙ", 2}}));
    EXPECT_EQ(FYLOARRAY, ChoiceList({{" ", 0}, {"ΑΡΡΕΝ", 1}, {"ΘΗΛΥ", 2}}));
    EXPECT_EQ(SCHOOLARRAY, ChoiceList({{" ", 0}, {"Γ'ΒΑΘΜΙΑ", 1}, {"Β'ΒΑΘΜΙΑ", 2}, {"A'ΒΑΘΜΙΑ", 3}, {"ΑΝΑΛΦΑΒΗΤΟΣ", 4}}));
    EXPECT_EQ(OIKKATASTARRAY, ChoiceList({{" ", 0}, {"ΑΓΑΜΟΣ", 1}, {"ΕΓΓΑΜΟΣ", 2}}));
    EXPECT_EQ(SCHOOLARRAY.at(3).text.at(0), QLatin1Char('A')); // Latin A, as stored texts have it
    EXPECT_EQ(choiceText(YESNOARRAY, 0), QStringLiteral("ΑΓΝΩΣΤΟ"));
    EXPECT_EQ(choiceText(FYLOARRAY, 0), QStringLiteral(" "));
    EXPECT_EQ(choiceText(OIKKATASTARRAY, 7), QString());
}

QList<ValueRangeEntry> klinList()
{
    return {{"KLIN", "Βάρος", "KVAROS"}, {"KLIN", "B.M.I.", "KBMI"}, {"EXET", "Σ.ν", "EXSN"}};
}

TEST(ValueRanges, RowsMatchTheirFieldByTrimmedExactName)
{
    QList<ValueRangeEntry> list = klinList();
    applyValueRangeRows(list, {
                                  {"KBMI   ", 10, 60, 18.5, 25},  // trailing blanks still match
                                  {"kvaros", 20, 300, 50, 90},    // lower case matches none
                                  {"NOSUCH", 1, 2, 1, 2},
                                  {"EXSN", 20, 600, 70, 110},
                                  {" EXSN", 30, 700, 80, 120},    // the row read last wins
                              });
    EXPECT_EQ(list[0].validFrom, 0);
    EXPECT_EQ(list[1].validFrom, 10);
    EXPECT_EQ(list[1].normalUpto, 25);
    EXPECT_EQ(list[2].validFrom, 30);
    EXPECT_EQ(list[2].normalUpto, 120);
}

TEST(ValueRanges, TestingATypedValue)
{
    const ValueRangeEntry full{"EXET", "Σ.ν", "EXSN", 20, 600, 70, 110};
    const struct {
        ValueRangeEntry entry;
        double value;
        ValueCheck expected;
    } cases[] = {
        {full, 0, ValueCheck::Refused},        // a typed 0 is a value like any other
        {full, 19.9, ValueCheck::Refused},
        {full, 600.1, ValueCheck::Refused},
        {full, 20, ValueCheck::Abnormal},      // limits belong to their range
        {full, 70, ValueCheck::Normal},
        {full, 110, ValueCheck::Normal},
        {full, 111, ValueCheck::Abnormal},
        {{"EXET", "", "EXSN", 0, 0, 70, 110}, 5000, ValueCheck::NotTested},   // no permitted range
        {{"EXET", "", "EXSN", 20, 0, 70, 110}, 5000, ValueCheck::NotTested},  // a limit of 0 is no limit
        {{"EXET", "", "EXSN", 0, 10, 0, 5}, 5, ValueCheck::NotTested},        // either one at 0: not tested
        {{"EXET", "", "EXSN", 0, 10, 0, 5}, 200, ValueCheck::NotTested},
        {{"EXET", "", "EXSN", 600, 20, 70, 110}, 90, ValueCheck::NotTested},  // reversed: holds nothing
        {{"EXET", "", "EXSN", 20, 600, 0, 0}, 90, ValueCheck::Abnormal},      // no normal range: red
        {ValueRangeEntry{}, 42, ValueCheck::NotTested},                       // empty table
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkValueRange(c.entry, c.value), c.expected) << c.value;
}

TEST(BodyMassIndex, ToTheTenthZeroWithoutHeightEmptyWhenItWouldNotFit)
{
    EXPECT_DOUBLE_EQ(bodyMassIndex(80, 1.80).toDouble(), 24.7);
    EXPECT_DOUBLE_EQ(bodyMassIndex(70.5, 1.65).toDouble(), 25.9);
    EXPECT_DOUBLE_EQ(bodyMassIndex(80, 0).toDouble(), 0.0);
    EXPECT_TRUE(bodyMassIndex(80, 0).isValid());
    // KBmi holds at most 9999.9: a mistyped height of a few centimetres gives no index
    EXPECT_DOUBLE_EQ(bodyMassIndex(99.9, 0.1).toDouble(), 9990.0);
    EXPECT_FALSE(bodyMassIndex(100, 0.1).isValid());   // 10000
    EXPECT_FALSE(bodyMassIndex(9999.99, 0.01).isValid());
}

} // namespace
