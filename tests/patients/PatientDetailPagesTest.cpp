// The appointments and documents pages of the patient window, driven as a user
// drives them (click, double click, type in the dialog, answer the questions)
// on a small practice, on SQLite and PostgreSQL.
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "common/DocumentsTestApplication.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/PracticeTime.h"
#include "documents/DocumentDialog.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRecordDialog.h"
#include "framework/SqlRecordWindow.h"
#include "grid/VeltoBBrowser.h"
#include "patients/AppointmentsPage.h"
#include "patients/DocumentsPage.h"
#include "patients/PatientsDbFixture.h"
#include "sql/SqlQueries.h"
#include "lookup/LookupArrays.h"

// The record window the pages lie on: a patient row, and the tab marks the
// pages ask for.
class DWFIXTUREASTHEN : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    // The insert leaves ACode out, so the key of a row made by it comes from the database.
    explicit DWFIXTUREASTHEN(QWidget* owner = nullptr) : VELTOSQLMAINWINDOW(owner)
    {
        CTABLE = QStringLiteral("Asthen");
        CKEYFIELDNAME = QStringLiteral("ACode");
        CINSERTINTO = QStringLiteral("INSERT INTO Asthen (AOnEpon) VALUES ('NEW')");
    }
    // The page's request is written down and no picture is set. Repeated requests are kept, so the
    // size of marks tells how often a page asked, and its content which page did.
    Q_INVOKABLE bool TABSETPAGEIMAGE(const QString& page) override
    {
        marks << page;
        return true;
    }
    // Counts the call and switches the window from new to edit (NUSERACTION 2) without storing a
    // patient. Tests can thus see that a page asked for the commit, but will find no row in Asthen
    // from it.
    Q_INVOKABLE bool COMMITNEWANDSETTOEDIT()
    {
        ++commits;
        NUSERACTION = 2;
        return true;
    }
    QStringList marks;
    int commits = 0;
};

// Stands in for the appointment dialog: date, doctor, notes and the patient,
// the row made when it opens for the patient of the page that opened it.
class DLGFIXTUREAJENDA : public VELTOSQLDIALOG {
    Q_OBJECT
public:
    // The base dialog works from the table, caption, insert statement and controls set here. The
    // caption is the stem of the window title: the tests expect "Ραντεβού - Εισαγωγή" for a new
    // row and "Ραντεβού - Μεταβολή" for an existing one.
    explicit DLGFIXTUREAJENDA(QWidget* owner = nullptr) : VELTOSQLDIALOG(owner)
    {
        CTABLE = QStringLiteral("Ajenda");
        CINITIALCAPTION = QStringLiteral("Ραντεβού");
        // The patient comes from the page that owns the dialog: for patient 9 the statement reads
        // INSERT INTO Ajenda (ACode) VALUES (9). With any other owner the cast gives null and no
        // insert statement is set.
        if (auto* page = qobject_cast<VELTOSQLPAGEWINDOW*>(owner))
            CINSERTINTO = QStringLiteral("INSERT INTO Ajenda (ACode) VALUES (") +
                          QString::number(page->NMASTERID.toLongLong()) + QStringLiteral(")");
        // Each control bears the name of its column, and the tests find the fields by that name,
        // as in type(&shown, "ADate", ...).
        declareControls({{QStringLiteral("ADate"), ControlKind::Date, {QStringLiteral("Ημερομηνία")}, QStringLiteral("ADate")},
                         {QStringLiteral("DoctorID"), ControlKind::Number, {QStringLiteral("Ιατρός")}, QStringLiteral("DoctorID")},
                         {QStringLiteral("Notes"), ControlKind::Text, {QStringLiteral("Σχόλια")}, QStringLiteral("Notes")},
                         {QStringLiteral("ACode"), ControlKind::Number, {QStringLiteral("Ασθενής")}, QStringLiteral("ACode")}});
    }
};

// A page knows its dialog only by the class name in SDIALOG, so this dialog has to be registered
// before a test can put its name there. The record window above is created with new and needs no
// entry.
TOLVARIN_REGISTER_CLASS(DLGFIXTUREAJENDA, VELTOSQLDIALOG, QWidget)

