// The value-range editor driven as a user, on SQLite and PostgreSQL: the list
// searched by label, a range opened, its limits typed and saved or refused,
// the value-range list reloaded whenever the edit window closes.
#include <QHeaderView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <array>
#include <memory>

#include "clinical/ValueRangeEditor.h"
#include "clinical/ValueRangeList.h"
#include "clinical/ValueRanges.h"
#include "common/KeptRuntimeFormat.h"
#include "common/TestEnv.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "menus/menu/VeltoMenu.h"
#include "patients/PatientsDbFixture.h"

namespace {

using Limits = std::array<double, 4>; // permitted from, up to, normal from, up to

// Fixture for the editor tests: a database from PatientsDbFixture with four ranges of its own, and
// the list window open in an MDI area. Tests drive the windows and then compare two places:
// stored() reads the row in FiValues, listed() reads the value-range list in memory.
class ValueRangeEditor : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Replaces the activity logger with one that reports success and records nothing; TearDown
        // puts an empty one in its place.
        setRecordActivityLogger([](int, const QString&, qint64, const QString&) { return true; });
        PREPAREVALIDVALUESARRAY();
        weight = addRange("KLIN", "Βάρος", "KVAROS");
        pulse = addRange("KLIN", "Σφίξεις/1", "KSFIXI");
        sugar = addRange("EXET", "Σ.ν", "EXSN");
        afterMeal = addRange("EXET", "Σ.μ.γ.", "EXSMG");
        area = std::make_unique<QMdiArea>();
        area->resize(1280, 1024);
        area->show();
        area->activateWindow();
        // QApplication::focusWidget() gives null while no window of the program is active, so the
        // tests that check focus depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        // Created after the four rows are inserted, because the tests expect to find them in the
        // list as it stands at opening.
        find = new DWFINDVALUES;
        showDataWindow(find, area.get());
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there is no area yet. The windows go
        // first, then the area, then the registry of open windows; the base fixture is torn down
        // last.
        if (area)
            for (QMdiSubWindow* sub : area->subWindowList())
                delete sub;
        area.reset();
        AppOpenWindowsRegistry.clear();
        PREPAREVALIDVALUESARRAY();
        setRecordActivityLogger({});
        PatientsDbFixture::TearDown();
    }

    // Inserts a range without limits and returns its Id. The Id is read back by field name, so a
    // name must not be used twice. Labels are Greek and pass as UTF-8; section and field are plain
    // ASCII.
    static qint64 addRange(const char* section, const char* label, const char* field)
    {
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("INSERT INTO FiValues (VSection, VLabel, VFldName) VALUES (?, ?, ?)"),
                               {QString::fromLatin1(section), QString::fromUtf8(label), QString::fromLatin1(field)}));
        st.closeCursor();
        // The commit follows reads as well as writes in these helpers, so no transaction stays
        // open into the next step of a test.
        appSqlConnection()->commit();
        odbc::Statement key(*appSqlConnection());
        EXPECT_TRUE(key.execute(QStringLiteral("SELECT Id FROM FiValues WHERE VFldName = ?"), {QString::fromLatin1(field)}) &&
                    key.next());
        const qint64 id = key.getInt64(0);
        key.closeCursor();
        appSqlConnection()->commit();
        return id;
    }
    // Gives -1 when the statement fails or returns no row, a number that COUNT(*) cannot yield.
    static qint64 count(const QString& sql)
    {
        odbc::Statement st(*appSqlConnection());
        const qint64 n = st.execute(sql) && st.next() ? st.getInt64(0) : -1;
        st.closeCursor();
        appSqlConnection()->commit();
        return n;
    }
    // The limits the value-range list holds for a field now.
    static Limits listed(const char* field)
    {
        // Positions count from 1 and 0 means not found, hence the -1 for the index below. A
        // missing field gives four times -1, which stays distinct from a range whose limits are
        // all 0.
        const int position = FINDVALUERANGE(QString::fromLatin1(field));
        if (position == 0)
            return {-1, -1, -1, -1};
        const ValueRangeEntry entry = valueRangeList().at(position - 1);
        return {entry.validFrom, entry.validUpto, entry.normalFrom, entry.normalUpto};
    }
    // Reads the limits from the table itself, past the windows and the list in memory. The columns
    // are selected in the order of Limits; four times -1 means that no row was read.
    static Limits stored(qint64 id)
    {
        odbc::Statement st(*appSqlConnection());
        Limits limits{-1, -1, -1, -1};
        if (st.execute(QStringLiteral("SELECT VVldFrom, VVldUpto, VNrmFrom, VNrmUpto FROM FiValues WHERE Id = ?"), {id}) &&
            st.next())
            for (int i = 0; i < 4; ++i)
                limits[size_t(i)] = st.getDouble(i);
        st.closeCursor();
        appSqlConnection()->commit();
        return limits;
    }

    // The button must be visible, so a hidden one fails here instead of being clicked unseen. A
    // failed ASSERT leaves this helper, not the test that called it.
    static void click(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b && b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void type(QWidget* window, const char* name, const QString& text)
    {
        auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        // Clears the field first, so the text typed replaces the old value instead of joining it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Key by key, Greek letters included.
        for (QChar c : text) {
            // The character travels as the text of the event and the key code stays unknown, so
            // Greek letters and digits go the same way.
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void search(const QString& text)
    {
        type(find, "SF_NAME", text);
        click(find, "SEARCHBUTTON");
    }
    // The labels come in grid order, so an index in this list is also the grid's row number;
    // edit() relies on that. They are trimmed to compare equal to plain literals.
    QStringList listedLabels() const
    {
        QStringList labels;
        for (int row = 0; row < find->grid()->knownRows(true); ++row)
            labels << find->grid()->fieldValue(row, QStringLiteral("VLabel")).toString().trimmed();
        return labels;
    }
    // Selects the listed range of that label and clicks Edit: the edit window it opened.
    DWMAINVALUES* edit(const QString& label)
    {
        // With equal labels the first row is taken. A label that is not listed gives -1 and marks
        // the test as failed, but does not stop it here.
        const int row = int(listedLabels().indexOf(label));
        EXPECT_GE(row, 0) << label.toStdString();
        find->grid()->setCurrentRecord(row);
        click(find, "EditButton");
        // A closed window can stay in the area until its deferred deletion runs, so hidden ones
        // are passed over. The first visible editor is returned, which is clear as long as a test
        // keeps one open; null means that none opened.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* window = qobject_cast<DWMAINVALUES*>(sub); window && window->isVisible())
                return window;
        return nullptr;
    }
    void typeLimits(DWMAINVALUES* window, const Limits& limits)
    {
        // Same order as Limits, since the loop pairs names and values by index.
        const char* names[] = {"VVLDFROM", "VVLDUPTO", "VNRMFROM", "VNRMUPTO"};
        // QString::number writes 200.0 as "200", so whole limits are typed without a decimal sign.
        // It keeps six significant digits; a longer limit would be typed rounded.
        for (int i = 0; i < 4; ++i)
            type(window, names[i], QString::number(limits[size_t(i)]));
    }

    std::unique_ptr<QMdiArea> area;
    // Not deleted on its own: it goes with the area's subwindows in TearDown.
    DWFINDVALUES* find = nullptr;
    // Ids of the rows that SetUp inserted, used to read a row back and to check window titles.
    qint64 weight = 0, pulse = 0, sugar = 0, afterMeal = 0;
};

} // namespace

TEST_P(ValueRangeEditor, SearchOpenTypeAndOkWritesTheLimitsAndReloadsTheList)
{
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Αρχείο Τιμών"));
    EXPECT_EQ(find->findChild<QPushButton*>(QStringLiteral("SEARCHBUTTON"))->text(),
              QStringLiteral("Αναζήτηση από Ονομα Πεδίου"));
    // Both buttons exist but are hidden; a new range is made through the window's menu instead.
    EXPECT_FALSE(find->findChild<QPushButton*>(QStringLiteral("NewButton"))->isVisible());
    EXPECT_FALSE(find->findChild<QPushButton*>(QStringLiteral("DeleteButton"))->isVisible());
    // Every range is listed at opening, by label; the measured fields the
    // table lacked got their rows, so all 45 can be edited.
    const QStringList atOpening = listedLabels();
    // No caption of the list is cut.
    const QHeaderView* header = find->findChild<VELTOBBROWSER*>(QStringLiteral("LIST"))->horizontalHeader();
    // The size hint is the width a caption needs, so a section narrower than its hint would cut
    // the text.
    for (int c = 0; c < header->count(); ++c)
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
    EXPECT_EQ(atOpening.size(), 45);
    for (const QString& label : {QStringLiteral("Βάρος"), QStringLiteral("Σ.μ.γ."), QStringLiteral("Σ.ν"),
                                 QStringLiteral("Σφίξεις/1"), QStringLiteral("HbA1C")})
        EXPECT_TRUE(atOpening.contains(label)) << label.toStdString();
    // The leading blanks must not count. "Σ." matches the start of two labels, while "Σφίξεις/1"
    // stays out because its second character is not a dot.
    search(QStringLiteral("  Σ."));
    ASSERT_EQ(listedLabels(), (QStringList{QStringLiteral("Σ.μ.γ."), QStringLiteral("Σ.ν")}));

    DWMAINVALUES* window = edit(QStringLiteral("Σ.ν"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Σ.ν #%1 - Μεταβολή").arg(sugar));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("XVSECTION"))->text(), QStringLiteral("Εξετάσεις"));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("VLABEL"))->text(), QStringLiteral("Σ.ν"));
    // It opens on the first limit with the limit selected: the first key typed
    // replaces it (a key at the end of "0.0000" would find no room).
    auto* first = window->findChild<QLineEdit*>(QStringLiteral("VVLDFROM"));
    EXPECT_TRUE(first->hasSelectedText());
    EXPECT_EQ(first->selectedText(), first->text());
    QTest::sendKeyEvent(QTest::Press, first, Qt::Key_7, QStringLiteral("7"), Qt::NoModifier);
    EXPECT_EQ(first->text().trimmed(), QStringLiteral("7") + AppRuntime.decimalSeparator + QStringLiteral("0000"));
    // Edit of the same range again brings the open window forward.
    EXPECT_EQ(edit(QStringLiteral("Σ.ν")), window);
    // edit() returns the first visible editor, which alone would not show that a second one had
    // opened; the count does.
    int editors = 0;
    for (QMdiSubWindow* sub : area->subWindowList())
        editors += qobject_cast<DWMAINVALUES*>(sub) ? 1 : 0;
    EXPECT_EQ(editors, 1);
    typeLimits(window, {50, 200, 60, 100});
    click(window, "OKButton");
    // Deletion of the closed window is deferred. It is forced here because the count of subwindows
    // below would otherwise still include the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(stored(sugar), (Limits{50, 200, 60, 100}));
    EXPECT_EQ(stored(afterMeal), (Limits{0, 0, 0, 0})) << "no other row changes";
    EXPECT_EQ(area->subWindowList().size(), 1) << "the edit window closed";
    // The value-range list was reloaded: the next value typed meets the new limits.
    EXPECT_EQ(listed("EXSN"), (Limits{50, 200, 60, 100}));
    // A bare line edit is enough: its object name ties it to the range of that field.
    QLineEdit sugarEdit;
    sugarEdit.setObjectName(QStringLiteral("EXSN"));
    // 150 lies within the permitted 50 to 200 but above the normal 100, and is still accepted
    // without a message. 201 exceeds the permitted limit and is refused.
    sugarEdit.setText(QStringLiteral("150"));
    EXPECT_TRUE(CHECKVALUERANGE(&sugarEdit, true));
    sugarEdit.setText(QStringLiteral("201"));
    // The answer is arranged before the call, because the message box runs inside it and waits
    // there.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(CHECKVALUERANGE(&sugarEdit, true));
    // The list shows the saved limits.
    const int row = int(listedLabels().indexOf(QStringLiteral("Σ.ν")));
    EXPECT_DOUBLE_EQ(find->grid()->fieldValue(row, QStringLiteral("VVldUpto")).toDouble(), 200);

    // Exit without saving reloads too: a limit another workstation stored is seen.
    run(QStringLiteral("UPDATE FiValues SET VVldFrom = 5, VVldUpto = 9 WHERE Id = ?"), {afterMeal});
    window = edit(QStringLiteral("Σ.μ.γ."));
    ASSERT_TRUE(window);
    click(window, "CancelButton");
    EXPECT_EQ(listed("EXSMG"), (Limits{5, 9, 0, 0}));
}

// By keys alone, as the field edits take them: a limit typed 10 shows its
// four decimals, Down and Up move between the limits, and Return in a limit
// presses OK, the default button: the row holds what was typed.
TEST_P(ValueRangeEditor, LimitsTypedByKeysShowTheirDecimalsAndReturnPressesOk)
{
    // Created before SETGREEKFORMAT changes the runtime format that the whole program shares, and
    // kept alive to the end of the test.
    const testenv::KeptRuntimeFormat format;
    SETGREEKFORMAT();
    DWMAINVALUES* window = edit(QStringLiteral("Βάρος"));
    ASSERT_TRUE(window);
    // Asked anew at each step, since the arrow keys move the focus and a stored pointer would
    // still name the old field.
    const auto focused = [] { return QApplication::focusWidget(); };
    ASSERT_TRUE(focused());
    ASSERT_EQ(focused()->objectName(), QStringLiteral("VVLDFROM"));
    const auto limit = [window](const char* name) {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name))->text().trimmed();
    };
    QTest::keyClicks(focused(), QStringLiteral("10"));
    EXPECT_EQ(limit("VVLDFROM"), QStringLiteral("10,0000"));
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("VVLDUPTO"));
    QTest::keyClicks(focused(), QStringLiteral("200,5"));
    EXPECT_EQ(limit("VVLDUPTO"), QStringLiteral("200,5000"));
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClicks(focused(), QStringLiteral("20"));
    // Up and then Down twice passes over fields already filled; the row checked at the end shows
    // that they kept their values.
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("VVLDUPTO"));
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("VNRMUPTO"));
    // Typed with a point and shown with a comma, while 200,5 above was typed with a comma: the
    // limits take both signs.
    QTest::keyClicks(focused(), QStringLiteral("150.25"));
    EXPECT_EQ(limit("VNRMUPTO"), QStringLiteral("150,2500"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area->subWindowList().size(), 1) << "OK closed the edit window";
    // Normal 20 to 150.25 lies within permitted 10 to 200.5, so OK has nothing to refuse.
    EXPECT_EQ(stored(weight), (Limits{10, 200.5, 20, 150.25}));
}

