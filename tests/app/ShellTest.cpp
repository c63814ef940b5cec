// The main window as the user meets it: status bar, single-instance windows,
// closing through the quit path, geometry kept across runs and its resets.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/DoctorLogin.h"
#include "app/EnvironmentChecks.h"
#include "app/GeneralSettingsDialog.h"
#include "app/ShellWindow.h"
#include "app/StartupScreens.h"
#include "app/menus/ProgramToolbars.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "gui/WindowGeometry.h"
#include "menus/dialogs/DlgVersionNews.h"
#include "menus/menu/LayoutResets.h"
#include "platform/keyboard/KeyboardState.h"
#include "sql/SqlStartup.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// The APP is a member, so it is built before SetUp and destroyed after TearDown. Shells are locals
// of the test body and hold its address, so they are gone before it is.
struct ShellFixture : testing::Test {
    APP app;
    void SetUp() override
    {
        // Set again before each test, because the single-instance test turns it off to have a
        // command refused.
        AppSettings.fullAccess = true;
        // A fixed reader keeps the keyboard field independent of the machine the test runs on.
        // Here the first two flags give "CAPS NUM"; the third alone gives "SCRL".
        setKeyboardLocksReader([] { return KeyboardLocks{true, true, false}; });
    }
    void TearDown() override
    {
        setKeyboardLocksReader({});
        // The shell made by makeShell was destroyed at the end of the test body, so its address
        // must not stay behind here for the next test.
        GOMAINWINDOW = nullptr;
    }
    // The caller owns the window; GOMAINWINDOW receives only its address. Code that works through
    // GOMAINWINDOW, such as the resets, needs the returned pointer kept for as long as it runs.
    std::unique_ptr<VELTOSTANDARDSHELLWINDOW> makeShell()
    {
        auto shell = std::make_unique<VELTOSTANDARDSHELLWINDOW>(&app);
        shell->show();
        GOMAINWINDOW = shell.get();
        return shell;
    }
};

// Stands in for the doctors' table with one entry, number 3. The codes and the replacement answer
// the same whatever doctor is asked for.
struct OneDoctor : DoctorStore {
    std::optional<QVector<DoctorEntry>> doctors() override
    {
        return QVector<DoctorEntry>{{3, QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ")}};
    }
    std::optional<QStringList> storedCodes(qint64) override { return QStringList{QString()}; }
    bool replaceCode(qint64, const QString&) override { return true; }
};

TEST_F(ShellFixture, StatusBarShowsDoctorTimeAndKeyboardState)
{
    auto shell = makeShell();
    EXPECT_TRUE(shell->doctorField()->text().isEmpty()) << "empty until a log-in";
    EXPECT_EQ(shell->centralWidget(), shell->mdiArea());
    // Anchored at both ends with two digits on each side: "09:05" passes, while "9:05" or a time
    // with seconds does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
                    .match(shell->timeField()->text())
                    .hasMatch());
    EXPECT_EQ(shell->keyboardField()->text(), QStringLiteral("CAPS NUM"));
    setKeyboardLocksReader([] { return KeyboardLocks{false, false, true}; });
    // Called by hand so that the new reader's answer shows at once and the test does not depend on
    // when the window refreshes itself.
    shell->refreshStatusFields();
    EXPECT_EQ(shell->keyboardField()->text(), QStringLiteral("SCRL"));

    OneDoctor store;
    // check does more than compare: after Accepted the doctor counts as logged in, which is what
    // the next status bar update shows. The assertion stops the test here, as the name could not
    // appear otherwise.
    ASSERT_EQ(DoctorLogin(store).check(3, QString()), DoctorLogin::Verdict::Accepted);
    shell->UPDATESTATUSBARTEXT();
    EXPECT_EQ(shell->doctorField()->text(), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"));
    // The label can also be found by its object name, so renaming it would break lookups that do
    // not go through doctorField.
    EXPECT_EQ(shell->statusBar()->findChild<QLabel*>(QStringLiteral("SBIDOCTOR")),
              shell->doctorField());
    // The log-in outlives both the store and the shell, and the fixture does not undo it, so it is
    // ended here.
    DoctorLogin::logOut();
}

TEST_F(ShellFixture, SingleInstanceWindowsOpenOnceAndComeBackWhenMinimised)
{
    auto shell = makeShell();
    shell->OPENASTHEN();
    shell->OPENAJENDA();
    ASSERT_TRUE(DWFINDASTHEN_Handle);
    // Remembers the window object itself, so that the second command can be shown to reuse it and
    // not merely to have opened one like it.
    QPointer<QMdiSubWindow> patients = DWFINDASTHEN_Handle;
    patients->showMinimized();
    shell->OPENASTHEN();
    EXPECT_EQ(DWFINDASTHEN_Handle, patients);
    EXPECT_FALSE(patients->isMinimized()) << "a second command restores it";
    // The patients' window and the agenda make 2; the repeated OPENASTHEN added none.
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 2);

    // Code tables open a new window each time.
    shell->OPEN_HF_DOCTOR();
    shell->OPEN_HF_DOCTOR();
    // The 2 windows from before and one for each of the two calls make 4, though both calls name
    // the same table.
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 4);
    // Without full access OPEN_HF_ACE answers with a message box and opens nothing, so the count
    // below stays at 4.
    AppSettings.fullAccess = false;
    // Answers are queued before the call that opens the box, because that call does not return
    // until the box is closed. Several queued answers are used up in the order they were given.
    expectModal(clickButton(QMessageBox::Ok));
    shell->OPEN_HF_ACE();
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 4);

    patients->close();
    // Closing only schedules the deletion. Nothing returns to the event loop here, so the pending
    // deletion is carried out by hand before the handle is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DWFINDASTHEN_Handle) << "a closed window frees its handle";
    // A freed handle must not block the command: it opens a new window, as on the first call.
    shell->OPENASTHEN();
    EXPECT_TRUE(DWFINDASTHEN_Handle);
}

