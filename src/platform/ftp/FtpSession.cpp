/*
 * Runs FTP commands, listings and transfers over one libcurl handle that is set up anew for each
 * operation. An operation resolves its path against m_current, calls prepare() for the common
 * options, adds its own and runs perform(), which records the result code, error text, last reply
 * and TLS refusal. The callbacks carry data between libcurl and the caller, watch the shared stop
 * state and trace the control connection. The current folder is kept on this side, and the server
 * is given absolute paths.
 */
#include "platform/ftp/FtpSession.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <curl/curl.h>

#include "platform/http/CurlHandle.h"
#include "platform/http/CurlLibrary.h"

namespace {

size_t ftpCollect(char* data, size_t size, size_t count, void* target) {
    auto* received = static_cast<QByteArray*>(target);
    // Checked before appending, so the collected listing never passes the bound. Returning fewer
    // bytes than were offered makes libcurl fail the transfer with a write error.
    if (received->size() + qint64(size * count) > FtpSession::kMaxListingBytes)
        return 0; // a listing without end: the transfer fails
    received->append(data, qsizetype(size * count));
    return size * count;
}

// libcurl hands a callback a single untyped pointer, so this carries the caller's function through
// it. It lives on download()'s stack, which outlasts the blocking perform().
struct FtpSinkCall {
    const std::function<bool(const char*, qint64)>* sink;
};

size_t ftpDeliver(char* data, size_t size, size_t count, void* target) {
    const auto* call = static_cast<FtpSinkCall*>(target);
    // A sink that returns false ends the download as a write error.
    return (*call->sink)(data, qint64(size * count)) ? size * count : 0;
}

// `stopped` lets upload() tell an upload cut short from one whose source really ended, since
// libcurl sees an end of file in both cases.
struct FtpSourceCall {
    const std::function<qint64(char*, qint64)>* source;
    const FtpStopState* state;
    bool stopped = false;
};

// A stop ends the upload as its end of file would: libcurl sends what it
// already holds, closes the data connection and waits for the server's reply,
// so what the server keeps is confirmed before the call returns. Aborting
// instead hangs up the control connection too, and a server that has not yet
// read the data drops the transfer with the session.
size_t ftpFill(char* buffer, size_t size, size_t count, void* target) {
    auto* call = static_cast<FtpSourceCall*>(target);
    // Once stopped, the source is not asked again, even if libcurl calls once more.
    if (call->stopped || call->state->stop.load()) {
        call->stopped = true;
        return 0;
    }
    const qint64 filled = (*call->source)(buffer, qint64(size * count));
    // A negative count is the source's own wish to stop. Zero is its normal end, leaves `stopped`
    // false and lets the upload succeed.
    if (filled < 0) {
        call->stopped = true;
        return 0;
    }
    return size_t(filled);
}

// A non-zero result makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which perform()
// recognises.
int ftpProgress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* state = static_cast<FtpStopState*>(target);
    // An upload is ended by its read callback (above), never from here.
    return state->stop.load() && !state->uploading.load() ? 1 : 0;
}

// Keeps the server's last reply line, and of what we send only whether the
// log-in went out (the command's name: never its argument, the password).
int ftpTrace(CURL*, curl_infotype type, char* data, size_t size, void* target) {
    auto* trace = static_cast<FtpTrace*>(target);
    if (type == CURLINFO_HEADER_IN) {
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!line.isEmpty())
            trace->lastReply = line;
    } else if (type == CURLINFO_HEADER_OUT) {
        // Five bytes are just enough for "USER " or "PASS ", so the argument is not even copied.
        const QByteArray command(data, qsizetype(qMin<size_t>(size, 5)));
        if (command.startsWith("USER ") || command.startsWith("PASS "))
            trace->loginSent = true;
    }
    return 0;
}

// CR or LF would end the FTP command early and turn the rest of the path into a second one; a NUL
// would cut the string short. absolutePath() answers such a path with an empty string, which its
// callers treat as invalid.
bool ftpPathCarriesCommand(const QString& path) {
    return path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n')) ||
           path.contains(QChar(0));
}

// Only * and ? make a mask; a name such as "a[1]" is still taken as a plain path.
bool ftpWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

FtpSession::FtpSession(FtpLogin login) : m_login(std::move(login)) {}

FtpSession::~FtpSession() = default;

