#include "sql/ServerWire.h"

#include <algorithm>

#include "core/Glt.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/process/PgDump.h"

namespace ServerWire {

namespace {

const QString kRequire = QStringLiteral("require");
const QString kSslMode = QStringLiteral("sslmode");
const QString kChannelBinding = QStringLiteral("channel_binding");
// A data source's further options run to a few hundred characters.
constexpr qsizetype kMaxConninfo = 4096;

bool sameKeyword(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The data source's further options; nothing when there are none or they do not read.
Options furtherOptions(const Settings& settings) {
    return parseConninfo(settings.pqopt).value_or(Options());
}

QString optionValue(const Options& options, const QString& keyword) {
    for (const auto& [key, value] : options)
        if (sameKeyword(key, keyword))
            return value;
    return {};
}

// The data source's SSL mode (its SSLmode, else its options' sslmode), raised
// to "require" over TCP unless it checks the certificate as well.
QString sslModeFor(const Settings& settings) {
    QString mode = settings.sslMode.trimmed().toLower();
    if (mode.isEmpty())
        mode = optionValue(furtherOptions(settings), kSslMode).trimmed().toLower();
    if (isLocalSocket(settings.host))
        return mode;
    return mode == QLatin1String("verify-ca") || mode == QLatin1String("verify-full") ? mode
                                                                                      : kRequire;
}

// What the driver's pqopt holds over TCP: the data source's own options with
// channel binding required (the SSL mode goes as SSLmode: the driver refuses
// the same keyword twice with two values). A text that does not read goes as
// it stands, followed by the demand, and libpq refuses it: nothing connects.
QString driverOptions(const Settings& settings) {
    const std::optional<Options> own = parseConninfo(settings.pqopt);
    if (!own)
        return settings.pqopt.trimmed() + QStringLiteral(" channel_binding=require");
    Options options;
    for (const auto& option : *own)
        if (!sameKeyword(option.first, kSslMode) && !sameKeyword(option.first, kChannelBinding))
            options << option;
    options << qMakePair(kChannelBinding, kRequire);
    return conninfo(options);
}

QString quotedIfNeeded(const QString& value) {
    const bool plain = !value.isEmpty() && std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char('\\');
    });
    return plain ? value : pgConnectionValue(value);
}

// The session's name goes into pqopt, the libpq options of its start: the
// server shows it from the first moment the session is listed, not only
// once the program has named it with a statement. Options that do not read
// stay as they are (libpq refuses them: nothing connects).
void nameTheSession(QList<QPair<QString, QString>>& attributes, const QString& name) {
    const QString applicationName = QStringLiteral("application_name");
    auto pqopt = std::find_if(attributes.begin(), attributes.end(), [](const auto& attribute) {
        return sameKeyword(attribute.first, QStringLiteral("pqopt"));
    });
    if (pqopt == attributes.end()) {
        attributes << qMakePair(QStringLiteral("pqopt"), conninfo({qMakePair(applicationName, name)}));
        return;
    }
    std::optional<Options> options = parseConninfo(pqopt->second);
    if (!options)
        return;
    options->removeIf([&](const auto& option) { return sameKeyword(option.first, applicationName); });
    *options << qMakePair(applicationName, name);
    pqopt->second = conninfo(*options);
}

} // namespace

Settings settingsOf(const QString& dataSource) {
    return {OdbcInstaller::attribute(dataSource, QStringLiteral("Servername")).trimmed(),
            OdbcInstaller::attribute(dataSource, QStringLiteral("SSLmode")).trimmed(),
            OdbcInstaller::attribute(dataSource, QStringLiteral("pqopt")).trimmed()};
}

bool isLocalSocket(const QString& host) {
    // libpq takes a list of hosts; any one of them over TCP puts the list on TCP.
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        return true;
    for (const QString& one : trimmed.split(QLatin1Char(',')))
        if (!one.trimmed().startsWith(QLatin1Char('/')) &&
            !one.trimmed().startsWith(QLatin1Char('@')))
            return false;
    return true;
}

Options libpqOptions(const Settings& settings) {
    Options options;
    const QString mode = sslModeFor(settings);
    if (!mode.isEmpty())
        options << qMakePair(kSslMode, mode);
    if (!isLocalSocket(settings.host))
        options << qMakePair(kChannelBinding, kRequire);
    // The data source's other TLS options: its root certificate, a revocation
    // list, a client certificate.
    for (const auto& [key, value] : furtherOptions(settings))
        if (key.startsWith(QLatin1String("ssl"), Qt::CaseInsensitive) &&
            !sameKeyword(key, kSslMode))
            options << qMakePair(key.toLower(), value);
        else if (sameKeyword(key, kChannelBinding) && isLocalSocket(settings.host))
            options << qMakePair(kChannelBinding, value);
    return options;
}

Options libpqOptions(const QString& dataSource) {
    return libpqOptions(settingsOf(dataSource));
}

QList<QPair<QString, QString>> dataSourceAttributes(const Settings& settings) {
    if (isLocalSocket(settings.host)) {
        QList<QPair<QString, QString>> kept;
        if (!settings.sslMode.isEmpty())
            kept << qMakePair(QStringLiteral("SSLmode"), settings.sslMode);
        if (!settings.pqopt.isEmpty())
            kept << qMakePair(QStringLiteral("pqopt"), settings.pqopt);
        return kept;
    }
    return {{QStringLiteral("SSLmode"), sslModeFor(settings)},
            {QStringLiteral("pqopt"), driverOptions(settings)}};
}

