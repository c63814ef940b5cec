// What pg_dump said when it failed, as the program keeps it: the cause, not
// the statement it echoes after it (a COPY with every column of the table),
// and whether it says that the server went away.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/process/PgDump.h"

TEST(PgToolMessage, KeepsTheCauseOfAFailedDumpAndTellsAServerThatWentAway) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QString columns;
    for (int i = 0; i < 120; ++i)
        columns += QStringLiteral("column_%1, ").arg(i);
    // pg_dump's own words when the server ends its session in the middle of a table.
    QFile tool(bin.filePath(QStringLiteral("pg_dump")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write(
        ("#!/bin/sh\n"
         "echo 'pg_dump: error: Dumping the contents of table \"asthen\" failed: PQgetCopyData() "
         "failed.' >&2\n"
         "echo 'pg_dump: detail: Error message from server: FATAL:  terminating connection due to "
         "administrator command' >&2\n"
         "echo 'pg_dump: detail: Command was: COPY practice.asthen (" +
         columns + "aypert_m) TO stdout;' >&2\nexit 1\n")
            .toUtf8());
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    PgDumpTarget target;
    target.database = QStringLiteral("practice");
    const QString message = runPgDump(target, bin.filePath(QStringLiteral("out.dump")), 10000);
    qputenv("PATH", path);
    EXPECT_TRUE(
        message.contains(QStringLiteral("terminating connection due to administrator command")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("column_7"))) << message.toStdString();
    EXPECT_TRUE(pgServerWentAway(message));
    EXPECT_FALSE(pgServerUnreachable(message)) << "the server went away in the middle";

    // Refusals of another kind are no server that went away.
    for (const char* refusal :
         {"pg_dump: error: connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  "
          "password authentication failed for user \"clerk\"",
          "pg_dump: error: query failed: ERROR:  permission denied for table asthen",
          "FATAL:  too many connections for database \"practice\""})
        EXPECT_FALSE(pgServerWentAway(QLatin1String(refusal))) << refusal;
    const QString refused = QStringLiteral(
        "pg_dump: error: connection to server at \"127.0.0.1\", port 5432 failed: Connection refused");
    EXPECT_TRUE(pgServerWentAway(refused));
    EXPECT_TRUE(pgServerUnreachable(refused)) << "never reached: not stopped in the middle";
}
