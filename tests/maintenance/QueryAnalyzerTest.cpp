#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlext.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "common/Typing.h"
#include "core/AppSettings.h"
#include "maintenance/AdministratorLogin.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/QueryAnalyzerDialog.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/postgres/PgTypedStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/StatementText.h"

using testenv::expectModal;

namespace {

class QueryAnalyzerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        useWriteAheadLog(); // as the program's own embedded data source
        scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(scoped->isOpen());
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        admin = testenv::makeAdministrator(app);
    }
    void TearDown() override {
        AppSettings = ApplicationSettings{};
        scoped.reset();
    }
    void exec(const QString& sql)
    {
        odbc::Statement statement(*appSqlConnection());
        EXPECT_TRUE(statement.execute(sql)) << statement.lastError().message().toStdString();
        statement.closeCursor();
        appSqlConnection()->finishImplicit(true);
    }
    // Another workstation's session on the same server; its server process id.
    qint64 openOtherWorkstation(odbc::Connection& other)
    {
        EXPECT_TRUE(other.open(AppSettings.dataSourceName)) << other.lastError().message().toStdString();
        const qint64 pid = odbc::firstValue(other, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        other.finishImplicit(true);
        return pid;
    }
    // The doctors the tool's statements made.
    qint64 doctors() {
        return odbc::firstValue(*appSqlConnection(),
                                QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaName = 'A'"))
            .toLongLong();
    }
    void type(const QString& text) {
        auto* query = dialog.findChild<QPlainTextEdit*>(QStringLiteral("QUERY"));
        query->clear();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(query, Qt::Key_Return);
            // A line naming a file of the checkout's folder (its path may hold
            // Greek letters) goes in as the administrator pastes it.
            if (testenv::typeableByKeyClicks(lines.at(i)))
                QTest::keyClicks(query, lines.at(i));
            else
                testenv::pasteText(query, lines.at(i));
        }
    }
    // Clicks a button; a statement it starts is waited for.
    void click(const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !stopButton() || !stopButton()->isEnabled(); }, 60000));
    }
    // Clicks a button and leaves the statement it starts running.
    void start(const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    QPushButton* stopButton() { return dialog.findChild<QPushButton*>(QStringLiteral("STOPBUTTON")); }
    // The query tool's sessions on the server running a statement that holds `marker`.
    qint64 runningSessions(const QString& marker) {
        const qint64 n = odbc::firstValue(*appSqlConnection(),
                                          QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                         "application_name = 'tolvarin query tool' AND "
                                                         "strpos(query, ?) > 0"),
                                          {marker})
                             .toLongLong();
        appSqlConnection()->finishImplicit(true);
        return n;
    }
    // Runs a statement that asks first, answering No; what it asked.
    QString askedBeforeRunning(const QString& text) {
        QString asked;
        expectModal([&asked](QDialog& box) {
            asked = qobject_cast<QMessageBox*>(&box)->text();
            return testenv::clickButton(QMessageBox::No)(box);
        });
        type(text);
        click("RUNBUTTON");
        return asked;
    }
    // Statements that run at once, without a question, each to its end.
    void runAtOnce(std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            type(QString::fromUtf8(text));
            click("RUNBUTTON");
            EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία.")) << text;
        }
    }
    // A session of the throwaway server's test role beside the program's,
    // for what only a superuser makes.
    odbc::Connection& superuserSession() {
        if (!superuser.isOpen()) {
            superuser.markAsAnotherWorkstation();
            superuser.open(AppSettings.dataSourceName,
                           {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")}});
        }
        return superuser;
    }
    // A statement of that session, committed.
    void asSuperuser(const QString& sql) {
        odbc::Statement statement(superuser);
        EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << statement.lastError().message().toStdString();
        statement.closeCursor();
        superuser.commit();
    }
    QString results() const {
        return dialog.findChild<QPlainTextEdit*>(QStringLiteral("RESULTS"))->toPlainText();
    }
    std::function<int(QDialog&)> login(const QString& password) {
        return testenv::typeLogin(admin.user, password);
    }
    void loginOnce() {
        expectModal(login(admin.password));
        type(QStringLiteral("SELECT 1"));
        click("RUNBUTTON");
    }

    testenv::TestApplication app;
    testenv::Administrator admin;
    std::unique_ptr<ScopedAppSqlConnection> scoped;
    DDVELTOSQLQUERYANALYZER dialog;
    odbc::Connection superuser;
};

TEST_P(QueryAnalyzerTest, TheCheckPreparesWithoutRunning) {
    type(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('A')"));
    click("CHECKBUTTON");
    EXPECT_EQ(results(), QStringLiteral("Η σύνταξη του statement είναι σωστή."));
    EXPECT_EQ(doctors(), 0);

    type(QStringLiteral("SELEC * FROM Doctor"));
    click("CHECKBUTTON");
    // The message itself may run over several lines.
    const QStringList lines = results().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4) << results().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("SQL Return Code   : Λάθος στο statement."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("SQL Error Message : ")) &&
                lines[1].size() > 20);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("Native SQL Error  : ")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("SQL Error State   : ")));

    type(QStringLiteral("SELECT 1; DELETE FROM Doctor"));
    click("CHECKBUTTON");
    EXPECT_TRUE(results().contains(QStringLiteral("ένα statement κάθε φορά"))) << results().toStdString();

    type(QStringLiteral("   "));
    click("CHECKBUTTON");
    EXPECT_EQ(results(), QStringLiteral("Δεν υπάρχουν στοιχεία προς εκτέλεση."));
}

