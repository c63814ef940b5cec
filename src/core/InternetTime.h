// The current date and time read from the Date header of a web page, so that
// they do not depend on the workstation's clock, converted to Greek local time.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

#include "platform/http/HttpClient.h"

// Time-out of each internet request of the program's own checks.
inline int InternetRequestTimeoutMs = 10000;

// GETs the address kept in the settings value `valueName` with the given user
// agent and InternetRequestTimeoutMs, the windows painting meanwhile; nothing
// when no address is set.
std::optional<HttpResponse> fetchConfiguredAddress(const char* valueName,
                                                   const QByteArray& userAgent);

// Settings value with the address of the time page (no built-in address).
inline const char* const INTERNET_TIME_ADDRESS_VALUE = "InternetTimeAddress";

// Always true. date is the local date (empty when no time could be read), time
// the local time of day "hh:mm:ss" (empty likewise). The request has a time-out
// and the window keeps painting while it waits.
bool VELTOGETINTERNETTIME(QDate& date, QString& time);

// 1 to 12 for "JAN" .. "DEC" in any letter case, 0 otherwise.
int VELTOGETMONTHFROMNAME(const QString& name);

// The local date and time from a response's header text; false (and both empty)
// when it holds no Date header in the fixed HTTP date form.
bool internetTimeFromHeaders(const QByteArray& headerText, QDate& date, QString& time);
