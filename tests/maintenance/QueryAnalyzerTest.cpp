#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlext.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "maintenance/AdministratorLogin.h"
#include "maintenance/QueryAnalyzerDialog.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaRunner.h"
#include "sql/SqlConnection.h"
#include "sql/StatementText.h"

using testenv::expectModal;

namespace {

class QueryAnalyzerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(scoped->isOpen());
        ASSERT_TRUE(upgradeSchema(*appSqlConnection()).ok);
        admin = testenv::makeAdministrator(app);
    }
    void TearDown() override {
        AppSettings = ApplicationSettings{};
        scoped.reset();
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
        QTest::keyClicks(query, text);
    }
    void click(const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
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

TEST_P(QueryAnalyzerTest, OneStatementARunAndASelectWritesNothing) {
    loginOnce();
    odbc::Statement insert(*appSqlConnection());
    ASSERT_TRUE(insert.execute(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('A')")));
    insert.closeCursor();
    appSqlConnection()->finishImplicit(true);
    // A SELECT that would end its own transaction and go on writing.
    type(QStringLiteral("SELECT 1; COMMIT; DELETE FROM Doctor"));
    click("RUNBUTTON");
    EXPECT_TRUE(results().contains(QStringLiteral("ένα statement κάθε φορά"))) << results().toStdString();
    type(QStringLiteral("SELECT 1; DELETE FROM Doctor"));
    click("CHECKBUTTON");
    EXPECT_TRUE(results().contains(QStringLiteral("ένα statement κάθε φορά")));
    EXPECT_EQ(doctors(), 1);
    // A SELECT that writes a table, and one that would load native code.
    const QString library = QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin_greek_upper.so");
    for (const QString& select : {QStringLiteral("SELECT * INTO DoctorCopy FROM Doctor"),
                                  QStringLiteral("SELECT load_extension('") + library + QStringLiteral("')")}) {
        type(select);
        click("RUNBUTTON");
        EXPECT_TRUE(results().contains(QStringLiteral("SQL Error State"))) << select.toStdString();
    }
    EXPECT_TRUE(odbc::firstValue(*appSqlConnection(), appSqlDialect().tableExistsQuery(),
                                 {QStringLiteral("DoctorCopy")})
                    .isNull());
    // One statement with a ";" in a text and a trailing ";" runs.
    type(QStringLiteral("SELECT 'a;b' FROM Doctor;"));
    click("RUNBUTTON");
    EXPECT_EQ(results(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
    EXPECT_EQ(doctors(), 1);
}

TEST(QueryAnalyzer, StatementsAreCountedWhereTheServersSplitThem) {
    struct Case {
        const char* text;
        int statements;
        bool complete;
    };
    const Case cases[] = {
        {"SELECT 1", 1, true},
        {"SELECT 1;", 1, true},
        {"SELECT 1; DELETE FROM Doctor", 2, true},
        {"SELECT ';' FROM x", 1, true},
        {"SELECT 'it''s;' FROM x", 1, true},
        {"SELECT E'a\\';' ; SELECT 2", 2, true},
        {"SELECT \"a;b\", [c;d], `e;f` FROM x", 1, true},
        {"SELECT 1 -- ; DELETE\n", 1, true},
        {"SELECT /* ; /* ; */ ; */ 1", 1, true},
        {"SELECT $q$ ; $q$, $$;$$", 1, true},
        {"SELECT $1; SELECT 2", 2, true},
        {";;", 0, true},
        {"SELECT 'open", 1, false},
        {"SELECT /* open", 1, false},
    };
    for (const Case& c : cases) {
        const StatementCount count = countStatements(QString::fromUtf8(c.text));
        EXPECT_EQ(count.statements, c.statements) << c.text;
        EXPECT_EQ(count.complete, c.complete) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Sql, QueryAnalyzerTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);

} // namespace
