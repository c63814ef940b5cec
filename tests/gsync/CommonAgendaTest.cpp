// The agenda as the editions of the common layout keep it (a status, a
// linked record of a kind, external records such as court hearings), on
// SQLite and PostgreSQL: the statements the engine builds on either layout,
// the rows a run reads and clears, the rules of external records and linked
// records, and runs against the fake Google servers.
#include <gtest/gtest.h>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "gsync/GoogleAgendaRows.h"
#include "gsync/GoogleLinkedRecords.h"
#include "gsync/GsyncFixture.h"
#include "platform/google/GoogleCalendarClient.h"

namespace {

const QDate kCommonDay(2026, 10, 26);  // the clock starts on 20 October 2026
const QDate kCommonPast(2026, 10, 12);

// The application object of an edition that keeps the other registers: the
// kinds of external record it synchronises, its court hearings' kinds, and
// the texts of its linked-record lookups ("LOOKUP/id").
class CommonApplication : public testenv::TestApplication {
public:
    QList<qint64> RUNVELTOGETCURRENTEXTLINKIDLIST() const override { return externalKinds; }
    QString GETCASEDIKASEIDOS(qint64 kind) const override { return hearingKinds.value(kind); }
    QString linkedRecordText(const QString& lookup, qint64 id, QObject*) const override {
        return texts.value(lookup + QLatin1Char('/') + QString::number(id));
    }
    QList<qint64> externalKinds;
    QHash<qint64, QString> hearingKinds;
    QHash<QString, QString> texts;
};

// A row of the common layout.
struct CommonRow {
    QDate date;
    QString from;
    QString to;
    qint64 status = 2;
    QString notes;
    qint64 linkId = 0;
    qint64 company = 0;
    qint64 extLink = 0;
    qint64 extRec = 0;
    QString googleId;
};

class CommonAgenda : public GsyncFixture {
protected:
    void SetUp() override {
        GsyncFixture::SetUp();
        if (HasFatalFailure())
            return;
        app.doctorId = alpha;
        AppSettings.applicationId = 2;
    }
    void TearDown() override {
        AppSettings.applicationId = 14;
        GLFORCEENGLISH = false;
        GsyncFixture::TearDown();
    }

    qint64 bookCommon(const CommonRow& r, qint64 doctor = 0) {
        run(QStringLiteral("INSERT INTO Ajenda (ADate, ATimeFrom, ATimeUpTo, AStatusId, DoctorID, Notes, LinkId, "
                           "ACompanyID, ExtLinkID, ExtRecID, AGoogleId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.date.isValid() ? QVariant(DATE2SQL(r.date)) : QVariant(), r.from, r.to, r.status,
             doctor ? doctor : alpha, r.notes, r.linkId, r.company, r.extLink, r.extRec, r.googleId});
        return value(QStringLiteral("SELECT MAX(ID) FROM Ajenda")).toLongLong();
    }
    static QVariant column(qint64 id, const char* name) {
        return value(QStringLiteral("SELECT %1 FROM Ajenda WHERE ID = ?").arg(QLatin1String(name)), {id});
    }
    // The keys of the rows an engine of the doctor reads.
    QList<qint64> readKeys(bool appointments = true, bool allDay = true) {
        VELTOGOOGLECALENDARAPI engine(nullptr, kAlphaAccount, QString(), alpha, appointments, allDay);
        EXPECT_TRUE(engine.RETRIEVELOCALEVENTS());
        QList<qint64> keys;
        for (const AgendaSyncRow& row : engine.localRows())
            keys << row.id;
        return keys;
    }
    qint64 hearing(qint64 kind, bool outside) {
        run(QStringLiteral("INSERT INTO CaDikas (DiEidos, DiEktos) VALUES (?, ?)"), {kind, outside ? 1 : 0});
        return value(QStringLiteral("SELECT MAX(DiID) FROM CaDikas")).toLongLong();
    }

    CommonApplication app;
};

QJsonObject commonEvent(const FakeGoogleCalendar& calendar, const QString& id) {
    return calendar.event(kAlphaAccount, id);
}

} // namespace

