/*
 * Talks to Google Calendar, OAuth and Drive through client classes and offers the results as
 * properties, lists and simple return values. The calendar part keeps one current event, its
 * extended properties as lists, and the changes not yet sent; setters alter the event and the
 * changes together, and a successful write replaces the event with the service's reply. An event
 * must therefore be loaded or chosen before it is changed, since loading drops unsent changes. The
 * calendar and Drive parts hand their Authorization member to the client, and failures leave their
 * text in m_error.
 */
#include "gsync/GoogleComponents.h"

#include <QJsonArray>
#include <QMimeDatabase>
#include <QRegularExpression>

#include "platform/google/GoogleCalendarClient.h"
#include "platform/google/GoogleOAuth.h"

namespace {

// A JSON object without its null members (what a new event is sent with).
QJsonObject withoutNulls(const QJsonObject& object) {
    // Null means "remove this field" in a patch, and a new event has nothing to remove. Nested
    // objects are cleaned by the same call, while arrays are copied as they are. An object left
    // without members stays as an empty object.
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isNull())
            continue;
        out.insert(it.key(), it.value().isObject() ? QJsonValue(withoutNulls(it.value().toObject())) : it.value());
    }
    return out;
}

// A status of 0 means there is no HTTP code to show, so the error text stands alone; with 404 the
// text begins "HTTP 404: ".
QString replyError(const GoogleReply& reply) {
    return reply.status ? QStringLiteral("HTTP %1: %2").arg(reply.status).arg(reply.error) : reply.error;
}

} // namespace

// --- calendar -----------------------------------------------------------------

VELTOGOOGLEINTEGRATORCALENDAR::VELTOGOOGLEINTEGRATORCALENDAR(GoogleEndpoints endpoints)
    : m_endpoints(std::move(endpoints)), m_client(std::make_unique<GoogleCalendarClient>(m_endpoints, QString())),
      m_trail(m_endpoints) {}

// Defined here because deleting the client through its unique_ptr needs the full class, which this
// file includes.
VELTOGOOGLEINTEGRATORCALENDAR::~VELTOGOOGLEINTEGRATORCALENDAR() = default;

bool VELTOGOOGLEINTEGRATORCALENDAR::VELTOGOOGLEINTEGRATORCALENDARINIT() {
    VELTODEFAULTS();
    return true;
}

// Always gives false, so "reply.ok || fail(reply)" yields the result and stores the error in one
// step. The calendar requests do not clear m_error on success, so it is to be read only after a
// call that failed.
bool VELTOGOOGLEINTEGRATORCALENDAR::fail(const GoogleReply& reply) {
    m_error = replyError(reply);
    return false;
}

QString VELTOGOOGLEINTEGRATORCALENDAR::calendar() const {
    return m_calendar.isEmpty() ? CalendarId() : m_calendar;
}

// The index is reset even when the request fails, because it pointed into the list as it was
// before.
bool VELTOGOOGLEINTEGRATORCALENDAR::ListCalendars() {
    m_client->setAccessToken(Authorization);
    const GoogleReply reply = m_client->listCalendars(&m_calendars);
    CalendarIndex = -1;
    return reply.ok || fail(reply);
}

// Reads one page per call. m_marker names the page to read and afterwards holds the token of the
// next, so the caller repeats the call until it is empty.
bool VELTOGOOGLEINTEGRATORCALENDAR::ListEvents() {
    m_client->setAccessToken(Authorization);
    // A listing from its first page starts a new trail of page tokens.
    if (m_marker.isEmpty())
        m_trail.reset();
    GoogleCalendarClient::EventPage page;
    const GoogleReply reply = m_client->listEvents(calendar(), m_query, m_marker, &page);
    // Emptied before the result is looked at, so a failed call leaves no events of the page
    // before. The current event itself stays until setEventIndex or another load replaces it.
    m_page.clear();
    m_index = -1;
    if (!reply.ok) {
        // Without the marker the next call begins again at the first page, with a fresh trail.
        m_marker.clear();
        return fail(reply);
    }
    // The pages of one listing are bounded together too: the engine keeps
    // every event it reads.
    QString why;
    // The trail sees the size of each page and the token that leads on, and it may refuse either.
    // The page is handed out only after both have passed, and a refusal is reported like a failed
    // request.
    if (!m_trail.take(reply, page.events.size(), &why) ||
        (!page.nextPageToken.isEmpty() && !m_trail.follow(page.nextPageToken, &why))) {
        m_marker.clear();
        return fail(googleapi::refused(why));
    }
    m_page = page.events;
    m_marker = page.nextPageToken;
    return true;
}

