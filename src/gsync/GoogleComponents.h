// The Google components of the synchronisation: a calendar, an OAuth and a
// Drive component with the properties, methods and settings the program
// calls, over the program's own Calendar, Drive and OAuth clients. The
// calendar component holds the calendar chosen last, the page of events
// listed last and one current event, which property writes describe and
// CreateEvent / UpdateEvent / DeleteEvent act on. Every call answers whether
// it worked, and lastError() says why not; nothing is left to a general
// error handler.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QVector>
#include <memory>

#include "platform/google/GoogleApi.h"
#include "platform/google/GoogleDriveClient.h"

class GoogleCalendarClient;
class GoogleOAuth;

class VELTOGOOGLEINTEGRATORCALENDAR {
public:
    explicit VELTOGOOGLEINTEGRATORCALENDAR(GoogleEndpoints endpoints = {});
    ~VELTOGOOGLEINTEGRATORCALENDAR();

    // Nothing to create: the component is the program's own.
    bool VELTOGOOGLEINTEGRATORCALENDARINIT();
    void VELTODEFAULTS() {}

    // The access token of the calls.
    QString Authorization;

    bool ListCalendars();
    int CalendarCount() const { return int(m_calendars.size()); }
    int CalendarIndex = -1;
    QString CalendarId() const { return m_calendars.value(CalendarIndex); }
    // Listing and writing go to this calendar (the one chosen by
    // CalendarIndex after ListCalendars, or set directly).
    QString calendar() const;
    void setCalendar(const QString& id) { m_calendar = id; }

    void AddQueryParam(const QString& name, const QString& value) {
        m_query.removeAllQueryItems(name);
        m_query.addQueryItem(name, value);
    }
    // Lists the page after the one listed last (the first after a marker-less
    // page). A listing whose page token comes again, or that passes the
    // endpoints' page bound, fails there.
    bool ListEvents();
    int EventCount() const { return int(m_page.size()); }
    QString EventMarker() const { return m_marker; }

    // -1 starts a new event; 0 .. EventCount() - 1 selects a listed one.
    int EventIndex() const { return m_index; }
    void setEventIndex(int index);
    QString EventId() const;
    // 2 for a cancelled (deleted) event, 1 otherwise.
    int EventStatus() const;
    QString EventSummary() const { return text("summary"); }
    QString EventDescription() const { return text("description"); }
    QString EventLocation() const { return text("location"); }
    void setEventSummary(const QString& v) { setText("summary", v); }
    void setEventDescription(const QString& v) { setText("description", v); }
    void setEventLocation(const QString& v) { setText("location", v); }
    QString EventStartDate() const;
    QString EventEndDate() const;
    QString EventStartDateTime() const;
    QString EventEndDateTime() const;
    // An all-day date ("yyyy-MM-dd") or a stamp; each clears the other form.
    void setEventStartDate(const QString& v) { setTime("start", v, false); }
    void setEventEndDate(const QString& v) { setTime("end", v, false); }
    void setEventStartDateTime(const QString& v) { setTime("start", v, true); }
    void setEventEndDateTime(const QString& v) { setTime("end", v, true); }
    QString EventDateCreated() const { return text("created"); }
    QString EventDateUpdated() const { return text("updated"); }

    bool GetEvent(const QString& eventId);
    // The new event's id; empty when it was not created.
    QString CreateEvent();
    bool UpdateEvent();
    // An event that Google holds as deleted already counts as deleted.
    bool DeleteEvent();
    bool ClearCalendar();

    // "Name=value" sets a setting of the current event or the component;
    // "Name" answers its value. Extended properties:
    // ExtendedPropertiesPrivateCount / SharedCount, ...Key[i], ...Value[i];
    // EventColorId; PatchUpdateEvent.
    QString Config(const QString& setting);

    // The program's own operations.
    bool ADDCUSTOMFIELD(const QString& eventId, int position, const QString& key, const QString& value);
    bool UPDATECUSTOMFIELD(const QString& eventId, int position, const QString& value);
    QString READCUSTOMFIELD(int position);
    bool CLEARALLCUSTOMFIELDS(const QString& eventId);
    bool ADDVELTOID(const QString& eventId, const QString& recordId);
    bool UPDATEVELTOID(const QString& recordId, const QString& eventId);
    QString READVELTOID();

    QString lastError() const { return m_error; }

private:
    struct Property {
        QString key;
        QString value;
    };
    QString text(const char* field) const;
    void setText(const char* field, const QString& value);
    void setTime(const char* side, const QString& value, bool timed);
    void loadProperties();
    QJsonObject propertiesJson() const;
    bool fail(const GoogleReply& reply);
    bool writeCustomField(const QString& eventId, int position, const QString* key, const QString& value);