TEST_F(ShellFixture, ClosingEndsTheProgramAndTheGeometrySurvivesARestart)
{
    {
        auto shell = makeShell();
        shell->OPENAJENDA();
        shell->setGeometry(120, 80, 700, 500);
        // Read back from the window instead of repeating the numbers, so that the comparison holds
        // even if the window system adjusted what was asked for.
        const QRect placed = shell->geometry();
        // This one call closes the child windows, stores the geometry and requests the quit; the
        // next lines check each of the three.
        EXPECT_TRUE(shell->close());
        EXPECT_TRUE(app.quitRequested()) << "the window's close runs the quit path";
        EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(ISWINDOWINREGISTRY(QStringLiteral("VELTOSTANDARDSHELLWINDOW")));
        // Never shown: the constructor alone must restore the stored place and size. It is built
        // while the closed first window still exists, so the values can only have come through the
        // registry.
        auto reopened = std::make_unique<VELTOSTANDARDSHELLWINDOW>(&app);
        EXPECT_EQ(reopened->size(), placed.size());
        EXPECT_EQ(reopened->geometry().topLeft(), placed.topLeft());
    }
    // The silent reset of a changed screen resolution forgets it.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("Screen Resolution"), QStringLiteral("1 x 1"));
    // The stored "1 x 1" cannot equal the real screen, so saved geometry is dropped without a
    // question. The call also stores the real resolution, which the second call below relies on.
    CHECKWINDOWSPOSITION();
    EXPECT_FALSE(ISWINDOWINREGISTRY(QStringLiteral("VELTOSTANDARDSHELLWINDOW")));
    // An unchanged resolution keeps what was saved.
    SAVEWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWFINDASTHEN"), 1, 2, 3, 4, true);
    // The call above left the real resolution in the registry, so this one finds no difference and
    // deletes nothing.
    CHECKWINDOWSPOSITION();
    EXPECT_TRUE(ISWINDOWINREGISTRY(QStringLiteral("DWFINDASTHEN")));
}