// An index outside the page gives an empty event, which is also how a new one can be started.
// Unsent changes are dropped, so they must be written before moving on.
void VELTOGOOGLEINTEGRATORCALENDAR::setEventIndex(int index) {
    m_index = index;
    m_event = (index >= 0 && index < m_page.size()) ? m_page[index] : QJsonObject();
    m_changes = {};
    loadProperties();
}

QString VELTOGOOGLEINTEGRATORCALENDAR::EventId() const {
    return text("id");
}

// 2 stands for a cancelled event; whatever else the status says gives 1.
int VELTOGOOGLEINTEGRATORCALENDAR::EventStatus() const {
    return calendarevent::status(m_event) == QLatin1String("cancelled") ? 2 : 1;
}

QString VELTOGOOGLEINTEGRATORCALENDAR::EventStartDate() const {
    return calendarevent::startDate(m_event);
}
QString VELTOGOOGLEINTEGRATORCALENDAR::EventEndDate() const {
    return calendarevent::endDate(m_event);
}
QString VELTOGOOGLEINTEGRATORCALENDAR::EventStartDateTime() const {
    return calendarevent::startDateTime(m_event);
}
QString VELTOGOOGLEINTEGRATORCALENDAR::EventEndDateTime() const {
    return calendarevent::endDateTime(m_event);
}

// A field that is missing or is not a string reads as empty.
QString VELTOGOOGLEINTEGRATORCALENDAR::text(const char* field) const {
    return m_event.value(QLatin1String(field)).toString();
}

// Written twice on purpose: the event lets the getters show the new value at once, and the changes
// are what the next CreateEvent or UpdateEvent sends.
void VELTOGOOGLEINTEGRATORCALENDAR::setText(const char* field, const QString& value) {
    m_event.insert(QLatin1String(field), value);
    m_changes.insert(QLatin1String(field), value);
}

// An event side holds either a date or a date with time. The form not used is set to null, so that
// a patch removes it when an all-day event becomes timed or the other way round.
void VELTOGOOGLEINTEGRATORCALENDAR::setTime(const char* side, const QString& value, bool timed) {
    QJsonObject time;
    if (timed) {
        time.insert(QStringLiteral("dateTime"), value);
        time.insert(QStringLiteral("timeZone"), QStringLiteral("Europe/Athens"));
        time.insert(QStringLiteral("date"), QJsonValue::Null);
    } else {
        time.insert(QStringLiteral("date"), value);
        time.insert(QStringLiteral("dateTime"), QJsonValue::Null);
        time.insert(QStringLiteral("timeZone"), QJsonValue::Null);
    }
    m_changes.insert(QLatin1String(side), time);
    // The nulls matter only to the patch; the local event must look as if the fields were absent.
    m_event.insert(QLatin1String(side), withoutNulls(time));
}

// Has to run each time m_event is replaced, or the lists would still describe the event before.
// QJsonObject walks its keys in sorted order, so a property's position follows its key, not the
// order of adding.
void VELTOGOOGLEINTEGRATORCALENDAR::loadProperties() {
    m_private.clear();
    m_shared.clear();
    m_removedPrivate.clear();
    m_removedShared.clear();
    const QJsonObject properties = m_event.value(QStringLiteral("extendedProperties")).toObject();
    for (auto [kind, list] : {std::pair{"private", &m_private}, std::pair{"shared", &m_shared}}) {
        const QJsonObject map = properties.value(QLatin1String(kind)).toObject();
        for (auto it = map.begin(); it != map.end(); ++it)
            list->append({it.key(), it.value().toString()});
    }
}