// Resolves without asking the server. From "/pub/a", the path "../b/./c" joins to
// "/pub/a/../b/./c" and leaves the parts pub, b, c: "/pub/b/c". A ".." at the root stays at the
// root. An empty path gives the current folder, so an empty result means just one thing, a refused
// path.
QString FtpSession::absolutePath(const QString& path) const {
    if (ftpPathCarriesCommand(path))
        return {};
    QString joined = path.startsWith(QLatin1Char('/')) ? path : m_current + QLatin1Char('/') + path;
    QStringList parts;
    for (const QString& part : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// Must come before an operation's own options, since it resets the handle and with it whatever the
// last operation set, including pointers to callback data that is gone by now.
void FtpSession::prepare(const QString& absolute, bool directory, Kind kind) {
    if (!m_curl)
        m_curl = std::make_unique<CurlHandle>();
    m_curl->reset();
    m_received.clear();
    m_trace = FtpTrace();
    CURL* h = m_curl->get();
    // No options can be set without a handle; perform() reports this failure.
    if (!h)
        return;
    // ftp://host:port/%2F<folder>/<name>: the path is absolute, and with the
    // "no CWD" method every command names it whole.
    QByteArray path = "%2F";
    // Each part is encoded by itself, so blanks, '?' or '#' in a name cannot break the URL:
    // "/pub/my file.txt" becomes "%2Fpub/my%20file.txt". A folder gets a closing slash, which
    // makes libcurl list it instead of fetching a file; the root stays a bare "%2F".
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QByteArrayList encoded;
    for (const QString& part : parts)
        encoded << QUrl::toPercentEncoding(part);
    path += encoded.join('/');
    if (directory && !encoded.isEmpty())
        path += '/';
    // The colons of an IPv6 address would read as the port's separator, so "::1" becomes "[::1]".
    const QString host = m_login.host.contains(QLatin1Char(':')) && !m_login.host.startsWith(QLatin1Char('['))
                             ? QLatin1Char('[') + m_login.host + QLatin1Char(']')
                             : m_login.host;
    m_url = "ftp://" + host.toUtf8() + ':' + QByteArray::number(m_login.port) + '/' + path;
    curlapi::easy_setopt(h, CURLOPT_URL, m_url.constData());
    curlapi::easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    // libcurl copies string options, so this local and caFile need not outlive the function.
    const QByteArray user = m_login.user.toUtf8();
    m_userPassword = m_login.password.toUtf8();
    curlapi::easy_setopt(h, CURLOPT_USERNAME, user.isEmpty() ? "anonymous" : user.constData());
    curlapi::easy_setopt(h, CURLOPT_PASSWORD, m_userPassword.constData());
    // Explicit TLS (AUTH TLS) for the log-in and the data, the checks of the
    // shared set-up on: a server that refuses it ends the session before
    // USER and PASS. Only a server allowed plain FTP may go on in clear.
    curlapi::easy_setopt(h, CURLOPT_USE_SSL, long(m_login.allowPlain ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curlapi::easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    const QByteArray caFile = QFile::encodeName(m_login.caFile);
    if (!caFile.isEmpty())
        curlapi::easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curlapi::easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    // Active mode: the server connects back for the data, and "-" lets libcurl choose the local
    // address it announces.
    if (m_login.activeMode)
        curlapi::easy_setopt(h, CURLOPT_FTPPORT, "-");
    // Zero would mean libcurl's own default rather than no waiting, hence the minimum of 1 here
    // and below.
    curlapi::easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, m_login.connectTimeoutMs)));
    // A command or listing has a bound on its total time. A transfer may last as long as it needs
    // and fails only after staying below one byte per second for the stall time: 30000 ms gives 30
    // seconds, and 500 ms divides to 0 and is raised to 1.
    if (kind == Kind::Command) {
        curlapi::easy_setopt(h, CURLOPT_TIMEOUT_MS, long(qMax(1, m_login.commandTimeoutMs)));
    } else {
        curlapi::easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curlapi::easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(qMax(1, m_login.stallTimeoutMs / 1000)));
    }
    // libcurl calls the progress function only with NOPROGRESS off, and the debug function below
    // only with VERBOSE on.
    curlapi::easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curlapi::easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ftpProgress);
    curlapi::easy_setopt(h, CURLOPT_XFERINFODATA, &m_stop);
    curlapi::easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curlapi::easy_setopt(h, CURLOPT_DEBUGFUNCTION, ftpTrace);
    curlapi::easy_setopt(h, CURLOPT_DEBUGDATA, &m_trace);
}

