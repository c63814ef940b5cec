// The administrator gate's question to a PostgreSQL server, asked of hostile
// servers on 127.0.0.1: only a server that asks for a password counts as one
// that checks it; a server that will not talk over an encrypted channel the
// data source requires gets nothing in clear; an answer that cannot be
// judged is no answer, and nothing is ever sent in its place.
#include <QByteArray>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/pgwire/PgAuthProbe.h"

namespace {

QByteArray int32(quint32 value)
{
    QByteArray out;
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
    return out;
}

QByteArray message(char type, const QByteArray& body)
{
    return type + int32(quint32(body.size() + 4)) + body;
}

// The bytes of a literal that carries its own NULs, without the one the
// compiler adds, so that no length counted by hand runs past its end.
template <qsizetype N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

const QByteArray kSasl = message('R', int32(10) + bytes("SCRAM-SHA-256\0\0"));
const QByteArray kCleartext = message('R', int32(3));
const QByteArray kLetIn = message('R', int32(0)) + message('Z', "I");
const QByteArray kRefusal = message('E', bytes("SFATAL\0C28000\0Mno pg_hba.conf entry\0\0"));
const QByteArray kHuge = QByteArray("R") + int32(0x7ffffff0) + int32(0);

// One connection at a time, for as long as the test lasts: answers an
// encryption request with "N" (it talks in clear only), then the start-up
// message with `reply`, and keeps what the client sent.
class FakePostgres {
public:
    explicit FakePostgres(QByteArray reply) : m_reply(std::move(reply))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakePostgres()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int port() const { return m_port; }
    int encryptionRequests() const { return m_encryptionRequests; }
    int startups() const { return m_startups; }
    // What the client sent after the start-up message (a password, say).
    QByteArray afterStartup()
    {
        const std::lock_guard lock(m_lock);
        return m_after;
    }

private:
    static bool readAll(int fd, char* into, size_t wanted)
    {
        for (size_t got = 0; got < wanted;) {
            const ssize_t n = ::recv(fd, into + got, wanted - got, 0);
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }
    void serve()
    {
        for (;;) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            converse(client);
            ::close(client);
        }
    }
    void converse(int client)
    {
        for (;;) {
            char head[8];
            if (!readAll(client, head, 4))
                return;
            const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16) |
                                   (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
            if (length < 8 || length > 10000 || !readAll(client, head + 4, 4))
                return;
            const quint32 code = (quint32(quint8(head[4])) << 24) | (quint32(quint8(head[5])) << 16) |
                                 (quint32(quint8(head[6])) << 8) | quint32(quint8(head[7]));
            QByteArray rest(int(length - 8), '\0');
            if (!rest.isEmpty() && !readAll(client, rest.data(), size_t(rest.size())))
                return;
            if (code == 80877103 || code == 80877104) { // SSL or GSS encryption asked
                ++m_encryptionRequests;
                ::send(client, "N", 1, MSG_NOSIGNAL);
                continue;
            }
            ++m_startups;
            ::send(client, m_reply.constData(), size_t(m_reply.size()), MSG_NOSIGNAL);
            char byte;
            while (::recv(client, &byte, 1, 0) == 1) {
                const std::lock_guard lock(m_lock);
                m_after.append(byte);
            }
            return;
        }
    }

    QByteArray m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<int> m_encryptionRequests{0};
    std::atomic<int> m_startups{0};
    std::mutex m_lock;
    QByteArray m_after;
};

TEST(PgAuthProbe, OnlyAServerThatAsksForAPasswordChecksOneAndNothingGoesInClearWhereEncryptionIsRequired)
{
    struct Case {
        const char* sslMode;
        QByteArray reply;
        pgwire::LoginAsk expected;
        bool startupSent; // the start-up message (role and database) reached the server
    };
    const Case cases[] = {
        {"require", kSasl, pgwire::LoginAsk::Unknown, false},
        {"verify-ca", kLetIn, pgwire::LoginAsk::Unknown, false},
        {"verify-full", kSasl, pgwire::LoginAsk::Unknown, false},
        {"prefer", kSasl, pgwire::LoginAsk::Credentials, true},
        {"allow", kSasl, pgwire::LoginAsk::Credentials, true},
        {"disable", kCleartext, pgwire::LoginAsk::Credentials, true},
        {"disable", kLetIn, pgwire::LoginAsk::Nothing, true},
        {"disable", kRefusal, pgwire::LoginAsk::Unknown, true},
        {"disable", kHuge, pgwire::LoginAsk::Unknown, true},
        {"disable", QByteArray("garbage that is no answer"), pgwire::LoginAsk::Unknown, true},
        {"disable", QByteArray(), pgwire::LoginAsk::Unknown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sslMode) + " " + c.reply.left(12).toHex().toStdString());
        FakePostgres server(c.reply);
        pgwire::ProbeTarget target;
        target.host = QStringLiteral("127.0.0.1");
        target.port = server.port();
        target.user = QStringLiteral("practice");
        target.database = QStringLiteral("tolvarin");
        target.sslMode = QString::fromLatin1(c.sslMode);
        target.timeoutMs = 3000;
        const pgwire::ProbeResult result = pgwire::probeLogin(target);
        EXPECT_EQ(int(result.ask), int(c.expected)) << result.detail.toStdString();
        EXPECT_EQ(server.startups() > 0, c.startupSent);
        if (c.expected == pgwire::LoginAsk::Unknown)
            EXPECT_FALSE(result.detail.isEmpty());
        // No password, not even one of ~/.pgpass or an empty one, is ever sent.
        EXPECT_FALSE(server.afterStartup().contains('p')) << server.afterStartup().toHex().toStdString();
    }
}

} // namespace