QJsonObject VELTOGOOGLEINTEGRATORCALENDAR::propertiesJson() const {
    QJsonObject out;
    const auto build = [](const QVector<Property>& list, const QStringList& removed) {
        QJsonObject map;
        // Removed keys go in first and the current ones after them, so a key that was removed and
        // then set again ends with its value and not with null. Entries without a key, left by
        // enlarging a list, are skipped.
        for (const QString& key : removed)
            map.insert(key, QJsonValue::Null);
        for (const Property& p : list)
            if (!p.key.isEmpty())
                map.insert(p.key, p.value);
        return map;
    };
    out.insert(QStringLiteral("private"), build(m_private, m_removedPrivate));
    out.insert(QStringLiteral("shared"), build(m_shared, m_removedShared));
    return out;
}

// Takes "name" to read and "name=value" to write; a write returns an empty text.
// "ExtendedPropertiesPrivateKey[0]=VeltoID" is split into Private, Key, index 0 and the value
// VeltoID. Without brackets the index is 0. The dot option lets a value hold line breaks.
QString VELTOGOOGLEINTEGRATORCALENDAR::Config(const QString& setting) {
    static const QRegularExpression form(QStringLiteral(
        R"(^ExtendedProperties(Private|Shared)(Count|Key|Value)(?:\[(\d+)\])?(?:=(.*))?$)"),
        QRegularExpression::DotMatchesEverythingOption);
    // The first equals sign divides name and value, so the value may hold more of them.
    const qsizetype eq = setting.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? setting : setting.left(eq);
    const QString value = eq < 0 ? QString() : setting.mid(eq + 1);
    if (const QRegularExpressionMatch m = form.match(setting); m.hasMatch()) {
        const bool isPrivate = m.captured(1) == QLatin1String("Private");
        QVector<Property>& list = isPrivate ? m_private : m_shared;
        QStringList& removed = isPrivate ? m_removedPrivate : m_removedShared;
        const QString part = m.captured(2);
        const int i = m.captured(3).toInt();
        if (eq < 0) {
            if (part == QLatin1String("Count"))
                return QString::number(list.size());
            // An index past the end gives an empty property, so reading never fails.
            const Property p = list.value(i);
            return part == QLatin1String("Key") ? p.key : p.value;
        }
        if (part == QLatin1String("Count")) {
            const int n = qMax(0, value.toInt());
            // Shortened from the end, and each key that falls away is noted so that the patch can
            // remove it from the event. With keys A, B, C and a count of 1, C and then B are noted
            // and A stays. A negative count or one that is not a number acts as 0.
            while (list.size() > n) {
                if (!list.last().key.isEmpty())
                    removed << list.last().key;
                list.removeLast();
            }
            list.resize(n);
        } else if (i >= 0) {
            if (list.size() <= i)
                list.resize(i + 1);
            if (part == QLatin1String("Key")) {
                // Renaming needs the old key noted as removed; otherwise the event would keep the
                // property under both names. The new key is taken off that list, in case it was
                // removed before.
                if (!list[i].key.isEmpty() && list[i].key != value)
                    removed << list[i].key;
                list[i].key = value;
                removed.removeAll(value);
            } else {
                list[i].value = value;
            }
        }
        // Both maps are rebuilt whole after each write, so the pending change always matches the
        // lists.
        m_changes.insert(QStringLiteral("extendedProperties"), propertiesJson());
        return {};
    }
    if (name == QLatin1String("EventColorId")) {
        if (eq < 0)
            return text("colorId");
        if (value.trimmed() == QLatin1String("0")) { // the calendar's own colour
            // Removed from the local event and set to null in the changes, the same pairing that
            // setTime uses.
            m_event.remove(QStringLiteral("colorId"));
            m_changes.insert(QStringLiteral("colorId"), QJsonValue::Null);
        } else {
            setText("colorId", value.trimmed());
        }
    }
    // PatchUpdateEvent and the rest: every write is a patch of what changed.
    return {};
}

// Event and pending changes are replaced even when the request fails, so nothing unsent survives
// this call.
bool VELTOGOOGLEINTEGRATORCALENDAR::GetEvent(const QString& eventId) {
    m_client->setAccessToken(Authorization);
    QJsonObject event;
    const GoogleReply reply = m_client->getEvent(calendar(), eventId, &event);
    m_event = event;
    m_changes = {};
    loadProperties();
    return reply.ok || fail(reply);
}

