// A PostgreSQL server of a test's own (scripts/pg-throwaway), for tests that
// stop and start their server: no other test loses its connections. It has
// the role "tolvarin" and its database "tolvarin_pg", reached as the run's
// server is (TestEnv.h); the server goes with the object.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "platform/odbc/OdbcInstaller.h"

namespace testenv {

class OwnPostgresServer {
public:
    OwnPostgresServer() : m_folder(QStringLiteral("/tmp/tolvarin-pgown.XXXXXX"))
    {
        m_script = qEnvironmentVariable("TOLVARIN_TEST_PG_THROWAWAY");
        EXPECT_FALSE(m_script.isEmpty()) << "scripts/test names the throwaway server's script";
        if (!m_script.isEmpty() && m_folder.isValid())
            m_port = run(QStringLiteral("start")).toInt();
        // Its role's password, for this test's connections.
        if (m_port > 0)
            addPasswordsOf(m_folder.path() + QStringLiteral("/pgpass"));
    }
    ~OwnPostgresServer()
    {
        if (m_port > 0)
            run(QStringLiteral("stop"));
    }
    OwnPostgresServer(const OwnPostgresServer&) = delete;
    OwnPostgresServer& operator=(const OwnPostgresServer&) = delete;

    int port() const { return m_port; }
    // The server's folder: its data folder "data", its log "server.log", the
    // password of the role "tolvarin_pw" in "tolvarin_pw.password", that of
    // "tolvarin" in "pgpass".
    QString folder() const { return m_folder.path(); }
    // Writes the user data source `name` that reaches this server's database
    // as "tolvarin" (whose password this test's ~/.pgpass holds).
    bool writeDataSource(const QString& name) const
    {
        return OdbcInstaller::writeUserDataSource(
            name, QStringLiteral("PostgreSQL Unicode"),
            serverDataSourceAttributes(m_port, QStringLiteral("tolvarin_pg"), QStringLiteral("tolvarin")));
    }
    // Stops the server (a fast shutdown: its sessions end) and starts it again.
    void halt() { run(QStringLiteral("halt")); }
    void resume() { run(QStringLiteral("resume")); }

private:
    QString run(const QString& command)
    {
        QProcess process;
        process.start(m_script, {command, m_folder.path()});
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_folder;
    QString m_script;
    int m_port = 0;
};

} // namespace testenv