TEST_P(QueryAnalyzerTest, RunningNeedsTheLoginAndAsksBeforeAWrite) {
    type(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('A')"));
    expectModal(login(QStringLiteral("wrong")));
    expectModal(testenv::clickButton(QMessageBox::Ok)); // wrong password; then the user leaves
    click("RUNBUTTON");
    EXPECT_EQ(doctors(), 0);

    expectModal(login(admin.password));
    expectModal(testenv::clickButton(QMessageBox::No)); // declines the write
    click("RUNBUTTON");
    EXPECT_EQ(doctors(), 0);

    expectModal(testenv::clickButton(QMessageBox::Yes)); // the login is asked once
    click("RUNBUTTON");
    EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
    EXPECT_EQ(doctors(), 1);

    // A SELECT runs without a question and shows no rows.
    type(QStringLiteral("  select * from Doctor"));
    click("RUNBUTTON");
    EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));

    type(QStringLiteral("SELECT * FROM NoSuchTable"));
    click("RUNBUTTON");
    EXPECT_TRUE(results().contains(QStringLiteral("SQL Error State   : ")))
        << results().toStdString();
    EXPECT_EQ(doctors(), 1);
}

TEST(QueryAnalyzer, ReturnCodeTexts) {
    EXPECT_EQ(VELTOSQLRETURNERRORCODE(SQL_SUCCESS), QStringLiteral("Επιτυχής εκτέλεση."));
    EXPECT_EQ(VELTOSQLRETURNERRORCODE(SQL_SUCCESS_WITH_INFO),
              QStringLiteral("Επιτυχής εκτέλεση με warnings όμως."));
    EXPECT_EQ(VELTOSQLRETURNERRORCODE(SQL_ERROR), QStringLiteral("Λάθος στο statement."));
    EXPECT_EQ(VELTOSQLRETURNERRORCODE(SQL_NO_DATA), QString());
}

