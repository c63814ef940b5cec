// The user ends the program while a window holds an edit not stored yet, by
// keys alone: Alt+F4 on the main window and Αρχεία → Εξοδος both take every
// window's own close road, so its question "Οι αλλαγές σας δεν θα σωθούν..."
// answered with the default Όχι keeps the program, the window and the edit.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "AppDatabaseFixture.h"
#include "app/App.h"
#include "app/SessionEnd.h"
#include "app/ShellWindow.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "framework/SqlRecordWindow.h"
#include "framework/VeltoTabWidget.h"
#include "model/ModelTables.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlStructureCheck.h"
#include "sql/SqlTable.h"

namespace {

// Answers a close question as a keyboard user does: Return on the button
// that has the focus, which must be the default Όχι.
std::function<int(QDialog&)> returnOnDefaultNo(QStringList* asked)
{
    return [asked](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        *asked << box.text();
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        QTest::keyClick(box.defaultButton(), Qt::Key_Return);
        return box.result();
    };
}

class ExitWithOpenWindows : public AppDatabaseFixture {
protected:
    // The main window shown, with patient 7's window open on it and "KOSTAS"
    // typed as its father's name, not stored.
    void openPatientWithAnEdit()
    {
        {
            odbc::Statement st(*appSqlConnection());
            ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (7, 'ΠΑΠΑΣ ΝΙΚΟΣ')")));
            ASSERT_TRUE(appSqlConnection()->commit());
        }
        showPatientWithAnEdit(QStringLiteral("KOSTAS"));
    }
    // A new run of the main window with patient 7's window and `father` typed.
    void reopenWithAnEdit()
    {
        GOMAINWINDOW = nullptr;
        shell.reset();
        app.reset();
        showPatientWithAnEdit(QStringLiteral("PETROS"));
    }
    void showPatientWithAnEdit(const QString& typed)
    {
        GLCONTINUE = true;
        app = std::make_unique<APP>();
        shell = std::make_unique<VELTOSTANDARDSHELLWINDOW>(app.get());
        GOMAINWINDOW = shell.get();
        shell->show();
        shell->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
        RecordOpening opening;
        opening.mode = 2;
        opening.key = 7;
        window = VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), shell->mdiArea(), QStringLiteral("ASTHEN"), 7, opening);
        ASSERT_TRUE(window);
        fatherEdit = window->findChild<QLineEdit*>(QStringLiteral("AFATHER"));
        ASSERT_TRUE(fatherEdit);
        fatherEdit->setFocus();
        fatherEdit->selectAll();
        QTest::keyClicks(fatherEdit, typed);
    }
    void TearDown() override
    {
        GOMAINWINDOW = nullptr;
        shell.reset();
        app.reset();
        AppDatabaseFixture::TearDown();
    }

    std::unique_ptr<APP> app;
    std::unique_ptr<VELTOSTANDARDSHELLWINDOW> shell;
    QPointer<VELTOSQLMAINWINDOW> window;
    QLineEdit* fatherEdit = nullptr;

    static QString father()
    {
        odbc::Statement st(*appSqlConnection());
        QString value;
        if (st.execute(QStringLiteral("SELECT COALESCE(AFather, '') FROM Asthen WHERE ACode = 7")) && st.next())
            value = st.getString(0);
        st.closeCursor();
        appSqlConnection()->finishImplicit(true);
        return value;
    }
};

