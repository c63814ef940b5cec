/*
 * Checks how script text is cut into statements, that the SQLite and PostgreSQL scripts keep step,
 * and how a folder of files becomes an ordered list of levels. The splitting test works on a
 * string alone, while the others go through load(), which picks the scripts by dialect name. The
 * last test points the shared root at a folder of its own and must reset it for the tests that
 * follow.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/TestEnv.h"

#include "sql/SchemaScripts.h"

TEST(SchemaScripts, SplitsAtSemicolonsThatEndALineAndSkipsComments) {
    const QString text =
        QStringLiteral("-- a comment; with a semicolon;\n"
                       "CREATE TABLE a (\n  x INTEGER -- note\n);\n\n"
                       "INSERT INTO a VALUES ('x;y');\n"
                       "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1 $$ LANGUAGE sql;\n"
                       "CREATE FUNCTION g() RETURNS trigger LANGUAGE plpgsql AS $body$\n"
                       "BEGIN\n"
                       "-- a comment of the body\n"
                       "    EXECUTE format('SELECT $1;');\n"
                       "    RETURN NULL;\n"
                       "END\n"
                       "$body$;\n"
                       "SELECT 1");
    const QStringList statements = SchemaScripts::split(text);
    // Fatal, because the checks below index up to statements[4].
    ASSERT_EQ(statements.size(), 5);
    // The comment ahead of the statement is dropped but the one inside it stays, and the closing
    // semicolon is not part of the result.
    EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE a (\n  x INTEGER -- note\n)"));
    EXPECT_EQ(statements[1], QStringLiteral("INSERT INTO a VALUES ('x;y')"));
    EXPECT_TRUE(statements[2].endsWith(QStringLiteral("LANGUAGE sql")));
    // Semicolons end lines inside $body$ too, yet only the one after the closing tag splits. The
    // $1 in the body must not be taken for a quote tag.
    EXPECT_EQ(statements[3], QStringLiteral("CREATE FUNCTION g() RETURNS trigger LANGUAGE plpgsql AS $body$\n"
                                            "BEGIN\n-- a comment of the body\n    EXECUTE format('SELECT $1;');\n"
                                            "    RETURN NULL;\nEND\n$body$"))
        << "a body of several lines is one statement, whole";
    EXPECT_EQ(statements[4], QStringLiteral("SELECT 1"));
}

TEST(SchemaScripts, BothDialectsHaveTheSameLevelsInOrder) {
    for (const char* dialect : {"sqlite", "postgresql"}) {
        const QList<SchemaScript> scripts = SchemaScripts::load(QString::fromLatin1(dialect));
        ASSERT_FALSE(scripts.isEmpty()) << dialect;
        for (int i = 0; i < scripts.size(); ++i) {
            // Levels start at 1 without gaps or repeats: files 1, 2 and 4 would fail at i = 2,
            // where 3 is expected.
            EXPECT_EQ(scripts[i].level, i + 1) << dialect;
            EXPECT_FALSE(scripts[i].statements.isEmpty()) << dialect;
        }
        EXPECT_TRUE(scripts[0].statements[0].startsWith(QStringLiteral("CREATE TABLE Version")));
    }
    EXPECT_EQ(SchemaScripts::latestLevel(QStringLiteral("sqlite")),
              SchemaScripts::latestLevel(QStringLiteral("postgresql")));
}

TEST(SchemaScripts, RunByNumberOnlyPlainNumberedFilesAndKeepTheirLastStatementAndGreek) {
    const QString root = testenv::root() + QStringLiteral("/order");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sqlite")));
    // Sorted as text, 100 would come before 7 and 99, so the expected 7, 99, 100 proves numeric
    // order. The last three names must be ignored.
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("100.sql"), "SELECT 100;\nSELECT 'τελευταία'"},
        {QStringLiteral("99.sql"), "SELECT 99;"},
        {QStringLiteral("7.sql"), "SELECT 7;"},
        {QStringLiteral("a8.sql"), "SELECT 8;"},
        {QStringLiteral("9.sql.bak"), "SELECT 9;"},
        {QStringLiteral("notes.txt"), "SELECT 10;"},
    };
    for (const auto& [name, text] : files) {
        QFile file(root + QStringLiteral("/sqlite/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    SchemaScripts::setRoot(root);
    const QList<SchemaScript> scripts = SchemaScripts::load(QStringLiteral("sqlite"));
    // Reset before the assertions, since a fatal one would leave the test early with the root
    // still changed.
    SchemaScripts::setRoot(QString());
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_EQ(scripts[0].level, 7);
    EXPECT_EQ(scripts[1].level, 99);
    EXPECT_EQ(scripts[2].level, 100);
    // The statement after the last separator runs too, with its Greek intact.
    EXPECT_EQ(scripts[2].statements,
              (QStringList{QStringLiteral("SELECT 100"), QStringLiteral("SELECT 'τελευταία'")}));
}