// The statements of either layout bind what they are given: apostrophes and
// a comment holding WHERE are stored as typed, a record id that is no number
// leaves the key to the check, the key decides the row only within the
// running doctor's rows, and an empty comment is the empty text.
TEST_P(CommonAgenda, TheStatementsBindTheirValuesAndKeepToTheDoctorsRows) {
    const qint64 betas = bookCommon({kCommonDay, {}, {}, 1, QStringLiteral("beta's"), 0, 0, 0, 0, {}}, beta);
    for (const int edition : {2, 14}) {
        SCOPED_TRACE(edition);
        AppSettings.applicationId = edition;
        const bool common = edition == 2;
        VELTOGOOGLECALENDARAPI engine(nullptr, kAlphaAccount, QString(), alpha, true, true);
        ASSERT_EQ(engine.LCOMMONAJENDAUSED, common);
        EXPECT_EQ(engine.GETVELTOFIELDNAME_CONTACTID(), common ? QStringLiteral("ACompanyID") : QStringLiteral("ACode"));

        const qint64 key = engine.VELTOAJENDA_INSERTRECORD(engine.VELTOAJENDA_CREATEINSERTSTATEMENT(
            kCommonDay, QStringLiteral(" 10:00 "), QStringLiteral("10:30"), 2, QStringLiteral(" O'Brien "),
            QStringLiteral("it's'); DROP TABLE Ajenda; --"), QStringLiteral(" ev'1 ")));
        ASSERT_GT(key, 0);
        EXPECT_EQ(column(key, "Notes").toString(), QStringLiteral("O'Brien\r\nit's'); DROP TABLE Ajenda; --"));
        EXPECT_EQ(column(key, "AGoogleId").toString(), QStringLiteral("ev'1"));
        EXPECT_EQ(column(key, "ATimeFrom").toString(), QStringLiteral("10:00"));
        EXPECT_EQ(column(key, "DoctorID").toLongLong(), alpha);
        EXPECT_EQ(column(key, "ACompanyID").toLongLong(), common ? -1 : 0) << "the layout's marker of Google's rows";
        EXPECT_EQ(column(key, "ACode").toLongLong(), common ? 0 : -1);
        EXPECT_EQ(column(key, "AStatusId").toLongLong(), common ? 2 : 0);

        struct Case {
            const char* what;
            QString keyText;
            qint64 checkedWith;
            QString comment;
            bool completed;
            qint64 changed; // the row that took the values (0: none)
        };
        const Case cases[] = {
            {"an event without a record id", QString(), key, QStringLiteral("one"), true, key},
            {"its own key", QString::number(key), 999, QStringLiteral("two"), false, key},
            {"a record id that is no number", QStringLiteral("5 OR 1=1"), key, QStringLiteral("three"), true, key},
            {"WHERE in the comment", QString(), key, QStringLiteral("moved WHERE ID = 1"), true, key},
            {"another doctor's row", QString::number(betas), key, QStringLiteral("four"), false, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            bool completed = !c.completed;
            const AgendaStatement edit = engine.VELTOAJENDA_CHECKEDITSTATEMENT(
                c.checkedWith,
                engine.VELTOAJENDA_CREATEEDITSTATEMENT(c.keyText, kCommonDay.addDays(1), QString(), QString(), 1,
                                                       c.comment, QStringLiteral("ev1")),
                completed);
            EXPECT_EQ(completed, c.completed);
            ASSERT_TRUE(engine.VELTOAJENDA_EDITRECORD(0, edit));
            EXPECT_EQ(column(key, "Notes").toString() == c.comment, c.changed == key);
            EXPECT_EQ(column(betas, "Notes").toString(), QStringLiteral("beta's"));
        }
        EXPECT_EQ(SQL2DATE(column(key, "ADate")), kCommonDay.addDays(1));
        EXPECT_EQ(column(key, "AStatusId").toLongLong(), common ? 1 : 0);
        EXPECT_FALSE(engine.VELTOAJENDA_EDITRECORD(
            0, engine.VELTOAJENDA_CREATEEDITSTATEMENT(QString(), kCommonDay, QString(), QString(), 1, QStringLiteral("x"),
                                                      QString())))
            << "an edit that names no row is refused";

        const qint64 blank = engine.VELTOAJENDA_INSERTRECORD(
            engine.VELTOAJENDA_CREATEINSERTSTATEMENT(kCommonDay, QString(), QString(), 1, QStringLiteral("  "),
                                                     QString(), QStringLiteral("ev2")));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ID = ? AND Notes = ''"), {blank}).toInt(), 1)
            << "the empty text, not NULL";
        ASSERT_TRUE(engine.VELTOAJENDA_CLEARGOOGLEID_FORSELECTEDUSER(blank));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ID = ? AND AGoogleId = ''"), {blank}).toInt(), 1);
        ASSERT_TRUE(engine.VELTOAJENDA_DELETERECORD(betas));
        EXPECT_TRUE(agendaRow(betas)) << "another doctor's row stays";
    }
}

// The rows a run reads: in the common layout the plain ones (and only the
// timed ones when entries of the whole day are not synchronised), and in
// edition 2 those of today on of the external records its application
// object names; the patient's layout reads every dated row of the doctor.
// Clearing the rows read clears exactly those.
TEST_P(CommonAgenda, TheRowsReadAreTheLayoutsAndClearingThemTouchesNoOther) {
    app.externalKinds = {1, -4, 1};
    const qint64 timed = bookCommon({kCommonDay, "10:00", "10:30", 2, "timed", 0, 0, 0, 0, "g1"});
    const qint64 allDay = bookCommon({kCommonDay, {}, {}, 1, "all day", 0, -1, 0, 0, "g2"});
    const qint64 external = bookCommon({kCommonDay, "09:00", "09:30", 2, "register", 0, 0, 1, 0, "g3"});
    const qint64 pastExternal = bookCommon({kCommonPast, {}, {}, 1, "old register", 0, 0, 1, 0, "g4"});
    const qint64 court = bookCommon({kCommonDay, {}, {}, 1, "hearing", 0, 0, 2, 0, "g5"});
    const qint64 betas = bookCommon({kCommonDay, {}, {}, 1, "beta's", 0, 0, 0, 0, "g6"}, beta);
    const qint64 undated = bookCommon({QDate(), {}, {}, 1, "no day", 0, 0, 0, 0, "g7"});

    EXPECT_EQ(readKeys(), (QList<qint64>{timed, allDay, external}));
    EXPECT_EQ(readKeys(true, false), (QList<qint64>{timed, external})) << "the timed plain rows";
    AppSettings.applicationId = 3;
    EXPECT_EQ(readKeys(), (QList<qint64>{timed, allDay})) << "edition 3 asks for no external record";
    AppSettings.applicationId = 14;
    EXPECT_EQ(readKeys(), (QList<qint64>{pastExternal, timed, allDay, external, court}));
    AppSettings.applicationId = 2;

    VELTOGOOGLECALENDARAPI engine(nullptr, kAlphaAccount, QString(), alpha, true, true);
    ASSERT_TRUE(engine.RETRIEVELOCALEVENTS());
    EXPECT_TRUE(engine.VELTOAJENDA_ISRECORDFROMGOOGLE(allDay));
    EXPECT_FALSE(engine.VELTOAJENDA_ISRECORDFROMGOOGLE(timed));
    EXPECT_FALSE(engine.VELTOAJENDA_ISRECORDFROMGOOGLE(pastExternal)) << "not among the rows read";
    EXPECT_FALSE(engine.CLEARGOOGLEIDFROMLOCALRECORD(pastExternal));
    EXPECT_EQ(column(pastExternal, "AGoogleId").toString(), QStringLiteral("g4"));
    ASSERT_TRUE(engine.CLEARGOOGLEIDFROMLOCALRECORD(timed));
    EXPECT_EQ(column(timed, "AGoogleId").toString(), QString());

    ASSERT_TRUE(engine.CLEARGOOGLEIDFROMLOCALDATA());
    for (const AgendaSyncRow& row : engine.localRows())
        EXPECT_TRUE(row.googleId.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE AGoogleId = ''")).toInt(), 3)
        << "the empty text, not NULL";
    for (const auto& [id, kept] : {std::pair{pastExternal, "g4"}, std::pair{court, "g5"}, std::pair{betas, "g6"},
                                   std::pair{undated, "g7"}})
        EXPECT_EQ(column(id, "AGoogleId").toString(), QLatin1String(kept));
}

// External rows (common layout only) carry a prefix in their event's title
// and a colour rule, and go from Google once their day is past; a linked
// record's texts come from its register's lookups, a contact's phones from
// Phones.
TEST_P(CommonAgenda, ExternalAndLinkedRecordsGiveTheirTexts) {
    const qint64 abroad = hearing(7, true);
    const qint64 local = hearing(8, false);
    app.hearingKinds = {{7, QString::fromUtf8(" ΕΦΕΤΕΙΟ ")}, {8, QStringLiteral("  ")}};
    struct Case {
        qint64 extLink;
        qint64 extRec;
        const char* greek;
        const char* english;
        bool external;
        bool outsideSeat;
    };
    const Case cases[] = {
        {0, 0, "", "", false, false},
        {1, 0, "Δ.Ε.Τ.", "T.V.S.", true, false},
        {2, 0, "ΔΙΚΑΣΙΜΟΣ", "COURT HEARING", true, false},
        {2, abroad, "ΕΦΕΤΕΙΟ", "ΕΦΕΤΕΙΟ", true, true},
        {2, local, "ΔΙΚΑΣΙΜΟΣ", "COURT HEARING", true, false},
        {2, 999, "ΔΙΚΑΣΙΜΟΣ", "COURT HEARING", true, false},
        {3, 0, "", "", true, false},
    };
    for (const int edition : {2, 14}) {
        AppSettings.applicationId = edition;
        VELTOGOOGLECALENDARAPI engine(nullptr, kAlphaAccount, QString(), alpha, true, true);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(edition) + " " + c.english);
            AgendaSyncRow row;
            row.date = kCommonDay;
            row.extLinkId = c.extLink;
            row.extRecId = c.extRec;
            const bool common = edition == 2;
            GLFORCEENGLISH = false;
            EXPECT_EQ(engine.GETAJENDAEXTERNALRECORDPREFIX(row), common ? QString::fromUtf8(c.greek) : QString());
            GLFORCEENGLISH = true;
            EXPECT_EQ(engine.GETAJENDAEXTERNALRECORDPREFIX(row), common ? QString::fromUtf8(c.english) : QString());
            EXPECT_EQ(engine.ISAJENDAEXTERNALRECORD(row), common && c.external);
            EXPECT_EQ(engine.ISDIKASIMOS_EKTOS_EDRAS(row), common && c.outsideSeat);
        }
    }
    GLFORCEENGLISH = false;
    AppSettings.applicationId = 2;
    VELTOGOOGLECALENDARAPI engine(nullptr, kAlphaAccount, QString(), alpha, true, true);
    AgendaSyncRow row;
    for (const auto& [day, past] : {std::pair{QDate(2026, 10, 20), false}, std::pair{QDate(2026, 10, 19), true},
                                    std::pair{QDate(), true}}) {
        row.date = day;
        EXPECT_EQ(engine.MUSTDELETEEXTERNALRECORDONGOOGLE(row), past) << day.toString().toStdString();
    }
    EXPECT_EQ(engine.GETUPDATEDMINDATE(), QDate(2026, 10, 15));

    run(QStringLiteral("INSERT INTO Phones (PID, PPhone1, PPhone2, PPhone3) VALUES (7, '', ' 210 ', '694')"));
    run(QStringLiteral("INSERT INTO Phones (PID, PPhone1, PPhone2, PPhone3, PPhone4, PPhone5, PPhone6) "
                       "VALUES (8, '1', '2', '3', '4', '5', '6')"));
    app.texts = {{QStringLiteral("GETCOMPANYNAME/7"), QString::fromUtf8("ACME Α.Ε.")},
                 {QStringLiteral("GETCOMPANYADDRESS/7"), QString::fromUtf8("Οδός 1")},
                 {QStringLiteral("GETCOMPANYNAME/8"), QStringLiteral("   ")},
                 {QStringLiteral("RUNGETAJENDACASEPHONE/5"), QStringLiteral("555")},
                 {QStringLiteral("RUNGETAJENDACASENAME/5"), QStringLiteral("Case 5")}};
    EXPECT_EQ(engine.GETVELTORECORDNAME(0, 7), QString::fromUtf8("ACME Α.Ε."));
    EXPECT_EQ(engine.GETVELTORECORDPHONE(0, 7), QStringLiteral("210, 694"));
    EXPECT_EQ(engine.GETVELTORECORDADDRESS(0, 7), QString::fromUtf8("Οδός 1"));
    EXPECT_EQ(engine.GETVELTORECORDNAME(0, 8), QString()) << "a lookup of blanks";
    EXPECT_EQ(engine.GETVELTORECORDPHONE(0, 8), QStringLiteral("1, 2, 3, 4")) << "at most four phones";
    EXPECT_EQ(engine.GETVELTORECORDPHONE(0, 0), QString());
    EXPECT_EQ(engine.GETVELTORECORDPHONE(1, 5), QString()) << "this program has no cases' register";
    EXPECT_EQ(engine.GETVELTORECORDNAME(11, 5), QString()) << "a kind without lookups";
    ClassRegistry::add(QStringLiteral("CASES"), QStringLiteral("QObject"));
    EXPECT_EQ(engine.GETVELTORECORDPHONE(1, 5), QStringLiteral("555"));
    EXPECT_EQ(engine.GETVELTORECORDNAME(1, 5), QStringLiteral("Case 5"));
    EXPECT_EQ(engine.GETVELTORECORDADDRESS(1, 5), QString()) << "a case has no address lookup";
    ClassRegistry::remove(QStringLiteral("CASES"));

    AppSettings.applicationId = 14;
    VELTOGOOGLECALENDARAPI patients(nullptr, kAlphaAccount, QString(), alpha, true, true);
    EXPECT_EQ(patients.GETVELTORECORDNAME(0, 1), QString::fromUtf8("ΠΑΠΑΣ ΝΙΚΟΣ"));
    EXPECT_EQ(patients.GETVELTORECORDADDRESS(0, 1), patients.GETVELTORECORDPHONE(0, 1));
    EXPECT_EQ(patients.GETVELTORECORDPHONE(0, 1), QStringLiteral("2101234567"));
}