TEST_P(ValueRangeEditor, OkRefusesNormalLimitsOutsideThePermittedRangeAndReversedLimits)
{
    const QString outFrom = QStringLiteral("Προσοχή: Η φυσιολογική τιμή < Από > είναι εκτός των επιτρεπτών ορίων");
    const QString outUpto = QStringLiteral("Προσοχή: Η φυσιολογική τιμή < Εως > είναι εκτός των επιτρεπτών ορίων");
    const QString reversedPermitted =
        QStringLiteral("Προσοχή: Η επιτρεπτή τιμή < Από > είναι μεγαλύτερη από την επιτρεπτή τιμή < Εως >");
    const QString reversedNormal =
        QStringLiteral("Προσοχή: Η φυσιολογική τιμή < Από > είναι μεγαλύτερη από τη φυσιολογική τιμή < Εως >");
    struct Case {
        Limits typed;
        QString message; // empty: saved
        const char* focus;
    };
    // Equal bounds count as inside: 50 to 200 within 50 to 200 is saved, 49 or 201 is refused.
    // With both outside, From is reported. Reversed permitted limits are reported before the
    // normal ones are compared with them: 200 to 50 gives that message although 60 is below 200.
    // With a permitted From of 0, normal limits of 500 to 900 are saved despite the 200, but
    // reversed normal limits, 5 to 0, are still refused.
    const QList<Case> cases{
        {{50, 200, 50, 200}, {}, nullptr},
        {{50, 200, 49, 100}, outFrom, "VNRMFROM"},
        {{50, 200, 60, 201}, outUpto, "VNRMUPTO"},
        {{50, 200, 49, 201}, outFrom, "VNRMFROM"},
        {{0, 200, 500, 900}, {}, nullptr},
        {{200, 50, 60, 100}, reversedPermitted, "VVLDFROM"},
        {{50, 200, 100, 60}, reversedNormal, "VNRMFROM"},
        {{0, 0, 0, 0}, {}, nullptr},
        {{0, 0, 5, 0}, reversedNormal, "VNRMFROM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed[0] << " " << c.typed[1] << " " << c.typed[2] << " " << c.typed[3]);
        // Read anew for each case, as the cases share one row: the second case, refused, must
        // leave the 50, 200, 50, 200 that the first one saved.
        const Limits before = stored(weight);
        DWMAINVALUES* window = edit(QStringLiteral("Βάρος"));
        ASSERT_TRUE(window);
        typeLimits(window, c.typed);
        // The record of shown messages grows through the test, so a case is judged by the
        // difference: none when saved, one when refused.
        const qsizetype shown = testenv::shownModals().size();
        if (!c.message.isEmpty())
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(window, "OKButton");
        if (c.message.isEmpty()) {
            EXPECT_EQ(stored(weight), c.typed);
            EXPECT_EQ(testenv::shownModals().size(), shown);
            EXPECT_EQ(listed("KVAROS"), c.typed) << "the list follows the saved row";
            continue;
        }
        ASSERT_EQ(testenv::shownModals().size(), shown + 1);
        EXPECT_EQ(testenv::shownModals().last(), c.message);
        EXPECT_TRUE(window->isVisible()) << "the window stays open";
        EXPECT_EQ(QApplication::focusWidget(), window->findChild<QLineEdit*>(QString::fromLatin1(c.focus)));
        EXPECT_EQ(stored(weight), before) << "nothing written";
        EXPECT_EQ(listed("KVAROS"), before) << "the list keeps the stored limits";
        // Closes the refused window. Left open, it would be brought forward by the next edit()
        // with its rejected entries.
        click(window, "CancelButton");
        EXPECT_EQ(stored(weight), before);
    }
}

TEST_P(ValueRangeEditor, SectionAndLabelAreShownButNotEditableAndTheFieldNameNotAtAll)
{
    run(QStringLiteral("UPDATE FiValues SET VSection = 'XXXX' WHERE Id = ?"), {afterMeal});
    // An empty search lists the ranges again after the direct change to the table, including the
    // label opened next.
    search(QString());
    DWMAINVALUES* window = edit(QStringLiteral("Σφίξεις/1"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("XVSECTION"))->text(), QStringLiteral("Κλινική Εικόνα"));
    for (const char* name : {"XVSECTION", "VLABEL"}) {
        auto* shown = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_TRUE(shown->isReadOnly()) << name;
        // Either being disabled or refusing focus is enough to keep the user out of the field.
        EXPECT_FALSE(shown->isEnabled() && shown->focusPolicy() != Qt::NoFocus) << name;
        // Sent straight to the field, past the question of focus; the label compared below must be
        // unchanged.
        QTest::keyClicks(shown, QStringLiteral("ZZ"));
    }
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("VLABEL"))->text(), QStringLiteral("Σφίξεις/1"));
    // Nothing on the window shows the field name, nor is any control named after it.
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("VFLDNAME")));
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        EXPECT_NE(edit->text(), QStringLiteral("KSFIXI")) << edit->objectName().toStdString();
    for (QLabel* label : window->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("KSFIXI")));
    // OK without a change is accepted and leaves the four zeros as they were.
    click(window, "OKButton");
    EXPECT_EQ(stored(pulse), (Limits{0, 0, 0, 0}));

    // A section that is neither clinical picture nor examinations shows nothing.
    window = edit(QStringLiteral("Σ.μ.γ."));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("XVSECTION"))->text(), QString());
    click(window, "CancelButton");
}

