// Ctrl+PgDown and Ctrl+PgUp move between a window's pages from every kind of
// control, a header field above the pages included, and never change the
// value or the row of the control that has the focus.
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

#include "controls/RightSle.h"
#include "fields/FieldCatalogue.h"
#include "framework/VeltoTabWidget.h"
#include "framework/VeltoWindow.h"
#include "grid/ArrayServer.h"
#include "grid/GridProfile.h"
#include "grid/VeltoBBrowser.h"

namespace {

// Three pages share one window: the first holds a control of each kind under test, the second
// nests a tab widget, and the third is a bare line edit. HEADER is declared on the window itself
// and so stays visible whichever page is shown.
struct PagedWindow {
    PagedWindow()
    {
        // The default member initializer has already created area when this body runs, although
        // the member is declared further down.
        shell.setCentralWidget(area);
        shell.resize(1000, 800);
        shell.show();
        window = new VELTOWINDOW;
        window->declareControls({{QStringLiteral("HEADER"), ControlKind::Text, {QStringLiteral("Επώνυμο")}}});
        auto* first = new QWidget;
        auto* form = new QFormLayout(first);
        combo = new QComboBox;
        combo->addItems({QStringLiteral("ΑΓΝΩΣΤΟ"), QStringLiteral("ΝΑΙ"), QStringLiteral("ΟΧΙ")});
        spin = new QSpinBox;
        spin->setRange(0, 500);
        // 80 lies away from both ends of the range, so a page key taken as a step would show in
        // either direction.
        spin->setValue(80);
        date = new RIGHTSLE;
        date->setFieldSpec(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
        date->setText(QStringLiteral("01-03-2024"));
        line = new QLineEdit(QStringLiteral("Μετφορμίνη 850"));
        list = new QListWidget;
        list->addItems({QStringLiteral("Μετφορμίνη 850"), QStringLiteral("Γλικλαζίδη"), QStringLiteral("Σιταγλιπτίνη")});
        // Without a current row currentItem() is null, and the list case of the first test
        // dereferences it.
        list->setCurrentRow(0);
        grid = new VELTOBBROWSER;
        grid->SETDATAPROFILE(
            std::make_shared<VELTOARRAYSERVER>(QList<ArrayField>{{"DName", QLatin1Char('C')}},
                                               QList<QVariantList>{{"ΑΛΦΑ"}, {"ΒΗΤΑ"}, {"ΓΑΜΜΑ"}}),
            {GridColumnProfile(QStringLiteral("Όνομα"), QStringLiteral("DName"), 20)});
        grid->setCurrentRecord(0);
        for (QWidget* control : std::initializer_list<QWidget*>{combo, spin, date, line, list, grid})
            form->addRow(control);
        // A page with tabs of its own, as the treatment page has.
        auto* second = new QWidget;
        subTabs = new QTabWidget;
        subCombo = new QComboBox;
        subCombo->addItems({QString(), QStringLiteral("Μετφορμίνη 850"), QStringLiteral("Γλικλαζίδη")});
        // The middle entry has a neighbour on each side, so a page key that reached the combo box
        // would change its text either way.
        subCombo->setCurrentIndex(1);
        subTabs->addTab(subCombo, QStringLiteral("Αντιδιαβητικά"));
        subTabs->addTab(new QLineEdit, QStringLiteral("Ινσουλίνες"));
        (new QFormLayout(second))->addRow(subTabs);
        tabs = window->tabs();
        tabs->addTab(first, QStringLiteral("ID1"));
        tabs->addTab(second, QStringLiteral("ID2"));
        tabs->addTab(new QLineEdit, QStringLiteral("Θεραπεία"));
        showDataWindow(window, area);
        // A control reports hasFocus() only inside the active window, so the shell is activated
        // before a test sets the focus.
        QApplication::setActiveWindow(&shell);
    }
    QMainWindow shell;
    QMdiArea* area = new QMdiArea;
    VELTOWINDOW* window;
    VeltoTabWidget* tabs;
    QComboBox* combo;
    QSpinBox* spin;
    RIGHTSLE* date;
    QLineEdit* line;
    QListWidget* list;
    VELTOBBROWSER* grid;
    QTabWidget* subTabs;
    QComboBox* subCombo;
};

TEST(PageKeys, CtrlPgDownAndPgUpMoveThePagesFromEveryControlAndChangeNoValue)
{
    PagedWindow w;
    // The lambdas read the control when called, which lets one case compare before and after. The
    // line edit appends its cursor position because a moved cursor leaves the text alone: with the
    // cursor at the end the value reads "Μετφορμίνη 85014".
    const struct {
        const char* kind;
        QWidget* control;
        std::function<QString()> value;
    } cases[] = {
        {"combo box", w.combo, [&] { return w.combo->currentText(); }},
        {"spin box", w.spin, [&] { return w.spin->text(); }},
        {"date edit", w.date, [&] { return w.date->text(); }},
        {"line edit", w.line, [&] { return w.line->text() + QString::number(w.line->cursorPosition()); }},
        {"list", w.list, [&] { return w.list->currentItem()->text(); }},
        {"grid", w.grid, [&] { return QString::number(w.grid->currentRecord()); }},
        {"header field", w.window->control(QStringLiteral("HEADER")), [] { return QString(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        w.tabs->setCurrentIndex(0);
        c.control->setFocus();
        // Ends the test here if the control could not take the focus, since the page checks would
        // then say nothing about that control.
        ASSERT_TRUE(c.control->hasFocus());
        const QString before = c.value();
        QTest::keyClick(c.control, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(w.tabs->currentIndex(), 1) << "the next page";
        EXPECT_EQ(c.value(), before) << "the value stays";
        // The first key left page 1 showing, from where Page Up would lead to 0. Starting again at
        // 0 makes it wrap to 2, the last of the three pages. The focus is set again because a
        // control on a hidden page loses it.
        w.tabs->setCurrentIndex(0);
        c.control->setFocus();
        QTest::keyClick(c.control, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(w.tabs->currentIndex(), 2) << "round to the last page";
        EXPECT_EQ(c.value(), before);
    }
}

TEST(PageKeys, OnAPageWithTabsOfItsOwnTheyMoveThoseTabs)
{
    PagedWindow w;
    // Page 1 is the one with the nested tabs. The inner index goes from 0 to 1 while the window's
    // own index stays at 1.
    w.tabs->setCurrentIndex(1);
    w.subCombo->setFocus();
    QTest::keyClick(w.subCombo, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.subTabs->currentIndex(), 1);
    EXPECT_EQ(w.tabs->currentIndex(), 1) << "the window's page stays";
    EXPECT_EQ(w.subCombo->currentText(), QStringLiteral("Μετφορμίνη 850"));
}

// A page that may not be left keeps the keys from leaving it, as it keeps a click.
TEST(PageKeys, APageThatRefusesToBeLeftStays)
{
    PagedWindow w;
    int asked = 0;
    // Returning false refuses the move. The counter separates a key that asked and was refused
    // from one that never reached the check, as both leave the index at 0.
    w.tabs->setLeaveCheck([&](int) {
        ++asked;
        return false;
    });
    w.combo->setFocus();
    QTest::keyClick(w.combo, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.tabs->currentIndex(), 0);
    // A refused key must not fall through to the combo box either, where Page Down would pick a
    // later entry.
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("ΑΓΝΩΣΤΟ"));
}

} // namespace