    GoogleEndpoints m_endpoints;
    std::unique_ptr<GoogleCalendarClient> m_client;
    QStringList m_calendars;
    QString m_calendar;
    QUrlQuery m_query;
    QList<QJsonObject> m_page;
    QString m_marker;
    googleapi::PageTrail m_trail; // the page tokens of the listing under way
    int m_index = -1;
    QJsonObject m_event;      // the current event as last read or written
    QJsonObject m_changes;    // fields set since, for the next write
    QVector<Property> m_private;
    QVector<Property> m_shared;
    QStringList m_removedPrivate; // keys dropped since (nulls in the next patch)
    QStringList m_removedShared;
    QString m_error;
};

class VELTOGOOGLEINTEGRATOROAUTH : public QObject {
    Q_OBJECT
public:
    explicit VELTOGOOGLEINTEGRATOROAUTH(QObject* parent = nullptr);
    ~VELTOGOOGLEINTEGRATOROAUTH() override;

    bool VELTOGOOGLEINTEGRATOROAUTHINIT();

    int ClientProfile = 0;
    QString ClientId;
    QString ClientSecret;
    QString ServerAuthURL;
    QString ServerTokenURL;
    QString AuthorizationScope; // scopes separated by blanks
    QString AccessToken;
    QString RefreshToken;
    GoogleEndpoints endpoints; // the other addresses and the certificates trusted

    // The authorization string (the access token); empty when not authorized.
    // With a refresh token no browser is asked for, unless the provider has
    // refused that token.
    QString GetAuthorization();
    void Interrupt();
    QString lastError() const { return m_error; }

Q_SIGNALS:
    // The browser must show the provider's consent page.
    void LaunchBrowser(const QUrl& url);

private:
    QPointer<GoogleOAuth> m_running;
    QString m_error;
};

// The Drive component: the listing of the resources the program may see
// with their titles and ids, a new folder, and the upload of a local file
// into the parent folders set, whose transfer events tell how far it went.
class VELTOGOOGLEINTEGRATORDRIVE : public QObject {
    Q_OBJECT
public:
    explicit VELTOGOOGLEINTEGRATORDRIVE(GoogleEndpoints endpoints = {}, QObject* parent = nullptr);
    bool VELTOGOOGLEINTEGRATORDRIVEINIT() { return true; }

    QString Authorization;
    bool ListResources();
    int ResourceCount() const { return int(m_resources.size()); }
    int ResourceIndex = -1;
    QString ResourceTitle() const;
    QString ResourceId() const;

    // A resource with exactly that title (case counts); the index of the first
    // one with that title or id, 0 when none (the current resource is then
    // the last one listed). A listing that failed finds nothing and leaves
    // its reason in lastError().
    bool ISRESOURCEEXIST(const QString& title);
    int GETRESOURCEINDEXFROMNAME(const QString& title);
    int GETRESOURCEINDEXFROMID(const QString& id);

    // The file UploadFile sends, and the folders it goes into: the first
    // ResourceParentCount of ResourceParentId, or the root where
    // ResourceParentRoot is true.
    QString LocalFile;
    int ResourceParentCount = 0;
    QStringList ResourceParentId;
    QList<bool> ResourceParentRoot;
    // A folder of that title in the root; its id, empty when it was not made.
    QString CreateFolder(const QString& title);
    // LocalFile into the parent folders under `name`; the new file's id,
    // empty when it did not go up (lastError() says why).
    QString UploadFile(const QString& name);

    QString lastError() const { return m_error; }

    // The direction of a transfer: 0 an upload.
    static constexpr int kUpload = 0;

Q_SIGNALS:
    // The transfer events: its start, how far it went (the bytes the service
    // holds and their percentage of the file, 1 at the start and 99 once the
    // service has the whole file; `text` the name), its end.
    void StartTransfer(int direction);
    void Transfer(int direction, qint64 bytes, int percent, const QString& text);
    void EndTransfer(int direction);

private:
    int find(const QString& value, bool byId);
    bool fail(const GoogleReply& reply);

    GoogleEndpoints m_endpoints;
    QList<DriveResource> m_resources;
    QString m_error;
};

// The general request component: no window of the program uses it.
class VELTOGOOGLEINTEGRATORREQUEST {
public:
    bool VELTOGOOGLEINTEGRATORREQUESTINIT() { return true; }
};
