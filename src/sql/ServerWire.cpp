#include "sql/ServerWire.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Every value the keyword has in the options (libpq takes the last one, the
// driver may put its own before or after them).
QStringList optionValues(const Options& options, const QString& keyword) {
    QStringList values;
    for (const auto& [key, value] : options)
        if (sameKeyword(key, keyword))
            values << value;
    return values;
}

// A connection service file is a few lines; one past this is none libpq should be trusted to read as we do.
constexpr qint64 kMaxServiceFile = 1 << 20;

// The text of a service file as libpq would read it: none when there is no
// such file; false in `readable` when there is one we cannot read whole as a
// plain file (a FIFO would hang its reader).
QByteArray serviceFileText(const QString& path, bool* exists, bool* readable) {
    *exists = *readable = false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    *exists = true;
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxServiceFile)
        return {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
        if (n <= 0)
            break;
        got += n;
    }
    struct stat after {};
    *readable = ::fstat(fd, &after) == 0 && S_ISREG(after.st_mode) && got == text.size();
    ::close(fd);
    return *readable ? text : QByteArray();
}

// The options a service's group gives, read as libpq reads the file: lines
// without their blanks at either end, "#" comments, "[name]" groups,
// "keyword=value" (the keyword's blanks dropped here, so that no spelling
// hides a host). Nothing when the group is not there.
std::optional<Options> serviceGroup(const QByteArray& text, const QString& service) {
    std::optional<Options> group;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (group)
                break;
            if (line == QLatin1Char('[') + service + QLatin1Char(']'))
                group = Options();
            continue;
        }
        if (group && line.contains(QLatin1Char('=')))
            *group << qMakePair(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1));
    }
    return group;
}

// The options of a named connection service, from the files libpq looks in:
// the user's (PGSERVICEFILE, else ~/.pg_service.conf), then the system's
// (PGSYSCONFDIR, else Debian's libpq's /etc/postgresql-common). Nothing when
// the service cannot be told: not found, or in a file that cannot be read.
std::optional<Options> serviceOptions(const QString& service) {
    QString user = qEnvironmentVariable("PGSERVICEFILE");
    if (user.isEmpty())
        user = QDir::homePath() + QStringLiteral("/.pg_service.conf");
    QString system = qEnvironmentVariable("PGSYSCONFDIR");
    if (system.isEmpty())
        system = QStringLiteral("/etc/postgresql-common");
    for (const QString& file : {user, system + QStringLiteral("/pg_service.conf")}) {
        bool exists = false, readable = false;
        const QByteArray text = serviceFileText(file, &exists, &readable);
        if (exists && !readable)
            return std::nullopt;
        if (const std::optional<Options> group = serviceGroup(text, service))
            return group;
    }
    return std::nullopt;
}