// Sends the recorded changes and not the current event, so fields that were merely loaded are not
// copied into the new one. On failure the changes stay, and the call can be repeated.
QString VELTOGOOGLEINTEGRATORCALENDAR::CreateEvent() {
    m_client->setAccessToken(Authorization);
    QJsonObject body = withoutNulls(m_changes);
    QJsonObject created;
    const GoogleReply reply = m_client->insertEvent(calendar(), body, &created);
    if (!reply.ok) {
        fail(reply);
        return {};
    }
    m_event = created;
    m_changes = {};
    loadProperties();
    return EventId();
}

bool VELTOGOOGLEINTEGRATORCALENDAR::UpdateEvent() {
    // With nothing changed there is no request, and the call counts as done even without an event.
    if (m_changes.isEmpty())
        return true;
    if (EventId().isEmpty()) {
        m_error = QStringLiteral("no event to update");
        return false;
    }
    m_client->setAccessToken(Authorization);
    QJsonObject patched;
    const GoogleReply reply = m_client->patchEvent(calendar(), EventId(), m_changes, &patched);
    // The changes are kept on failure and dropped only once the service has taken them.
    if (!reply.ok)
        return fail(reply);
    m_event = patched;
    m_changes = {};
    loadProperties();
    return true;
}

bool VELTOGOOGLEINTEGRATORCALENDAR::DeleteEvent() {
    m_client->setAccessToken(Authorization);
    const GoogleReply reply = m_client->deleteEvent(calendar(), EventId());
    // HTTP 410 means the event is already gone, which is the state asked for, so it counts as
    // success.
    return reply.ok || reply.status == 410 || fail(reply);
}

bool VELTOGOOGLEINTEGRATORCALENDAR::ClearCalendar() {
    m_client->setAccessToken(Authorization);
    const GoogleReply reply = m_client->clearCalendar(calendar());
    return reply.ok || fail(reply);
}

// Positions count from 1 and list indexes from 0: position 1 sets the count to 1 and writes index
// 0. A named event is loaded first, which drops unsent changes; an empty id works on the current
// event.
bool VELTOGOOGLEINTEGRATORCALENDAR::writeCustomField(const QString& eventId, int position, const QString* key,
                                                     const QString& value) {
    const QString n = QString::number(position);
    const QString i = QString::number(position - 1);
    if (!eventId.isEmpty() && !GetEvent(eventId))
        return false;
    // The count is set to the position itself, so properties beyond it are removed from the event:
    // with three on it, writing position 1 drops the other two.
    Config(QStringLiteral("ExtendedPropertiesPrivateCount=") + n);
    Config(QStringLiteral("ExtendedPropertiesSharedCount=") + n);
    if (key) {
        Config(QStringLiteral("ExtendedPropertiesPrivateKey[") + i + QStringLiteral("]=") + *key);
        Config(QStringLiteral("ExtendedPropertiesSharedKey[") + i + QStringLiteral("]=") + *key);
    }
    // The same value goes to the private and the shared map; READCUSTOMFIELD reads the private
    // one.
    Config(QStringLiteral("ExtendedPropertiesPrivateValue[") + i + QStringLiteral("]=") + value);
    Config(QStringLiteral("ExtendedPropertiesSharedValue[") + i + QStringLiteral("]=") + value);
    // With an event named, the event is written back at once; without, the
    // settings go with the next CreateEvent or UpdateEvent.
    return eventId.isEmpty() || UpdateEvent();
}

bool VELTOGOOGLEINTEGRATORCALENDAR::ADDCUSTOMFIELD(const QString& eventId, int position, const QString& key,
                                                    const QString& value) {
    return writeCustomField(eventId, position, &key, value);
}

bool VELTOGOOGLEINTEGRATORCALENDAR::UPDATECUSTOMFIELD(const QString& eventId, int position, const QString& value) {
    // The keys already on the event stay.
    return writeCustomField(eventId, position, nullptr, value);
}

QString VELTOGOOGLEINTEGRATORCALENDAR::READCUSTOMFIELD(int position) {
    // The first private entry's value, whatever its key.
    return m_private.value(position - 1).value;
}

