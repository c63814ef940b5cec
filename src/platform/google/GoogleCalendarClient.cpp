/*
 * Reads and changes calendars and events over the Calendar REST API, and picks single fields out
 * of the event objects it returns. Each client method builds an address, makes its requests
 * through googleapi::call() with the same endpoints and token, and returns the reply, so the
 * status and reason of a failure reach the caller. Results go into the caller's out parameters and
 * count only when the reply is ok. Events stay raw JSON; the calendarevent functions read them
 * without changing them and answer an empty string for what is absent.
 */
#include "platform/google/GoogleCalendarClient.h"

#include <QJsonArray>

GoogleCalendarClient::GoogleCalendarClient(GoogleEndpoints endpoints, QString accessToken)
    : m_endpoints(std::move(endpoints)), m_token(std::move(accessToken)) {}

// The parts in `more` follow "events": none gives the collection that is listed and inserted into,
// one event id gives that single event.
QUrl GoogleCalendarClient::eventsAddress(const QString& calendarId, const QStringList& more,
                                         const QUrlQuery& query) const {
    return googleapi::address(m_endpoints.calendarApi,
                              QStringList{QStringLiteral("calendars"), calendarId,
                                          QStringLiteral("events")} +
                                  more,
                              query);
}

// Gathers the pages of the calendar list into ids. The reply returned on success is the last
// page's, so its json holds that page alone; the whole list is in ids.
GoogleReply GoogleCalendarClient::listCalendars(QStringList* ids) {
    ids->clear();
    QString pageToken;
    googleapi::PageTrail trail(m_endpoints);
    for (;;) {
        QUrlQuery query;
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"), pageToken);
        const GoogleReply reply = googleapi::call(
            m_endpoints, "GET",
            googleapi::address(m_endpoints.calendarApi,
                               {QStringLiteral("users"), QStringLiteral("me"),
                                QStringLiteral("calendarList")},
                               query),
            m_token);
        if (!reply.ok)
            return reply;
        const QJsonArray items = reply.json.value(QStringLiteral("items")).toArray();
        // Counted before anything is appended, so a page that breaks a bound adds nothing, and the
        // ids of earlier pages are dropped with it.
        if (QString why; !trail.take(reply, items.size(), &why)) {
            ids->clear();
            return googleapi::refused(why);
        }
        for (const QJsonValue& item : items)
            ids->append(item.toObject().value(QStringLiteral("id")).toString());
        pageToken = reply.json.value(QStringLiteral("nextPageToken")).toString();
        if (pageToken.isEmpty())
            return reply;
        // Without this test a service that repeats a token would keep the loop running for ever.
        if (QString why; !trail.follow(pageToken, &why)) {
            ids->clear();
            return googleapi::refused(why);
        }
    }
}

// Fetches one page only; the loop over pages, and any bound on it, is the caller's. An empty
// pageToken asks for the first page, and an empty nextPageToken afterwards means the last one was
// read. The page is cleared first, so a failed call leaves it empty.
GoogleReply GoogleCalendarClient::listEvents(const QString& calendarId, const QUrlQuery& query,
                                             const QString& pageToken, EventPage* page) {
    page->events.clear();
    page->nextPageToken.clear();
    // The token is added to the caller's own query, because the service expects the same filters
    // with each page of a listing.
    QUrlQuery full = query;
    if (!pageToken.isEmpty())
        full.addQueryItem(QStringLiteral("pageToken"), pageToken);
    const GoogleReply reply =
        googleapi::call(m_endpoints, "GET", eventsAddress(calendarId, {}, full), m_token);
    if (!reply.ok)
        return reply;
    for (const QJsonValue& item : reply.json.value(QStringLiteral("items")).toArray())
        page->events.append(item.toObject());
    page->nextPageToken = reply.json.value(QStringLiteral("nextPageToken")).toString();
    return reply;
}