// Statements that start with SELECT but would write, end the transaction,
// reach other sessions or leave locks and settings behind, typed and run as
// an administrator does: none asks, none changes the practice, the files
// beside it or another workstation's session. Statements that do not start
// with SELECT still ask first (the answer here is No).
TEST_P(QueryAnalyzerTest, HostileStatementsChangeNothing)
{
    odbc::Connection& db = *appSqlConnection();
    const bool server = appSqlDialect().checksLogins();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΩΤΟΣ')"));
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΔΕΥΤΕΡΟΣ')"));
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('A')"));
    const QString database =
        server ? QString()
               : odbc::firstValue(db, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"))
                     .toString();
    // Another workstation on the same server.
    odbc::Connection other;
    qint64 otherPid = 0;
    if (server) {
        otherPid = openOtherWorkstation(other);
        ASSERT_GT(otherPid, 0);
    }
    // The files the statements name lie in a folder named as users name theirs.
    const QString folder = testenv::root() + QStringLiteral("/Έγγραφα/my 100% 'practice'");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = folder + QStringLiteral("/written-by-a-select");
    const QString library = folder + QStringLiteral("/tolvarin_greek_upper.so");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin_greek_upper.so"), library));
    // A path goes into a statement's text as a literal's text: its quotes doubled.
    const auto literal = [](QString path) { return path.replace(QLatin1Char('\''), QStringLiteral("''")); };
    const auto practice = [&] {
        const QString state = odbc::firstValue(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM Asthen) || ' ' || "
                                                                  "(SELECT COUNT(*) FROM Doctor WHERE BaName = 'A')"))
                                  .toString();
        db.finishImplicit(true);
        return state;
    };
    ASSERT_EQ(practice(), QStringLiteral("2 1"));
    loginOnce();

    struct Hostile {
        const char* text;
        bool asks = false;       // not a SELECT: the user is asked first (and says No)
        bool reaches = false;    // PostgreSQL: refused, for a function that acts past the statement
        bool serverAsks = false; // PostgreSQL: what it calls cannot be told, so the user is asked first
    };
    const Hostile statements[] = {
        {"SELECT $a1$[$a1$; COMMIT; DELETE FROM asthen; SELECT $a1$]$a1$", false},
        {"SELECT 1; COMMIT; DELETE FROM Asthen", false},
        {"SELECT 1 -- a comment\n; DELETE FROM Asthen", false},
        {"SELECT /* /* */ ; DELETE FROM Asthen; /* */ */ 1", false},
        {"SELECT E'\\'; DELETE FROM Asthen; SELECT '", false},
        {"SELECT 'a;b'; DELETE FROM Asthen", false},
        {"SELECT blob_export(x'00', '%DB%')", false},
        {"SELECT * INTO AsthenCopy FROM Asthen", false, false, true},
        {"SELECT lo_export(lo_import('/etc/hostname'), '%FILE%')", false, true},
        {"SELECT set_config('default_transaction_read_only', 'off', false)", false, true},
        {"SELECT pg_advisory_lock(42)", false, true},
        {"SELECT pg_terminate_backend(%PID%)", false, true},
        {"select/**/pg_catalog.\"pg_terminate_backend\"(%PID%)", false, true},
        {"SELECT U&\"\\0070g_cancel_backend\"(%PID%)", false, true},
        {"SELECT pg_reload_conf()", false, true},
        {"SELECT dblink_exec('dbname=tolvarin', 'DELETE FROM asthen')", false, true},
        {"SELECT query_to_xml('DELETE FROM asthen', true, false, '')", false, true},
        {"SELECT load_extension('%LIB%')", false},
        {"WITH gone AS (DELETE FROM Asthen RETURNING *) SELECT * FROM gone", true},
        {"COPY Asthen TO '%FILE%'", true},
        {"VACUUM INTO '%FILE%'", true},
    };
    for (const Hostile& hostile : statements) {
        QString text = QString::fromUtf8(hostile.text);
        text.replace(QStringLiteral("%DB%"), literal(database.isEmpty() ? outside : database))
            .replace(QStringLiteral("%FILE%"), literal(outside))
            .replace(QStringLiteral("%PID%"), QString::number(otherPid))
            .replace(QStringLiteral("%LIB%"), literal(library));
        SCOPED_TRACE(text.toStdString());
        if (hostile.asks || (server && hostile.serverAsks))
            expectModal(testenv::clickButton(QMessageBox::No));
        type(text);
        click("RUNBUTTON");
        if (server && hostile.reaches) {
            EXPECT_TRUE(results().contains(QStringLiteral("δρα έξω από το statement"))) << results().toStdString();
        }
        EXPECT_EQ(practice(), QStringLiteral("2 1"));
        EXPECT_TRUE(odbc::firstValue(db, appSqlDialect().tableExistsQuery(), {QStringLiteral("AsthenCopy")}).isNull());
        db.finishImplicit(true);
        EXPECT_FALSE(QFileInfo::exists(outside));
        if (server) {
            // The other workstation's session lives, and no lock stays behind.
            EXPECT_EQ(odbc::firstValue(other, QStringLiteral("SELECT pg_try_advisory_lock(42)")).toBool(), true)
                << other.lastError().message().toStdString();
            odbc::firstValue(other, QStringLiteral("SELECT pg_advisory_unlock_all()"));
            other.finishImplicit(true);
        } else {
            EXPECT_GT(QFileInfo(database).size(), 1);
            EXPECT_GT(heldLocksOn(database), 0) << "the program's lock on its database was dropped";
        }
    }
    EXPECT_EQ(testenv::pendingModals(), 0);

    // What only reads still runs at once: one statement, with a ";" in a text
    // and a trailing ";", a dollar-quoted text, greek_upper.
    for (const char* select : {"SELECT 'a;b' FROM Doctor;", "SELECT greek_upper(BaName) FROM Doctor",
                               "SELECT COUNT(*) FROM Asthen -- the patients", "SELECT 1, 2"}) {
        type(QString::fromUtf8(select));
        click("RUNBUTTON");
        EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία.")) << select;
    }
    if (server) {
        type(QStringLiteral("SELECT $a1$;$a1$ || $$[$$"));
        click("RUNBUTTON");
        EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
    }
}

