// The telephony's rules as tables: what is dialled for a number, the error
// texts, the call-state texts, the durations and the names of recordings.
#include <QMessageBox>

#include "telephony/SaveRecordFile.h"
#include "telephony/TelephonyFixture.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// Brings the fake line and handler to the dialling tests. The text tests further down need neither
// and use plain TEST.
class DialRule : public TelephonyFixture {};

TEST_F(DialRule, InternalNumbersGoAsTheyAreAndOthersAfterThePrefix)
{
    struct Case {
        QString number;
        bool usePrefix;
        QString prefix;
        QString dialled;
        // Kept without the prefix, so that a redial does not put the prefix on twice.
        QString redial; // the redial number afterwards
    };
    // Put in place before each case; finding it again afterwards shows that the dialled number was
    // not kept.
    const QString before = QStringLiteral("2100000000");
    // The length counts before spaces are removed. " 12" has three characters, so it is internal:
    // 12 is dialled without prefix and not kept. "123 " has four, so it gets the prefix, is
    // dialled as 9123 and is kept as 123. The plus sign is not dialled: +30 210 5551234 after
    // prefix 0 gives 0302105551234.
    const Case cases[] = {
        {QStringLiteral("123"), true, QStringLiteral("9"), QStringLiteral("123"), before},
        {QStringLiteral(" 12"), true, QStringLiteral("9"), QStringLiteral("12"), before},
        {QStringLiteral("123 "), true, QStringLiteral("9"), QStringLiteral("9123"), QStringLiteral("123")},
        {QStringLiteral("210-555 1234"), false, QStringLiteral("9"), QStringLiteral("2105551234"),
         QStringLiteral("2105551234")},
        {QStringLiteral("2105551234"), true, QString(), QStringLiteral("2105551234"), QStringLiteral("2105551234")},
        {QStringLiteral("+30 210 5551234"), true, QStringLiteral("0"), QStringLiteral("0302105551234"),
         QStringLiteral("302105551234")},
        // A prefix kept by an older workstation dials only what a line may dial.
        {QStringLiteral("2105551234"), true, QStringLiteral("9W!,"), QStringLiteral("9,2105551234"),
         QStringLiteral("2105551234")},
    };
    for (const Case& c : cases) {
        // These settings are global and dialling changes the last number and name, so each round
        // sets all four again.
        GTAPILASTNUMBER = before;
        GTAPILASTNAME = QStringLiteral("ΠΡΙΝ");
        GTAPIUSELOCALPREFIX = c.usePrefix;
        GTAPILOCALPREFIX = c.prefix;
        VELTOCALLWITHTAPI(c.number, QStringLiteral("ΟΝΟΜΑ"), 5);
        EXPECT_EQ(lastLog(), QStringLiteral("dial %1 on 0").arg(c.dialled)) << c.number.toStdString();
        EXPECT_EQ(GTAPILASTNUMBER, c.redial) << c.number.toStdString();
        // The name follows the number: both are replaced for an outside call, and both stay for an
        // internal one.
        EXPECT_EQ(GTAPILASTNAME, c.redial == before ? QStringLiteral("ΠΡΙΝ") : QStringLiteral("ΟΝΟΜΑ"));
        // The handler keeps the number as it was given, with spaces and hyphens; only the dialled
        // text is cleaned.
        EXPECT_EQ(handler->CCALLERNUMBER, c.number);
        EXPECT_TRUE(handler->LVELTOCALL);
        EXPECT_EQ(handler->NCONTACTID, 5);
    }
}

TEST_F(DialRule, ARefusedOrEmptyDialIsShownWithTheLinesText)
{
    // The fake line refuses with 155, and the box must show the text that belongs to that code.
    line->codes[QStringLiteral("dial")] = 155;
    expectModal(clickButton(QMessageBox::Ok));
    VELTOCALLWITHTAPI(QStringLiteral("2105551234"), QString(), 0);
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral(": Error #155\nInvalid dial number."));
    line->log.clear();
    expectModal(clickButton(QMessageBox::Ok));
    // The text holds letters only, so nothing is left to dial. The user still gets a message, but
    // the line is never asked.
    VELTOCALLWITHTAPI(QStringLiteral("ΚΑΝΕΝΑΣ"), QString(), 0);
    EXPECT_TRUE(line->log.isEmpty()) << "a number without digits is not dialled";
}

