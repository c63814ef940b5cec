/*
 * Runs one synchronisation between a doctor's agenda and Google calendar: log-in, the reading of
 * the events, the order of the two steps, the writes to single events, and the progress and result
 * texts. LOGIN has to come first, because it puts the authorization on the owner's calendar
 * component and keeps the tokens that RETRIEVEGOOGLEEVENTS stores later. SYNCPROCEDURE then reads
 * Google, reads the agenda and runs the two steps, each stage only if the one before succeeded.
 * The stages share the event tables, the counters and m_error, and m_error supplies the reason
 * given in the failure summary.
 */
#include "gsync/GoogleCalendarApi.h"

#include <QLabel>
#include <QLocale>

#include "core/AppSettings.h"
#include "core/EditionFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "gsync/GoogleAuthorization.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleEventTexts.h"
#include "gsync/GoogleLegacyFeed.h"
#include "gsync/GoogleSyncClock.h"
#include "gsync/GoogleSyncConfig.h"
#include "gsync/GoogleSyncLog.h"
#include "gsync/GoogleSyncState.h"
#include "gsync/GoogleSyncStamps.h"
#include "gsync/GoogleSyncUsers.h"
#include "platform/google/GoogleOAuth.h"
#include "platform/http/HttpSession.h"
#include "sql/SqlConnection.h"

namespace {

// Joins the lines of the messages, and is also the exact sequence CREATEPROGRESSRECORDINFOTEXT
// turns into a blank; a lone line feed in a comment is left as it is.
const QString kApiCrLf = QStringLiteral("\r\n");

} // namespace

// The owner and its calendar component are held as plain pointers and not owned, so both must
// outlive the engine. A null owner is accepted and leaves OGOOGLECALENDAR null; SYNCPROCEDURE then
// stops in RETRIEVEGOOGLEEVENTS, before the event writes, which use the pointer without a test.
VELTOGOOGLECALENDARAPI::VELTOGOOGLECALENDARAPI(GoogleSyncOwner* owner, const QString& account,
                                               const QString& password, qint64 userId, bool syncAppointments,
                                               bool syncAllDay, const QString& accessToken,
                                               const QString& refreshToken)
    : CUSERPASSWORD(password), OOWNER(owner), OGOOGLECALENDAR(owner ? owner->ODCGCALENDAR() : nullptr),
      CUSERACCOUNT(account), CUSERACCESSTOKEN(accessToken), CUSERREFRESHTOKEN(refreshToken),
      NLOCALUSERID(userId), LSYNCRANTEVOU(syncAppointments), LSYNCALLDAY(syncAllDay) {
    // Must be set before CREATELOCALSQLSELECT below, because the statement built there depends on
    // the layout.
    LCOMMONAJENDAUSED =
        AppSettings.applicationId == edition::kPractice2 || AppSettings.applicationId == edition::kParams3;
    // The day is taken once, so DTODAY stays the same in a run that passes midnight, while
    // GETTODAY reads the clock again at each call.
    DTODAY = GETTODAY();
    // The older feed's path: its tag names and its client (it sends nothing).
    CGOOGLESERVER = googlesync::kLegacyFeedHost;
    CGOOGLEFOLDER = QStringLiteral("/calendar/feeds/") + account + QStringLiteral("/private/full");
    XMLPREPAREGOOGLETAGNAMES();
    OHTTP = std::make_unique<CHTTP>(QStringLiteral("Velto Google Calendar Sync"));
    CREATEGOOGLEDATASERVERS();
    CREATELOCALSQLSELECT();
    PREPAREHTMLCHARSARRAY();
}

// Defaulted here and not in the header, where CHTTP is only declared: the unique_ptr needs the
// complete type to delete it.
VELTOGOOGLECALENDARAPI::~VELTOGOOGLECALENDARAPI() = default;

QDate VELTOGOOGLECALENDARAPI::GETTODAY() const {
    return googlesync::now().date();
}

// Counts from the day fixed at construction, not from the clock: an engine made on the 12th gives
// the 7th, even if asked after midnight.
QDate VELTOGOOGLECALENDARAPI::GETUPDATEDMINDATE() const {
    return DTODAY.addDays(-5);
}

// Also empties OGOOGLETOTALENTRIES, the entries of the older feed. The counters and the agenda
// rows read are not touched.
void VELTOGOOGLECALENDARAPI::CREATEGOOGLEDATASERVERS() {
    OGOOGLETOTALENTRIES.clear();
    OGOOGLEDATA.clear();
    OGOOGLEDATADELETED.clear();
}

