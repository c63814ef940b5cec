// The main window's added commands as the user meets them: the toolbar's view
// styles from its settings popup, emptying the record-lock table, and the
// remote-support launcher of the online-support menu.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>
#include <unistd.h>

#include "AppDatabaseFixture.h"
#include "app/App.h"
#include "app/ShellWindow.h"
#include "app/menus/ProgramToolbars.h"
#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "menus/menu/ToolbarConfig.h"
#include "menus/menu/VeltoMenu.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "support/RemoteSupport.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// The main window with its toolbar, as a test needs it. The order of the members matters: the
// window takes the address of app, and on destruction the toolbar goes first, then the window,
// then app. GOMAINWINDOW is cleared before any of them, so it never points to a destroyed window.
struct Shell {
    APP app;
    VELTOSTANDARDSHELLWINDOW window{&app};
    std::unique_ptr<TOLVARINIKOSHELLTOOLBAR> toolbar;
    Shell()
    {
        window.show();
        GOMAINWINDOW = &window;
        toolbar = std::make_unique<TOLVARINIKOSHELLTOOLBAR>(&window, window.menuBar());
        window.setShellToolbar(toolbar.get());
    }
    ~Shell() { GOMAINWINDOW = nullptr; }

    // Chooses the menu item that sends the event, as a click on it does.
    void choose(const char* event)
    {
        // The item is looked up by its event name, not its caption. A failed ASSERT leaves only
        // this method, and the calling test goes on.
        QAction* item = VELTOMENU::menuOf(&window)->ITEMACTION(QString::fromLatin1(event));
        ASSERT_TRUE(item) << event;
        item->trigger();
    }
};

// Fixes the answer of the administrator check for one scope. The destructor sets an empty check,
// so two of these must not overlap: the end of the inner one would also drop the outer one's
// answer.
struct AdministratorSwitch {
    explicit AdministratorSwitch(bool admin) { setAdministratorCheck([admin] { return admin; }); }
    ~AdministratorSwitch() { setAdministratorCheck({}); }
};

TEST(ShellViewStyles, PopupItemsToggleTheMainToolbarAndAreSavedEachTime)
{
    Shell shell;
    VELTOTOOLBARBASE& toolbar = *shell.toolbar;
    QAction* large = toolbar.OCONTEXT()->ITEMACTION(QStringLiteral("SHELL_LARGEICONS"));
    QAction* text = toolbar.OCONTEXT()->ITEMACTION(QStringLiteral("SHELL_TEXTBELLOWICONS"));
    ASSERT_TRUE(large && text);
    // The starting values are read, not assumed, so the test holds whichever way the large icons
    // are set.
    const bool largeAtStart = toolbar.OCONFIG()->LARGEICONS();
    const QSize iconsAtStart = toolbar.toolBar()->iconSize();

    large->trigger();
    EXPECT_NE(toolbar.OCONFIG()->LARGEICONS(), largeAtStart);
    EXPECT_EQ(large->isChecked(), !largeAtStart);
    EXPECT_NE(toolbar.toolBar()->iconSize(), iconsAtStart);
    large->trigger();
    EXPECT_EQ(toolbar.OCONFIG()->LARGEICONS(), largeAtStart) << "twice leaves it as it was";
    EXPECT_EQ(large->isChecked(), largeAtStart);
    EXPECT_EQ(toolbar.toolBar()->iconSize(), iconsAtStart);

    // Text below the icons: style 2 becomes 1 and any other value becomes 2.
    for (const int before : {2, 1, 0}) {
        toolbar.OCONFIG()->setBUTTONSTYLE(before);
        text->trigger();
        // Style 2 gives 1 and an unchecked item, 1 gives 2 and a checked one, and 0 gives 2 again.
        // In that last step the item stays checked, where a plain toggle would have cleared it:
        // the mark follows the style, not the number of clicks.
        EXPECT_EQ(toolbar.OCONFIG()->BUTTONSTYLE(), before == 2 ? 1 : 2) << before;
        EXPECT_EQ(text->isChecked(), before != 2) << before;
    }
}

TEST(ShellPresentation, AMissingApplicationDocumentIsReported)
{
    Shell shell;
    // The settings are shared by the whole program, so the name is put back at the end. The checks
    // between are EXPECTs, which don't leave the test early.
    const QString kept = AppSettings.documentName;
    AppSettings.documentName = QStringLiteral("no-such-presentation.pps");
    expectModal(clickButton(QMessageBox::Ok));
    shell.window.VELTOSHOWPRESENTATION();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("no-such-presentation.pps")));
    AppSettings.documentName = kept;
}

TEST(ShellViewStyles, CustomizeOpensTheToolbarsDialog)
{
    Shell shell;
    expectModal(testenv::closeBox());
    // The slot is called by its name, so a wrong name would fail only at run time, without an
    // exception. The count of pending modals catches that: the queued answer would remain unused.
    // The direct connection makes the call return only after the dialog has closed.
    QMetaObject::invokeMethod(&shell.window, "___CUSTOMIZE", Qt::DirectConnection);
    EXPECT_EQ(testenv::pendingModals(), 0) << "the customise dialog was shown";
}

