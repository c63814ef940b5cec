/*
 * Talks to the SMS provider over HTTPS: it sends a message, asks for a delivery report and reads
 * the remaining credits. Each of the three builds an address, fetches it through the current
 * transport and hands the body to a parser that works on bytes alone, without any network. A
 * failed request reaches the parsers as an empty body, which they report as not accepted or
 * unreadable. The transport and the settings override are program-wide and unlocked, so they
 * should be set before requests start.
 */
#include "sms/SmsProvider.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

#include "controls/DateTimeFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "platform/http/HttpClient.h"
#include "sms/SmsSettings.h"
#include "sms/SmsText.h"

namespace {

const QString kProviderName = QStringLiteral("SMS Provider");

// The transport used when none has been set. It reads the settings anew for each request, so a
// changed time limit or CA file counts from the next one.
class CurlSmsTransport : public SmsTransport {
public:
    SmsHttpReply get(const QByteArray& url, const QByteArray& userAgent) override
    {
        const SmsProviderSettings settings = smsProviderSettings();
        HttpRequest request;
        // QUrl may normalise percent escapes, so the address also goes along byte for byte as it
        // was built.
        request.url = QUrl::fromEncoded(url);
        request.encodedUrl = url;
        request.userAgent = userAgent;
        request.timeoutMs = settings.timeoutMs;
        request.connectTimeoutMs = settings.connectTimeoutMs;
        request.caFile = settings.caFile;
        request.maxBodyBytes = SMS_MAX_REPLY_BYTES;
        const HttpResponse response = HttpClient::performResponsive(request);
        return {response.completed, response.status, response.body, response.timedOut, response.tooLarge};
    }
};

std::shared_ptr<SmsTransport>& providerTransport()
{
    // A static inside the function is built at first use, so it does not depend on the order in
    // which other files' statics are initialised.
    static std::shared_ptr<SmsTransport> transport;
    return transport;
}

std::optional<SmsProviderSettings>& providerSettingsOverride()
{
    static std::optional<SmsProviderSettings> settings;
    return settings;
}

QString providerCaution()
{
    return greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution"));
}

// The value after `label` and one separating character, up to the next ";"
// (or the end); empty when the label is missing.
QString replyLabelValue(const QString& reply, const QString& label, qsizetype* end = nullptr)
{
    // With the reply "Message id:45;1" and the label "Message id", the value starts after the
    // colon and is "45", and `end` is the position of the semicolon. `end` is -1 both when the
    // label is missing and when no semicolon follows the value.
    const qsizetype at = reply.indexOf(label);
    if (at < 0) {
        if (end)
            *end = -1;
        return {};
    }
    const qsizetype start = at + label.size() + 1;
    const qsizetype stop = reply.indexOf(QLatin1Char(';'), start);
    if (end)
        *end = stop;
    return stop < 0 ? reply.mid(start) : reply.mid(start, stop - start);
}

bool replyHasErrorMarker(const QString& reply)
{
    // Covers "ERA01" to "ERA06", the same codes VELTOSMSGETERRORDESCR() has texts for; a marker
    // counts wherever it stands in the reply.
    for (int n = 1; n <= 6; ++n)
        if (reply.contains(QStringLiteral("ERA0") + QString::number(n)))
            return true;
    return false;
}

QByteArray providerAgent(const char* what)
{
    // For example "SMS Provider - Send Sms".
    return (kProviderName + QStringLiteral(" - ") + QLatin1String(what)).toUtf8();
}

QByteArray providerEncoded(const QString& value)
{
    // Keeps a value inside its own query field: a password "a&b" becomes "a%26b" and cannot start
    // a new field.
    return QUrl::toPercentEncoding(value);
}

// The request address of a path and its already encoded query; empty when
// the provider's address is not an https address.
QByteArray providerUrl(const char* path, const QByteArray& query)
{
    QString host = smsProviderSettings().apiHost.trimmed();
    // The paths appended below begin with a slash, so those at the end of the host are dropped to
    // avoid doubling them.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QUrl base(host, QUrl::StrictMode);
    // The user name and password travel in the query, so only https is accepted. A base with its
    // own query or fragment is refused as well, because the path and query appended to it would
    // end up in the wrong place.
    if (!base.isValid() || base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        base.host().isEmpty() || base.hasQuery() || base.hasFragment() || !base.userInfo().isEmpty())
        return {};
    return base.toEncoded() + path + '?' + query;
}

// Three outcomes fit in here: a body, an empty body for no usable answer, and tooLarge with an
// empty body. Only the send tells the last two apart.
struct ProviderAnswer {
    QByteArray body;
    bool tooLarge = false;
};

ProviderAnswer providerFetch(const QByteArray& url, const char* what)
{
    // An empty address means providerUrl() refused the settings, so no request goes out.
    if (url.isEmpty())
        return {};
    const SmsHttpReply reply = smsTransport().get(url, providerAgent(what));
    // The size is measured here too, since a transport set from outside need not keep the limit.
    // This test comes before the one for completion, so an oversized reply is reported as such
    // even if the transport did not mark it completed.
    if (reply.tooLarge || reply.body.size() > SMS_MAX_REPLY_BYTES)
        return {QByteArray(), true};
    // A refused or failed request reads as no answer; a status other than 2xx
    // carries no provider reply either.
    if (!reply.completed || reply.status < 200 || reply.status >= 300)
        return {};
    return {reply.body, false};
}

QString sendHeader()
{
    // Has no full stop, because VELTOSMSGETERRORDESCR() may continue the sentence with " or there
    // is no internet access".
    return greekOrEnglish(QStringLiteral("Υπήρξε πρόβλημα με την αποστολή του μηνύματος"),
                          QStringLiteral("An error occured during the attempt to send the message"));
}

} // namespace