// Chosen anew at each call: the synchronisation's own connection while it is open, otherwise the
// application's. Don't keep the result across steps, as the choice can change when the first one
// closes.
odbc::Connection* VELTOGOOGLECALENDARAPI::connection() const {
    odbc::Connection* sync = googlesync::syncConnection();
    return sync && sync->isOpen() ? sync : appSqlConnection();
}

// Returns false in every case, so that a caller can write "call || googleFailed()" and both record
// the reason and fail. It must run right after the failing call, before another call to the
// component can change its last error.
bool VELTOGOOGLECALENDARAPI::googleFailed() {
    m_error = OGOOGLECALENDAR ? OGOOGLECALENDAR->lastError() : QStringLiteral("no calendar component");
    return false;
}

// --- log-in -----------------------------------------------------------------

bool VELTOGOOGLECALENDARAPI::LOGIN() {
    if (!googlesync::internetReachable()) {
        VELTONOINTERNETACCESSMESSAGE();
        return false;
    }
    // The new tokens go into locals first, so a failed authorization leaves CLOGIN_ACCESSTOKEN and
    // CLOGIN_REFRESHTOKEN as they were. They are not saved to the user here; RETRIEVEGOOGLEEVENTS
    // does that once the identity is confirmed.
    QString access;
    QString refresh;
    // The calendar's events only: the run needs no Drive.
    CAUTHORIZATIONKEY = OPENGOOGLEAUTHORIZATIONDIALOG(OAUTHWEBBROWSERWINDOWOWNER, 1, true, CUSERACCESSTOKEN,
                                                      CUSERREFRESHTOKEN, access, refresh);
    // An empty authorization string is the dialog's only sign of failure; the tokens are not
    // looked at.
    const bool ok = !CAUTHORIZATIONKEY.isEmpty();
    if (ok) {
        CLOGIN_ACCESSTOKEN = access;
        CLOGIN_REFRESHTOKEN = refresh;
        if (OGOOGLECALENDAR)
            OGOOGLECALENDAR->Authorization = CAUTHORIZATIONKEY;
    }
    VELTOEXECWHILEEVENT();
    return ok;
}

// --- the run ----------------------------------------------------------------

void VELTOGOOGLECALENDARAPI::showStep(const QString& greek, const QString& english) {
    if (!LEXTERNALINFOOBJECTS)
        return;
    // The labels belong to the caller's window and are QPointers, which turn null when a label is
    // destroyed, so each is tested at every use even when LEXTERNALINFOOBJECTS is set.
    if (OEXTERNALINFOTEXT1)
        OEXTERNALINFOTEXT1->setText(greekOrEnglish(greek, english));
    for (QLabel* text : {OEXTERNALINFOTEXT2.data(), OEXTERNALINFOTEXT3.data()})
        if (text)
            text->clear();
}

void VELTOGOOGLECALENDARAPI::clearTexts() {
    if (!LEXTERNALINFOOBJECTS)
        return;
    for (QLabel* text : {OEXTERNALINFOTEXT1.data(), OEXTERNALINFOTEXT2.data(), OEXTERNALINFOTEXT3.data()})
        if (text)
            text->clear();
}

// With 12 records the range is 1 to 12; a total of 0 gives 0 to 0, which is how SYNCPROCEDURE puts
// the bar back after each step.
void VELTOGOOGLECALENDARAPI::prepareProgress(quint32 total) {
    if (!LEXTERNALINFOOBJECTS || !OEXTERNALPROGRESSBAR)
        return;
    OEXTERNALPROGRESSBAR->NBARUNITSIZE = 1;
    OEXTERNALPROGRESSBAR->setRange(total ? 1 : 0, int(total));
    OEXTERNALPROGRESSBAR->setValue(0);
}

// To be called once per record, since each call advances the bar: the third of 12 shows "Record
// 3/12". A null record text keeps the third label as it is, while an empty one that is not null
// clears it.
void VELTOGOOGLECALENDARAPI::setRecordTexts(int visit, quint32 total, const QString& record) {
    if (!LEXTERNALINFOOBJECTS)
        return;
    if (OEXTERNALINFOTEXT2)
        OEXTERNALINFOTEXT2->setText(greekOrEnglish(QString::fromUtf8("Εγγραφή"), QStringLiteral("Record")) +
                                    QStringLiteral(" %1/%2").arg(visit).arg(total));
    if (OEXTERNALINFOTEXT3 && !record.isNull())
        OEXTERNALINFOTEXT3->setText(record);
    if (OEXTERNALPROGRESSBAR)
        OEXTERNALPROGRESSBAR->ADVANCEEWE();
}

