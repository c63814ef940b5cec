// Runs of the synchronisation against the fake Google servers, on SQLite and
// PostgreSQL: appointments become events, the phone's insertions, moves and
// deletions come back, runs back to back change nothing, hostile record ids
// change nothing of other rows, failures fail their stage, Init touches only
// the program's events and the running doctor's rows.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "gsync/GoogleSyncUsers.h"
#include "gsync/GoogleAgendaRows.h"
#include "gsync/GsyncFixture.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeHttpServer.h"
#include "platform/google/GoogleCalendarClient.h"
#include "sql/SqlDialect.h"

namespace {

// The two days lie on either side of the clock change on Sunday the 25th, so a stamp built with
// one fixed offset would fail on one of them.
const QDate kMonday(2026, 10, 26); // winter time (+02:00)
const QDate kSaturday(2026, 10, 24); // still summer time (+03:00)

// The record id an event carries is the key of its agenda row, written as text among the event's
// private properties. An event that was not linked to a row gives an empty text.
QString veltoId(const QJsonObject& event) {
    return calendarevent::privateProperty(event, QStringLiteral("VeltoID"));
}

// Compares as text, so the property has to be written exactly as QString::number writes the key.
// With no match the result is an empty object, whose fields read as empty, so the checks that
// follow fail instead of crashing.
QJsonObject eventWithVeltoId(const QList<QJsonObject>& events, qint64 id) {
    for (const QJsonObject& e : events)
        if (veltoId(e) == QString::number(id))
            return e;
    return {};
}

// Gives the parameterised tests a suite name of their own. The helpers they use come from
// GsyncFixture: book returns the key of the new row, agenda reads the rows back, and sync performs
// one run for a doctor and returns its outcome.
class SyncRun : public GsyncFixture {};

} // namespace

