// The phone conversion dialogs driven as a user: the DBF tables of the data
// dictionary, and the SQL phone tables on both servers with the count of the
// values really changed, NULLs kept, too-long results reported and the run
// undone when it is cancelled.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "maintenance/dbf/DbfPracticeFixture.h"
#include "maintenance/dbf/PhoneConversion.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"

namespace phone_conversion_test {

using dbfpractice::Practice;

// Runs the phone conversion dialogs by their update button and checks three things: the stored
// values, the run's own result and the report box. The DBF half works on the practice tables, the
// SQL half on a PhoneBook table built anew for each test and each server. The report is modal and
// opens inside the click, so its answer is always queued first. Statements sent to the server pass
// through an observer, which lets a test count what was really written.
class DbfPhones : public Practice {};

TEST_P(DbfPhones, Step1RewritesEveryPhoneFieldAndReportsWhatDoesNotFit) {
    fillPractice();
    // This row has one value that fits and one that does not: 2345678 grows to 010/2345678, while
    // 031123456789 would become the 14 characters 0310/123456789, too many for AMOBILE.
    append("PATIENTS", {{4, QStringLiteral("Μακρύς"), QStringLiteral("2345678"), QStringLiteral("031123456789")}});
    // The list holds table numbers, and GETFIELDSFORCHANGE takes one of them: table 1 is the one
    // with APHONE and AMOBILE, the fields read back below.
    EXPECT_EQ(GETTABLESFORCHANGE(), (QList<int>{1, 3}));
    EXPECT_EQ(GETFIELDSFORCHANGE(1), (QStringList{QStringLiteral("APHONE"), QStringLiteral("AMOBILE")}));

    // Another workstation's copy of the doctors: that table is named, not converted.
    DbfTable held;
    ASSERT_TRUE(held.open(path("DOCTOR"), DbfTable::OpenMode::Shared));

    DDPHONESCONVERT dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Εργαλείο διόρθωσης τηλεφώνων ( Βήμα 1 )"));
    EXPECT_EQ(dialog.VALIDSYMBOLS(), QStringLiteral("-"));
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("FIVEDIGITS"))->isEnabled());
    EXPECT_FALSE(dialog.progressNo()->isVisible());
    // Picks a separator other than the default minus, so the slashes in the results prove that the
    // choice reached the rule.
    dialog.symbols()->setCurrentIndex(dialog.symbols()->findText(QStringLiteral("/")));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog closes at the end";
    const QString report = testenv::shownModals().last();
    // The two are the values that gained a slash, 0310/234567 and 010/2345678. The value that did
    // not fit is reported but not counted.
    EXPECT_TRUE(report.contains(QStringLiteral("Τιμές που άλλαξαν: 2"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Ιατροί")));
    EXPECT_TRUE(report.contains(QStringLiteral("Ασθενείς, #4, AMOBILE: 0310/123456789")));
    held.close();
    // Rows come back in the order they were added, the appended patient last; the empty phone of
    // the third stays empty.
    EXPECT_EQ(column("PATIENTS", "APHONE"),
              (QStringList{QStringLiteral("2101234567"), QStringLiteral("0310/234567"), QString(),
                           QStringLiteral("010/2345678")}));
    EXPECT_EQ(column("PATIENTS", "AMOBILE"),
              (QStringList{QStringLiteral("6944123456"), QString(), QString(), QStringLiteral("031123456789")}));
    EXPECT_EQ(column("DOCTOR", "BPHONE"), QStringList{QStringLiteral("2310555555")});
}

// An empty dictionary leaves nothing to convert, yet the report box still opens and needs its
// answer.
TEST_P(DbfPhones, WithNoPhoneTablesTheRunDoesNothing) {
    AppDbfDataDictionary.clear();
    DDPHONESCONVERT3 dialog;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.lastRun().changed, 0);
    EXPECT_TRUE(dialog.lastRun().notOpened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DbfPhones, dbfpractice::kDrivers);

// The SQL form on each server.
QStringList g_statements;
// The observer is a plain function with nowhere to keep state, hence the list at namespace level.
// The list outlives each test, so a test clears it before use.
void noteStatement(const QString& sql, const QDateTime&, bool) {
    g_statements << sql;
}

// Gives each test its own connection and a PhoneBook whose rows each stand for one outcome. The
// connection behind appSqlConnection() is the one exec(), cell() and the dialogs work on.
class SqlPhones : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(scoped->isOpen());
        // A run that broke off may have left the table behind, and CREATE would then fail.
        exec(QStringLiteral("DROP TABLE IF EXISTS PhoneBook"));
        // The two widths differ on purpose: a converted local number such as 010-2345678 has 11
        // characters and fits both, a 14-character result fits PHONE2 only.
        exec(QStringLiteral("CREATE TABLE PhoneBook (ID INTEGER, PHONE1 VARCHAR(12), PHONE2 VARCHAR(20))"));
        const QList<QVariantList> rows = {
            {-1, "012345678", "012345678"},     // keys of 0 and below are never read
            {0, "012345678", "012345678"},
            {1, "012345678", QVariant()},        // changes; NULL stays NULL
            {2, "0102345678", "6944123456"},     // nothing to change
            {3, "2345678  ", QVariant()},        // a local number with trailing blanks
            {4, "031123456789", "0800123"},      // too long for PHONE1; PHONE2 changes
            {501, "092123456", QVariant()},      // the second range of keys
        };
        for (const QVariantList& row : rows)
            exec(QStringLiteral("INSERT INTO PhoneBook (ID, PHONE1, PHONE2) VALUES (?, ?, ?)"), row);
        // The 290 filler rows, IDs 10 to 299, go in under one transaction and are committed
        // together. Their value is already in the new form for step 1, so they lengthen the run
        // without adding to its count.
        appSqlConnection()->beginTransaction();
        for (int id = 10; id < 300; ++id)
            exec(QStringLiteral("INSERT INTO PhoneBook (ID, PHONE1, PHONE2) VALUES (?, ?, ?)"),
                 {id, QStringLiteral("0102345678"), QVariant()});
        ASSERT_TRUE(appSqlConnection()->commit());
        // Each entry names a table, its key and then its phone columns. The second table does not
        // exist, to show that the run reports it and carries on.
        AppSqlPhoneTables = {{"PhoneBook", "ID", "PHONE1", "PHONE2"}, {"NoSuchTable", "ID", "PHONE"}};
    }
    // Runs even when SetUp() stopped early, so the connection is checked before use. The table is
    // dropped first, while the connection is still there, and the observer is removed in case a
    // test left before doing so.
    void TearDown() override {
        AppSqlPhoneTables.clear();
        odbc::setStatementObserver(nullptr);
        if (scoped && scoped->isOpen())
            exec(QStringLiteral("DROP TABLE IF EXISTS PhoneBook"));
        scoped.reset();
    }
    void exec(const QString& sql, const QVariantList& params = {}) {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params)) << st.lastError().message().toStdString();
        appSqlConnection()->finishImplicit(true);
    }
    // The value is taken before the cursor closes, and the implicit transaction is ended last, so
    // that the read leaves nothing open on the connection the dialogs share.
    QVariant cell(int id, const char* column) {
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT ") + QString::fromLatin1(column) +
                                   QStringLiteral(" FROM PhoneBook WHERE ID = ?"),
                               {id}));
        EXPECT_TRUE(st.next());
        const QVariant value = st.value(0);
        st.closeCursor();
        appSqlConnection()->finishImplicit(true);
        return value;
    }

    std::unique_ptr<ScopedAppSqlConnection> scoped;
};

