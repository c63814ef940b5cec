#include "platform/pgwire/PgAuthProbe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pgwire {

namespace {

constexpr quint32 kProtocol30 = 196608; // 3.0
constexpr quint32 kSslRequestCode = 80877103;
constexpr qint32 kAuthenticationOk = 0;
// Any message longer than this from a server that has not let us in yet is
// not a server of this protocol.
constexpr qint32 kLargestAnswer = 64 * 1024;

void putInt32(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

qint32 int32At(const QByteArray& bytes, int at)
{
    return qint32((quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
                  (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3])));
}

class Socket {
public:
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

    // Connects to the target's socket file or to the first of its host's
    // addresses that answers.
    bool open(const ProbeTarget& target, const QDeadlineTimer& deadline, QString* error)
    {
        const QString host = target.host.trimmed();
        if (host.isEmpty() || host.startsWith(QLatin1Char('/'))) {
            const QString folder = host.isEmpty() ? QStringLiteral("/var/run/postgresql") : host;
            const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.s.PGSQL.%1").arg(target.port));
            sockaddr_un address{};
            if (size_t(path.size()) >= sizeof address.sun_path) {
                *error = QStringLiteral("socket path too long");
                return false;
            }
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
            return connectTo(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, deadline,
                             error);
        }
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const QByteArray name = host.toUtf8();
        const QByteArray service = QByteArray::number(target.port);
        if (const int rc = ::getaddrinfo(name.constData(), service.constData(), &hints, &found); rc != 0) {
            *error = QString::fromLocal8Bit(::gai_strerror(rc));
            return false;
        }
        bool connected = false;
        for (addrinfo* a = found; a && !connected && !deadline.hasExpired(); a = a->ai_next)
            connected = connectTo(a->ai_family, a->ai_addr, a->ai_addrlen, deadline, error);
        ::freeaddrinfo(found);
        return connected;
    }

    bool send(const QByteArray& bytes, const QDeadlineTimer& deadline, QString* error)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            if (!wait(POLLOUT, deadline, error))
                return false;
            const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR && errno != EAGAIN) {
                *error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            if (n > 0)
                sent += n;
        }
        return true;
    }

    bool receive(char* into, qsizetype wanted, const QDeadlineTimer& deadline, QString* error)
    {
        qsizetype got = 0;
        while (got < wanted) {
            if (!wait(POLLIN, deadline, error))
                return false;
            const ssize_t n = ::recv(m_fd, into + got, size_t(wanted - got), 0);
            if (n == 0) {
                *error = QStringLiteral("the server closed the connection");
                return false;
            }
            if (n < 0 && errno != EINTR && errno != EAGAIN) {
                *error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            if (n > 0)
                got += n;
        }
        return true;
    }

private:
    bool connectTo(int family, const sockaddr* address, socklen_t length, const QDeadlineTimer& deadline,
                   QString* error)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (::connect(m_fd, address, length) == 0)
            return true;
        if (errno != EINPROGRESS && errno != EAGAIN) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (!wait(POLLOUT, deadline, error))
            return false;
        int failure = 0;
        socklen_t size = sizeof failure;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
            *error = QString::fromLocal8Bit(std::strerror(failure ? failure : errno));
            return false;
        }
        return true;
    }

    bool wait(short events, const QDeadlineTimer& deadline, QString* error)
    {
        for (;;) {
            pollfd p{m_fd, events, 0};
            const int rc = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
            if (rc > 0)
                return true;
            if (rc == 0) {
                *error = QStringLiteral("no answer in time");
                return false;
            }
            if (errno != EINTR) {
                *error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
        }
    }

    int m_fd = -1;
};

// One message of the server: its type and its body.
bool readMessage(Socket& socket, const QDeadlineTimer& deadline, char* type, QByteArray* body, QString* error)
{
    char head[5];
    if (!socket.receive(head, 5, deadline, error))
        return false;
    const qint32 length = int32At(QByteArray::fromRawData(head + 1, 4), 0);
    if (length < 4 || length > kLargestAnswer) {
        *error = QStringLiteral("not an answer of a PostgreSQL server");
        return false;
    }
    *type = head[0];
    body->resize(length - 4);
    return socket.receive(body->data(), body->size(), deadline, error);
}

// The message field ('M') of an error answer.
QString errorText(const QByteArray& body)
{
    for (qsizetype at = 0; at < body.size() && body[at] != '\0';) {
        const char field = body[at++];
        const qsizetype end = body.indexOf('\0', at);
        if (end < 0)
            break;
        if (field == 'M')
            return QString::fromUtf8(body.mid(at, end - at));
        at = end + 1;
    }
    return QStringLiteral("the server refused the connection");
}

QByteArray startupMessage(const ProbeTarget& target)
{
    QByteArray body;
    putInt32(body, kProtocol30);
    const auto pair = [&body](const char* key, const QString& value) {
        body.append(key).append('\0').append(value.toUtf8()).append('\0');
    };
    pair("user", target.user);
    pair("database", target.database);
    body.append('\0');
    QByteArray message;
    putInt32(message, quint32(body.size() + 4));
    return message + body;
}

} // namespace

ProbeResult probeLogin(const ProbeTarget& target)
{
    ProbeResult result;
    const QDeadlineTimer deadline(target.timeoutMs);
    Socket socket;
    if (!socket.open(target, deadline, &result.detail))
        return result;
    const bool overNetwork = !target.host.trimmed().isEmpty() && !target.host.trimmed().startsWith(QLatin1Char('/'));
    if (target.asksEncryption && overNetwork) {
        QByteArray request;
        putInt32(request, 8);
        putInt32(request, kSslRequestCode);
        char answer = 0;
        if (!socket.send(request, deadline, &result.detail) || !socket.receive(&answer, 1, deadline, &result.detail))
            return result;
        if (answer == 'S') {
            result.detail = QStringLiteral("the server talks over an encrypted channel only");
            return result;
        }
        if (answer != 'N') {
            result.detail = QStringLiteral("not an answer of a PostgreSQL server");
            return result;
        }
    }
    if (!socket.send(startupMessage(target), deadline, &result.detail))
        return result;
    char type = 0;
    QByteArray body;
    if (!readMessage(socket, deadline, &type, &body, &result.detail))
        return result;
    if (type == 'E') {
        result.detail = errorText(body);
        return result;
    }
    if (type != 'R' || body.size() < 4) {
        result.detail = QStringLiteral("not an answer of a PostgreSQL server");
        return result;
    }
    if (int32At(body, 0) != kAuthenticationOk) {
        // Asked for a proof: leaving now is no failed log-in for the server.
        result.ask = LoginAsk::Credentials;
        return result;
    }
    result.ask = LoginAsk::Nothing;
    // In without a word: the session is ended as a client ends one.
    while (readMessage(socket, deadline, &type, &body, &result.detail) && type != 'Z' && type != 'E') {
    }
    QByteArray terminate("X");
    putInt32(terminate, 4);
    QString ignored;
    socket.send(terminate, deadline, &ignored);
    result.detail.clear();
    return result;
}

} // namespace pgwire