// One run in both directions from a fresh state: two rows of one doctor go out, one event of the
// phone comes in, and a second doctor's row serves as the control that has to stay untouched.
TEST_P(SyncRun, AppointmentsBecomeEventsAndThePhonesEventsComeBack) {
    const qint64 allDay = book(1, kMonday, alpha, QString::fromUtf8("ΕΛΕΓΧΟΣ ΣΑΚΧΑΡΟΥ"));
    const qint64 timed = book(2, kSaturday, alpha, QString::fromUtf8("Πρώτη επίσκεψη"), QStringLiteral("10:00"),
                              QStringLiteral("10:30"));
    const qint64 betas = book(1, kMonday, beta, QStringLiteral("beta"));
    QJsonObject phone = FakeGoogleCalendar::timed(QString::fromUtf8("Οδοντίατρος"),
                                                  QStringLiteral("2026-10-27T23:30:00Z"),
                                                  QStringLiteral("2026-10-28T00:30:00Z"));
    phone.insert(QStringLiteral("description"), QString::fromUtf8("φέρνω ακτινογραφία"));
    const QString phoneId = calendar.addEvent(kAlphaAccount, phone);

    const googlesync::SyncRunOutcome outcome = sync(alpha);
    ASSERT_TRUE(outcome.completed) << outcome.summary.toStdString();

    // The booked appointments are events carrying their row's key.
    const QList<QJsonObject> events = calendar.liveEvents(kAlphaAccount);
    // Two booked rows and the phone's own event. A fourth would mean that the other doctor's row
    // had been sent or that the phone's event had been doubled.
    ASSERT_EQ(events.size(), 3);
    const QJsonObject day = eventWithVeltoId(events, allDay);
    EXPECT_EQ(day.value(QStringLiteral("summary")).toString(), QString::fromUtf8("ΠΑΠΑΣ ΝΙΚΟΣ - (2101234567)"));
    EXPECT_EQ(day.value(QStringLiteral("description")).toString(), QString::fromUtf8("ΕΛΕΓΧΟΣ ΣΑΚΧΑΡΟΥ"));
    EXPECT_EQ(day.value(QStringLiteral("location")).toString(), QStringLiteral("2101234567"));
    EXPECT_EQ(calendarevent::startDate(day), QStringLiteral("2026-10-26"));
    EXPECT_EQ(calendarevent::endDate(day), QStringLiteral("2026-10-27")) << "Google's end is exclusive";
    const QJsonObject at = eventWithVeltoId(events, timed);
    EXPECT_EQ(calendarevent::startDateTime(at), QStringLiteral("2026-10-24T10:00:00.000+03:00"));
    EXPECT_EQ(calendarevent::endDateTime(at), QStringLiteral("2026-10-24T10:30:00.000+03:00"));
    // This title is the name alone, without the dash and brackets that surround a number in the
    // other one.
    EXPECT_EQ(at.value(QStringLiteral("summary")).toString(), QString::fromUtf8("ΠΕΤΡΟΥ ΜΑΡΙΑ"));

    // The phone's event is a row of the doctor's, on the Athens day of its
    // start (23:30 UTC is 01:30 of the next day), and names that row now.
    const QList<Row> rows = agenda();
    // Three booked rows and the imported one. The new row is taken to be the last of the list,
    // which the later tests rely on too.
    ASSERT_EQ(rows.size(), 4);
    const Row imported = rows.last();
    EXPECT_EQ(imported.date, QDate(2026, 10, 28));
    EXPECT_EQ(imported.from, QStringLiteral("01:30"));
    EXPECT_EQ(imported.to, QStringLiteral("02:30"));
    // Title and description share the one comment field, joined by a line break, which is the form
    // the pair comparison expects of a row made from Google.
    EXPECT_EQ(imported.notes, QString::fromUtf8("Οδοντίατρος\r\nφέρνω ακτινογραφία"));
    EXPECT_EQ(imported.patient, agendasync::kFromGoogle);
    EXPECT_EQ(imported.doctor, alpha);
    EXPECT_EQ(imported.googleId, phoneId);
    // The link is held on both sides: the row has the event's id and the event has the row's key.
    // If the event did not get the key, it would look like a new event of the phone on the next
    // run and be imported again.
    EXPECT_EQ(veltoId(calendar.event(kAlphaAccount, phoneId)), QString::number(imported.id));
    EXPECT_EQ(agendaRow(allDay)->googleId, day.value(QStringLiteral("id")).toString());
    EXPECT_TRUE(agendaRow(betas)->googleId.isEmpty()) << "another doctor's row";
    EXPECT_TRUE(calendar.liveEvents(kBetaAccount).isEmpty());

    // The log row of a completed run ends with result 2. A run that fails ends with 3, as the
    // failing test below shows.
    EXPECT_EQ(value(QStringLiteral("SELECT LResultId FROM GoogleSyncLog WHERE LId = ?"), {outcome.logId}).toInt(), 2);
    EXPECT_TRUE(outcome.summary.contains(QString::fromUtf8("- Στην Ατζέντα Velto -> Νέες εγγραφές 1, Μεταβολές 0, Διαγραφές 0")))
        << outcome.summary.toStdString();
    // The two new events are the booked rows. Writing the record id into the phone's event is not
    // counted as a change, which is why the middle number stays 0.
    EXPECT_TRUE(outcome.summary.contains(QString::fromUtf8("- Στο Google Calendar -> Νέες εγγραφές 2, Μεταβολές 0, Διαγραφές 0")));
}