// A run of edition 2: each row's event is titled by its linked record (and
// the external record's prefix, in its colour), placed at the record's
// address; an external row's event is written on every run; an event of an
// external row deleted on the phone is made again while the row is to come,
// and goes from Google once the row's day is past.
TEST_P(CommonAgenda, ARunCarriesTheLinkedAndExternalRecordsToGoogle) {
    app.externalKinds = {1, 2};
    app.hearingKinds = {{7, QString::fromUtf8("ΕΦΕΤΕΙΟ")}};
    app.texts = {{QStringLiteral("GETCOMPANYNAME/7"), QString::fromUtf8("ACME Α.Ε.")},
                 {QStringLiteral("GETCOMPANYADDRESS/7"), QString::fromUtf8("Οδός 1")}};
    run(QStringLiteral("INSERT INTO Phones (PID, PPhone1) VALUES (7, '2101111111')"));
    const qint64 abroad = hearing(7, true);
    const qint64 timed = bookCommon({kCommonDay, "10:00", "10:30", 2, "meeting", 0, 7, 0, 0, {}});
    const qint64 wholeDay = bookCommon({kCommonDay, "09:00", "09:30", 1, "all day", 0, 0, 0, 0, {}});
    const qint64 halfTimed = bookCommon({kCommonDay, "15:00", "", 2, "no end", 0, 0, 0, 0, {}});
    const qint64 registered = bookCommon({kCommonDay, "11:00", "11:30", 2, "register", 0, 0, 1, 0, {}});
    const qint64 court = bookCommon({kCommonDay, "12:00", "13:00", 2, "hearing", 0, 0, 2, abroad, {}});
    const QString phone = calendar.addEvent(kAlphaAccount, FakeGoogleCalendar::timed(
                                                               QStringLiteral("Lunch"), QStringLiteral("2026-10-27T10:00:00Z"),
                                                               QStringLiteral("2026-10-27T11:00:00Z")));

    const googlesync::SyncRunOutcome first = sync(alpha);
    ASSERT_TRUE(first.completed) << first.summary.toStdString();
    const QJsonObject meeting = commonEvent(calendar, column(timed, "AGoogleId").toString());
    EXPECT_EQ(meeting.value(QStringLiteral("summary")).toString(), QString::fromUtf8("ACME Α.Ε. - (2101111111)"));
    EXPECT_EQ(meeting.value(QStringLiteral("location")).toString(), QString::fromUtf8("Οδός 1"));
    EXPECT_EQ(calendarevent::startDateTime(meeting), QStringLiteral("2026-10-26T10:00:00.000+02:00"));
    EXPECT_FALSE(meeting.contains(QStringLiteral("colorId")));
    EXPECT_TRUE(calendarevent::isAllDay(commonEvent(calendar, column(wholeDay, "AGoogleId").toString())))
        << "a status other than 2 is an entry of the whole day, hours or not";
    EXPECT_TRUE(calendarevent::isAllDay(commonEvent(calendar, column(halfTimed, "AGoogleId").toString())))
        << "an appointment without its end";
    const QString registerEvent = column(registered, "AGoogleId").toString();
    EXPECT_EQ(commonEvent(calendar, registerEvent).value(QStringLiteral("summary")).toString(),
              QString::fromUtf8("<Δ.Ε.Τ.>"));
    EXPECT_EQ(commonEvent(calendar, registerEvent).value(QStringLiteral("colorId")).toString(), QStringLiteral("5"));
    const QString courtEvent = column(court, "AGoogleId").toString();
    EXPECT_EQ(commonEvent(calendar, courtEvent).value(QStringLiteral("summary")).toString(), QString::fromUtf8("<ΕΦΕΤΕΙΟ>"));
    EXPECT_EQ(commonEvent(calendar, courtEvent).value(QStringLiteral("colorId")).toString(), QStringLiteral("6"))
        << "a hearing outside the seat";
    const qint64 imported = value(QStringLiteral("SELECT ID FROM Ajenda WHERE AGoogleId = ?"), {phone}).toLongLong();
    ASSERT_GT(imported, 0);
    EXPECT_EQ(column(imported, "ACompanyID").toLongLong(), agendasync::kFromGoogle);
    EXPECT_EQ(column(imported, "ACode").toLongLong(), 0);
    EXPECT_EQ(column(imported, "AStatusId").toLongLong(), 2);
    EXPECT_EQ(column(imported, "Notes").toString(), QStringLiteral("Lunch"));

    // Nothing changed: only the external rows' events are written again (an
    // appointment without its end is compared as the entry of the whole day
    // it was sent as).
    calendar.clearCalls();
    ASSERT_TRUE(sync(alpha).completed);
    QStringList written;
    for (const FakeGoogleCalendar::Call& call : calendar.calls())
        if (call.method != "GET")
            written << call.path.section(QLatin1Char('/'), -1);
    written.sort();
    QStringList external{registerEvent, courtEvent};
    external.sort();
    EXPECT_EQ(written.join(QLatin1Char(' ')), external.join(QLatin1Char(' ')));

    // On the phone: the register's event is deleted, the imported one becomes
    // an entry of the whole day.
    calendar.removeEvent(kAlphaAccount, registerEvent);
    calendar.changeEvent(kAlphaAccount, phone,
                         {{QStringLiteral("start"), QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-10-28")}}},
                          {QStringLiteral("end"), QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-10-29")}}}});
    ASSERT_TRUE(sync(alpha).completed);
    const QString again = column(registered, "AGoogleId").toString();
    EXPECT_NE(again, registerEvent) << "the register's row is to come: a new event";
    EXPECT_EQ(commonEvent(calendar, again).value(QStringLiteral("summary")).toString(), QString::fromUtf8("<Δ.Ε.Τ.>"));
    EXPECT_EQ(column(imported, "AStatusId").toLongLong(), 1);
    EXPECT_EQ(SQL2DATE(column(imported, "ADate")), QDate(2026, 10, 28));
    EXPECT_TRUE(column(imported, "ATimeFrom").toString().trimmed().isEmpty());

    // The day is past: the external records' events go, their rows stay.
    clock.set(QDateTime(QDate(2026, 10, 27), QTime(9, 0), QTimeZone(QByteArrayLiteral("Europe/Athens"))));
    ASSERT_TRUE(sync(alpha).completed);
    for (const QString& id : {again, courtEvent})
        EXPECT_EQ(commonEvent(calendar, id).value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(commonEvent(calendar, column(timed, "AGoogleId").toString()).value(QStringLiteral("status")).toString(),
              QStringLiteral("confirmed"));
    EXPECT_EQ(column(court, "Notes").toString(), QStringLiteral("hearing"));
}

INSTANTIATE_TEST_SUITE_P(Servers, CommonAgenda, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