TEST_F(ShellFixture, GeometryValuesPerClass)
{
    EXPECT_FALSE(ISWINDOWINREGISTRY(QStringLiteral("DWFINDASTHEN")));
    // The four numbers come back in the same order they are given here. The last argument picks
    // one of two sets kept per class; false leaves the set that true selects unwritten.
    SAVEWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWFINDASTHEN  "), 300, 400, 10, 20, false);
    EXPECT_TRUE(ISWINDOWINREGISTRY(QStringLiteral("DWFINDASTHEN"))) << "names are trimmed";
    // Starting from -1 shows that the zeros below are really written by the load and are not
    // left-over values.
    int h = -1, w = -1, l = -1, b = -1;
    // Asks for the set that was not saved. The load then fills in four zeros; it does not leave
    // the variables alone or fall back on the other set.
    LOADWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWFINDASTHEN"), h, w, l, b, true);
    EXPECT_EQ(QList<int>({h, w, l, b}), QList<int>({0, 0, 0, 0})) << "no Current set yet";
    LOADWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWFINDASTHEN"), h, w, l, b, false);
    EXPECT_EQ(QList<int>({h, w, l, b}), QList<int>({300, 400, 10, 20}));
}

TEST_F(ShellFixture, InteractiveResetsAskAndCloseTheChildrenFirst)
{
    auto shell = makeShell();
    // Gives the reset something to delete, so that the entry's presence or absence tells a refused
    // run from a completed one.
    SAVEWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWFINDASTHEN"), 1, 2, 3, 4, true);
    shell->OPENASTHEN();

    // No to the first question: nothing happens.
    expectModal(clickButton(QMessageBox::No));
    EXPECT_FALSE(RESETWINDOWSPOSITIONANDDIMENSION(false));
    // Yes, then No to closing the open windows: not completed, nothing deleted.
    expectModal(clickButton(QMessageBox::Yes));
    // The second answer belongs to the question about closing the open windows; the Ok that
    // follows is for the notice that the procedure was not completed.
    expectModal(clickButton(QMessageBox::No));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(RESETWINDOWSPOSITIONANDDIMENSION(false));
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Προσοχή: Η διαδικασία δεν ολοκληρώθηκε."));
    EXPECT_TRUE(ISWINDOWINREGISTRY(QStringLiteral("DWFINDASTHEN")));
    // Refusing at the second question leaves the open window alone as well as the stored geometry.
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 1);
    // Yes to both: the windows close and their geometry goes.
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    // True is returned only for the run that went through; both refusals above gave false, so a
    // caller can tell the two apart.
    EXPECT_TRUE(RESETWINDOWSPOSITIONANDDIMENSION(false));
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(ISWINDOWINREGISTRY(QStringLiteral("DWFINDASTHEN")));

    // Toolbars and grids.
    REGISTRYLOCALMACHINE registry;
    const QString key = applicationRegistryKeyPath();
    // One value is planted in a subkey of each branch, toolbars and grids. The checks at the end
    // ask the parent keys, so the whole branch below them has to be empty.
    registry.WRITESTRING(key + QStringLiteral("\\VeltoToolBars\\TOOLBARSHELL"),
                         QStringLiteral("ToolBarName"), QStringLiteral("x"));
    registry.WRITESTRING(key + QStringLiteral("\\BrowsersData\\GRID"), QStringLiteral("A"),
                         QStringLiteral("y"));
    // Switches the messages to English, which is why the last box is compared with an English text
    // although the earlier one was Greek.
    GLFORCEENGLISH = true;
    // Only one question comes here, then the completion notice: this reset does not ask about
    // closing windows.
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_TRUE(RESETTOOLBARSANDBROWSERSPOSITIONANDDIMENSION());
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Caution: The procedure was completed"));
    EXPECT_TRUE(registry.GET_SUBKEY_VALUENAMES(key + QStringLiteral("\\VeltoToolBars")).isEmpty());
    EXPECT_TRUE(registry.GET_SUBKEY_VALUENAMES(key + QStringLiteral("\\BrowsersData")).isEmpty());
}

