// The Calendar REST service (v3) as the program uses it: the calendars of the
// signed-in account, the events of one calendar page by page, and inserting,
// patching and deleting one event; clearing a whole calendar. Events are kept
// as the service's JSON objects; the reader functions below name the fields
// the program reads.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include "platform/google/GoogleApi.h"

class GoogleCalendarClient {
public:
    GoogleCalendarClient(GoogleEndpoints endpoints, QString accessToken);

    void setAccessToken(const QString& token) { m_token = token; }

    // calendarList.list, every page: the ids of the account's calendars.
    GoogleReply listCalendars(QStringList* ids);

    struct EventPage {
        QList<QJsonObject> events;
        QString nextPageToken; // empty after the last page
    };
    // events.list: one page after `pageToken` (empty: the first), with the
    // query's parameters (showDeleted, maxResults, ...).
    GoogleReply listEvents(const QString& calendarId, const QUrlQuery& query,
                           const QString& pageToken, EventPage* page);
    GoogleReply getEvent(const QString& calendarId, const QString& eventId, QJsonObject* event);
    // events.insert: the created event (with its id) in `created`.
    GoogleReply insertEvent(const QString& calendarId, const QJsonObject& event,
                            QJsonObject* created);
    // events.patch: only the fields given change; a null field is removed.
    GoogleReply patchEvent(const QString& calendarId, const QString& eventId,
                           const QJsonObject& fields, QJsonObject* patched = nullptr);
    GoogleReply deleteEvent(const QString& calendarId, const QString& eventId);
    // calendars.clear: every event of the (primary) calendar.
    GoogleReply clearCalendar(const QString& calendarId);

private:
    QUrl eventsAddress(const QString& calendarId, const QStringList& more = {},
                       const QUrlQuery& query = {}) const;

    GoogleEndpoints m_endpoints;
    QString m_token;
};

// What an event holds, read from its JSON object.
namespace calendarevent {

// "confirmed", "tentative" or "cancelled".
QString status(const QJsonObject& event);
bool isAllDay(const QJsonObject& event);
// The "start"/"end" date of an all-day event ("yyyy-MM-dd") or the
// date-time of a timed one (RFC 3339), as the service gives them.
QString startDate(const QJsonObject& event);
QString endDate(const QJsonObject& event);
QString startDateTime(const QJsonObject& event);
QString endDateTime(const QJsonObject& event);
// The value of a private (or shared) extended property; empty when none.
QString privateProperty(const QJsonObject& event, const QString& key);
QString sharedProperty(const QJsonObject& event, const QString& key);

} // namespace calendarevent
