// VELTOGOOGLECALENDARAPI's older path to the calendar: the ClientLogin
// log-in and the Atom feed of the user's private calendar. Google no longer
// runs either service, so no request leaves the program: each operation
// that would send one checks the internet first, as it always did, and then
// tells the user the service is gone. What the path does with texts (values
// found and set between tags, the request headers, the entry of a new event,
// the judgement of an answer) is kept whole: answers kept from the feed, and
// the entries of OGOOGLETOTALENTRIES, are read as they were.
#include <QLabel>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "dialogs/ProgressBars.h"
#include "gsync/GoogleCalendarApi.h"
#include "gsync/GoogleEventTexts.h"
#include "gsync/GoogleLegacyFeed.h"
#include "gsync/GoogleSyncConfig.h"
#include "gsync/GoogleSyncStamps.h"

namespace {

// Ends the header lines and also joins the parts of the entry that legacyEventEntry builds.
const QString kFeedCrLf = QStringLiteral("\r\n");
// The Google Data namespace of 2005.
const QString kFeedGdNamespace = QStringLiteral("http://schemas.google.com/g/2005");

// Passes on the result of legacyServiceGone; the feed operations below return it as their own once
// the internet check has passed.
bool feedServiceGone() {
    return googlesync::legacyServiceGone(QStringLiteral("το παλιό ημερολόγιο Google (Google Data feed)"),
                                         QStringLiteral("the old Google Calendar feed (Google Data)"));
}

// The first piece of a header block. The pieces each carry their own line end, so the builders
// below can join them without separators.
QString feedHeaderStart(const QString& key) {
    return QStringLiteral("Authorization: GoogleLogin auth=") + key + kFeedCrLf;
}

// Has to come last: the second line end makes the empty line that closes an HTTP header block, and
// a header added after it would count as body.
QString feedHeaderEnd() {
    return QStringLiteral("Accept: */*") + kFeedCrLf + kFeedCrLf;
}

const QString kFeedXmlContentType = QStringLiteral("Content-Type: text/xml;charset=\"utf-8\"") + kFeedCrLf;
const QString kFeedAtomContentType = QStringLiteral("Content-Type: application/atom+xml; charset=utf-8") + kFeedCrLf;
// In HTTP, "*" matches whatever version the server holds, so an edit or a deletion does not depend
// on the event being unchanged since it was read.
const QString kFeedIfMatch = QStringLiteral("If-Match: *") + kFeedCrLf;

// Where start and end stand in the text, compared in capitals; the end is
// sought from `endFrom` characters past the start's position. {-1, -1} when
// either is missing.
std::pair<qsizetype, qsizetype> feedFindBetween(const QString& text, const QString& start, const QString& end,
                                            qsizetype endFrom) {
    // Positions are found in the capitals and then used on the original text by the callers. This
    // holds only while FULLGREEKUPPER gives back one character for each character it gets.
    const QString upper = FULLGREEKUPPER(text);
    const qsizetype at = upper.indexOf(FULLGREEKUPPER(start));
    // An empty start would be found at position 0, so it is treated as missing; the same goes for
    // an empty end below.
    if (at < 0 || start.isEmpty())
        return {-1, -1};
    const qsizetype to = upper.indexOf(FULLGREEKUPPER(end), at + endFrom);
    if (to < 0 || end.isEmpty())
        return {-1, -1};
    return {at, to};
}

// The text after the last "/" (the whole text without one).
QString feedAfterLastSlash(const QString& text) {
    // Without a slash lastIndexOf gives -1, so the cut begins at 0. A text that ends in a slash
    // gives an empty result.
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

// The date of a feed stamp "yyyy-mm-ddThh:mm...": characters 9-10, 6-7, 1-4.
QDate feedStampDate(const QString& stamp) {
    // For "2011-03-05T10:30" the parts are 2011, 03 and 05. An empty or cut stamp gives zeros, and
    // QDate then holds an invalid date instead of failing.
    return QDate(stamp.mid(0, 4).toInt(), stamp.mid(5, 2).toInt(), stamp.mid(8, 2).toInt());
}

QString feedText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

// How the response check ends: done, failed (with its detail), or one of
// the failures whose message says more.
enum class FeedOutcome { Done, Failed, WrongAccount, MayBeDeleted, InvalidCharacters, Unexpected };

// The question the check asks of an unclear answer: Yes counts it failed.
bool feedAskFailed(const QString& title, const QString& shown) {
    return MSGBOX(title, shown, QStringLiteral("?"), QStringLiteral("YN"), 2).toBool();
}

} // namespace

// XMLERRORCHECK shows this in place of its general message when the answer speaks of bad
// authentication.
void VELTOSHOWMESSAGEWRONGGOOGLESYNCACCOUNTORPASSWORD() {
    MSGBOX(feedText("Πληροφορία", "Information"),
           feedText("O λογαριασμός Google και/ή το password του χρήστη είναι λάθος. "
                "Ενημερώστε σωστά τα στοιχεία λογαριασμού Google του χρήστη και ξαναπροσπαθήστε.",
                "Τhe Google account and/or the password of the user is incorrect. "
                "Update correctly the user's Google account information and try again."),
           QStringLiteral("*"), QStringLiteral("O"));
}

// Leaves CAUTHORIZATIONKEY untouched, so the header builders below go on with whatever key it
// already holds.
bool VELTOGOOGLECALENDARAPI::LOGIN_OLD() {
    if (!googlesync::legacyInternetFound())
        return false;
    return googlesync::legacyServiceGone(QStringLiteral("σύνδεση με τον λογαριασμό και τον κωδικό του"),
                                         QStringLiteral("log-in with the account and its password"));
}

// Reads the key out of the answer and returns it; putting it into CAUTHORIZATIONKEY is left to the
// caller.
QString VELTOGOOGLECALENDARAPI::GETAUTORIZATIONKEY(const QString& response) const {
    return googlesync::authorizationKeyOf(response);
}

QString VELTOGOOGLECALENDARAPI::HEADERAUTHORIZATIONPREPARE() const {
    return feedHeaderStart(CAUTHORIZATIONKEY) + kFeedXmlContentType + feedHeaderEnd();
}

// The Atom content type goes with the requests whose body is an entry, the insert here and the
// edit below; the other two builders name plain XML.
QString VELTOGOOGLECALENDARAPI::HEADERINSERTPREPARE() const {
    return feedHeaderStart(CAUTHORIZATIONKEY) + kFeedAtomContentType + feedHeaderEnd();
}

QString VELTOGOOGLECALENDARAPI::HEADEREDITPREPARE() const {
    return feedHeaderStart(CAUTHORIZATIONKEY) + kFeedAtomContentType + kFeedIfMatch + feedHeaderEnd();
}

QString VELTOGOOGLECALENDARAPI::HEADERDELETEPREPARE() const {
    return feedHeaderStart(CAUTHORIZATIONKEY) + kFeedXmlContentType + kFeedIfMatch + feedHeaderEnd();
}

// Account and id are trimmed, since a blank would end up inside the address. The id must be the
// bare one, as feedAfterLastSlash cuts it, not the full address that stands in an entry's id
// element.
QString VELTOGOOGLECALENDARAPI::CREATEGOOGLEIDURI(const QString& googleId) const {
    return QStringLiteral("https://") + CGOOGLESERVER + QStringLiteral("/calendar/feeds/") + CUSERACCOUNT.trimmed() +
           QStringLiteral("/private/full/") + googleId.trimmed();
}

// The reading methods search for these texts, and an empty start or end finds nothing, so the
// names must be set before an entry is read. Spaces and apostrophes are part of the match: a value
// is found only where the feed spells the tag in just this way, though capitals do not matter to
// XMLRESULTS_GETVALUE.
void VELTOGOOGLECALENDARAPI::XMLPREPAREGOOGLETAGNAMES() {
    // A bare name, unlike the other starts: GETNUMBEROFENTRIES puts the angle brackets around it.
    CENTRYTAGNAMESTART = QStringLiteral("entry");
    CENTRYTAGNAMEEND = QStringLiteral("</entry>");
    CIDTAGNAMESTART = QStringLiteral("<id>");
    CIDTAGNAMEEND = QStringLiteral("</id>");
    CVELTOIDTAGNAMESTART = QStringLiteral("VeltoField_VeltoID' value='");
    CVELTOIDTAGNAMEEND = QStringLiteral("'/>");
    CSTARTDATETIMENAMESTART = QStringLiteral("startTime='");
    CSTARTDATETIMENAMEEND = QStringLiteral("'");
    CENDDATETIMENAMESTART = QStringLiteral("endTime='");
    // The end time is closed by the start of the next attribute, so it is found only where
    // startTime follows endTime directly, as in endTime='2011-03-05T11:00'
    // startTime='2011-03-05T10:00'.
    CENDDATETIMENAMEEND = QStringLiteral("' startTime='");
    CTITLETAGNAMESTART = QStringLiteral("title type='text'>");
    CTITLETAGNAMEEND = QStringLiteral("</title>");
    CDESCRIPTIONTAGNAMESTART = QStringLiteral("content type='text'>");
    CDESCRIPTIONTAGNAMEEND = QStringLiteral("</content>");
    CLOCATIONTAGNAMESTART = QStringLiteral("<gd:where valueString='");
    CLOCATIONTAGNAMEEND = QStringLiteral("'/>");
    CPUBLISHEDTAGNAMESTART = QStringLiteral("<published>");
    CPUBLISHEDTAGNAMEEND = QStringLiteral("</published>");
    CUPDATEDTAGNAMESTART = QStringLiteral("<updated>");
    CUPDATEDTAGNAMEEND = QStringLiteral("</updated>");
    CSTATUSTAGNAMESTART = QStringLiteral("<gd:eventStatus value='");
    CSTATUSTAGNAMEEND = QStringLiteral("'/>");
    CSEARCHRESULTSTAGNAMESTART = QStringLiteral("<openSearch:totalResults>");
    CSEARCHRESULTSTAGNAMEEND = QStringLiteral("</openSearch:totalResults>");
}

// Gives the text between the first start and the end after it, in its original letters. The result
// is empty when either tag is missing and also when the value itself is empty, so a caller cannot
// tell the two apart.
QString VELTOGOOGLECALENDARAPI::XMLRESULTS_GETVALUE(const QString& text, const QString& start, const QString& end) {
    // The end of "startTime='" is an apostrophe, which the start itself holds.
    const bool quoteEnded = start.compare(QLatin1String("startTime='"), Qt::CaseInsensitive) == 0;
    // "startTime='" has 11 characters with the apostrophe at offset 10. Searched from offset 1,
    // the end would be found there, before the value begins at 11, and the result would be empty.
    // From offset 11 the search meets the closing apostrophe.
    const auto [at, to] = feedFindBetween(text, start, end, quoteEnded ? start.size() : 1);
    const qsizetype from = at + start.size();
    // The end may lie inside the start tag when it was sought from offset 1; that counts as no
    // value, and it keeps the length below from going negative.
    if (at < 0 || to < from)
        return {};
    return text.mid(from, to - from);
}

// Replaces what stands between the tags and keeps the tags: "<id>7</id>" with the value 12 has its
// value from 4 to 5 and becomes "<id>12</id>". The value goes in as given, so the caller must have
// made it fit for XML. A text without the tags comes back unchanged.
QString VELTOGOOGLECALENDARAPI::XMLENTRY_SETVALUE(const QString& text, const QString& start, const QString& end,
                                                  const QString& value) {
    // The end is sought past the whole start tag, so it can never fall before the value and no
    // further check is needed.
    const auto [at, to] = feedFindBetween(text, start, end, start.size());
    if (at < 0)
        return text;
    const qsizetype from = at + start.size();
    return text.left(from) + value + text.mid(to);
}

// Appends to OGOOGLETOTALENTRIES without emptying it first, so a second call adds to what the
// first one found.
void VELTOGOOGLECALENDARAPI::XMLRESULTS_GETVALUESTOARRAYSERVER(const QString& text, const QString& tag,
                                                                bool element) {
    // For the tag "entry" the element form looks for "<ENTRY>" up to "</ENTRY>", so an opening tag
    // with attributes does not match. The other form takes the quoted value that follows the name
    // and an equals sign.
    const QString start = FULLGREEKUPPER(element ? QLatin1Char('<') + tag + QLatin1Char('>')
                                                 : QLatin1Char('<') + tag + QStringLiteral("=\""));
    const QString end = FULLGREEKUPPER(element ? QStringLiteral("</") + tag + QLatin1Char('>')
                                               : QStringLiteral("\" />"));
    // The original and its capitals are cut by the same lengths in each round; if only one were
    // cut, the positions found in the capitals would point to the wrong place in the original.
    QString rest = text;
    QString upper = FULLGREEKUPPER(text);
    for (;;) {
        const qsizetype at = upper.indexOf(start);
        const qsizetype to = at < 0 ? -1 : upper.indexOf(end, at + start.size());
        // A start without its end closes the search, so a last element that was cut off is not
        // added.
        if (at < 0 || to < 0)
            break;
        OGOOGLETOTALENTRIES << rest.mid(at + start.size(), to - at - start.size());
        rest = rest.mid(to + end.size());
        upper = upper.mid(to + end.size());
    }
}

// The status value is an address that ends in the state, so the word is looked for inside it, not
// compared whole. The feed spells it with one L, whereas EventStatus of the calendar component
// tests for "cancelled". An entry without a status counts as not deleted.
bool VELTOGOOGLECALENDARAPI::XMLISENTRYDELETED(const QString& entry) const {
    return FULLGREEKUPPER(XMLRESULTS_GETVALUE(entry, CSTATUSTAGNAMESTART, CSTATUSTAGNAMEEND))
        .contains(QLatin1String("CANCELED"));
}

// Counts opening tags exactly as written: unlike the other searches this one minds capitals, and a
// tag with attributes is not counted.
int VELTOGOOGLECALENDARAPI::GETNUMBEROFENTRIES(const QString& feed) const {
    return int(feed.count(QLatin1Char('<') + CENTRYTAGNAMESTART + QLatin1Char('>')));
}

// Builds the Atom text of a new event and sends nothing. Both stamps are made from the one date,
// so the event starts and ends on the same day.
QString VELTOGOOGLECALENDARAPI::legacyEventEntry(const QString& title, const QString& description,
                                                 const QString& location, const QDate& date, const QString& start,
                                                 const QString& end, const QString& recordId, bool allDay) const {
    QString from = googlesync::CREATEGOOGLEDATESTAMP(date, start);
    QString to = googlesync::CREATEGOOGLEDATESTAMP(date, end);
    // The first ten characters are the length of "yyyy-mm-dd". With the time cut off, start and
    // end become the same plain date, which _SAFE_XMLRESULTS_ANALYZE reads back as an all-day
    // event.
    if (allDay)
        to = from = from.left(10);
    // Title and description are element content and go through CONVERTTOCDATA. The location stands
    // inside an attribute, where XML allows no CDATA section, so it has a conversion of its own.
    const QStringList parts = {
        QStringLiteral("<entry xmlns='http://www.w3.org/2005/Atom' xmlns:gd='") + kFeedGdNamespace + QStringLiteral("'>"),
        QStringLiteral("<category scheme='") + kFeedGdNamespace + QStringLiteral("#kind' term='") + kFeedGdNamespace +
            QStringLiteral("#event'></category>"),
        QStringLiteral("<title type='text'>") + googlesync::CONVERTTOCDATA(title) + QStringLiteral("</title>"),
        QStringLiteral("<content type='text'> ") + googlesync::CONVERTTOCDATA(description) +
            QStringLiteral("</content>"),
        QStringLiteral("<gd:transparency value='") + kFeedGdNamespace + QStringLiteral("#event.opaque'></gd:transparency>"),
        QStringLiteral("<gd:eventStatus value='") + kFeedGdNamespace + QStringLiteral("#event.confirmed'></gd:eventStatus>"),
        QStringLiteral("<gd:where valueString='") + googlesync::CONVERTTOVALIDADDRESS(location) +
            QStringLiteral("'></gd:where>"),
        QStringLiteral("<gd:email address='practice@example.com' displayName='Velto'/>"),
        // A blank between the two attributes, which XML needs.
        QStringLiteral("<gd:when startTime='") + from + QStringLiteral("' endTime='") + to +
            QStringLiteral("'></gd:when>"),
        QStringLiteral("<gd:extendedProperty name='VeltoField_VeltoID' value ='") + recordId.trimmed() +
            QStringLiteral("'/>"),
        QStringLiteral("</entry>")};
    return parts.join(kFeedCrLf);
}

// Puts nothing into OGOOGLETOTALENTRIES; the entries kept there stay as they are.
bool VELTOGOOGLECALENDARAPI::_SAFE_RETRIEVEGOOGLEEVENTS() {
    if (!googlesync::legacyInternetFound())
        return false;
    return feedServiceGone();
}

// Sorts the entries of OGOOGLETOTALENTRIES into deleted and normal events. The lists and counters
// are added to, not reset, so the caller must empty them before a new run. NGOOGLETOTALENTRIES has
// to hold the total beforehand, as it is passed along with each row number.
bool VELTOGOOGLECALENDARAPI::_SAFE_XMLRESULTS_ANALYZE() {
    bool result = true;
    int row = 0;
    for (const QString& entry : std::as_const(OGOOGLETOTALENTRIES)) {
        // Counted from 1 and before the deleted entries are sorted out, so the row follows the
        // position in the whole list.
        ++row;
        setRecordTexts(row, NGOOGLETOTALENTRIES, QString());
        GoogleEventRow event;
        // The id element holds an address; its last part alone is kept, the form that
        // CREATEGOOGLEIDURI takes.
        event.googleId = feedAfterLastSlash(XMLRESULTS_GETVALUE(entry, CIDTAGNAMESTART, CIDTAGNAMEEND));
        event.veltoId = XMLRESULTS_GETVALUE(entry, CVELTOIDTAGNAMESTART, CVELTOIDTAGNAMEEND);
        // Tested before the rest is read: a deleted event is kept with its two ids alone, and its
        // other fields stay at their defaults.
        if (XMLISENTRYDELETED(entry)) {
            OGOOGLEDATADELETED.append(event);
            ++NGOOGLEDELETEDENTRIES;
            continue;
        }
        const QString start = XMLRESULTS_GETVALUE(entry, CSTARTDATETIMENAMESTART, CSTARTDATETIMENAMEEND);
        const QString end = XMLRESULTS_GETVALUE(entry, CENDDATETIMENAMESTART, CENDDATETIMENAMEEND);
        event.startDate = feedStampDate(start);
        // In "2011-03-05T10:30:00.000+02:00" the five characters from position 11 are "10:30". The
        // offset at the end is not applied; the time is taken as the stamp writes it.
        event.startTime = start.mid(11, 5);
        event.endDate = feedStampDate(end);
        event.endTime = end.mid(11, 5);
        // A date alone has ten characters, so nothing is left at position 11 and the empty start
        // time marks an all-day event.
        event.allDay = event.startTime.isEmpty();
        event.title =
            googlesync::CONVERTFROMCDATA(XMLRESULTS_GETVALUE(entry, CTITLETAGNAMESTART, CTITLETAGNAMEEND), AHTMLCHARS);
        event.descript = googlesync::CONVERTFROMCDATA(
            XMLRESULTS_GETVALUE(entry, CDESCRIPTIONTAGNAMESTART, CDESCRIPTIONTAGNAMEEND), AHTMLCHARS);
        event.location = googlesync::CONVERTFROMCDATA(
            XMLRESULTS_GETVALUE(entry, CLOCATIONTAGNAMESTART, CLOCATIONTAGNAMEEND), AHTMLCHARS);
        // Kept as the raw stamp, unlike start and end; _UPDATEUSERLASTUPDATE shows how an updated
        // stamp is split into date and time.
        event.puDateTime = XMLRESULTS_GETVALUE(entry, CPUBLISHEDTAGNAMESTART, CPUBLISHEDTAGNAMEEND);
        event.upDateTime = XMLRESULTS_GETVALUE(entry, CUPDATEDTAGNAMESTART, CUPDATEDTAGNAMEEND);
        // The whole entry comes from the feed once more.
        if (!XMLGETGOOGLEEVENT(event.googleId, event.eventXml)) {
            // The event that could not be read is not added, and the entries after it are not
            // looked at. Those already sorted stay in the lists, so false can come with a partly
            // filled result.
            result = false;
            break;
        }
        OGOOGLEDATA.append(event);
        ++NGOOGLENORMALENTRIES;
    }
    return result;
}

// The entry is emptied before anything else, so a caller never goes on with text from an earlier
// event. It stays empty whatever the result, which is why _UPDATEVELTOID tests the text as well as
// the result.
bool VELTOGOOGLECALENDARAPI::XMLGETGOOGLEEVENT(const QString& googleId, QString& entry) {
    Q_UNUSED(googleId);
    entry.clear();
    if (!googlesync::legacyInternetFound())
        return false;
    return feedServiceGone();
}

bool VELTOGOOGLECALENDARAPI::_SAFE_EVENTINSERT(const QString& title, const QString& description,
                                               const QString& location, const QDate& date, const QString& start,
                                               const QString& end, const QString& recordId, bool allDay,
                                               QString& googleId) {
    Q_UNUSED(title);
    Q_UNUSED(description);
    Q_UNUSED(location);
    Q_UNUSED(date);
    Q_UNUSED(start);
    Q_UNUSED(end);
    Q_UNUSED(recordId);
    Q_UNUSED(allDay);
    // Emptied first, so that no id from an earlier insert can be taken for the id of this event.
    googleId.clear();
    if (!googlesync::legacyInternetFound())
        return false;
    return feedServiceGone();
}

bool VELTOGOOGLECALENDARAPI::_SAFE_EVENTEDIT(const QString& googleId, const QString& entry) {
    Q_UNUSED(googleId);
    Q_UNUSED(entry);
    if (!googlesync::legacyInternetFound())
        return false;
    return feedServiceGone();
}

bool VELTOGOOGLECALENDARAPI::_SAFE_EVENTDELETE(const QString& googleId) {
    Q_UNUSED(googleId);
    if (!googlesync::legacyInternetFound())
        return false;
    return feedServiceGone();
}

// Changes the entry text in the caller's variable and sends nothing; writing it back is a step of
// its own. An entry that is passed in filled is used as it is, without a fetch.
bool VELTOGOOGLECALENDARAPI::_UPDATEVELTOID(const QString& googleId, const QString& recordId, QString& entry) {
    if (entry.isEmpty() && !XMLGETGOOGLEEVENT(googleId, entry))
        return false;
    if (entry.isEmpty())
        return false;
    if (FULLGREEKUPPER(entry).contains(FULLGREEKUPPER(CVELTOIDTAGNAMESTART))) {
        entry = XMLENTRY_SETVALUE(entry, CVELTOIDTAGNAMESTART, CVELTOIDTAGNAMEEND, recordId.trimmed());
        return true;
    }
    const QString property = QStringLiteral("<gd:extendedProperty name='VeltoField_VeltoID' value ='") +
                             recordId.trimmed() + QStringLiteral("'/>");
    // The property must stand inside the entry, so it goes in front of the last closing tag. A
    // text without that tag, such as a fragment, gets it at the end.
    const qsizetype close = entry.lastIndexOf(CENTRYTAGNAMEEND);
    entry = close < 0 ? entry + property : entry.left(close) + property + entry.mid(close);
    return true;
}

// Returns true on each path, also when the event cannot be had, so the result says nothing about
// success. The marker "INIT" skips the fetch.
bool VELTOGOOGLECALENDARAPI::_UPDATEUSERLASTUPDATE(const QString& googleId) {
    if (CLASTUPDATEDGOOGLEID == QLatin1String("INIT"))
        return true;
    QString entry;
    if (XMLGETGOOGLEEVENT(googleId, entry)) {
        QDate date;
        QString time;
        googlesync::CREATEVELTODATEANDTIME(XMLRESULTS_GETVALUE(entry, CUPDATEDTAGNAMESTART, CUPDATEDTAGNAMEEND),
                                           date, time);
    }
    return true;
}

// Judges the converted answer alone and returns whether the caller may go on. The tests run from
// top to bottom and the first that fits decides, so their order matters: an HTML page that holds
// both "line" and "column" is asked about as a syntax error before its title is looked at.
bool VELTOGOOGLECALENDARAPI::XMLERRORCHECK(const QString& action, const QString& sent, const QString& received,
                                           const QString& converted) {
    Q_UNUSED(sent);
    Q_UNUSED(received);
    const QString upper = FULLGREEKUPPER(converted);
    FeedOutcome outcome = FeedOutcome::Failed;
    QString detail = converted;
    // Works on the answer in its original letters, so the titles below are compared with their
    // capitals as the server writes them.
    const auto between = [&converted](const char* start, const char* end) {
        return XMLRESULTS_GETVALUE(converted, QLatin1String(start), QLatin1String(end));
    };
    // An unclear answer: Yes counts it failed (the shown text in brackets).
    const auto ask = [&](const QString& title, const QString& shown) {
        if (!feedAskFailed(title, shown))
            return FeedOutcome::Done;
        detail = QLatin1Char('[') + shown + QLatin1Char(']');
        return FeedOutcome::Failed;
    };
    // An empty answer, a feed, an XML document or a log-in answer with its key counts as success
    // without a message.
    if (converted.isEmpty() || upper.left(5) == QLatin1String("<FEED") || upper.left(5) == QLatin1String("<?XML") ||
        upper.contains(QLatin1String("AUTH="))) {
        outcome = FeedOutcome::Done;
    } else if (upper.contains(QLatin1String("INVALID USERID"))) {
        outcome = ask(QStringLiteral("INVALID USERID ERROR"), converted);
    } else if (upper.contains(QLatin1String("LINE")) && upper.contains(QLatin1String("COLUMN"))) {
        outcome = ask(QStringLiteral("SYNTAX ERROR"), converted);
    } else if (upper.startsWith(QLatin1String("<HTML"))) {
        const QString title = between("<TITLE>", "</TITLE>");
        // Passes without a message, as does the calendar that cannot be accessed further down;
        // neither stops the caller.
        if (title == QLatin1String("Forbidden")) {
            outcome = FeedOutcome::Done;
        } else if (title == QLatin1String("Error")) {
            const QString quote = between("<BLOCKQUOTE>", "</BLOCKQUOTE>");
            if (quote.isEmpty())
                outcome = ask(QStringLiteral("ΣΤΟ <TITLE> ΛΕΕΙ ΜΟΝΟ Error"), converted);
            else if (FULLGREEKUPPER(quote) == QLatin1String("CANNOT ACCESS THE CALENDAR YOU REQUESTED"))
                outcome = FeedOutcome::Done;
            else
                outcome = ask(QStringLiteral("ΣΤΟ <TITLE> ΛΕΕΙ ΜΟΝΟ Error - ΣΤΟ <BlockQuote> ΛΕΕΙ :"), quote);
        } else {
            // With another title, the title alone becomes the detail, so the message does not show
            // a whole page of markup.
            detail = title;
        }
    } else if (upper.startsWith(QLatin1String("<!DOCTYPE"))) {
        detail = between("<TITLE>", "</TITLE>");
    } else if (upper.contains(QLatin1String("BADAUTHENTICATION"))) {
        outcome = FeedOutcome::WrongAccount;
    } else if (upper.trimmed() == QLatin1String("NO EVENTS FOUND")) {
        // The whole answer must be this sentence, blanks at the ends aside; the tests above look
        // for words anywhere in it.
        outcome = FeedOutcome::MayBeDeleted;
    } else if (upper.contains(QLatin1String("MUST BE FOLLOWED BY THE")) && upper.contains(QLatin1String("CHARACTER"))) {
        outcome = FeedOutcome::InvalidCharacters;
    } else {
        outcome = FeedOutcome::Unexpected;
    }
    if (outcome == FeedOutcome::Done)
        return true;
    if (outcome == FeedOutcome::WrongAccount) {
        VELTOSHOWMESSAGEWRONGGOOGLESYNCACCOUNTORPASSWORD();
        return false;
    }
    QString message = QStringLiteral("Action : ") + action + CR +
                      feedText("Εντοπίστηκε το παρακάτω λάθος :", "The following error occured :") + CR + detail;
    // Three outcomes (may be deleted, invalid characters, unexpected) show their message and still
    // return true, so the caller goes on with the next record. Failed shows its message and
    // returns false.
    const bool counts = outcome != FeedOutcome::Failed;
    const QString record = OEXTERNALINFOTEXT3 ? OEXTERNALINFOTEXT3->text() : QString();
    // The record's own details are added only when the information objects are in use and the
    // third text has something to show. The label may be missing, which counts as empty.
    if (counts && LEXTERNALINFOOBJECTS && !record.isEmpty()) {
        const QString sentence =
            outcome == FeedOutcome::MayBeDeleted
                ? feedText("Η εγγραφή με τα παρακάτω στοιχεία, ενδέχεται να πρέπει να διαγραφεί :",
                       "The entry with the following information may be deleted :")
            : outcome == FeedOutcome::InvalidCharacters
                ? feedText("Η εγγραφή με τα παρακάτω στοιχεία, ενδέχεται να έχει "
                       "μη επιτρεπτούς χαρακτήρες ( πχ ' ή & ) και πρέπει να διορθωθεί :",
                       "The entry with the following information, "
                       "may contain invalid characters ( eg ' or & ) and may be edited : ")
                : QStringLiteral("Unexpected Error");
        message += CR + CR + sentence + CR + CR + record;
    }
    MSGBOX(feedText("Προσοχή", "Caution"), message, QStringLiteral("*"), QStringLiteral("O"));
    return counts;
}
