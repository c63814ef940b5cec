/*
 * Runs the statement trace against a database and then by hand on a file. The first test starts a
 * named trace, sends statements through the SqlTest fixture, stops it and reads the file back both
 * raw and as events. The second needs no database: it checks how a trace name becomes a path and
 * how one event survives being written as a line and read again. Whether a trace is running is
 * shared by the whole process, so start and stop have to stay paired.
 */
#include <QFile>

#include "SqlFixture.h"
#include "sql/StatementTrace.h"

namespace {

class StatementTraceTest : public SqlTest {
protected:
    // An ASSERT that fails halfway leaves the test with the trace still running. Stopping it here
    // keeps the next test's start from being refused, and it happens before the base class takes
    // its part down.
    void TearDown() override
    {
        statementtrace::stop();
        SqlTest::TearDown();
    }
};

TEST_P(StatementTraceTest, RecordsTheWritingStatementsSentWithoutTheirValues)
{
    createTable(QStringLiteral("Traced"), QStringLiteral("Code VARCHAR(40), Note VARCHAR(40)"));
    exec(QStringLiteral("INSERT INTO Traced (Code, Note) VALUES ('before', 'x')"));
    ASSERT_TRUE(statementtrace::start(QStringLiteral("morning")));
    EXPECT_TRUE(statementtrace::running());
    // A second trace while one runs, and an existing file, are refused.
    QString error;
    EXPECT_FALSE(statementtrace::start(QStringLiteral("other"), &error));
    EXPECT_FALSE(error.isEmpty());

    exec(QStringLiteral("INSERT INTO Traced (Code, Note) VALUES (?, ?)"),
         {QStringLiteral("s3cr3t-code"), QStringLiteral("Ελληνικά\tκαι\nγραμμή")});
    exec(QStringLiteral("  update Traced SET Note = 'γ' WHERE Code = 'before'"));
    count(QStringLiteral("SELECT COUNT(*) FROM Traced"));
    {
        // A statement the server rejects is still traced: this one comes back as the third event
        // although its table does not exist.
        odbc::Statement failing(db());
        EXPECT_FALSE(failing.execute(QStringLiteral("DELETE FROM NoSuchTable")));
    }
    statementtrace::stop();
    exec(QStringLiteral("DELETE FROM Traced"));
    EXPECT_FALSE(statementtrace::running());

    const QString path = statementtrace::filePath(QStringLiteral("morning"));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("s3cr3t"));
    // The mask keeps just the read bits of group and others, so the comparison with an empty set
    // fails if either of them may read the file.
    EXPECT_EQ(raw.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    QVector<statementtrace::Event> events;
    ASSERT_TRUE(statementtrace::read(path, &events));
    // Three events remain from the statements sent: the parameterised INSERT, the UPDATE with its
    // leading blanks, and the failed DELETE. The SELECT is left out, as are the INSERT before
    // start and the DELETE after stop.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events.at(0).text, QStringLiteral("INSERT INTO Traced (Code, Note) VALUES (?, ?)"));
    EXPECT_EQ(events.at(1).text, QStringLiteral("  update Traced SET Note = 'γ' WHERE Code = 'before'"));
    EXPECT_EQ(events.at(2).text, QStringLiteral("DELETE FROM NoSuchTable"));
    for (const auto& event : events) {
        EXPECT_TRUE(event.started.isValid());
        EXPECT_LE(event.started, event.ended);
        EXPECT_FALSE(event.process.isEmpty());
    }

    // The same name again would overwrite the first trace: refused.
    EXPECT_FALSE(statementtrace::start(QStringLiteral("morning"), &error));
}

TOLVARIN_SQL_SERVERS(StatementTraceTest);

TEST(StatementTraceFile, NamesStayInTheTraceFolderAndTextsRoundTrip)
{
    for (const char* bad : {"", "  ", "../escape", "sub/name", ".hidden", "a\\b"})
        EXPECT_TRUE(statementtrace::filePath(QString::fromUtf8(bad)).isEmpty()) << bad;
    // Blanks around the name are dropped and the one inside is kept, so " day 1 " gives "day
    // 1.trc".
    EXPECT_EQ(statementtrace::filePath(QStringLiteral(" day 1 ")),
              statementtrace::folder() + QStringLiteral("/day 1.trc"));

    const QString path = testenv::root() + QStringLiteral("/hand.trc");
    // The text holds a backslash followed by the letter t as well as a real tab and a line end.
    // Writing it on one line must keep the two apart, or the text read back would differ.
    const statementtrace::Event event{QDateTime(QDate(2026, 5, 31), QTime(9, 0)),
                                      QDateTime(QDate(2026, 5, 31), QTime(9, 0, 1)), QStringLiteral("host"),
                                      QStringLiteral("app"), QStringLiteral("42"),
                                      QStringLiteral("INSERT 'a\\tb'\tτέλος\r\n")};
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second line is no event. It is skipped, and read still succeeds with the one good event.
    file.write(statementtrace::eventLine(event).toUtf8() + "\nbroken line\n");
    file.close();
    QVector<statementtrace::Event> events;
    ASSERT_TRUE(statementtrace::read(path, &events));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).text, event.text);
    EXPECT_EQ(events.at(0).started, event.started);
    EXPECT_FALSE(statementtrace::read(path + QStringLiteral(".none"), &events));
}

} // namespace
