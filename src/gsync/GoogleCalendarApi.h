// VELTOGOOGLECALENDARAPI: the synchronisation engine. One object keeps the
// agenda rows of one doctor in step with the doctor's Google calendar for one
// run: it logs in, reads the calendar's events and the doctor's rows, brings
// Google's insertions, changes and deletions to the agenda (step 1) and the
// agenda's to Google (step 2), and sums the work up.
//
// The agenda (Ajenda) is read in one of two layouts (GoogleAgendaRows.h):
// the patient's, this edition's own, or the common one of the editions that
// link appointments to records of several registers and keep external
// records (LCOMMONAJENDAUSED). Every statement on it is bound and carries the
// owner's condition; an event's "VeltoID" is read as a positive number or not
// at all. Every failing call to Google fails its stage: a run never decides a
// deletion from a listing that did not complete, and only events that carry
// this program's "VeltoID" are ever deleted on Google.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "gsync/GoogleAgendaRows.h"

class CHTTP;
class QLabel;
class QObject;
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

    // The common agenda layout is read (editions 2 and 3), else the patient's.
    bool LCOMMONAJENDAUSED = false;
    // The Google event tables of the run, empty with their order by Google id.
    void CREATEGOOGLEDATASERVERS();
    // Today less five days.
    QDate GETUPDATEDMINDATE() const;

    // --- the agenda's statements (GoogleAgendaStatements.cpp) ---------------
    // The select of the doctor's rows the run reads (CLOCALSQLSELECT): those
    // with a day, without an external record, in the common layout only the
    // timed ones when entries of the whole day are not synchronised; and in
    // edition 2 also the rows from today on of the external records the
    // application object names.
    void CREATELOCALSQLSELECT();
    AgendaStatement CLOCALSQLSELECT;
    bool RETRIEVELOCALEVENTS();
    // The doctor's rows that carry the event.
    AgendaStatement CREATELOCALSQLSELECTWHEREGOOGLEID(const QString& googleId) const;
    // A new row of the doctor made from an event, marked as made from Google;
    // its comment is the title and the description joined.
    AgendaStatement VELTOAJENDA_CREATEINSERTSTATEMENT(const QDate& date, const QString& start, const QString& end,
                                                      qint64 status, const QString& title,
                                                      const QString& description, const QString& googleId) const;
    // The new row's key; 0 after a failure, which has been reported.
    qint64 VELTOAJENDA_INSERTRECORD(const AgendaStatement& insert);
    // The doctor's row named by the key text takes an event's values; a key
    // text that is no record id leaves the key to be given
    // (VELTOAJENDA_CHECKEDITSTATEMENT).
    AgendaStatement VELTOAJENDA_CREATEEDITSTATEMENT(const QString& keyText, const QDate& date, const QString& start,
                                                    const QString& end, qint64 status, const QString& comment,
                                                    const QString& googleId) const;
    // An edit statement still without its key gets `key`, and `completed`
    // says so (the event is then to carry that key); any other comes back as
    // it was.
    AgendaStatement VELTOAJENDA_CHECKEDITSTATEMENT(qint64 key, const AgendaStatement& edit, bool& completed) const;
    // Runs an edit statement (its own key decides the row; one without a key
    // is refused).
    bool VELTOAJENDA_EDITRECORD(qint64 key, const AgendaStatement& edit);
    bool VELTOAJENDA_UPDATEGOOGLEID(const QString& googleId, qint64 key);
    bool VELTOAJENDA_DELETERECORD(qint64 key);
    // Every row of the doctor forgets its event.
    bool VELTOAJENDA_CLEARUSER();
    // The doctor's rows that have no day are deleted (those of others stay).
    bool VELTOAJENDA_DELETERECORDSWITHNULLDATE();
    // The doctor's row `key` forgets its event.
    bool VELTOAJENDA_CLEARGOOGLEID_FORSELECTEDUSER(qint64 key);
    // The row `key` of those read was made from a Google event.
    bool VELTOAJENDA_ISRECORDFROMGOOGLE(qint64 key) const;
    // The row `key` of those read forgets its event, in the table too; false
    // when it is not among them.
    bool CLEARGOOGLEIDFROMLOCALRECORD(qint64 key);
    // Every row read forgets its event, in the table too.
    bool CLEARGOOGLEIDFROMLOCALDATA();
    QString GETVELTOFIELDNAME_RECORDID() const;
    QString GETVELTOFIELDNAME_CONTACTID() const;

    // --- the linked record and the external record of a row
    // (GoogleLinkedRecords.cpp) ----------------------------------------------
    // The name, phones and address of the record a row links to (the kind and
    // the key of the common layout; a patient's code in the patient's).
    QString GETVELTORECORDNAME(qint64 linkKind, qint64 linkedId, QObject* listWindow = nullptr) const;
    QString GETVELTORECORDPHONE(qint64 linkKind, qint64 linkedId, QObject* listWindow = nullptr) const;
    QString GETVELTORECORDADDRESS(qint64 linkKind, qint64 linkedId, QObject* listWindow = nullptr) const;
    // The row stands for an external record (common layout only).
    bool ISAJENDAEXTERNALRECORD(const AgendaSyncRow& row) const;
    // An external row's event goes from Google once the row's day is past (or
    // it has no day).
    bool MUSTDELETEEXTERNALRECORDONGOOGLE(const AgendaSyncRow& row) const;
    // What an external row's event title starts with: "Δ.Ε.Τ." for the
    // external register, a court hearing's kind or "ΔΙΚΑΣΙΜΟΣ"; empty for
    // any other row.
    QString GETAJENDAEXTERNALRECORDPREFIX(const AgendaSyncRow& row) const;
    // The row is a court hearing held outside the seat.
    bool ISDIKASIMOS_EKTOS_EDRAS(const AgendaSyncRow& row) const;
    // The five XML character entities and their characters (AHTMLCHARS), in
    // the order they are replaced.
    void PREPAREHTMLCHARSARRAY();
    QList<QPair<QString, QString>> AHTMLCHARS;

    // What the run read and did.
    const QList<GoogleEventRow>& googleEvents() const { return OGOOGLEDATA.rows(); }
    const QList<GoogleEventRow>& deletedGoogleEvents() const { return OGOOGLEDATADELETED.rows(); }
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
    // A row's event title: the linked record's name and phones, after the
    // external record's prefix in angle brackets.
    QString recordTitle(const AgendaSyncRow& row) const;
    // A run's write to the agenda failed: its step fails with that.
    bool agendaFailed();
    // The row takes the event's day, hours, status and `comment`; `restamp`
    // says the event is then to name the row.
    bool editRowFromEvent(const AgendaSyncRow& row, const GoogleEventRow& event, const QString& comment,
                          bool& restamp);
    void keepEdited(const AgendaSyncRow& edited);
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
    GoogleEventTable OGOOGLEDATA;
    GoogleEventTable OGOOGLEDATADELETED;
    QList<AgendaSyncRow> OLOCALDATA;
    AgendaStatement m_localRows; // the condition of CLOCALSQLSELECT, with its values
    QString m_error;
};

// The message of a Google account or password the service refused.
void VELTOSHOWMESSAGEWRONGGOOGLESYNCACCOUNTORPASSWORD();
