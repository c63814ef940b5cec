// The administrator gate's question to a PostgreSQL server, asked of hostile
// servers on 127.0.0.1: only a server that asks for a password counts as one
// that checks it; a server that will not talk over an encrypted channel the
// data source requires gets nothing in clear; an answer that cannot be
// judged is no answer, and nothing is ever sent in its place.
#include <QByteArray>
#include <gtest/gtest.h>

#include "fixtures/FakePostgres.h"
#include "platform/pgwire/PgAuthProbe.h"

namespace {

using fakepg::FakePostgres;
using fakepg::kCleartext;
using fakepg::kLetIn;
using fakepg::kRefusal;
using fakepg::kSasl;
const QByteArray kHuge = QByteArray("R") + fakepg::int32(0x7ffffff0) + fakepg::int32(0);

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
        target.wire = {{QStringLiteral("sslmode"), QString::fromLatin1(c.sslMode)}};
        target.timeoutMs = 3000;
        const pgwire::ProbeResult result = pgwire::probeLogin(target);
        EXPECT_EQ(int(result.ask), int(c.expected)) << result.detail.toStdString();
        EXPECT_EQ(server.startups() > 0, c.startupSent);
        if (c.expected == pgwire::LoginAsk::Unknown) {
            EXPECT_FALSE(result.detail.isEmpty());
        }
        // No password, not even one of ~/.pgpass or an empty one, is ever sent.
        EXPECT_FALSE(server.passwordSent()) << server.afterStartup().toHex().toStdString();
    }
}

} // namespace
