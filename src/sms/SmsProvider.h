// The program's only conversation with the SMS provider: one HTTPS GET per
// exchange (send a message, ask for its delivery report, ask for the
// account's credits) and the parsing of the provider's short text replies.
//
// Safe forms: the provider's address must be https, certificate and host
// checks stay on, every call has a time-out, and every value of the query is
// percent-encoded (the text and the originator go in their GSM form, itself
// all percent codes), so no "&", "#" or "=" of a value can change the request.
// Neither the address with its query, nor the account, nor the password is
// ever logged or shown.
//
// The transport is a seam: the program's goes through the libcurl client;
// tests put one of their own in its place (setSmsTransport).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <memory>

// What a transport gives back of one GET.
struct SmsHttpReply {
    bool completed = false; // an answer arrived (whatever its status)
    long status = 0;
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false; // refused as it passed SMS_MAX_REPLY_BYTES; no body
};

// The provider's replies are a line of text: anything longer is refused as
// it arrives, never kept whole.
inline constexpr qint64 SMS_MAX_REPLY_BYTES = 16 * 1024;

class SmsTransport {
public:
    virtual ~SmsTransport() = default;
    // `url` is the address exactly as it goes out (percent-encoded).
    virtual SmsHttpReply get(const QByteArray& url, const QByteArray& agent) = 0;
};

// The transport of the program (nullptr puts the libcurl one back).
void setSmsTransport(std::shared_ptr<SmsTransport> transport);
SmsTransport& smsTransport();

// Where the provider is and how long a call may take.
struct SmsProviderSettings {
    QString apiHost;     // "https://host[:port]"
    QString siteName;    // shown in the ERA02 message
    QString caFile;      // certificates to trust instead of the system's; empty: the system's
    int timeoutMs = 20000;
    int connectTimeoutMs = 10000;
};
// The provider of this run (read from the practice settings when none was set).
SmsProviderSettings smsProviderSettings();
// Tests set the provider directly; an empty optional reads the settings again.
void setSmsProviderSettingsOverride(const std::optional<SmsProviderSettings>& settings);

// Provider status codes and their meaning.
inline constexpr int SMS_PROVIDER_DELIVERED_5 = 5;
inline constexpr int SMS_PROVIDER_DELIVERED_6 = 6;
inline constexpr double SMS_CREDITS_UNREADABLE = -99.99;
inline constexpr int SMS_DELIVERY_HOURS_OFFSET = 10;
// How far a delivery time may lie before the send time and still be taken as
// the reply gives it (a provider clock a little slow).
inline constexpr int SMS_DELIVERY_CLOCK_TOLERANCE_MINUTES = 30;
inline constexpr double SMS_TEST_COST = 1;

// What an accepted send must carry: a message id of at most 11 digits above
// 0, a cost that is a finite number from 0 to the log's largest, and a status
// text of at most SMS_MAX_STATUS_TEXT characters.
inline constexpr qint64 SMS_MAX_MESSAGE_ID = 99999999999LL;
inline constexpr double SMS_MAX_COST = 999999.99;
inline constexpr int SMS_MAX_STATUS_TEXT = 100;

// The parsed replies.
struct SmsSendReply {
    bool accepted = false;
    qint64 messageId = 0;
    QString statusText;
    double cost = 0;
    // Why an "OK;" reply was not taken (its fields break the rules above),
    // in the user's language; empty otherwise.
    QString problem;
};
struct SmsDeliveryReply {
    bool readable = false;
    int code = 0;
    QString lastCheck;
};
SmsSendReply parseSmsSendReply(const QByteArray& reply);
SmsDeliveryReply parseSmsDeliveryReply(const QByteArray& reply);
double parseSmsCreditsReply(const QByteArray& reply);
// The request addresses as they go out (never logged); empty when the
// provider's address is no https address.
QByteArray smsSendUrl(const QString& user, const QString& password, const QString& originator,
                      const QString& phone, const QString& text);
QByteArray smsDeliveryUrl(const QString& user, const QString& password, qint64 messageId);
QByteArray smsCreditsUrl(const QString& user, const QString& password);

// Sends one message; true when the provider accepted it. A refusal or no
// answer shows the error text when `showError` (stopping `stopBusy` first).
bool VELTOSMSSEND(const QString& user, const QString& password, const QString& originator, const QString& phone,
                  const QString& text, qint64& messageId, QString& statusText, double& cost, bool showError,
                  const std::function<void()>& stopBusy = {});
// The provider status of a sent message (0 when no report could be read,
// after the caution box). Delivery date and time are set for codes 5 and 6.
int VELTOSMSGETREPORTSTATUSID(const QString& user, const QString& password, qint64 messageId,
                              const QDate& sendDate, const QString& sendTime, QDate& deliveryDate,
                              QString& deliveryTime, bool showMessage);
// The delivery report of a message without any message box.
SmsDeliveryReply smsDeliveryReport(const QString& user, const QString& password, qint64 messageId);
// The account's credits; SMS_CREDITS_UNREADABLE when the reply is no credits reply.
double VELTOSMSGETAVAILABLECREDITS(const QString& user, const QString& password);
// The message of a refused send.
QString VELTOSMSGETERRORDESCR(const QByteArray& reply);
// The message of a provider status code (empty outside 1 to 8).
QString VELTOSMSGETREPORTSTATUSMESSAGE(int code);
// Date (characters 1-10, "/" read as "-") and time (12-16) of a last-check text.
void VELTOSMSEXTRACTDATETIME(const QString& lastCheck, QDate& date, QString& time);
// The delivery time of a report against the send time (see the tolerance above).
void smsAdjustDeliveryTime(const QDate& sendDate, const QString& sendTime, QDate& deliveryDate,
                           QString& deliveryTime);

// The test number: honoured on a test installation only.
bool VELTOSMSISFAKEMOBILENUMBER(const QString& phone);
int VELTOSMSGETFAKEPROVIDERREPORTOK(QDate& date, QString& time);
// The switch of a test installation, fixed at start-up (off on ordinary ones).
inline bool AppSmsTestInstallation = false;