// The test goes through a settling run, changes made on the phone, changes made in the agenda, and
// two runs with nothing to do. Each step builds on the links and the run time left by the one
// before.
TEST_P(SyncRun, ChangesOnEitherSideTravelAndRunsBackToBackChangeNothing) {
    const qint64 allDay = book(1, kMonday, alpha, QStringLiteral("first"));
    const qint64 timed = book(2, kMonday, alpha, QStringLiteral("second"), QStringLiteral("09:00"),
                              QStringLiteral("09:20"));
    const QString phoneId = calendar.addEvent(
        kAlphaAccount, FakeGoogleCalendar::allDay(QStringLiteral("Lunch"), QStringLiteral("2026-10-30"),
                                                  QStringLiteral("2026-10-31")));
    // This run has to come first: it makes the events, and their ids, read from the rows just
    // below, are needed to change them on the phone.
    ASSERT_TRUE(sync(alpha).completed);
    const qint64 imported = agenda().last().id;
    const QString dayEvent = agendaRow(allDay)->googleId;
    const QString timedEvent = agendaRow(timed)->googleId;

    // On the phone: the all-day event moves to Thursday and becomes timed, the
    // timed one becomes all-day, the phone's own event is deleted.
    calendar.changeEvent(kAlphaAccount, dayEvent,
                         {{QStringLiteral("start"), QJsonObject{{QStringLiteral("dateTime"), QStringLiteral("2026-10-29T08:15:00+02:00")}}},
                          {QStringLiteral("end"), QJsonObject{{QStringLiteral("dateTime"), QStringLiteral("2026-10-29T08:45:00+02:00")}}}});
    calendar.changeEvent(kAlphaAccount, timedEvent,
                         {{QStringLiteral("start"), QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-10-26")}}},
                          {QStringLiteral("end"), QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-10-27")}}},
                          {QStringLiteral("description"), QStringLiteral("second, all day")}});
    calendar.removeEvent(kAlphaAccount, phoneId);
    // The handler is set up before the run because the dialog opens and blocks inside it. The key
    // is captured by value, and the text is checked for it so that a question about some other row
    // would not be answered with Yes.
    testenv::expectModal([imported](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ΔΙΑΓΡΑΦΗ ΕΓΓΡΑΦΗΣ VELTO"));
        EXPECT_TRUE(static_cast<QMessageBox&>(dialog).text().contains(QStringLiteral("Velto ID : %1").arg(imported)))
            << "asked about the row by its key";
        return testenv::clickButton(QMessageBox::Yes)(dialog);
    });
    const googlesync::SyncRunOutcome second = sync(alpha, 1, true, true);
    ASSERT_TRUE(second.completed) << second.summary.toStdString();
    // The phone changed this event after the first run had completed, so Google's side wins and
    // day and hours move into the row.
    EXPECT_EQ(agendaRow(allDay)->date, QDate(2026, 10, 29));
    EXPECT_EQ(agendaRow(allDay)->from, QStringLiteral("08:15"));
    EXPECT_EQ(agendaRow(allDay)->to, QStringLiteral("08:45"));
    // An event that became all-day has no hours, so both fields of the row are cleared. Clearing
    // one would still count as all-day but leave a stale time behind.
    EXPECT_TRUE(agendaRow(timed)->from.isEmpty() && agendaRow(timed)->to.isEmpty());
    EXPECT_EQ(agendaRow(timed)->notes, QStringLiteral("second, all day"));
    EXPECT_FALSE(agendaRow(imported)) << "deleted on the phone, confirmed here";

    // The agenda changes: hours for the all-day row, a new comment for the other.
    run(QStringLiteral("UPDATE Ajenda SET ATimeFrom = '12:00', ATimeUpTo = '12:30' WHERE ID = ?"), {timed});
    run(QStringLiteral("UPDATE Ajenda SET Notes = 'moved by the practice' WHERE ID = ?"), {allDay});
    // The events have not been touched since the second run completed, so this time the agenda
    // wins. The SQL updates leave no other trace than the new values, and the run finds them by
    // comparing each row with its event.
    ASSERT_TRUE(sync(alpha).completed);
    const QJsonObject nowTimed = calendar.event(kAlphaAccount, timedEvent);
    EXPECT_EQ(calendarevent::startDateTime(nowTimed), QStringLiteral("2026-10-26T12:00:00.000+02:00"));
    // An event starts either on a date or at a date and time. When the row gains hours, the old
    // all-day date has to go with the same write.
    EXPECT_TRUE(calendarevent::startDate(nowTimed).isEmpty());
    EXPECT_EQ(calendar.event(kAlphaAccount, dayEvent).value(QStringLiteral("description")).toString(),
              QStringLiteral("moved by the practice"));

    // Nothing differs: two more runs write nothing on either side.
    const QList<Row> before = agenda();
    // Earlier runs did write, so the record of calls is emptied to make the count of writes below
    // speak for the two quiet runs alone.
    calendar.clearCalls();
    // Two runs and not one, because a run that writes something can make the next one see a change
    // on the other side. This catches a pair that is sent back and forth.
    for (int i = 0; i < 2; ++i) {
        const googlesync::SyncRunOutcome quiet = sync(alpha);
        ASSERT_TRUE(quiet.completed);
        // The expected text runs across the line break between the two summary lines, so one check
        // covers the zeros for the agenda and for Google.
        EXPECT_TRUE(quiet.summary.contains(QString::fromUtf8("Νέες εγγραφές 0, Μεταβολές 0, Διαγραφές 0\r\n- Στο Google "
                                                             "Calendar -> Νέες εγγραφές 0, Μεταβολές 0, Διαγραφές 0")))
            << quiet.summary.toStdString();
    }
    EXPECT_EQ(calendar.writes(), 0);
    // Compares whole rows, so a rewritten field would show even if the number of rows stayed the
    // same.
    EXPECT_EQ(agenda(), before);
}

// A start without an end is treated as all-day both when sending and when comparing. If the
// comparison took the 10:00 at face value, the row would differ from its event on every run and be
// written again each time.
TEST_P(SyncRun, ARowWithOneHourBlankIsAnAllDayEventAndStaysSo) {
    const qint64 row = book(1, kMonday, alpha, QStringLiteral("half"), QStringLiteral("10:00"), QString());
    ASSERT_TRUE(sync(alpha).completed);
    const QJsonObject event = calendar.event(kAlphaAccount, agendaRow(row)->googleId);
    EXPECT_TRUE(calendarevent::isAllDay(event));
    calendar.clearCalls();
    ASSERT_TRUE(sync(alpha).completed);
    EXPECT_EQ(calendar.writes(), 0) << "compared as the all-day event it was sent as";
    // The hour the user typed stays in the row. It is not blanked to match the event.
    EXPECT_EQ(agendaRow(row)->from, QStringLiteral("10:00"));
}

// The record id travels through the phone's calendar, so a run has to cope with any text in it.
// Each case plants one event with such an id, and the rows that existed before must come out
// unchanged.
TEST_P(SyncRun, HostileRecordIdsChangeNoOtherRow) {
    const qint64 mine = book(1, kMonday, alpha, QStringLiteral("mine"));
    const qint64 others = book(2, kMonday, beta, QStringLiteral("beta's"));
    ASSERT_TRUE(sync(alpha).completed);
    struct Case {
        QString veltoId;
        bool imported; // read as no record id: the event becomes a row of its own
    };
    // Most of these texts do not parse as a record id and count as having none. The exception is
    // the key of the other doctor's row, a perfectly valid number. The last case starts with a
    // real key, yet the text as a whole is no number, so that key is not used.
    const Case cases[] = {{QStringLiteral("5 OR 1=1"), true},
                          {QStringLiteral("abc"), true},
                          {QStringLiteral("0"), true},
                          {QStringLiteral("-3"), true},
                          {QStringLiteral("99999999999999999999"), true},
                          {QString::number(others), false},
                          {QString::number(mine) + QStringLiteral("; DELETE FROM Ajenda"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.veltoId.toStdString());
        // Taken anew for each case because the imported events of earlier cases stay in the agenda
        // as rows.
        const QList<Row> before = agenda();
        QJsonObject event = FakeGoogleCalendar::timed(QStringLiteral("forged"), QStringLiteral("2026-10-26T12:00:00+02:00"),
                                                      QStringLiteral("2026-10-26T13:00:00+02:00"));
        event.insert(QStringLiteral("extendedProperties"),
                     QJsonObject{{QStringLiteral("private"), QJsonObject{{QStringLiteral("VeltoID"), c.veltoId}}}});
        const QString forged = calendar.addEvent(kAlphaAccount, event);
        ASSERT_TRUE(sync(alpha).completed);
        const QList<Row> after = agenda();
        // The new row, if there is one, comes at the end, so the first part of the list has to
        // equal the old list row by row, every field included.
        EXPECT_EQ(after.mid(0, before.size()), before) << "no row that was there changed";
        if (c.imported) {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.last().googleId, forged);
            EXPECT_EQ(after.last().doctor, alpha);
            // The planted text is replaced by the key of the row the event became, so the pair is
            // linked like any other from here on.
            EXPECT_EQ(veltoId(calendar.event(kAlphaAccount, forged)), QString::number(after.last().id));
        } else {
            EXPECT_EQ(after.size(), before.size());
            // A deleted event stays readable in the fake calendar under its id, with the status
            // cancelled, and is missing from liveEvents. The status therefore tells a deletion
            // from an event that was never stored.
            EXPECT_EQ(calendar.event(kAlphaAccount, forged).value(QStringLiteral("status")).toString(),
                      QStringLiteral("cancelled"))
                << "an event naming a row it is not the event of is the program's, and goes";
        }
    }
    // Checked once more after all cases: the other doctor's row gained no event id from the event
    // that named it.
    EXPECT_TRUE(agendaRow(others)->googleId.isEmpty());
    EXPECT_EQ(agendaRow(others)->notes, QStringLiteral("beta's"));
}

// An event missing from a listing normally means that it was deleted on the phone. When the
// listing itself failed, the absence proves nothing, and acting on it would cost the user a row.
TEST_P(SyncRun, AFailedCallFailsItsStageAndDecidesNothing) {
    const qint64 row = book(1, kMonday, alpha, QStringLiteral("kept"));
    ASSERT_TRUE(sync(alpha).completed);
    const QString eventId = agendaRow(row)->googleId;
    // Deleted on the phone, but the listing fails on its second page.
    calendar.removeEvent(kAlphaAccount, eventId);
    // With two events to a page, these three are enough to need more than one page.
    for (int i = 0; i < 3; ++i)
        calendar.addEvent(kAlphaAccount, FakeGoogleCalendar::allDay(QStringLiteral("x"), QStringLiteral("2026-11-02"),
                                                                    QStringLiteral("2026-11-03")));
    calendar.pageLimit = 2;
    calendar.failNext("GET", QStringLiteral("/events"), 500);
    const googlesync::SyncRunOutcome failed = sync(alpha, 1, true, false);
    EXPECT_FALSE(failed.completed);
    // The server's own message reaches the summary, so the user is told why the run failed.
    EXPECT_TRUE(failed.summary.contains(QStringLiteral("Backend Error"))) << failed.summary.toStdString();
    EXPECT_EQ(agendaRow(row)->googleId, eventId) << "no deletion decided from a listing that failed";
    // Nothing was imported either: the three new events are in the calendar, but the agenda still
    // has its one row.
    EXPECT_EQ(agenda().size(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT LResultId FROM GoogleSyncLog WHERE LId = ?"), {failed.logId}).toInt(), 3);

    // A new appointment whose event cannot be made keeps no event id.
    calendar.pageLimit = 2500;
    const qint64 fresh = book(2, kMonday, alpha, QStringLiteral("new"));
    // The listing works again this time, and the failure is moved to the request that creates an
    // event.
    calendar.failNext("POST", QStringLiteral("/events"), 503);
    // With a full listing the deletion held back before is found, so this run asks its question
    // and the test has to be ready to answer it.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes)); // the deleted event's row
    EXPECT_FALSE(sync(alpha, 1, true, true).completed);
    // A row with an event id that Google never gave would later look like one whose event was
    // deleted. An empty id leaves it as a row still to be sent.
    EXPECT_TRUE(agendaRow(fresh)->googleId.isEmpty());
}

// A phone event is imported in two steps, first the row and then its key written into the event.
// The database is made to refuse the first step, and the second must then not happen.
TEST_P(SyncRun, AnEventWhoseRowCannotBeWrittenGetsNoRecordId) {
    // Both branches set up the same refusal in the syntax of their database: inserting a row with
    // ACode -1, the mark of a row made from Google, is an error, while other inserts work as
    // before. In this one the trigger carries its own body and stops the statement with RAISE.
    if (GetParam() == "TOLVARIN")
        run(QStringLiteral("CREATE TRIGGER refuse_google BEFORE INSERT ON Ajenda WHEN NEW.ACode = -1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    else {
        // PostgreSQL triggers call a function, so it has to exist before the trigger that names it
        // is created.
        run(QStringLiteral("CREATE FUNCTION refuse_google() RETURNS trigger AS $$ BEGIN "
                           "RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql"));
        run(QStringLiteral("CREATE TRIGGER refuse_google BEFORE INSERT ON Ajenda FOR EACH ROW "
                           "WHEN (NEW.ACode = -1) EXECUTE FUNCTION refuse_google()"));
    }
    const QString phone = calendar.addEvent(kAlphaAccount, FakeGoogleCalendar::allDay(QStringLiteral("p"),
                                                                                      QStringLiteral("2026-11-02"),
                                                                                      QStringLiteral("2026-11-03")));
    // The failed statement is reported in a message box during the run, and without an answer the
    // run would wait there.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // the statement's failure
    EXPECT_FALSE(sync(alpha).completed);
    EXPECT_TRUE(veltoId(calendar.event(kAlphaAccount, phone)).isEmpty()) << "never the key 0";
    EXPECT_TRUE(agenda().isEmpty());
}

// Init takes back what the program put into the calendar and removes the doctor's rows without a
// day. The test declines once and then accepts, so the first half shows that asking alone changes
// nothing.
TEST_P(SyncRun, InitDeletesOnlyTheProgramsEventsAndTheRunningDoctorsRows) {
    const qint64 mine = book(1, kMonday, alpha, QStringLiteral("mine"));
    ASSERT_TRUE(sync(alpha).completed);
    // Added after the run, so this event has no record id and stands for something the doctor
    // entered personally. A run of the normal kind would have imported it.
    const QString own = calendar.addEvent(kAlphaAccount, FakeGoogleCalendar::allDay(QStringLiteral("birthday"),
                                                                                    QStringLiteral("2026-11-05"),
                                                                                    QStringLiteral("2026-11-06")));
    // A missing day exists in two forms, NULL and empty text, and the two inserts use one each.
    // They are written as plain SQL because the rows need a state without a date.
    run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes) VALUES (1, NULL, ?, 'no day')"), {alpha});
    run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes) VALUES (1, '', ?, 'no day')"), {beta});
    const qint64 betaNoDay = agenda().last().id;
    const QString mineEvent = agendaRow(mine)->googleId;

    // Declined: nothing happens and no log row stays.
    testenv::expectModal([](QDialog& dialog) {
        // Two events are live at this point, yet the question has to speak of 1, since the
        // birthday does not carry a record id.
        EXPECT_TRUE(static_cast<QMessageBox&>(dialog).text().startsWith(
            QString::fromUtf8("Στο Google Calendar υπάρχει 1 εγγραφή οι οποίες θα διαγραφούν")))
            << "counts the program's events only";
        return testenv::clickButton(QMessageBox::No)(dialog);
    });
    // The second argument is the kind of run, and 2 is Init. The same number appears as LTypeId in
    // the log query that follows.
    EXPECT_FALSE(sync(alpha, 2).completed);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LTypeId = 2")).toInt(), 0);
    EXPECT_EQ(calendar.liveEvents(kAlphaAccount).size(), 2);

    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    ASSERT_TRUE(sync(alpha, 2).completed);
    EXPECT_EQ(calendar.event(kAlphaAccount, mineEvent).value(QStringLiteral("status")).toString(),
              QStringLiteral("cancelled"));
    EXPECT_EQ(calendar.event(kAlphaAccount, own).value(QStringLiteral("status")).toString(),
              QStringLiteral("confirmed"))
        << "the doctor's own event is not the program's to delete";
    // The row itself survives and loses its link to the cancelled event. The comment and the day
    // it was booked for are not part of what Init removes.
    EXPECT_TRUE(agendaRow(mine)->googleId.isEmpty());
    // Both forms have to be asked for, because in SQL a comparison with empty text does not match
    // NULL.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE DoctorID = ? AND (ADate IS NULL OR ADate = '')"),
                    {alpha})
                  .toInt(),
              0);
    EXPECT_TRUE(agendaRow(betaNoDay)) << "another doctor's dateless row stays";
}

// The sign-in succeeds, but with an account other than the one set for the doctor. Without this
// check the doctor's appointments would be written into somebody else's calendar.
TEST_P(SyncRun, AWrongAccountIsRefusedAndNoTokenIsStored) {
    auth.signedInEmail = QStringLiteral("someone.else@example.com");
    book(1, kMonday, alpha, QStringLiteral("x"));
    testenv::expectModal([](QDialog& dialog) {
        // The whole text is compared, including the account that should have been used, so the
        // user learns which one to choose.
        EXPECT_EQ(static_cast<QMessageBox&>(dialog).text(),
                  QString::fromUtf8("Κάνατε authorization σε λάθος λογαριασμό. Πρέπει να κάνετε authorization στον "
                                    "λογαριασμό του χρήστη \"doctor.alpha@example.com\"\n\nΔεν μπορεί να εκτελεστεί η "
                                    "διαδικασία συγχρονισμού"));
        return testenv::clickButton(QMessageBox::Ok)(dialog);
    });
    const googlesync::SyncRunOutcome refused = sync(alpha);
    // Logged in and yet not completed: the provider did grant access, and the refusal comes from
    // comparing the account afterwards.
    EXPECT_TRUE(refused.loggedIn);
    EXPECT_FALSE(refused.completed);
    // A stored token would be used silently by the next run, and the wrong account would then be
    // taken without the browser ever asking.
    EXPECT_TRUE(value(QStringLiteral("SELECT GoogleSyncRefreshToken FROM Doctor WHERE BaId = ?"), {alpha})
                    .toString()
                    .isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog")).toInt(), 0) << "refused before any work";
    EXPECT_TRUE(calendar.liveEvents(kAlphaAccount).isEmpty());
}

// Every Google address the installation may set is https: one that is not
// is refused with a message naming it, before the browser, the token
// endpoint or a service is asked anything.
TEST_P(SyncRun, AGoogleAddressThatIsNotHttpsIsRefusedBeforeAnythingIsSent) {
    // A plain HTTP server that would answer any request. Its address is the one configured below,
    // so its count of connections shows whether anything was sent before the check.
    FakeHttpServer plain = FakeHttpServer::answering({"Content-Type: application/json"}, "{}");
    book(1, kMonday, alpha, QStringLiteral("x"));
    // Each setting is made wrong on its own while the other four stay valid, so every one of them
    // has to be checked for itself.
    for (const char* name : {"GoogleAuthUrl", "GoogleTokenUrl", "GoogleUserInfoUrl", "GoogleCalendarUrl",
                             "GoogleDriveUrl"}) {
        SCOPED_TRACE(name);
        // Kept to be put back at the end of the pass. Otherwise the next pass would have two wrong
        // settings, and the message could name the earlier one.
        const QString kept = VELTOGETSTRREGISTRYVALUE(QLatin1String(name));
        VELTOSETSTRREGISTRYVALUE(QLatin1String(name), plain.url(QStringLiteral("/v3")).toString());
        const QString told = QString::fromUtf8("Η ρύθμιση \"%1\" δεν είναι διεύθυνση https: ").arg(QLatin1String(name)) +
                             plain.url(QStringLiteral("/v3")).toString();
        testenv::expectModal([told](QDialog& dialog) {
            EXPECT_TRUE(static_cast<QMessageBox&>(dialog).text().startsWith(told))
                << static_cast<QMessageBox&>(dialog).text().toStdString();
            return testenv::clickButton(QMessageBox::Ok)(dialog);
        });
        const googlesync::SyncRunOutcome refused = sync(alpha);
        // Unlike the refusal of a wrong account, this one comes before the sign-in, so loggedIn is
        // false as well.
        EXPECT_FALSE(refused.loggedIn);
        EXPECT_FALSE(refused.completed);
        VELTOSETSTRREGISTRYVALUE(QLatin1String(name), kept);
    }
    // Counted after all five passes. The plain server and both fakes must have seen nothing, so
    // neither the wrong address nor the valid ones were contacted.
    EXPECT_EQ(plain.connections(), 0);
    EXPECT_TRUE(auth.browsed().isEmpty());
    EXPECT_TRUE(auth.tokenRequests().isEmpty());
    EXPECT_TRUE(calendar.calls().isEmpty());
}

// Follows the refresh token over three runs by counting how often the browser was opened: once for
// the first sign-in, not at all while the token is honoured, and once more after it is revoked.
TEST_P(SyncRun, TheRefreshTokenIsKeptSealedAndSparesTheBrowserNextTime) {
    book(1, kMonday, alpha, QStringLiteral("x"));
    ASSERT_TRUE(sync(alpha).completed);
    ASSERT_EQ(auth.browsed().size(), 1);
    // The column as it stands in the database, to be compared with the token that
    // VELTOGOOGLESYNC_GETUSERTOKENS gives back for the same doctor.
    const QString column =
        value(QStringLiteral("SELECT GoogleSyncRefreshToken FROM Doctor WHERE BaId = ?"), {alpha}).toString();
    QString refresh;
    QString access;
    VELTOGOOGLESYNC_GETUSERTOKENS(alpha, access, refresh);
    // Makes sure that the text read back is a token the provider really issued. The check that the
    // column does not contain it would mean little with some other text.
    ASSERT_TRUE(auth.knowsRefreshToken(refresh));
    EXPECT_FALSE(column.contains(refresh)) << "never in clear in the database";
    // Opening the stored value for a different doctor gives nothing, so copying it into another
    // doctor's row does not carry the access along.
    EXPECT_TRUE(googlesync::openRefreshToken(column, beta).isEmpty()) << "bound to its doctor";

    ASSERT_TRUE(sync(alpha).completed);
    EXPECT_EQ(auth.browsed().size(), 1) << "the refresh grant, no browser";
    // A token the provider no longer honours: the browser again.
    auth.revokeRefreshToken(refresh);
    // A refused refresh token does not fail the run. It falls back to the browser sign-in and
    // still completes.
    ASSERT_TRUE(sync(alpha).completed);
    EXPECT_EQ(auth.browsed().size(), 2);
}

// Runs every test of the suite once for each data source. The value is what GetParam returns, and
// the name function puts the source into the test's name.
INSTANTIATE_TEST_SUITE_P(Servers, SyncRun, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

// Listing follows page tokens supplied by the server, so a server that keeps handing them out
// could hold a run for ever or fill its memory. Each case reaches one of the limits and expects an
// error naming it.
TEST(GoogleCalendarComponent, AListingOfEventsEndsAtARepeatedTokenItsPageBoundOrWhatItsPagesHoldTogether) {
    FakeGoogleAuth auth;
    FakeGoogleCalendar calendar{auth};
    calendar.addCalendar(kAlphaAccount);
    for (int i = 0; i < 30; ++i)
        calendar.addEvent(kAlphaAccount, FakeGoogleCalendar::timed(QStringLiteral("event %1").arg(i),
                                                                   QStringLiteral("2026-10-26T10:00:00+02:00"),
                                                                   QStringLiteral("2026-10-26T10:30:00+02:00")));
    struct Case {
        // Serves twice, as the trace of the case and as the piece of text that lastError has to
        // contain, so it shows that the intended limit ended the listing and not another.
        const char* why;
        FakeGoogleCalendar::Paging paging;
        int pagePadding;
        int pageLimit;
        int maxPages;
        qint64 maxBytes;
        qint64 maxEntries;
    };
    // Supplies the usual values for the limits a case does not test, so those stay out of the way.
    const GoogleEndpoints defaults;
    // In the byte case, five pages with 8 KB of padding each already fill the 40 KB, and their
    // real content takes them past it, long before 400 pages. In the entry case two events come
    // per page: five pages make 10, and the sixth brings 12.
    const Case cases[] = {
        {"a page token twice", FakeGoogleCalendar::Paging::Repeating, 0, 2500, 20, defaults.maxListBytes,
         defaults.maxListEntries},
        {"passed 20 pages", FakeGoogleCalendar::Paging::Endless, 0, 2500, 20, defaults.maxListBytes,
         defaults.maxListEntries},
        // Pages each well within the reply's bound, past the listing's together.
        {"passed 40960 bytes", FakeGoogleCalendar::Paging::Endless, 8 * 1024, 2500, 400, 40 * 1024,
         defaults.maxListEntries},
        {"passed 10 entries", FakeGoogleCalendar::Paging::Honest, 0, 2, 400, defaults.maxListBytes, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        calendar.paging = c.paging;
        calendar.pagePadding = c.pagePadding;
        calendar.pageLimit = c.pageLimit;
        calendar.clearCalls();
        GoogleEndpoints endpoints;
        endpoints.calendarApi = calendar.calendarApi();
        // The fake calendar uses its own certificate, so the client has to be given the file to
        // verify it against.
        endpoints.caFile = FakeTlsServer::certificateFile();
        endpoints.timeoutMs = 10000;
        endpoints.maxListPages = c.maxPages;
        endpoints.maxListBytes = c.maxBytes;
        endpoints.maxListEntries = c.maxEntries;
        // A new component for each case, so pages, bytes and entries counted in one listing do not
        // carry over into the next.
        VELTOGOOGLEINTEGRATORCALENDAR component(endpoints);
        component.Authorization = auth.issueAccessToken(kAlphaAccount);
        component.setCalendar(kAlphaAccount);
        // The run's loop: page after page while a marker is given.
        int listed = 0;
        bool ok = true;
        // Each call fetches one page, and a marker left afterwards says that there is more. The
        // limit of 1500 belongs to the test: it ends the loop should none of the component's own
        // limits do so, and lies above all the page limits used here.
        do {
            ok = component.ListEvents();
            ++listed;
        } while (ok && !component.EventMarker().isEmpty() && listed < 1500);
        // Reaching a limit is a failure, not a shorter listing. A listing cut short without notice
        // would make the missing events look deleted on the phone.
        EXPECT_FALSE(ok);
        // The number of requests stays within the page limit, so the page that would go beyond it
        // is not even asked for.
        EXPECT_LE(calendar.calls().size(), endpoints.maxListPages);
        EXPECT_TRUE(component.lastError().contains(QLatin1String(c.why))) << component.lastError().toStdString();
        // The marker is cleared on failure, so a caller that looks at the marker alone also stops.
        EXPECT_TRUE(component.EventMarker().isEmpty());
        EXPECT_EQ(component.EventCount(), 0) << "the page past the bound is not kept";
    }
}