TEST_P(ExitWithOpenWindows, NoToTheCloseQuestionKeepsTheProgramAndTheEditWhichOkThenStores)
{
    ASSERT_NO_FATAL_FAILURE(openPatientWithAnEdit());

    QAction* filesEntry = nullptr;
    for (QAction* entry : shell->menuBar()->actions())
        if (entry->text() == QStringLiteral("Αρ&χεία"))
            filesEntry = entry;
    ASSERT_TRUE(filesEntry);
    QMenu* files = filesEntry->menu();
    struct Way {
        const char* name;
        std::function<void()> exit;
    };
    const Way ways[] = {
        {"Alt+F4", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier); }},
        {"Αρχεία → Εξοδος",
         [&] {
             // Alt and the marked letter open the menu; Up from its first
             // item comes round to its last, Εξοδος.
             // As a Greek keyboard sends it: the letter's key with Alt.
             const QKeyCombination key = QKeySequence::mnemonic(filesEntry->text())[0];
             const QString letter = QString(QChar(key.key())).toLower();
             QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key.key(), letter, key.keyboardModifiers());
             QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key.key(), letter,
                                 key.keyboardModifiers());
             ASSERT_TRUE(QTest::qWaitFor([&] { return files->isVisible(); }));
             QTest::keyClick(files, Qt::Key_Up);
             ASSERT_TRUE(files->activeAction());
             EXPECT_TRUE(files->activeAction()->text().startsWith(QStringLiteral("Εξοδος")))
                 << files->activeAction()->text().toStdString();
             QTest::keyClick(files, Qt::Key_Return);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QStringList asked;
        testenv::expectModal(returnOnDefaultNo(&asked));
        way.exit();
        ASSERT_TRUE(QTest::qWaitFor([] { return testenv::pendingModals() == 0; }));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν"))) << asked[0].toStdString();
        EXPECT_FALSE(app->quitRequested()) << "the program goes on";
        EXPECT_TRUE(shell->isVisible());
        ASSERT_TRUE(window && window->isVisible()) << "the window stays";
        EXPECT_EQ(fatherEdit->text(), QStringLiteral("KOSTAS"));
        EXPECT_EQ(father(), QString());
        ASSERT_TRUE(appSqlConnection() && appSqlConnection()->isOpen()) << "the program keeps its connection";
    }

    // OK stores the edit kept; then the exit asks nothing and ends the program.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(father(), QStringLiteral("KOSTAS"));
    QTest::keyClick(shell.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(testenv::pendingModals(), 0);
    GOMAINWINDOW = nullptr;
}

// The desktop's log-out asks the program to save: with leave to ask, the
// patient window asks its close question; the default Όχι cancels the
// log-out and keeps the window and its entries, Ναι closes the window without
// storing them and lets the log-out go on. Without leave to ask nothing is
// closed, asked or cancelled.
TEST_P(ExitWithOpenWindows, ALogoutAsksTheCloseQuestionsAndNoCancelsIt)
{
    struct Request : LogoutRequest {
        bool mayAsk = true, cancelled = false, released = false;
        bool allowsInteraction() override { return mayAsk; }
        void cancel() override { cancelled = true; }
        void release() override { released = true; }
    };
    ASSERT_NO_FATAL_FAILURE(openPatientWithAnEdit());

    Request silent;
    silent.mayAsk = false;
    sessionend::answerLogout(*shell, silent);
    EXPECT_FALSE(silent.cancelled);
    EXPECT_EQ(testenv::shownModals().size(), 0) << "nothing is asked without leave";
    ASSERT_TRUE(window && window->isVisible());

    QStringList asked;
    testenv::expectModal(returnOnDefaultNo(&asked));
    Request no;
    sessionend::answerLogout(*shell, no);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν"))) << asked[0].toStdString();
    EXPECT_TRUE(no.cancelled) << "Όχι cancels the log-out";
    EXPECT_FALSE(no.released);
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(fatherEdit->text(), QStringLiteral("KOSTAS"));
    EXPECT_FALSE(app->quitRequested());

    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    Request yes;
    sessionend::answerLogout(*shell, yes);
    EXPECT_FALSE(yes.cancelled);
    EXPECT_TRUE(yes.released) << "the log-out goes on";
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(father(), QString()) << "the entries were not stored";
    EXPECT_TRUE(shell->isVisible()) << "the session ends the main window";
    EXPECT_FALSE(app->quitRequested());
    EXPECT_EQ(testenv::pendingModals(), 0);
    GOMAINWINDOW = nullptr;
}

