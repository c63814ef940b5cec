#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include "FixtureWindows.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRowsModel.h"
#include "sql/SqlActivityLog.h"
#include "sql/SqlQueries.h"
#include "framework/VeltoTabWidget.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"

class RecordWindowTest : public FrameworkTest {
protected:
    DWFIXTUREPERSON* open(int mode, const QVariant& key = {})
    {
        RecordOpening opening;
        opening.mode = mode;
        opening.key = key;
        return static_cast<DWFIXTUREPERSON*>(VELTOSQLOPENMAINWINDOW(QStringLiteral("DWFIXTUREPERSON"), area.get(),
                                                                    QStringLiteral("FXPERSON"), key, opening));
    }
    static void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    int openWindows() const
    {
        int n = 0;
        for (QMdiSubWindow* sub : area->subWindowList())
            n += sub->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_P(RecordWindowTest, CaptionsAndModes)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    struct Case {
        int mode;
        const char* caption;
        bool editable;
    };
    for (const Case& c : {Case{1, "Εισαγωγή", true}, Case{2, "Μεταβολή", true}, Case{3, "Προβολή", false}}) {
        QPointer<DWFIXTUREPERSON> w = open(c.mode, c.mode == 1 ? QVariant() : QVariant(id));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(edit(w, "Name")->isEnabled(), c.editable) << c.mode;
        EXPECT_EQ(CHECKREGISTERWINDOW(QStringLiteral("FXPERSON"), w->XKEYFIELDVALUE), w.data());
        click(w, "CancelButton");
        EXPECT_FALSE(w && w->isVisible());
    }
    EXPECT_EQ(AppOpenWindowsRegistry.size(), 0);
    // The cancelled new row is gone; the stored one is untouched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson")), 1);
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));
}

TEST_P(RecordWindowTest, EditWritesTheTypedValuesAndLogs)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("O'Brien"));
    type(w, "Born", QStringLiteral("05-01-1970"));
    click(w, "OKButton");
    EXPECT_EQ(nameOf(id), QStringLiteral("O'Brien"));
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT Born FROM FxPerson WHERE ID = ") + QString::number(id)),
              QStringLiteral("1970-01-05 00:00:00.000"));
    EXPECT_EQ(logCount(LOG_EDIT), 1);
    EXPECT_EQ(openWindows(), 0);
}

TEST_P(RecordWindowTest, ViewModeOkWritesNothing)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(3, id);
    ASSERT_TRUE(w);
    edit(w, "Name")->setText(QStringLiteral("Changed")); // even a value put there by code
    edit(w, "Name")->setModified(true);
    click(w, "OKButton");
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxLog")), 0);
}

TEST_P(RecordWindowTest, CancelOfANewRecordRemovesItAndItsDetailsWithOneLogRow)
{
    QPointer<DWFIXTUREPERSON> w = open(1);
    ASSERT_TRUE(w);
    const qint64 id = w->XKEYFIELDVALUE.toLongLong();
    ASSERT_GT(id, 0);
    type(w, "Name", QStringLiteral("New one"));
    // A visit stored on the page of the new record.
    auto* visits = w->findChild<VELTOSQLPAGEWINDOW*>(QStringLiteral("VisitsPage"));
    ASSERT_TRUE(visits);
    click(visits, "PageNewButton");
    type(visits, "Note", QStringLiteral("first"));
    type(visits, "Weight", QStringLiteral("80"));
    click(visits, "PageSaveButton");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit WHERE PersonId = ") + QString::number(id)), 1);
    EXPECT_EQ(visits->rows()->rowCount(), 1);
    EXPECT_EQ(visits->NNEWKEYVALUE, count(QStringLiteral("SELECT ID FROM FxVisit")));

    click(w, "CancelButton");
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 0);
    EXPECT_EQ(logCount(LOG_CANCEL_NEW), 1);
}

