// The mobile numbers an SMS goes to: recognised in the forms users type them,
// split into country and local number, normalised for exact comparison.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "sms/SmsNumbers.h"

namespace {

// Checks two functions on the same input: whether the number is a valid mobile, and how it splits.
// They are separate answers: 691234567 is one digit short and so not valid, yet it still splits as
// country 30.
TEST(SmsNumbers, RecognisesGreekAndCypriotMobilesInTheFormsTyped)
{
    struct Case {
        const char* typed;
        bool valid;
        int country; // 0: the split leaves the outputs as they were
        const char* local;
    };
    // The first four rows are one Greek number typed bare, with 00, with the country code alone,
    // and with plus, blanks and a hyphen; all must give the same local part.
    const Case cases[] = {
        {"6912345678", true, 30, "6912345678"},
        {"00306912345678", true, 30, "6912345678"},
        {"306912345678", true, 30, "6912345678"},
        {"+30 691 234-5678", true, 30, "6912345678"},
        {"691234567", false, 30, "691234567"},
        {"99123456", true, 357, "99123456"},
        {"35796123456", true, 357, "96123456"},
        {"00357 96 123456", true, 357, "96123456"},
        {"991234567", false, 357, "991234567"},
        {"2101234567", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VELTOISVALIDMOBILENUMBER(QLatin1String(c.typed), false), c.valid) << c.typed;
        // The outputs start with values the split would not produce, so an untouched output can be
        // told from one set to empty or 0.
        QString local = QStringLiteral("kept");
        int country = -1;
        VELTOANALYZEMOBILENUMBER(QLatin1String(c.typed), local, country);
        if (c.country == 0) {
            EXPECT_EQ(local, QStringLiteral("kept")) << c.typed;
            EXPECT_EQ(country, -1) << c.typed;
        } else {
            EXPECT_EQ(country, c.country) << c.typed;
            EXPECT_EQ(local, QLatin1String(c.local)) << c.typed;
        }
    }
}

TEST(SmsNumbers, ALocalNumberMustFitTheCountryChosen)
{
    EXPECT_TRUE(smsLocalNumberFits(30, QStringLiteral("6912345678")));
    EXPECT_TRUE(smsLocalNumberFits(357, QStringLiteral("99123456")));
    // A Greek number with Cyprus chosen would go out as 357694...
    EXPECT_FALSE(smsLocalNumberFits(357, QStringLiteral("6912345678")));
    EXPECT_FALSE(smsLocalNumberFits(30, QStringLiteral("99123456")));
    // The length and prefix are right once the blank is ignored, but the check takes plain digits
    // only; blanks have to be removed beforehand.
    EXPECT_FALSE(smsLocalNumberFits(30, QStringLiteral("691234 5678")));
}

TEST(SmsNumbers, NormalisedNumbersCompareExactly)
{
    // The normal form is the country code and the local number, in digits without plus or 00, so
    // different ways of typing one number compare equal.
    EXPECT_EQ(smsNormalisedNumber(QStringLiteral("+30 6912345678")), QStringLiteral("306912345678"));
    EXPECT_EQ(smsNormalisedNumber(QStringLiteral("99123456")), QStringLiteral("35799123456"));
    // One number that merely contains another is another number.
    EXPECT_NE(smsNormalisedNumber(QStringLiteral("6999123456")), smsNormalisedNumber(QStringLiteral("99123456")));
    // A number that isn't a mobile normalises to an empty string. Two such numbers would therefore
    // compare equal, so a caller must test for empty before it compares.
    EXPECT_TRUE(smsNormalisedNumber(QStringLiteral("2101234567")).isEmpty());
}

TEST(SmsNumbers, AnInvalidNumberIsReportedWhenAsked)
{
    // Each of the two calls below shows its own box, one for a blank number and one for a
    // landline, so two answers are queued.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOISVALIDMOBILENUMBER(QStringLiteral("  "), true));
    EXPECT_FALSE(VELTOISVALIDMOBILENUMBER(QStringLiteral("2101234567"), true));
    const QStringList shown = testenv::shownModals();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("Κενός αριθμός κινητού τηλεφώνου")));
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("Ο αριθμός 2101234567 δεν είναι αριθμός κινητού τηλεφώνου.")));
}

} // namespace