bool VELTOGOOGLEINTEGRATORCALENDAR::CLEARALLCUSTOMFIELDS(const QString& eventId) {
    if (!GetEvent(eventId))
        return false;
    // A count of 0 notes all keys as removed, and the patch sends them as null. Merely leaving
    // them out of a patch would keep them on the event.
    Config(QStringLiteral("ExtendedPropertiesPrivateCount=0"));
    Config(QStringLiteral("ExtendedPropertiesSharedCount=0"));
    Config(QStringLiteral("PatchUpdateEvent=False"));
    return UpdateEvent();
}

// The event id comes first here but second in UPDATEVELTOID. Both are strings, so the compiler
// does not notice when they are swapped.
bool VELTOGOOGLEINTEGRATORCALENDAR::ADDVELTOID(const QString& eventId, const QString& recordId) {
    return ADDCUSTOMFIELD(eventId, 1, QStringLiteral("VeltoID"), recordId);
}

bool VELTOGOOGLEINTEGRATORCALENDAR::UPDATEVELTOID(const QString& recordId, const QString& eventId) {
    return UPDATECUSTOMFIELD(eventId, 1, recordId);
}

// Reads the event that is loaded at the moment; a position without a property gives an empty text.
QString VELTOGOOGLEINTEGRATORCALENDAR::READVELTOID() {
    return READCUSTOMFIELD(1);
}

// --- OAuth --------------------------------------------------------------------

VELTOGOOGLEINTEGRATOROAUTH::VELTOGOOGLEINTEGRATOROAUTH(QObject* parent) : QObject(parent) {}
VELTOGOOGLEINTEGRATOROAUTH::~VELTOGOOGLEINTEGRATOROAUTH() = default;

bool VELTOGOOGLEINTEGRATOROAUTH::VELTOGOOGLEINTEGRATOROAUTHINIT() {
    return true;
}