// Blocks until the operation ends. Needs prepare() first, which also clears the trace, so the
// reply and the log-in mark belong to this operation alone.
bool FtpSession::perform() {
    CURL* h = m_curl ? m_curl->get() : nullptr;
    if (!h) {
        m_lastCode = int(CURLE_FAILED_INIT);
        m_lastError = QStringLiteral("libcurl could not be initialised");
        return false;
    }
    const CURLcode code = curlapi::easy_perform(h);
    m_lastCode = int(code);
    m_lastError = code == CURLE_OK ? QString() : m_curl->errorText(code);
    m_lastReply = m_trace.lastReply;
    // libcurl asks for the data's protection (PBSZ, PROT P) after the log-in,
    // so a refusal then comes after the user name and password went over TLS.
    m_tlsRefusal = code != CURLE_USE_SSL_FAILED ? TlsRefusal::None
                   : m_trace.loginSent         ? TlsRefusal::Data
                                               : TlsRefusal::Control;
    // The stop has done its work; left set, it would abort the next operation as well. Uploads do
    // not end with this code, so upload() clears the flag itself.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        m_stop.stop = false;
    return code == CURLE_OK;
}

bool FtpSession::connect() {
    // Either a host name or IPv4 address, or the hex digits, colons and dots of an IPv6 address.
    // Characters such as '/' or '@', which would change the meaning of the URL, are refused before
    // anything is sent.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9._-]+$|^[0-9A-Fa-f:.]+$"));
    if (m_login.host.isEmpty() || !hostName.match(m_login.host).hasMatch() || m_login.port <= 0 ||
        m_login.port > 65535) {
        m_lastCode = int(CURLE_URL_MALFORMAT);
        m_lastError = QStringLiteral("invalid server or port");
        m_connected = false;
        return false;
    }
    prepare(QStringLiteral("/"), true, Kind::Command);
    // Without a body, libcurl connects and logs in but fetches no listing.
    curlapi::easy_setopt(m_curl->get(), CURLOPT_NOBODY, 1L);
    m_connected = perform();
    // Each successful connect starts at the root; a failed one leaves m_current as it was.
    if (m_connected)
        m_current = QStringLiteral("/");
    return m_connected;
}

// m_current is kept. A later operation would make a new handle in prepare() and connect again, as
// the operations do not test m_connected.
bool FtpSession::disconnect() {
    m_connected = false;
    m_curl.reset(); // the handle's cleanup sends QUIT on the open connection
    return true;
}

// Sends one raw command after the log-in, with no transfer following; an error reply from the
// server makes perform() fail. The command must hold no line break, which callers ensure by
// passing paths through absolutePath().
bool FtpSession::quote(const QString& command) {
    prepare(QStringLiteral("/"), true, Kind::Command);
    curl_slist* list = m_curl->append(command.toUtf8());
    curlapi::easy_setopt(m_curl->get(), CURLOPT_QUOTE, list);
    curlapi::easy_setopt(m_curl->get(), CURLOPT_NOBODY, 1L);
    return perform();
}

// False covers more than a missing folder: a lost connection or a folder this user may not enter
// gives it too. m_current does not change.
bool FtpSession::directoryExists(const QString& path) {
    const QString absolute = absolutePath(path);
    return !absolute.isEmpty() && quote(QStringLiteral("CWD ") + absolute);
}

bool FtpSession::setCurrentDirectory(const QString& path) {
    const QString absolute = absolutePath(path);
    if (absolute.isEmpty() || !quote(QStringLiteral("CWD ") + absolute))
        return false;
    // Changed only after the server has accepted the folder, so a failure keeps the old one.
    m_current = absolute;
    return true;
}

bool FtpSession::createDirectory(const QString& path) {
    const QString absolute = absolutePath(path);
    // The root is refused here without asking the server.
    return !absolute.isEmpty() && absolute != QLatin1String("/") &&
           quote(QStringLiteral("MKD ") + absolute);
}

bool FtpSession::deleteFile(const QString& path) {
    const QString absolute = absolutePath(path);
    return !absolute.isEmpty() && absolute != QLatin1String("/") &&
           quote(QStringLiteral("DELE ") + absolute);
}