TEST_P(ValueRangeEditor, TheMenusNewMakesARowOfDefaultsThatExitRemovesAgain)
{
    // Counted after the list window opened, so rows made at its opening are already included.
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM FiValues"));
    ASSERT_TRUE(find->MENU);
    QAction* item = find->MENU->ITEMACTION(QStringLiteral("NEWBUTTON"));
    ASSERT_TRUE(item);
    item->trigger();
    DWMAINVALUES* window = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* found = qobject_cast<DWMAINVALUES*>(sub); found && found->isVisible())
            window = found;
    ASSERT_TRUE(window);
    // The title carries the new row's key, because the row is stored as soon as the window opens
    // and not first at OK.
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Νέα Τιμή #%1 - Εισαγωγή").arg(window->XKEYFIELDVALUE.toLongLong()));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("XVSECTION"))->text(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FiValues")), before + 1);
    click(window, "CancelButton");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FiValues")), before) << "Exit removes the new row";
}

TEST_P(ValueRangeEditor, AFailedWriteKeepsTheWindowOpenWithTheEntries)
{
    DWMAINVALUES* window = edit(QStringLiteral("Σ.ν"));
    ASSERT_TRUE(window);
    typeLimits(window, {50, 200, 60, 100});
    // The table is out of reach while OK writes: the failure is told, the window stays.
    run(QStringLiteral("ALTER TABLE FiValues RENAME TO FiValuesAway"));
    // Told once: the fresh reading before the write fails, so no write is tried
    // on a row whose stored state is not known.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "OKButton");
    // No answer is left waiting, so the message box did appear.
    EXPECT_EQ(testenv::pendingModals(), 0);
    // The message names the table but no UPDATE, which shows that the reading failed and the write
    // was not reached.
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("FiValues")));
    EXPECT_FALSE(testenv::shownModals().last().contains(QStringLiteral("UPDATE")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("VVLDUPTO"))->text().trimmed(),
              QStringLiteral("200") + AppRuntime.decimalSeparator + QStringLiteral("0000"));
    // The list in memory still holds the old zeros, as nothing was saved and the window has not
    // closed.
    EXPECT_EQ(listed("EXSN"), (Limits{0, 0, 0, 0}));

    run(QStringLiteral("ALTER TABLE FiValuesAway RENAME TO FiValues"));
    // The same window saves now without retyping, so the entries outlived the failure.
    click(window, "OKButton");
    EXPECT_EQ(stored(sugar), (Limits{50, 200, 60, 100}));
    EXPECT_EQ(listed("EXSN"), (Limits{50, 200, 60, 100}));
}

// Runs each test once per configured data source, with the source in the test's name.
INSTANTIATE_TEST_SUITE_P(Servers, ValueRangeEditor, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