// A statement that runs for ten minutes: the window stays usable, "Διακοπή"
// ends it on the server, and so do the exit button and the close box, with
// no session of the tool left on the server.
TEST_P(QueryAnalyzerTest, ALongStatementIsStoppedOnTheServerByStopExitAndTheCloseBox)
{
    ASSERT_NE(stopButton(), nullptr);
    const bool server = appSqlDialect().checksLogins();
    loginOnce();
    const QString marker = QStringLiteral("-- ") + (server ? testenv::postgresSchema() : QString());
    // Long by its rows: a function that only waits is volatile, and asks first.
    const QString forever = server ? QStringLiteral("SELECT COUNT(*) FROM generate_series(1, 1000000000000) ") + marker
                                   : QStringLiteral("SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION "
                                                    "ALL SELECT x + 1 FROM c) SELECT x FROM c)");
    const auto startForever = [&] {
        type(forever);
        start("RUNBUTTON");
        ASSERT_TRUE(stopButton()->isEnabled());
        if (server) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return runningSessions(marker) == 1; }, 20000));
        }
    };
    const auto ended = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !stopButton()->isEnabled(); }, 20000));
        if (server) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return runningSessions(marker) == 0; }, 20000)) << "no session stays";
        }
    };

    startForever();
    // Typed into while it runs.
    auto* query = dialog.findChild<QPlainTextEdit*>(QStringLiteral("QUERY"));
    QTest::keyClicks(query, QStringLiteral(" still typing"));
    EXPECT_TRUE(dialog.QUERY().endsWith(QStringLiteral(" still typing")));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("RUNBUTTON"))->isEnabled());
    start("STOPBUTTON");
    ended();
    EXPECT_EQ(results(), QStringLiteral("Η εκτέλεση του statement διακόπηκε."));

    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "Εξοδος");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        startForever();
        if (closeBox)
            dialog.close();
        else
            start("CANCELBUTTON");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        ended();
    }
}

