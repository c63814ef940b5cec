// What an appointment of the common agenda layout links to, as a Google event
// shows it: the name, phones and address of the linked record, looked up by
// the record's kind (LinkId) through the application object of the editions
// that keep those registers, and the court hearings of the external records.
// This edition keeps none of those registers: every lookup but a contact's
// phones gives the empty text here.
#pragma once

#include <QString>

class QObject;

namespace googlesync {

// The linked record's name, phone and address: empty when the register's
// record class is missing, the kind has no such lookup, or the lookup gives
// only blanks.
QString GETBROWSERNAME(qint64 linkKind, qint64 linkedId, QObject* listWindow = nullptr);
QString GETBROWSERPHONE(qint64 linkKind, qint64 linkedId, QObject* listWindow = nullptr);
QString GETBROWSERADDRESS(qint64 linkKind, qint64 linkedId, QObject* listWindow = nullptr);

// A contact's phones (Phones, PPhone1 to PPhone6), the ones not blank
// joined by ", ", at most `most` of them; empty for a contact of 0 or less.
QString VELTOGOOGLESYNC_GETCONTACTPHONES(qint64 contactId, int most);

// Of a court hearing (CaDikas): its kind (0 when it is not there) and
// whether it is held outside the seat.
qint64 courtHearingKind(qint64 hearingId);
bool courtHearingOutsideSeat(qint64 hearingId);

} // namespace googlesync
