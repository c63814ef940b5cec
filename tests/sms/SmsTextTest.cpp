// The provider's GSM form of a text, the GSM positions a text takes, the
// flattening of line breaks and the checks of comments with merge symbols.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "sms/SmsText.h"

namespace {

// Greek letters go out in capital form: those that look like a Latin capital take its code (α and
// ά give %41, as A does), the others a code of their own (σ and ς give %18). Characters without a
// code vanish and leave no placeholder, so "aéb\tΐc" becomes the codes of "abc".
TEST(SmsGsm, ConvertsEveryCharacterToItsCodeAndDropsWhatHasNone)
{
    struct Case {
        const char* text;
        const char* gsm;
    };
    // An extension character is two codes behind a single percent sign: the escape 1B and then its
    // own code, so "€5" gives %1B65%35.
    const Case cases[] = {
        {"Καλημέρα σας", "%4B%41%14%48%4D%45%50%41%20%18%41%18"},
        {" abc ", "%61%62%63"},
        {"a@b", "%61%40%62"},
        {"aéb\tΐc", "%61%62%63"},
        {"", ""},
        {"€5", "%1B65%35"},
        // The characters that separate a query's values stay codes of the text.
        {"a&b=c#d", "%61%26%62%3D%63%23%64"},
        {"{[~]}|\\", "%1B28%1B3C%1B3D%1B3E%1B29%1B40%1B2F"},
        {"ΓΔΘΛΞΠΣΦΨΩ", "%13%10%19%14%1A%16%18%12%17%15"},
        {"ςάϊ", "%18%41"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VELTOSTR2GSM(QString::fromUtf8(c.text)), QLatin1String(c.gsm)) << c.text;
}

// ϊ alone does not count as Greek here, and the conversion above drops it as well.
TEST(SmsGsm, TellsGreekLettersFromTheRest)
{
    EXPECT_TRUE(VELTOHASGREEKCHARS(QStringLiteral("Velto ά")));
    EXPECT_TRUE(VELTOHASGREEKCHARS(QStringLiteral("ς")));
    EXPECT_FALSE(VELTOHASGREEKCHARS(QStringLiteral("VELTO-1")));
    EXPECT_FALSE(VELTOHASGREEKCHARS(QStringLiteral("ϊ")));
    EXPECT_FALSE(VELTOHASGREEKCHARS(QString()));
}

// The length is that of the converted text: "[x]" takes 2 + 1 + 2 = 5 positions and "aé" takes 1,
// because é is dropped. The outer blanks of "  two\r\nlines  " are not counted, but each half of
// the line break is: 3 + 2 + 5 = 10.
TEST(SmsGsm, CountsThePositionsOfTheTextAsSent)
{
    struct Case {
        QString text;
        int positions;
    };
    const Case cases[] = {
        {QStringLiteral("Καλημέρα"), 8},
        {QStringLiteral("€"), 2},
        {QStringLiteral("a&b"), 3},
        {QStringLiteral("[x]"), 5},
        {QStringLiteral("  two\r\nlines  "), 10},
        {QStringLiteral("aé"), 1},
        {QString(160, QLatin1Char('x')), 160},
        {QString(159, QLatin1Char('x')) + QStringLiteral("€"), 161},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smsGsmLength(c.text), c.positions) << c.text.toStdString();
    // The cut keeps what fits: a 161st position is left out, an extension
    // character that would straddle the limit too.
    EXPECT_EQ(smsCutToGsmLength(QString(161, QLatin1Char('x'))), QString(160, QLatin1Char('x')));
    // 159 positions are used and € needs two, so it is left out whole and the result stays at 159.
    EXPECT_EQ(smsCutToGsmLength(QString(159, QLatin1Char('x')) + QStringLiteral("€")), QString(159, QLatin1Char('x')));
}

TEST(SmsText, FlattensLineBreaksAndChecksComments)
{
    EXPECT_EQ(VELTOSMSCLEARTEXTFROMENTER(QStringLiteral("  one\r\ntwo  ")), QStringLiteral("one  two"));
    EXPECT_FALSE(VELTOSMSCOMMENTWITHSYMBOLSISOVERMAXLENGTH(QString(148, QLatin1Char('x')) + QStringLiteral("<Time>")));
    // A merge symbol counts with the longest value it can take, not as typed. This text has just
    // 149 characters, yet it is over the limit of 160, while 148 characters with <Time> still fit.
    EXPECT_TRUE(VELTOSMSCOMMENTWITHSYMBOLSISOVERMAXLENGTH(QString(143, QLatin1Char('x')) + QStringLiteral("<Date>")));
    EXPECT_FALSE(VELTOSMSCOMMENTWITHSYMBOLSISOVERMAXLENGTH(QString(160, QLatin1Char('x'))));
    EXPECT_TRUE(VELTOSMSCOMMENTWITHSYMBOLSISOVERMAXLENGTH(QString(161, QLatin1Char('x'))));

    struct Case {
        QString text;
        bool emptyAllowed;
        bool valid;
        const char* message; // part of the one message shown, or nothing
    };
    const Case cases[] = {
        {QString(), false, false, "Πρέπει να ορίσετε το σχόλιο"},
        {QString(), true, true, nullptr},
        {QStringLiteral("O'Brien"), false, false, "Το μονό quote (') δεν επιτρέπεται"},
        {QString(143, QLatin1Char('x')) + QStringLiteral("<Date>"), false, false, "μέγιστων τιμών των συμβόλων"},
        {QStringLiteral("Ραντεβού <Date> <Time>"), false, true, nullptr},
    };
    for (const Case& c : cases) {
        // The answer must be waiting before the call, because the message box blocks inside it.
        if (c.message)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        // The list of shown modals keeps growing through the loop; the part after this count
        // belongs to the current case.
        const int before = int(testenv::shownModals().size());
        EXPECT_EQ(VELTOSMSVALIDATEAJENDACOMMENT(c.text, c.emptyAllowed), c.valid) << c.text.toStdString();
        const QStringList shown = testenv::shownModals().mid(before);
        // This has to be an ASSERT: first() below needs a list that is not empty.
        ASSERT_EQ(shown.size(), c.message ? 1 : 0) << c.text.toStdString();
        if (c.message) {
            EXPECT_TRUE(shown.first().contains(QString::fromUtf8(c.message))) << shown.first().toStdString();
        }
    }
}

} // namespace
