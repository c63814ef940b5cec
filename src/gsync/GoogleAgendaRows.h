// The agenda rows a synchronisation reads and writes, the Google events it
// read, and the statements on Ajenda as the engine builds them: text with
// placeholders and its values, bound in order, so that nothing read from
// Google or typed in the agenda ever becomes statement text. Every statement
// names the owner (DoctorID) besides the key, so an event that names another
// doctor's appointment changes nothing of it.
//
// Two agenda layouts share the table. The patient's (this edition's own):
// the row links to a patient (ACode) and is timed when both hours are set.
// The common one (editions 2 and 3): a status (AStatusId, 2 a timed
// appointment), the kind and key of the record the row links to (LinkId,
// ACompanyID) and an external record (ExtLinkID, ExtRecID) such as a court
// hearing. Both keep the key, the owner, the comment, the day and the hours
// in ID, DoctorID, Notes, ADate, ATimeFrom and ATimeUpTo.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace odbc {
class Connection;
}

struct AgendaSyncRow {
    qint64 id = 0;
    QDate date;
    QString start; // "HH:MM", blank for the whole day
    QString end;
    QString comment;
    QString googleId;
    qint64 contact = 0; // the linked record (a patient, or the common layout's record); -1: made from Google
    // The common layout's own columns (the patient's layout: 2 and none).
    qint64 status = 2; // 1 an entry of the whole day, 2 a timed appointment
    qint64 linkId = 0;
    qint64 extLinkId = 0; // 0 none, 1 the external register, 2 a court hearing
    qint64 extRecId = 0;
};

struct GoogleEventRow {
    int eventIndex = 0; // position within the page that listed it
    QString googleId;
    QString veltoId; // the "VeltoID" the event carries, as read
    bool allDay = false;
    QDate startDate;
    QString startTime; // "HH:MM" local, blank for an all-day event
    QDate endDate;     // the last day (an all-day event's exclusive end less one)
    QString endTime;
    QString title;
    QString descript;
    QString location;
    QString puDateTime; // created, as Google gives it
    QString upDateTime; // updated, as Google gives it
    bool edited = false; // rewritten from the agenda in this run
    QString eventXml;    // the older feed's entry, as it came
};

// The Google events of a run, in the order they were listed, with their
// order by Google id, by which both steps look events up.
class GoogleEventTable {
public:
    void append(const GoogleEventRow& row);
    void clear();
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    GoogleEventRow& operator[](int i) { return m_rows[i]; }
    const GoogleEventRow& operator[](int i) const { return m_rows[i]; }
    const QList<GoogleEventRow>& rows() const { return m_rows; }
    QList<GoogleEventRow>::const_iterator begin() const { return m_rows.cbegin(); }
    QList<GoogleEventRow>::const_iterator end() const { return m_rows.cend(); }
    // The first event with that id (exactly, no soft seek); -1 when none.
    int seekGoogleId(const QString& googleId) const { return m_byGoogleId.value(googleId, -1); }

private:
    QList<GoogleEventRow> m_rows;
    QHash<QString, int> m_byGoogleId;
};

// One statement on the agenda: its text, with a placeholder for each value.
struct AgendaStatement {
    QString sql;
    QVariantList values;
    // The place of the row's key among the values (-1: none); a key not yet
    // known is a null value there.
    int keyAt = -1;
    bool keyMissing() const { return keyAt >= 0 && values.value(keyAt).isNull(); }
};

namespace agendasync {

// The marker of rows made from Google events (in the contact column).
inline constexpr qint64 kFromGoogle = -1;

// A "VeltoID" is a positive decimal number and nothing else; anything else
// gives 0 and is ignored.
qint64 parseRecordId(const QString& text);

// A text value as the agenda keeps it: without blanks around it and without
// NUL characters.
QString agendaText(const QString& text);

// Whether a row is an entry of the whole day. The patient's layout: one of
// its hours is blank. The common layout: its status is not 2, or one of its
// hours is blank. It is sent to Google by the same rule.
bool rowIsAllDay(const AgendaSyncRow& row, bool common);

// The columns a synchronisation reads of a row, in the order rowOf reads
// them, for the layout.
QString selectColumns(bool common);

// Runs a SELECT of rows of selectColumns(common); false when it failed (the
// statement layer has reported it).
bool selectRows(odbc::Connection* db, const AgendaStatement& select, bool common, QList<AgendaSyncRow>* rows);
// Runs a statement that changes rows; `key` is the row it is told changed
// (none: every row of the table may have).
bool run(odbc::Connection* db, const AgendaStatement& statement, const QVariant& key = {});
// Runs an INSERT and reads the new row's key back on the same connection; 0
// after a failure, which has been reported.
qint64 insert(odbc::Connection* db, const AgendaStatement& statement);

} // namespace agendasync