// Each stage hangs on ok, so the first failure skips the rest, yet summary is filled in every
// case. The agenda is read before step 1 changes anything, and step 2 does not run after a failed
// step 1, whose finished changes are not taken back here.
bool VELTOGOOGLECALENDARAPI::SYNCPROCEDURE(int mode, int kind, QString& summary) {
    // The counters start at zero here, but the event tables do not: readEvent appends to them, and
    // they are emptied by CREATEGOOGLEDATASERVERS, called in the constructor. This fits one engine
    // object per run.
    NGOOGLETOTALENTRIES = NGOOGLENORMALENTRIES = NGOOGLEDELETEDENTRIES = 0;
    NGOOGLETOVELTONEW = NGOOGLETOVELTOEDIT = NGOOGLETOVELTODELETE = 0;
    NVELTOTOGOOGLENEW = NVELTOTOGOOGLEEDIT = NVELTOTOGOOGLEDELETE = 0;
    m_error.clear();
    showStep(QString::fromUtf8("Συλλογή αρχικών δεδομένων από Google - Παρακαλώ περιμένετε...."),
             QStringLiteral("Collecting data from Google - Please, wait...."));
    CLASTUPDATEDGOOGLEID.clear();
    bool ok = RETRIEVEGOOGLEEVENTS(mode);
    if (ok) {
        showStep(QString::fromUtf8("Συλλογή αρχικών δεδομένων από Velto - Παρακαλώ περιμένετε...."),
                 QStringLiteral("Collecting Velto data - Please, wait...."));
        ok = RETRIEVELOCALEVENTS();
    }
    // Runs after a failure too, so that no "please wait" text stays in the window.
    clearTexts();
    if (ok) {
        if (mode == 2)
            showStep(QString::fromUtf8("Βήμα-1 : Διαγραφή δεδομένων στην Google...."),
                     QStringLiteral("Step-1 : Deleting data on Google...."));
        else
            showStep(QString::fromUtf8("Βήμα-1 : Συγχρονισμός δεδομένων (Google >> Velto)...."),
                     QStringLiteral("Step-1 : Synchronizing data (Google >> Velto)...."));
        prepareProgress(NGOOGLENORMALENTRIES);
        ok = SYNCSECTIONGOOGLE(mode);
        clearTexts();
        prepareProgress(0);
    }
    if (ok) {
        if (mode == 2)
            showStep(QString::fromUtf8("Βήμα-2 : Reset δεδομένων στην Velto...."),
                     QStringLiteral("Step-2 : Reseting data on Velto...."));
        else
            showStep(QString::fromUtf8("Βήμα-2 : Συγχρονισμός δεδομένων (Velto >> Google)...."),
                     QStringLiteral("Step-2 : Synchronizing data (Velto >> Google)...."));
        prepareProgress(NLOCALTOTALENTRIES);
        ok = SYNCSECTIONLOCAL(mode);
        clearTexts();
        prepareProgress(0);
    }
    summary = SYNCRESUMEMESSAGE(ok, kind);
    return ok;
}