TEST_F(ShellFixture, FirstRunOfTheApplicationKeyMovesOlderValuesIntoIt)
{
    AppSettings.applicationName = QStringLiteral("Τολβαρινικό Vantis");
    // Starts with a single entry on purpose. The check builds the list itself and ends with 14,
    // and FTPAddress, not listed here, is moved too.
    RegistryValueList = {{QStringLiteral("StartUpDoctor"), 1}};
    REGISTRYLOCALMACHINE registry;
    // Both values are written directly under the root path, the older place. The check must move
    // them below the application's own key.
    registry.WRITEINT(RegistryRootPath, QStringLiteral("StartUpDoctor"), 4);
    registry.WRITESTRING(RegistryRootPath, QStringLiteral("FTPAddress"), QStringLiteral("ftp.x"));
    EXPECT_TRUE(VELTOCHECKREGISTRYSTRUCTURE());
    EXPECT_EQ(RegistryValueList.size(), 14);
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("StartUpDoctor")), 4);
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("FTPAddress")), QStringLiteral("ftp.x"));
    // Read only for its error code. The returned number could not tell a missing value from a
    // stored one, so LASTERROR has to be asked straight after this call.
    registry.GETINT(RegistryRootPath, QStringLiteral("StartUpDoctor"));
    EXPECT_EQ(registry.LASTERROR(), REGISTRY_NOT_FOUND) << "removed from the old place";
    EXPECT_EQ(registry.GETSTRING(applicationRegistryKeyPath(), QStringLiteral("Description")),
              QStringLiteral("Ρυθμίσεις εφαρμογής Τολβαρινικό Vantis"));
    // A second run moves nothing.
    registry.WRITEINT(RegistryRootPath, QStringLiteral("StartUpDoctor"), 9);
    // The old place now holds 9 and the application key 4. Reading 4 afterwards shows that a value
    // already moved is not overwritten by a later one.
    EXPECT_TRUE(VELTOCHECKREGISTRYSTRUCTURE());
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("StartUpDoctor")), 4);

    // The key is global to the program, so it is kept and put back. The check between is an
    // EXPECT, which lets the test go on to the restoring line even when it fails.
    const QString key = AppRegistryKey;
    AppRegistryKey.clear();
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOCHECKREGISTRYSTRUCTURE());
    AppRegistryKey = key;
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή!: Πρόβλημα με τις ονομασίες Registry"));
}