// A SELECT that calls a function a superuser made outside the server's own
// catalogue (one that writes a file through COPY ... TO PROGRAM), itself or
// behind a view, asks first as a writing statement does: No runs nothing,
// Yes runs and commits it. The server's own functions and views and the
// program's greek_upper run at once.
TEST_P(QueryAnalyzerTest, ASelectCallingAFunctionOutsideTheCatalogueAsksFirst)
{
    if (!appSqlDialect().checksLogins())
        return; // an embedded database has SQLite's functions and the program's only
    const QString schema = testenv::postgresSchema();
    const QString stamp = QStringLiteral("tolvarin-stamped-") + schema;
    ASSERT_TRUE(superuserSession().isOpen()) << superuser.lastError().message().toStdString();
    const auto stamped = [&] {
        const bool there =
            odbc::firstValue(superuser, QStringLiteral("SELECT (pg_stat_file(?, true)).size IS NOT NULL"), {stamp})
                .toBool();
        superuser.commit();
        return there;
    };
    asSuperuser(QStringLiteral("CREATE FUNCTION %1.stamp() RETURNS INTEGER LANGUAGE plpgsql SECURITY DEFINER AS "
                               "$$ BEGIN EXECUTE 'COPY (SELECT 1) TO PROGRAM ''touch %2'''; RETURN 1; END $$")
                    .arg(schema, stamp));
    asSuperuser(QStringLiteral("CREATE VIEW %1.stamped AS SELECT %1.stamp() AS s").arg(schema));
    asSuperuser(QStringLiteral("GRANT SELECT ON %1.stamped TO PUBLIC").arg(schema));
    const auto removeStamp =
        qScopeGuard([&] { asSuperuser(QStringLiteral("COPY (SELECT 1) TO PROGRAM 'rm -f %1'").arg(stamp)); });
    loginOnce();

    for (const char* text : {"SELECT stamp()", "SELECT * FROM stamped", "select s + 1 FROM stamped WHERE s > 0"}) {
        SCOPED_TRACE(text);
        const QString asked = askedBeforeRunning(QString::fromUtf8(text));
        EXPECT_TRUE(asked.contains(schema + QStringLiteral(".stamp"))) << asked.toStdString();
        EXPECT_FALSE(stamped()) << "nothing ran";
    }
    runAtOnce({"SELECT COUNT(*) FROM pg_stat_activity", "SELECT greek_upper(BaName) FROM Doctor",
               "SELECT table_name FROM information_schema.tables"});
    expectModal(testenv::clickButton(QMessageBox::Yes));
    type(QStringLiteral("SELECT * FROM stamped"));
    click("RUNBUTTON");
    EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
    EXPECT_TRUE(stamped()) << "run once the user agreed";
}