void setSmsTransport(std::shared_ptr<SmsTransport> transport)
{
    // Passing null brings the default transport back at the next request. The reference
    // smsTransport() returned earlier ends with the old object unless someone else shares it, so
    // do not replace the transport while a request runs.
    providerTransport() = std::move(transport);
}

SmsTransport& smsTransport()
{
    if (!providerTransport())
        providerTransport() = std::make_shared<CurlSmsTransport>();
    return *providerTransport();
}

SmsProviderSettings smsProviderSettings()
{
    // The override replaces the settings as a whole; nothing is merged in from the practice.
    // Setting it to an empty optional returns to the practice's values.
    if (providerSettingsOverride())
        return *providerSettingsOverride();
    const SmsPracticeSettings practice = smsPracticeSettings();
    SmsProviderSettings settings;
    settings.apiHost = practice.apiHost;
    settings.siteName = practice.siteName;
    settings.caFile = smsProviderCaFile();
    settings.timeoutMs = smsProviderTimeoutMs();
    return settings;
}

void setSmsProviderSettingsOverride(const std::optional<SmsProviderSettings>& settings)
{
    providerSettingsOverride() = settings;
}

// The result has three states. Accepted means id and cost were valid; not accepted with a
// `problem` means the provider said OK but the details cannot be used; not accepted without one
// means a refusal or no answer. For example, "OK;Message id:123;1;Cost:0.05" gives id 123, status
// "1" and cost 0.05.
SmsSendReply parseSmsSendReply(const QByteArray& body)
{
    const QString reply = QString::fromUtf8(body.left(SMS_MAX_REPLY_BYTES));
    SmsSendReply parsed;
    // The reply's own status, never an "OK;" found beside an error marker.
    if (!reply.trimmed().startsWith(QLatin1String("OK;")) || replyHasErrorMarker(reply))
        return parsed;
    qsizetype end = -1;
    // At most eleven digits, so toLongLong() cannot overflow; signs and letters fail the match and
    // leave the id at 0, which is rejected below.
    static const QRegularExpression idDigits(QStringLiteral("^[0-9]{1,11}$"));
    const QString idText = replyLabelValue(reply, QStringLiteral("Message id"), &end).trimmed();
    const qint64 messageId = idDigits.match(idText).hasMatch() ? idText.toLongLong() : 0;
    QString statusText;
    // The status has no label: it is the field right after the id, and stays empty when no
    // semicolon follows the id.
    if (end >= 0) {
        const qsizetype next = reply.indexOf(QLatin1Char(';'), end + 1);
        statusText = next < 0 ? reply.mid(end + 1) : reply.mid(end + 1, next - end - 1);
    }
    bool costRead = false;
    const double cost = replyLabelValue(reply, QStringLiteral("Cost")).trimmed().toDouble(&costRead);
    if (messageId <= 0 || messageId > SMS_MAX_MESSAGE_ID)
        parsed.problem = greekOrEnglish(QStringLiteral("ο πάροχος απάντησε OK χωρίς έγκυρο αριθμό μηνύματος"),
                                        QStringLiteral("the provider answered OK without a valid message id"));
    else if (!costRead || !std::isfinite(cost) || cost < 0 || cost > SMS_MAX_COST)
        parsed.problem = greekOrEnglish(QStringLiteral("ο πάροχος απάντησε OK χωρίς έγκυρο κόστος"),
                                        QStringLiteral("the provider answered OK without a valid cost"));
    else if (statusText.size() > SMS_MAX_STATUS_TEXT)
        parsed.problem = greekOrEnglish(QStringLiteral("η κατάσταση που έδωσε ο πάροχος ξεπερνά τους %1 χαρακτήρες"),
                                        QStringLiteral("the status the provider gave is longer than %1 characters"))
                             .arg(SMS_MAX_STATUS_TEXT);
    // The fields are filled only after every check has passed, so a reply with a problem carries
    // no half-read id or cost.
    if (!parsed.problem.isEmpty())
        return parsed;
    parsed.accepted = true;
    parsed.messageId = messageId;
    parsed.statusText = statusText;
    parsed.cost = cost == 0 ? 0 : cost; // no negative zero
    return parsed;
}