TEST_F(ShellFixture, CaptionAndNewVersionNoticeOncePerDocumentDate)
{
    AppSettings.applicationName = QStringLiteral("Τολβαρινικό Vantis");
    AppSettings.programVersion = QStringLiteral("3.01.0115");
    EXPECT_TRUE(VELTOAPPLICATIONCAPTION().startsWith(
        QStringLiteral("Τολβαρινικό Vantis, Version 3.01.0115 - ")));
    EXPECT_TRUE(VELTOAPPLICATIONCAPTION().endsWith(QLatin1Char(' ')));
    EXPECT_EQ(VELTOGETAPPLICATIONNAME(14), QStringLiteral("Τολβαρινικό Vantis"));
    // A number with no application of its own still gets a general name, not an empty text.
    EXPECT_EQ(VELTOGETAPPLICATIONNAME(99), QStringLiteral("ΕΦΑΡΜΟΓΗ VELTO"));

    // The document's own date counts, not the program's.
    AppSettings.versionDate = QDate(2016, 1, 20);
    // Written as yyyyMMdd, where the order of the texts is the order of the dates. That lets
    // 20000101 stand for an older date and 99991231 for a later one below.
    const QString documentDate =
        newsDocumentDate(QStringLiteral("VelNew.Rtf")).toString(QStringLiteral("yyyyMMdd"));
    // If both dates were equal, the test could not tell which of them had been stored, so it stops
    // here.
    ASSERT_NE(documentDate, QStringLiteral("20160120"));
    expectModal(clickButton(QMessageBox::Ok));
    // With false, as at a start, the news comes as a plain message box. Afterwards the flag is 1
    // and the document's date is remembered.
    SHOWVERSIONCONTROL(false, QString());
    EXPECT_TRUE(testenv::shownModals().last().startsWith(
        QStringLiteral("Ενημέρωση για νέες δυνατότητες: Στα πλαίσια")));
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowNewVersion")), 1);
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate")), documentDate);
    // Moves only the program's date forward. No answer is queued for the next call, because that
    // date must not bring the notice back.
    AppSettings.versionDate = QDate(2030, 3, 1);
    SHOWVERSIONCONTROL(false, QString()); // the same document: nothing

    // A document newer than the one last told of: told again.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate"), QStringLiteral("20000101"));
    expectModal(clickButton(QMessageBox::Ok));
    // The remembered 20000101 is older than the document, so the notice comes again and the
    // document's date replaces it.
    SHOWVERSIONCONTROL(false, QString());
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate")), documentDate);
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate"), QStringLiteral("99991231"));
    SHOWVERSIONCONTROL(false, QString()); // an older one: nothing

    // A start that stopped between the two writes never gives it again.
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 2);
    // With the flag at 1 this old date brought the notice above. With 2, the state left between
    // the two writes, it must not.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate"), QStringLiteral("20000101"));
    SHOWVERSIONCONTROL(false, QString());

    // The help command shows the document itself.
    expectModal([](QDialog& dialog) {
        // The cast gives null for any other dialog, so this tells the document's own window from
        // the message box used at a start.
        EXPECT_NE(qobject_cast<DLGVERSIONNEWS*>(&dialog), nullptr);
        return int(QDialog::Accepted);
    });
    SHOWVERSIONCONTROL(true, QString());
    // The flag was 2 before this call, so the help command also brings an interrupted state back
    // to 1.
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowNewVersion")), 1);
    SHOWVERSIONCONTROL(true, QStringLiteral("NoSuchDocument.Rtf")); // nothing shown
}

TEST_F(ShellFixture, OpeningDialogShowsTheNamesAndIsSkippedDuringTheUpdate)
{
    AppSettings.applicationId = 14;
    AppSettings.greekApplicationName = QStringLiteral("Τολβαρινικό");
    AppSettings.customerTitle = QStringLiteral("ΤΟΛΒΑΡΙΝΙΚΟ");
    // An empty information text must hide its label, not leave a blank one; the handler checks
    // that below.
    AppSettings.applicationInfoText.clear();
    expectModal([](QDialog& dialog) {
        // The cast is not checked at run time, so the opening dialog has to be the first one that
        // comes up here.
        auto& opening = static_cast<VELTOOPENINGDIALOG&>(dialog);
        EXPECT_EQ(opening.TXTAPPLICATION_NAME->text(), QStringLiteral("Τολβαρινικό"));
        EXPECT_EQ(opening.TXTAPPLICATION_NAME->font().pointSize(), 22);
        EXPECT_TRUE(opening.TXTAPPLICATION_NAME->font().bold());
        // isHidden asks whether the label itself was hidden. It does not depend on whether the
        // dialog around it is on the screen yet.
        EXPECT_TRUE(opening.TXTAPPLICATION_INFO->isHidden());
        EXPECT_EQ(opening.TXTCUSTOMER_NAME->text(), QStringLiteral("ΤΟΛΒΑΡΙΝΙΚΟ"));
        // Clicking the real button goes through the dialog's own handling, and the result returned
        // next is the one that handling set.
        QTest::mouseClick(opening.okButton, Qt::LeftButton);
        return dialog.result();
    });
    VELTOSHOWOPENINGDIALOG();
    AppOnlineUpdate = true;
    VELTOSHOWOPENINGDIALOG(); // no dialog expected
    // The flag is global and the fixture does not reset it; left on, it would suppress the opening
    // dialog in later tests.
    AppOnlineUpdate = false;
}

