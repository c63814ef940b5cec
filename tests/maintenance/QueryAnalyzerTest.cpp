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
#include "maintenance/QueryAnalyzerDialog.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaRunner.h"
#include "sql/SqlConnection.h"

using testenv::expectModal;

namespace {

class QueryAnalyzerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        AppSettings.sqlLoginName = QStringLiteral("tolvarin");
        AppSettings.sqlLoginPassword = QStringLiteral("pw");
        scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(scoped->isOpen());
        ASSERT_TRUE(upgradeSchema(*appSqlConnection()).ok);
    }
    void TearDown() override {
        AppSettings = ApplicationSettings{};
        scoped.reset();
    }
    qint64 doctors() {
        return odbc::firstValue(*appSqlConnection(), QStringLiteral("SELECT COUNT(*) FROM Doctor"))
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
    static std::function<int(QDialog&)> login(const QString& password) {
        return [password](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("USER")),
                             QStringLiteral("tolvarin"));
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), password);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBUTTON")),
                              Qt::LeftButton);
            return d.result();
        };
    }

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

    expectModal(login(QStringLiteral("pw")));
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

INSTANTIATE_TEST_SUITE_P(Sql, QueryAnalyzerTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