QList<QPair<QString, QString>> driverAttributes(const Settings& settings, const QString& sessionName) {
    QList<QPair<QString, QString>> attributes;
    if (!isLocalSocket(settings.host))
        attributes = dataSourceAttributes(settings);
    else if (!settings.pqopt.isEmpty())
        attributes << qMakePair(QStringLiteral("pqopt"), settings.pqopt);
    if (!sessionName.isEmpty())
        nameTheSession(attributes, sessionName);
    attributes << qMakePair(QStringLiteral("CommLog"), QStringLiteral("0"))
               << qMakePair(QStringLiteral("Debug"), QStringLiteral("0"));
    return attributes;
}

QString conninfo(const Options& options) {
    QStringList parts;
    for (const auto& [key, value] : options)
        parts << key + QLatin1Char('=') + quotedIfNeeded(value);
    return parts.join(QLatin1Char(' '));
}

std::optional<Options> parseConninfo(const QString& text) {
    if (text.size() > kMaxConninfo)
        return std::nullopt;
    Options options;
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
    };
    for (skipBlanks(); at < text.size(); skipBlanks()) {
        const qsizetype start = at;
        while (at < text.size() && text.at(at) != QLatin1Char('=') && !text.at(at).isSpace())
            ++at;
        const QString keyword = text.mid(start, at - start);
        skipBlanks();
        if (keyword.isEmpty() || at >= text.size() || text.at(at) != QLatin1Char('='))
            return std::nullopt;
        ++at;
        skipBlanks();
        QString value;
        const bool quoted = at < text.size() && text.at(at) == QLatin1Char('\'');
        if (quoted)
            ++at;
        bool closed = !quoted;
        while (at < text.size()) {
            const QChar c = text.at(at);
            if (quoted && c == QLatin1Char('\'')) {
                closed = true;
                ++at;
                break;
            }
            if (!quoted && c.isSpace())
                break;
            if (c == QLatin1Char('\\') && at + 1 < text.size())
                ++at;
            value += text.at(at++);
        }
        if (!closed)
            return std::nullopt;
        options << qMakePair(keyword, value);
    }
    return options;
}

QString refusalText(const QString& message) {
    const auto says = [&message](const char* words) {
        return message.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    if (says("does not support SSL") || says("SSL not in use"))
        return GLT(
            {QStringLiteral(
                 "Ο server δεν δέχεται κρυπτογραφημένη σύνδεση (TLS): χωρίς αυτήν δεν του "
                 "στέλνεται ούτε ο κωδικός ούτε κανένα στοιχείο ασθενούς. Ο διαχειριστής του "
                 "server ανοίγει το TLS (ssl = on στο postgresql.conf, όπως το έχει ήδη ο "
                 "PostgreSQL του Debian)."),
             QStringLiteral(
                 "The server does not accept an encrypted connection (TLS): without one neither "
                 "the password nor any patient's data is sent to it. The server's administrator "
                 "switches TLS on (ssl = on in postgresql.conf, as Debian's PostgreSQL has it)."),
             QStringLiteral(
                 "Sunucu şifreli bağlantı (TLS) kabul etmiyor: şifreli bağlantı olmadan ne parola "
                 "ne de hasta verisi gönderilir. Sunucu yöneticisi TLS'i açar (postgresql.conf "
                 "içinde ssl = on).")});
    if (says("channel binding"))
        return GLT(
            {QStringLiteral(
                 "Ο server δεν απέδειξε ότι γνωρίζει τον κωδικό του χρήστη (δεν ζήτησε "
                 "scram-sha-256 πάνω στην κρυπτογραφημένη σύνδεση), οπότε ο κωδικός δεν του "
                 "στάλθηκε. Ο διαχειριστής του server ορίζει scram-sha-256 στο pg_hba.conf για "
                 "τους σταθμούς εργασίας."),
             QStringLiteral(
                 "The server did not prove that it knows the user's password (it did not ask for "
                 "scram-sha-256 over the encrypted connection), so the password was not sent to "
                 "it. The server's administrator sets scram-sha-256 in pg_hba.conf for the "
                 "workstations."),
             QStringLiteral(
                 "Sunucu kullanıcının parolasını bildiğini kanıtlamadı (şifreli bağlantı üzerinden "
                 "scram-sha-256 istemedi), bu yüzden parola gönderilmedi. Sunucu yöneticisi "
                 "iş istasyonları için pg_hba.conf içinde scram-sha-256 ayarlar.")});
    if (says("certificate"))
        return GLT(
            {QStringLiteral(
                 "Το πιστοποιητικό του server δεν επιβεβαιώνεται από το πιστοποιητικό ρίζας της "
                 "σύνδεσης ή δεν είναι για το όνομα του server: δεν του στέλνεται τίποτα."),
             QStringLiteral("The server's certificate is not vouched for by the connection's root "
                            "certificate, or is not for the server's name: nothing is sent to it."),
             QStringLiteral(
                 "Sunucunun sertifikası bağlantının kök sertifikasıyla doğrulanmıyor ya da "
                 "sunucunun adı için değil: ona hiçbir şey gönderilmez.")});
    return {};
}

QString failureText(const QString& state, const QString& message) {
    const QString why = refusalText(message);
    const QString failure = state + QStringLiteral(": ") + message;
    return why.isEmpty() ? failure : why + QStringLiteral("\r\r") + failure;
}

} // namespace ServerWire