// The second parameter, the kind of run, has no effect on the text. m_error can be empty after a
// failure, for instance when the user declines the Init, and then the general sentence stands
// alone. In the success text the Google total is NGOOGLENORMALENTRIES, so events read as deleted
// are not in it.
QString VELTOGOOGLECALENDARAPI::SYNCRESUMEMESSAGE(bool result, int) const {
    if (!result) {
        QString text = greekOrEnglish(QString::fromUtf8("Ο συγχρονισμός με το Google Calendar απέτυχε"),
                                      QStringLiteral("The synchronization with the Google Calendar failed"));
        // What failed, in the words of Google or of the database: never a request.
        if (!m_error.isEmpty())
            text += kApiCrLf + kApiCrLf + m_error;
        return text;
    }
    return greekOrEnglish(QString::fromUtf8("Ο συγχρονισμός με το Google Calendar ολοκληρώθηκε με επιτυχία"),
                          QStringLiteral("The synchronization with the Google Calendar completed successfully")) +
           kApiCrLf + kApiCrLf + QString::fromUtf8("Πρίν τον συγχρονισμό είχαμε...") + kApiCrLf +
           QString::fromUtf8("- Συνολικές εγγραφές στο Google Calendar : ") + QString::number(NGOOGLENORMALENTRIES) +
           kApiCrLf + QString::fromUtf8("- Συνολικές εγγραφές στην Ατζέντα της Velto : ") +
           QString::number(NLOCALTOTALENTRIES) + kApiCrLf + kApiCrLf + QString::fromUtf8("Με βαση τα δεδομενα αυτά, εγιναν...") +
           kApiCrLf + QString::fromUtf8("- Στην Ατζέντα Velto -> Νέες εγγραφές ") + QString::number(NGOOGLETOVELTONEW) +
           QString::fromUtf8(", Μεταβολές ") + QString::number(NGOOGLETOVELTOEDIT) + QString::fromUtf8(", Διαγραφές ") +
           QString::number(NGOOGLETOVELTODELETE) + kApiCrLf + QString::fromUtf8("- Στο Google Calendar -> Νέες εγγραφές ") +
           QString::number(NVELTOTOGOOGLENEW) + QString::fromUtf8(", Μεταβολές ") + QString::number(NVELTOTOGOOGLEEDIT) +
           QString::fromUtf8(", Διαγραφές ") + QString::number(NVELTOTOGOOGLEDELETE);
}

// The comment is flattened before it is cut, so a line break counts as one of its 50 characters;
// the name is cut at 40. The line then reads like "Velto ID : 57, day time : name - comment".
QString VELTOGOOGLECALENDARAPI::CREATEPROGRESSRECORDINFOTEXT(qint64 id, const QDate& date, const QString& time,
                                                             const QString& name, const QString& comment) const {
    QString flat = comment;
    flat.replace(kApiCrLf, QStringLiteral(" "));
    return QStringLiteral("Velto ID : ") + QString::number(id) + QStringLiteral(", ") +
           date.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') + time + QStringLiteral(" : ") +
           name.left(40) + QStringLiteral(" - ") + flat.left(50);
}

// After this the event and row lists are empty and OHTTP is null, but the counters and m_error
// remain, so the result can still be told. The calendar component is the owner's and is left
// alone.
void VELTOGOOGLECALENDARAPI::CLOSE() {
    OHTTP.reset();
    OGOOGLEDATA.clear();
    OGOOGLEDATADELETED.clear();
    OLOCALDATA.clear();
}

// --- retrieval --------------------------------------------------------------

bool VELTOGOOGLECALENDARAPI::readEvent(int index) {
    VELTOGOOGLEINTEGRATORCALENDAR& c = *OGOOGLECALENDAR;
    // Has to come before the reads below, which all speak of the component's current event.
    c.setEventIndex(index);
    GoogleEventRow row;
    // The index counts within the listing last fetched. RETRIEVEGOOGLEEVENTS starts again from 0
    // for each page, so two rows of a run can share it; the Google id is what tells them apart.
    row.eventIndex = index;
    row.googleId = c.EventId();
    row.veltoId = c.READVELTOID();
    // An event without a start date-time has a plain date instead, and that is the test for an
    // all-day event.
    row.allDay = c.EventStartDateTime().isEmpty();
    if (row.allDay) {
        row.startDate = QDate::fromString(c.EventStartDate().left(10), Qt::ISODate);
        // Google's end of an all-day event is the day after it.
        const QDate after = QDate::fromString(c.EventEndDate().left(10), Qt::ISODate);
        // Turns the exclusive end into the last day: start on the 9th and end on the 12th give the
        // 9th to the 11th. An end that can't be read, or is not after the start, gives a one-day
        // event.
        row.endDate = after.isValid() && after > row.startDate ? after.addDays(-1) : row.startDate;
    } else {
        QString time;
        googlesync::CREATEVELTODATEANDTIME(c.EventStartDateTime(), row.startDate, time);
        // The first five characters keep hours and minutes, so "09:30:00" becomes "09:30".
        row.startTime = time.left(5);
        googlesync::CREATEVELTODATEANDTIME(c.EventEndDateTime(), row.endDate, time);
        row.endTime = time.left(5);
    }
    row.title = c.EventSummary();
    row.descript = c.EventDescription();
    row.location = c.EventLocation();
    row.puDateTime = c.EventDateCreated();
    row.upDateTime = c.EventDateUpdated();
    // Each event goes into exactly one table, so normal and deleted add up to the total: 12 events
    // with 2 of status 2 count as 10, 2 and 12.
    if (c.EventStatus() == 2) {
        OGOOGLEDATADELETED.append(row);
        ++NGOOGLEDELETEDENTRIES;
    } else {
        OGOOGLEDATA.append(row);
        ++NGOOGLENORMALENTRIES;
    }
    ++NGOOGLETOTALENTRIES;
    return true;
}