TEST_P(RecordWindowTest, ANewPageRowIsStoredOnlyBySave)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    addVisit(id, QStringLiteral("old"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    auto* visits = w->findChild<VELTOSQLPAGEWINDOW*>(QStringLiteral("VisitsPage"));
    EXPECT_EQ(visits->rows()->rowCount(), 1);
    click(visits, "PageNewButton");
    type(visits, "Note", QStringLiteral("abandoned"));
    type(visits, "Weight", QStringLiteral("70"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 1);
    click(w, "OKButton");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 1);
}

TEST_P(RecordWindowTest, PagesAreBuiltWhenFirstSelectedAndABadValueVetoesTheChange)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    VeltoTabWidget* tabs = w->findChild<VeltoTabWidget*>();
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(tabs->builtPage(0));
    EXPECT_FALSE(tabs->builtPage(1));

    auto* visits = w->findChild<VELTOSQLPAGEWINDOW*>(QStringLiteral("VisitsPage"));
    click(visits, "PageNewButton");
    type(visits, "Weight", QStringLiteral("999"));
    QTabBar* bar = tabs->tabBar();
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->builtPage(1));
    EXPECT_EQ(edit(visits, "Weight")->text(), QStringLiteral("999")); // the entry is kept
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Weight 1 - 500")));

    type(visits, "Weight", QStringLiteral("90"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(tabs->builtPage(1));
}

TEST_P(RecordWindowTest, EditOfAnOpenRecordRaisesItsWindow)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    const qint64 other = addPerson(QStringLiteral("Bob"));
    DWFIXTUREPERSON* first = open(2, id);
    ASSERT_TRUE(first);
    first->showMinimized();
    EXPECT_EQ(open(2, id), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_NE(open(2, other), first);
    EXPECT_EQ(openWindows(), 2);
}

TEST_P(RecordWindowTest, AGhostKeyOpensNoWindow)
{
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(open(2, 999), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindows(), 0);
    EXPECT_EQ(AppOpenWindowsRegistry.size(), 0);
}

TEST_P(RecordWindowTest, ABadDateIsRefusedAndKeptAndAnUntouchedDateIsNoChange)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    exec(QStringLiteral("UPDATE FxPerson SET Born = '1970-01-05 00:00:00.000' WHERE ID = ?"), {id});
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->controls().changedColumns().isEmpty());
    type(w, "Born", QStringLiteral("31-02-2020"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(w, "OKButton");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(edit(w, "Born")->text(), QStringLiteral("31-02-2020"));
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT Born FROM FxPerson WHERE ID = ") + QString::number(id)),
              QStringLiteral("1970-01-05 00:00:00.000"));
}

TEST_P(RecordWindowTest, TheCloseBoxAndEscapeAskBeforeDiscardingEdits)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    w->close(); // nothing typed: closes without a question
    EXPECT_FALSE(w->isVisible());

    w = open(2, id);
    type(w, "Name", QStringLiteral("Typed"));
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    QTest::keyClick(edit(w, "Name"), Qt::Key_Escape);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(edit(w, "Name")->text(), QStringLiteral("Typed"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));
}

TEST_P(RecordWindowTest, ASecondWorkstationsChangeIsNeverOverwritten)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Mine"));

    // The other workstation saves first, on its own connection.
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    {
        odbc::Statement st(other);
        ASSERT_TRUE(st.execute(QStringLiteral("UPDATE FxPerson SET Name = 'Theirs' WHERE ID = ?"), {id}));
        ASSERT_TRUE(other.commit());
    }
    // Stay (No), then leave without saving (Yes).
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    click(w, "OKButton");
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(edit(w, "Name")->text(), QStringLiteral("Mine"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(w, "OKButton");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Theirs"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Αλλος χρήστης")));
    other.close();
}

TEST_P(RecordWindowTest, AnAuditColumnChangedElsewhereIsNoConflict)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    exec(QStringLiteral("UPDATE FxPerson SET LastUser = 'someone' WHERE ID = ?"), {id});
    type(w, "Name", QStringLiteral("Mine"));
    click(w, "OKButton");
    EXPECT_EQ(nameOf(id), QStringLiteral("Mine"));
}

TEST_P(RecordWindowTest, AChangeElsewhereToAColumnNotTypedStillAsks)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Mine"));
    exec(QStringLiteral("UPDATE FxPerson SET Visits = 9 WHERE ID = ?"), {id});

    // Stay twice: the stale reading never turns into a write.
    for (int attempt = 0; attempt < 2; ++attempt) {
        testenv::expectModal(testenv::clickButton(QMessageBox::No));
        click(w, "OKButton");
        ASSERT_TRUE(w->isVisible());
    }
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));
    EXPECT_EQ(count(QStringLiteral("SELECT Visits FROM FxPerson WHERE ID = ") + QString::number(id)), 9);
    EXPECT_EQ(logCount(LOG_EDIT), 0);
}

TEST_P(RecordWindowTest, ATextTooLongForItsColumnKeepsTheWindowOpen)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QString(41, QLatin1Char('x')));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(w, "OKButton");
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("40")));
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));

    // Corrected, the same window saves.
    type(w, "Name", QStringLiteral("Short"));
    click(w, "OKButton");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Short"));
}

TEST_P(RecordWindowTest, WithoutALoggerOfItsOwnTheProgramsActivityLogIsWritten)
{
    setRecordActivityLogger({});
    installSqlActivityLog();
    AppActivityLogOn = true;
    AppVeltoLog = std::make_shared<VELTOLOG>();
    AppVeltoLog->CHECKTABLE();
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Logged"));
    click(w, "OKButton");
    AppActivityLogOn = false;
    AppVeltoLog.reset();
    VELTOLOG::setStore({});
    setSqlActivityLogger({});
    EXPECT_EQ(nameOf(id), QStringLiteral("Logged"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VeltoLog WHERE ActionID = 2")), 1);
}

TOLVARIN_SQL_SERVERS(RecordWindowTest);