TEST_F(ShellFixture, GeneralSettingsOpensMaintenanceOnlyAfterTheLoginIsConfirmed)
{
    auto shell = makeShell();
    DLGGENERALSETTINGS dialog(shell.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Γενικές Ρυθμίσεις"));
    // Its one link is the maintenance tools': no SMS settings in this edition.
    QStringList links;
    // Collects the labels whose links react to the mouse, so that a link added to the dialog shows
    // up here without the test knowing its name.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->textInteractionFlags() & Qt::LinksAccessibleByMouse)
            links << label->objectName();
    EXPECT_EQ(links, QStringList{QStringLiteral("REINDEX")});
    // The confirmation is refused: no maintenance window, link not visited.
    expectModal(testenv::closeBox());
    dialog.REINDEXCLICK();
    EXPECT_FALSE(dialog.linkVisited());
    // One dialog in all: after a refused confirmation the maintenance window was not even tried.
    EXPECT_EQ(testenv::shownModals().size(), 1);
    // Confirmed: the maintenance window opens with the connection's database.
    expectModal([](QDialog& confirm) {
        // The values must already be on the dialog when it opens, since the handler runs before
        // REINDEXCLICK continues.
        EXPECT_EQ(confirm.property("extra").toList(), (QVariantList{-1000, 0}));
        confirm.accept();
        return confirm.result();
    });
    // This second dialog ends as rejected, yet the link counts as visited below. The confirmation
    // decides that, not how the maintenance window was left.
    expectModal([](QDialog& maintenance) {
        EXPECT_TRUE(maintenance.property("CDATABASE").isValid());
        return int(QDialog::Rejected);
    });
    dialog.REINDEXCLICK();
    EXPECT_TRUE(dialog.linkVisited());
}

} // namespace

