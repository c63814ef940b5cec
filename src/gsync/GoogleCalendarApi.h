// VELTOGOOGLECALENDARAPI: the synchronisation engine. One object keeps the
// agenda rows of one doctor in step with the doctor's Google calendar for one
// run: it logs in, reads the calendar's events and the doctor's rows, brings
// Google's insertions, changes and deletions to the agenda (step 1) and the
// agenda's to Google (step 2), and sums the work up.
//
// This edition's agenda (Ajenda): ID, ADate, ATimeFrom / ATimeUpTo (both
// blank for a row of the whole day), DoctorID (the owner), Notes (the
// comment), ACode (the patient; -1 in rows made from Google events) and
// AGoogleId. Every statement on it is bound and carries the owner's
// condition; an event's "VeltoID" is read as a positive number or not at all.
// Every failing call to Google fails its stage: a run never decides a
// deletion from a listing that did not complete, and only events that carry
// this program's "VeltoID" are ever deleted on Google.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "gsync/GoogleAgendaRows.h"

class CHTTP;
class QLabel;
class QWidget;
class VELTOGOOGLEINTEGRATORCALENDAR;
class VELTOPROGRESSBAR;
namespace odbc {
class Connection;
}

// What the engine needs of the window that runs it.
class GoogleSyncOwner {
public:
    virtual ~GoogleSyncOwner() = default;
    // The window's calendar component, which every Google call of the run uses.
    virtual VELTOGOOGLEINTEGRATORCALENDAR* ODCGCALENDAR() = 0;
    // The activity display; the engine switches it off when a run is refused.
    virtual void CONTROLBLINKING(bool on, int mode) = 0;
};

class VELTOGOOGLECALENDARAPI {
public:
    VELTOGOOGLECALENDARAPI(GoogleSyncOwner* owner, const QString& account, const QString& password,
                           qint64 userId, bool syncAppointments = false, bool syncAllDay = false,
                           const QString& accessToken = QString(), const QString& refreshToken = QString());
    ~VELTOGOOGLECALENDARAPI();

    // Set by the caller before the run.
    bool LCONFIRMDELETEVELTORECORD = false;
    bool LDELETEPENDINGLOGRECORD = false;
    QPointer<QWidget> OAUTHWEBBROWSERWINDOWOWNER;
    bool LALLOWDELETE = false;
    bool LONEUSERMODE = false;
    QPointer<QLabel> OEXTERNALINFOTEXT1;
    QPointer<QLabel> OEXTERNALINFOTEXT2;
    QPointer<QLabel> OEXTERNALINFOTEXT3;
    QPointer<VELTOPROGRESSBAR> OEXTERNALPROGRESSBAR;
    bool LEXTERNALINFOOBJECTS = false;

    bool LOGIN();
    // Mode 1 synchronise, 2 initialise, 3 clone; kind 1 timer, 2 a person.
    bool SYNCPROCEDURE(int mode, int kind, QString& summary);
    void CLOSE();

    QDate GETTODAY() const;
    QString CREATEPROGRESSRECORDINFOTEXT(qint64 id, const QDate& date, const QString& time, const QString& name,
                                         const QString& comment) const;
    QString SYNCRESUMEMESSAGE(bool result, int kind) const;
    bool RETRIEVELOCALEVENTS();
    bool RETRIEVEGOOGLEEVENTS(int mode);
    bool CONFIRMINITPROCEDUREAFTERCOUNTING();
    bool SYNCSECTIONGOOGLE(int mode);
    bool SYNCSECTIONLOCAL(int mode);

    // Google writes (the current event of the calendar component).
    bool EVENTINSERT(const QString& title, const QString& description, const QString& location, const QDate& date,
                     const QString& start, const QString& end, const QString& recordId, bool allDay,
                     QString& googleId, bool external = false, bool outsideSeat = false);
    bool EVENTEDIT(const QString& title, const QString& description, const QString& location, const QDate& date,
                   const QString& start, const QString& end, const QString& recordId, bool allDay,
                   const QString& googleId, bool external = false, bool outsideSeat = false);
    bool EVENTDELETE(const QString& googleId);
    bool VELTOID_CREATE(const QString& recordId, const QString& googleId);
    bool VELTOID_UPDATE(const QString& recordId, const QString& googleId);
    bool __UPDATEVELTOID__(const QString& recordId, const QString& googleId);