SmsDeliveryReply parseSmsDeliveryReply(const QByteArray& body)
{
    const QString reply = QString::fromUtf8(body).trimmed();
    SmsDeliveryReply parsed;
    // Both labels must be present before anything is read, which also makes an empty body
    // unreadable.
    parsed.readable = reply.contains(QLatin1String("DLR")) && reply.contains(QLatin1String("Last Check"));
    if (!parsed.readable)
        return parsed;
    // A code that is no number becomes 0, which lies outside the codes 1 to 8 that have a status
    // text.
    parsed.code = replyLabelValue(reply, QStringLiteral("DLR")).trimmed().toInt();
    parsed.lastCheck = replyLabelValue(reply, QStringLiteral("Last Check"));
    return parsed;
}

double parseSmsCreditsReply(const QByteArray& body)
{
    const QString reply = QString::fromUtf8(body).trimmed();
    // "Credits:12.5;" gives 12.5, and so does the same reply without the semicolon. Without a
    // colon the number is empty, its conversion fails and SMS_CREDITS_UNREADABLE is returned, so
    // an unreadable reply is not mistaken for a balance of 0.
    if (reply.left(7).toUpper() != QLatin1String("CREDITS"))
        return SMS_CREDITS_UNREADABLE;
    const qsizetype colon = reply.indexOf(QLatin1Char(':'));
    const qsizetype semicolon = reply.indexOf(QLatin1Char(';'));
    const QString number = colon < 0 ? QString()
                           : semicolon < 0 ? reply.mid(colon + 1)
                                           : reply.mid(colon + 1, semicolon - colon - 1);
    bool ok = false;
    const double credits = number.trimmed().toDouble(&ok);
    return ok && std::isfinite(credits) ? credits : SMS_CREDITS_UNREADABLE;
}

QByteArray smsSendUrl(const QString& user, const QString& password, const QString& originator,
                      const QString& phone, const QString& text)
{
    // User, password and phone are percent-encoded here, but originator and text enter the query
    // just as VELTOSTR2GSM() returns them, so its result must already be fit for a URL. The text
    // loses its line breaks first. The finished address contains the password, so keep it out of
    // messages and logs.
    QString spacedOriginator = originator;
    spacedOriginator.replace(QLatin1Char(' '), QLatin1Char('+'));
    return providerUrl("/api/accept.php", "u=" + providerEncoded(user) + "&p=" + providerEncoded(password) + "&o=" +
                                             VELTOSTR2GSM(spacedOriginator).toLatin1() + "&n=" + providerEncoded(phone) +
                                             "&t=" + VELTOSTR2GSM(VELTOSMSCLEARTEXTFROMENTER(text)).toLatin1());
}