// Gives the lock tests direct SQL access to VELTOLOCKS, so that rows are added and counted apart
// from the command under test.
class ClearAllLocks : public AppDatabaseFixture {
protected:
    void run(const QString& sql)
    {
        odbc::Statement statement(*appSqlConnection());
        const bool ok = statement.execute(sql);
        EXPECT_TRUE(ok) << statement.lastError().message().toStdString();
        // Passes on whether the statement succeeded, so the connection can end the implicit
        // transaction accordingly.
        appSqlConnection()->finishImplicit(ok);
    }
    qint64 locks()
    {
        odbc::Statement statement(*appSqlConnection());
        EXPECT_TRUE(statement.execute(QStringLiteral("SELECT COUNT(*) FROM VELTOLOCKS")));
        // Without a row the result is -1, which can't be mistaken for an empty table.
        const qint64 n = statement.next() ? statement.getString(0).toLongLong() : -1;
        // The cursor is closed before the implicit transaction is finished, as the statement still
        // has an open result.
        statement.closeCursor();
        appSqlConnection()->finishImplicit(true);
        return n;
    }
};

// Goes through the command's four outcomes in turn: nothing to delete, no access, No and Yes. The
// row count after the last three shows that only the administrator's Yes deletes.
TEST_P(ClearAllLocks, AsksBeforeEmptyingTheLockTableAndOnlyForAdministrators)
{
    Shell shell;
    const QString question = QStringLiteral("Προσοχή: Τα Κλειδώματα Των Εγγραφών Θα Διαγραφούν\n"
                                            "Θέλετε Να Προχωρήσουμε ;");
    {
        AdministratorSwitch admin(true);
        expectModal(clickButton(QMessageBox::Ok));
        shell.window.CLEARALLLOCKS();
        // An absolute count: one box in the whole test so far, so opening the Shell must not have
        // shown any either.
        ASSERT_EQ(testenv::shownModals().size(), 1);
        EXPECT_TRUE(testenv::shownModals().last().contains(
            QStringLiteral("Δεν Υπάρχουν Κλειδωμένες Εγγραφές")))
            << "an empty table: only the warning, no question";
    }
    // The two locks belong to different users, 1 and 3, so a command that emptied only one user's
    // locks would leave a row behind.
    run(QStringLiteral("INSERT INTO VELTOLOCKS ( OL_TableName, OL_RowId, OL_UserId ) "
                       "VALUES ( 'Asthen', 1, 1 )"));
    run(QStringLiteral("INSERT INTO VELTOLOCKS ( OL_TableName, OL_RowId, OL_UserId ) "
                       "VALUES ( 'Asthen', 2, 3 )"));
    {
        AdministratorSwitch admin(false);
        expectModal(clickButton(QMessageBox::Ok));
        shell.window.CLEARALLLOCKS();
        EXPECT_TRUE(testenv::shownModals().last().contains(
            QStringLiteral("Δεν έχετε πρόσβαση")));
        EXPECT_EQ(locks(), 2);
    }
    AdministratorSwitch admin(true);
    expectModal(clickButton(QMessageBox::No));
    shell.window.CLEARALLLOCKS();
    // Compared as a whole, so the wording and the line break count too.
    EXPECT_EQ(testenv::shownModals().last(), question);
    EXPECT_EQ(locks(), 2) << "No keeps the locks";
    expectModal(clickButton(QMessageBox::Yes));
    shell.window.CLEARALLLOCKS();
    EXPECT_EQ(locks(), 0);
}

INSTANTIATE_TEST_SUITE_P(DataSources, ClearAllLocks, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

// The launcher, reached from the online-support menu.
struct RemoteSupport : testing::Test {
    // A folder of its own under the test root, deleted with its contents when the fixture is
    // destroyed.
    QTemporaryDir folder{testenv::root() + QStringLiteral("/support-XXXXXX")};
    QString program;
    // One entry for each start: the program, its working folder, then the arguments. Nothing is
    // really run.
    QList<QStringList> started;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        program = folder.filePath(QStringLiteral("remote-support"));
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // The folder gets the program's permissions: all rights for the owner, reading and
        // entering for the rest. Neither can then be written by the group or others, which is the
        // state each case starts from.
        QFile::setPermissions(folder.path(), QFile::permissions(program));
        // The files made here belong to the user running the test, so that user is set as the
        // required owner. TearDown sets 0 again.
        setRemoteSupportOwner(geteuid());
        // The lambda holds this fixture's address, so TearDown has to remove it before the fixture
        // is gone.
        setRemoteSupportStarter([this](const QString& p, const QStringList& args, const QString& dir) {
            started.append(QStringList{p, dir} + args);
            return true;
        });
        // The number the consent box must show; consent() looks for it.
        VELTOSETSTRREGISTRYVALUE(kSupportTelephoneSetting, QStringLiteral("210 1234567"));
    }
    void TearDown() override
    {
        setRemoteSupportStarter({});
        setRemoteSupportOwner(0);
        setAdministratorCheck({});
    }
};