TEST(TelephonyTexts, ErrorStringsStateTextsAndMasks)
{
    // The flag chooses what stands between code and text: " - " when false, a carriage return when
    // true. Codes without a text, such as 200 and 0, give the number alone.
    const std::tuple<int, bool, QString> errors[] = {
        {155, false, QStringLiteral("Error #155 - Invalid dial number.")},
        {200, false, QStringLiteral("Error #200")},
        {0, true, QStringLiteral("Error #0")},
        {-100, true, QStringLiteral("Error #-100\rThe file is protected and cannot be opened.")},
        {14, false, QStringLiteral("Error #14 - The Sound device does not support the format ofthe wave file.")},
    };
    for (const auto& [code, lineBreak, text] : errors)
        EXPECT_EQ(VELTOTAPIGETERRORSTRING(code, lineBreak), text) << code;

    GLFORCEENGLISH = false;
    // State 0 gives an empty text, and 19 gives the text for a deleted entry, which is the one
    // checked in both languages.
    const std::pair<int, QString> states[] = {
        {0, QString()},
        {1, QStringLiteral("Connected")},
        {12, QStringLiteral("Dial Tone")},
        {18, QStringLiteral("Wait For Fax Command")},
        {19, QStringLiteral("<Διεγραμμένο>")},
    };
    for (const auto& [state, text] : states)
        EXPECT_EQ(callStateText(state), text) << state;
    GLFORCEENGLISH = true;
    EXPECT_EQ(callStateText(19), QStringLiteral("<Deleted>"));
    // The flag is global, so it is put back for the tests that run afterwards.
    GLFORCEENGLISH = false;

    // Each digit but the last two becomes a star and other characters stay in place. Ten digits
    // give eight stars and 56; a name without digits is unchanged.
    EXPECT_EQ(maskedNumber(QStringLiteral("6945123456")), QStringLiteral("********56"));
    EXPECT_EQ(maskedNumber(QStringLiteral("+30 210-55")), QStringLiteral("+** ***-55"));
    EXPECT_EQ(maskedNumber(QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ")), QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ"));
    // Digits, comma, # and * pass; W, +, a, @ and the space are dropped.
    EXPECT_EQ(dialableText(QStringLiteral("9W,1+#*a@ 2")), QStringLiteral("9,1+#*2"));
}

TEST(TelephonyTexts, DurationsCountOnPastMidnight)
{
    // Fractions of a second are cut, not rounded: 11:02:03.900 counts as 01:02:03. From 23:59:50
    // to 00:00:10 the difference is negative, and a day is added: -86380 + 86400 = 20 seconds. An
    // empty start gives zero.
    const std::tuple<QString, QTime, QString> cases[] = {
        {QStringLiteral("10:00:00"), QTime(10, 0, 5), QStringLiteral("00:00:05")},
        {QStringLiteral("10:00:00"), QTime(11, 2, 3, 900), QStringLiteral("01:02:03")},
        {QStringLiteral("23:59:50"), QTime(0, 0, 10), QStringLiteral("00:00:20")},
        {QStringLiteral("12:00:00"), QTime(12, 0, 0), QStringLiteral("00:00:00")},
        {QString(), QTime(12, 0, 0), QStringLiteral("00:00:00")},
    };
    for (const auto& [start, now, text] : cases)
        EXPECT_EQ(VELTOTAPICALLWINDOW::elapsedText(start, now), text) << start.toStdString();
}

TEST(TelephonyTexts, ARecordingIsProposedUnderTheDateAndTime)
{
    // The seconds are left out, so 14:07:59 gives 14_07. Day, month, hour and minute always take
    // two digits, as 9:05 shows.
    EXPECT_EQ(DDSAVERECORDFILE::proposedName(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59))),
              QStringLiteral("Call_05_03_2024_14_07.Wav"));
    EXPECT_EQ(DDSAVERECORDFILE::proposedName(QDateTime(QDate(2024, 12, 31), QTime(9, 5))),
              QStringLiteral("Call_31_12_2024_09_05.Wav"));
}

} // namespace
