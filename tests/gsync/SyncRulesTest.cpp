// The rules of a run that need no server: the stamps written for Google and
// read from it, the conflict rule, the comparison of a pair, the record id,
// the event texts and the code-page conversions.
#include <gtest/gtest.h>

#include "gsync/CodePageConversions.h"
#include "gsync/GoogleAgendaRows.h"
#include "gsync/GoogleEventTexts.h"
#include "gsync/GoogleSyncStamps.h"

using namespace googlesync;

// The offset comes from the date being stamped, not from a fixed value or today's date: 10:30 in
// May gets +03:00 and 09:05 in January gets +02:00. A time given without seconds is filled up with
// :00, and one given with seconds keeps them.
TEST(SyncRules, StampsWrittenForGoogleCarryThePracticesOffsetOfThatDay) {
    struct Case {
        QDate date;
        QString time;
        QString stamp;
    };
    // The two change days are the hard ones. On 31 March 2013, the last Sunday of March, noon is
    // already summer time, while noon on 25 October 2026 is already back at +02:00. An empty time
    // and one made of blanks both give the bare date, the form of an all-day event.
    const Case cases[] = {
        {QDate(2013, 5, 6), QStringLiteral("10:30"), QStringLiteral("2013-05-06T10:30:00.000+03:00")},
        {QDate(2013, 1, 15), QStringLiteral("09:05"), QStringLiteral("2013-01-15T09:05:00.000+02:00")},
        {QDate(2013, 5, 6), QStringLiteral("10:30:15"), QStringLiteral("2013-05-06T10:30:15.000+03:00")},
        {QDate(2013, 3, 31), QStringLiteral("12:00"), QStringLiteral("2013-03-31T12:00:00.000+03:00")},
        {QDate(2013, 5, 6), QString(), QStringLiteral("2013-05-06")},
        {QDate(2013, 5, 6), QStringLiteral("     "), QStringLiteral("2013-05-06")},
        {QDate(2026, 10, 24), QStringLiteral("23:30"), QStringLiteral("2026-10-24T23:30:00.000+03:00")},
        // Summer time ends on the last Sunday of October (the 25th in 2026).
        {QDate(2026, 10, 26), QStringLiteral("10:00"), QStringLiteral("2026-10-26T10:00:00.000+02:00")},
        {QDate(2026, 10, 25), QStringLiteral("12:00"), QStringLiteral("2026-10-25T12:00:00.000+02:00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CREATEGOOGLEDATESTAMP(c.date, c.time), c.stamp) << c.stamp.toStdString();
    EXPECT_EQ(__CREATEGOOGLEDATESTAMP_SAFE(QDate(2013, 5, 6), QString()), QStringLiteral("2013-05-06T.000+03:00"));
}

// Reading goes the other way: the zone in the stamp is applied first, then the result is moved to
// local time, which can change the day as well as the hour. The time comes back with seconds even
// when the stamp had none.
TEST(SyncRules, GooglesStampsAreReadWithTheirZoneAsThePracticesTime) {
    struct Case {
        QString stamp;
        QDate date;
        QString time;
    };
    // A stamp with no zone is read as UTC, so 07:00 in May becomes 10:00:00. With an offset of
    // -04:00, 10:00 is 14:00 UTC and therefore 17:00 local. 23:30 UTC on the 24th is 02:30 on the
    // 25th, still at +03:00 because the clocks go back at 01:00 UTC. Empty or unreadable text
    // gives a null date and an empty time.
    const Case cases[] = {
        {QStringLiteral("2013-05-06T06:59:59.000Z"), QDate(2013, 5, 6), QStringLiteral("09:59:59")},
        {QStringLiteral("2013-05-06T07:00:01.000Z"), QDate(2013, 5, 6), QStringLiteral("10:00:01")},
        {QStringLiteral("2013-01-15T08:00:00.000Z"), QDate(2013, 1, 15), QStringLiteral("10:00:00")},
        {QStringLiteral("2013-05-06T07:00"), QDate(2013, 5, 6), QStringLiteral("10:00:00")},
        // Near midnight UTC the practice's day is the next one.
        {QStringLiteral("2013-05-06T23:30:00.000Z"), QDate(2013, 5, 7), QStringLiteral("02:30:00")},
        {QStringLiteral("2026-10-26T23:30:00Z"), QDate(2026, 10, 27), QStringLiteral("01:30:00")},
        {QStringLiteral("2026-10-24T23:30:00Z"), QDate(2026, 10, 25), QStringLiteral("02:30:00")},
        {QStringLiteral("2026-10-26T10:00:00+02:00"), QDate(2026, 10, 26), QStringLiteral("10:00:00")},
        {QStringLiteral("2013-05-06T10:00:00-04:00"), QDate(2013, 5, 6), QStringLiteral("17:00:00")},
        {QString(), QDate(), QString()},
        {QStringLiteral("yesterday"), QDate(), QString()},
    };
    for (const Case& c : cases) {
        // Both are declared afresh for each case, so a result left by an earlier row cannot pass
        // for this one's.
        QDate date;
        QString time;
        CREATEVELTODATEANDTIME(c.stamp, date, time);
        EXPECT_EQ(date, c.date) << c.stamp.toStdString();
        EXPECT_EQ(time, c.time) << c.stamp.toStdString();
    }
}

// The event's UTC update time is compared with the end of the last completed run, which is held in
// local time. 10:00:00 on that day in May is 07:00:00 UTC, so an update one second later goes to
// Google and one second earlier goes to the agenda.
TEST(SyncRules, TheAgendaWinsUnlessGoogleChangedAfterTheLastCompletedRun) {
    const LastRuns reference{QDate(2013, 5, 6), QStringLiteral("10:00:00"), QDate(2013, 5, 6),
                             QStringLiteral("10:00:00")};
    // The first date and time of LastRuns serve timed events and the second pair serves all-day
    // ones. With the second pair empty, the same update wins for Google on a timed event and loses
    // on an all-day one, as if no run had taken place.
    const LastRuns appointmentsOnly{QDate(2013, 5, 6), QStringLiteral("10:00:00"), QDate(), QString()};
    // 23:45 local on the 26th is 21:45 UTC. An update at 21:30 UTC is therefore before the run,
    // although comparing the clock texts without their zones would also have to get the later
    // 23:30 UTC right, which falls on the next local day.
    const LastRuns late{QDate(2026, 10, 26), QStringLiteral("23:45:00"), QDate(2026, 10, 26),
                        QStringLiteral("23:45:00")};
    struct Case {
        QString updated;
        bool allDay;
        LastRuns reference;
        bool agendaWins;
    };
    // Where there is nothing to compare, be it an event without an update time or a reference
    // without a run, the agenda wins.
    const Case cases[] = {
        {QStringLiteral("2013-05-06T06:59:59.000Z"), false, reference, true},
        {QStringLiteral("2013-05-06T07:00:01.000Z"), false, reference, false},
        {QStringLiteral("2013-05-06T07:00:00.000Z"), false, reference, true}, // a tie
        {QStringLiteral("2013-05-05T23:00:00.000Z"), false, reference, true},
        {QStringLiteral("2013-05-07T00:00:00.000Z"), false, reference, false},
        {QStringLiteral("2013-05-06T07:00:01.000Z"), false, LastRuns{}, true}, // no run yet
        {QStringLiteral("2013-05-06T07:00:01.000Z"), true, appointmentsOnly, true},
        {QStringLiteral("2013-05-06T07:00:01.000Z"), false, appointmentsOnly, false},
        {QString(), false, reference, true},
        // 23:30 UTC on the 26th is the 27th in Athens: after a run that ended at 23:45 local.
        {QStringLiteral("2026-10-26T23:30:00Z"), false, late, false},
        {QStringLiteral("2026-10-26T21:30:00Z"), false, late, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ISVELTOPREVAILS(c.updated, c.allDay, c.reference), c.agendaWins) << c.updated.toStdString();
}

// A pair that counts as the same needs no write, so this comparison decides whether a run stays
// quiet. PairSide holds the day, the two hours, the description, the title and the all-day flag,
// in that order.
TEST(SyncRules, APairIsTheSameByDayHoursAndDescription) {
    const QDate d(2026, 10, 26);
    struct Case {
        const char* what;
        PairSide row;
        // Says whether the row was made from a Google event. Such a row keeps title and
        // description together in its comment, so the event's two texts are joined before
        // comparing. For a row booked in the agenda the title is left out of the comparison.
        bool fromGoogle;
        PairSide event;
        bool same;
    };
    // Whitespace is evened out before comparing: a line break of two characters counts as one
    // blank and the ends are trimmed, so "  a\r\nb\tc " equals "a b c". The row with one blank
    // hour takes its flag from rowIsAllDay, and its remaining 10:00 no longer counts.
    const Case cases[] = {
        {"timed, titles differ", {d, "10:00", "10:30", "checkup", {}, false}, false,
         {d, "10:00", "10:30", "checkup", "ΠΑΠΑΣ", false}, true},
        {"another hour", {d, "10:00", "10:30", "checkup", {}, false}, false,
         {d, "10:00", "10:45", "checkup", {}, false}, false},
        {"another day", {d, "10:00", "10:30", "x", {}, false}, false,
         {d.addDays(1), "10:00", "10:30", "x", {}, false}, false},
        {"all-day against timed", {d, "", "", "x", {}, true}, false, {d, "10:00", "10:30", "x", {}, false}, false},
        {"one blank hour is all day", {d, "10:00", "", "x", {}, rowIsAllDay("10:00", "")}, false,
         {d, "", "", "x", {}, true}, true},
        {"line breaks and blanks", {d, "", "", "  a\r\nb\tc ", {}, true}, false, {d, "", "", "a b c", {}, true}, true},
        {"made from Google", {d, "", "", "Lunch\r\nwith team", {}, true}, true,
         {d, "", "", "with team", "Lunch", true}, true},
        {"made from Google, title alone", {d, "", "", "Lunch", {}, true}, true, {d, "", "", "", "Lunch", true}, true},
        {"letter case counts", {d, "", "", "lunch", {}, true}, false, {d, "", "", "Lunch", {}, true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ISIDENTICALRECORDS(c.row, c.fromGoogle, c.event, false), c.same) << c.what;
    // The last argument overrides the comparison. The same pair, ending at 10:30 and 10:45, was
    // different in the loop above and counts as the same here.
    EXPECT_TRUE(ISIDENTICALRECORDS(cases[1].row, false, cases[1].event, true)) << "an event just rewritten";
}

TEST(SyncRules, ARecordIdIsAPositiveNumberOrNothing) {
    // The whole text, less outer blanks, has to be a number above zero. Text that merely starts
    // with digits gives 0, as do signs and exponents. The twenty-digit number is beyond qint64,
    // whose largest value has nineteen digits, and also gives 0 instead of a wrapped value.
    const std::pair<const char*, qint64> cases[] = {{"57", 57},   {" 57 ", 57}, {"5 OR 1=1", 0}, {"abc", 0},
                                                    {"", 0},      {"0", 0},     {"-3", 0},       {"1e3", 0},
                                                    {"12abc", 0}, {"99999999999999999999", 0}};
    for (const auto& [text, id] : cases)
        EXPECT_EQ(agendasync::parseRecordId(QString::fromLatin1(text)), id) << text;
}

// The first line break divides title from description, and later breaks stay inside the
// description: "a\r\nb\r\nc" gives "a" and "b\r\nc".
TEST(SyncRules, CommentsSplitIntoTitleAndDescriptionAndBack) {
    struct Case {
        QString comment;
        QString title;
        QString description;
        // Held apart from the comment because the way back is not exact: with an empty title no
        // break is put in front, so "\r\nrest" returns as "rest".
        QString joined;
    };
    const Case cases[] = {
        {QStringLiteral("a\r\nb\r\nc"), QStringLiteral("a"), QStringLiteral("b\r\nc"), QStringLiteral("a\r\nb\r\nc")},
        {QStringLiteral("\r\nrest"), QString(), QStringLiteral("rest"), QStringLiteral("rest")},
        {QStringLiteral("single"), QStringLiteral("single"), QString(), QStringLiteral("single")},
    };
    for (const Case& c : cases) {
        // The starting text shows that both outputs are written even when the result is empty. For
        // "single" the description has to be cleared, not left at its old value.
        QString title = QStringLiteral("kept");
        QString description = QStringLiteral("kept");
        GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(c.comment, title, description);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(title, description), c.joined);
    }
    QString title = QStringLiteral("kept");
    QString description = QStringLiteral("kept");
    GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(QStringLiteral(" \r\n\t"), title, description);
    EXPECT_EQ(title + description, QStringLiteral("keptkept")) << "a blank comment leaves them";
    EXPECT_EQ(GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(QStringLiteral("  t  "), QString()), QStringLiteral("t"));
    // The separator appears when there is a name to separate. Without one, the number in brackets
    // stands alone.
    EXPECT_EQ(eventTitle(QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("210")), QStringLiteral("ΠΑΠΑΣ - (210)"));
    EXPECT_EQ(eventTitle(QString(), QStringLiteral("210")), QStringLiteral("(210)"));
    // A carriage return with its line feed becomes one blank, not two. Backslash and quote pass
    // through unchanged.
    EXPECT_EQ(REPLACECHARACTERSWITHISSUES(QStringLiteral("a\r\nb\nc\rd\te\\\"")), QStringLiteral("a b c d e\\\""));
    // The ampersand is replaced by the Greek word for "and". Angle brackets, percent signs and
    // apostrophes are dropped, and the ends are trimmed.
    EXPECT_EQ(CONVERTTOVALIDADDRESS(QStringLiteral(" A & B <C> 50% 'D' ")), QString::fromUtf8("A ΚΑΙ B C 50 D"));
    // The ampersand entity is decoded before the less-than entity, so a doubly escaped less-than
    // sign comes out plain in one call. The quote entity loses one layer and stays an entity.
    EXPECT_EQ(CONVERTFROMCDATA(QStringLiteral("&amp;lt; &amp;quot;")), QStringLiteral("< &quot;"));
    // Blank text gives an empty string, not a section with blanks inside.
    EXPECT_EQ(CONVERTTOCDATA(QStringLiteral("   ")), QString());
    EXPECT_EQ(CONVERTTOCDATA(QStringLiteral("x")), QStringLiteral("<![CDATA[x]]>"));
}

TEST(SyncRules, CodePagesConvertThroughUnicode) {
    // The length is given so that byte arrays here follow one form, needed further down where they
    // contain NUL. The blank after \xE3 also matters: a hex escape takes every hex digit that
    // follows, and a, b and c are hex digits.
    const QByteArray ansi("\xE1\xE2\xE3 abc", 7);  // αβγ in 1253
    const QByteArray utf8 = QString::fromUtf8("αβγ abc").toUtf8();
    EXPECT_EQ(VELTOCONVERTMULTIBYTESTRINGS(0, 2, ansi), utf8);
    EXPECT_EQ(VELTOCONVERTMULTIBYTESTRINGS(2, 0, utf8), ansi);
    EXPECT_EQ(VELTOCONVERTMULTIBYTESTRINGS(5, 2, ansi), utf8) << "another kind is the ANSI page";
    EXPECT_EQ(VELTOCONVERTMULTIBYTESTRINGS(1, 1, QByteArray("\xFF", 1)), QByteArray("\xFF", 1));
    EXPECT_TRUE(VELTOCONVERTMULTIBYTESTRINGS(0, 2, QByteArray()).isEmpty());
    // 0xC3 opens a two-byte sequence that 0x28 cannot continue, so it becomes the replacement
    // character and then "?". The 0x28 is kept as the bracket it is.
    EXPECT_EQ(VELTOCONVERTMULTIBYTESTRINGS(2, 0, QByteArray("\xC3\x28", 2)), QByteArray("?(", 2))
        << "invalid UTF-8 comes back replaced, and the page lacks the replacement";
    // Page 1253 has the euro sign at 0x80 but no Cyrillic, so that letter becomes "?".
    EXPECT_EQ(VELTOCONVERTMULTIBYTESTRINGS(2, 0, QString::fromUtf8("€ ж").toUtf8()), QByteArray("\x80 ?", 3));

    // The steps: UTF-16 as little-endian bytes of their own count, NUL bytes
    // carried like any other.
    QByteArray utf16;
    qsizetype bytes = -1;
    // Three bytes become three units of two bytes each: α is U+03B1 and gives B1 03, NUL gives 00
    // 00 and b gives 62 00. Without the explicit length the array would end at the NUL.
    ASSERT_TRUE(VELTOCONVERTMULTIBYTE2UNICODE(QByteArray("\xE1\0b", 3), 0, utf16, bytes));
    EXPECT_EQ(utf16, QByteArray("\xB1\x03\0\0b\0", 6));
    EXPECT_EQ(bytes, 6);
    // Empty input succeeds, and it has to overwrite the six bytes and the count still held from
    // the call before.
    ASSERT_TRUE(VELTOCONVERTMULTIBYTE2UNICODE(QByteArray(), 2, utf16, bytes));
    EXPECT_TRUE(utf16.isEmpty() && bytes == 0);
    struct Back {
        const char* what;
        // The count of input bytes to convert. Zero asks for everything before the first NUL unit,
        // and a count past the end is cut to what is there.
        qsizetype bytes;
        QByteArray text;
    };
    const QByteArray units("\xB1\x03\0\0b\0c", 7); // α, NUL, b and an odd byte
    const Back backs[] = {{"every unit, the odd byte dropped", 7, QByteArray("\xE1\0b", 3)},
                          {"the first unit", 2, QByteArray("\xE1")},
                          {"up to the NUL", 0, QByteArray("\xE1")},
                          {"more than there is", 40, QByteArray("\xE1\0b", 3)}};
    for (const Back& b : backs) {
        QByteArray text("kept");
        qsizetype length = -1;
        EXPECT_TRUE(VELTOCONVERTUNICODE2MULTIBYTE(units, b.bytes, 0, text, length)) << b.what;
        EXPECT_EQ(text, b.text) << b.what;
        EXPECT_EQ(length, b.text.size()) << b.what;
    }
    QByteArray text("kept");
    qsizetype length = -1;
    EXPECT_TRUE(VELTOCONVERTUNICODE2MULTIBYTE(QByteArray("\0\0", 2), 0, 0, text, length));
    EXPECT_TRUE(text.isEmpty() && length == 0) << "no characters: an empty text, and true";
    QByteArray converted;
    // The target kind comes last here, after both outputs, whereas VELTOCONVERTMULTIBYTESTRINGS
    // takes the two kinds first.
    EXPECT_TRUE(VELTOCONVERTMULTIBYTE2MULTIBYTE(QByteArray("\xFF", 1), 1, converted, length, 1));
    EXPECT_EQ(converted, QByteArray("\xFF", 1));
    EXPECT_TRUE(VELTOCONVERTMULTIBYTE2MULTIBYTE(ansi, 0, converted, length, 2));
    EXPECT_EQ(converted, utf8);
    // The length is that of the result, not of the input: seven bytes of 1253 become ten of UTF-8,
    // since each Greek letter takes two.
    EXPECT_EQ(length, utf8.size());
}
