// The telephone rewrite rules as one table of cases, and step 1 applied twice
// giving what it gives once.
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "maintenance/dbf/PhoneRules.h"
#include "platform/report/ReportExpression.h"

namespace phone_rules_test {

// Checks the phone rewrite rules as plain functions, with no tables or dialogs. Step 1 takes a
// separator and two optional prefixes and so has its own row type, this one; the one-argument
// rules share a second table through a function pointer. A last test feeds step 1 its own output
// over fixed and generated values, which catches results that a repeated conversion would rewrite
// again.
struct Step1 {
    const char* value;
    const char* separator;
    const char* expected;
    // The defaults let most rows stop after the expected value. Empty prefixes mean that five- and
    // six-digit numbers stay as they are.
    const char* prefix5 = "";
    const char* prefix6 = "";
};

TEST(PhoneRules, Step1WritesTheNewAreaCodes) {
    // The count of digits picks the prefix: with 0251 and 02510 given, 23456 becomes 0251-23456
    // and 234567 becomes 02510-234567. Rows whose value equals the expected one matter as much as
    // the others, since they pin down what must not be touched.
    const Step1 cases[] = {
        {"012345678", "-", "010-2345678"},          // "01" and seven digits
        {"01-2345678", "-", "010-2345678"},         // the minus after "01" is dropped first
        {"031123456", "-", "0310-123456"},
        {"0800123", "/", "080011/123"},
        {"0801555", "-", "080111-555"},
        {"092123456", "-", "0920-123456"},
        {"0964123", ".", "09624.123"},
        {"0965123", "-", "09625-123"},
        {"01-2.345678", "-", "01-2.345678"},        // two separators at 3 to 5: as it was
        {"0101234567", "-", "0101234567"},          // converted before
        {"0310123456", "-", "0310123456"},
        {"2345678", "-", "010-2345678"},            // a seven-digit local number
        {"23456", "-", "23456"},                    // five digits without prefixes
        {"23456", "-", "0251-23456", "0251", "02510"},
        {"234567", "-", "02510-234567", "0251", "02510"},
        {"23456789", "-", "23456789"},              // eight digits, no leading 0
        {"025123456", "-", "02510-23456"},          // nine digits from 0, fifth not 0
        {"025103456", "-", "025103456"},            // fifth digit 0
        {"2345678 ΣΠΙΤΙ ΜΟΥ", "-", "010-2345678 ΣΠΙΤΙΜΟΥ"},
        {"  ΓΡΑΦΕΙΟ 2345678", "-", "  ΓΡΑΦΕΙΟ 2345678"},
        {"1234567", "-", "1234567"},
        {"00302101234567", "-", "00302101234567"},
        {"0931234567", "-", "0931234567"},
        {"0941234567", "-", "0941234567"},
        {"0971234567", "-", "0971234567"},
        {"   ", "-", ""},
        {"2345678", "", "0102345678"},              // the empty separator joins directly
        {"031-234567", "-", "0310-234567"},
    };
    for (const Step1& c : cases) {
        SCOPED_TRACE(c.value);
        // The texts are read as UTF-8 because some values carry Greek words after the number.
        EXPECT_EQ(NEWPHONEFORMAT(QString::fromUtf8(c.value), QString::fromUtf8(c.separator),
                                 QString::fromUtf8(c.prefix5), QString::fromUtf8(c.prefix6)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(PhoneRules, TheOtherStepsAndTheZeroRepair) {
    struct Case {
        // Holds any rule that takes just the number. NEWPHONEFORMAT does not fit this type, as it
        // also needs a separator and prefixes.
        QString (*rule)(const QString&);
        const char* value;
        const char* expected;
    };
    // Neighbouring rows mark where a rule ends. Step 2 drops the zero of 0800123456 but keeps
    // 0802123456; step 3 turns 0944 into 6944 but leaves 0961 alone. The zero repair changes
    // 20123456 to 00123456, while 2012345, one digit shorter, stays.
    const Case cases[] = {
        {NEWPHONEFORMAT2, "0101234567", "2101234567"},
        {NEWPHONEFORMAT2, " 2101234567 ", "2101234567"},
        {NEWPHONEFORMAT2, "0802123456", "0802123456"},
        {NEWPHONEFORMAT2, "0800123456", "800123456"},
        {NEWPHONEFORMAT2, "0807123", "807123"},
        {NEWPHONEFORMAT2, "090123", "90123"},
        {NEWPHONEFORMAT2, "09624123", "89624123"},
        {NEWPHONEFORMAT2, "0944123456", "0944123456"},
        {NEWPHONEFORMAT2, "00302101234567", "00302101234567"},
        {NEWPHONEFORMAT2, "", ""},
        {NEWPHONEFORMAT3, "0944123456", "6944123456"},
        {NEWPHONEFORMAT3, "0912345678", "6912345678"},
        {NEWPHONEFORMAT3, "0961234567", "0961234567"},
        {NEWPHONEFORMAT3, " 0901234567", "0901234567"},
        {EDITINTERNATIONALPHONES, "20123456", "00123456"},
        {EDITINTERNATIONALPHONES, "2012345", "2012345"},
        {EDITINTERNATIONALPHONES, "2112345678", "2112345678"},
        {EDITINTERNATIONALPHONES, " 20 30 210 1234 ", "00 30 210 1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.rule(QString::fromUtf8(c.value)), QString::fromUtf8(c.expected));
    }
    // The rules are callable by name.
    const report::Expression byName(QStringLiteral("NEWPHONEFORMAT3('0944123456') + NEWPHONEFORMAT('2345678', '-')"));
    // The plus joins two texts: 6944123456 from step 3, then 010-2345678 from step 1, called here
    // without prefixes.
    EXPECT_EQ(byName.evaluate({}).toString(), QStringLiteral("6944123456010-2345678"));
}

// Step 1 run a second time changes nothing: the values it wrote, the five
// beginnings of the area-code table included, read as converted.
TEST(PhoneRules, Step1TwiceIsStep1Once) {
    // Begins with results in the new form next to old numbers that lead to them, so the known area
    // codes are covered whatever the generator gives.
    QStringList values = {"0920-123456", "080011-123", "080111-55", "09624-12", "09625-1", "0800123",
                          "0801123", "0964123", "0965123", "092123456", "01234567", "2345678 ΣΠΙΤΙ",
                          "025123456", "23456", "234567", "0310-123456"};
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(24141);
    // Beginnings, separators and letters that the rules react to; purely random digits would
    // seldom form them. "0" stands in the list twice and is drawn twice as often.
    const QString pieces[] = {"0", "01", "031", "092", "0800", "0801", "0964", "0965", "2", "6", "-", "/", ".", " ",
                              "ΚΙΝ", "9", "5", "0"};
    // Each value is one to six pieces followed by up to seven digits, as bounded() leaves out its
    // upper limit.
    for (int i = 0; i < 3000; ++i) {
        QString value;
        for (int n = 1 + int(random.bounded(6)); n > 0; --n)
            value += pieces[random.bounded(int(std::size(pieces)))];
        for (int n = int(random.bounded(8)); n > 0; --n)
            value += QChar(u'0' + random.bounded(10));
        values << value;
    }
    // Seven separators, two prefix settings and 3016 values give 42224 checks. The prefixes are
    // either both empty or both set.
    for (const QString& separator : QStringList{"-", "#", "*", ",", "/", ".", ""})
        for (const auto& [five, six] : {std::pair{QString(), QString()}, std::pair{QStringLiteral("0251"), QStringLiteral("02510")}})
            for (const QString& value : values) {
                const QString once = NEWPHONEFORMAT(value, separator, five, six);
                // Compares the second pass with the first, not with a known answer; whether the
                // first pass is right is the job of the case table. The ASSERT stops at the first
                // difference instead of repeating it thousands of times.
                ASSERT_EQ(NEWPHONEFORMAT(once, separator, five, six), once)
                    << value.toStdString() << " with \"" << separator.toStdString() << "\"";
            }
}

} // namespace phone_rules_test