namespace {

TEST_F(ShellFixture, MenuKeysAndToolbarOpenTheWorkingWindowsOnce)
{
    auto shell = makeShell();
    TOLVARINIKOSHELLTOOLBAR toolbar(shell.get(), shell->menuBar());
    QStringList menus;
    for (QAction* action : shell->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({QStringLiteral("Αρ&χεία"), QStringLiteral("Ε&κτυπώσεις"),
                                  QStringLiteral("&Διάφορα"), QStringLiteral("&Βοήθεια")}));
    shell->activateWindow();
    // Activation takes effect later than the call, and key shortcuts are matched in the active
    // window only. Keys sent before that would be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    QTest::keyClick(shell.get(), Qt::Key_R, Qt::AltModifier);
    // The second press finds the window open already, so the count below stays at 1.
    QTest::keyClick(shell.get(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(VAVIZUZEZEZITOLVARIN_Handle);
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 1);

    QToolButton* patients = nullptr;
    // Looks the button up by the start of its action's text, so whatever follows in the caption
    // does not matter. Buttons without an action are skipped.
    for (QToolButton* button : toolbar.toolBar()->findChildren<QToolButton*>())
        if (button->defaultAction() &&
            button->defaultAction()->text().startsWith(QStringLiteral("Ασθενείς")))
            patients = button;
    ASSERT_NE(patients, nullptr);
    QTest::mouseClick(patients, Qt::LeftButton);
    // Toolbar button and key lead to the same window: together with the one from Alt+R that makes
    // 2, not 3.
    QTest::keyClick(shell.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(DWFINDASTHEN_Handle);
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 2);
}

// Alt and the marked letter of a menu's caption open that menu, on the main
// window's own bar and on a data window's.
TEST_F(ShellFixture, AltAndTheMarkedLetterOpenEachMenu)
{
    auto shell = makeShell();
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    // Compares the bar's captions in order, then opens and closes each menu from the keyboard. It
    // reads the bar anew on each call, so it also serves after a child window has changed the
    // menus.
    const auto openEach = [&](const QStringList& captions) {
        QStringList shown;
        for (QAction* entry : shell->menuBar()->actions())
            shown << entry->text();
        EXPECT_EQ(shown, captions);
        for (QAction* entry : shell->menuBar()->actions()) {
            // As a Greek keyboard sends it: the letter's key with Alt.
            const QKeyCombination key = QKeySequence::mnemonic(entry->text())[0];
            // For "Αρ&χεία" the mnemonic is Alt with Χ. The key code of a Greek letter is its
            // Unicode value, so it can be turned into the text "χ" that the event carries.
            const QString letter = QString(QChar(key.key())).toLower();
            // Looked up again for each menu, as closing the one before can move the focus. With no
            // focus widget the key goes to the main window.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : shell.get();
            QTest::sendKeyEvent(QTest::Press, focus, key.key(), letter, key.keyboardModifiers());
            QTest::sendKeyEvent(QTest::Release, focus, key.key(), letter, key.keyboardModifiers());
            EXPECT_TRUE(QTest::qWaitFor([&] { return entry->menu()->isVisible(); })) << entry->text().toStdString();
            QTest::keyClick(entry->menu(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !entry->menu()->isVisible(); }));
            // The bar keeps the keyboard until a second Escape.
            if (shell->menuBar()->hasFocus())
                QTest::keyClick(shell->menuBar(), Qt::Key_Escape);
        }
    };
    openEach({QStringLiteral("Αρ&χεία"), QStringLiteral("Ε&κτυπώσεις"), QStringLiteral("&Διάφορα"),
              QStringLiteral("&Βοήθεια")});
    // The patients' window adds its own two menus to the bar, so the second pass expects six
    // captions where the first had four.
    QTest::keyClick(shell.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(DWFINDASTHEN_Handle);
    openEach({QStringLiteral("Αρ&χεία"), QStringLiteral("Ε&κτυπώσεις"), QStringLiteral("&Επεξεργασία"),
              QStringLiteral("&Παράθυρα"), QStringLiteral("&Διάφορα"), QStringLiteral("&Βοήθεια")});
}

// The key of a window already open brings it forward with the keyboard: what
// the user types next lands in it, never in the window left behind it.
struct WindowKeys : ShellFixture, testing::WithParamInterface<bool> {};

TEST_P(WindowKeys, TheKeyOfAnOpenWindowGivesItTheKeyboard)
{
    auto shell = makeShell();
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    // Sends Alt with the key to whatever has the focus, as a user would, and returns the widget
    // that has it afterwards.
    const auto typeInto = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shell.get(), key,
                        Qt::AltModifier);
        // Lets queued activation and focus changes take place first; otherwise the focus from
        // before the key could be returned.
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    // Either window opened first, alone in the work area.
    const Qt::Key first = GetParam() ? Qt::Key_A : Qt::Key_R;
    // With true the order is A then R, with false R then A, so each window is once the first to
    // open and once the second.
    const Qt::Key second = GetParam() ? Qt::Key_R : Qt::Key_A;
    typeInto(first);
    typeInto(second);
    ASSERT_TRUE(DWFINDASTHEN_Handle && VAVIZUZEZEZITOLVARIN_Handle);
    EXPECT_EQ(shell->mdiArea()->activeSubWindow(),
              (second == Qt::Key_R ? VAVIZUZEZEZITOLVARIN_Handle : DWFINDASTHEN_Handle).data())
        << "the window opened last";
    // When A was opened last, the first round presses the key of the window already in front and
    // the second comes back to it from the other. Two rounds cover both cases.
    for (int round = 0; round < 2; ++round) {
        QWidget* focus = typeInto(Qt::Key_A);
        EXPECT_EQ(shell->mdiArea()->activeSubWindow(), DWFINDASTHEN_Handle.data()) << round;
        ASSERT_NE(focus, nullptr) << round;
        // Being the active subwindow is not enough: the widget that receives the typing must lie
        // inside it.
        EXPECT_TRUE(DWFINDASTHEN_Handle->isAncestorOf(focus)) << round << " " << focus->objectName().toStdString();
        focus = typeInto(Qt::Key_R);
        EXPECT_EQ(shell->mdiArea()->activeSubWindow(), VAVIZUZEZEZITOLVARIN_Handle.data()) << round;
        ASSERT_NE(focus, nullptr) << round;
        EXPECT_TRUE(VAVIZUZEZEZITOLVARIN_Handle->isAncestorOf(focus))
            << round << " " << focus->objectName().toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("SF_DATE")) << "the day view's date";
}

// Bool yields false and true, so the test runs once for each order of opening.
INSTANTIATE_TEST_SUITE_P(ListFirst, WindowKeys, testing::Bool());

// Help from the menu bar: the version news opens; items with nothing behind
// them on this system say so instead of doing nothing.
TEST_F(ShellFixture, HelpItemsOpenTheNewsOrSaySo)
{
    auto shell = makeShell();
    QMenu* help = shell->menuBar()->actions().last()->menu();
    ASSERT_NE(help, nullptr);
    // Compares only the start of the caption and returns the first match, or null when there is
    // none.
    auto item = [](QMenu* menu, const QString& caption) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text().startsWith(caption))
                return a;
        return nullptr;
    };
    expectModal([](QDialog& dialog) {
        EXPECT_NE(qobject_cast<DLGVERSIONNEWS*>(&dialog), nullptr);
        return int(QDialog::Accepted);
    });
    item(help, QStringLiteral("Τι Νέο υπάρχει"))->trigger();
    // The menu item leaves the same stored flag as the help form of SHOWVERSIONCONTROL does.
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowNewVersion")), 1);

    expectModal(clickButton(QMessageBox::Ok));
    item(help, QStringLiteral("Γρήγορη Βοήθεια"))->trigger();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν είναι διαθέσιμη")));

    QMenu* files = shell->menuBar()->actions().first()->menu();
    expectModal(clickButton(QMessageBox::Ok));
    item(files, QStringLiteral("Ρυθμίσεις Εκτυπωτή"))->trigger();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν είναι διαθέσιμη")));
}

} // namespace

