// Counting and positioning that every table object answers, whatever it is:
// a result set of the SQL layer, a DBF table or an array server. Each walks the
// table through its ordinary moves, so the current order, filter and scope
// count, with the table's notifications suspended for the walk.
//
//   if (RECORDCOUNT(table, true) == 0) ...       // stops at the first record
//   const qint64 next = GETSPECIFICRECNO(table, 4, table.RecNo());
//   GOREC(table, "Name", "Pap");                  // the first name that begins so
#pragma once

#include <QString>
#include <QVariant>

#include "grid/ArrayServer.h"
#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcResultSet.h"

// The moves a walk needs, one set per kind of table object.
namespace dataserver {

inline qint64 recNo(odbc::ResultSet& s) {
    return s.RecNo();
}
inline bool eof(odbc::ResultSet& s) {
    return s.Eof();
}
inline bool bof(odbc::ResultSet& s) {
    return s.BOF();
}
inline void goTop(odbc::ResultSet& s) {
    s.GoTop();
}
inline void goBottom(odbc::ResultSet& s) {
    s.GoBottom();
}
inline void goTo(odbc::ResultSet& s, qint64 recno) {
    s.GoTo(recno);
}
inline void skip(odbc::ResultSet& s, qint64 rows) {
    s.Skip(rows);
}
inline QVariant fieldGet(odbc::ResultSet& s, const QVariant& field) {
    return field.typeId() == QMetaType::QString ? s.FieldGet(field.toString())
                                                : s.FieldGet(field.toInt());
}
inline void suspend(odbc::ResultSet& s) {
    s.SuspendNotification();
}
inline void resume(odbc::ResultSet& s) {
    s.ResetNotification();
}
inline void notifyRecordChange(odbc::ResultSet& s) {
    s.Notify(odbc::NOTIFYRECORDCHANGE, 0);
}

inline qint64 recNo(DbfTable& s) {
    return s.recNo();
}
inline bool eof(DbfTable& s) {
    return s.eof();
}
inline bool bof(DbfTable& s) {
    return s.bof();
}
inline void goTop(DbfTable& s) {
    s.goTop();
}
inline void goBottom(DbfTable& s) {
    s.goBottom();
}
inline void goTo(DbfTable& s, qint64 recno) {
    s.goTo(recno);
}
inline void skip(DbfTable& s, qint64 rows) {
    s.skip(rows);
}
inline QVariant fieldGet(DbfTable& s, const QVariant& field) {
    return field.typeId() == QMetaType::QString ? s.fieldGet(field.toString())
                                                : s.fieldGet(field.toInt());
}
inline void suspend(DbfTable&) {}
inline void resume(DbfTable&) {}
inline void notifyRecordChange(DbfTable&) {}

inline qint64 recNo(VELTOARRAYSERVER& s) {
    return s.RecNo();
}
inline bool eof(VELTOARRAYSERVER& s) {
    return s.Eof();
}
inline bool bof(VELTOARRAYSERVER&) {
    return false;
}
inline void goTop(VELTOARRAYSERVER& s) {
    s.GoTop();
}
inline void goBottom(VELTOARRAYSERVER& s) {
    s.GoTo(qMax(1, s.LastRec()));
}
inline void goTo(VELTOARRAYSERVER& s, qint64 recno) {
    if (!s.GoTo(int(recno)) && recno > s.LastRec() && s.GoTo(s.LastRec()))
        s.Skip(1); // the end-of-file position
}
inline void skip(VELTOARRAYSERVER& s, qint64 rows) {
    s.Skip(int(rows));
}
inline QVariant fieldGet(VELTOARRAYSERVER& s, const QVariant& field) {
    if (field.typeId() == QMetaType::QString)
        return s.FieldGet(field.toString());
    return s.FieldGet(s.structure().value(field.toInt() - 1).name);
}
inline void suspend(VELTOARRAYSERVER&) {}
inline void resume(VELTOARRAYSERVER&) {}
inline void notifyRecordChange(VELTOARRAYSERVER&) {}

// The run time's non-exact equality: a text matches when it begins with the
// sought text; other values compare by value.
bool matches(const QVariant& value, const QVariant& sought, bool exact);
// The caution box of a call with invalid arguments.
void invalidArgumentsMessage();

} // namespace dataserver

// The number of records, from the first; stops at the first with `anyRecord`,
// at `limit` when it is above 0. The current record stays current.
template <class Server>
qint64 RECORDCOUNT(Server& server, bool anyRecord = false, qint64 limit = 0) {
    using namespace dataserver;
    const qint64 noted = recNo(server);
    suspend(server);
    goTop(server);
    qint64 count = 0;
    while (!eof(server)) {
        ++count;
        if (anyRecord || (limit > 0 && count >= limit))
            break;
        skip(server, 1);
    }
    goTo(server, noted);
    resume(server);
    return count;
}

// The argument forms of the call by value: a logical alone is the any-record
// flag; a number second is the limit; anything else counts all.
template <class Server>
qint64 RECORDCOUNT(Server& server, const QVariant& first, const QVariant& second = QVariant()) {
    if (!second.isValid())
        return RECORDCOUNT(server, first.typeId() == QMetaType::Bool && first.toBool(), 0);
    const bool number = second.canConvert<qint64>() && second.typeId() != QMetaType::Bool &&
                        second.typeId() != QMetaType::QString;
    return RECORDCOUNT(server, false, number ? second.toLongLong() : 0);
}

// 1 the first record, 2 the last, 3 the one before `recno`, 4 the one after it;
// 0 (after the caution box) for another mode or mode 3 / 4 without a record.
template <class Server>
qint64 GETSPECIFICRECNO(Server& server, int mode, const QVariant& recno = QVariant()) {
    using namespace dataserver;
    if (mode < 1 || mode > 4 || ((mode == 3 || mode == 4) && !recno.isValid())) {
        invalidArgumentsMessage();
        return 0;
    }
    suspend(server);
    const qint64 noted = recNo(server);
    switch (mode) {
    case 1:
        goTop(server);
        break;
    case 2:
        goBottom(server);
        break;
    case 3:
        goTo(server, recno.toLongLong());
        if (!eof(server))
            skip(server, -1);
        break;
    case 4:
        goTo(server, recno.toLongLong());
        if (!bof(server))
            skip(server, 1);
        break;
    }
    const qint64 reached = recNo(server);
    goTo(server, noted);
    resume(server);
    return reached;
}

// Moves to the first record whose field holds the value (begins with it for a
// text, unless `exact`); true when found, and the clients hear of the move.
// Without a match the table stays at its end.
template <class Server>
bool GOREC(Server& server, const QVariant& field, const QVariant& value, bool exact = false) {
    using namespace dataserver;
    suspend(server);
    goTop(server);
    bool found = false;
    while (!eof(server)) {
        if (matches(fieldGet(server, field), value, exact)) {
            found = true;
            break;
        }
        skip(server, 1);
    }
    resume(server);
    if (found)
        notifyRecordChange(server);
    return found;
}

// DBF tables only: counts as RECORDCOUNT does, but ends on the first record.
qint64 RECORDCOUNT_IDLE(DbfTable& table, bool anyRecord = false);
