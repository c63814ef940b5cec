// The engine's older path to the calendar (the Atom feed and its log-in):
// the texts it builds and reads, the judgement of the feed's answers, and
// the requests, which send nothing now that the services are gone.
#include <QLabel>
#include <QMessageBox>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/InternetAccess.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeHttpServer.h"
#include "gsync/GoogleCalendarApi.h"
#include "gsync/GoogleEventTexts.h"
#include "platform/http/HttpSession.h"

namespace {

const QString kAccount = QStringLiteral("doctor.alpha@example.com");

// A box titled `title` whose text holds `part`, answered with `button`.
std::function<int(QDialog&)> feedBox(const QString& title, const QString& part,
                                 int button = QMessageBox::Ok) {
    // Captured by value, as the handler runs after feedBox has returned. The button matters for
    // boxes that ask, where Yes and No lead to opposite results.
    return [title, part, button](QDialog& dialog) {
        auto& message = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(message.windowTitle(), title);
        EXPECT_TRUE(message.text().contains(part)) << message.text().toStdString();
        return testenv::clickButton(button)(dialog);
    };
}

// The common end of the messages about a service that is gone. It is matched as a part, so the
// text ahead of it may differ from one request to the next.
const QString kGone = QStringLiteral("δεν υπάρχει πια. Δεν στάλθηκε τίποτα.");

TEST(LegacyFeed, TheEngineKeepsItsPasswordAndAClientOfItsOwnUntilItCloses) {
    VELTOGOOGLECALENDARAPI engine(nullptr, kAccount, QStringLiteral("s3cret"), 1);
    EXPECT_EQ(engine.CUSERPASSWORD, QStringLiteral("s3cret"));
    ASSERT_TRUE(engine.OHTTP);
    EXPECT_EQ(engine.OHTTP->agent(), QStringLiteral("Velto Google Calendar Sync"));
    EXPECT_EQ(engine.CGOOGLEFOLDER, QStringLiteral("/calendar/feeds/") + kAccount + QStringLiteral("/private/full"));
    EXPECT_EQ(engine.CENTRYTAGNAMEEND, QStringLiteral("</entry>"));
    EXPECT_EQ(engine.CSEARCHRESULTSTAGNAMESTART, QStringLiteral("<openSearch:totalResults>"));
    // CLOSE lets go of the HTTP client, so OHTTP is null afterwards and must be tested before any
    // use.
    engine.CLOSE();
    EXPECT_FALSE(engine.OHTTP);
}

TEST(LegacyFeed, ValuesAreFoundBetweenTagsOfAnyCaseAndSetThere) {
    // endTime stands before startTime here, so the value has to be found by its own tag and not by
    // its place.
    const QString when = QStringLiteral("<gd:when endTime='2013-05-06T11:00:00.000+03:00' "
                                        "startTime='2013-05-06T10:30:00.000+03:00'/>");
    // An empty `value` stands for a missing tag as well as for nothing between the tags; the
    // function does not tell the two apart.
    struct Case {
        QString text, start, end, value;
    };
    // The tags match in any letter case while the value keeps its own. The end is looked for after
    // the start, so in "</id> then <id>x" the earlier "</id>" does not count and the result is
    // empty.
    const Case cases[] = {
        {QStringLiteral("<ID>http://www.google.com/calendar/feeds/a/private/full/ev1</Id>"), QStringLiteral("<id>"),
         QStringLiteral("</id>"), QStringLiteral("http://www.google.com/calendar/feeds/a/private/full/ev1")},
        // The apostrophe that ends the start's value is also the start's own last letter.
        {when, QStringLiteral("startTime='"), QStringLiteral("'"), QStringLiteral("2013-05-06T10:30:00.000+03:00")},
        {when, QStringLiteral("endTime='"), QStringLiteral("' startTime='"),
         QStringLiteral("2013-05-06T11:00:00.000+03:00")},
        {QStringLiteral("<title type='text'>Ραντεβού κ. Παπά</title>"), QStringLiteral("title type='text'>"),
         QStringLiteral("</title>"), QStringLiteral("Ραντεβού κ. Παπά")},
        {QStringLiteral("<id>no end"), QStringLiteral("<id>"), QStringLiteral("</id>"), QString()},
        {QStringLiteral("</id> then <id>x"), QStringLiteral("<id>"), QStringLiteral("</id>"), QString()},
        {QStringLiteral("<id></id>"), QStringLiteral("<id>"), QStringLiteral("</id>"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VELTOGOOGLECALENDARAPI::XMLRESULTS_GETVALUE(c.text, c.start, c.end), c.value) << c.text.toStdString();

    // Three digits take the place of two, so the text after the value has to move along undamaged.
    const QString entry = QStringLiteral("<entry><gd:extendedProperty name='VeltoField_VeltoID' value='12'/></entry>");
    EXPECT_EQ(VELTOGOOGLECALENDARAPI::XMLENTRY_SETVALUE(entry, QStringLiteral("VeltoField_VeltoID' value='"),
                                                        QStringLiteral("'/>"), QStringLiteral("345")),
              QStringLiteral("<entry><gd:extendedProperty name='VeltoField_VeltoID' value='345'/></entry>"));
    // When the tag is not there the entry comes back unchanged; nothing is added.
    EXPECT_EQ(VELTOGOOGLECALENDARAPI::XMLENTRY_SETVALUE(entry, QStringLiteral("<id>"), QStringLiteral("</id>"),
                                                        QStringLiteral("x")),
              entry);
}

TEST(LegacyFeed, TheHeadersAndTheAddressOfAnEntry) {
    // The blanks around the account must not reach the address of an entry, which is checked
    // below.
    VELTOGOOGLECALENDARAPI engine(nullptr, QStringLiteral(" ") + kAccount + QStringLiteral(" "), QString(), 1);
    // No log-in has taken place, so the key is empty, yet the header line is still written.
    const QString auth = QStringLiteral("Authorization: GoogleLogin auth=\r\n");
    const QString xml = QStringLiteral("Content-Type: text/xml;charset=\"utf-8\"\r\n");
    const QString atom = QStringLiteral("Content-Type: application/atom+xml; charset=utf-8\r\n");
    // In HTTP, If-Match with an asterisk accepts whatever version the server holds. Editing and
    // deleting send it; inserting, which has no earlier version to match, does not.
    const QString ifMatch = QStringLiteral("If-Match: *\r\n");
    // This line also carries the empty line that ends the headers, so it has to come last in each
    // of the four.
    const QString accept = QStringLiteral("Accept: */*\r\n\r\n");
    EXPECT_EQ(engine.HEADERAUTHORIZATIONPREPARE(), auth + xml + accept);
    EXPECT_EQ(engine.HEADERINSERTPREPARE(), auth + atom + accept);
    EXPECT_EQ(engine.HEADEREDITPREPARE(), auth + atom + ifMatch + accept);
    EXPECT_EQ(engine.HEADERDELETEPREPARE(), auth + xml + ifMatch + accept);
    // The id is trimmed like the account, and the two are joined into the full address of the
    // entry.
    EXPECT_EQ(engine.CREATEGOOGLEIDURI(QStringLiteral(" ev1 ")),
              QStringLiteral("https://www.google.com/calendar/feeds/") + kAccount +
                  QStringLiteral("/private/full/ev1"));
    EXPECT_EQ(engine.GETAUTORIZATIONKEY(QStringLiteral("SID=1\nAuth=DQAAAH4")), QStringLiteral("DQAAAH4"));
}

TEST(LegacyFeed, TheEntryOfANewEventIsWellFormedAndAnAllDayOneHasOneDate) {
    VELTOGOOGLECALENDARAPI engine(nullptr, kAccount, QString(), 1);
    // The title, the place and the record id each carry something that could spoil the entry:
    // markup characters, apostrophes and blanks.
    const QString timed = engine.legacyEventEntry(QStringLiteral("Παπάς & Υιοί <1>"), QStringLiteral("Έλεγχος"),
                                                  QStringLiteral("Οδός 'Α' & Β"), QDate(2026, 10, 26),
                                                  QStringLiteral("10:00"), QStringLiteral("10:30"),
                                                  QStringLiteral(" 12 "), false);
    // A real XML parser is used because a search in the text would not notice a stray ampersand,
    // an unclosed tag or a prefix that was never declared.
    QXmlStreamReader reader(timed);
    QString start, end, title, veltoId;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // name() gives the local name without its prefix, so gd:when is met as "when".
        if (reader.name() == QLatin1String("when")) {
            start = reader.attributes().value(QLatin1String("startTime")).toString();
            end = reader.attributes().value(QLatin1String("endTime")).toString();
        } else if (reader.name() == QLatin1String("title")) {
            // Joins the text up to the closing tag and takes the CDATA wrapper off, so the title
            // can be compared with the one passed in.
            title = reader.readElementText();
        } else if (reader.name() == QLatin1String("extendedProperty")) {
            veltoId = reader.attributes().value(QLatin1String("value")).toString();
        }
    }
    // The loop also ends when the parser meets an error. Without this check an entry broken
    // halfway would look like one read to its end.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << timed.toStdString();
    EXPECT_EQ(title, QStringLiteral("Παπάς & Υιοί <1>")) << "the title travels as CDATA";
    // Only the beginning is compared, which leaves the rest, such as the offset from UTC, open.
    EXPECT_TRUE(start.startsWith(QStringLiteral("2026-10-26T10:00:00"))) << start.toStdString();
    EXPECT_TRUE(end.startsWith(QStringLiteral("2026-10-26T10:30:00"))) << end.toStdString();
    // The blanks of " 12 " are gone, so the id can be compared with a record's number as it
    // stands.
    EXPECT_EQ(veltoId, QStringLiteral("12"));
    EXPECT_TRUE(timed.contains(QStringLiteral("<content type='text'> <![CDATA[Έλεγχος]]></content>")));
    EXPECT_FALSE(timed.contains(QStringLiteral("'Α'"))) << "the place is cleaned of apostrophes";
    EXPECT_TRUE(timed.startsWith(QStringLiteral("<entry ")));
    EXPECT_TRUE(timed.endsWith(QStringLiteral("'/>\r\n</entry>")));

    // The times 10:00 and 11:00 are passed on purpose: with the all-day flag they must not show
    // up, and start and end carry the same bare date.
    const QString allDay = engine.legacyEventEntry(QStringLiteral("Αργία"), QString(), QString(), QDate(2026, 12, 25),
                                                   QStringLiteral("10:00"), QStringLiteral("11:00"),
                                                   QStringLiteral("7"), true);
    EXPECT_TRUE(allDay.contains(QStringLiteral("<gd:when startTime='2026-12-25' endTime='2026-12-25'></gd:when>")))
        << allDay.toStdString();
}

TEST(LegacyFeed, AFeedSplitsIntoEntriesAndACancelledOneCountsAsDeleted) {
    VELTOGOOGLECALENDARAPI engine(nullptr, kAccount, QString(), 1);
    // Has a record id but no times. The analysis must be able to note it as deleted from its ids
    // alone.
    const QString cancelled = QStringLiteral(
        "<id>http://www.google.com/calendar/feeds/a/private/full/gone1</id>"
        "<gd:eventStatus value='http://schemas.google.com/g/2005#event.canceled'/>"
        "<gd:extendedProperty name='VeltoField_VeltoID' value='41'/>");
    // Has no record id, which is what the last part of the test needs in order to see one added.
    const QString active = QStringLiteral(
        "<id>http://www.google.com/calendar/feeds/a/private/full/live1</id>"
        "<gd:eventStatus value='http://schemas.google.com/g/2005#event.confirmed'/>"
        "<gd:when endTime='2026-10-26T11:00:00.000+02:00' startTime='2026-10-26T10:30:00.000+02:00'/>");
    // The second entry is written in capitals, to tell the step that minds letter case from the
    // one that does not.
    const QString feed = QStringLiteral("<feed><openSearch:totalResults>2</openSearch:totalResults><entry>") +
                         cancelled + QStringLiteral("</entry><ENTRY>") + active + QStringLiteral("</ENTRY></feed>");
    // The feed says 2 and holds two entries, but the count finds the tag in lower case only and
    // gives 1.
    EXPECT_EQ(engine.GETNUMBEROFENTRIES(feed), 1) << "the entry tag as the feed writes it";
    // "&amp;lt;" becomes "&lt;" and then "<". "&amp;quot;" stops at "&quot;", so no pair after the
    // ampersand's turns it into a quotation mark.
    EXPECT_EQ(googlesync::CONVERTFROMCDATA(QStringLiteral("&amp;lt; &amp;quot;"), engine.AHTMLCHARS),
              QStringLiteral("< &quot;"))
        << "the engine's entities, the ampersand's before the less-than sign's";
    // Here letter case does not matter and both entries are found. They are stored without their
    // entry tags, in the order of the feed.
    engine.XMLRESULTS_GETVALUESTOARRAYSERVER(feed, QStringLiteral("entry"), true);
    ASSERT_EQ(engine.OGOOGLETOTALENTRIES, (QStringList{cancelled, active}));
    EXPECT_TRUE(engine.XMLISENTRYDELETED(cancelled));
    EXPECT_FALSE(engine.XMLISENTRYDELETED(active));

    // The live entry is fetched again, from a feed that is gone: the analysis stops there.
    engine.NGOOGLETOTALENTRIES = 2;
    // One box is queued for two entries: the cancelled one is noted from the text at hand, and the
    // live one alone asks the feed again.
    testenv::expectModal(feedBox(QStringLiteral("Προσοχή"), kGone));
    // False means that the analysis did not finish. What it had gathered until then stays, as the
    // deleted event below shows, so the lists are not empty just because the call failed.
    EXPECT_FALSE(engine._SAFE_XMLRESULTS_ANALYZE());
    ASSERT_EQ(engine.deletedGoogleEvents().size(), 1);
    // The id is the last part of the address in the id tag: "gone1" out of
    // ".../private/full/gone1".
    EXPECT_EQ(engine.deletedGoogleEvents().first().googleId, QStringLiteral("gone1"));
    EXPECT_EQ(engine.deletedGoogleEvents().first().veltoId, QStringLiteral("41"));
    EXPECT_EQ(engine.NGOOGLEDELETEDENTRIES, 1u);
    EXPECT_TRUE(engine.googleEvents().isEmpty());

    // The record id is set in an entry that has one, added to one that has none.
    QString withId = QStringLiteral("<entry>") + cancelled + QStringLiteral("</entry>");
    // The entry is changed in place: 77, trimmed of its blanks, replaces 41.
    EXPECT_TRUE(engine._UPDATEVELTOID(QStringLiteral("gone1"), QStringLiteral(" 77 "), withId));
    EXPECT_TRUE(withId.contains(QStringLiteral("value='77'/>")));
    QString withoutId = QStringLiteral("<entry>") + active + QStringLiteral("</entry>");
    // Without a property to overwrite, a new one is put just before the closing entry tag, so the
    // entry keeps its form.
    EXPECT_TRUE(engine._UPDATEVELTOID(QStringLiteral("live1"), QStringLiteral("78"), withoutId));
    EXPECT_TRUE(withoutId.endsWith(
        QStringLiteral("<gd:extendedProperty name='VeltoField_VeltoID' value ='78'/></entry>")));
}

TEST(LegacyFeed, TheAnswersOfTheFeedAreJudgedAsItJudgedThem) {
    VELTOGOOGLECALENDARAPI engine(nullptr, kAccount, QString(), 1);
    // Stands in for the window's line about the record at hand. The boxes that concern a single
    // record quote its text, which is how "Velto ID : 12" gets into the expected parts.
    QLabel record;
    record.setText(QStringLiteral("Velto ID : 12, 26-10-2026 10:00 : ΠΑΠΑΣ"));
    engine.OEXTERNALINFOTEXT3 = &record;
    // The pointer and this flag are set together, so that the engine knows it has a label to read.
    engine.LEXTERNALINFOOBJECTS = true;
    // The title says nothing but "Error", so the reason has to come from the BLOCKQUOTE, which %1
    // fills.
    const QString errorPage = QStringLiteral("<HTML><HEAD><TITLE>Error</TITLE></HEAD><BODY><BLOCKQUOTE>%1"
                                             "</BLOCKQUOTE></BODY></HTML>");
    // One answer of the feed, the verdict expected for it and the box it brings up, if any.
    struct Case {
        QString response;
        // True when the engine carries on as if the request had succeeded, which includes some
        // answers that report a problem.
        bool done;
        QString title; // of the box shown; none when empty
        QString part;
        int answer = QMessageBox::Ok;
    };
    const QString caution = QStringLiteral("Προσοχή");
    // The first six pass without a box: an empty answer, feed and log-in texts, but also
    // "Forbidden" and a calendar that may not be accessed. "Not Found" and "Bad Gateway" fail and
    // show their title. The last, BadAuthentication, fails with a message about the account or
    // password.
    const Case cases[] = {
        {QString(), true, {}, {}},
        {QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom'>"), true, {}, {}},
        {QStringLiteral("<?xml version='1.0'?><entry/>"), true, {}, {}},
        {QStringLiteral("SID=1\nAuth=DQAA"), true, {}, {}},
        {QStringLiteral("<HTML><TITLE>Forbidden</TITLE></HTML>"), true, {}, {}},
        {errorPage.arg(QStringLiteral("Cannot access the calendar you requested")), true, {}, {}},
        {QStringLiteral("<HTML><TITLE>Not Found</TITLE></HTML>"), false, caution,
         QStringLiteral("Action : EVENT GET\nΕντοπίστηκε το παρακάτω λάθος :\nNot Found")},
        {QStringLiteral("<!DOCTYPE html><html><title>Bad Gateway</title>"), false, caution,
         QStringLiteral("Bad Gateway")},
        // Unclear answers ask; No lets them count as done, Yes as failed.
        {QStringLiteral("Invalid userid"), true, QStringLiteral("INVALID USERID ERROR"),
         QStringLiteral("Invalid userid"), QMessageBox::No},
        {QStringLiteral("Error on line 3, column 7"), true, QStringLiteral("SYNTAX ERROR"), QStringLiteral("column 7"),
         QMessageBox::No},
        {errorPage.arg(QString()), true, QStringLiteral("ΣΤΟ <TITLE> ΛΕΕΙ ΜΟΝΟ Error"), QStringLiteral("<HTML>"),
         QMessageBox::No},
        {errorPage.arg(QStringLiteral("Quota exceeded")), true,
         QStringLiteral("ΣΤΟ <TITLE> ΛΕΕΙ ΜΟΝΟ Error - ΣΤΟ <BlockQuote> ΛΕΕΙ :"), QStringLiteral("Quota exceeded"),
         QMessageBox::No},
        // Told, and still done, with the record it concerns.
        {QStringLiteral("  No events found  "), true, caution,
         QStringLiteral("ενδέχεται να πρέπει να διαγραφεί :\n\nVelto ID : 12")},
        {QStringLiteral("The entity name must be followed by the ';' character"), true, caution,
         QStringLiteral("μη επιτρεπτούς χαρακτήρες ( πχ ' ή & ) και πρέπει να διορθωθεί :\n\nVelto ID : 12")},
        {QStringLiteral("Something else"), true, caution, QStringLiteral("Unexpected Error\n\nVelto ID : 12")},
        {QStringLiteral("Error=BadAuthentication"), false, QStringLiteral("Πληροφορία"),
         QStringLiteral("O λογαριασμός Google και/ή το password του χρήστη είναι λάθος.")},
    };
    for (const Case& c : cases) {
        // A handler is queued only where a box is due, so an unexpected box has no answer waiting
        // for it.
        if (!c.title.isEmpty())
            testenv::expectModal(feedBox(c.title, c.part, c.answer));
        // The action's name goes into the message, as "Action : EVENT GET" shows. The answer is
        // passed twice, as received and as the text to judge.
        EXPECT_EQ(engine.XMLERRORCHECK(QStringLiteral("EVENT GET"), QString(), c.response, c.response), c.done)
            << c.response.toStdString();
        // The verdict alone would not show a box that failed to appear; its handler would still be
        // waiting and would answer the next case's box.
        EXPECT_EQ(testenv::pendingModals(), 0) << c.response.toStdString();
    }
    // Yes to a question: failed, the shown text as the detail.
    testenv::expectModal(feedBox(QStringLiteral("SYNTAX ERROR"), QStringLiteral("line 1"), QMessageBox::Yes));
    // Yes brings up a second box after the question, with the judged text in square brackets as
    // the detail.
    testenv::expectModal(feedBox(caution, QStringLiteral("[Error on line 1, column 2]")));
    // Only the last argument holds text here, and it still leads to the syntax question, so that
    // argument is the one judged.
    EXPECT_FALSE(engine.XMLERRORCHECK(QStringLiteral("EVENT EDIT"), {}, {}, QStringLiteral("Error on line 1, column 2")));
}

TEST(LegacyFeed, EveryRequestChecksTheInternetThenSendsNothing) {
    VELTOGOOGLECALENDARAPI engine(nullptr, kAccount, QStringLiteral("s3cret"), 1);
    // Not empty at the start, so that the check after the first round shows the insert clearing
    // it.
    QString googleId = QStringLiteral("old");
    QString entry;
    // The lambdas refer to the engine and the two strings instead of copying them. The same list
    // can therefore run twice, and what a request writes to its output stays visible to the
    // checks.
    const std::function<bool()> requests[] = {
        [&] { return engine.LOGIN_OLD(); },
        [&] { return engine._SAFE_RETRIEVEGOOGLEEVENTS(); },
        [&] { return engine.XMLGETGOOGLEEVENT(QStringLiteral("ev1"), entry); },
        [&] {
            return engine._SAFE_EVENTINSERT(QStringLiteral("τίτλος"), {}, {}, QDate(2026, 10, 26),
                                            QStringLiteral("10:00"), QStringLiteral("10:30"), QStringLiteral("12"),
                                            false, googleId);
        },
        [&] { return engine._SAFE_EVENTEDIT(QStringLiteral("ev1"), QStringLiteral("<entry/>")); },
        [&] { return engine._SAFE_EVENTDELETE(QStringLiteral("ev1")); },
    };
    // This server does answer, so the Internet check passes and each request gets as far as the
    // message about the service that is gone.
    FakeHttpServer internet = FakeHttpServer::answering({}, "ok", "200 OK", true);
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), internet.url().toString());
    for (const auto& request : requests) {
        // Queued anew in each round of the loop, since one handler answers one box.
        testenv::expectModal(feedBox(QStringLiteral("Προσοχή"), kGone));
        EXPECT_FALSE(request());
    }
    EXPECT_TRUE(googleId.isEmpty());
    // The Internet check has its own way out: it reached the server above, while the engine's
    // client did not open a single connection.
    EXPECT_EQ(engine.OHTTP->connectionsOpened(), 0) << "nothing went out";

    FakeHttpServer noAnswer = FakeHttpServer::answering({}, "");
    // The same engine now meets a server with an empty answer. The new address takes effect at
    // once, so the check reads the setting at each request and does not keep an earlier result.
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), noAnswer.url().toString());
    for (const auto& request : requests) {
        // The missing Internet is reported instead of the service that is gone, so the check comes
        // first in each of the requests.
        testenv::expectModal(feedBox(QStringLiteral("Προσοχή"), QStringLiteral("Δεν υπάρχει πρόσβαση στο Internet")));
        EXPECT_FALSE(request());
    }
}

} // namespace
