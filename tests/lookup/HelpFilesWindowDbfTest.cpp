// The DBF code-table window over a "Help.dbf" fixture, driven as a user.
#include <QDialog>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "HelpDbfFixture.h"
#include "core/ClassRegistry.h"
#include "framework/OpenWindowRegistry.h"
#include "lookup/FindHelpFilesDbf.h"
#include "lookup/HelpTable.h"
#include "platform/process/DesktopOpen.h"

namespace {

// Drives the code-table window through its child controls, found by object name, and checks the
// outcome both on the screen and in Help.dbf, which stored() reads through a table of its own. The
// base class supplies the test folder and the DBF mode; this one adds the MDI area that shows the
// windows. A test calls createHelp before openWindow, because the HELP table opened there is given
// no path. Answers to message boxes and dialogs are queued before the click that brings them up.
class HelpFilesWindow : public HelpDbfTest {
protected:
    void SetUp() override {
        HelpDbfTest::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1280, 1024);
        area->show();
    }
    void TearDown() override {
        // The area goes first, while the test folder and the DBF mode are still in force; the base
        // class puts both back afterwards.
        area.reset();
        // The registry is global, so entries left by this test's windows would still be there for
        // the next one.
        AppOpenWindowsRegistry.clear();
        HelpDbfTest::TearDown();
    }

