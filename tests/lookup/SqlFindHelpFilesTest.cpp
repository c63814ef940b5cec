// The SQL code-table browse window on both servers, driven as a user: search
// by code and by the start of a name (quotes and LIKE wildcards typed as
// text), a new row named and saved, and a delete after the warning.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/HelpFilesFixture.h"
#include "lookup/SqlFindHelpFiles.h"

using testenv::clickButton;
using testenv::expectModal;

namespace {

// Drives the code-table browse window through its own widgets, then compares the grid and the
// stored Sxima table with the expected rows. Each test fills Sxima before it opens the window,
// because the window lists the rows as it opens. From there type() and click() act as the user,
// listed() reads the grid back, and column() reads the database, so a change is checked on both
// sides. The answer to a message box has to be queued with expectModal before the click that
// raises the box.
class SqlFindHelpFiles : public HelpFilesFixture {
protected:
    // The window is created by class name and INIT is called by name, so neither is checked at
    // compile time. INIT takes one list: the table name first, then details, whose entries each
    // name a table and column that use the codes.
    std::unique_ptr<VELTOSQLFINDHELPFILES> open(const QVariantList& details = {}) {
        std::unique_ptr<VELTOSQLFINDHELPFILES> window(qobject_cast<VELTOSQLFINDHELPFILES*>(
            ClassRegistry::create(QStringLiteral("VELTOSQLFINDHELPFILES"))));
        EXPECT_NE(window, nullptr);
        // Starts as false, so a call that finds no matching INIT leaves it untouched and fails the
        // check below just as a false answer would.
        bool ok = false;
        // The parentheses round the braced list are needed: Q_ARG is a macro, and without them the
        // comma inside the braces would split the list into two macro arguments.
        QMetaObject::invokeMethod(
            window.get(), "INIT", Q_RETURN_ARG(bool, ok),
            Q_ARG(QVariantList, (QVariantList{QStringLiteral("SXIMA"), details})));
        EXPECT_TRUE(ok);
        window->show();
        return window;
    }
    static QLineEdit* edit(VELTOSQLFINDHELPFILES& w, const char* name) {
        return w.findChild<QLineEdit*>(QLatin1String(name));
    }
    static void click(VELTOSQLFINDHELPFILES& w, const char* name) {
        QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    // Replaces the whole content instead of adding to it. An empty text therefore just clears the
    // field, which the empty-name search relies on.
    static void type(QLineEdit* e, const QString& text) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // Greek letters have no key code of their own: each is a key event carrying its text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The names the grid lists, top to bottom.
    static QStringList listed(VELTOSQLFINDHELPFILES& w) {
        QStringList names;
        // Rows are read in grid order, so comparing the result with a list checks the sorting as
        // well as the content.
        for (int row = 0; row < w.rowCount(); ++row)
            names << w.grid()->fieldValue(row, QStringLiteral("BaName")).toString();
        return names;
    }
};

TEST_P(SqlFindHelpFiles, FindsByCodeAndByTheStartOfTheName) {
    fillSxima({{1, QString::fromUtf8("ΑΛΦΑ")},
               {2, QString::fromUtf8("ΑΛΦΑ'Β")},
               {3, QString::fromUtf8("ΒΗΤΑ")},
               {4, QStringLiteral("A_B")},
               {5, QStringLiteral("AXB")}});
    auto w = open();
    // Opens on every row by code, the last one current.
    EXPECT_EQ(listed(*w).size(), 5);
    EXPECT_EQ(edit(*w, "BAID")->text(), QStringLiteral("5"));
    EXPECT_EQ(edit(*w, "BANAME")->text(), QStringLiteral("AXB"));
    EXPECT_TRUE(edit(*w, "SLEF_CODE")->isVisible());
    EXPECT_FALSE(edit(*w, "SLEF1_TITLE")->isVisible());

    // One search. mode is compared with NWHICHINDEX and also picks the search field, so it has to
    // keep the window's own numbering.
    struct Case {
        const char* what;
        int mode; // 1 by code, 2 by name
        QString typed;
        QStringList expected;
    };
    // The rows are chosen to tell near matches apart. If the underscore in "a_" acted as a
    // wildcard, AXB would be listed beside A_B. By name AXB comes before A_B, since X (0x58) is
    // lower than the underscore (0x5F), whereas by code A_B (4) comes before AXB (5).
    const QList<Case> cases = {
        {"one code", 1, QStringLiteral("3"), {QString::fromUtf8("ΒΗΤΑ")}},
        {"code 0 lists every row",
         1,
         QStringLiteral("0"),
         {"ΑΛΦΑ", "ΑΛΦΑ'Β", "ΒΗΤΑ", "A_B", "AXB"}},
        // Typed in lower case, searched in capitals; "_" is a character, not a wildcard.
        {"a name prefix with an underscore", 2, QStringLiteral("a_"), {QStringLiteral("A_B")}},
        {"a name prefix with a quote",
         2,
         QString::fromUtf8("ΑΛΦΑ'"),
         {QString::fromUtf8("ΑΛΦΑ'Β")}},
        {"an empty name lists every row by name",
         2,
         QString(),
         {"AXB", "A_B", "ΑΛΦΑ", "ΑΛΦΑ'Β", "ΒΗΤΑ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // CHANGEINDEX takes no target and moves to the other index, so it must be skipped when the
        // mode is already right. The modes run 1, 1, 2, 2, 2, so a window that opens by code
        // switches once, before the third case.
        if (w->NWHICHINDEX != c.mode)
            w->CHANGEINDEX();
        QLineEdit* search = edit(*w, c.mode == 1 ? "SLEF_CODE" : "SLEF1_TITLE");
        EXPECT_TRUE(search->isVisible());
        type(search, c.typed);
        click(*w, "NEWLISTBUTTON");
        EXPECT_EQ(listed(*w), c.expected);
    }
    // Nothing found: the row controls are off.
    type(edit(*w, "SLEF1_TITLE"), QStringLiteral("ZZZ"));
    // The last case left the window in mode 2, so the name field filled above is the one this
    // search uses.
    click(*w, "NEWLISTBUTTON");
    EXPECT_EQ(w->rowCount(), 0);
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("DELETEBUTTON"))->isEnabled());
    EXPECT_FALSE(edit(*w, "BANAME")->isEnabled());
}

TEST_P(SqlFindHelpFiles, NewRowSavedNameAndDeleteAfterTheWarning) {
    fillSxima({{1, QString::fromUtf8("ΑΛΦΑ")}, {2, QString::fromUtf8("ΒΗΤΑ")}});
    auto w = open();
    click(*w, "NEWBUTTON");
    // Read before OK is pressed: New has already stored its row, and OK later just saves the name
    // into it.
    const QStringList afterNew = column(QStringLiteral("Sxima"), QStringLiteral("BaId"));
    ASSERT_EQ(afterNew.size(), 3);
    EXPECT_EQ(edit(*w, "BAID")->text(), afterNew.last());
    // Focus also depends on the window being active, which a test platform may not grant, so an
    // enabled edit is enough.
    EXPECT_TRUE(edit(*w, "BANAME")->hasFocus() || edit(*w, "BANAME")->isEnabled());
    type(edit(*w, "BANAME"), QStringLiteral("NEW NAME"));
    click(*w, "OKBUTTON");
    EXPECT_EQ(column(QStringLiteral("Sxima"), QStringLiteral("BaName")),
              (QStringList{QString::fromUtf8("ΑΛΦΑ"), QString::fromUtf8("ΒΗΤΑ"),
                           QStringLiteral("NEW NAME")}));

    // The name edit takes no more than the column's 15 characters.
    type(edit(*w, "BANAME"), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // Twenty letters are typed and the first fifteen, A to O, stay.
    EXPECT_EQ(edit(*w, "BANAME")->text(), QStringLiteral("ABCDEFGHIJKLMNO"));

    // The fifteen letters above were not confirmed with OK, and the last table check still finds
    // NEW NAME, so a new search drops an unsaved name. Searching for code 2 also makes that row
    // the one Delete acts on.
    type(edit(*w, "SLEF_CODE"), QStringLiteral("2"));
    click(*w, "NEWLISTBUTTON");
    expectModal(clickButton(QMessageBox::No));
    click(*w, "DELETEBUTTON");
    EXPECT_EQ(column(QStringLiteral("Sxima"), QStringLiteral("BaId")).size(), 3);
    EXPECT_TRUE(
        testenv::shownModals().last().startsWith(QString::fromUtf8("Προσοχή, θα γίνει Διαγραφή:")));
    expectModal(clickButton(QMessageBox::Yes));
    click(*w, "DELETEBUTTON");
    EXPECT_EQ(column(QStringLiteral("Sxima"), QStringLiteral("BaName")),
              (QStringList{QString::fromUtf8("ΑΛΦΑ"), QStringLiteral("NEW NAME")}));
    // The only row listed is gone: Delete and the name edit are off.
    EXPECT_EQ(w->rowCount(), 0);
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("DELETEBUTTON"))->isEnabled());
    EXPECT_FALSE(edit(*w, "BANAME")->isEnabled());
}

TEST_P(SqlFindHelpFiles, ACodeOtherRowsStillUseIsNotDeleted) {
    fillSxima({{1, QString::fromUtf8("ΑΛΦΑ")}, {2, QString::fromUtf8("ΒΗΤΑ")}});
    run(QStringLiteral("CREATE TABLE HelpRefTest (SximaCode INTEGER)"));
    run(QStringLiteral("INSERT INTO HelpRefTest (SximaCode) VALUES (1)"));
    // Each use is a table, a column and a further text, left empty here. The explicit QVariant
    // keeps the inner list as a single element; without it the braces could be read as a copy,
    // which would lose one level of nesting.
    const QVariantList uses{
        QVariant(QVariantList{QStringLiteral("HelpRefTest"), QStringLiteral("SximaCode"), QString()})};
    auto w = open(uses);
    for (const char* code : {"1", "2"}) {
        SCOPED_TRACE(code);
        type(edit(*w, "SLEF_CODE"), QLatin1String(code));
        click(*w, "NEWLISTBUTTON");
        // The two codes meet different boxes. Code 1 is in HelpRefTest, so Delete is refused with
        // a message to acknowledge; code 2 is unused and gets the usual question, answered Yes.
        expectModal(clickButton(QLatin1String(code) == QLatin1String("1") ? QMessageBox::Ok
                                                                          : QMessageBox::Yes));
        click(*w, "DELETEBUTTON");
    }
    // The first box shown belongs to code 1; the last one would be the delete question for code 2.
    EXPECT_TRUE(testenv::shownModals().first().contains(
        QString::fromUtf8("Υπάρχουν συνδεδεμένες πληροφορίες")))
        << testenv::shownModals().first().toStdString();
    EXPECT_EQ(column(QStringLiteral("Sxima"), QStringLiteral("BaName")),
              QStringList{QString::fromUtf8("ΑΛΦΑ")});
}

HELPFILES_SERVERS(SqlFindHelpFiles);

} // namespace