std::optional<QList<FtpEntry>> FtpSession::listFolder(const QString& folder, bool mlsd) {
    prepare(folder, true, Kind::Command);
    // MLSD replaces the LIST that libcurl would send; its lines go to a different parser below.
    if (mlsd)
        curlapi::easy_setopt(m_curl->get(), CURLOPT_CUSTOMREQUEST, "MLSD");
    curlapi::easy_setopt(m_curl->get(), CURLOPT_WRITEFUNCTION, ftpCollect);
    curlapi::easy_setopt(m_curl->get(), CURLOPT_WRITEDATA, &m_received);
    if (!perform())
        return std::nullopt;
    QList<FtpEntry> entries;
    // Splitting at LF and dropping CR handles both line endings. A line the parser cannot read is
    // left out without failing the listing.
    for (const QByteArray& raw : m_received.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<FtpEntry> entry = mlsd ? parseMlsdLine(line) : parseListLine(line);
        if (entry && entry->name != QLatin1String(".") && entry->name != QLatin1String(".."))
            entries << *entry;
    }
    return entries;
}

std::optional<QList<FtpEntry>> FtpSession::list(const QString& pathOrMask) {
    const QString absolute = absolutePath(pathOrMask);
    if (absolute.isEmpty()) {
        m_lastCode = int(CURLE_URL_MALFORMAT);
        m_lastError = QStringLiteral("invalid path");
        return std::nullopt;
    }
    QString folder = absolute;
    QString pattern;
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    if (ftpWildcard(absolute.mid(slash + 1))) {
        folder = absolute.left(slash);
        pattern = absolute.mid(slash + 1);
    }
    // The second try is skipped when LIST would meet the same obstacle: no connection, a denied
    // log-in, a timeout or a bad certificate. A stop is skipped too, because perform() has already
    // cleared the flag and the LIST would run in spite of it.
    std::optional<QList<FtpEntry>> entries = listFolder(folder, true);
    // Servers without MLSD answer it as unknown; their LIST lines are read instead.
    if (!entries && m_lastCode != CURLE_COULDNT_CONNECT && m_lastCode != CURLE_LOGIN_DENIED &&
        m_lastCode != CURLE_OPERATION_TIMEDOUT && m_lastCode != CURLE_ABORTED_BY_CALLBACK &&
        m_lastCode != CURLE_PEER_FAILED_VERIFICATION)
        entries = listFolder(folder, false);
    if (!entries || pattern.isEmpty())
        return entries;
    // The built expression is anchored, so the mask must fit the whole name; letter case is
    // ignored, and "*.TXT" finds "a.txt".
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QList<FtpEntry> matching;
    for (const FtpEntry& entry : *entries)
        if (!entry.directory && match.match(entry.name).hasMatch())
            matching << entry;
    return matching;
}

namespace {

// A listed size: digits only, within FtpSession::kMaxListedSize.
std::optional<qint64> listedSize(const QString& text) {
    // Fifteen digits always fit in a qint64, so the conversion below cannot overflow.
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    // toLongLong() alone would also accept a sign, so "-5" has to be refused here.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 size = text.toLongLong();
    if (size > FtpSession::kMaxListedSize)
        return std::nullopt;
    return size;
}

} // namespace

// For "type=file;size=5000; my file.txt" the first blank is at index 20: the facts before it give
// the type and 5000, and the rest is the name, later blanks included. A line without a blank, or
// starting with one, is refused.
std::optional<FtpEntry> FtpSession::parseMlsdLine(const QString& line) {
    // "fact=value;fact=value; name": the name follows the first blank.
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return std::nullopt;
    FtpEntry entry;
    entry.name = line.mid(blank + 1);
    QString type;
    for (const QString& fact : line.left(blank).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = fact.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = fact.left(equals).toLower();
        const QString value = fact.mid(equals + 1);
        if (key == QLatin1String("type"))
            type = value.toLower();
        else if (key == QLatin1String("size")) {
            const std::optional<qint64> size = listedSize(value);
            // A size that cannot be used drops the whole entry rather than showing a wrong number.
            if (!size)
                return std::nullopt;
            entry.size = *size;
        }
    }
    // cdir and pdir stand for the listed folder itself and its parent, not for entries in it.
    if (type == QLatin1String("cdir") || type == QLatin1String("pdir") || entry.name.isEmpty())
        return std::nullopt;
    // Another type, or none at all, counts as a file.
    entry.directory = type == QLatin1String("dir");
    return entry;
}