// Checks the identity, stores the tokens, then reads all pages into the tables. It needs the
// authorization LOGIN obtained.
bool VELTOGOOGLECALENDARAPI::RETRIEVEGOOGLEEVENTS(int mode) {
    const QString account = CUSERACCOUNT.trimmed();
    bool ok = OGOOGLECALENDAR && googlesync::internetReachable();
    if (!ok && LONEUSERMODE)
        VELTONOINTERNETACCESSMESSAGE();
    if (ok) {
        // The account is the one signed in (its verified e-mail), whose
        // primary calendar is the calendar synchronised.
        QString identity;
        QString why;
        // A failed identity lookup leaves its own reason in m_error for the summary and shows no
        // message box. Unlike the refusal further down, it does not set LDELETEPENDINGLOGRECORD.
        if (!GoogleOAuth::signedInEmail(googlesync::endpoints(), CAUTHORIZATIONKEY, &identity, &why)) {
            m_error = why;
            if (OOWNER)
                OOWNER->CONTROLBLINKING(false, mode);
            return false;
        }
        // Letter case and outer blanks don't matter, but an empty account is refused outright, so
        // it can't match an empty identity.
        ok = !account.isEmpty() && identity.trimmed().compare(account, Qt::CaseInsensitive) == 0;
        if (ok)
            OGOOGLECALENDAR->setCalendar(account);
    }
    // Reached only with a matching identity, so tokens of another Google account are not stored
    // under this user. If the tokens can't be saved, the run is refused as well.
    if (ok)
        ok = VELTOGOOGLESYNC_UPDATEUSERTOKENS(NLOCALUSERID, CLOGIN_ACCESSTOKEN, CLOGIN_REFRESHTOKEN);
    if (!ok) {
        LDELETEPENDINGLOGRECORD = true;
        if (OOWNER)
            OOWNER->CONTROLBLINKING(false, mode);
        // Without LONEUSERMODE the refusal opens no window; the caller learns of it from the
        // return value and the flag.
        if (LONEUSERMODE)
            MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
                   greekOrEnglish(QString::fromUtf8("Κάνατε authorization σε λάθος λογαριασμό. "
                                                    "Πρέπει να κάνετε authorization στον λογαριασμό του χρήστη \"") +
                                      account + QStringLiteral("\"") + kApiCrLf + kApiCrLf +
                                      QString::fromUtf8("Δεν μπορεί να εκτελεστεί η διαδικασία ") +
                                      (mode == 2 ? QStringLiteral("Init") : QString::fromUtf8("συγχρονισμού")),
                                  QStringLiteral("You authorize wrong account. "
                                                 "You must authorize the account of the user \"") +
                                      account + QStringLiteral("\"") + kApiCrLf + kApiCrLf +
                                      (mode == 2 ? QStringLiteral("The initialization procedure cannot be performed")
                                                 : QStringLiteral("The synchronization procedure cannot be performed"))),
                   QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    VELTOGOOGLEINTEGRATORCALENDAR& c = *OGOOGLECALENDAR;
    c.AddQueryParam(QStringLiteral("showDeleted"), QStringLiteral("false"));
    // This is the size of a page, not a limit on the run: the loop asks again until the marker is
    // empty, so 6000 events take at least three calls.
    c.AddQueryParam(QStringLiteral("maxResults"), QStringLiteral("2500"));
    do {
        // A failure on a later page fails the whole retrieval. Rows of earlier pages stay in the
        // tables, but SYNCPROCEDURE stops before either step uses them, as events not yet listed
        // would look deleted.
        if (!c.ListEvents())
            return googleFailed();
        for (int i = 0; i < c.EventCount(); ++i) {
            VELTOEXECWHILEEVENT();
            readEvent(i);
        }
    } while (!c.EventMarker().isEmpty());
    // Asked only now because the count needs every page, and still before an event or an agenda
    // row is changed. Declining sets no m_error.
    if (mode == 2 && !CONFIRMINITPROCEDUREAFTERCOUNTING()) {
        LDELETEPENDINGLOGRECORD = true;
        return false;
    }
    return true;
}

bool VELTOGOOGLECALENDARAPI::CONFIRMINITPROCEDUREAFTERCOUNTING() {
    // The events an Init deletes: those of this program.
    qint64 count = 0;
    // Events whose "VeltoID" does not read as a positive number are not the program's and are left
    // out of the count. With 30 events of which 4 carry such an id, the question speaks of 4.
    for (const GoogleEventRow& event : OGOOGLEDATA)
        if (agendasync::parseRecordId(event.veltoId) > 0)
            ++count;
    // With nothing to delete the Init goes on without a question.
    if (count == 0)
        return true;
    // Used for the plural texts in both languages, with Greek grouping: 1234 appears as 1.234.
    const QString n = QLocale(QLocale::Greek, QLocale::Greece).toString(count);
    const QString english = QStringLiteral("There ") +
                            (count == 1 ? QStringLiteral("is 1 entry ") : QStringLiteral("are ") + n + QStringLiteral(" entries ")) +
                            QStringLiteral("in Google Calendar ") + QStringLiteral("that will be deleted") + kApiCrLf + kApiCrLf +
                            QStringLiteral("Do you wish to continue with the INIT procedure ?");
    const QString greek = QString::fromUtf8("Στο Google Calendar ") +
                          (count == 1 ? QString::fromUtf8("υπάρχει 1 εγγραφή ")
                                      : QString::fromUtf8("υπάρχουν ") + n + QString::fromUtf8(" εγγραφές ")) +
                          QString::fromUtf8("οι οποίες θα διαγραφούν") + kApiCrLf + kApiCrLf +
                          QString::fromUtf8("Θέλετε σίγουρα να συνεχίσετε στην διαδικασία INIT ;");
    return MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
                  greekOrEnglish(greek, english), QStringLiteral("!"), QStringLiteral("YN"), 2, true)
        .toBool();
}