namespace {

TEST(SplashScreen, ShowsOnTopAndItsTimerClosesItAndLetsItGo)
{
    // Both times are static, so they apply to each splash screen made afterwards. They are cut
    // here to keep the test short and set back at its end.
    SPLASHSCREEN::holdMs = 0;
    SPLASHSCREEN::lifetimeMs = 10;
    SPLASHSCREEN splash(nullptr);
    splash.Show();
    EXPECT_TRUE(splash.window()->isVisible());
    EXPECT_TRUE(splash.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.window()->windowTitle(), QStringLiteral("Τολβαρινικό")) << "the program's caption";
    EXPECT_FALSE(splash.SPLASHTEXT()->text().isEmpty());
    EXPECT_TRUE(splash.SPLASHTEXT()->font().bold());
    // window() turns null once the deferred deletion has run, so this waits for the release and
    // not just for the window to be hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.window(); })) << "closed and let go";
    SPLASHSCREEN::holdMs = 1000;
    SPLASHSCREEN::lifetimeMs = 3000;
}

// A message of the start-up shown while the splash screen is the active
// window outlives it: the splash screen's timer lets its window go, and with
// it whatever the window owns.
TEST(SplashScreen, ABoxShownWhileItIsActiveIsNotItsOwnAndOutlivesIt)
{
    // Only the hold is shortened. The lifetime stays as it is, so the handler below can call TIMER
    // itself at a moment it chooses.
    SPLASHSCREEN::holdMs = 0;
    SPLASHSCREEN splash(nullptr);
    splash.Show();
    splash.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(splash.window()));
    expectModal([&splash](QDialog& box) {
        // A child widget is deleted along with its parent, so a box owned by the splash screen
        // would vanish while waiting for its answer.
        EXPECT_EQ(box.parentWidget(), nullptr);
        splash.TIMER(); // as its timer does while the box waits for the user
        // Forces the scheduled deletion through while the box is still open, the moment at which
        // an owned box would be lost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return clickButton(QMessageBox::Ok)(box);
    });
    MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Μήνυμα της εκκίνησης"), QStringLiteral("!"), QStringLiteral("O"),
           1);
    // The splash window is gone although MSGBOX has only just returned with its answer, so the box
    // did outlive it.
    EXPECT_EQ(splash.window(), nullptr);
    SPLASHSCREEN::holdMs = 1000;
}

} // namespace
