// The agenda rows a synchronisation reads and writes, and the Google events
// it read, as the two steps compare them; the statements on Ajenda. Every
// statement binds its values and names the owner (DoctorID) besides the key,
// so an event that names another doctor's appointment changes nothing of it.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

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
    qint64 contact = 0; // the patient's code; -1 for a row made from a Google event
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
};

namespace agendasync {

// The marker of rows made from Google events (in the patient's column).
inline constexpr qint64 kFromGoogle = -1;

// A "VeltoID" is a positive decimal number and nothing else; anything else
// gives 0 and is ignored.
qint64 parseRecordId(const QString& text);

// The doctor's rows that have a date, in date order.
bool selectRows(odbc::Connection* db, qint64 userId, QList<AgendaSyncRow>* rows);
// The doctor's row that carries the event (none: nullopt); false when the
// statement failed.
bool findByGoogleId(odbc::Connection* db, qint64 userId, const QString& googleId,
                    std::optional<AgendaSyncRow>* row);
// A new row of the doctor made from an event; its key, 0 after a failure.
qint64 VELTOAJENDA_INSERTRECORD(odbc::Connection* db, qint64 userId, const QDate& date, const QString& start,
                        const QString& end, const QString& comment, const QString& googleId);
// The doctor's row `key` takes an event's values.
bool VELTOAJENDA_EDITRECORD(odbc::Connection* db, qint64 userId, qint64 key, const QDate& date, const QString& start,
                    const QString& end, const QString& comment, const QString& googleId);
bool VELTOAJENDA_UPDATEGOOGLEID(odbc::Connection* db, qint64 userId, const QString& googleId, qint64 key);
bool VELTOAJENDA_DELETERECORD(odbc::Connection* db, qint64 userId, qint64 key);
// Every row of the doctor forgets its event.
bool VELTOAJENDA_CLEARUSER(odbc::Connection* db, qint64 userId);
// The doctor's rows that have no date are deleted (those of others stay).
bool VELTOAJENDA_DELETERECORDSWITHNULLDATE(odbc::Connection* db, qint64 userId);

} // namespace agendasync