namespace {

// One call of the activity logger; its last argument, a text, is not kept.
struct LogEntry {
    int action;
    QString table;
    qint64 key;
};

class PatientDetailPages : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        if (IsSkipped())
            return;
        // Without the data source the test body must not run at all.
        if (HasFailure())
            GTEST_FAIL() << "no connection";
        // The keys are fixed so that the tests can name them: 7 owns most of the rows, 8 is the
        // other patient whose rows must stay apart, and 9 starts without any.
        for (int code : {7, 8, 9})
            run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (?, ?)"),
                {code, QStringLiteral("ΑΣΘΕΝΗΣ %1").arg(code)});
        // Pairs of name and key. Key 0 stands for a single blank, and there is no key 9 here or
        // among the categories below, so a row stored with 9 has no name to show.
        SETLOOKUPARRAY(QStringLiteral("DOCTOR"), QVariantList{QVariantList{QStringLiteral(" "), 0}, QVariantList{QStringLiteral("ΙΑΤΡΟΣ Α"), 1},
                           QVariantList{QStringLiteral("ΙΑΤΡΟΣ Β"), 2}});
        SETLOOKUPARRAY(QStringLiteral("DOCCATEG"), QVariantList{QVariantList{QStringLiteral(" "), 0}, QVariantList{QStringLiteral("ΕΞΕΤΑΣΕΙΣ"), 5}});
        // The application object the document dialog asks: doctor 1 at work.
        AppSettings.applicationId = 14;
        application = std::make_unique<testenv::DocumentsTestApplication>();
        application->doctorId = 1;
        application->doctors = {QVariantList{QStringLiteral("ΙΑΤΡΟΣ Α"), 1}, QVariantList{QStringLiteral("ΙΑΤΡΟΣ Β"), 2}};
        // The explicit QVariant keeps the pair as one element of the list. A lone QVariantList in
        // braces could be taken for the list itself, giving two elements instead of one pair.
        application->categories = {QVariant(QVariantList{QStringLiteral("ΕΞΕΤΑΣΕΙΣ"), 5})};
        // The logger writes into this fixture's own log, so TearDown has to remove it before the
        // object goes.
        setRecordActivityLogger([this](int action, const QString& table, qint64 key, const QString&) {
            log.push_back({action, table, key});
            return true;
        });
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
    }
    void TearDown() override
    {
        // First of all, so that nothing done while the windows are taken down is written to the
        // log. Resetting the area destroys the record windows and, with them, the pages on their
        // tabs.
        setRecordActivityLogger({});
        application.reset();
        SETLOOKUPARRAY(QStringLiteral("DOCTOR"), {});
        SETLOOKUPARRAY(QStringLiteral("DOCCATEG"), {});
        area.reset();
        PatientsDbFixture::TearDown();
    }

    // The patient's record window with the page of `pageClass` on its tab control.
    template <class Page>
    Page* openPage(const char* pageClass, qint64 patient, int mode = 2)
    {
        // owner names only the window opened last. Earlier ones stay open in the area, so a test
        // that opens a second page and still needs the first window must keep its own pointer.
        owner = new DWFIXTUREASTHEN;
        area->addSubWindow(owner);
        RecordOpening opening;
        opening.mode = mode;
        // For a new patient (mode 1) the patient argument is ignored and the key stays empty.
        opening.key = mode == 1 ? QVariant() : QVariant(patient);
        // The window is opened before the page is created, so the page is built on an owner that
        // already has its patient.
        EXPECT_TRUE(owner->OPEN(opening));
        auto* page = qobject_cast<Page*>(ClassRegistry::create(QString::fromLatin1(pageClass), owner));
        EXPECT_TRUE(page);
        // A missing page is returned as null, which the tests check with ASSERT_TRUE.
        if (page)
            owner->tabs()->addTab(page, QString::fromLatin1(pageClass));
        owner->show();
        return page;
    }
    // Returns the key of the new row, read as the highest ID. The date goes in as text, and a null
    // QString leaves the appointment undated.
    static qint64 addAppointment(qint64 patient, const QString& date, int doctor, const QString& notes)
    {
        run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes) VALUES (?, ?, ?, ?)"),
            {patient, date, doctor, notes});
        return VELTOSQLSELECTSTRING(QStringLiteral("SELECT MAX(ID) FROM Ajenda")).toLongLong();
    }
    // Doctor 1 and the comment 'c' are the same for each document; the file may be a null QString
    // for a row without one.
    static qint64 addDocument(qint64 patient, const QString& date, const QString& file, int category)
    {
        run(QStringLiteral("INSERT INTO Documents (ACode, DocDate, DoctorID, CategoryID, DocFile, Comments) "
                           "VALUES (?, ?, 1, ?, ?, 'c')"),
            {patient, date, category, file});
        return VELTOSQLSELECTSTRING(QStringLiteral("SELECT MAX(ID) FROM Documents")).toLongLong();
    }
    // Reads any single number, not just counts. An empty or NULL answer becomes 0, so a MAX over
    // no rows gives 0 as well.
    static qint64 count(const QString& sql) { return VELTOSQLSELECTSTRING(sql).toLongLong(); }
    // The texts of a grid column, row by row.
    static QStringList column(VELTOBBROWSER* grid, int position)
    {
        QStringList texts;
        // Positions count the columns as the grid lays them out, and modelColumnAt turns one into
        // the model's own column, so the tests do not depend on the model's order.
        const int logical = grid->modelColumnAt(position);
        for (int row = 0; row < grid->knownRows(true); ++row)
            texts << grid->model()->index(row, logical).data().toString();
        return texts;
    }
    static QPushButton* button(QWidget* page, const char* name)
    {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static void click(QWidget* page, const char* name) { QTest::mouseClick(button(page, name), Qt::LeftButton); }
    static void doubleClickRow(VELTOBBROWSER* grid, int row)
    {
        // visualRect is given in viewport coordinates, and item views take their mouse events on
        // the viewport, so the double click is sent there and not to the grid.
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->modelColumnAt(2)));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void type(QWidget* dialog, const char* name, const QString& text)
    {
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        // With the old text selected, the first key typed replaces it. QTest::keyClicks is enough
        // here because the texts typed in these tests are digits, dashes and Latin letters.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void clickOk(QDialog& dialog)
    {
        // The dialogs do not share one name for their OK button, so OKBUTTONSTANDARD is tried
        // first and OKButton is the fallback.
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTONSTANDARD"));
        QTest::mouseClick(ok ? ok : dialog.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    }

    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<testenv::DocumentsTestApplication> application;
    // Not owned here: the area the window was added to deletes it.
    DWFIXTUREASTHEN* owner = nullptr;
    std::vector<LogEntry> log;
};

TEST_P(PatientDetailPages, AppointmentsListThePatientsRowsNewestFirst)
{
    // Inserted out of date order on purpose, so that the order listed cannot simply be that of
    // storing. Two rows share 1 March; of these the one stored later, with the higher ID, is
    // expected first, and the undated row comes last.
    const qint64 early = addAppointment(7, QStringLiteral("2024-01-05 00:00:00.000"), 1, QStringLiteral("first"));
    const qint64 undated = addAppointment(7, QString(), 0, QStringLiteral("no date"));
    const qint64 march = addAppointment(7, QStringLiteral("2024-03-01 00:00:00.000"), 9, QStringLiteral("a b"));
    const qint64 marchLater = addAppointment(7, QStringLiteral("2024-03-01 00:00:00.000"), 2, QStringLiteral("x"));
    // Newer than each row of patient 7, so it would head the list if the page did not keep to its
    // own patient.
    addAppointment(8, QStringLiteral("2025-01-01 00:00:00.000"), 1, QStringLiteral("other patient"));

    auto* page = openPage<TABCONTROLAJENDA>("TABCONTROLAJENDA", 7);
    ASSERT_TRUE(page);
    // The dialog a page opens unless a test puts another class name here.
    EXPECT_EQ(page->SDIALOG, QStringLiteral("DLGAJENDA"));
    ASSERT_EQ(page->rowCount(), 4);
    EXPECT_EQ((QVariantList{page->keyAt(0), page->keyAt(1), page->keyAt(2), page->keyAt(3)}),
              (QVariantList{marchLater, march, early, undated}));
    // Stored as 2024-03-01 and shown as 01-03-2024; the undated row shows an empty text.
    EXPECT_EQ(column(page->LIST, 1),
              (QStringList{QStringLiteral("01-03-2024"), QStringLiteral("01-03-2024"), QStringLiteral("05-01-2024"), QString()}));
    // A doctor no longer in the list shows nothing; doctor 0 one blank.
    EXPECT_EQ(column(page->LIST, 2),
              (QStringList{QStringLiteral("ΙΑΤΡΟΣ Β"), QString(), QStringLiteral("ΙΑΤΡΟΣ Α"), QStringLiteral(" ")}));
    EXPECT_EQ(column(page->LIST, 3).at(1), QStringLiteral("a b"));
    // The newest row is current as soon as the page opens, which is why Edit and Delete work
    // without a click in the list.
    EXPECT_EQ(page->currentRow(), 0);
    EXPECT_TRUE(button(page, "EDITBUTTON")->isEnabled());
    EXPECT_TRUE(button(page, "DELETEBUTTON")->isEnabled());

    // A patient without appointments: nothing listed, only New works.
    auto* empty = openPage<TABCONTROLAJENDA>("TABCONTROLAJENDA", 9);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->rowCount(), 0);
    EXPECT_TRUE(button(empty, "NEWBUTTON")->isEnabled());
    EXPECT_FALSE(button(empty, "EDITBUTTON")->isEnabled());
    EXPECT_FALSE(button(empty, "DELETEBUTTON")->isEnabled());
}