QByteArray smsDeliveryUrl(const QString& user, const QString& password, qint64 messageId)
{
    return providerUrl("/api/delivery.php", "u=" + providerEncoded(user) + "&p=" + providerEncoded(password) +
                                               "&mid=" + QByteArray::number(messageId));
}

QByteArray smsCreditsUrl(const QString& user, const QString& password)
{
    return providerUrl("/api/credits.php", "u=" + providerEncoded(user) + "&p=" + providerEncoded(password));
}

QString VELTOSMSGETERRORDESCR(const QByteArray& body)
{
    const QString reply = QString::fromUtf8(body);
    const QString site = smsProviderSettings().siteName;
    const QString header = sendHeader();
    const QString texts[6][2] = {
        {QStringLiteral("ERA01 : Δεν είναι ενεργή η πρόσβαση API ή λανθασμένα στοιχεία πρόσβασης"),
         QStringLiteral("ERA01 : Inactive API access or wrong access information")},
        {QStringLiteral("ERA02 : Δεν έχετε τα απαραίτητα credits στον λογαριασμό σας") + CR +
             QStringLiteral("Πρέπει να προβείτε σε αγορά credits από τον πάροχο (") + site + QStringLiteral(")"),
         QStringLiteral("ERA02 : You have not the requiered credits in your account") + CR +
             QStringLiteral("You must purchase credits from the provider (") + site + QStringLiteral(")")},
        {QStringLiteral("ERA03 : Εχετε υπερβεί τον ημερήσιο μέγιστο αριθμό αποστολών"),
         QStringLiteral("ERA03 : You have exceeded the maximum daily number of sends")},
        {QStringLiteral("ERA04 : Αδυναμία σύνδεσης με τον κεντρικό server. ") + CR +
             QStringLiteral("Υπάρχουν οι παρακάτω πιθανότητες :") + CR + CR +
             QStringLiteral("1. Η έκδοση του προγράμματος που χρησιμοποιείτε, δεν έχει τα σωστά username & "
                            "password. Επικοινωνήστε με την VELTO έχοντας στη διάθεσή σας τα σωστά στοιχεία.") +
             CR + CR +
             QStringLiteral("2. Υπάρχει πρόβλημα με μη επιτρεπτούς χαρακτήρες στον αποστολέα (originator)."),
         QStringLiteral("ERA04 : Unable to connect to the host server.") + CR +
             QStringLiteral("There are the following possibilities :") + CR + CR +
             QStringLiteral("1. The version of the program you are using, has incorrect username & password. "
                            "Contact VELTO having at your disposal the correct information.") +
             CR + CR + QStringLiteral("2. There is a problem with invalid characters in sender (originator).")},
        {QStringLiteral("ERA05 : Λανθασμένα ή ελλιπή στοιχεία ( Username ή/και Password ) ή Password με μη "
                        "επιτρεπτούς χαρακτήρες"),
         QStringLiteral("ERA05 : Invalid or incomplete information( Username or/and Password ) or Password with "
                        "invalid characters")},
        {QStringLiteral("ERA06 : Λανθασμένος αριθμός τηλεφώνου"), QStringLiteral("ERA06 : Invalid phone number")},
    };
    // Row n belongs to the marker ERA0(n+1), so "ERA02" picks row 1, the one about credits. If a
    // reply holds several markers, the lowest wins. An empty body matches none and ends in the
    // sentence about internet access.
    for (int n = 0; n < 6; ++n)
        if (reply.contains(QStringLiteral("ERA0") + QString::number(n + 1)))
            return header + CR + CR + greekOrEnglish(texts[n][0], texts[n][1]);
    return header + greekOrEnglish(QStringLiteral(" ή δεν έχετε πρόσβαση στο internet"),
                                   QStringLiteral(" or there is no internet access"));
}

