// What every data window does with its controls (first focus, date range on
// leaving a date, view-mode look, "any values", button pictures), the modal
// run's menu and event filtering, and the grid events a window may take over.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "common/Typing.h"
#include "controls/RightSle.h"
#include "fields/FieldCatalogue.h"
#include "core/SystemFunctions.h"
#include "framework/ControlAdditions.h"
#include "framework/ModalMessageFilter.h"
#include "framework/SqlPageWindow.h"
#include "framework/VeltoDialog.h"
#include "framework/VeltoWindow.h"
#include "grid/VeltoBBrowser.h"

namespace {

// One list with each kind of control the tests need. Code stands before Name, which the
// first-focus test relies on, and Title is the caption that must stay untouched by enabling,
// disabling and value checks.
QList<ControlSpec> personControls() {
    return {{QStringLiteral("Title"), ControlKind::Label, {QStringLiteral("Στοιχεία")}},
            {QStringLiteral("Code"), ControlKind::Text, {QStringLiteral("Κωδικός")}, QStringLiteral("Code")},
            {QStringLiteral("Name"), ControlKind::Text, {QStringLiteral("Όνομα")}, QStringLiteral("Name")},
            {QStringLiteral("Born"), ControlKind::Date, {QStringLiteral("Γέννηση")}, QStringLiteral("Born")},
            {QStringLiteral("Visits"), ControlKind::Number, {QStringLiteral("Επισκέψεις")}, QStringLiteral("Visits")},
            {QStringLiteral("Active"), ControlKind::Check, {QStringLiteral("Ενεργός")}, QStringLiteral("Active")}};
}

// A data window built from the list above, so that tests can reach its controls by name.
class PersonWindow : public VELTOWINDOW {
    Q_OBJECT
public:
    PersonWindow() { declareControls(personControls()); }
    // The default type fits the text, date and number edits; the tick box and the caption need
    // theirs named. The cast gives null for a control of another class, and the tests use the
    // result without checking it.
    template <typename T = QLineEdit> T* get(const char* name) const {
        return qobject_cast<T*>(control(QString::fromLatin1(name)));
    }
};

// Shows a window in a shell the way the program does.
struct Shell {
    // Both members exist before this body runs, so the area can be handed over at once. The main
    // window owns it from then on.
    Shell() {
        main.setCentralWidget(area);
        main.resize(1024, 768);
        main.show();
        main.activateWindow();
        // The result is kept because a constructor cannot use ASSERT. Tests that depend on the
        // keyboard focus check it first, as focus is not given to widgets of an inactive window.
        active = QTest::qWaitForWindowActive(&main);
    }
    bool active = false;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
};

TEST(DataWindowControls, TheFirstEnabledEditTakesTheFocus) {
    Shell shell;
    auto* w = new PersonWindow;
    // With Code out of the way, the focus has to skip it and land on Name.
    w->get("Code")->setEnabled(false);
    shell.area->addSubWindow(w);
    w->show();
    ASSERT_TRUE(shell.active);
    w->SETINITIALFOCUS();
    EXPECT_EQ(QApplication::focusWidget(), w->get("Name"));

    // A window with nothing to edit leaves the focus where it was.
    auto* captions = new VELTOWINDOW;
    captions->declareControls({{QStringLiteral("Only"), ControlKind::Label, {QStringLiteral("x")}}});
    shell.area->addSubWindow(captions);
    captions->show();
    // Showing the second window may have moved the focus, so it is put back before the call that
    // must leave it alone.
    w->get("Name")->setFocus();
    captions->SETINITIALFOCUS();
    EXPECT_EQ(QApplication::focusWidget(), w->get("Name"));
}

// A date that the program cannot store is emptied when the user leaves the
// edit, and told; a date that does not exist is told and stays as typed for
// its correction. Either way the edit takes the focus back. So in the plain
// date edit of a window's controls and in the field edit of a date, typed or
// pasted.
TEST(DataWindowControls, ADateThatCannotBeStoredIsEmptiedOnLeavingAndOneThatDoesNotExistKept) {
    Shell shell;
    auto* w = new PersonWindow;
    auto* seen = new RIGHTSLE(w);
    seen->setFieldSpec(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
    // The field edit is built by hand and registered as a date, so it is found by name like the
    // declared controls and goes through the same loop.
    w->controls().add({QStringLiteral("Seen"), ControlKind::Date, {QStringLiteral("Επίσκεψη")}}, w, seen);
    shell.area->addSubWindow(w);
    w->show();
    ASSERT_TRUE(shell.active);
    struct Case {
        const char* typed;
        const char* told; // the message's start; none: the date is taken
        // Whether the edit must be empty afterwards; a message alone does not decide that, since
        // an impossible date is told but kept.
        bool emptied;
    };
    const char* range = "Προσοχή...: Η ημερομηνία πρέπει να είναι από 01-01-1753 έως 31-12-7900 : ";
    const char* impossible = "Προσοχή...: Μη αποδεκτή ημερομηνία : ";
    // The first four cases sit on both sides of each limit: 31-12-1752 is refused and 01-01-1753
    // taken, 31-12-7900 taken and 01-01-7901 refused. 29-02-2000 is a real leap day, and an empty
    // edit is left without a message.
    const Case cases[] = {{"31-12-1752", range, true},       {"01-01-1753", nullptr, false},
                          {"31-12-7900", nullptr, false},    {"01-01-7901", range, true},
                          {"31-02-2001", impossible, false}, {"29-02-2000", nullptr, false},
                          {"ab00zz9999", impossible, false}, {"", nullptr, false}};
    // Two edits, two ways of entry and eight cases make 32 rounds, less the two in which the field
    // edit would be given letters.
    for (const char* name : {"Born", "Seen"})
        for (const bool pasted : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(name) + (pasted ? " pasted " : " typed ") + c.typed);
                const QString typed = QString::fromLatin1(c.typed);
                QLineEdit* date = w->get(name);
                if (date == seen && typed.contains(u'a'))
                    continue; // the field edit's picture takes digits only
                date->setFocus();
                // The edit may still hold the previous round's date, such as 31-02-2001, which is
                // kept on purpose. Without clearing it the new text would mix with the old.
                date->selectAll();
                QTest::keyClick(date, Qt::Key_Delete);
                if (pasted)
                    testenv::pasteText(date, typed);
                else if (date == seen)
                    QTest::keyClicks(date, QString(typed).remove(u'-')); // the picture puts the dashes
                else
                    QTest::keyClicks(date, typed);
                // The answer has to be ready before the focus moves, because the message box waits
                // for its button once it is up.
                if (c.told)
                    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
                // The list of shown messages grows over the rounds, so each round compares against
                // its own starting count.
                const int before = testenv::shownModals().size();
                w->get("Name")->setFocus(); // the user leaves the date
                QApplication::processEvents(); // judged once the focus has settled
                if (c.told) {
                    ASSERT_EQ(testenv::shownModals().size() - before, 1);
                    // The whole text is compared: the fixed start followed by the date exactly as
                    // entered.
                    EXPECT_EQ(testenv::shownModals().last(), QString::fromUtf8(c.told) + typed);
                    EXPECT_EQ(QApplication::focusWidget(), date) << "back for its correction";
                } else {
                    EXPECT_EQ(testenv::shownModals().size(), before);
                    EXPECT_EQ(QApplication::focusWidget(), w->get("Name"));
                }
                // The field edit shows its picture even when empty, so blanks are removed and a
                // remaining pair of dashes counts as nothing. For the plain edit this changes
                // nothing, as its dates hold no blanks.
                const QString left = date->displayText().remove(u' ');
                EXPECT_EQ(left == QLatin1String("--") ? QString() : left, c.emptied ? QString() : typed);
                if (c.emptied)
                    EXPECT_TRUE(date->isModified()) << "the window writes the emptied date";
            }
    // A text or number edit is never judged as a date.
    QTest::keyClicks(w->get("Name"), QStringLiteral("01-01-1000"));
    w->get("Visits")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(w->get("Name")->text(), QStringLiteral("01-01-1000"));
}

TEST(DataWindowControls, ViewModeLookAndBackAgainLeavesCaptionsAlone) {
    PersonWindow w;
    // Taken before disabling, so the later comparison is with the caption's own colour and not
    // with a fixed one.
    const QColor captionColour = w.get<QLabel>("Title")->palette().color(QPalette::WindowText);
    w.DISABLEALLCONTROLS();
    for (const char* name : {"Code", "Born", "Visits"}) {
        EXPECT_FALSE(w.get(name)->isEnabled()) << name;
        // The palette of a widget answers for its current state, so this reads the colour shown
        // while disabled. After enabling, the same call reads the normal one.
        EXPECT_EQ(w.get(name)->palette().color(QPalette::Text), QColor(0, 0, 128)) << name;
    }
    EXPECT_FALSE(w.get<QCheckBox>("Active")->isEnabled());
    EXPECT_TRUE(w.get<QLabel>("Title")->isEnabled());
    EXPECT_EQ(w.get<QLabel>("Title")->palette().color(QPalette::WindowText), captionColour);

    w.ENABLEALLCONTROLS();
    EXPECT_TRUE(w.get("Code")->isEnabled());
    EXPECT_FALSE(w.get("Code")->isReadOnly());
    EXPECT_EQ(w.get("Code")->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_TRUE(w.get<QCheckBox>("Active")->isEnabled());
}

// A page on the window and a page nested in that page: disabling reaches all
// three, enabling gives each control back what disabling found.
TEST(DataWindowControls, AllControlsReachNestedWindowsAndComeBackAsFound) {
    PersonWindow w;
    auto* outer = new VELTOSQLPAGEWINDOW(&w);
    outer->POSTINIT({{QStringLiteral("Note"), ControlKind::Text, {QStringLiteral("Σημείωση")}, QStringLiteral("Note")},
                     {QStringLiteral("Fixed"), ControlKind::Text, {QStringLiteral("Σταθερό")}, QStringLiteral("Fixed")}});
    // The inner page has the outer one as its parent, so the window reaches it only by going
    // through the outer page.
    auto* inner = new VELTOSQLPAGEWINDOW(outer);
    inner->POSTINIT({{QStringLiteral("Test"), ControlKind::Text, {QStringLiteral("Εξέταση")}, QStringLiteral("Test")},
                     {QStringLiteral("Off"), ControlKind::Check, {QStringLiteral("Ανενεργό")}, QStringLiteral("Off")}});
    // What the windows set themselves before: a read-only edit, a disabled box, a disabled edit.
    SETREADONLY(w.get("Code"), true);
    qobject_cast<QLineEdit*>(outer->controls().widget(QStringLiteral("Fixed")))->setEnabled(false);
    inner->controls().widget(QStringLiteral("Off"))->setEnabled(false);
    // Read after the edit was made read-only, so the comparison at the end is with that look and
    // not with the normal one.
    const QColor codeColour = w.get("Code")->palette().color(QPalette::Text);

    w.DISABLEALLCONTROLS();
    // The loop needs a single element type, so the line edit is cast to the plain widget pointer
    // that the other two entries have.
    for (QWidget* control : {static_cast<QWidget*>(w.get("Name")), outer->controls().widget(QStringLiteral("Note")),
                             inner->controls().widget(QStringLiteral("Test"))}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_TRUE(qobject_cast<QLineEdit*>(control)->isReadOnly()) << control->objectName().toStdString();
    }
    // If this call recorded the states afresh, it would find the edits disabled and read-only, and
    // enabling would leave them so.
    w.DISABLEALLCONTROLS(); // twice: still what the first one found comes back

    w.ENABLEALLCONTROLS();
    for (QWidget* control : {static_cast<QWidget*>(w.get("Name")), outer->controls().widget(QStringLiteral("Note")),
                             inner->controls().widget(QStringLiteral("Test"))}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_FALSE(qobject_cast<QLineEdit*>(control)->isReadOnly()) << control->objectName().toStdString();
        // An edit that is enabled but has lost its focus policy could be reached neither by Tab
        // nor by a click.
        EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus) << control->objectName().toStdString();
    }
    EXPECT_TRUE(w.get("Code")->isReadOnly()) << "read-only before, read-only after";
    // Making the edit read-only had disabled it too, so both states have to come back.
    EXPECT_FALSE(w.get("Code")->isEnabled());
    EXPECT_EQ(w.get("Code")->palette().color(QPalette::Text), codeColour);
    EXPECT_FALSE(outer->controls().widget(QStringLiteral("Fixed"))->isEnabled());
    EXPECT_FALSE(inner->controls().widget(QStringLiteral("Off"))->isEnabled());
    EXPECT_TRUE(w.get<QCheckBox>("Active")->isEnabled());

    // Enabling with nothing disabled first opens every control, as before.
    w.ENABLEALLCONTROLS();
    // The first enabling used up the recorded states. With nothing recorded, this one opens even
    // the edit that came back read-only a moment ago.
    EXPECT_TRUE(w.get("Code")->isEnabled());
    EXPECT_FALSE(w.get("Code")->isReadOnly());
}

TEST(DataWindowControls, AnyValuesCountsEditsAndTicksButNotCaptions) {
    struct Case {
        const char* control;
        const char* text; // "tick" ticks the box
        bool any;
    };
    // Blanks in a text and a zero in a number count as no value; the first case touches no control
    // at all.
    for (const Case& c : {Case{nullptr, nullptr, false}, Case{"Name", "   ", false}, Case{"Name", "x", true},
                          Case{"Visits", "0", false}, Case{"Visits", "3", true}, Case{"Born", "05-01-1970", true},
                          Case{"Active", "tick", true}}) {
        // A new window for each case, so that no value is left from the one before.
        PersonWindow w;
        // The caption has text in all cases, so the ones expecting false also prove that captions
        // are not counted.
        w.get<QLabel>("Title")->setText(QStringLiteral("a caption with text"));
        // The control is tested first because the case without one has no text to compare either.
        if (c.control && qstrcmp(c.text, "tick") == 0)
            w.get<QCheckBox>(c.control)->setChecked(true);
        else if (c.control)
            w.get(c.control)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(w.AREANYVALUES(), c.any) << (c.control ? c.control : "none") << " " << (c.text ? c.text : "");
    }
}

TEST(DataWindowControls, OkAndCancelShowPicturesOtherButtonsKeepTheirCaptions) {
    VELTODIALOG d;
    // The name has blanks around it and mixed case, yet the button must be recognised as OK. It is
    // the name that counts: the Cancel button is found although its caption is Greek.
    QPushButton* ok = d.addButton(QStringLiteral(" okButton "), {QStringLiteral("OK")}, [] {});
    QPushButton* cancel = d.addButton(QStringLiteral("CANCELBUTTON"), {QStringLiteral("Άκυρο")}, [] {});
    QPushButton* other = d.addButton(QStringLiteral("PRINTBUTTON"), {QStringLiteral("Εκτύπωση")}, [] {});
    d.SETVELTOBUTTONS();
    EXPECT_TRUE(ok->text().isEmpty());
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_TRUE(cancel->text().isEmpty());
    EXPECT_EQ(other->text(), QStringLiteral("Εκτύπωση"));
    EXPECT_TRUE(other->icon().isNull());
}

TEST(DataDialog, ASubclassLaysOutItsOwnControlsAboveTheButtons) {
    VELTODIALOG d;
    QPushButton* ok = d.addButton(QStringLiteral("OKBUTTON"), {QStringLiteral("OK")}, [] {});
    auto* own = new QLineEdit;
    d.addBodyWidget(own);
    // Size and show come before the comparison, because positions mean something only once the
    // layout has run.
    d.resize(300, 200);
    d.show();
    EXPECT_EQ(own->window(), &d);
    EXPECT_LT(own->geometry().bottom(), ok->geometry().top());
}

TEST(ModalDataWindow, FilteredEvents) {
    Shell shell;
    auto* modal = new PersonWindow;
    auto* beside = new PersonWindow;
    shell.area->addSubWindow(modal);
    shell.area->addSubWindow(beside);
    modal->show();
    beside->show();
    // The box has no parent and is not shown; it serves as a target that lies outside the modal
    // window but must still get its clicks.
    QMessageBox box; // a dialog of its own opened from the modal window
    const auto press = [] {
        return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
    };
    // Releasing Alt by itself can move the focus to the menu bar, which is why it is dropped even
    // inside the modal window.
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    struct Case {
        QObject* target;
        QEvent* event;
        bool dropped;
        const char* what;
    };
    auto click = press();
    // The filter is asked directly and no event is sent. A press is dropped beside the modal
    // window and on the menu bar, but passes inside it and in another dialog. A letter passes even
    // beside, so the filter does not block the keyboard as a whole.
    for (const Case& c : {Case{modal->get("Name"), &altUp, true, "Alt released inside"},
                          Case{beside->get("Name"), &altUp, true, "Alt released beside"},
                          Case{modal->get("Name"), click.get(), false, "click inside"},
                          Case{beside->get("Name"), click.get(), true, "click beside"},
                          Case{shell.main.menuBar(), click.get(), true, "click on the menu bar"},
                          Case{&box, click.get(), false, "click in a dialog of its own"},
                          Case{beside->get("Name"), &letter, false, "a key beside"}})
        EXPECT_EQ(FILTERMESSAGE(c.target, c.event, modal), c.dropped) << c.what;
    // The search starts at a control deep inside a subwindow and must arrive at the main window
    // around it.
    EXPECT_EQ(GETSHELLWINDOWHANDLE(modal->get("Name")), &shell.main);
}

TEST(ModalDataWindow, TheMenuIsGreyedWhileItRunsAndComesBackAsFound) {
    Shell shell;
    QAction* file = shell.main.menuBar()->addAction(QStringLiteral("Αρχείο"));
    QAction* off = shell.main.menuBar()->addAction(QStringLiteral("Ήδη ανενεργό"));
    // One entry is greyed beforehand, to tell a true restoring of states from simply enabling the
    // whole menu.
    off->setEnabled(false);
    auto* beside = new PersonWindow;
    shell.area->addSubWindow(beside);
    beside->show();

    auto* modal = new VELTOMODALDATAWINDOW;
    shell.area->addSubWindow(modal);
    bool greyedMeanwhile = false;
    bool besideDisabled = false;
    // Set up before the window runs, because the call below does not return until it is closed.
    // The timer fires inside that run, notes the states and closes the window; without the close
    // the test would hang. Capturing locals by reference works since they outlive the run.
    QTimer::singleShot(0, modal, [&] {
        greyedMeanwhile = !file->isEnabled();
        besideDisabled = !beside->isEnabled();
        modal->close();
    });
    modal->SHOW(); // returns when the window is gone
    EXPECT_TRUE(greyedMeanwhile);
    EXPECT_TRUE(besideDisabled);
    EXPECT_TRUE(file->isEnabled());
    // Greyed before the run, so it must stay greyed after it.
    EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(beside->isEnabled());
}

// A window that takes over the caption click of its grids.
class OwnSortWindow : public VELTOWINDOW {
    Q_OBJECT
public:
    // Notes the column and answers true without calling the base class, so nothing of the standard
    // handling runs.
    bool CAPTIONCLICK(VELTOBBROWSER*, int modelColumn) override {
        clicked << modelColumn;
        return true;
    }
    QList<int> clicked;
};

TEST(GridEventsOfDataWindows, AWindowTakesOverTheCaptionClickOfItsGrid) {
    OwnSortWindow w;
    auto* grid = new VELTOBBROWSER(&w);
    int reloaded = 0;
    // Sorting would show itself through this reload, so the counter is the witness that none took
    // place.
    grid->setOwnerOperation(QStringLiteral("RELOAD"), [&] { ++reloaded; });
    grid->SSORT_RELOADMETHOD = QStringLiteral("RELOAD");
    // Sorting is switched on, as otherwise a count of zero would prove nothing about the window's
    // part in it.
    grid->LSORT_ENABLE = true;
    w.setWidget(grid);
    w.resize(400, 300);
    w.show();
    // The header's signal is raised directly, which spares the test from aiming a mouse click at a
    // column.
    Q_EMIT grid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(w.clicked, QList<int>{1});
    EXPECT_EQ(reloaded, 0) << "the grid did not sort by itself";
}

TEST(GridEventsOfDataWindows, StandardHandling) {
    // The standard handling is used on its own here, with a grid that belongs to no data window.
    GridEventOwner standard;
    VELTOBBROWSER grid;
    QString tip = QStringLiteral("caption tip");
    EXPECT_TRUE(standard.CELLTOOLTIP(&grid, GridEventOwner::GridArea::Caption, tip));
    // A caption's tip is emptied, while the tip of a cell below passes through unchanged.
    EXPECT_TRUE(tip.isEmpty());
    tip = QStringLiteral("cell tip");
    standard.CELLTOOLTIP(&grid, GridEventOwner::GridArea::Cell, tip);
    EXPECT_EQ(tip, QStringLiteral("cell tip"));

    // A double click on the selector while another control has the focus
    // resets nothing (no question is asked).
    Shell shell;
    auto* w = new PersonWindow;
    shell.area->addSubWindow(w);
    w->show();
    ASSERT_TRUE(shell.active);
    // The focus has to be on a control other than the grid, as that is the condition under which
    // the double click does nothing.
    w->get("Name")->setFocus();
    grid.LREGISTRYMODE = true;
    EXPECT_TRUE(standard.SELECTORDOUBLECLICK(&grid));
    // Compared with zero and not with an earlier count, so the list of messages must be empty when
    // the test starts.
    EXPECT_EQ(testenv::shownModals().size(), 0);
    // An unsorted grid's caption click answers true and changes nothing.
    EXPECT_TRUE(standard.CAPTIONCLICK(&grid, 0));
    EXPECT_TRUE(grid.CSORT_ORDERBY.isEmpty());
}

TEST(ControlAdditions, TheFontsCharacterSetTakesNumbersOnly) {
    VELTOFONT font;
    EXPECT_EQ(font.charset(), 1);
    struct Case {
        QVariant value;
        int charset;
    };
    // One font goes through all cases, so each builds on the one before: 161 is taken, the text
    // 162 leaves it at 161, the number 162.0 changes it, nil leaves 162 and the last sets 1.
    for (const Case& c : {Case{161, 161}, Case{QStringLiteral("162"), 161}, Case{162.0, 162}, Case{QVariant(), 162},
                          Case{qint64(1), 1}}) {
        // The call hands back the value it was given, even one it did not take, so the result does
        // not tell whether the set changed.
        EXPECT_EQ(font.CHARSET(c.value), c.value);
        EXPECT_EQ(font.charset(), c.charset) << c.value.toString().toStdString();
    }
}

} // namespace

#include "DataWindowTest.moc"