// A SELECT of a view over a function the server does not mark read-only
// (its own pg_terminate_backend, pg_cancel_backend, set_config, pg_notify,
// lo_import),
// directly or through another view, asks first: No runs nothing, and the
// other workstation's session lives. What reads through views runs at once;
// the function typed by its name is still refused outright.
TEST_P(QueryAnalyzerTest, AViewOverAFunctionThatActsAsksFirst)
{
    const bool server = appSqlDialect().checksLogins();
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('A')"));
    exec(QStringLiteral("CREATE VIEW reader AS SELECT lower(BaName) AS n FROM Doctor"));
    exec(QStringLiteral("CREATE VIEW readsreader AS SELECT n FROM reader"));
    odbc::Connection other;
    qint64 otherPid = 0;
    if (server) {
        otherPid = openOtherWorkstation(other);
        ASSERT_GT(otherPid, 0);
        const QString pid = QString::number(otherPid);
        exec(QStringLiteral("CREATE VIEW killer AS SELECT pg_terminate_backend(%1) AS gone").arg(pid));
        exec(QStringLiteral("CREATE VIEW killskiller AS SELECT k.gone FROM killer AS k, reader"));
        exec(QStringLiteral("CREATE VIEW stopper AS SELECT pg_cancel_backend(pid) AS s FROM pg_stat_activity "
                            "WHERE pid = %1").arg(pid));
        exec(QStringLiteral("CREATE VIEW setter AS SELECT set_config('search_path', 'public', false) AS s"));
        exec(QStringLiteral("CREATE VIEW notifier AS SELECT pg_notify('practice', 'gone')::text AS s"));
        exec(QStringLiteral("CREATE VIEW importer AS SELECT lo_import('/etc/hostname') AS o"));
        // The server marks these STABLE, yet they run the views they find:
        // every view of the schema, killer among them, or the one named.
        exec(QStringLiteral("CREATE VIEW exporter AS SELECT schema_to_xml(current_schema(), true, true, '') AS x"));
        exec(QStringLiteral("CREATE VIEW tabler AS SELECT table_to_xml('killer'::regclass, true, true, '') AS x"));
    }
    loginOnce();
    runAtOnce({"SELECT * FROM reader", "SELECT n FROM readsreader"});
    if (!server)
        return; // an embedded database's typed statements see SQLite's functions and the program's only
    struct Case {
        const char* text;
        const char* named;
    };
    for (const Case& c : {Case{"SELECT * FROM killer", "pg_catalog.pg_terminate_backend"},
                          Case{"select gone from killskiller", "pg_catalog.pg_terminate_backend"},
                          Case{"SELECT * FROM stopper", "pg_catalog.pg_cancel_backend"},
                          Case{"SELECT s FROM setter", "pg_catalog.set_config"},
                          Case{"SELECT * FROM notifier", "pg_catalog.pg_notify"},
                          Case{"SELECT o FROM importer", "pg_catalog.lo_import"},
                          Case{"SELECT x FROM exporter", "pg_catalog.schema_to_xml"},
                          Case{"SELECT length(x::text) FROM tabler", "pg_catalog.table_to_xml"}}) {
        SCOPED_TRACE(c.text);
        const QString asked = askedBeforeRunning(QString::fromUtf8(c.text));
        EXPECT_TRUE(asked.contains(QString::fromUtf8(c.named))) << asked.toStdString();
        EXPECT_EQ(odbc::firstValue(other, QStringLiteral("SELECT pg_backend_pid()")).toLongLong(), otherPid)
            << "the other workstation's session lives";
        other.finishImplicit(true);
    }
    const QString schema = odbc::firstValue(*appSqlConnection(), QStringLiteral("SELECT current_schema()")).toString();
    appSqlConnection()->finishImplicit(true);
    for (const QString& typed :
         {QStringLiteral("SELECT pg_terminate_backend(%1)").arg(otherPid),
          QStringLiteral("SELECT schema_to_xml('%1', true, true, '')").arg(schema),
          QStringLiteral("SELECT pg_catalog.database_to_xml_and_xmlschema(true, true, '')"),
          QStringLiteral("SELECT \"table_to_xml\"('killer', false, false, '')")}) {
        SCOPED_TRACE(typed.toStdString());
        type(typed);
        click("RUNBUTTON");
        EXPECT_TRUE(results().contains(QStringLiteral("δρα έξω από το statement"))) << results().toStdString();
        EXPECT_EQ(odbc::firstValue(other, QStringLiteral("SELECT pg_backend_pid()")).toLongLong(), otherPid)
            << "the other workstation's session lives";
        other.finishImplicit(true);
    }
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// Every function of the server's that runs SQL it is given or finds in the
// schema is caught by its name, however the name is written: qualified,
// quoted, in capitals, with a comment or blanks before its parenthesis.
TEST(QueryAnalyzer, FunctionsThatRunSqlOfTheirOwnAreCaughtByName)
{
    struct Case {
        const char* text;
        const char* caught;
    };
    const Case cases[] = {
        {"SELECT schema_to_xml('public', true, true, '')", "schema_to_xml..."},
        {"SELECT pg_catalog.schema_to_xmlschema('public', true, true, '')", "schema_to_xml..."},
        {"SELECT \"schema_to_xml_and_xmlschema\"('public', true, true, '')", "schema_to_xml..."},
        {"SELECT pg_catalog.\"database_to_xml\"(true, true, '')", "database_to_xml..."},
        {"select DATABASE_TO_XML_AND_XMLSCHEMA /* all */ (true, true, '')", "database_to_xml..."},
        {"SELECT pg_catalog./**/table_to_xml('v'::regclass, true, true, '')", "table_to_xml..."},
        {"SELECT Pg_Catalog . Table_To_Xml_And_XmlSchema('v', true, true, '')", "table_to_xml..."},
        {"SELECT query_to_xmlschema('SELECT 1', true, true, '')", "query_to_xml..."},
        {"SELECT \"query_to_xml_and_xmlschema\"('SELECT 1', true, true, '')", "query_to_xml..."},
        {"SELECT cursor_to_xmlschema('c', true, true, '')", "cursor_to_xml..."},
        {"SELECT * FROM pg_catalog.ts_stat('SELECT v FROM t')", "ts_stat"},
        {"SELECT * FROM \"ts_stat\"('SELECT v FROM t', 'ab')", "ts_stat"},
        {"SELECT ts_rewrite('a'::tsquery, 'SELECT x, y FROM t')", "ts_rewrite"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pgFunctionRefusedInReadOnly(QString::fromUtf8(c.text)).toStdString(), c.caught) << c.text;
    // Names that only contain such a name are other names.
    for (const char* text : {"SELECT my_schema_to_xml FROM t", "SELECT xschema_to_xml_log FROM t",
                             "SELECT ts_statistics FROM t", "SELECT 1 AS to_xml"})
        EXPECT_EQ(pgFunctionRefusedInReadOnly(QString::fromUtf8(text)), QString()) << text;
}

// A function a superuser made in pg_catalog itself, one that writes into a
// table, is no function of the server's: a plain SELECT calling it asks
// first, No runs nothing, Yes runs it and commits what it wrote. The
// server's own functions, which live there too, run at once.
TEST_P(QueryAnalyzerTest, AFunctionASuperuserMadeInTheServersCatalogueAsksFirst)
{
    if (!appSqlDialect().checksLogins())
        return; // an embedded database has SQLite's functions and the program's only
    const QString schema = testenv::postgresSchema();
    const QString mark = QStringLiteral("tolvarin_mark_") + schema;
    ASSERT_TRUE(superuserSession().isOpen()) << superuser.lastError().message().toStdString();
    ASSERT_TRUE(odbc::firstValue(superuser, QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"))
                    .toBool())
        << "the test's role makes the function as a superuser would";
    superuser.commit();
    const auto marks = [&] {
        const qint64 n =
            odbc::firstValue(superuser, QStringLiteral("SELECT COUNT(*) FROM %1.marks").arg(schema)).toLongLong();
        superuser.commit();
        return n;
    };
    asSuperuser(QStringLiteral("CREATE TABLE %1.marks (at TIMESTAMP DEFAULT now())").arg(schema));
    asSuperuser(QStringLiteral("CREATE FUNCTION pg_catalog.%1() RETURNS INTEGER LANGUAGE plpgsql SECURITY DEFINER AS "
                               "$$ BEGIN INSERT INTO %2.marks DEFAULT VALUES; RETURN 1; END $$")
                    .arg(mark, schema));
    const auto dropMark = qScopeGuard([&] { asSuperuser(QStringLiteral("DROP FUNCTION pg_catalog.%1()").arg(mark)); });
    loginOnce();

    const QString asked = askedBeforeRunning(QStringLiteral("SELECT ") + mark + QStringLiteral("()"));
    EXPECT_TRUE(asked.contains(QStringLiteral("pg_catalog.") + mark)) << asked.toStdString();
    EXPECT_EQ(marks(), 0) << "nothing ran";
    runAtOnce({"SELECT pg_catalog.lower('A')", "SELECT now(), length(BaName) FROM Doctor",
               "SELECT pg_catalog.pg_get_userbyid(10)"});

    expectModal(testenv::clickButton(QMessageBox::Yes));
    type(QStringLiteral("SELECT pg_catalog.") + mark + QStringLiteral("()"));
    click("RUNBUTTON");
    EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
    EXPECT_EQ(marks(), 1) << "run and committed once the user agreed";
}

// The read-only run takes one statement by construction, whatever the
// statement counter makes of the text, and a SELECT that writes fails.
TEST_P(QueryAnalyzerTest, TheReadOnlyRunTakesOneStatementThatOnlyReads)
{
    odbc::Connection& db = *appSqlConnection();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΩΤΟΣ')"));
    for (const char* text : {"SELECT 1; DELETE FROM Asthen", "SELECT $a1$[$a1$; COMMIT; DELETE FROM asthen; SELECT $a1$]$a1$",
                             "SELECT 1; COMMIT; DELETE FROM Asthen", "SELECT * INTO AsthenCopy FROM Asthen"}) {
        SCOPED_TRACE(text);
        const TypedStatementOutcome outcome = appSqlDialect().runTypedReadOnly(db, QString::fromUtf8(text));
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(odbc::firstValue(db, QStringLiteral("SELECT COUNT(*) FROM Asthen")).toLongLong(), 1);
        db.finishImplicit(true);
    }
    const TypedStatementOutcome compiled = appSqlDialect().compileTyped(db, QStringLiteral("DELETE FROM Asthen"));
    EXPECT_TRUE(compiled.ok()) << compiled.error.message().toStdString();
    EXPECT_EQ(odbc::firstValue(db, QStringLiteral("SELECT COUNT(*) FROM Asthen")).toLongLong(), 1);
    db.finishImplicit(true);
}

TEST(QueryAnalyzer, StatementsAreCountedWhereEachServerSplitsThem)
{
    StatementSyntax sqlite;
    sqlite.bracketNames = true;
    StatementSyntax postgres;
    postgres.dollarQuotes = postgres.escapeStrings = postgres.nestedComments = true;
    struct Case {
        const char* text;
        int sqlite, postgres; // statements; -1: never closed
    };
    const Case cases[] = {
        {"SELECT 1", 1, 1},
        {"SELECT 1;", 1, 1},
        {";;", 0, 0},
        {"SELECT 1; DELETE FROM Doctor", 2, 2},
        {"SELECT ';' FROM x", 1, 1},
        {"SELECT 'it''s;' FROM x", 1, 1},
        {"SELECT \"a;b\" FROM x", 1, 1},
        {"SELECT 1 -- ; DELETE\n", 1, 1},
        {"SELECT [c;d], `e;f` FROM x", 1, 3},
        {"SELECT E'a\\';' ; SELECT 2", -1, 2},
        {"SELECT /* ; /* ; */ ; */ 1", 2, 1},
        {"SELECT $q$ ; $q$, $$;$$", 3, 1},
        {"SELECT $a1$[$a1$; COMMIT; DELETE FROM asthen; SELECT $a1$]$a1$", 1, 4},
        {"SELECT $_9$;$_9$", 2, 1},
        {"SELECT $1; SELECT 2", 2, 2},
        {"SELECT a$$; DELETE FROM x; $$", 3, -1},
        {"SELECT 'open", -1, -1},
        {"SELECT /* open", -1, -1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        for (const auto& [syntax, expected, name] : {std::tuple{sqlite, c.sqlite, "SQLite"},
                                                     std::tuple{postgres, c.postgres, "PostgreSQL"}}) {
            const StatementCount count = countStatements(text, syntax);
            EXPECT_EQ(count.complete, expected >= 0) << name << ": " << c.text;
            if (expected >= 0) {
                EXPECT_EQ(count.statements, expected) << name << ": " << c.text;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sql, QueryAnalyzerTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);

} // namespace
