/*
 * Drives a record window, a main window editing one row of FxPerson with a page of FxVisit rows,
 * through real clicks and typed text, then reads the database, the log and the message boxes
 * shown. A test usually adds a person, opens it in mode 1 (new), 2 (edit) or 3 (view), acts on its
 * controls and checks what was stored. Other users are played by a second connection, by plain SQL
 * or by the sqlite3 shell. Answers to modal boxes are queued before the action that raises them.
 * The open-window registry, the logger and the application connection are shared by the whole
 * program, so a test that changes them puts them back.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include "FixtureWindows.h"
#include "common/TestEnv.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRowsModel.h"
#include "sql/SqlActivityLog.h"
#include "sql/SqlQueries.h"
#include "framework/VeltoTabWidget.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDialect.h"

namespace {

// The fixture person window counting its hooks; PRECOMMIT stores the number
// of its calls in Visits, a column without a control.
class CountingPerson : public DWFIXTUREPERSON {
public:
    // The increment comes before the store, so the column holds 1 after the first call. Tests read
    // either the counter or the column to learn how often a save got this far.
    void PRECOMMIT() override { FIELDPUT(QStringLiteral("Visits"), ++precommits); }
    void POSTRECORDMOVE() override { ++moves; }
    // Both undo hooks read the same edit. The pair therefore shows which text an undo found and
    // which it left.
    void PREUNDO() override { undoneFrom = name(); }
    void POSTUNDO() override { undoneTo = name(); }
    // Looks the edit up at each call and uses it unchecked, so the window must already have its
    // controls.
    QString name() const { return findChild<QLineEdit*>(QStringLiteral("Name"))->text(); }
    int precommits = 0;
    int moves = 0;
    QString undoneFrom;
    QString undoneTo;
};

// A caller told by name after the record window saved or gave up.
class Caller : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the window find the method by its name at run time. One method takes a
    // QObject* and the other a QWidget*, so the call by name has to fit either parameter type.
    Q_INVOKABLE void RECORDSAVED(QObject* window) { saved << window; }
    Q_INVOKABLE void RECORDCANCELLED(QWidget* window) { cancelled << window; }
    // Only the sizes of these lists are looked at. The windows may be gone by then, so the
    // pointers must not be followed.
    QList<QObject*> saved;
    QList<QObject*> cancelled;
};

} // namespace

class RecordWindowTest : public FrameworkTest {
protected:
    // Opens a window made here the way the program opens one.
    template <typename W> W* openOwn(W* w, int mode, const QVariant& key = {})
    {
        // The caller builds the window itself, so a subclass or fields set beforehand can be used.
        // The window is placed in the area first and opened second, and a refused OPEN gives null.
        RecordOpening opening;
        opening.mode = mode;
        opening.key = key;
        showDataWindow(w, area.get());
        return w->OPEN(opening) ? w : nullptr;
    }
    // The embedded database's file, with nothing of this connection held on it.
    QString databaseFile()
    {
        const QString file =
            odbc::firstValue(db(), QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"))
                .toString();
        // Has to follow the query, because the query is itself a use of the connection that could
        // keep the file held.
        db().finishImplicit(true);
        return file;
    }
    DWFIXTUREPERSON* open(int mode, const QVariant& key = {})
    {
        // The key goes in twice, as the argument that names the record and inside the opening. The
        // cast is unchecked, so the class name passed must stay that of the fixture window. A
        // refused opening stays null through the cast.
        RecordOpening opening;
        opening.mode = mode;
        opening.key = key;
        return static_cast<DWFIXTUREPERSON*>(VELTOSQLOPENMAINWINDOW(QStringLiteral("DWFIXTUREPERSON"), area.get(),
                                                                    QStringLiteral("FXPERSON"), key, opening));
    }
    static void click(QWidget* window, const char* button)
    {
        // The search goes down through all descendants, so a page's button can be reached from the
        // page or from the window around it.
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    int openWindows() const
    {
        int n = 0;
        // Counts visible sub-windows only. A closed one can stay in the list, hidden, until it is
        // deleted.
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
        // A new record has no key to pass, hence the empty QVariant. QPointer turns null if the
        // cancel deletes the window, which the check after the click allows for.
        QPointer<DWFIXTUREPERSON> w = open(c.mode, c.mode == 1 ? QVariant() : QVariant(id));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(edit(w, "Name")->isEnabled(), c.editable) << c.mode;
        // In mode 1 the key is known only from the open window, so the registry is asked with
        // XKEYFIELDVALUE and not with id.
        EXPECT_EQ(CHECKREGISTERWINDOW(QStringLiteral("FXPERSON"), w->XKEYFIELDVALUE), w.data());
        click(w, "CancelButton");
        EXPECT_FALSE(w && w->isVisible());
    }
    // Three windows were opened and cancelled one after the other, and each had to take its own
    // entry out.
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
    // The apostrophe would end an SQL literal if the value were pasted into the statement
    // unescaped.
    type(w, "Name", QStringLiteral("O'Brien"));
    // Typed as day-month-year: 05-01-1970 is 5 January and must come back as 1970-01-05, not as 1
    // May.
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
    // setText() clears the modified flag of a QLineEdit. Setting it again makes the text look
    // typed, so only the view mode is left to stop the write.
    edit(w, "Name")->setModified(true);
    click(w, "OKButton");
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxLog")), 0);
}

TEST_P(RecordWindowTest, CancelOfANewRecordRemovesItAndItsDetailsWithOneLogRow)
{
    QPointer<DWFIXTUREPERSON> w = open(1);
    ASSERT_TRUE(w);
    // The row is already stored when a new record opens. That is why it has a key at once and why
    // a visit can refer to it before OK.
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
    // The table holds a single visit, so selecting its ID yields the very key the page must have
    // remembered.
    EXPECT_EQ(visits->NNEWKEYVALUE, count(QStringLiteral("SELECT ID FROM FxVisit")));

    click(w, "CancelButton");
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 0);
    // A person and a visit were removed, yet the log gets one row for the whole cancel.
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
    // Unlike a new person, a new visit is not stored when it is begun. The one row counted is the
    // old visit.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 1);
    // OK of the window does not save the row still being typed on its page. Only the page's own
    // save button does that.
    click(w, "OKButton");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 1);
}

// The record was deleted on another workstation while a row of its page was
// typed: Save refuses and says why, and no row is left without its record.
TEST_P(RecordWindowTest, APageRowOfARecordDeletedElsewhereIsRefused)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    auto* visits = w->findChild<VELTOSQLPAGEWINDOW*>(QStringLiteral("VisitsPage"));
    click(visits, "PageNewButton");
    type(visits, "Note", QStringLiteral("orphan"));
    type(visits, "Weight", QStringLiteral("70"));
    {
        // A connection of its own stands for the other workstation. The inner block ends the
        // statement and the connection before Save is pressed here.
        odbc::Connection other;
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
        odbc::Statement st(other);
        ASSERT_TRUE(st.execute(QStringLiteral("DELETE FROM FxPerson WHERE ID = ?"), {id}));
        // Without the commit the deletion would stay unseen by the window's connection.
        ASSERT_TRUE(other.commit());
        other.close();
    }
    // The answer is queued before the click, since a modal box runs its own event loop inside the
    // click and control returns only once the box is closed.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(visits, "PageSaveButton");
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("δεν υπάρχει πλέον")))
        << testenv::shownModals().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 0);
    EXPECT_EQ(logCount(LOG_NEW_RECORD), 0);
    // Zero means the queued answer was used, so the box did appear.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(RecordWindowTest, PagesAreBuiltWhenFirstSelectedAndABadValueVetoesTheChange)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    VeltoTabWidget* tabs = w->findChild<VeltoTabWidget*>();
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(tabs->builtPage(0));
    // Only the first page exists after opening. A page's controls can't be looked up before its
    // tab has been selected.
    EXPECT_FALSE(tabs->builtPage(1));

    auto* visits = w->findChild<VELTOSQLPAGEWINDOW*>(QStringLiteral("VisitsPage"));
    click(visits, "PageNewButton");
    // The page accepts 1 to 500, so 999 must fail when the tab is left.
    type(visits, "Weight", QStringLiteral("999"));
    QTabBar* bar = tabs->tabBar();
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // The tab bar itself is clicked, so the change runs the way a user starts it. The refusal must
    // come before the switch: index 0 stays current and page 1 stays unbuilt.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->builtPage(1));
    EXPECT_EQ(edit(visits, "Weight")->text(), QStringLiteral("999")); // the entry is kept
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Weight 1 - 500")));

    type(visits, "Weight", QStringLiteral("90"));
    // With 90, inside 1 to 500, the same click passes and builds the second page.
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
    // The same pointer comes back, so no second window was made for the key, and the minimized one
    // is restored. Another key gets its own window, which makes two in the end.
    EXPECT_EQ(open(2, id), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_NE(open(2, other), first);
    EXPECT_EQ(openWindows(), 2);
}

TEST_P(RecordWindowTest, AGhostKeyOpensNoWindow)
{
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(open(2, 999), nullptr);
    // deleteLater() only posts an event, and no event loop runs here. Sending the DeferredDelete
    // events now removes the refused window before the counts are taken.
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
    // The date is stored as 1970-01-05 with a time but edited as day-month-year. Loading it into
    // its edit must not count as a change merely because the two texts differ.
    EXPECT_TRUE(w->controls().changedColumns().isEmpty());
    // The form is right but the day does not exist, so the date is refused and not moved on into
    // March.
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
    // Escape typed in an edit leads to the same question as the close box. No keeps both the
    // window and the text.
    QTest::keyClick(edit(w, "Name"), Qt::Key_Escape);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(edit(w, "Name")->text(), QStringLiteral("Typed"));
    // Yes drops the entry, so the stored name must still be the old one.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));
}

// A value the window's code puts into a field (a button, a picker, a
// setter) is the user's entry as much as a typed one: OK stores it, and
// closing without OK asks first. Putting back the value shown is no change.
TEST_P(RecordWindowTest, AValuePutIntoAFieldByTheProgramIsStoredAndAskedAbout)
{
    struct Case {
        // Each case names the edit, its column, the text put in, the form it is stored in, and a
        // second value that differs from the stored one. For Born, 07-08-1965 goes in and
        // 1965-08-07 with a time comes out.
        const char* control;
        const char* column;
        const char* put;
        const char* stored;
        const char* other;
    };
    const Case cases[] = {
        {"Name", "Name", "Put by code", "Put by code", "Other"},
        {"Born", "Born", "07-08-1965", "1965-08-07 00:00:00.000", "01-01-2001"},
        {"Visits", "Visits", "12", "12", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Each round adds its own person, so an earlier round's value can't satisfy a later check.
        // The rows share a name and are told apart by key.
        const qint64 id = addPerson(QStringLiteral("Anna"));
        const QString stored = QStringLiteral("SELECT %1 FROM FxPerson WHERE ID = %2").arg(QLatin1String(c.column)).arg(id);
        DWFIXTUREPERSON* w = open(2, id);
        ASSERT_TRUE(w);
        edit(w, c.control)->setText(QString::fromUtf8(c.put));
        // A window that trusted only isModified() would miss this value. The change has to be seen
        // by comparing the control with what was loaded.
        EXPECT_FALSE(edit(w, c.control)->isModified()) << "set as code sets it, not as typed";
        click(w, "OKButton");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(VELTOSQLSELECTSTRING(stored).trimmed(), QString::fromUtf8(c.stored));

        w = open(2, id);
        ASSERT_TRUE(w);
        const QString shown = edit(w, c.control)->text();
        // The value passes through "1", which is not even a date in Born. Only the final text
        // counts against the one loaded.
        edit(w, c.control)->setText(QStringLiteral("1"));
        edit(w, c.control)->setText(shown);
        w->close(); // the value shown put back: nothing to ask
        EXPECT_FALSE(w->isVisible());

        w = open(2, id);
        ASSERT_TRUE(w);
        // Differs from the value stored in the first part of the round, so the close has something
        // to ask about. After Yes the column must still hold that first value.
        edit(w, c.control)->setText(QString::fromUtf8(c.other));
        testenv::expectModal(testenv::clickButton(QMessageBox::No));
        w->close();
        ASSERT_TRUE(w->isVisible()) << "the close asked and was refused";
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(VELTOSQLSELECTSTRING(stored).trimmed(), QString::fromUtf8(c.stored));
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
}

// Undo drops what was typed and shows the row as stored now, another
// workstation's change included; the window then leaves without a question
// and writes nothing.
TEST_P(RecordWindowTest, EditCancelShowsTheStoredRowAndWritesNothing)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    auto* w = openOwn(new CountingPerson, 2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Typed"));
    // Written behind the window's back: its controls still hold "Typed" and know nothing of the
    // new name until the undo reads the row again.
    ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("UPDATE FxPerson SET Name = 'Theirs' WHERE ID = ") +
                                  QString::number(id)));
    w->EDITCANCEL();
    EXPECT_EQ(w->undoneFrom, QStringLiteral("Typed"));
    EXPECT_EQ(w->undoneTo, QStringLiteral("Theirs"));
    // Taken after the undo, so the later comparison covers only what the close itself might log.
    const qint64 edits = logCount(LOG_EDIT);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Theirs"));
    EXPECT_EQ(logCount(LOG_EDIT), edits);
    // The save hook was never called, so neither the undo nor the close went through the saving
    // path.
    EXPECT_EQ(w->precommits, 0);
}

// Another workstation stores the row while it is edited here: OK asks. Yes
// leaves without saving; No stays with the entries, and the next OK stores
// them (asked once, not at every OK), over the same column changed there or
// beside a column changed there, which keeps the other workstation's value.
TEST_P(RecordWindowTest, AfterTheConflictQuestionTheUserLeavesOrTheNextOkStores)
{
    struct Case {
        // The SET part the other workstation runs. It hits either the column edited here or a
        // different one.
        const char* elsewhere;
        const char* theirs; // the name the other workstation left
        QMessageBox::StandardButton answer;
        const char* stored;
        int visits;
    };
    // In the third case Visits becomes 9 elsewhere while Name is edited here. After No and a
    // second OK the row holds "Mine" and 9, so the save writes the changed column and leaves the
    // others as they are. Where nobody sets Visits, it reads as 0.
    for (const Case c : {Case{"Name = 'Theirs'", "Theirs", QMessageBox::Yes, "Theirs", 0},
                         Case{"Name = 'Theirs'", "Theirs", QMessageBox::No, "Mine", 0},
                         Case{"Visits = 9", "Anna", QMessageBox::No, "Mine", 9}}) {
        SCOPED_TRACE(std::string(c.elsewhere) + (c.answer == QMessageBox::Yes ? " / Yes" : " / No"));
        const qint64 id = addPerson(QStringLiteral("Anna"));
        DWFIXTUREPERSON* w = open(2, id);
        ASSERT_TRUE(w);
        type(w, "Name", QStringLiteral("Mine"));
        // The other workstation saves first, on its own connection.
        odbc::Connection other;
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
        {
            // The statement lives in its own block so that it ends before its connection is
            // closed.
            odbc::Statement st(other);
            ASSERT_TRUE(st.execute(QStringLiteral("UPDATE FxPerson SET ") + QLatin1String(c.elsewhere) +
                                       QStringLiteral(" WHERE ID = ?"),
                                   {id}));
            ASSERT_TRUE(other.commit());
        }
        other.close();
        // Log rows of earlier rounds remain, so the round is measured as a difference: 1 after No
        // and the second OK, 0 after Yes.
        const qint64 edits = logCount(LOG_EDIT);
        testenv::expectModal(testenv::clickButton(c.answer));
        click(w, "OKButton");
        EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("Αλλος χρήστης")));
        if (c.answer == QMessageBox::No) {
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(edit(w, "Name")->text(), QStringLiteral("Mine"));
            EXPECT_EQ(nameOf(id), QString::fromLatin1(c.theirs)) << "nothing stored before the next OK";
            // No answer is queued for this click. The question already put must not come again for
            // the same change.
            click(w, "OKButton"); // no question this time
        }
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(nameOf(id), QString::fromLatin1(c.stored));
        EXPECT_EQ(count(QStringLiteral("SELECT Visits FROM FxPerson WHERE ID = ") + QString::number(id)), c.visits);
        EXPECT_EQ(logCount(LOG_EDIT) - edits, c.answer == QMessageBox::No ? 1 : 0);
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
}

TEST_P(RecordWindowTest, AnAuditColumnChangedElsewhereIsNoConflict)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    // The row does differ from the one loaded, but only in LastUser. No answer is queued, because
    // OK is expected to save without asking.
    exec(QStringLiteral("UPDATE FxPerson SET LastUser = 'someone' WHERE ID = ?"), {id});
    type(w, "Name", QStringLiteral("Mine"));
    click(w, "OKButton");
    EXPECT_EQ(nameOf(id), QStringLiteral("Mine"));
}

TEST_P(RecordWindowTest, ATextTooLongForItsColumnKeepsTheWindowOpen)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    // One character more than the 40 the column takes. The message has to name that limit, and
    // nothing may be cut and stored.
    type(w, "Name", QString(41, QLatin1Char('x')));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(w, "OKButton");
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("40")));
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));

    // Corrected, the same window saves.
    type(w, "Name", QStringLiteral("Short"));
    // The refusal must leave no state behind that blocks the next save from the same window.
    click(w, "OKButton");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Short"));
}

TEST_P(RecordWindowTest, WithoutALoggerOfItsOwnTheProgramsActivityLogIsWritten)
{
    // An empty logger takes away the one used by the record windows, so the save has to fall back
    // on the program's activity log set up next.
    setRecordActivityLogger({});
    installSqlActivityLog();
    AppActivityLogOn = true;
    AppVeltoLog = std::make_shared<VELTOLOG>();
    // Prepares the log's table before the edit, so that the save has somewhere to write.
    AppVeltoLog->CHECKTABLE();
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Logged"));
    click(w, "OKButton");
    // The switch, the log, its store and the logger are program-wide. They are put back before the
    // checks so that later tests do not write through them.
    AppActivityLogOn = false;
    AppVeltoLog.reset();
    VELTOLOG::setStore({});
    setSqlActivityLogger({});
    EXPECT_EQ(nameOf(id), QStringLiteral("Logged"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VeltoLog WHERE ActionID = 2")), 1);
}

TEST_P(RecordWindowTest, ANewRecordCommittedGoesOnAsAnEditedOne)
{
    QPointer<CountingPerson> w = openOwn(new CountingPerson, 1);
    ASSERT_TRUE(w);
    const qint64 id = w->XKEYFIELDVALUE.toLongLong();
    type(w, "Name", QStringLiteral("Kept"));
    // Stores the new row without closing the window and turns mode 1 into mode 2.
    ASSERT_TRUE(w->COMMITNEWANDSETTOEDIT());
    EXPECT_EQ(w->NUSERACTION, 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Μεταβολή"));
    EXPECT_EQ(nameOf(id), QStringLiteral("Kept"));
    // Visits is 1 because PRECOMMIT ran once during the commit and its value went into the same
    // row.
    EXPECT_EQ(count(QStringLiteral("SELECT Visits FROM FxPerson WHERE ID = ") + QString::number(id)), 1);
    // The committed values are now the ones changes are compared with. Otherwise the name would
    // count as unsaved.
    EXPECT_TRUE(w->controls().changedColumns().isEmpty());
    // In mode 2 the call succeeds without a further save, which is why the counter stays at 1.
    EXPECT_TRUE(w->COMMITNEWANDSETTOEDIT()) << "nothing more in mode edit";
    EXPECT_EQ(w->precommits, 1);

    click(w, "CancelButton"); // no longer removes the row
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Kept"));
    // Cancel now ends an edit and not a new record, so no removal is logged.
    EXPECT_EQ(logCount(LOG_CANCEL_NEW), 0);
}

TEST_P(RecordWindowTest, RepeatedAppendAsksOnceAndStoresBeforeTheClose)
{
    struct Case {
        bool confirm;
        int answer; // 0: no question
        int precommits;
    };
    // Without a question, or after Yes, PRECOMMIT runs twice within one OK. After No it runs once.
    // The window is gone at the end in all three cases.
    for (const Case& c : {Case{true, QMessageBox::Yes, 2}, Case{true, QMessageBox::No, 1}, Case{false, 0, 2}}) {
        auto* w = new CountingPerson;
        // The window is made by hand so that both flags are set before it opens.
        w->LREAPPEND = true;
        w->LAPPENDCONFIRM = c.confirm;
        ASSERT_TRUE(openOwn(w, 1));
        const QPointer<CountingPerson> alive(w);
        const qint64 id = w->XKEYFIELDVALUE.toLongLong();
        type(w, "Name", QStringLiteral("Again"));
        if (c.answer)
            testenv::expectModal(testenv::clickButton(c.answer));
        // The count is read inside the last PRECOMMIT: the window is gone after OK.
        int precommits = 0;
        // Starts as true, so a false at the end also proves that the handler below ran.
        bool firstTime = true;
        // The values are copied out when recordClosed is emitted, while the window still exists.
        // The locals captured by reference outlive the click that emits it.
        QObject::connect(w, &VELTOSQLMAINWINDOW::recordClosed, [&] {
            precommits = w->precommits;
            firstTime = w->LFIRSTTIME;
        });
        click(w, "OKButton");
        EXPECT_FALSE(alive && alive->isVisible());
        EXPECT_EQ(precommits, c.precommits) << c.confirm << c.answer;
        EXPECT_EQ(nameOf(id), QStringLiteral("Again"));
        EXPECT_FALSE(firstTime);
    }
    // Shown boxes add up over the rounds: one each for the two cases with a question, none for the
    // third.
    EXPECT_EQ(testenv::shownModals().size(), 2);
    EXPECT_TRUE(testenv::shownModals().first().contains(QStringLiteral("επαναλαμβανόμενη")));
}

TEST_P(RecordWindowTest, DataSaveStoresWithoutClosingOnlyAfterOk)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    CountingPerson* w = openOwn(new CountingPerson, 2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Saved early"));
    // Returns true although nothing is stored. The result says that nothing went wrong, not that a
    // row was written.
    EXPECT_TRUE(w->DATASAVE());
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna")) << "nothing before OK was accepted";
    // The flag that gates the save. With it set, the same call stores the row and leaves the
    // window open.
    w->LACCEPTCHANGES = true;
    EXPECT_TRUE(w->DATASAVE());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(nameOf(id), QStringLiteral("Saved early"));
    // The value 1 shows that the first DATASAVE did not reach PRECOMMIT, or it would be 2. The
    // column is also found under another letter case.
    EXPECT_EQ(w->FIELDGET(QStringLiteral("visits")).toInt(), 1);
}

TEST_P(RecordWindowTest, TheCallerIsToldByNameOfTheSaveOrTheCancel)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    Caller caller;
    // OK must reach only the save method and Cancel only the cancel method, so each list ends with
    // one entry. OK counts as a save even though nothing was typed.
    for (const char* button : {"OKButton", "CancelButton"}) {
        DWFIXTUREPERSON* w = open(2, id);
        ASSERT_TRUE(w);
        // Owner and method name belong to one window, so they are set again for the one opened in
        // the next round.
        w->OPOSTSAVEOWNER = &caller;
        w->SPOSTSAVEMETHOD = QStringLiteral("recordSaved"); // letter case ignored
        w->OPOSTCANCELOWNER = &caller;
        w->SPOSTCANCELMETHOD = QStringLiteral("RECORDCANCELLED");
        click(w, button);
    }
    EXPECT_EQ(caller.saved.size(), 1);
    EXPECT_EQ(caller.cancelled.size(), 1);

    // A caller gone meanwhile, or without the method, hears nothing.
    DWFIXTUREPERSON* w = open(2, id);
    {
        // Destroyed at the end of the block while the window still names it as owner. The window
        // must notice this and not call through a dead pointer.
        Caller gone;
        w->OPOSTSAVEOWNER = &gone;
        w->SPOSTSAVEMETHOD = QStringLiteral("RECORDSAVED");
    }
    w->OPOSTCANCELOWNER = &caller;
    w->SPOSTCANCELMETHOD = QStringLiteral("NOSUCHMETHOD");
    click(w, "OKButton");
    EXPECT_EQ(caller.saved.size(), 1);
    EXPECT_EQ(caller.cancelled.size(), 1);
}

TEST_P(RecordWindowTest, ViewModeDisablesTheFurtherControlsToo)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    auto* w = new DWFIXTUREPERSON;
    auto* extra = new QPushButton(QStringLiteral("Εκτύπωση"), w);
    // Filled before the opening, which is when view mode disables the controls. The button is no
    // field of the record, so the window learns of it only through this list.
    w->AEXTRAVIEWDISABLE = {extra};
    ASSERT_TRUE(openOwn(w, 3, id));
    EXPECT_FALSE(extra->isEnabled());
    EXPECT_FALSE(edit(w, "Born")->isEnabled());
    // OK stays usable in view mode, where it writes nothing.
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("OKButton"))->isEnabled());
}

TEST_P(RecordWindowTest, RowNoticesFollowTheRowUntilTheCloseBegins)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    CountingPerson* w = openOwn(new CountingPerson, 2, id);
    ASSERT_TRUE(w);
    // Opening the window already reports one row move.
    EXPECT_EQ(w->moves, 1);
    for (int code : {2, 3, 4, 5, 6, 7})
        w->NOTIFY(code);
    // The six codes add three moves to the first one, 1 + 3 = 4, so only half of them count as a
    // move of the row.
    EXPECT_EQ(w->moves, 4);
    // Once closing has begun a notice must no longer reach the hook, which could touch controls
    // about to go.
    w->LCLOSESTATE = true;
    w->NOTIFY(3);
    EXPECT_EQ(w->moves, 4);
}

TEST_P(RecordWindowTest, ARunningNumberCountsWithinItsRange)
{
    exec(QStringLiteral("INSERT INTO FxPerson (Name, Code, Visits) VALUES ('Old', 'A', 4)"));
    struct Case {
        const char* code;
        int number;
    };
    // The number is one above the highest in the same Code. A already holds 4 and gives 5. B is
    // empty and gives 1, and the row stored by that round makes the next one 2.
    for (const Case& c : {Case{"A", 5}, Case{"B", 1}, Case{"B", 2}}) {
        auto* w = new DWFIXTUREPERSON;
        w->CRECAAFIELDNAME = QStringLiteral("Visits");
        w->CRECAAFIELDS = QStringLiteral("Code");
        // The value is SQL text with its own quotes, since the same string is also put into the
        // filter below.
        w->CRECAAVALUES = QStringLiteral("'") + QString::fromLatin1(c.code) + QStringLiteral("'");
        w->CRECAAFILTER = QStringLiteral("Code = ") + w->CRECAAVALUES;
        ASSERT_TRUE(openOwn(w, 1));
        const qint64 id = w->XKEYFIELDVALUE.toLongLong();
        type(w, "Name", QStringLiteral("New"));
        click(w, "OKButton");
        EXPECT_EQ(count(QStringLiteral("SELECT Visits FROM FxPerson WHERE ID = ") + QString::number(id)), c.number)
            << c.code;
    }
}

// A date the program cannot store is never written: OK pressed while the
// date edit still holds it is refused, the text kept for its correction;
// leaving the edit empties it, told.
TEST_P(RecordWindowTest, ADateOutsideTheProgramsRangeIsRefusedAtOk)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    area->activateWindow();
    // Focus changes are delivered only in an active window, and the checks on leaving the date
    // depend on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    const QString born = QStringLiteral("SELECT Born FROM FxPerson WHERE ID = ") + QString::number(id);
    type(w, "Born", QStringLiteral("01-01-1700"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // at OK, the focus still in the date
    // Called directly, because a mouse click could move the focus to the button and set off the
    // check for leaving the date first.
    EXPECT_FALSE(w->OKBUTTON());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(edit(w, "Born")->text(), QStringLiteral("01-01-1700"));
    EXPECT_TRUE(VELTOSQLSELECTSTRING(born).trimmed().isEmpty());

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // on leaving the date
    edit(w, "Name")->setFocus();
    // The check does not run inside setFocus() but afterwards, from the event loop. It empties the
    // edit and brings the focus back to it.
    QApplication::processEvents(); // judged once the focus has settled
    EXPECT_EQ(edit(w, "Born")->text(), QString()) << "emptied";
    EXPECT_EQ(QApplication::focusWidget(), edit(w, "Born"));
    // 2 January 1753 is accepted and stored, where 1700 was refused.
    type(w, "Born", QStringLiteral("02-01-1753"));
    EXPECT_TRUE(w->OKBUTTON());
    EXPECT_TRUE(VELTOSQLSELECTSTRING(born).startsWith(QStringLiteral("1753-01-02")));
}

TEST_P(RecordWindowTest, PasteGoesIntoTheFocusedControlAndIsSaved)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREPERSON* w = open(2, id);
    ASSERT_TRUE(w);
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    EXPECT_EQ(QApplication::focusWidget(), edit(w, "Name")) << "the first edit has the focus";
    // With the whole text selected the paste replaces "Anna". Without it the clipboard text would
    // be added to the name.
    edit(w, "Name")->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    // PASTE names no target and works on whichever control has the focus, hence the focus check
    // before it.
    w->PASTE();
    EXPECT_EQ(edit(w, "Name")->text(), QStringLiteral("Pasted"));
    click(w, "OKButton");
    EXPECT_EQ(nameOf(id), QStringLiteral("Pasted"));
}

// A right the owner takes away while a clerk works: OK says which right the
// clerk's role now lacks, with the GRANT that gives it back, in place of the
// server's raw refusal; the entries stay, and once the right is back OK
// saves them.
TEST_P(RecordWindowTest, ARightTakenAwayWhileAClerkWorksIsToldWithTheGrantThatGivesItBack)
{
    if (!isPostgres())
        return; // an embedded database has no roles
    const qint64 id = addPerson(QStringLiteral("Anna"));
    const QString schema = testenv::postgresSchema();
    // PostgreSQL roles belong to the whole server and not to a schema. Building the name from the
    // schema keeps runs in different schemas apart.
    const QString clerk = schema + QStringLiteral("_clerk");
    odbc::Connection owner;
    ASSERT_TRUE(owner.open(QString::fromStdString(GetParam())));
    owner.markAsAnotherWorkstation();
    // Runs one statement as the owner and commits it, since a GRANT or REVOKE shows in other
    // sessions only after the commit. A failure is reported with its text but does not stop the
    // test.
    const auto asOwner = [&owner](const QString& sql) {
        odbc::Statement statement(owner);
        EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << statement.lastError().message().toStdString();
        statement.closeCursor();
        owner.commit();
    };
    asOwner(QStringLiteral("CREATE ROLE ") + clerk + testenv::passwordLogin(clerk));
    // Runs on every way out, a failed ASSERT included, and before owner and asOwner are destroyed
    // because it is declared after them. The windows go first, as they use the clerk's connection,
    // then that connection. DROP OWNED BY takes back the grants, without which PostgreSQL refuses
    // to drop the role.
    const auto dropClerk = qScopeGuard([&] {
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
        scoped.reset();
        asOwner(QStringLiteral("DROP OWNED BY %1").arg(clerk));
        asOwner(QStringLiteral("DROP ROLE %1").arg(clerk));
    });
    // The clerk starts with full working rights on schema, tables and sequences, so the later
    // refusal can only come from the one right revoked.
    for (const char* grant : {"GRANT USAGE ON SCHEMA %1 TO %2",
                              "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2",
                              "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2"})
        asOwner(QString::fromLatin1(grant).arg(schema, clerk));
    scoped.reset(); // before its successor: the old one's end closes the application connection
    // Same connection string as before, with the user replaced by the clerk. From here on the
    // windows and the test's own queries run with the clerk's rights.
    scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()),
                                                      odbc::Attributes{{QStringLiteral("UID"), clerk}});
    ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();

    QPointer<DWFIXTUREPERSON> w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Maria"));
    // Taken away after the window has loaded the row, so the loss first shows when OK tries the
    // UPDATE.
    asOwner(QStringLiteral("REVOKE UPDATE ON fxperson FROM %1").arg(clerk));
    QString told;
    // Copies the text while the box is open, then presses Ok. The box is gone once the click
    // returns.
    testenv::expectModal([&told](QDialog& box) {
        told = qobject_cast<QMessageBox*>(&box)->text();
        return testenv::clickButton(QMessageBox::Ok)(box);
    });
    click(w, "OKButton");
    EXPECT_TRUE(told.contains(QStringLiteral("δεν έχει πια δικαίωμα"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("GRANT UPDATE ON TABLE fxperson TO %1;").arg(clerk))) << told.toStdString();
    // Neither the server's error code, nor its wording, nor the failed statement may appear in the
    // message.
    for (const char* raw : {"42501", "permission denied", "UPDATE FxPerson"})
        EXPECT_FALSE(told.contains(QString::fromLatin1(raw), Qt::CaseInsensitive)) << raw;
    ASSERT_TRUE(w && w->isVisible()) << "the entries stay";
    EXPECT_EQ(edit(w, "Name")->text(), QStringLiteral("Maria"));
    EXPECT_EQ(nameOf(id), QStringLiteral("Anna"));

    // PostgreSQL checks rights at each statement, so the same session can save again without a new
    // connection.
    asOwner(QStringLiteral("GRANT UPDATE ON fxperson TO %1").arg(clerk));
    click(w, "OKButton");
    EXPECT_EQ(nameOf(id), QStringLiteral("Maria"));
}

// The sqlite3 shell on the embedded database's file: another program that
// holds it as the test tells it to.
class SqliteShell {
public:
    // start() returns before the process runs, so started() has to be asked before anything is
    // said.
    explicit SqliteShell(const QString& file) { m_shell.start(QStringLiteral("sqlite3"), {file}); }
    ~SqliteShell()
    {
        // Ends the shell by its own command and by closing its input, then waits up to 10 seconds.
        // An open transaction ends with the process, so the file is free again afterwards.
        m_shell.write(".quit\n");
        m_shell.closeWriteChannel();
        EXPECT_TRUE(m_shell.waitForFinished(10000));
    }
    bool started() { return m_shell.waitForStarted(); }
    // True once the shell has run `commands` (it then says `answer`).
    bool say(const QByteArray& commands, const QByteArray& answer)
    {
        // The shell works through its input in order, so the answer appears only after the
        // commands before it have run. It sits between single quotes and may contain none itself.
        m_shell.write(commands + "SELECT '" + answer + "';\n");
        return QTest::qWaitFor([&] {
            m_shell.waitForReadyRead(10);
            // peek() leaves the output in the buffer, so earlier answers stay visible. Each call
            // on one shell needs an answer of its own, or it would succeed at once.
            return m_shell.peek(1 << 16).contains(answer);
        }, 10000);
    }

private:
    QProcess m_shell;
};

// Another program holds the embedded database's file inside a write (the
// sqlite3 shell): OK says so in Greek and offers "Επανάληψη"; a retry while
// the other program still holds it asks again, one after it has let go
// saves the entries.
TEST_P(RecordWindowTest, AnotherProgramHoldingTheDatabaseFileIsToldWithRetry)
{
    if (isPostgres())
        return; // a server makes a statement wait for the rows it needs
    const qint64 id = addPerson(QStringLiteral("Anna"));
    QPointer<DWFIXTUREPERSON> w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Maria"));

    // The path is asked for before the shell takes its lock, and asking also lets go of the file
    // on this side. Otherwise the shell's BEGIN IMMEDIATE could fail.
    SqliteShell shell(databaseFile());
    ASSERT_TRUE(shell.started());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without any row being changed.
    ASSERT_TRUE(shell.say("BEGIN IMMEDIATE;\n", "held")) << "the other program writes";
    QStringList told;
    // Notes the text and checks that Retry is offered, then runs `before` while the box is still
    // open and presses Retry. The point of letting go is thereby fixed between question and retry.
    const auto answer = [&told](QDialog& box, const std::function<void()>& before) {
        auto* message = qobject_cast<QMessageBox*>(&box);
        told << message->text();
        EXPECT_NE(message->button(QMessageBox::Retry), nullptr);
        before();
        return testenv::clickButton(QMessageBox::Retry)(box);
    };
    // The two answers are used in order. The first retries while the lock is still held and so
    // brings the second box, and the second has the shell commit before its retry.
    testenv::expectModal([&](QDialog& box) { return answer(box, [] {}); });
    testenv::expectModal([&](QDialog& box) {
        return answer(box, [&] { EXPECT_TRUE(shell.say("COMMIT;\n", "free")) << "the other program lets go"; });
    });
    click(w, "OKButton");
    // One click on OK leads through both questions to the save. Exactly two texts mean that the
    // last retry went through.
    ASSERT_EQ(told.size(), 2);
    for (const QString& text : told) {
        EXPECT_TRUE(text.contains(QStringLiteral("Άλλο πρόγραμμα κρατά το αρχείο της βάσης δεδομένων")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("database is locked"))) << text.toStdString();
    }
    EXPECT_EQ(nameOf(id), QStringLiteral("Maria"));
    EXPECT_FALSE(w && w->isVisible()) << "saved and closed";
}

// Another program only reads the file (a backup copying it, the sqlite3
// shell inside a read): the save neither waits for it nor asks, whatever
// journal the data source names (the test's names none).
TEST_P(RecordWindowTest, AnotherProgramReadingTheDatabaseFileDoesNotHoldUpASave)
{
    if (isPostgres())
        return;
    const qint64 id = addPerson(QStringLiteral("Anna"));
    QPointer<DWFIXTUREPERSON> w = open(2, id);
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Maria"));

    SqliteShell shell(databaseFile());
    ASSERT_TRUE(shell.started());
    // A plain BEGIN takes no lock in SQLite. It is the SELECT that starts the read, and the
    // transaction keeps it open until COMMIT.
    ASSERT_TRUE(shell.say("BEGIN;\nSELECT COUNT(*) FROM FxPerson;\n", "reading")) << "the other program reads";
    click(w, "OKButton");
    // Compared as text, so a failure prints what an unexpected box said.
    EXPECT_EQ(testenv::shownModals().join(u" | ").toStdString(), "");
    EXPECT_EQ(nameOf(id), QStringLiteral("Maria"));
    EXPECT_FALSE(w && w->isVisible()) << "saved and closed";
    // The reader ends only here, so the whole save took place while its read was open.
    EXPECT_TRUE(shell.say("COMMIT;\n", "done"));
}

// Supplies the parameters the TEST_P cases above run with, read by GetParam() as a connection
// string. The include after it brings in moc's output, needed because Caller has its Q_OBJECT in a
// source file.
TOLVARIN_SQL_SERVERS(RecordWindowTest);

#include "RecordWindowTest.moc"