// The data source's SSL mode (its SSLmode, else its options' sslmode), raised
// to "require" over TCP unless it checks the certificate as well.
QString sslModeFor(const Settings& settings) {
    QString mode = settings.sslMode.trimmed().toLower();
    if (mode.isEmpty())
        mode = optionValue(furtherOptions(settings), kSslMode).trimmed().toLower();
    if (!overTcp(settings))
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

bool overTcp(const Settings& settings) {
    // Options that do not read connect nothing (libpq refuses them): the
    // rest decides.
    const Options own = furtherOptions(settings);
    // The data source's server and its options' own (the driver passes
    // both; either may be the one libpq takes), an address in its options,
    // then what a service and libpq's environment give where those are unset.
    QStringList hosts = optionValues(own, QStringLiteral("host"));
    if (!settings.host.trimmed().isEmpty())
        hosts.prepend(settings.host);
    QStringList addresses = optionValues(own, QStringLiteral("hostaddr"));
    QStringList services = optionValues(own, QStringLiteral("service"));
    if (services.isEmpty() && !qEnvironmentVariable("PGSERVICE").isEmpty())
        services << qEnvironmentVariable("PGSERVICE");
    const auto unset = [](const QStringList& values) {
        return std::all_of(values.cbegin(), values.cend(), [](const QString& v) { return v.trimmed().isEmpty(); });
    };
    const bool ownHost = !unset(hosts), ownAddress = !unset(addresses);
    for (const QString& service : std::as_const(services)) {
        if (service.isEmpty())
            continue;
        const std::optional<Options> given = serviceOptions(service);
        if (!given)
            return true; // a service that cannot be told may lead anywhere
        if (!ownHost)
            hosts << optionValues(*given, QStringLiteral("host"));
        if (!ownAddress)
            addresses << optionValues(*given, QStringLiteral("hostaddr"));
    }
    if (unset(hosts))
        hosts << qEnvironmentVariable("PGHOST");
    if (unset(addresses))
        addresses << qEnvironmentVariable("PGHOSTADDR");
    if (!unset(addresses))
        return true;
    return std::any_of(hosts.cbegin(), hosts.cend(), [](const QString& host) { return !isLocalSocket(host); });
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
    const bool tcp = overTcp(settings);
    const QString mode = sslModeFor(settings);
    if (!mode.isEmpty())
        options << qMakePair(kSslMode, mode);
    if (tcp)
        options << qMakePair(kChannelBinding, kRequire);
    // The data source's other TLS options (its root certificate, a
    // revocation list, a client certificate), and the address and service
    // that take the driver's sessions where they go (the server's name
    // goes as the session's host).
    for (const auto& [key, value] : furtherOptions(settings))
        if (key.startsWith(QLatin1String("ssl"), Qt::CaseInsensitive) &&
            !sameKeyword(key, kSslMode))
            options << qMakePair(key.toLower(), value);
        else if (sameKeyword(key, kChannelBinding) && !tcp)
            options << qMakePair(kChannelBinding, value);
        else if (sameKeyword(key, QStringLiteral("hostaddr")) || sameKeyword(key, QStringLiteral("service")))
            options << qMakePair(key.toLower(), value);
    return options;
}

Options libpqOptions(const QString& dataSource) {
    return libpqOptions(settingsOf(dataSource));
}

QList<QPair<QString, QString>> dataSourceAttributes(const Settings& settings) {
    if (!overTcp(settings)) {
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
    if (overTcp(settings))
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
        parts << key + QLatin1Char('=') + pgConnectionValue(value);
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
                 "server ανοίγει το TLS: ssl = on στο postgresql.conf, μαζί με το πιστοποιητικό "
                 "του server (ssl_cert_file, ssl_key_file). Ο PostgreSQL του Debian το έχει "
                 "ανοιχτό μόνο αν το πιστοποιητικό «snakeoil» (πακέτο ssl-cert) υπήρχε όταν "
                 "φτιάχτηκε ο cluster· αλλιώς το ssl = on μόνο του αφήνει έναν server που δεν "
                 "ξεκινά: πρώτα sudo make-ssl-cert generate-default-snakeoil --force-overwrite "
                 "(τα βήματα στο README)."),
             QStringLiteral(
                 "The server does not accept an encrypted connection (TLS): without one neither "
                 "the password nor any patient's data is sent to it. The server's administrator "
                 "switches TLS on: ssl = on in postgresql.conf, with the server's certificate "
                 "(ssl_cert_file, ssl_key_file). Debian's PostgreSQL has it on only when the "
                 "\"snakeoil\" certificate (package ssl-cert) was there as the cluster was made; "
                 "otherwise ssl = on alone leaves a server that does not start: first sudo "
                 "make-ssl-cert generate-default-snakeoil --force-overwrite (the steps are in the "
                 "README)."),
             QStringLiteral(
                 "Sunucu şifreli bağlantı (TLS) kabul etmiyor: şifreli bağlantı olmadan ne parola "
                 "ne de hasta verisi gönderilir. Sunucu yöneticisi TLS'i açar: postgresql.conf "
                 "içinde ssl = on, sunucunun sertifikasıyla birlikte (ssl_cert_file, ssl_key_file). "
                 "Debian'ın PostgreSQL'i bunu yalnızca küme oluşturulurken \"snakeoil\" sertifikası "
                 "(ssl-cert paketi) varsa açık tutar; yoksa yalnız ssl = on başlamayan bir sunucu "
                 "bırakır: önce sudo make-ssl-cert generate-default-snakeoil --force-overwrite "
                 "(adımlar README'de).")});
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
    if (says("in connection info string") || says("unterminated quoted string"))
        return GLT(
            {QStringLiteral(
                 "Οι επιλογές σύνδεσης της πηγής δεδομένων (pqopt στο ~/.odbc.ini) δεν διαβάζονται: "
                 "κάθε τιμή με κενά, ' ή \\ γράφεται μέσα σε μονά εισαγωγικά, π.χ. "
                 "pqopt=sslrootcert='/φάκελος με κενά/root.crt'."),
             QStringLiteral("The data source's connection options (pqopt in ~/.odbc.ini) do not read: every "
                            "value with blanks, ' or \\ goes in single quotes, e.g. "
                            "pqopt=sslrootcert='/folder with blanks/root.crt'."),
             QStringLiteral("Veri kaynağının bağlantı seçenekleri (~/.odbc.ini içinde pqopt) okunamıyor: "
                            "boşluk, ' ya da \\ içeren her değer tek tırnak içinde yazılır, örn. "
                            "pqopt=sslrootcert='/boşluklu klasör/root.crt'.")});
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

QString explained(const QString& words) {
    const QString why = refusalText(words);
    return why.isEmpty() ? words : why + QStringLiteral("\r\r") + words;
}

QString failureText(const QString& state, const QString& message) {
    return explained(state + QStringLiteral(": ") + message);
}

} // namespace ServerWire
