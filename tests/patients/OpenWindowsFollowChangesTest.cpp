// Windows open side by side show the rows as the program has just stored
// them, on SQLite and PostgreSQL: an appointment moved to another patient in
// the day view leaves the first patient's appointments page for the other's;
// a doctor renamed in the code table shows the new name in the grids already
// open; after the question about another workstation's change the lists show
// the row that workstation stored. Driven as a user: clicks, typing, the
// dialogs answered; then the screen and the database.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "agenda/AppointmentDayView.h"
#include "agenda/AppointmentDialog.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/RowChanges.h"
#include "core/SystemFunctions.h"
#include "dialogs/SqlSelectDialog.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlPageWindow.h"
#include "framework/SqlRowsModel.h"
#include "framework/VeltoTabWidget.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/FindHelpFiles.h"
#include "lookup/LookupArrays.h"
#include "lookup/OpenHelpFile.h"
#include "patients/PatientSearchWindow.h"
#include "patients/PatientWindow.h"
#include "patients/PatientsDbFixture.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

// Every booking the tests start from lies on this day, and dayView types it as 15012024. 15
// January 2024 is a Monday; kMonday.addDays(1) serves as the day the view does not show.
const QDate kMonday(2024, 1, 15);

// Each test starts from two doctors, two patients and one booking: patient 1, ΠΑΠΑΣ ΝΙΚΟΣ, with
// ΑΛΦΑ on kMonday, notes ΕΛΕΓΧΟΣ. Patient 2, ΠΕΤΡΟΥ ΜΑΡΙΑ, has none. The helpers open the real
// windows in one QMdiArea and read their rows back as plain string lists, so a test compares what
// several open windows show after a single save.
class OpenWindowsFollowChanges : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function. Without this check
        // the inserts below would run with no database behind them.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The logger accepts every record and keeps nothing, and every user counts as
        // administrator. Both hooks outlive the fixture object, so TearDown empties them.
        setRecordActivityLogger([](int, const QString&, qint64, const QString&) { return true; });
        setAdministratorCheck([] { return true; });
        for (const char* doctor : {"ΑΛΦΑ", "ΒΗΤΑ"})
            run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"), {QString::fromUtf8(doctor)});
        // The insert names no BaId, so the key the database gave is read back by name.
        alpha = VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = 'ΑΛΦΑ'"));
        // Called once both doctors are stored. TearDown sets the array of each lookup class back
        // to empty, so that one test's doctors do not reach the next.
        LOADARRAYS();
        // ACode is given here, not left to the database, because the tests address the patients as
        // 1 and 2.
        for (const auto& [code, name] : {std::pair{1, "ΠΑΠΑΣ ΝΙΚΟΣ"}, std::pair{2, "ΠΕΤΡΟΥ ΜΑΡΙΑ"}})
            run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (?, ?)"), {code, QString::fromUtf8(name)});
        run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes) VALUES (1, ?, ?, 'ΕΛΕΓΧΟΣ')"),
            {DATE2SQL(kMonday), alpha});
        // The booking just inserted is the only one in the test's data, so the highest ID is its
        // key.
        appointment = VELTOSQLSELECTLONG(QStringLiteral("SELECT MAX(ID) FROM Ajenda"));
        // With ΑΛΦΑ as the doctor at work the day view opens on his rows; the renaming test sets 0
        // before it opens the view.
        application.doctorId = alpha;
        area = std::make_unique<QMdiArea>();
        area->resize(1280, 1000);
        area->show();
        // Qt gives a widget the keyboard focus only inside the active window, and the helpers rely
        // on setFocus, so the area is made active here.
        QApplication::setActiveWindow(area.get());
    }
    void TearDown() override
    {
        // subWindowList returns a list of its own, so deleting the windows does not disturb the
        // loop. They go before the area, the registry and the hooks they may still use; the base
        // TearDown comes last, as its SetUp came first.
        if (area)
            for (QMdiSubWindow* sub : area->subWindowList())
                delete sub;
        area.reset();
        AppOpenWindowsRegistry.clear();
        setAdministratorCheck({});
        setRecordActivityLogger({});
        for (const QString& tableClass : lookupTableClasses())
            SETLOOKUPARRAY(tableClass, {});
        PatientsDbFixture::TearDown();
    }

    // ASSERT macros need a void function, so a missing child is recorded with EXPECT and null is
    // returned. The name is matched exactly, capitals included: EditButton and EDITBUTTON are two
    // different buttons.
    template <class T> static T* child(QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // A mouse click on a disabled button has no effect and raises no error, so the button is
    // checked first. A failed ASSERT leaves only this helper; the test that called it goes on.
    static void click(QWidget* window, const char* button)
    {
        QPushButton* b = child<QPushButton>(window, button);
        ASSERT_TRUE(b && b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // QTest::keyClicks converts each character to Latin-1, which Greek letters do not survive. The
    // key events are therefore built by hand with the character as their text and no real key
    // code. sendEvent delivers at once, so the events can live on the stack.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }
    // The old text is removed with the Delete key and not with setText, so the field sees the same
    // edits as from a user.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }
    // What the row notices queued reaches the windows.
    static void settle() { QCoreApplication::processEvents(); }

    // The patient window of a patient, on its appointments page.
    QPair<DWASTHEN*, VELTOSQLPAGEWINDOW*> appointmentsOf(qint64 patient)
    {
        // Mode 2 opens an existing row by its key; mode 1, used further down with an empty key,
        // opens a new one.
        RecordOpening opening;
        opening.mode = 2;
        opening.key = patient;
        auto* window = qobject_cast<DWASTHEN*>(
            VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), area.get(), QStringLiteral("ASTHEN"), patient, opening));
        EXPECT_TRUE(window);
        // Both halves of the pair are null then. qobject_cast passes a null page on as null, so
        // testing the page is enough for the callers.
        if (!window)
            return {};
        QTabBar* bar = window->tabs()->tabBar();
        const int tab = window->tabs()->indexOfPage(QStringLiteral("TABCONTROLAJENDA"));
        // The click goes to the tab bar, in whose coordinates tabRect is given. The page is asked
        // for only afterwards, in the order a user reaches it.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        return {window, qobject_cast<VELTOSQLPAGEWINDOW*>(window->TABPAGE(QStringLiteral("TABCONTROLAJENDA")))};
    }
    // The doctor column of each row of a page's grid.
    static QStringList doctorsListed(VELTOSQLPAGEWINDOW* page)
    {
        // Blanks around the name are trimmed so that padding does not decide a comparison.
        QStringList names;
        for (int row = 0; row < page->rowCount(); ++row)
            names << page->OBROWSEWINDOW->cellValue(row, 2).toString().trimmed();
        return names;
    }
    // The day view on kMonday, the date typed and confirmed with Return.
    VAVIZUZEZEZITOLVARIN* dayView()
    {
        auto* view = qobject_cast<VAVIZUZEZEZITOLVARIN*>(
            ClassRegistry::create(QStringLiteral("VAVIZUZEZEZITOLVARIN"), area.get()));
        EXPECT_TRUE(view);
        // The area wraps the view in a sub window, which TearDown deletes together with the view.
        area->addSubWindow(view);
        view->show();
        auto* date = child<RIGHTSLE>(view, "SF_DATE");
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        // The digits have to fill the field from its start, wherever the cursor was left by
        // Delete. No separators are typed.
        date->setCursorPosition(0);
        QTest::keyClicks(date, kMonday.toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(date, Qt::Key_Return);
        return view;
    }
    // The rows of the day view: patient, notes and doctor.
    static QStringList dayRows(VAVIZUZEZEZITOLVARIN* view)
    {
        // The cells are read untrimmed from the view's model and joined with " / ". A booking
        // without notes therefore shows two blanks between the slashes, as in "ΠΕΤΡΟΥ ΜΑΡΙΑΝΝΑ /
        // / ΑΛΦΑ".
        QStringList rows;
        SqlRowsModel* model = view->rows();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString() + QStringLiteral(" / ") +
                        model->index(r, 1).data().toString() + QStringLiteral(" / ") +
                        model->index(r, 2).data().toString();
        return rows;
    }

    testenv::TestApplication application;
    std::unique_ptr<QMdiArea> area;
    qint64 alpha = 0;
    qint64 appointment = 0;
};

TEST_P(OpenWindowsFollowChanges, AnAppointmentMovedToAnotherPatientMovesBetweenTheirOpenPages)
{
    // Both pages are opened before the change. A page opened afterwards would read the new rows
    // anyway and prove nothing about following them.
    auto [first, firstPage] = appointmentsOf(1);
    auto [second, secondPage] = appointmentsOf(2);
    ASSERT_TRUE(firstPage && secondPage);
    EXPECT_EQ(firstPage->rowCount(), 1);
    EXPECT_EQ(secondPage->rowCount(), 0);
    // The icon on the tab marks that the page has rows: it is set while the patient has one
    // appointment and must be null once that has gone.
    const int tab = first->tabs()->indexOfPage(QStringLiteral("TABCONTROLAJENDA"));
    EXPECT_FALSE(first->tabs()->tabIcon(tab).isNull());

    // In the day view the appointment is given to ΠΕΤΡΟΥ ΜΑΡΙΑ.
    VAVIZUZEZEZITOLVARIN* view = dayView();
    ASSERT_EQ(dayRows(view).size(), 1);
    // A click that opens a modal dialog returns only when the dialog closes, so what to do in it
    // is queued beforehand.
    testenv::expectModal([](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("ASTHENNAME"));
        retype(name, QStringLiteral("ΠΕΤ"));
        // The picker opens on top of the appointment dialog, so its handler is queued from inside
        // the outer one, before the focus leaves the name field. ΠΕΤ fits only ΠΕΤΡΟΥ ΜΑΡΙΑ of the
        // two patients, and Return takes the list's current row.
        testenv::expectModal([](QDialog& picker) {
            QTreeWidget* list = static_cast<VELTOSQLSELECTDIALOG&>(picker).list();
            QTest::keyClick(list, Qt::Key_Return);
            return picker.result();
        });
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("NOTES"))->setFocus();
        click(&dialog, "OKBUTTON");
        return dialog.result();
    });
    click(view, "EditButton");
    // The database is checked before the windows, so a save that failed can be told from a window
    // that did not follow it.
    EXPECT_EQ(VELTOSQLSELECTLONG(QStringLiteral("SELECT ACode FROM Ajenda WHERE ID = ") + QString::number(appointment)),
              2);

    settle();
    EXPECT_EQ(firstPage->rowCount(), 0) << "gone from the first patient's open page";
    EXPECT_TRUE(first->tabs()->tabIcon(tab).isNull()) << "and from its tab's mark";
    EXPECT_EQ(secondPage->rowCount(), 1) << "listed on the second patient's open page";
    EXPECT_EQ(dayRows(view), QStringList{QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")});
}

TEST_P(OpenWindowsFollowChanges, ADoctorRenamedShowsInTheGridsAlreadyOpen)
{
    auto [window, page] = appointmentsOf(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(doctorsListed(page), QStringList{QStringLiteral("ΑΛΦΑ")});
    application.doctorId = 0; // every doctor's rows, with the doctor's name
    VAVIZUZEZEZITOLVARIN* view = dayView();
    EXPECT_EQ(dayRows(view), QStringList{QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")});

    // The doctors' code table: the row of ΑΛΦΑ edited in its record dialog.
    auto* doctors = qobject_cast<VELTOFINDHELPFILES*>(OPENHELPFILE(area.get(), QStringLiteral("HF_DOCTOR")));
    ASSERT_TRUE(doctors);
    // EDITBUTTON works on the current row, so the table is first moved to ΑΛΦΑ; otherwise ΒΗΤΑ
    // might be the one renamed.
    ASSERT_TRUE(doctors->GOKEY(alpha));
    testenv::expectModal([](QDialog& d) {
        retype(d.findChild<QLineEdit*>(QStringLiteral("BA_NAME")), QStringLiteral("ΑΛΦΑ-ΩΜΕΓΑ"));
        click(&d, "OKBUTTON");
        return d.result();
    });
    click(doctors, "EDITBUTTON");
    // Fatal, because the windows below can only show the new name if it was stored.
    ASSERT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT BaName FROM Doctor WHERE BaId = ") + QString::number(alpha))
                  .trimmed(),
              QStringLiteral("ΑΛΦΑ-ΩΜΕΓΑ"));

    settle();
    EXPECT_EQ(doctorsListed(page), QStringList{QStringLiteral("ΑΛΦΑ-ΩΜΕΓΑ")}) << "the patient's appointments";
    EXPECT_EQ(dayRows(view), QStringList{QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ-ΩΜΕΓΑ")}) << "the day view";
    auto* list = child<QComboBox>(view, "SF_DOCTORID");
    // findText matches the whole text by default and gives -1 when nothing fits, so an entry still
    // reading ΑΛΦΑ does not pass.
    EXPECT_GE(list->findText(QStringLiteral("ΑΛΦΑ-ΩΜΕΓΑ")), 0) << "the day view's doctor list";
    doctors->close();
}

// Another workstation stores a row this one shows; this one's entries meet
// the question and the user leaves without saving: the lists show the row
// as the other workstation stored it.
TEST_P(OpenWindowsFollowChanges, AfterTheOtherWorkstationsChangeTheListsShowTheStoredRow)
{
    // A second connection to the same data source plays the other workstation; GetParam holds the
    // connection string.
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    // The commit makes the row visible to the program's own connection, and on SQLite it also
    // releases the write lock that the program's next save needs.
    const auto otherStores = [&other](const QString& sql) {
        odbc::Statement st(other);
        ASSERT_TRUE(st.execute(sql) && other.commit()) << st.lastError().message().toStdString();
    };

    // The patient list, searched, and the patient opened from it.
    auto* find = new DWFINDASTHEN;
    showDataWindow(find, area.get());
    QLineEdit* name = child<QLineEdit>(find, "SF_NAME");
    retype(name, QStringLiteral("ΠΑΠ"));
    QTest::keyClick(name, Qt::Key_Return);
    VELTOBBROWSER* grid = find->grid();
    // ΠΑΠ finds one of the two patients, so row 0 is known to be patient 1 in the checks that
    // follow.
    ASSERT_EQ(grid->knownRows(true), 1);
    EXPECT_EQ(grid->cellValue(0, 3).toString().trimmed(), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"));
    auto [window, page] = appointmentsOf(1);
    ASSERT_TRUE(window);
    // The order matters: the patient window has already read its row, the other workstation then
    // changes it, and only then is a field typed here. OK thus meets a stored row that differs
    // from the one this window read.
    otherStores(QStringLiteral("UPDATE Asthen SET AOnEpon = 'ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ' WHERE ACode = 1"));
    retype(child<QLineEdit>(window, "AFATHER"), QStringLiteral("ΙΩΑΝΝΗΣ"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes)); // leave without saving
    click(window, "OKButton");
    settle();
    // The list is not searched again in between; it held ΠΑΠΑΣ ΝΙΚΟΣ and has to pick up the new
    // name by itself.
    EXPECT_EQ(grid->cellValue(0, 3).toString().trimmed(), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ")) << "the patient list";

    // The day view and the appointment dialog alike.
    VAVIZUZEZEZITOLVARIN* view = dayView();
    EXPECT_EQ(dayRows(view), QStringList{QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")});
    testenv::expectModal([&](QDialog& dialog) {
        auto* notes = dialog.findChild<QPlainTextEdit*>(QStringLiteral("NOTES"));
        notes->setFocus();
        QTest::keyClick(notes, Qt::Key_End);
        typeText(notes, QStringLiteral(" ΕΔΩ"));
        // Stored while the dialog is open with " ΕΔΩ" typed after ΕΛΕΓΧΟΣ, so OK meets the changed
        // row. The question is queued before that click, which does not return until it is
        // answered.
        otherStores(QStringLiteral("UPDATE Ajenda SET Notes = 'ΑΛΛΑΞΕ' WHERE ID = ") + QString::number(appointment));
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        click(&dialog, "OKBUTTON");
        return dialog.result();
    });
    click(view, "EditButton");
    settle();
    EXPECT_EQ(dayRows(view), QStringList{QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ / ΑΛΛΑΞΕ / ΑΛΦΑ")});
    // Neither the old ΕΛΕΓΧΟΣ nor the typed " ΕΔΩ" may be left: leaving without saving keeps the
    // other workstation's text in the database too.
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT Notes FROM Ajenda WHERE ID = ") + QString::number(appointment)),
              QStringLiteral("ΑΛΛΑΞΕ"));
    // A handler still waiting would mean that an expected question never appeared, which the row
    // checks alone would not reveal.
    EXPECT_EQ(testenv::pendingModals(), 0);
    other.close();
}

// The day view reads its day again for what can change it, and only then:
// each save below is made in the patient window or on its appointments page
// with the day view open beside it, and the day's readings are counted.
QStringList g_dayReadings;
// The observer is set as a plain function pointer, which cannot carry a capture, so the readings
// are kept in a global list.
void noteDayReading(const QString& sql, const QDateTime&, bool)
{
    // The day's query is recognised by this column alias alone. If the alias changes in the day
    // view's SQL, nothing is counted and the cases that expect one reading fail.
    if (sql.contains(QLatin1String("AS PatientName")))
        g_dayReadings << sql;
}

TEST_P(OpenWindowsFollowChanges, TheDayViewReadsItsDayAgainOnlyWhenASaveCanChangeIt)
{
    VAVIZUZEZEZITOLVARIN* view = dayView();
    ASSERT_EQ(dayRows(view), QStringList{QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")});
    const auto openPatient = [this](int mode, qint64 code) {
        RecordOpening opening;
        opening.mode = mode;
        // A code of 0 becomes an empty QVariant, not the number 0, so that a new patient is opened
        // without any key.
        opening.key = code > 0 ? QVariant(code) : QVariant();
        return qobject_cast<DWASTHEN*>(VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), area.get(),
                                                             QStringLiteral("ASTHEN"), opening.key, opening));
    };
    // A field of a patient typed and the patient saved with OK.
    const auto savePatient = [&](int mode, qint64 code, const char* field, const QString& typed) {
        DWASTHEN* window = openPatient(mode, code);
        ASSERT_TRUE(window);
        retype(child<QLineEdit>(window, field), typed);
        click(window, "OKButton");
    };
    // A booking of the patient for the day, made on his appointments page.
    const auto book = [&](qint64 patient, const QDate& day) {
        // Only the date is typed in the dialog. The row expected later has empty notes and ΑΛΦΑ,
        // the doctor set in SetUp, as its doctor.
        auto [window, page] = appointmentsOf(patient);
        ASSERT_TRUE(page);
        testenv::expectModal([&](QDialog& dialog) {
            auto* date = child<RIGHTSLE>(&dialog, "XADATE");
            date->setFocus();
            date->selectAll();
            QTest::keyClick(date, Qt::Key_Delete);
            date->setCursorPosition(0);
            QTest::keyClicks(date, day.toString(QStringLiteral("ddMMyyyy")));
            click(&dialog, "OKBUTTON");
            return dialog.result();
        });
        click(page, "NEWBUTTON");
        window->close();
    };
    // The cases run in this order on one database and build on each other: the second renames
    // patient 2 to ΜΑΡΙΑΝΝΑ without any reading, and that name first shows when the booking for
    // the day brings her in. A case moved or added may change the rows expected after it. The
    // readings follow what the view shows: the name of a patient listed that day counts, his
    // father's name does not.
    const struct {
        const char* what;
        std::function<void()> save;
        int readings;
        QStringList rows;
    } saves[] = {
        {"a new patient", [&] { savePatient(1, 0, "AONEPON", QStringLiteral("ΝΕΟΣ ΑΣΘΕΝΗΣ")); }, 0,
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")}},
        {"a patient with no booking that day renamed",
         [&] { savePatient(2, 2, "AONEPON", QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑΝΝΑ")); }, 0,
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")}},
        {"the patient of the day, his father's name",
         [&] { savePatient(2, 1, "AFATHER", QStringLiteral("ΙΩΑΝΝΗΣ")); }, 0,
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")}},
        {"the patient of the day renamed",
         [&] { savePatient(2, 1, "AONEPON", QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ")); }, 1,
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")}},
        {"a booking for another day", [&] { book(2, kMonday.addDays(1)); }, 0,
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ")}},
        {"a booking for the day shown", [&] { book(2, kMonday); }, 1,
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑΝΝΑ /  / ΑΛΦΑ")}},
        {"patients changed, which ones untold", [] { noteRowChanged(QStringLiteral("Asthen")); }, 1,
         {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΛΑΟΣ / ΕΛΕΓΧΟΣ / ΑΛΦΑ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑΝΝΑ /  / ΑΛΦΑ")}},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.what);
        // Notices left over from the case before are delivered first, so their readings are not
        // counted for this one.
        settle();
        g_dayReadings.clear();
        odbc::setStatementObserver(&noteDayReading);
        s.save();
        // Still under the observer, because a reading caused by the save may come only when the
        // queued notices are delivered.
        settle();
        odbc::setStatementObserver(nullptr);
        // Not fatal, so the remaining cases still run; SCOPED_TRACE names the one that failed.
        EXPECT_EQ(g_dayReadings.size(), s.readings);
        EXPECT_EQ(dayRows(view), s.rows);
    }
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// The whole suite runs once for each data source; dataSourceTestName supplies the part of the test
// name that tells them apart.
INSTANTIATE_TEST_SUITE_P(Servers, OpenWindowsFollowChanges, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
