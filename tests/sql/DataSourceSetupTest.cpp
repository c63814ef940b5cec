/*
 * Checks how the ODBC settings file, one line of four comma-separated values, is read and how its
 * server value is split into host and port.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "sql/DataSourceSetup.h"

namespace {
// Each call overwrites the same file, and closes it before reading so that the text is on disk.
std::optional<DataSourceSetup::SettingsFile> readText(const QByteArray& text)
{
    const QString path = testenv::root() + QStringLiteral("/VelOdbc.Ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    return DataSourceSetup::readSettingsFile(path);
}
} // namespace

TEST(OdbcSettingsFile, ValuesAreTrimmedAndIncompleteFilesRefused)
{
    const auto full = readText(" TOLVARIN , tolvarin,db.lan:5433 ,  Practice data \n");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->dataSource, QStringLiteral("TOLVARIN"));
    EXPECT_EQ(full->database, QStringLiteral("tolvarin"));
    EXPECT_EQ(full->server, QStringLiteral("db.lan:5433"));
    EXPECT_EQ(full->description, QStringLiteral("Practice data"));

    // Refused are a blank file, a line with three values instead of four, and one whose data
    // source name is empty.
    for (const QByteArray& bad : {QByteArray("   \n  "), QByteArray("TOLVARIN,tolvarin,db.lan"),
                                  QByteArray(",tolvarin,db.lan,x")})
        EXPECT_FALSE(readText(bad).has_value()) << bad.constData();
    EXPECT_FALSE(DataSourceSetup::readSettingsFile(testenv::root() + "/none.ini").has_value());
}

TEST(OdbcSettingsFile, ServerTextGivesHostAndPort)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    // Without a port 5432 is assumed. A suffix that is not a number is not cut off: "db.lan:abc"
    // stays whole as the host.
    for (const Case& c : {Case{"db.lan", "db.lan", 5432}, Case{"db.lan:5433", "db.lan", 5433},
                          Case{" 10.0.0.5:6000 ", "10.0.0.5", 6000}, Case{"db.lan:abc", "db.lan:abc", 5432}}) {
        const auto server = DataSourceSetup::serverFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(server.host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(server.port, c.port) << c.text;
    }
}