// Sends one message and returns true only for an accepted reply. False does not prove that nothing
// was sent: an OK with unusable details also ends here, and only the message box tells the two
// apart. With showError off the caller gets no hint of the difference.
bool VELTOSMSSEND(const QString& user, const QString& password, const QString& originator, const QString& phone,
                  const QString& text, qint64& messageId, QString& statusText, double& cost, bool showError,
                  const std::function<void()>& stopBusy)
{
    // Cleared before the request, so after a failure the caller does not find values from an
    // earlier message.
    messageId = 0;
    statusText.clear();
    cost = 0;
    const ProviderAnswer reply = providerFetch(smsSendUrl(user, password, originator, phone, text), "Send Sms");
    const SmsSendReply parsed = parseSmsSendReply(reply.body);
    if (parsed.accepted) {
        messageId = parsed.messageId;
        statusText = parsed.statusText;
        cost = parsed.cost;
        return true;
    }
    if (showError) {
        // The caller's busy display must end before the box opens, since the box waits for the
        // user.
        if (stopBusy)
            stopBusy();
        QString message;
        if (reply.tooLarge)
            message = sendHeader() + CR + CR +
                      greekOrEnglish(QStringLiteral("Η απάντηση του παρόχου ξεπερνά τα %1 KB και δεν διαβάστηκε."),
                                     QStringLiteral("The provider's reply is larger than %1 KB and was not read."))
                          .arg(SMS_MAX_REPLY_BYTES / 1024);
        else if (!parsed.problem.isEmpty())
            // The provider said OK: the message may have left all the same.
            message = sendHeader() + CR + CR + greekOrEnglish(QStringLiteral("Η απάντηση του παρόχου δεν είναι έγκυρη: "),
                                                              QStringLiteral("The provider's reply is not valid: ")) +
                      parsed.problem + QLatin1Char('.') + CR + CR +
                      greekOrEnglish(QStringLiteral("Το μήνυμα ίσως στάλθηκε: ελέγξτε τον λογαριασμό σας στον πάροχο "
                                                    "πριν το στείλετε ξανά."),
                                     QStringLiteral("The message may have been sent: check your account with the "
                                                    "provider before sending it again."));
        else
            message = VELTOSMSGETERRORDESCR(reply.body);
        MSGBOX(providerCaution(), message, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    }
    return false;
}

void smsAdjustDeliveryTime(const QDate& sendDate, const QString& sendTime, QDate& deliveryDate,
                           QString& deliveryTime)
{
    // Only the first five characters count, so a time with seconds is compared to the minute. An
    // invalid date on either side leaves the delivery time as it was read.
    const QDateTime sent(sendDate, QTime::fromString(sendTime.left(5), QStringLiteral("hh:mm")));
    const QDateTime delivered(deliveryDate, QTime::fromString(deliveryTime.left(5), QStringLiteral("hh:mm")));
    if (!sent.isValid() || !delivered.isValid())
        return;
    // A provider clock a little slow: the reply's time stands. Only a time
    // far before the send is the provider's own zone, moved by its offset.
    if (delivered.secsTo(sent) <= qint64(SMS_DELIVERY_CLOCK_TOLERANCE_MINUTES) * 60)
        return;
    // The old values are inputs of the same call, so the results go to separate variables first.
    QDate date;
    QString time;
    VELTOADJUSTDATETIMEHOURSOFFSET(deliveryDate, deliveryTime, SMS_DELIVERY_HOURS_OFFSET, date, time);
    deliveryDate = date;
    deliveryTime = time;
}

SmsDeliveryReply smsDeliveryReport(const QString& user, const QString& password, qint64 messageId)
{
    // A failed or oversized answer arrives as an empty body and comes back with `readable` false.
    return parseSmsDeliveryReply(providerFetch(smsDeliveryUrl(user, password, messageId), "Get Delivery Report").body);
}

// Returns the provider's code, or 0 when the report cannot be read; that failure is shown even
// with showMessage off. The date and time outputs are written only for the two delivered codes, so
// for any other code the caller keeps the values it passed in.
int VELTOSMSGETREPORTSTATUSID(const QString& user, const QString& password, qint64 messageId,
                              const QDate& sendDate, const QString& sendTime, QDate& deliveryDate,
                              QString& deliveryTime, bool showMessage)
{
    const SmsDeliveryReply reply = smsDeliveryReport(user, password, messageId);
    if (!reply.readable) {
        MSGBOX(providerCaution(),
               greekOrEnglish(QStringLiteral("Υπήρξε πρόβλημα με την αναφορά παράδοσης του μηνύματος με ID"),
                              QStringLiteral("There was problem with the delivery report for the message with ID")) +
                   QStringLiteral(" #") + QString::number(messageId),
               QStringLiteral("*"));
        return 0;
    }
    if (reply.code == SMS_PROVIDER_DELIVERED_5 || reply.code == SMS_PROVIDER_DELIVERED_6) {
        // Extraction must come first: the adjustment compares the extracted time with the send
        // time and may move it.
        VELTOSMSEXTRACTDATETIME(reply.lastCheck, deliveryDate, deliveryTime);
        smsAdjustDeliveryTime(sendDate, sendTime, deliveryDate, deliveryTime);
    }
    if (showMessage)
        MSGBOX(greekOrEnglish(QStringLiteral("Τελευταίος Ελεγχος : "), QStringLiteral("Last Check : ")) +
                   reply.lastCheck,
               VELTOSMSGETREPORTSTATUSMESSAGE(reply.code), QStringLiteral("i"));
    return reply.code;
}

double VELTOSMSGETAVAILABLECREDITS(const QString& user, const QString& password)
{
    // No answer, an oversized one and an unreadable one all give SMS_CREDITS_UNREADABLE, so test
    // for it before showing or calculating with the number.
    return parseSmsCreditsReply(providerFetch(smsCreditsUrl(user, password), "Get Available Credits").body);
}

QString VELTOSMSGETREPORTSTATUSMESSAGE(int code)
{
    static const char* const texts[8][2] = {
        {"Εκκρεμεί έλεγχος για αναφορά.", "Report check is pending."},
        {"Το μήνυμα στάλθηκε (Αναμονή για αναφορά).", "The message was sent (Waiting for report)."},
        {"Το μήνυμα στάλθηκε (Εγινε δεκτό από τον πάροχο και αναμονή για νέα αναφορά).",
         "The message was sent (Accepted from provider, waiting for new report)."},
        {"Το μήνυμα στάλθηκε (Αναμονή για αναφορά από το κινητό του χρήστη).",
         "The message was sent (Waiting for user mobile responce)."},
        {"Το μήνυμα παραδόθηκε.", "The message was delivered."},
        {"Το μήνυμα παραδόθηκε.", "The message was delivered."},
        {"Δεν υπάρχει το νούμερο του τηλεφώνου.", "The phone number does not exit."},
        {"Το μήνυμα δεν παραδόθηκε. Το κινητό είναι κλειστό.",
         "The message was not delivered. The mobile phone is off."},
    };
    // Codes count from 1 and rows from 0: code 7 reads row 6, the phone number that does not
    // exist. Code 0, returned for an unreadable report, gives an empty text.
    if (code < 1 || code > 8)
        return {};
    return greekOrEnglish(QString::fromUtf8(texts[code - 1][0]), QString::fromUtf8(texts[code - 1][1]));
}

void VELTOSMSEXTRACTDATETIME(const QString& lastCheck, QDate& date, QString& time)
{
    // Both outputs are cleared first, so an empty text leaves an invalid date and no time rather
    // than old values.
    date = QDate();
    time.clear();
    const QString text = lastCheck.trimmed();
    if (text.isEmpty())
        return;
    // Works by fixed positions: characters 0 to 9 are the date, with slashes turned into dashes
    // for parseAppDate(), character 10 is a separator, and 11 to 15 are the time as "hh:mm". A
    // shorter text gives an empty time.
    date = parseAppDate(text.left(10).replace(QLatin1Char('/'), QLatin1Char('-')));
    time = text.mid(11, 5);
}

bool VELTOSMSISFAKEMOBILENUMBER(const QString& phone)
{
    // The test number is stored without the country code, so "30" is put before it for the
    // comparison. Without the test for an empty number, a phone of just "30" would match.
    return AppSmsTestInstallation && !AppEnvironment.smsTestNumber.isEmpty() &&
           phone.trimmed() == QStringLiteral("30") + AppEnvironment.smsTestNumber;
}

int VELTOSMSGETFAKEPROVIDERREPORTOK(QDate& date, QString& time)
{
    // Answers like a successful report without asking the provider: the practice's current date,
    // the time as "hh:mm" and a delivered code.
    date = practiceNow().date();
    time = practiceNow().toString(QStringLiteral("hh:mm"));
    return SMS_PROVIDER_DELIVERED_5;
}
