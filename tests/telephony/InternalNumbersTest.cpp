// The internal numbers of the call window, for the edition that keeps its
// users' extensions, on a users' table of the test's own (this edition has
// none): who is listed, in what order, and a click that dials the extension.
#include <QAbstractItemView>

#include "common/SqlDataSources.h"
#include "grid/VeltoBBrowser.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlAutoUpdate.h"
#include "telephony/TelephonyFixture.h"

namespace {

// Runs once for each data source given at the end. The connection and the users' table are made
// before the telephony fixture, and taken away after it.
class InternalNumbers : public TelephonyFixture, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        // The users' table beside the program's own schema (its functions).
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        run(QStringLiteral("CREATE TABLE TelUsers (UserId INTEGER PRIMARY KEY, BaName VARCHAR(50), "
                           "IntCallNum VARCHAR(10), Disabled SMALLINT)"));
        // Each row tests one rule. Users 1 and 2 are listed, and stand here against the order of
        // their names to prove the sorting. User 3 is disabled, 4 has a blank extension and 5 a
        // null one. The spaces around 101 must be trimmed.
        const QVariantList rows[] = {
            {1, QStringLiteral("ΒΑΣΙΛΗΣ"), QStringLiteral("102"), 0},
            {2, QStringLiteral("ΑΝΝΑ"), QStringLiteral(" 101 "), 0},
            {3, QStringLiteral("ΚΩΣΤΑΣ"), QStringLiteral("103"), 1},
            {4, QStringLiteral("ΜΑΡΙΑ"), QStringLiteral("  "), 0},
            {5, QStringLiteral("ΝΙΚΟΣ"), QVariant(QMetaType(QMetaType::QString)), 0},
        };
        for (const QVariantList& row : rows)
            run(QStringLiteral("INSERT INTO TelUsers VALUES (?, ?, ?, ?)"), row);
        TelephonyFixture::SetUp();
        AppSettings.applicationId = 2;
        // Names the table and its columns for name, extension and disabled mark. It is shared by
        // all call windows, so it must be set before the test opens one.
        VELTOTAPICALLWINDOW::internalNumbersTable() = {QStringLiteral("TelUsers"), QStringLiteral("BaName"),
                                                       QStringLiteral("IntCallNum"), QStringLiteral("Disabled")};
    }
    void TearDown() override {
        // The table's names and the application id outlive the test object. They are put back so
        // that later tests find no internal numbers again.
        VELTOTAPICALLWINDOW::internalNumbersTable() = {};
        AppSettings.applicationId = 14;
        TelephonyFixture::TearDown();
        app.reset();
    }
    // Commits after each statement, so the rows are there for whoever reads the table next. It
    // returns void because ASSERT_TRUE needs that.
    static void run(const QString& sql, const QVariantList& params = {}) {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params) && appSqlConnection()->commit()) << st.lastError().message().toStdString();
    }
    std::unique_ptr<ScopedAppSqlConnection> app;
};

TEST_P(InternalNumbers, AreTheEnabledUsersWithAnExtensionByNameAndDialAtOneClick)
{
    tray->reportClick(handler->NTRAYICONID, false, false);
    VELTOTAPICALLWINDOW* manual = window(handler->NTRAYICONID);
    ASSERT_TRUE(manual);
    auto* list = manual->findChild<VELTOBBROWSER*>(QStringLiteral("LIST"));
    ASSERT_TRUE(list->isEnabled());
    // Two of the five users remain once the disabled, blank and null rows are left out.
    ASSERT_EQ(list->knownRows(true), 2);
    EXPECT_EQ(list->fieldValue(0, QStringLiteral("UserName")).toString(), QStringLiteral("ΑΝΝΑ"));
    EXPECT_EQ(list->fieldValue(0, QStringLiteral("IntNumber")).toString(), QStringLiteral("101"));
    EXPECT_EQ(list->fieldValue(1, QStringLiteral("UserName")).toString(), QStringLiteral("ΒΑΣΙΛΗΣ"));
    EXPECT_TRUE(manual->findChild<QWidget*>(QStringLiteral("SEARCHBUTTON"))->isVisible());

    // A click on the name column dials nothing; one on the button column dials.
    list->setCurrentRecord(1);
    const QRect name = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name.center());
    EXPECT_TRUE(line->log.filter(QStringLiteral("dial")).isEmpty());
    // Column 0 holds the name and column 1 the button. Record 1 is the second by name, so this
    // click must dial 102.
    const QRect press = list->visualRect(list->model()->index(1, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, press.center());
    EXPECT_EQ(lastLog(), QStringLiteral("dial 102 on 0"));
    // The name from the list becomes the contact shown, although the number was not typed by the
    // user.
    EXPECT_EQ(infoValue(manual, QStringLiteral("Επαφή")), QStringLiteral("ΒΑΣΙΛΗΣ"));
    EXPECT_TRUE(GTAPILASTNUMBER.isEmpty()) << "an internal number is not kept for redial";

    // Not while a call is connected.
    line->sendState(TelephonyState::DialTone, 300);
    line->sendState(TelephonyState::Connected, 300);
    // Removes the earlier "dial 102", which would otherwise be found by the check below.
    line->log.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    EXPECT_TRUE(line->log.filter(QStringLiteral("dial")).isEmpty());
}

// One instance is made for each data source in the list, with the source's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(DataSources, InternalNumbers, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