TEST_P(PatientDetailPages, NewAndChangeGoThroughTheAppointmentDialog)
{
    auto* page = openPage<TABCONTROLAJENDA>("TABCONTROLAJENDA", 9);
    ASSERT_TRUE(page);
    // The name is read when a dialog is opened, so setting it after the page exists is early
    // enough.
    page->SDIALOG = QStringLiteral("DLGFIXTUREAJENDA");

    // New left with Cancel changes nothing.
    testenv::expectModal([](QDialog& shown) {
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
        return shown.result();
    });
    click(page, "NEWBUTTON");
    // Cancel must leave neither a row nor a request for the tab mark.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ajenda")), 0);
    EXPECT_TRUE(owner->marks.isEmpty());

    testenv::expectModal([this](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Ραντεβού - Εισαγωγή"));
        type(&shown, "ADate", QStringLiteral("02-02-2025"));
        type(&shown, "DoctorID", QStringLiteral("1"));
        clickOk(shown);
        return shown.result();
    });
    click(page, "NEWBUTTON");
    // The patient is never typed in the dialog, so finding the row under ACode 9 shows that it
    // came from the page. Had nothing been stored, MAX would give NULL, count would return 0, and
    // the next line would stop the test.
    const qint64 added = count(QStringLiteral("SELECT MAX(ID) FROM Ajenda WHERE ACode = 9"));
    ASSERT_GT(added, 0);
    EXPECT_EQ(page->rowCount(), 1);
    // The new row becomes the current one, so the double click further down and the list agree on
    // which row is meant.
    EXPECT_EQ(page->currentKey().toLongLong(), added);
    EXPECT_TRUE(button(page, "DELETEBUTTON")->isEnabled());
    // One request only: the New left with Cancel added none.
    EXPECT_EQ(owner->marks, QStringList{QStringLiteral("TABCONTROLAJENDA")});

    // Change with a double click on the row, in the dialog's edit mode.
    testenv::expectModal([this](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Ραντεβού - Μεταβολή"));
        type(&shown, "Notes", QStringLiteral("changed"));
        clickOk(shown);
        return shown.result();
    });
    doubleClickRow(page->LIST, 0);
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT Notes FROM Ajenda WHERE ID = ") + QString::number(added)),
              QStringLiteral("changed"));
    EXPECT_EQ(column(page->LIST, 3), QStringList{QStringLiteral("changed")});
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(PatientDetailPages, AnAppointmentMovedToAnotherPatientLeavesThePage)
{
    const qint64 kept = addAppointment(7, QStringLiteral("2024-01-05 00:00:00.000"), 1, QStringLiteral("kept"));
    const qint64 moved = addAppointment(7, QStringLiteral("2024-06-05 00:00:00.000"), 1, QStringLiteral("moved"));
    auto* page = openPage<TABCONTROLAJENDA>("TABCONTROLAJENDA", 7);
    ASSERT_TRUE(page);
    page->SDIALOG = QStringLiteral("DLGFIXTUREAJENDA");
    // EDITBUTTON acts on the current row. The appointment of June is newer than that of January,
    // so it has to be the current one before the click.
    ASSERT_EQ(page->currentKey().toLongLong(), moved);
    testenv::expectModal([](QDialog& shown) {
        type(&shown, "ACode", QStringLiteral("8"));
        static_cast<VELTOSQLDIALOG&>(shown).NMASTERID = 8; // the dialog's patient picker
        clickOk(shown);
        return shown.result();
    });
    click(page, "EDITBUTTON");
    // The row still exists under its old ID and only its patient has changed: it left the page by
    // moving, not by being deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT ACode FROM Ajenda WHERE ID = ") + QString::number(moved)), 8);
    ASSERT_EQ(page->rowCount(), 1);
    EXPECT_EQ(page->currentKey().toLongLong(), kept);
}