    // Each call makes a new window over a new HELP table, so a test can hold two windows at once
    // or go on with a fresh one after OK or Cancel.
    _DWFINDHELPFILES* openWindow() {
        auto* window = new _DWFINDHELPFILES;
        window->OPEN(new HELP);
        showDataWindow(window, area.get());
        return window;
    }
    // The name must be the object name of a QLineEdit in the window: findChild gives null
    // otherwise, and the callers use the result directly.
    static QLineEdit* field(QWidget* window, const char* name) {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QPushButton* button(QWidget* window, const char* name) {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Types into the search edit of the current mode and searches.
    static void search(_DWFINDHELPFILES* window, const QString& text) {
        // Mode 1 searches by code, mode 2 by name. typeInto clears the edit first, so an empty
        // text searches with an empty edit.
        typeInto(field(window, window->NWHICHINDEX() == 1 ? "SLEF_CODE" : "SLEF1_TITLE"), text);
        clickOn(window, "NEWLISTBUTTON");
    }

    std::unique_ptr<QMdiArea> area;
};

TEST_F(HelpFilesWindow, SearchesByCodeAndByNameInEachWindowsOwnMode) {
    // The records are stored as 5, 1, 3, so the record order differs from the code order 1, 3, 5.
    createHelp({{5, QStringLiteral("ΓΑΜΜΑ")}, {1, QStringLiteral("ΑΛΦΑ")}, {3, QStringLiteral("ΒΗΤΑ")}});
    _DWFINDHELPFILES* window = openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Βοηθητικά Αρχεία"));
    EXPECT_EQ(button(window, "NEWLISTBUTTON")->text(), QStringLiteral("Αναζήτηση από Κωδικό"));
    EXPECT_TRUE(field(window, "F_CODE")->isReadOnly());
    // createHelp made the file without the FENG_NAME field, so the window has nothing to edit
    // there.
    EXPECT_FALSE(field(window, "FENG_NAME")->isEnabled());

    // An exact code is found as it is; 4 is missing, so the search stops at the next higher code,
    // 5; an empty search goes to the first code, 1.
    const struct {
        QString typed;
        QString code;
        QString name;
    } byCode[] = {{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("ΒΗΤΑ")},
                  {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("ΓΑΜΜΑ")},
                  {QString(), QStringLiteral("1"), QStringLiteral("ΑΛΦΑ")}};
    for (const auto& row : byCode) {
        search(window, row.typed);
        EXPECT_EQ(field(window, "F_CODE")->text(), row.code) << row.typed.toStdString();
        EXPECT_EQ(field(window, "F1_NAME")->text(), row.name) << row.typed.toStdString();
    }

    // A second window keeps its own mode.
    _DWFINDHELPFILES* second = openWindow();
    window->CHANGEINDEX();
    EXPECT_EQ(window->NWHICHINDEX(), 2);
    EXPECT_EQ(button(window, "NEWLISTBUTTON")->text(), QStringLiteral("Αναζήτηση από Ονομασία"));
    EXPECT_TRUE(field(window, "SLEF1_TITLE")->isVisible());
    EXPECT_FALSE(field(window, "SLEF_CODE")->isVisible());
    // The second window was open before the switch, so a mode shared by both would read 2 here.
    EXPECT_EQ(second->NWHICHINDEX(), 1);
    second->CHANGEINDEX();
    EXPECT_EQ(second->NWHICHINDEX(), 2);

    // The beginning of a name is enough: ΒΗ finds ΒΗΤΑ.
    search(window, QStringLiteral("ΒΗ"));
    EXPECT_EQ(field(window, "F_CODE")->text(), QStringLiteral("3"));
    search(window, QStringLiteral("ΑΩ")); // no such name: the next one
    EXPECT_EQ(field(window, "F1_NAME")->text(), QStringLiteral("ΒΗΤΑ"));
}

TEST_F(HelpFilesWindow, NewEditOkAndCancel) {
    createHelp({{1, QStringLiteral("ΑΛΦΑ")}, {2, QStringLiteral("ΒΗΤΑ")}});
    // New, a name, OK: the record with the next code is saved.
    _DWFINDHELPFILES* window = openWindow();
    clickOn(window, "NEWBUTTON");
    // The new code follows the highest one in the table: 1 and 2 are there, so 3.
    EXPECT_EQ(field(window, "F_CODE")->text(), QStringLiteral("3"));
    EXPECT_EQ(window->focusWidget(), field(window, "F1_NAME"));
    // Typed without clearing the edit first: the name of a new record starts out empty.
    typeKeys(field(window, "F1_NAME"), QStringLiteral("ΓΑΜΜΑ"));
    clickOn(window, "OKBUTTON");
    // Read from the file and not from the window, so this holds only if OK really wrote the
    // record, which comes last in record order.
    EXPECT_EQ(stored().last(), qMakePair(3, QStringLiteral("ΓΑΜΜΑ")));

    // A change, then Cancel: nothing written; New, then Cancel: no record left.
    window = openWindow();
    search(window, QStringLiteral("1"));
    typeInto(field(window, "F1_NAME"), QStringLiteral("ΑΛΛΑΓΗ"));
    clickOn(window, "NEWBUTTON");
    EXPECT_EQ(stored().first(), qMakePair(1, QStringLiteral("ΑΛΛΑΓΗ"))); // New saves the record left
    typeInto(field(window, "F1_NAME"), QStringLiteral("ΔΕΛΤΑ"));
    // Leaving the new record, code 4, by a search saves it, just as New saved record 1 above.
    search(window, QStringLiteral("2"));
    typeInto(field(window, "F1_NAME"), QStringLiteral("ΧΑΜΕΝΟ"));
    // Only the edit still pending on record 2 is dropped. ΒΗΤΑ keeps its name, while ΑΛΛΑΓΗ and
    // ΔΕΛΤΑ were written when their records were left.
    window->CANCELBUTTON();
    EXPECT_EQ(stored(), (QList<QPair<int, QString>>{{1, QStringLiteral("ΑΛΛΑΓΗ")},
                                                    {2, QStringLiteral("ΒΗΤΑ")},
                                                    {3, QStringLiteral("ΓΑΜΜΑ")},
                                                    {4, QStringLiteral("ΔΕΛΤΑ")}}));
    window = openWindow();
    clickOn(window, "NEWBUTTON");
    EXPECT_EQ(field(window, "F_CODE")->text(), QStringLiteral("5"));
    window->CANCELBUTTON();
    // The code 5 shown by New leaves no trace. stored() passes over deleted records, so it does
    // not matter whether the record was never written or was deleted again.
    EXPECT_EQ(stored().size(), 4);
}

TEST_F(HelpFilesWindow, DeleteAfterTheWarningAndNotWhileAnotherTableHoldsTheRecord) {
    createHelp({{1, QStringLiteral("ΑΛΦΑ")}, {2, QStringLiteral("ΒΗΤΑ")}});
    _DWFINDHELPFILES* window = openWindow();
    search(window, QStringLiteral("2"));
    // Queued before the click, because the message box runs inside it and the click returns only
    // once the box is answered.
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    clickOn(window, "DELETEBUTTON");
    EXPECT_EQ(stored().size(), 2);
    const QString warning = testenv::shownModals().join(u'|');
    EXPECT_TRUE(warning.contains(QStringLiteral("Προσοχή, θα γίνει Διαγραφή"))) << warning.toStdString();
    for (const QString& line : {QStringLiteral("Πριν προχωρήσετε, σιγουρευτείτε οτι η εγγραφή"),
                                QStringLiteral("δεν επηρεάζει τα υπόλοιπα αρχεία της εφαρμογής"),
                                QStringLiteral("Θέλετε να προχωρήσουμε ;")})
        EXPECT_TRUE(warning.contains(line)) << line.toStdString();

    // Another workstation's table holds record 1: refused, the record stays.
    HELP other(path(), true);
    // The lock is on the record where a newly opened table stands, the first one. Without it the
    // refusal below could not occur, hence the ASSERT.
    ASSERT_TRUE(other.rlock());
    search(window, QStringLiteral("1"));
    // Two boxes come up in this order: the warning, answered with Yes, then the notice that the
    // record is locked.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    clickOn(window, "DELETEBUTTON");
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(
        QStringLiteral("H εγγραφή είναι κλειδωμένη. Δεν θα γίνει διαγραφή")));
    EXPECT_EQ(stored().size(), 2);
    other.unlock();

    // With the lock gone the same delete goes through. The window then stands on the remaining
    // record, so the second click needs no search, but it asks again.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    clickOn(window, "DELETEBUTTON");
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    clickOn(window, "DELETEBUTTON");
    EXPECT_TRUE(stored().isEmpty());
    // An empty table: only New (and the search) stay usable.
    EXPECT_FALSE(button(window, "DELETEBUTTON")->isEnabled());
    EXPECT_FALSE(button(window, "PRINTBUTTON")->isEnabled());
    EXPECT_FALSE(field(window, "F1_NAME")->isEnabled());
    clickOn(window, "NEWBUTTON");
    EXPECT_TRUE(field(window, "F1_NAME")->isEnabled());
    // Numbering starts again at 1, as the deleted codes 1 and 2 no longer count.
    EXPECT_EQ(field(window, "F_CODE")->text(), QStringLiteral("1"));
}

TEST_F(HelpFilesWindow, PrintPrintsTheDbfTableThroughTheCodeTablePrintDialog) {
    // Stored as 2, 1, so that a print in record order would put ΒΗΤΑ first and fail the check
    // below.
    createHelp({{2, QStringLiteral("ΒΗΤΑ")}, {1, QStringLiteral("ΑΛΦΑ")}});
    QStringList printed;
    // Takes the place of the desktop's viewer: the PDF is turned into text as soon as the program
    // asks to open it.
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                             [&printed](const QUrl& url) {
                                 QProcess text;
                                 text.start(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-layout"), url.toLocalFile(),
                                             QStringLiteral("-")});
                                 text.waitForFinished(30000);
                                 printed << QString::fromUtf8(text.readAllStandardOutput());
                                 return true;
                             }});
    _DWFINDHELPFILES* window = openWindow();
    // The three handlers are queued in the order the dialogs open: the print dialog, the
    // destination, the file name. The last two come up during the click on PRINTBUTTON in this
    // one.
    testenv::expectModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.property("CFILE").toString(), QStringLiteral("HELP"));
        EXPECT_EQ(dialog.property("CRPCAPTION").toString(), QStringLiteral("Βοηθητικά Αρχεία"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")),
                          Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    testenv::expectModal([](QDialog& destination) {
        auto* pdf = destination.findChild<QRadioButton*>(QStringLiteral("PDFBUTTON"));
        // Near the left edge, on the button's indicator; the middle of a wide radio button may lie
        // beyond its text, where a click does nothing.
        QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(6, pdf->height() / 2));
        QTest::mouseClick(destination.findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")),
                          Qt::LeftButton);
        return destination.result();
    });
    testenv::expectModal(testenv::acceptSaveAs());
    clickOn(window, "PRINTBUTTON");
    // Reset before the first ASSERT, which may leave the test: the backend holds a reference to
    // the local list.
    desktopopen::setBackend({});
    EXPECT_EQ(testenv::pendingModals(), 0);
    ASSERT_EQ(printed.size(), 1);
    const QString& text = printed.first();
    EXPECT_NE(text.indexOf(QStringLiteral("ΕΚΤΥΠΩΣΗ Βοηθητικά Αρχεία")), -1) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("ΑΛΦΑ")), text.indexOf(QStringLiteral("ΒΗΤΑ")))
        << text.toStdString();
    // Needed beside the comparison above, which a missing ΑΛΦΑ would pass, since indexOf then
    // gives -1.
    EXPECT_NE(text.indexOf(QStringLiteral("ΑΛΦΑ")), -1);
}

} // namespace

