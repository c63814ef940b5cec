/*
 * Reads the date and time of day from the Date header of a web reply and turns them from GMT into
 * Greek local time. VELTOGETINTERNETTIME gets the configured page through fetchConfiguredAddress
 * and hands its headers to internetTimeFromHeaders, which parses them and converts the result with
 * toGreekTime. VELTOGETINTERNETTIME clears its outputs before the request, so a failure shows only
 * as an empty date and time.
 */
#include "core/InternetTime.h"

#include <QRegularExpression>
#include <QTimeZone>

#include "core/RegistrySettings.h"
#include "core/TextFunctions.h"

namespace {

const QByteArray kTimeAgent = "Velto Get Internet Time";

// Greek local time. Without the time-zone database the European rule applies:
// summer time from 01:00 GMT of March's last Sunday to 01:00 GMT of October's.
QDateTime toGreekTime(const QDateTime& utc) {
    static const QTimeZone athens("Europe/Athens");
    if (athens.isValid())
        return utc.toTimeZone(athens);
    const int year = utc.date().year();
    auto lastSunday = [year](int month) {
        QDate d(year, month, QDate(year, month, 1).daysInMonth());
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the remainder is the number of
        // days to step back: a month ending on a Monday steps back 1, one ending on a Sunday 0.
        return d.addDays(-(d.dayOfWeek() % 7));
    };
    const QDateTime summerFrom(lastSunday(3), QTime(1, 0), QTimeZone::utc());
    const QDateTime summerTo(lastSunday(10), QTime(1, 0), QTimeZone::utc());
    const bool summer = utc >= summerFrom && utc < summerTo;
    // Offsets are in seconds: three hours in summer, two in winter.
    return utc.toOffsetFromUtc(summer ? 10800 : 7200);
}

} // namespace

int VELTOGETMONTHFROMNAME(const QString& name) {
    static const QStringList months = {
        QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
        QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AUG"),
        QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    // indexOf() gives -1 for an unknown name, so the sum is 0; a QDate built with month 0 is
    // invalid, and the header is then rejected.
    return int(months.indexOf(FULLGREEKUPPER(name.trimmed()))) + 1;
}

bool internetTimeFromHeaders(const QByteArray& headerText, QDate& date, QString& time) {
    date = QDate();
    time.clear();
    // IMF-fixdate: "Date: Tue, 15 Nov 1994 08:12:31 GMT"
    static const QRegularExpression dateHeader(
        QStringLiteral("^date:[ \\t]*[a-z]{3},[ \\t]*(\\d{2}) ([a-z]{3}) (\\d{4}) "
                       "(\\d{2}):(\\d{2}):(\\d{2}) GMT"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = dateHeader.match(QString::fromLatin1(headerText));
    if (!m.hasMatch())
        return false;
    const QDate gmtDate(m.captured(3).toInt(), VELTOGETMONTHFROMNAME(m.captured(2)),
                        m.captured(1).toInt());
    const QTime gmtTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!gmtDate.isValid() || !gmtTime.isValid())
        return false;
    // Past midnight local time the date moves on with the time of day.
    const QDateTime local = toGreekTime(QDateTime(gmtDate, gmtTime, QTimeZone::utc()));
    date = local.date();
    time = local.time().toString(QStringLiteral("hh:mm:ss"));
    return true;
}

bool VELTOGETINTERNETTIME(QDate& date, QString& time) {
    date = QDate();
    time.clear();
    const std::optional<HttpResponse> response =
        fetchConfiguredAddress(INTERNET_TIME_ADDRESS_VALUE, kTimeAgent);
    // The parser's own result can be dropped, because it leaves both outputs empty when it fails.
    if (response && response->completed)
        internetTimeFromHeaders(response->headerText, date, time);
    return true;
}

std::optional<HttpResponse> fetchConfiguredAddress(const char* valueName,
                                                   const QByteArray& userAgent) {
    const QString address = VELTOGETSTRREGISTRYVALUE(QLatin1String(valueName)).trimmed();
    // An unset address gives no response at all, so callers must test the optional before they
    // read completed.
    if (address.isEmpty())
        return std::nullopt;
    HttpRequest request;
    request.url = QUrl::fromUserInput(address);
    request.userAgent = userAgent;
    request.timeoutMs = InternetRequestTimeoutMs;
    return HttpClient::performResponsive(request);
}