TEST_P(PatientDetailPages, DeleteRemovesExactlyThatAppointmentAndLogsItsKey)
{
    const qint64 first = addAppointment(7, QStringLiteral("2024-01-05 00:00:00.000"), 1, QStringLiteral("a"));
    const qint64 second = addAppointment(7, QStringLiteral("2024-02-05 00:00:00.000"), 1, QStringLiteral("b"));
    const qint64 others = addAppointment(8, QStringLiteral("2024-02-05 00:00:00.000"), 1, QStringLiteral("c"));
    auto* page = openPage<TABCONTROLAJENDA>("TABCONTROLAJENDA", 7);
    ASSERT_TRUE(page);
    // The page opens on the newest row, the one of February. Moving to the older one shows that
    // Delete takes the current row and not just the top one.
    ASSERT_TRUE(page->goKey(first));

    // No: nothing changes, nothing is logged.
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    // The same click is made twice, answered with No and then with Yes, so any difference
    // afterwards comes from the answer alone.
    click(page, "DELETEBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ajenda")), 3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(owner->marks.isEmpty());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Θέλετε Να Προχωρήσουμε ;")));

    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(page, "DELETEBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ID = ") + QString::number(first)), 0);
    // Both the patient's other appointment and the one of patient 8 must survive; a delete by
    // patient, or by the shared date, would lower this count.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ID IN (") + QString::number(second) +
                    QStringLiteral(", ") + QString::number(others) + QStringLiteral(")")),
              2);
    // The log was empty after No, so the single entry belongs to the deletion, with the
    // appointment's own key and not the patient's.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, LOG_DELETE);
    EXPECT_EQ(log[0].key, first);
    EXPECT_EQ(owner->marks, QStringList{QStringLiteral("TABCONTROLAJENDA")});
    EXPECT_EQ(page->rowCount(), 1);

    // The last one: the buttons that need a row go grey.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(page, "DELETEBUTTON");
    EXPECT_EQ(page->rowCount(), 0);
    EXPECT_FALSE(button(page, "EDITBUTTON")->isEnabled());
    EXPECT_FALSE(button(page, "DELETEBUTTON")->isEnabled());
    // Each of the two deletions asks for the tab mark again; the second is the one that leaves the
    // page empty.
    EXPECT_EQ(owner->marks.size(), 2);
}