GoogleReply GoogleCalendarClient::getEvent(const QString& calendarId, const QString& eventId,
                                           QJsonObject* event) {
    const GoogleReply reply =
        googleapi::call(m_endpoints, "GET", eventsAddress(calendarId, {eventId}), m_token);
    *event = reply.ok ? reply.json : QJsonObject();
    return reply;
}

GoogleReply GoogleCalendarClient::insertEvent(const QString& calendarId, const QJsonObject& event,
                                              QJsonObject* created) {
    const GoogleReply reply =
        googleapi::call(m_endpoints, "POST", eventsAddress(calendarId), m_token, event);
    *created = reply.ok ? reply.json : QJsonObject();
    // An event without an id could not be fetched, patched or deleted later, so the insert counts
    // as failed. This also catches a success answer with an empty body, which call() lets through
    // as ok with an empty json.
    if (reply.ok && created->value(QStringLiteral("id")).toString().isEmpty()) {
        GoogleReply missing = reply;
        missing.ok = false;
        missing.error = QStringLiteral("the created event has no id");
        return missing;
    }
    return reply;
}

// Only the fields given are changed; the event keeps the rest. `patched` may be null when the
// caller does not need the result, unlike the out parameters of getEvent() and insertEvent().
GoogleReply GoogleCalendarClient::patchEvent(const QString& calendarId, const QString& eventId,
                                             const QJsonObject& fields, QJsonObject* patched) {
    const GoogleReply reply =
        googleapi::call(m_endpoints, "PATCH", eventsAddress(calendarId, {eventId}), m_token, fields);
    if (patched)
        *patched = reply.ok ? reply.json : QJsonObject();
    return reply;
}

GoogleReply GoogleCalendarClient::deleteEvent(const QString& calendarId, const QString& eventId) {
    return googleapi::call(m_endpoints, "DELETE", eventsAddress(calendarId, {eventId}), m_token);
}

// Removes the events but keeps the calendar. "clear" stands beside "events" in the path, so
// eventsAddress() does not fit here.
GoogleReply GoogleCalendarClient::clearCalendar(const QString& calendarId) {
    return googleapi::call(
        m_endpoints, "POST",
        googleapi::address(m_endpoints.calendarApi,
                           {QStringLiteral("calendars"), calendarId, QStringLiteral("clear")}),
        m_token);
}

namespace calendarevent {

namespace {

// Each missing level turns into an empty object, so an event without this side or field gives an
// empty string and no error.
QString timeField(const QJsonObject& event, const char* side, const char* field) {
    return event.value(QLatin1String(side)).toObject().value(QLatin1String(field)).toString();
}

// A property that is absent, empty or not a string gives the same empty answer.
QString property(const QJsonObject& event, const char* kind, const QString& key) {
    return event.value(QStringLiteral("extendedProperties"))
        .toObject()
        .value(QLatin1String(kind))
        .toObject()
        .value(key)
        .toString();
}

} // namespace

QString status(const QJsonObject& event) {
    return event.value(QStringLiteral("status")).toString();
}

// Decided by the missing start time, not by the presence of a date: a start with only "date" is
// all-day, and so is an object with no start at all.
bool isAllDay(const QJsonObject& event) {
    return startDateTime(event).isEmpty();
}

QString startDate(const QJsonObject& event) {
    return timeField(event, "start", "date");
}

// The service's end date is exclusive: an all-day event on Monday alone ends on Tuesday. The value
// is passed on as it came.
QString endDate(const QJsonObject& event) {
    return timeField(event, "end", "date");
}

QString startDateTime(const QJsonObject& event) {
    return timeField(event, "start", "dateTime");
}

QString endDateTime(const QJsonObject& event) {
    return timeField(event, "end", "dateTime");
}

// Private properties belong to this calendar's copy of the event, while shared ones are also seen
// on the other attendees' copies.
QString privateProperty(const QJsonObject& event, const QString& key) {
    return property(event, "private", key);
}

QString sharedProperty(const QJsonObject& event, const QString& key) {
    return property(event, "shared", key);
}

} // namespace calendarevent