    // The log row of the run (see GoogleSyncLog.h).
    qint64 CREATELOGRECORD(const QDate& date, const QString& time, qint64 userId, int kind, int mode, int result,
                           const QString& message, bool appointments, bool allDay);
    bool UPDATELOGRECORD(qint64 logId, const QDate& date, const QString& time, int result, const QString& message,
                         const QString& summary);
    bool DELETELOGRECORD(qint64 logId);

    // What the run read and did.
    const QList<GoogleEventRow>& googleEvents() const { return OGOOGLEDATA; }
    const QList<GoogleEventRow>& deletedGoogleEvents() const { return OGOOGLEDATADELETED; }
    const QList<AgendaSyncRow>& localRows() const { return OLOCALDATA; }
    QString CLASTUPDATEDGOOGLEID;
    quint32 NLOCALTOTALENTRIES = 0;
    quint32 NGOOGLETOTALENTRIES = 0;
    quint32 NGOOGLENORMALENTRIES = 0;
    quint32 NGOOGLEDELETEDENTRIES = 0;
    qint32 NGOOGLETOVELTONEW = 0;
    qint32 NGOOGLETOVELTOEDIT = 0;
    qint32 NGOOGLETOVELTODELETE = 0;
    qint32 NVELTOTOGOOGLENEW = 0;
    qint32 NVELTOTOGOOGLEEDIT = 0;
    qint32 NVELTOTOGOOGLEDELETE = 0;
    // The run's failure in the component's or the database's words (empty when none).
    QString lastError() const { return m_error; }

    // --- the older path to the calendar (GoogleCalendarFeed.cpp): the
    // account-and-password log-in and the Atom feed, both services Google
    // has ended. Their requests are built but never sent: after the internet
    // check each one tells the user the service is gone. The texts of the
    // feed (values between tags, the headers, the entry of a new event) and
    // the judgement of its answers stand as the feed had them.
    bool LOGIN_OLD();
    QString GETAUTORIZATIONKEY(const QString& response) const;
    QString HEADERAUTHORIZATIONPREPARE() const;
    QString HEADERINSERTPREPARE() const;
    QString HEADEREDITPREPARE() const;
    QString HEADERDELETEPREPARE() const;
    // "https://" + host + "/calendar/feeds/" + account + "/private/full/" + id (both trimmed).
    QString CREATEGOOGLEIDURI(const QString& googleId) const;
    void XMLPREPAREGOOGLETAGNAMES();
    bool _SAFE_RETRIEVEGOOGLEEVENTS();
    // The entries read (OGOOGLETOTALENTRIES) into the Google event tables: a
    // cancelled one as deleted; any other is fetched again, which stops the
    // analysis with false.
    bool _SAFE_XMLRESULTS_ANALYZE();
    bool XMLGETGOOGLEEVENT(const QString& googleId, QString& entry);
    bool _SAFE_EVENTINSERT(const QString& title, const QString& description, const QString& location,
                           const QDate& date, const QString& start, const QString& end, const QString& recordId,
                           bool allDay, QString& googleId);
    bool _SAFE_EVENTEDIT(const QString& googleId, const QString& entry);
    bool _SAFE_EVENTDELETE(const QString& googleId);
    // The entry (fetched when none is given) with the record id set or added;
    // true when an entry was at hand. The changed entry is kept in entry.
    bool _UPDATEVELTOID(const QString& googleId, const QString& recordId, QString& entry);
    bool _UPDATEUSERLASTUPDATE(const QString& googleId);
    // Whether an answer of the feed lets the operation count as done, asking
    // the user where it is unclear and telling what failed.
    bool XMLERRORCHECK(const QString& action, const QString& sent, const QString& received,
                       const QString& converted);
    // The text between start and end (found without regard to case); empty
    // when either is missing or the end comes first.
    static QString XMLRESULTS_GETVALUE(const QString& text, const QString& start, const QString& end);
    // The text with what lies between start and end replaced by value;
    // unchanged when they are not found.
    static QString XMLENTRY_SETVALUE(const QString& text, const QString& start, const QString& end,
                                     const QString& value);
    // Appends every "<tag>...</tag>" (element form) or "<tag="..." />" of the
    // text to OGOOGLETOTALENTRIES.
    void XMLRESULTS_GETVALUESTOARRAYSERVER(const QString& text, const QString& tag, bool element);
    bool XMLISENTRYDELETED(const QString& entry) const;
    int GETNUMBEROFENTRIES(const QString& feed) const;
    // The Atom entry of a new event as the feed took it: title and
    // description as CDATA, the place cleaned, the start and end stamps of the
    // day (both the day alone for an all-day event), the record id trimmed;
    // its parts joined by CR LF.
    QString legacyEventEntry(const QString& title, const QString& description, const QString& location,
                             const QDate& date, const QString& start, const QString& end,
                             const QString& recordId, bool allDay) const;