// --- Google writes ------------------------------------------------------------

namespace {

QString dayText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The event's times: an all-day event ends on the next day (Google's end is
// exclusive); a timed one whose end is not after its start ends the next day.
void setEventTimes(VELTOGOOGLEINTEGRATORCALENDAR& c, const QDate& date, const QString& start, const QString& end,
                   bool allDay) {
    // The reverse of what readEvent does: a day entry on the 9th is sent as the 9th to the 10th
    // and read back as the 9th alone.
    if (allDay) {
        c.setEventStartDate(dayText(date));
        c.setEventEndDate(dayText(date.addDays(1)));
        return;
    }
    c.setEventStartDateTime(googlesync::CREATEGOOGLEDATESTAMP(date, start));
    // The hours are compared as text, so both need two-digit hours, as in "09:00". From "23:30" to
    // "00:15" the end moves to the next day; equal hours stay on the same day.
    const bool nextDay = end.trimmed() < start.trimmed();
    c.setEventEndDateTime(googlesync::CREATEGOOGLEDATESTAMP(nextDay ? date.addDays(1) : date, end));
}

void setEventTexts(VELTOGOOGLEINTEGRATORCALENDAR& c, const QString& title, const QString& description,
                   const QString& location, bool external, bool outsideSeat) {
    c.setEventSummary(googlesync::REPLACECHARACTERSWITHISSUES(title));
    c.setEventDescription(googlesync::REPLACECHARACTERSWITHISSUES(description));
    c.setEventLocation(googlesync::REPLACECHARACTERSWITHISSUES(location));
    // outsideSeat counts only for an external record. The color is set in every case, so an event
    // that is no longer external gets 0 in place of an earlier 5 or 6.
    c.Config(external ? (outsideSeat ? QStringLiteral("EventColorId=6") : QStringLiteral("EventColorId=5"))
                      : QStringLiteral("EventColorId=0"));
}

} // namespace

