/*
 * Turns Athens local dates and times into Google stamps and back, and judges pairs of row and
 * event. The judging builds on the conversion: ISVELTOPREVAILS reads the event's stamp into local
 * time before setting it against the end of a completed run. ISIDENTICALRECORDS is the earlier
 * question, since a pair that counts as the same needs no winner.
 */
#include "gsync/GoogleSyncStamps.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace googlesync {

namespace {

const QTimeZone& athens() {
    static const QTimeZone zone(QByteArrayLiteral("Europe/Athens"));
    return zone;
}

// The sign is taken apart from the amount, so negative offsets divide correctly: 10800 gives
// "+03:00", -5400 gives "-01:30".
QString offsetText(int seconds) {
    const int minutes = qAbs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// "HH:MM" or "HH:MM:SS" as given, with the seconds made whole.
QString wholeTime(const QString& time) {
    // Length alone decides: "10:30" becomes "10:30:00", while other lengths pass through trimmed
    // and may fail the parsing that follows.
    const QString trimmed = time.trimmed();
    return trimmed.size() == 5 ? trimmed + QStringLiteral(":00") : trimmed;
}

QString longStamp(const QDate& date, const QString& time) {
    const QString t = wholeTime(time);
    // The parsed clock serves to find the offset valid at that moment, +03:00 in May and +02:00 in
    // January; the text written is the given time.
    const QTime clock = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    const QDateTime local(date, clock.isValid() ? clock : QTime(0, 0), athens());
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + t + QStringLiteral(".000") +
           offsetText(athens().offsetFromUtc(local));
}

QString flattened(QString text) {
    text = text.trimmed();
    // The pair goes first, so a Windows line break becomes one blank and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r')})
        text.replace(c, QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

QString CREATEGOOGLEDATESTAMP(const QDate& date, const QString& time) {
    if (time.trimmed().isEmpty())
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return longStamp(date, time);
}

QString __CREATEGOOGLEDATESTAMP_SAFE(const QDate& date, const QString& time) {
    return longStamp(date, time);
}

void CREATEVELTODATEANDTIME(const QString& stamp, QDate& date, QString& time) {
    // Emptied before parsing, so the early returns below leave no old value with the caller.
    date = QDate();
    time.clear();
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2})(?::(\d{2}))?(?:\.\d+)?(Z|[+-]\d{2}:?\d{2})?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(stamp);
    if (!m.hasMatch())
        return;
    const QDate day = QDate::fromString(m.captured(1), Qt::ISODate);
    const QTime clock = QTime::fromString(
        m.captured(2) + QLatin1Char(':') + (m.captured(3).isEmpty() ? QStringLiteral("00") : m.captured(3)),
        QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !clock.isValid())
        return;
    int offset = 0; // a stamp without its zone is read as UTC
    const QString zone = m.captured(4).remove(QLatin1Char(':'));
    // "+03:00" has lost its colon by now: "+0300" gives (3 * 60 + 0) * 60 = 10800 seconds, and a
    // minus turns the sign.
    if (!zone.isEmpty() && zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0)
        offset = (zone.mid(1, 2).toInt() * 60 + zone.mid(3, 2).toInt()) * 60 * (zone[0] == u'-' ? -1 : 1);
    // The date can move with the zone: 2013-05-06T22:30:00Z becomes 7 May, 01:30:00.
    const QDateTime local = QDateTime(day, clock, QTimeZone(offset)).toTimeZone(athens());
    date = local.date();
    time = local.time().toString(QStringLiteral("HH:mm:ss"));
}

bool ISVELTOPREVAILS(const QString& updated, bool allDay, const LastRuns& reference) {
    const QDate referenceDate = allDay ? reference.allKindsDate : reference.anyDate;
    const QString referenceTime = allDay ? reference.allKindsTime : reference.anyTime;
    if (!referenceDate.isValid())
        return true;
    QDate googleDate;
    QString googleTime;
    CREATEVELTODATEANDTIME(updated, googleDate, googleTime);
    // An unreadable stamp cannot prove a later change, so the agenda wins.
    if (!googleDate.isValid())
        return true;
    const auto moment = [](const QDate& date, const QString& time) {
        const QTime clock = QTime::fromString(wholeTime(time), QStringLiteral("HH:mm:ss"));
        return QDateTime(date, clock.isValid() ? clock : QTime(0, 0), athens());
    };
    // Fractions of a second were dropped in reading: a change at 10:30:00.900 ties with a run that
    // ended at 10:30:00.
    return moment(googleDate, googleTime) <= moment(referenceDate, referenceTime);
}

bool rowIsAllDay(const QString& start, const QString& end) {
    return start.trimmed().isEmpty() || end.trimmed().isEmpty();
}

bool ISIDENTICALRECORDS(const PairSide& row, bool rowFromGoogle, const PairSide& event, bool edited) {
    if (edited)
        return true;
    QString eventDescription = flattened(event.description);
    if (rowFromGoogle && !event.title.trimmed().isEmpty())
        eventDescription = (event.title.trimmed() + QLatin1Char(' ') + eventDescription).trimmed();
    if (row.date != event.date || row.allDay != event.allDay || flattened(row.description) != eventDescription)
        return false;
    // Hours are compared as trimmed text, so both sides must use the same form; "10:30" and
    // "10:30:00" differ.
    return row.allDay || (row.start.trimmed() == event.start.trimmed() && row.end.trimmed() == event.end.trimmed());
}

} // namespace googlesync