// The observer is set only around the click, which keeps the statements of SetUp() and cell() out
// of the count.
TEST_P(SqlPhones, OneTransactionRewritesOnlyTheValuesThatChange) {
    g_statements.clear();
    odbc::setStatementObserver(&noteStatement);
    DDPHONESCONVERT dialog;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
    odbc::setStatementObserver(nullptr);

    const PhoneRunResult& run = dialog.lastRun();
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    // The four are PHONE1 of IDs 1, 3 and 501 and PHONE2 of ID 4. IDs -1 and 0 hold convertible
    // numbers too, but are not read.
    EXPECT_EQ(run.changed, 4);
    EXPECT_EQ(run.notOpened, QStringList{QStringLiteral("NoSuchTable")});
    EXPECT_EQ(run.tooLong, QStringList{QStringLiteral("PhoneBook, ID 4, PHONE1: 0310-123456789")});
    // The four changes lie in four different rows, so one UPDATE for each is expected.
    EXPECT_EQ(g_statements.filter(QRegularExpression(QStringLiteral("^UPDATE"))).size(), 4)
        << "only rows whose value changes are written";
    // The total shown is the highest key, 501, and not the number of rows, which is 297.
    EXPECT_TRUE(dialog.progressNo()->text().endsWith(QStringLiteral("/501"))) << dialog.progressNo()->text().toStdString();

    EXPECT_EQ(cell(1, "PHONE1").toString(), QStringLiteral("010-2345678"));
    EXPECT_TRUE(cell(1, "PHONE2").isNull()) << "NULL stays NULL";
    EXPECT_EQ(cell(2, "PHONE2").toString(), QStringLiteral("6944123456"));
    // The trailing blanks are dropped before the digits are counted, so the value is seen as a
    // seven-digit local number.
    EXPECT_EQ(cell(3, "PHONE1").toString(), QStringLiteral("010-2345678"));
    EXPECT_EQ(cell(4, "PHONE1").toString(), QStringLiteral("031123456789")) << "too long: left as it was";
    EXPECT_EQ(cell(4, "PHONE2").toString(), QStringLiteral("080011-123"));
    EXPECT_EQ(cell(501, "PHONE1").toString(), QStringLiteral("0920-123456"));
    EXPECT_EQ(cell(0, "PHONE1").toString(), QStringLiteral("012345678"));
    EXPECT_EQ(cell(-1, "PHONE2").toString(), QStringLiteral("012345678"));

    // A second run finds nothing more to do.
    DDPHONESCONVERT again;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::mouseClick(again.updateButton(), Qt::LeftButton);
    // ID 4 still holds its too-long number in the old form, yet the count is 0: only values that
    // are written count as changed.
    EXPECT_EQ(again.lastRun().changed, 0);
}

// Uses step 2, for which the filler rows are real work: it turns numbers like 0101234567 into
// 2101234567.
TEST_P(SqlPhones, ACancelledRunIsUndone) {
    DDPHONESCONVERT2 dialog;
    // "Εξοδος" pressed while the run goes on.
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton); });
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // The click returns only when the run has ended. The cancel click queued above can therefore
    // get through only if the run lets events be handled on its way.
    QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.lastRun().cancelled);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("διακόπηκε και αναιρέθηκε")));
    EXPECT_EQ(cell(1, "PHONE1").toString(), QStringLiteral("012345678")) << "nothing kept";
    // A cancelled run closes the dialog just as a completed one does; only lastRun() and the
    // report tell them apart.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlPhones, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace phone_conversion_test