    std::unique_ptr<CHTTP> OHTTP; // "Velto Google Calendar Sync"
    QString CUSERPASSWORD;
    QString CGOOGLESERVER;
    QString CGOOGLEFOLDER;
    QString CXMLRESPONSE;
    QString CTXTRESPONSE;
    QStringList OGOOGLETOTALENTRIES; // one entry ("EventXML") per row
    int NMAXENTRIESINPAGE = 100;
    // The feed's tag names (XMLPREPAREGOOGLETAGNAMES).
    QString CENTRYTAGNAMESTART, CENTRYTAGNAMEEND;
    QString CIDTAGNAMESTART, CIDTAGNAMEEND;
    QString CVELTOIDTAGNAMESTART, CVELTOIDTAGNAMEEND;
    QString CSTARTDATETIMENAMESTART, CSTARTDATETIMENAMEEND;
    QString CENDDATETIMENAMESTART, CENDDATETIMENAMEEND;
    QString CTITLETAGNAMESTART, CTITLETAGNAMEEND;
    QString CDESCRIPTIONTAGNAMESTART, CDESCRIPTIONTAGNAMEEND;
    QString CLOCATIONTAGNAMESTART, CLOCATIONTAGNAMEEND;
    QString CPUBLISHEDTAGNAMESTART, CPUBLISHEDTAGNAMEEND;
    QString CUPDATEDTAGNAMESTART, CUPDATEDTAGNAMEEND;
    QString CSTATUSTAGNAMESTART, CSTATUSTAGNAMEEND;
    QString CSEARCHRESULTSTAGNAMESTART, CSEARCHRESULTSTAGNAMEEND;

private:
    bool readEvent(int index);
    // Removes an event of this program from Google (its "VeltoID" first).
    bool removeFromGoogle(const GoogleEventRow& event, qint64 recordId);
    void showStep(const QString& greek, const QString& english);
    void clearTexts();
    void setRecordTexts(int visit, quint32 total, const QString& record);
    void prepareProgress(quint32 total);
    bool googleFailed();
    odbc::Connection* connection() const;

    GoogleSyncOwner* OOWNER;
    VELTOGOOGLEINTEGRATORCALENDAR* OGOOGLECALENDAR;
    QString CUSERACCOUNT;
    QString CAUTHORIZATIONKEY;
    QString CUSERACCESSTOKEN;
    QString CUSERREFRESHTOKEN;
    QString CLOGIN_ACCESSTOKEN;
    QString CLOGIN_REFRESHTOKEN;
    qint64 NLOCALUSERID;
    bool LSYNCRANTEVOU;
    bool LSYNCALLDAY;
    QDate DTODAY;
    QList<GoogleEventRow> OGOOGLEDATA;
    QList<GoogleEventRow> OGOOGLEDATADELETED;
    QHash<QString, int> m_byGoogleId;
    QList<AgendaSyncRow> OLOCALDATA;
    QString m_error;
};

// The message of a Google account or password the service refused.
void VELTOSHOWMESSAGEWRONGGOOGLESYNCACCOUNTORPASSWORD();