bool VELTOGOOGLECALENDARAPI::EVENTINSERT(const QString& title, const QString& description, const QString& location,
                                          const QDate& date, const QString& start, const QString& end,
                                          const QString& recordId, bool allDay, QString& googleId, bool external,
                                          bool outsideSeat) {
    // Cleared first, so the id is empty after any failure and an id left from an earlier event
    // can't be taken for the new one.
    googleId.clear();
    if (!googlesync::internetReachable()) {
        VELTONOINTERNETACCESSMESSAGE();
        return false;
    }
    VELTOGOOGLEINTEGRATORCALENDAR& c = *OGOOGLECALENDAR;
    // Moves away from the listed events, so that the setters below fill a new one and do not write
    // over the event last read.
    c.setEventIndex(-1);
    setEventTimes(c, date, start, end, allDay);
    setEventTexts(c, title, description, location, external, outsideSeat);
    // The event has no Google id yet, hence the empty one: the record id is put on the current
    // event and goes out with CreateEvent. It must therefore come before that call.
    VELTOID_CREATE(recordId, QString());
    googleId = c.CreateEvent();
    return !googleId.isEmpty() || googleFailed();
}

// The record id parameter is unnamed and unused: an edit leaves the event's "VeltoID" alone, and
// giving it another takes one of the VELTOID methods.
bool VELTOGOOGLECALENDARAPI::EVENTEDIT(const QString& title, const QString& description, const QString& location,
                                        const QDate& date, const QString& start, const QString& end, const QString&,
                                        bool allDay, const QString& googleId, bool external, bool outsideSeat) {
    if (!googlesync::internetReachable()) {
        VELTONOINTERNETACCESSMESSAGE();
        return false;
    }
    VELTOGOOGLEINTEGRATORCALENDAR& c = *OGOOGLECALENDAR;
    // Makes the event current before the setters run; done the other way round, the new values
    // would go to whatever event was current before.
    if (!c.GetEvent(googleId))
        return googleFailed();
    setEventTimes(c, date, start, end, allDay);
    setEventTexts(c, title, description, location, external, outsideSeat);
    return c.UpdateEvent() || googleFailed();
}

bool VELTOGOOGLECALENDARAPI::EVENTDELETE(const QString& googleId) {
    VELTOGOOGLEINTEGRATORCALENDAR& c = *OGOOGLECALENDAR;
    // DeleteEvent takes no id and acts on the current event, so it must not run when GetEvent
    // failed. The "VeltoID" is not checked here; that the event is the program's own is for the
    // caller to establish.
    return (c.GetEvent(googleId) && c.DeleteEvent()) || googleFailed();
}

bool VELTOGOOGLECALENDARAPI::VELTOID_CREATE(const QString& recordId, const QString& googleId) {
    return OGOOGLECALENDAR->ADDVELTOID(googleId, recordId) || googleFailed();
}

bool VELTOGOOGLECALENDARAPI::VELTOID_UPDATE(const QString& recordId, const QString& googleId) {
    // The component takes the record id first here but the Google id first in ADDVELTOID. Both are
    // strings, so the compiler would not notice a swap.
    return OGOOGLECALENDAR->UPDATEVELTOID(recordId, googleId) || googleFailed();
}

bool VELTOGOOGLECALENDARAPI::__UPDATEVELTOID__(const QString& recordId, const QString& googleId) {
    VELTOGOOGLEINTEGRATORCALENDAR& c = *OGOOGLECALENDAR;
    // Loads the event, sets the id on it as the current event (hence the empty Google id) and
    // sends it back. Each call needs the one before, and the first failure ends the chain with its
    // reason kept.
    return (c.GetEvent(googleId) && c.ADDVELTOID(QString(), recordId) && c.UpdateEvent()) || googleFailed();
}

// --- log rows -----------------------------------------------------------------

qint64 VELTOGOOGLECALENDARAPI::CREATELOGRECORD(const QDate& date, const QString& time, qint64 userId, int kind,
                                               int mode, int result, const QString& message, bool appointments,
                                               bool allDay) {
    return googlesynclog::create(date, time, userId, kind, mode, result, message, appointments, allDay);
}

// The engine does not remember the log row: the caller keeps the key CREATELOGRECORD returned and
// passes it here and to DELETELOGRECORD.
bool VELTOGOOGLECALENDARAPI::UPDATELOGRECORD(qint64 logId, const QDate& date, const QString& time, int result,
                                             const QString& message, const QString& summary) {
    return googlesynclog::update(logId, date, time, result, message, summary);
}

// RETRIEVEGOOGLEEVENTS does not call this when a run is refused or an Init declined; it only sets
// LDELETEPENDINGLOGRECORD.
bool VELTOGOOGLECALENDARAPI::DELETELOGRECORD(qint64 logId) {
    return googlesynclog::remove(logId);
}