// A column missing from a table ends the program, as the check that names
// it says; the open windows are asked first, as at any exit. The examinations
// page of a second patient meets the missing column; Ναι to the whole check
// writes its report; the first patient's window asks its close question:
// Όχι keeps it and its edit (the program says it ends once the windows are
// closed), its OK stores the edit and the program ends; Ναι instead lets the
// edit go and ends the program at once.
TEST_P(ExitWithOpenWindows, AColumnMissingAsksTheOpenWindowsBeforeTheProgramEnds)
{
    ASSERT_NO_FATAL_FAILURE(openPatientWithAnEdit());
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (8, 'ΑΛΦΑ ΒΗΤΑ')")));
        ASSERT_TRUE(st.execute(QStringLiteral("ALTER TABLE Exetas DROP COLUMN ExGgt")));
        ASSERT_TRUE(appSqlConnection()->commit());
    }
    setSqlTableClassFactory(createTableClass);
    setSqlCheckTablesFunction(VELTOSQLCHECKTABLES);
    QStringList reports;
    setSqlCheckReportOpener([&](const QString& path) { reports << path; });

    for (const bool keepFirst : {true, false}) {
        SCOPED_TRACE(keepFirst ? "Όχι, then OK" : "Ναι");
        if (!keepFirst)
            ASSERT_NO_FATAL_FAILURE(reopenWithAnEdit());
        RecordOpening opening;
        opening.key = 8;
        QPointer<VELTOSQLMAINWINDOW> second =
            VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), shell->mdiArea(), QStringLiteral("ASTHEN"), 8, opening);
        ASSERT_TRUE(second);
        QStringList asked;
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes)); // the whole check
        if (keepFirst) {
            testenv::expectModal(returnOnDefaultNo(&asked));
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // the end waits for the windows
        } else {
            testenv::expectModal([&asked](QDialog& dialog) {
                asked << static_cast<QMessageBox&>(dialog).text();
                return testenv::clickButton(QMessageBox::Yes)(dialog);
            });
        }
        QTabBar* bar = second->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->tabRect(second->tabs()->indexOfPage(QStringLiteral("TABCONTROLEXETAS"))).center());
        EXPECT_TRUE(testenv::shownModals().value(0).contains(QStringLiteral("\"ExGgt\" λείπει από τον πίνακα")))
            << testenv::shownModals().value(0).toStdString();
        EXPECT_FALSE(app->quitRequested()) << "nothing ends before the windows are asked";
        ASSERT_TRUE(QTest::qWaitFor([] { return testenv::pendingModals() == 0; }))
            << testenv::shownModals().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(reports.size(), 1) << "the check's report";
        reports.clear();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν"))) << asked[0].toStdString();
        EXPECT_FALSE(second) << "the window with nothing to save closed";
        if (keepFirst) {
            EXPECT_FALSE(app->quitRequested()) << "the program goes on while the window is kept";
            ASSERT_TRUE(window && window->isVisible());
            EXPECT_EQ(fatherEdit->text(), QStringLiteral("KOSTAS"));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return app->quitRequested(); })) << "the end goes on";
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return app->quitRequested(); }));
        }
        EXPECT_FALSE(shell->isVisible());
        EXPECT_EQ(testenv::pendingModals(), 0);
        // The main window's close dropped the program's connection.
        connection.reset();
        connection = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        EXPECT_EQ(father(), QStringLiteral("KOSTAS")) << (keepFirst ? "the edit kept was stored"
                                                                     : "the first round's: nothing new stored");
    }
    setSqlCheckReportOpener({});
    setSqlCheckTablesFunction({});
    setSqlTableClassFactory({});
    GOMAINWINDOW = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Servers, ExitWithOpenWindows, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
