// The time stamps that travel between the agenda's local dates and Google,
// the conflict rule that decides which side of a differing pair wins, and
// the comparison that tells whether a pair counts as the same.
//
// Local time is the practice's (Europe/Athens, its own summer-time rules);
// Google's stamps are read with the zone they carry.
#pragma once

#include <QDate>
#include <QString>

namespace googlesync {

// The stamp of a local date and time: "2013-05-06T10:30:00.000+03:00" with the
// practice's offset at that moment; a blank time gives the date alone.
QString CREATEGOOGLEDATESTAMP(const QDate& date, const QString& time);
// The older writer: always the long form, also for a blank time.
QString __CREATEGOOGLEDATESTAMP_SAFE(const QDate& date, const QString& time);
// A Google stamp ("2013-05-06T07:00:00.000Z", "...+03:00", seconds optional,
// no zone read as UTC) as the practice's local date and "HH:MM:SS"; empty
// date and time for a stamp that cannot be read.
void CREATEVELTODATEANDTIME(const QString& stamp, QDate& date, QString& time);

// The ends of the user's last completed runs: of any kind of entries, and of
// the runs that synchronised every kind (the reference of all-day events).
struct LastRuns {
    QDate anyDate;
    QString anyTime;
    QDate allKindsDate;
    QString allKindsTime;
};
// True when the agenda wins: no completed run yet, or the event did not
// change after the end of the last completed run that covered it (a tie goes
// to the agenda).
bool ISVELTOPREVAILS(const QString& updated, bool allDay, const LastRuns& reference);

// One side of a pair as the comparison reads it.
struct PairSide {
    QDate date;
    QString start; // "HH:MM", blank for an all-day entry
    QString end;
    QString description; // the row's comment, or the event's description
    QString title;       // the event's title (not read for a row)
    bool allDay = false;
};
// An agenda row is all-day when either of its hours is blank, the same rule
// by which it is sent to Google.
bool rowIsAllDay(const QString& start, const QString& end);
// True when the pair counts as the same: same date, same all-day flag, the
// same hours for a timed pair, the same description once line breaks and tabs
// are blanks (for a row made from Google, the event's title and description
// joined as the row keeps them). `edited` (the event was just rewritten from
// the row) makes any pair the same.
bool ISIDENTICALRECORDS(const PairSide& row, bool rowFromGoogle, const PairSide& event, bool edited);

} // namespace googlesync