// Answers the consent box after checking that its default answer is No.
std::function<int(QDialog&)> consent(QMessageBox::StandardButton answer)
{
    // Checked before answering, since the click closes the box. With No as the default, a mere
    // Enter doesn't give consent.
    return [answer](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        EXPECT_TRUE(box.text().contains(QStringLiteral("210 1234567")));
        return clickButton(answer)(dialog);
    };
}

TEST_F(RemoteSupport, StartsTheConfiguredProgramInPlaceOnlyAfterConsentAndChecks)
{
    const QString setting = remoteSupportProgramSetting(RemoteSupportMode::ClientV3);
    // An empty answer means that no consent box may appear, and lastMessage is a part of the last
    // box's text. The cases show the order of the steps: the administrator and the setting are
    // checked before consent is asked, the program's file only after a Yes.
    const struct {
        const char* name;
        bool admin;
        QString configured;
        std::optional<QMessageBox::StandardButton> answer;
        std::function<void(const QString& folder, const QString& program)> prepare;
        const char* lastMessage; // empty: started
    } cases[] = {
        {"no administrator", false, program, {}, {}, "Δεν έχετε πρόσβαση"},
        {"nothing configured", true, QString(), {}, {}, "Δεν έχει οριστεί πρόγραμμα"},
        {"consent refused", true, program, QMessageBox::No, {}, "συγκατάθεση"},
        {"missing program", true, program + QStringLiteral(".gone"), QMessageBox::Yes, {}, "δεν βρέθηκε"},
        {"relative path", true, QStringLiteral("remote-support"), QMessageBox::Yes, {}, "δεν βρέθηκε"},
        {"folder others may write", true, program, QMessageBox::Yes,
         [](const QString& dir, const QString&) {
             // Adds one right to those from SetUp: 0755 becomes 0757, and this alone must stop the
             // start.
             QFile::setPermissions(dir, QFile::permissions(dir) | QFile::WriteOther);
         },
         "δεν εκτελείται"},
        {"program the group may write", true, program, QMessageBox::Yes,
         [](const QString&, const QString& p) {
             // Here the folder stays as it was and the program's own 0755 becomes 0775.
             QFile::setPermissions(p, QFile::permissions(p) | QFile::WriteGroup);
         },
         "δεν εκτελείται"},
        {"another owner", true, program, QMessageBox::Yes,
         [](const QString&, const QString&) { setRemoteSupportOwner(geteuid() + 1); },
         "δεν εκτελείται"},
        {"safe program", true, program, QMessageBox::Yes, {}, ""},
    };
    // The cases share one folder, one program and one list of starts, so each round undoes its
    // changes at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        // Read before prepare changes anything. It serves for the folder as well, because SetUp
        // gave both the same permissions.
        const auto permissions = QFile::permissions(program);
        setAdministratorCheck([admin = c.admin] { return admin; });
        VELTOSETSTRREGISTRYVALUE(setting, c.configured);
        if (c.prepare)
            c.prepare(folder.path(), program);
        // Queued in the order of appearance: consent first, then the box with the reason. For a
        // refused consent only the first is queued, and its own text holds the expected word.
        if (c.answer)
            expectModal(consent(*c.answer));
        // A refused consent is the last box: nothing else may be shown.
        if (*c.lastMessage && c.answer != QMessageBox::No)
            expectModal(clickButton(QMessageBox::Ok));
        // Lets the check below make sure that the last box belongs to this case and isn't left
        // from an earlier one.
        const qsizetype shownBefore = testenv::shownModals().size();
        shell.choose("OPENONLINESUPPORT3");

        // An empty text has the terminating zero as its first character, so it takes the other
        // branch: the program must have started.
        if (*c.lastMessage) {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(testenv::pendingModals(), 0);
            EXPECT_TRUE(testenv::shownModals().size() > shownBefore);
            EXPECT_TRUE(testenv::shownModals().last().contains(QString::fromUtf8(c.lastMessage)))
                << testenv::shownModals().join('\n').toStdString();
        } else {
            // ASSERT, because first() on an empty list isn't allowed.
            ASSERT_EQ(started.size(), 1);
            EXPECT_EQ(started.first(), (QStringList{program, folder.path()}))
                << "started where it lies, no arguments";
            EXPECT_EQ(testenv::pendingModals(), 0);
        }
        started.clear();
        QFile::setPermissions(program, permissions);
        QFile::setPermissions(folder.path(), permissions);
        // Needed after the case with another owner, or the last case would be refused as well.
        setRemoteSupportOwner(geteuid());
    }
}

} // namespace