TEST_P(PatientDetailPages, DocumentsOpenTheirFileOrTheirDialog)
{
    // This path is never created, so the row points at a file that does not exist.
    const QString missing = QDir(testenv::root()).filePath(QStringLiteral("report.pdf"));
    const qint64 noFile = addDocument(7, QStringLiteral("2024-01-01 00:00:00.000"), QString(), 0);
    const qint64 moved = addDocument(7, QStringLiteral("2024-05-01 00:00:00.000"), missing, 5);
    // The stored path is a folder that exists, and category 9 is not in the lookup list. By date
    // this is the middle row: May is row 0, March row 1 and January row 2.
    addDocument(7, QStringLiteral("2024-03-01 00:00:00.000"), testenv::root(), 9);
    auto* page = openPage<TABCONTROLDOCUMENTS>("TABCONTROLDOCUMENTS", 7);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->rowCount(), 3);
    EXPECT_EQ(page->keyAt(0).toLongLong(), moved);
    // A category no longer listed shows nothing; category 0 one blank.
    EXPECT_EQ(column(page->LIST, 4), (QStringList{QStringLiteral("ΕΞΕΤΑΣΕΙΣ"), QString(), QStringLiteral(" ")}));
    // The comment is the same in each row, so this column checks only that the text appears, not
    // the order.
    EXPECT_EQ(column(page->LIST, 5), (QStringList{QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("c")}));
    // The type's picture: a folder has one, a row without a path none.
    const int icons = page->LIST->modelColumnAt(1);
    EXPECT_FALSE(page->LIST->model()->index(1, icons).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(page->LIST->model()->index(2, icons).data(Qt::DecorationRole).isValid());

    // The file is gone: the message names the stored path; the row stays.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    doubleClickRow(page->LIST, 0);
    ASSERT_FALSE(testenv::shownModals().isEmpty());
    // The stored path is looked for between "( " and " )", followed by the Greek words for "was
    // not found".
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("( ") + missing + QStringLiteral(" ) δεν βρέθηκε")))
        << testenv::shownModals().last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), 3);

    // No file: the row's dialog in edit mode.
    testenv::expectModal([](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Μεταβολή Εγγράφου"));
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        return shown.result();
    });
    doubleClickRow(page->LIST, 2);
    // Confirms that the row double-clicked was the one without a file, and that it is still in its
    // place after Cancel.
    EXPECT_EQ(page->keyAt(2).toLongLong(), noFile);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(PatientDetailPages, ANewDocumentIsStoredOnlyByOk)
{
    const QString file = QDir(testenv::root()).filePath(QStringLiteral("letter.txt"));
    auto* page = openPage<TABCONTROLDOCUMENTS>("TABCONTROLDOCUMENTS", 7);
    ASSERT_TRUE(page);

    // Opening for writing creates an empty file; the temporary QFile closes it again at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);
    testenv::expectModal([&](QDialog& shown) {
        shown.setProperty("DOCFILE", file); // as a way of linking puts it
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        return shown.result();
    });
    click(page, "NEWBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), 0);

    testenv::expectModal([&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Νέο Εγγραφο"));
        shown.setProperty("DOCFILE", file);
        type(&shown, "DOCCOMMENTS", QStringLiteral("letter"));
        auto* category = shown.findChild<QComboBox*>(QStringLiteral("DOCCATEGORYID"));
        // Chosen by its text; the number stored for it is checked below as 5, the key paired with
        // ΕΞΕΤΑΣΕΙΣ in SetUp.
        category->setCurrentIndex(category->findText(QStringLiteral("ΕΞΕΤΑΣΕΙΣ")));
        // Nothing is stored while the user types.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), 0);
        clickOk(shown);
        return shown.result();
    });
    click(page, "NEWBUTTON");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE ACode = 7")), 1);
    // Without a WHERE this relies on the table holding exactly one document, which the ASSERT
    // above establishes.
    const qint64 id = count(QStringLiteral("SELECT ID FROM Documents"));
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT DocFile FROM Documents")), file);
    EXPECT_EQ(count(QStringLiteral("SELECT CategoryID FROM Documents")), 5);
    // Only the first ten characters, the date, are compared; a time stored behind them does not
    // matter.
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT DocDate FROM Documents")).left(10),
              practiceNow().date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(page->currentKey().toLongLong(), id);
    EXPECT_EQ(owner->marks, QStringList{QStringLiteral("TABCONTROLDOCUMENTS")});
    // The first dialog, left with Cancel, wrote no entry, so the only one is the new document's.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, LOG_NEW_RECORD);
    EXPECT_EQ(log[0].key, id);

    // Deleting the link leaves the file where it is.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(page, "DELETEBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), 0);
    EXPECT_TRUE(QFile::exists(file));
    // One request for the document stored and one for the link deleted.
    EXPECT_EQ(owner->marks.size(), 2);
}

TEST_P(PatientDetailPages, ANewPatientIsStoredBeforeItsFirstDocumentOnly)
{
    // The dialogs name their Cancel button differently and findChild tells capitals apart, so
    // CANCELBUTTON is tried first and then CancelButton.
    const auto cancel = [](QDialog& shown) {
        auto* button = shown.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON"));
        QTest::mouseClick(button ? button : shown.findChild<QPushButton*>(QStringLiteral("CancelButton")),
                          Qt::LeftButton);
        return shown.result();
    };
    auto* documents = openPage<TABCONTROLDOCUMENTS>("TABCONTROLDOCUMENTS", 0, 1);
    ASSERT_TRUE(documents);
    // Kept because the next openPage points owner at another window.
    DWFIXTUREASTHEN* newPatient = owner;
    testenv::expectModal(cancel);
    click(documents, "NEWBUTTON");
    // The commit is counted although the dialog was cancelled: the documents page has the new
    // patient stored before it shows the dialog, so the window stays in edit mode afterwards.
    EXPECT_EQ(newPatient->commits, 1);
    EXPECT_EQ(newPatient->NUSERACTION, 2);

    auto* appointments = openPage<TABCONTROLAJENDA>("TABCONTROLAJENDA", 0, 1);
    ASSERT_TRUE(appointments);
    appointments->SDIALOG = QStringLiteral("DLGFIXTUREAJENDA");
    testenv::expectModal(cancel);
    click(appointments, "NEWBUTTON");
    // owner is now the second window. The appointments page opens its dialog for a new patient
    // without asking for the commit, and this difference between the two pages is what the test
    // holds fast.
    EXPECT_EQ(owner->commits, 0);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// Each data source gives a full run of the suite under a test name of its own.
INSTANTIATE_TEST_SUITE_P(Servers, PatientDetailPages, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

#include "PatientDetailPagesTest.moc"