std::optional<FtpEntry> FtpSession::parseListLine(const QString& line) {
    // Unix: "-rw-r--r--   1 owner group   5000 Jan  2 10:00 name with blanks"
    static const QRegularExpression unixLine(QStringLiteral(
        "^([dl\\-])[rwxsStT\\-]{9}\\S*\\s+\\d+\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+\\S+\\s+\\S+\\s+\\S+\\s(.+)$"));
    // DOS: "01-02-26  10:00AM       <DIR>          name" or with a size.
    static const QRegularExpression dosLine(QStringLiteral(
        "^\\d\\d-\\d\\d-\\d\\d\\d?\\d?\\s+\\d\\d:\\d\\d[AP]M\\s+(<DIR>|\\d+)\\s+(.+)$"));
    FtpEntry entry;
    if (const QRegularExpressionMatch m = unixLine.match(line); m.hasMatch()) {
        // Links are left out: the line does not tell whether the target is a file or a folder, and
        // its name field usually carries the target as well.
        if (m.captured(1) == QLatin1String("l"))
            return std::nullopt;
        const std::optional<qint64> size = listedSize(m.captured(2));
        if (!size)
            return std::nullopt;
        entry.directory = m.captured(1) == QLatin1String("d");
        entry.size = *size;
        // The pattern takes a single blank after the time, so further leading blanks stay part of
        // the name.
        entry.name = m.captured(3);
        return entry;
    }
    if (const QRegularExpressionMatch m = dosLine.match(line); m.hasMatch()) {
        entry.directory = m.captured(1) == QLatin1String("<DIR>");
        // The DOS form gives no size for a folder, so it counts as 0.
        const std::optional<qint64> size = entry.directory ? 0 : listedSize(m.captured(1));
        if (!size)
            return std::nullopt;
        entry.size = *size;
        entry.name = m.captured(2);
        return entry;
    }
    return std::nullopt;
}

bool FtpSession::prepareTransfer(const QString& path) {
    const QString absolute = absolutePath(path);
    // The root cannot be a file to transfer. The error is recorded here because perform() will not
    // run.
    if (absolute.isEmpty() || absolute == QLatin1String("/")) {
        m_lastCode = int(CURLE_URL_MALFORMAT);
        m_lastError = QStringLiteral("invalid path");
        return false;
    }
    prepare(absolute, false, Kind::Transfer);
    return true;
}

// Hands the data to the sink piece by piece as it arrives, so what was delivered before a failure
// is already with the caller.
bool FtpSession::download(const QString& path, const std::function<bool(const char*, qint64)>& sink) {
    if (!prepareTransfer(path))
        return false;
    FtpSinkCall call{&sink};
    curlapi::easy_setopt(m_curl->get(), CURLOPT_WRITEFUNCTION, ftpDeliver);
    curlapi::easy_setopt(m_curl->get(), CURLOPT_WRITEDATA, &call);
    return perform();
}

bool FtpSession::upload(const QString& path, const std::function<qint64(char*, qint64)>& source,
                        bool append) {
    if (!prepareTransfer(path))
        return false;
    // Set before the transfer starts, so that from its beginning a stop goes through ftpFill() and
    // not through ftpProgress(), which would abort the connection.
    m_stop.uploading = true;
    FtpSourceCall call{&source, &m_stop};
    curlapi::easy_setopt(m_curl->get(), CURLOPT_UPLOAD, 1L);
    // Appending sends APPE, which adds to the server's file; otherwise STOR replaces it.
    curlapi::easy_setopt(m_curl->get(), CURLOPT_APPEND, append ? 1L : 0L);
    curlapi::easy_setopt(m_curl->get(), CURLOPT_READFUNCTION, ftpFill);
    curlapi::easy_setopt(m_curl->get(), CURLOPT_READDATA, &call);
    bool done = perform();
    m_stop.uploading = false;
    // True only if ftpFill() acted on a stop or a negative count. A stop that came after the
    // source's last read leaves the finished upload a success.
    if (call.stopped) {
        m_stop.stop = false;
        // The server confirmed the part sent; the call still fails. Had it
        // refused or not answered, its own failure stands.
        if (done) {
            done = false;
            // The same code as an aborted download, so a caller can recognise a stop in one way.
            m_lastCode = int(CURLE_ABORTED_BY_CALLBACK);
            m_lastError = QStringLiteral("the upload was stopped; the server kept the part sent");
        }
    }
    return done;
}