// Returns the access token, or an empty text with the reason in m_error. A stored refresh token is
// tried first.
QString VELTOGOOGLEINTEGRATOROAUTH::GetAuthorization() {
    m_error.clear();
    // A copy, so the two address overrides hold for this call and leave the endpoints member as it
    // was.
    GoogleEndpoints e = endpoints;
    if (!ServerAuthURL.isEmpty())
        e.authorizationUrl = QUrl(ServerAuthURL);
    if (!ServerTokenURL.isEmpty())
        e.tokenUrl = QUrl(ServerTokenURL);
    if (ClientId.isEmpty()) {
        m_error = QStringLiteral("no OAuth client id is set up");
        return {};
    }
    GoogleOAuth oauth(e, {ClientId, ClientSecret}, AuthorizationScope.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    // Points to a local object so that Interrupt can reach it while authorize runs. It is set back
    // to null before the function returns, or it would point to an object that no longer exists.
    m_running = &oauth;
    connect(&oauth, &GoogleOAuth::launchBrowser, this, &VELTOGOOGLEINTEGRATOROAUTH::LaunchBrowser);
    GoogleOAuth::Outcome outcome = GoogleOAuth::Outcome::Failed;
    if (!RefreshToken.isEmpty()) {
        outcome = oauth.authorize(RefreshToken);
        // A refresh token the provider no longer honours: ask the user again.
        if (outcome == GoogleOAuth::Outcome::Failed && oauth.error().startsWith(QLatin1String("invalid_grant")))
            outcome = oauth.authorize();
    } else {
        outcome = oauth.authorize();
    }
    m_running = nullptr;
    if (outcome != GoogleOAuth::Outcome::Granted) {
        m_error = oauth.error();
        // The refresh token is left in place, so the next call tries it again.
        AccessToken.clear();
        return {};
    }
    AccessToken = oauth.accessToken();
    RefreshToken = oauth.refreshToken();
    return AccessToken;
}

// Does nothing when no authorization is running.
void VELTOGOOGLEINTEGRATOROAUTH::Interrupt() {
    if (m_running)
        m_running->interrupt();
}

// --- Drive --------------------------------------------------------------------

VELTOGOOGLEINTEGRATORDRIVE::VELTOGOOGLEINTEGRATORDRIVE(GoogleEndpoints endpoints, QObject* parent)
    : QObject(parent), m_endpoints(std::move(endpoints)) {}

bool VELTOGOOGLEINTEGRATORDRIVE::fail(const GoogleReply& reply) {
    m_error = replyError(reply);
    return false;
}

bool VELTOGOOGLEINTEGRATORDRIVE::ListResources() {
    m_error.clear();
    GoogleDriveClient client(m_endpoints, Authorization);
    const GoogleReply reply = client.listResources(&m_resources);
    return reply.ok || fail(reply);
}

// An index outside the list, such as -1, gives an empty title; ResourceId below works alike.
QString VELTOGOOGLEINTEGRATORDRIVE::ResourceTitle() const {
    return m_resources.value(ResourceIndex).title;
}

QString VELTOGOOGLEINTEGRATORDRIVE::ResourceId() const {
    return m_resources.value(ResourceIndex).id;
}

// Fetches the list anew for each search, so the answer fits the current state at the cost of a
// request. Drive allows equal titles, and the first match wins. On a match ResourceIndex stays on
// it, so ResourceTitle and ResourceId then speak of that resource.
int VELTOGOOGLEINTEGRATORDRIVE::find(const QString& value, bool byId) {
    ResourceIndex = -1;
    if (!ListResources())
        return -1;
    for (int i = 0; i < ResourceCount(); ++i) {
        ResourceIndex = i;
        if ((byId ? ResourceId() : ResourceTitle()) == value)
            return i;
    }
    return -1;
}

bool VELTOGOOGLEINTEGRATORDRIVE::ISRESOURCEEXIST(const QString& title) {
    return find(title, false) >= 0;
}

// Gives 0 both for the first resource and for no match, so a caller that must tell them apart asks
// ISRESOURCEEXIST first.
int VELTOGOOGLEINTEGRATORDRIVE::GETRESOURCEINDEXFROMNAME(const QString& title) {
    return qMax(0, find(title, false));
}

int VELTOGOOGLEINTEGRATORDRIVE::GETRESOURCEINDEXFROMID(const QString& id) {
    return qMax(0, find(id, true));
}

QString VELTOGOOGLEINTEGRATORDRIVE::CreateFolder(const QString& title) {
    m_error.clear();
    QString id;
    const GoogleReply reply = GoogleDriveClient(m_endpoints, Authorization).createFolder(title, {}, &id);
    if (!reply.ok)
        fail(reply);
    return id;
}

QString VELTOGOOGLEINTEGRATORDRIVE::UploadFile(const QString& name) {
    m_error.clear();
    QStringList parents;
    // The two parent lists run side by side, with the root flag winning over the id. "root" is
    // Drive's own alias for the top folder. A place with neither gives an empty text, which is
    // taken out after the loop.
    for (int i = 0; i < ResourceParentCount; ++i)
        parents << (ResourceParentRoot.value(i) ? QStringLiteral("root") : ResourceParentId.value(i));
    parents.removeAll(QString());
    Q_EMIT StartTransfer(kUpload);
    Q_EMIT Transfer(kUpload, 0, 1, name);
    QString id;
    const GoogleReply reply = GoogleDriveClient(m_endpoints, Authorization)
                                  .uploadLocalFile(LocalFile, name, QMimeDatabase().mimeTypeForFile(LocalFile).name(), parents, &id,
                                                   [this, &name](qint64 sent, qint64 total) {
                                                       // 99 once the whole file is the service's.
                                                       const int percent =
                                                           total > 0 ? int(qBound<qint64>(qint64(1), sent * 99 / total, qint64(99))) : 99;
                                                       // The share runs from 1 to 99: 50 of 200 bytes give
                                                       // 50 * 99 / 200 = 24, nothing sent gives 1, and a
                                                       // total of 0 gives 99.
                                                       Q_EMIT Transfer(kUpload, sent, percent, name);
                                                   });
    if (!reply.ok)
        fail(reply);
    // Sent after a failed upload too, so a listener that reacted to StartTransfer can always
    // finish; the empty or filled id and m_error tell how it went.
    Q_EMIT EndTransfer(kUpload);
    return id;
}
