// The SMS log: one row per message sent, its two statuses (the provider's
// delivery code 0-8 in SFlagID and the program's own status in SStatusID),
// their captions and icons, and the delivery-status refreshes of one row or
// of every pending row.
//
// A message is always logged: its row is written before the provider is
// asked (message id 0, pending) and completed once the provider accepted it;
// a refused send removes it again, so a refusal leaves nothing behind.
#pragma once

#include <QDate>
#include <QIcon>
#include <QString>
#include <optional>

class QWidget;

// The program's statuses.
inline constexpr int SMS_STATUS_NONE = 0;
inline constexpr int SMS_STATUS_PENDING = 1;
inline constexpr int SMS_STATUS_DELIVERED = 2;
inline constexpr int SMS_STATUS_WRONG_NUMBER = 3;
inline constexpr int SMS_STATUS_PHONE_CLOSED = 4;

int VELTOSMSTRANSLATEVELTOSTATUSID(int providerCode);
QIcon VELTOGETSMSDIALOGSTATUSICON(int status);
QIcon VELTOGETSMSBROWSERSTATUSICON(int status);

// The values of one log row (SID aside).
struct SmsLogRow {
    qint64 messageId = 0;
    int status = SMS_STATUS_PENDING;
    QDate sendDate;
    QString sendTime;
    int flag = 0;
    QDate updateDate;
    QString updateTime;
    QDate deliveryDate;
    QString deliveryTime;
    double cost = 0;
    QString originator;
    QString recipient;
    QString phone;
    QString message;
    qint64 userId = 0;
    qint64 linkId = 0;
    qint64 linkRecordId = 0;
};

// Writes a row (texts trimmed and cut to their columns); its key, -1 after a
// reported failure.
qint64 VELTOSMSWRITELOG(const SmsLogRow& row);
// Rewrites every column of the row of that key; false after a reported
// failure or when the row is gone.
bool smsLogUpdate(qint64 key, const SmsLogRow& row);
// Removes the row of a message the provider refused.
bool smsLogRemove(qint64 key);
// The largest message id of the log plus 1 (1 for an empty log).
qint64 VELTOSMSGETNEXTLOGMESSAGEID();

// A delivery report stored on a row: provider code, its status, the check's
// date and time, and the delivery date and time when delivered.
struct SmsReportUpdate {
    int flag = 0;
    int status = SMS_STATUS_NONE;
    QDate checkDate;
    QString checkTime;
    QDate deliveryDate;
    QString deliveryTime;
};
bool smsLogStoreReport(qint64 key, const SmsReportUpdate& update);
// Asks the provider for the report of a row's message (account of the
// practice); nothing when no report could be read (the caution box shown
// when `showProblem`).
std::optional<SmsReportUpdate> smsFetchReport(qint64 messageId, const QDate& sendDate, const QString& sendTime,
                                              const QDate& today, const QString& now, bool showProblem);

// Refreshes every pending row after asking; one summary at the end, a
// progress window with Cancel meanwhile. True when the user confirmed.
bool VELTOSMSREFRESHSTATUSALLPENDING(QWidget* window);
