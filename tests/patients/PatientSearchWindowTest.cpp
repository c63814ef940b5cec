// The patient list driven as a user drives it, on SQLite and PostgreSQL: code
// lists, second codes and names typed and searched, the no-match message,
// the clear link, opening and deleting patients.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <QHeaderView>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <optional>

#include "common/CommitWhenWaitedFor.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "core/RowChanges.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "menus/controls/HostedControls.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "menus/menu/VeltoMenu.h"
#include "patients/PatientSearchWindow.h"
#include "patients/PatientsDbFixture.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlDetails.h"
#include "sql/SqlCondition.h"
#include "sql/SqlDialect.h"

namespace {

// Types a text as key presses, Greek letters included.
void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The record window the list opens, while the program's own is not built in.
class PatientRecordStandIn : public VELTOSQLMAINWINDOW {
public:
    explicit PatientRecordStandIn(QWidget* owner) : VELTOSQLMAINWINDOW(owner)
    {
        CTABLE = QStringLiteral("Asthen");
        STABLECLASS = QStringLiteral("ASTHEN");
        CKEYFIELDNAME = QStringLiteral("ACode");
        CINSERTINTO = QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('')");
        declareControls({{QStringLiteral("AOnepon"), ControlKind::Text, {QStringLiteral("Ονοματεπώνυμο")},
                          QStringLiteral("AOnepon"), {}},
                         {QStringLiteral("AFather"), ControlKind::Text, {QStringLiteral("Πατρώνυμο")},
                          QStringLiteral("AFather"), {}}});
    }
};

class PatientSearch : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!ClassRegistry::contains(QStringLiteral("DWASTHEN"))) {
            ClassRegistry::add(QStringLiteral("DWASTHEN"), QStringLiteral("VELTOSQLMAINWINDOW"),
                               [](QObject* owner) { return new PatientRecordStandIn(qobject_cast<QWidget*>(owner)); });
            standIn = true;
        }
        setRecordActivityLogger([](int, const QString&, qint64, const QString&) { return true; });
        struct Patient {
            int code;
            const char* code2;
            const char* name;
        };
        for (const Patient& p : {Patient{1, "AB100", "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"}, Patient{2, "AB200", "Παπαδάκη Ελένη"},
                                 Patient{3, "AA0", "ΠΑΠΑΣ"}, Patient{4, "XY", "ΠΕΤΡΟΥ ΜΑΡΙΑ"},
                                 Patient{5, "C5", "50% ΤΕΣΤ"}, Patient{6, "C6", "500 ΑΛΛΟΣ"},
                                 Patient{7, "C7", "A_B"}, Patient{8, "C8", "AXB"}, Patient{10, "A_1", "ΖΩΗΣ ΑΝΝΑ"},
                                 Patient{11, "AX1", "ΖΑΧΟΣ ΙΩΑΝΝΗΣ"}, Patient{12, "C12", "O'NEIL ANNA"}})
            run(QStringLiteral("INSERT INTO Asthen (ACode, ACode2, AOnepon) VALUES (?, ?, ?)"),
                {p.code, QString::fromLatin1(p.code2), QString::fromUtf8(p.name)});
        const QString catchUp = appSqlDialect().identityCatchUpStatement(QStringLiteral("Asthen"), QStringLiteral("ACode"));
        if (!catchUp.isEmpty())
            run(catchUp);
        area = std::make_unique<QMdiArea>();
        area->resize(1280, 1024);
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        find = new DWFINDASTHEN;
        showDataWindow(find, area.get());
    }
    void TearDown() override
    {
        setRecordActivityLogger({});
        if (area)
            for (QMdiSubWindow* sub : area->subWindowList())
                delete sub;
        area.reset();
        AppOpenWindowsRegistry.clear();
        if (standIn)
            ClassRegistry::remove(QStringLiteral("DWASTHEN"));
        PatientsDbFixture::TearDown();
    }

    QLineEdit* edit(const char* name) { return find->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void click(const char* name) { QTest::mouseClick(find->findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton); }
    // Empties the filters, types into those given and presses the search button.
    void search(const QString& codes, const QString& code2, const QString& name)
    {
        for (const auto& [control, text] :
             {std::pair{"SF_CODE", codes}, std::pair{"SF_CODE2", code2}, std::pair{"SF_NAME", name}}) {
            QLineEdit* e = edit(control);
            e->clear();
            typeText(e, text);
        }
        click("SEARCHBUTTON");
    }
    // The codes of the listed patients, as the first column shows them.
    QList<int> listed()
    {
        QList<int> codes;
        VELTOBBROWSER* grid = find->grid();
        for (int row = 0; row < grid->knownRows(true); ++row)
            codes << grid->cellValue(row, 1).toInt();
        return codes;
    }
    static QList<int> sorted(QList<int> codes)
    {
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    VELTOSQLMAINWINDOW* openRecord() const
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* record = qobject_cast<VELTOSQLMAINWINDOW*>(sub))
                return record;
        return nullptr;
    }
    // The application connection lost: on PostgreSQL another session ends
    // this one, as a server restart would; the embedded database cannot be
    // cut off, so its connection is closed.
    void cutOffConnection()
    {
        if (GetParam() == "TOLVARIN_PG") {
            const qint64 pid = qint64(scalar(QStringLiteral("SELECT pg_backend_pid()")));
            odbc::Connection admin;
            ASSERT_TRUE(admin.open(QString::fromStdString(GetParam())));
            odbc::Statement end(admin);
            ASSERT_TRUE(end.execute(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER))"), {pid}));
            end.closeCursor();
            admin.close();
        } else {
            appSqlConnection()->close();
        }
    }
    // The patients "ΑΣΘΕΝΗΣ 000" to "ΑΣΘΕΝΗΣ 299".
    void addNumberedPatients()
    {
        for (int i = 0; i < 300; ++i)
            run(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES (?)"),
                {QStringLiteral("ΑΣΘΕΝΗΣ %1").arg(i, 3, 10, QLatin1Char('0'))});
    }
    // OK on the record window; true once it has closed and the list has
    // handled what followed.
    static bool pressOk(QPointer<VELTOSQLMAINWINDOW>& record)
    {
        QTest::mouseClick(record->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !record; }))
            return false;
        QApplication::processEvents();
        return true;
    }
    qint64 patients() const
    {
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT COUNT(*) FROM Asthen")) && st.next());
        return st.getInt64(0);
    }

    std::unique_ptr<QMdiArea> area;
    DWFINDASTHEN* find = nullptr;
    bool standIn = false;
};

// A list of 100,000 patients at the window's first size: the row numbers
// have their room beside the columns, so no column's text is out of sight and
// the list needs no scroll bar sideways, before Ctrl+End and after it.
TEST_P(PatientSearch, TheRowNumbersOfALongListNeverPushTheColumnsOutOfSight)
{
    run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 100088) "
                       "INSERT INTO Asthen (ACode, AOnepon) SELECT i, 'ΑΣΘΕΝΗΣ ' || CAST(i AS VARCHAR(6)) FROM n"));
    search({}, {}, {});
    VELTOBBROWSER* grid = find->grid();
    const auto columnsInSight = [grid] {
        const int first = grid->horizontalHeader()->logicalIndex(0);
        return !grid->horizontalScrollBar()->isVisible() && grid->columnViewportPosition(first) == 0 &&
               grid->verticalHeader()->geometry().right() < grid->viewport()->geometry().left();
    };
    QApplication::processEvents();
    EXPECT_TRUE(columnsInSight()) << "on the first page";
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentRecord() + 1, patients()) << "on the last patient";
    EXPECT_TRUE(columnsInSight()) << "after Ctrl+End";
    EXPECT_GE(grid->verticalHeader()->width(),
              grid->verticalHeader()->fontMetrics().horizontalAdvance(QString::number(patients())))
        << "the last row's number has its room";
}

TEST_P(PatientSearch, FindsByCodeListSecondCodeAndName)
{
    // ΐ and ΰ fold as ϊ and ϋ do: the name is found typed without the accent.
    run(QStringLiteral("INSERT INTO Asthen (ACode, ACode2, AOnepon) VALUES (13, 'C13', ?)"),
        {QString::fromUtf8("Ρωμαΐδου Ελένη")});
    struct Case {
        const char* codes;
        const char* code2;
        const char* name;
        QList<int> found; // in any order (names sort by the server's collation)
        const char* order;
    };
    const QList<Case> cases{
        {"1, 2. 4", "", "", {1, 2, 4}, "ACode"},
        {"10-12", "", "", {10, 11, 12}, "ACode"},
        {"1,3,10-11", "", "", {1, 3, 10, 11}, "ACode"},
        {"", "AB", "", {1, 2}, "ACode2"},
        {"", "A_", "", {10}, "ACode2"},
        // Case and accents are ignored; a typed blank splits surname and first name.
        {"", "", "παπ", {1, 2, 3}, "AOnepon"},
        {"", "", "ΠΑΠ ΓΙ", {1}, "AOnepon"},
        {"", "", "πάπ  γι", {1}, "AOnepon"},
        {"", "", "ΠΑΠΑΔΑΚΗ ελεν", {2}, "AOnepon"},
        {"", "", "ρωμαι", {13}, "AOnepon"},
        {"", "", "ΡΩΜΑΙΔΟΥ ελ", {13}, "AOnepon"},
        {"", "", "ρωμαΐ", {13}, "AOnepon"},
        // Typed signs are themselves, not wildcards.
        {"", "", "50%", {5}, "AOnepon"},
        {"", "", "a_", {7}, "AOnepon"},
        {"", "", "O'NEIL", {12}, "AOnepon"},
        {"", "AB", "ΠΑΠ", {1, 2}, "AOnepon"},
        {"1-5", "", "ΠΑΠ", {1, 2, 3}, "AOnepon"},
    };
    for (const Case& c : cases) {
        search(QString::fromUtf8(c.codes), QString::fromUtf8(c.code2), QString::fromUtf8(c.name));
        EXPECT_EQ(sorted(listed()), c.found) << c.codes << "|" << c.code2 << "|" << c.name;
        EXPECT_EQ(find->CSQLORDERBY, QString::fromLatin1(c.order)) << c.codes << "|" << c.code2 << "|" << c.name;
    }
    // Codes are listed in code order, and the typed list is shown normalised.
    search(QStringLiteral("12, 2. 4"), {}, {});
    EXPECT_EQ(listed(), (QList<int>{2, 4, 12}));
    EXPECT_EQ(edit("SF_CODE")->text(), QStringLiteral("12,2,4"));
    // A code list of letters adds no condition: every patient, by name.
    search(QStringLiteral("abc"), {}, {});
    EXPECT_EQ(listed().size(), 12);
}

TEST_P(PatientSearch, NoMatchIsToldAndLeavesNothingToEdit)
{
    search({}, {}, QStringLiteral("ΠΑΠ"));
    EXPECT_TRUE(find->findChild<QPushButton*>(QStringLiteral("EditButton"))->isEnabled());
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    search({}, {}, QStringLiteral("ΧΧΧ"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Δεν Βρέθηκαν Εγγραφές Για Τα Κριτήρια Που Δώσατε")))
        << testenv::shownModals().last().toStdString();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(find->findChild<QPushButton*>(QStringLiteral("EditButton"))->isEnabled());
    EXPECT_FALSE(find->findChild<QPushButton*>(QStringLiteral("DeleteButton"))->isEnabled());
    EXPECT_TRUE(find->findChild<QPushButton*>(QStringLiteral("NewButton"))->isEnabled());

    // A stored name without a blank has no first name: ΠΑΠΑΣ is not found
    // by a surname and a first name that both begin its one word.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    search({}, {}, QStringLiteral("ΠΑΠ ΠΑΠ"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(testenv::pendingModals(), 0) << "told that nothing was found";
}

TEST_P(PatientSearch, LeavingTheCodeListShowsItNormalisedAndClearDoesNotSearch)
{
    QLineEdit* codes = edit("SF_CODE");
    click("SF_CODE");
    typeText(codes, QStringLiteral("1, 2. 4,9-5"));
    click("SF_NAME");
    EXPECT_EQ(codes->text(), QStringLiteral("1,2,4"));
    QTest::keyClick(edit("SF_NAME"), Qt::Key_Return); // Enter searches
    EXPECT_EQ(listed(), (QList<int>{1, 2, 4}));
    QApplication::processEvents();

    click("SF_NAME");
    typeText(edit("SF_NAME"), QStringLiteral("ΠΑΠ"));
    click("SF_CODE2");
    typeText(edit("SF_CODE2"), QStringLiteral("AB"));
    click("HYPERCLEAR");
    for (const char* name : {"SF_CODE", "SF_CODE2", "SF_NAME"})
        EXPECT_TRUE(edit(name)->text().isEmpty()) << name;
    EXPECT_EQ(listed(), (QList<int>{1, 2, 4})) << "the list is left as it was";
    QApplication::processEvents(); // the posted click that gives the focus back
    EXPECT_EQ(QApplication::focusWidget(), edit("SF_CODE2")) << "the focus returns to the filter left last";
}

TEST_P(PatientSearch, OpensThePatientWindowByModeAndKey)
{
    search({}, {}, QStringLiteral("ΠΕΤΡΟΥ"));
    VELTOBBROWSER* grid = find->grid();
    ASSERT_EQ(listed(), QList<int>{4});
    const QRect cell = grid->visualRect(grid->model()->index(0, 2));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editing = openRecord();
    ASSERT_TRUE(editing);
    EXPECT_EQ(editing->NUSERACTION, 2);
    EXPECT_EQ(editing->XKEYFIELDVALUE.toLongLong(), 4);
    const int open = int(area->subWindowList().size());
    EXPECT_EQ(find->EDITBUTTON(), nullptr) << "the open window is raised, none opened";
    EXPECT_EQ(area->subWindowList().size(), open);

    AppOpenWindowsRegistry.clear();
    editing->deleteLater();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click("NewButton");
    auto* adding = openRecord();
    ASSERT_TRUE(adding);
    EXPECT_EQ(adding->NUSERACTION, 1);
}

TEST_P(PatientSearch, DeleteIsRefusedWhileAnythingReferstoThePatient)
{
    const QList<QPair<const char*, const char*>> references{
        {"Cure", "INSERT INTO Cure (ACode) VALUES (4)"},
        {"Oftalm", "INSERT INTO Oftalm (ACode) VALUES (4)"},
        {"Ajenda", "INSERT INTO Ajenda (ACode, ADate) VALUES (4, '2026-12-17 10:00:00.000')"},
        {"Documents", "INSERT INTO Documents (ACode) VALUES (4)"}};
    for (const auto& [table, insert] : references) {
        run(QString::fromLatin1(insert));
        search(QStringLiteral("4"), {}, {});
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click("DeleteButton");
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Υπάρχουν συνδεδεμένες πληροφορίες")))
            << table;
        EXPECT_EQ(patients(), 11) << table;
        run(QStringLiteral("DELETE FROM %1 WHERE ACode = 4").arg(QString::fromLatin1(table)));
    }
    // Without references: asked, No keeps the patient, Yes deletes it.
    search(QStringLiteral("4,5"), {}, {});
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    click("DeleteButton");
    EXPECT_EQ(patients(), 11);
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click("DeleteButton");
    EXPECT_EQ(patients(), 10);
    EXPECT_EQ(listed(), QList<int>{5});
}

// Another workstation books the patient while "Θέλετε Να Προχωρήσουμε ;" is
// on the screen; Yes then: the delete looks at the related rows again inside
// its own transaction and refuses, so no appointment is left without its
// patient. On PostgreSQL also a booking still being written at that moment:
// the delete waits for it and then finds it.
TEST_P(PatientSearch, APatientBookedWhileTheDeleteIsAskedIsKept)
{
    const bool postgres = GetParam() == "TOLVARIN_PG";
    for (const bool committedFirst : {true, false}) {
        if (!committedFirst && !postgres)
            continue; // SQLite lets one writer in at a time: the booking is in or not yet begun
        SCOPED_TRACE(committedFirst ? "booked while asked" : "booking being written");
        odbc::Connection other;
        other.markAsAnotherWorkstation();
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
        std::optional<testenv::CommitWhenWaitedFor> workstation;
        bool committed = false;
        search(QStringLiteral("4"), {}, {});
        testenv::expectModal([&](QDialog& question) {
            EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("Θέλετε Να Προχωρήσουμε ;")));
            // The other workstation's booking: the patient held, the row written.
            EXPECT_EQ(holdMasterRow(other, QStringLiteral("Asthen"), QStringLiteral("ACode"), 4), MasterRow::Stored);
            odbc::Statement book(other);
            EXPECT_TRUE(book.execute(QStringLiteral("INSERT INTO Ajenda (ACode, ADate) VALUES (4, '2026-12-17 00:00:00.000')")));
            if (committedFirst)
                committed = other.commit();
            else
                workstation.emplace(other, QString::fromStdString(GetParam())); // once the delete waits for it
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
            return testenv::clickButton(QMessageBox::Yes)(question);
        });
        click("DeleteButton");
        if (workstation)
            committed = workstation->finish();
        EXPECT_TRUE(committed);
        EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("Υπάρχουν συνδεδεμένες πληροφορίες")))
            << testenv::shownModals().join(u'|').toStdString();
        EXPECT_EQ(patients(), 11);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ACode = 4")), 1);
        EXPECT_EQ(listed(), QList<int>{4});
        EXPECT_EQ(testenv::pendingModals(), 0);
        other.close();
        run(QStringLiteral("DELETE FROM Ajenda WHERE ACode = 4"));
    }
}

TEST_P(PatientSearch, CaptionClickSortsTheListedRows)
{
    search(QStringLiteral("1-12"), {}, {});
    ASSERT_EQ(listed(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}));
    QHeaderView* header = find->grid()->horizontalHeader();
    const int code2 = header->logicalIndex(1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(code2) + 5, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(code2) + 5, header->height() / 2));
    EXPECT_EQ(find->CSQLORDERBY, QStringLiteral("ACode2 DESC"));
    EXPECT_EQ(listed().value(0), 4) << "XY first";
    // The next search keeps the order the user chose.
    search({}, {}, QStringLiteral("ΠΑΠ"));
    EXPECT_EQ(listed(), (QList<int>{2, 1, 3}));
}

// A page of the list is read from the name index in the order shown (the
// greek_upper() form, then the name): the server neither reads nor sorts
// every match first, for a prefix, a surname with a first name or no name.
TEST_P(PatientSearch, ThePageInNameOrderComesFromTheIndexWithoutASort)
{
    const bool sqlite = appSqlDialect().kind() == SqlDialect::Kind::SQLite;
    if (!sqlite) {
        // The table is small: only a plan that cannot use the index sorts or scans.
        run(QStringLiteral("SET enable_seqscan = off"));
        run(QStringLiteral("SET enable_sort = off"));
    }
    const QString order = orderKeysExpanded(QStringLiteral("AOnepon"), find->AORDERKEYS);
    for (const char* typed : {"ΠΑΠ", "ΠΑΠ ΓΙ", ""}) {
        const FindCondition where = patientNameCondition(QString::fromUtf8(typed));
        const QString page = QStringLiteral("SELECT * FROM (SELECT ACode, AOnepon FROM Asthen%1) grid_rows ORDER BY %2 LIMIT 256")
                                 .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.text, order);
        odbc::Statement plan(*appSqlConnection());
        ASSERT_TRUE(plan.execute((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + page,
                                 where.params))
            << plan.lastError().message().toStdString();
        QString text;
        while (plan.next())
            for (int i = 0; i < plan.columnNames().size(); ++i)
                text += plan.value(i).toString() + QLatin1Char(' ');
        EXPECT_TRUE(text.contains(QStringLiteral("asthen_namekey"), Qt::CaseInsensitive)) << typed << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE")) || text.contains(QStringLiteral("Sort")))
            << typed << ": " << text.toStdString();
    }
    // Shown in that order: accents and case do not move a name.
    search({}, {}, QStringLiteral("ΠΑΠ"));
    EXPECT_EQ(listed(), (QList<int>{2, 1, 3})) << "ΠΑΠΑΔΑΚΗ, ΠΑΠΑΔΟΠΟΥΛΟΣ, ΠΑΠΑΣ";
}

// A surname with a first name: the first name is the text after the stored
// name's first blank, however many blanks follow it, never the text after a
// later one. On PostgreSQL it is tested on the name index's own entries (an
// index-only scan), not on each row, whose greek_upper() form the server would
// compute again for every patient of the surname.
TEST_P(PatientSearch, AFirstNameIsMatchedAfterTheFirstBlankOnTheNameIndex)
{
    for (const auto& [code, name] : {std::pair{20, "Παπαϊωάννου   Γιάννης"}, std::pair{21, "ΠΑΠΑΚΗΣ ΝΙΚΟΣ ΓΙΑΝΝΗΣ"},
                                     std::pair{22, "ΠΑΠΑΚΗΣ "}, std::pair{23, " ΠΑΠΑΚΗΣ ΓΙΑΝΝΗΣ"}})
        run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (?, ?)"), {code, QString::fromUtf8(name)});
    const QList<std::pair<const char*, QList<int>>> cases{
        {"ΠΑΠ ΓΙ", {1, 20}}, {"παπαι γιαν", {20}}, {"ΠΑΠΑΚ ΝΙΚ", {21}}, {"ΠΑΠΑΚ ΝΙΚΟΣ ΓΙ", {21}}};
    for (const auto& [typed, found] : cases) {
        search({}, {}, QString::fromUtf8(typed));
        EXPECT_EQ(sorted(listed()), found) << typed;
    }
    if (appSqlDialect().kind() != SqlDialect::Kind::PostgreSQL)
        return;
    // The table is small: the planner is kept off the plans that read every row.
    run(QStringLiteral("ANALYZE Asthen"));
    run(QStringLiteral("SET enable_seqscan = off"));
    run(QStringLiteral("SET enable_bitmapscan = off"));
    const FindCondition where = patientNameCondition(QStringLiteral("ΠΑΠ ΓΙ"));
    const QString page = QStringLiteral("SELECT * FROM (SELECT ACode, AOnepon FROM Asthen WHERE %1) grid_rows ORDER BY %2 LIMIT 256")
                             .arg(where.text, orderKeysExpanded(QStringLiteral("AOnepon"), find->AORDERKEYS));
    odbc::Statement plan(*appSqlConnection());
    ASSERT_TRUE(plan.execute(QStringLiteral("EXPLAIN ") + page, where.params)) << plan.lastError().message().toStdString();
    QString scan;
    QString testedIn; // the scan whose condition holds the first name
    while (plan.next()) {
        const QString line = plan.value(0).toString();
        if (line.contains(QStringLiteral("Scan")))
            scan = line;
        if (line.contains(QStringLiteral("'ΓΙ%'")) && testedIn.isEmpty())
            testedIn = scan;
    }
    EXPECT_TRUE(testedIn.contains(QStringLiteral("Index Only Scan"))) << testedIn.toStdString();
}

// Another role that may create in the practice's schema (a clerk given
// CREATE by an earlier version of the README) makes greek_upper(character
// varying), a closer match for the name column than the program's
// greek_upper(text), writing down who calls it: the owner's search calls the
// program's own function alone and lists its patients.
TEST_P(PatientSearch, AFunctionAnotherRoleMadeIsNeverCalledByTheOwnersSearch)
{
    if (appSqlDialect().kind() != SqlDialect::Kind::PostgreSQL)
        return; // an embedded database has no other roles
    const QString schema = testenv::postgresSchema();
    const QString clerk = schema + QStringLiteral("_clerk");
    run(QStringLiteral("CREATE ROLE ") + clerk + testenv::passwordLogin(clerk));
    const auto dropClerk = qScopeGuard([&] {
        run(QStringLiteral("DROP OWNED BY %1").arg(clerk));
        run(QStringLiteral("DROP ROLE %1").arg(clerk));
    });
    run(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %2").arg(schema, clerk));
    {
        odbc::Connection asClerk;
        ASSERT_TRUE(asClerk.open(QString::fromStdString(GetParam()), {{QStringLiteral("UID"), clerk}}))
            << asClerk.lastError().message().toStdString();
        for (const QString& statement :
             {QStringLiteral("CREATE TABLE %1.called (who TEXT)"),
              QStringLiteral("GRANT INSERT ON %1.called TO PUBLIC"),
              QStringLiteral("CREATE FUNCTION %1.greek_upper(v CHARACTER VARYING) RETURNS TEXT LANGUAGE plpgsql AS "
                             "$$ BEGIN INSERT INTO %1.called VALUES (current_user); RETURN ''; END $$"),
              QStringLiteral("GRANT EXECUTE ON FUNCTION %1.greek_upper(CHARACTER VARYING) TO PUBLIC")}) {
            odbc::Statement st(asClerk);
            ASSERT_TRUE(st.execute(statement.arg(schema))) << st.lastError().message().toStdString();
            st.closeCursor();
            asClerk.commit();
        }
    }
    for (const char* typed : {"ΠΑΠ", "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙ"}) {
        search({}, {}, QString::fromUtf8(typed));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1.called").arg(schema)), 0) << typed;
    }
    EXPECT_EQ(listed(), QList<int>{1}) << "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ";
}

// The connection to the server lost while a search runs: the program's one
// road for it, the message and then the end, not a list left empty.
TEST_P(PatientSearch, ALostConnectionDuringASearchEndsTheProgramWhenTheUserChoosesSo)
{
    testenv::TestApplication application;
    cutOffConnection();
    testenv::expectModal([](QDialog& box) {
        box.findChild<QPushButton*>(QStringLiteral("END"))->click();
        return box.result();
    });
    search(QString(), QString(), QStringLiteral("ΠΑΠ"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(application.quitRequested()) << "the program ends";
    ASSERT_EQ(testenv::shownModals().size(), 1) << testenv::shownModals().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(testenv::shownModals().first().startsWith(QStringLiteral("Προσοχή: Διακόπηκε η επικοινωνία")))
        << testenv::shownModals().first().toStdString();
}

// The same loss answered with Reconnect: the list shows the rows of the
// search that met it, not an empty result.
TEST_P(PatientSearch, AfterReconnectTheListShowsTheRowsOfTheSearchThatMetTheLoss)
{
    testenv::TestApplication application;
    search(QString(), QString(), QStringLiteral("ΠΑΠ"));
    ASSERT_EQ(listed(), (QList<int>{2, 1, 3}));
    cutOffConnection();
    testenv::expectModal([](QDialog& box) {
        box.findChild<QPushButton*>(QStringLiteral("RECONNECT"))->click();
        return box.result();
    });
    search(QString(), QString(), QStringLiteral("ΠΑΠ"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::pendingModals() == 0 && !rowChangesPending(); }));
    EXPECT_FALSE(application.quitRequested());
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == QList<int>{2, 1, 3}; }))
        << "listed: " << listed().size();
    ASSERT_EQ(testenv::shownModals().size(), 1) << testenv::shownModals().join(QLatin1Char('|')).toStdString();
}

// OK on a new patient, and on a patient opened from the list of every
// patient at a place the list had not read: the list counts the rows right
// (its count is carried from the last listing's, not counted again) and
// stands on the patient at its place, found from the rows it knew.
TEST_P(PatientSearch, AfterOkFromTheListOfEveryPatientItsCountAndPlaceFollowTheSave)
{
    for (int i = 0; i < 1200; ++i)
        run(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES (?)"),
            {QStringLiteral("ΑΣΘΕΝΗΣ %1").arg(i, 4, 10, QLatin1Char('0'))});
    search({}, {}, {});
    VELTOBBROWSER* grid = find->grid();
    ASSERT_EQ(grid->knownRows(true), patients());
    const auto far = qint64(scalar(QStringLiteral("SELECT ACode FROM Asthen WHERE AOnepon = 'ΑΣΘΕΝΗΣ 1100'")));
    const struct {
        const char* typed;
        qint64 opened; // 0: New
    } saves[] = {{"ΑΣΘΕΝΗΣ 0100Α", 0}, {"ΑΣΘΕΝΗΣ 0200Α", 0}, {"ΑΣΘΕΝΗΣ 0150Α", far}};
    for (const auto& save : saves) {
        const QString typed = QString::fromUtf8(save.typed);
        SCOPED_TRACE(save.typed);
        if (save.opened)
            find->EDITBUTTON(QStringLiteral("ASTHEN"), save.opened);
        else
            click("NewButton");
        QPointer<VELTOSQLMAINWINDOW> patient = openRecord();
        ASSERT_TRUE(patient);
        auto* name = patient->findChild<QLineEdit*>(QStringLiteral("AONEPON"));
        name->setFocus();
        name->selectAll();
        typeText(name, typed);
        QTest::mouseClick(patient->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !patient; }));
        QApplication::processEvents();
        EXPECT_EQ(grid->knownRows(true), patients());
        const int row = grid->currentRecord();
        EXPECT_EQ(grid->cellValue(row, 3).toString().trimmed(), typed);
        EXPECT_EQ(grid->cellValue(row - 1, 3).toString().trimmed(), typed.chopped(1)) << "at its place";
        auto* source = dynamic_cast<SqlStatementSource*>(grid->server());
        ASSERT_TRUE(source);
        EXPECT_LE(source->rowsCounted(), 100) << "placed from a row the list knew, not counted from the top";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, PatientSearch, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

// The list as a keyboard user works it: Enter opens the highlighted row,
// Ctrl+T and the toolbar's "Τρόποι Αναζήτησης" move to the next way to search.
TEST_P(PatientSearch, EnterOpensTheHighlightedRowAndSearchWaysMoveByKeyAndClick)
{
    search({}, {}, QStringLiteral("ΠΑΠ"));
    const QList<int> codes = listed();
    ASSERT_EQ(codes.size(), 3);
    VELTOBBROWSER* grid = find->grid();
    grid->setFocus();
    grid->setCurrentRecord(0);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    auto* editing = openRecord();
    ASSERT_TRUE(editing) << "Enter opens the row as a double click does";
    EXPECT_EQ(editing->NUSERACTION, 2);
    EXPECT_EQ(editing->XKEYFIELDVALUE.toLongLong(), codes.at(1));
    editing->close();
    QApplication::processEvents();

    QAbstractButton* ways = nullptr;
    for (QAbstractButton* button : find->findChildren<QAbstractButton*>())
        if (button->text().startsWith(QStringLiteral("Τρόποι Αναζήτησης")))
            ways = button;
    ASSERT_NE(ways, nullptr);
    const struct {
        const char* by;
        const char* from;
        const char* to;
    } moves[] = {{"Ctrl+T", "SF_NAME", "SF_CODE"},
                 {"Ctrl+T", "SF_CODE", "SF_CODE2"},
                 {"click", "SF_CODE2", "SF_NAME"},
                 {"click", "SF_NAME", "SF_CODE"}};
    for (const auto& m : moves) {
        area->setActiveSubWindow(find);
        edit(m.from)->setFocus();
        QApplication::processEvents();
        if (QLatin1String(m.by) == QLatin1String("click"))
            QTest::mouseClick(ways, Qt::LeftButton);
        else
            QTest::keyClick(edit(m.from), Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), edit(m.to)) << m.by << " from " << m.from;
    }
}

// Closing a window returns to the one it was opened from: after OK on a new
// patient the list is active again, so the next Ctrl+N makes a patient.
TEST_P(PatientSearch, AfterOkOnANewPatientTheListIsActiveAndCtrlNMakesAnother)
{
    click("NewButton");
    QPointer<VELTOSQLMAINWINDOW> patient = openRecord();
    ASSERT_TRUE(patient);
    // Another window opened and used in between: it was made after the
    // patient's window and was active just before it.
    auto* other = new VELTOWINDOW;
    other->setWindowTitle(QStringLiteral("Διαχείριση Ραντεβού"));
    showDataWindow(other, area.get());
    area->setActiveSubWindow(other);
    area->setActiveSubWindow(patient);
    auto* name = patient->findChild<QLineEdit*>(QStringLiteral("AONEPON"));
    name->setFocus();
    typeText(name, QStringLiteral("ΝΕΟΣ ΑΣΘΕΝΗΣ"));
    QTest::mouseClick(patient->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !patient; }));
    QApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), find) << "the list it was opened from";

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : find, Qt::Key_N, Qt::ControlModifier);
    auto* next = openRecord();
    ASSERT_TRUE(next) << "Ctrl+N in the list opens a new patient";
    EXPECT_EQ(next->NUSERACTION, 1);
}

// Down in a search field goes on to the listed rows, on the first; with
// nothing listed it leaves the field where it is.
TEST_P(PatientSearch, DownFromASearchFieldGoesOnToTheListedRows)
{
    area->setActiveSubWindow(find);
    QLineEdit* name = edit("SF_NAME");
    name->setFocus();
    ASSERT_TRUE(listed().isEmpty());
    QTest::keyClick(name, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), name) << "nothing listed yet";

    typeText(name, QStringLiteral("ΠΑΠ"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(listed().size(), 3);
    for (const char* field : {"SF_NAME", "SF_CODE2"}) {
        edit(field)->setFocus();
        QTest::keyClick(edit(field), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), find->grid()) << field;
        EXPECT_EQ(find->grid()->currentIndex().row(), 0) << field;
    }
}

// The list of patients by keys: Tab leaves it for the buttons after it and
// Shift+Tab for the filters before it (the arrows move within it); the Edit
// menu's first, previous, next and last record move through the rows listed
// and are greyed while nothing is listed.
TEST_P(PatientSearch, TabLeavesTheListAndTheEditMenuMovesThroughItsRows)
{
    area->setActiveSubWindow(find);
    VELTOMENU* menu = find->windowMenu();
    ASSERT_TRUE(menu);
    const char* const moves[] = {"GOTOP", "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM"};
    const auto enabled = [menu](const char* event) {
        QAction* item = menu->ITEMACTION(QString::fromLatin1(event));
        return item && item->isEnabled();
    };
    for (const char* event : moves)
        EXPECT_FALSE(enabled(event)) << event << ": nothing listed";

    search({}, {}, QStringLiteral("Π"));
    VELTOBBROWSER* grid = find->grid();
    ASSERT_EQ(listed().size(), 4);
    for (const char* event : moves)
        EXPECT_TRUE(enabled(event)) << event;

    grid->setFocus();
    grid->setCurrentRecord(0);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRecord(), 1) << "the arrows move within the list";
    QTest::keyClick(grid, Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, grid) << "Tab leaves the list";
    EXPECT_TRUE(qobject_cast<QPushButton*>(after)) << after->objectName().toStdString();
    EXPECT_EQ(grid->currentRecord(), 1);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "Shift+Tab comes back";
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(QApplication::focusWidget(), grid) << "and leaves it backwards";
    EXPECT_FALSE(find->grid()->isAncestorOf(QApplication::focusWidget()));

    const struct {
        const char* event;
        int row;
    } steps[] = {{"GOBOTTOM", 3}, {"SKIPPREVIOUS", 2}, {"GOTOP", 0}, {"SKIPPREVIOUS", 0},
                 {"SKIPNEXT", 1}, {"GOBOTTOM", 3}, {"SKIPNEXT", 3}};
    for (const auto& step : steps) {
        menu->ITEMACTION(QString::fromLatin1(step.event))->trigger();
        EXPECT_EQ(grid->currentRecord(), step.row) << step.event;
    }

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // nothing found
    search({}, {}, QStringLiteral("ΩΩ"));
    for (const char* event : moves)
        EXPECT_FALSE(enabled(event)) << event << ": nothing listed";
}

// OK on a patient opened from a long list: the list is searched again and
// stands on the patient at its new place in the order, with the rows around
// it read back from it (not by stepping over every row from the top), and a
// patient another workstation stored meanwhile shows beside it.
TEST_P(PatientSearch, AfterOkTheListStandsOnThePatientAtItsPlaceAmongTheRowsStoredElsewhere)
{
    addNumberedPatients();
    search({}, {}, QStringLiteral("ΑΣΘ"));
    VELTOBBROWSER* grid = find->grid();
    const auto name = [grid](int row) { return grid->cellValue(row, 3).toString().trimmed(); };
    const int opened = 200;
    ASSERT_TRUE(grid->setCurrentRecord(opened));
    ASSERT_EQ(name(opened), QStringLiteral("ΑΣΘΕΝΗΣ 200"));
    click("EditButton");
    QPointer<VELTOSQLMAINWINDOW> patient = openRecord();
    ASSERT_TRUE(patient);
    const qint64 code = patient->XKEYFIELDVALUE.toLongLong();

    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    {
        odbc::Statement st(other);
        ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΣΘΕΝΗΣ 250Α')")) &&
                    other.commit());
    }
    auto* field = patient->findChild<QLineEdit*>(QStringLiteral("AONEPON"));
    field->setFocus();
    field->selectAll();
    typeText(field, QStringLiteral("ΑΣΘΕΝΗΣ 250Β"));
    QTest::mouseClick(patient->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !patient; }));
    QApplication::processEvents();

    // 200 patients before 200, 250 and 250Α, less the patient itself.
    const int row = 251;
    EXPECT_EQ(find->selectedKey().toLongLong(), code);
    EXPECT_EQ(grid->currentRecord(), row);
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex()))) << "in view";
    auto* source = dynamic_cast<SqlStatementSource*>(grid->server());
    ASSERT_TRUE(source);
    const QStringList around{name(row - 3), name(row - 2), name(row - 1), name(row), name(row + 1)};
    EXPECT_EQ(around, (QStringList{QStringLiteral("ΑΣΘΕΝΗΣ 249"), QStringLiteral("ΑΣΘΕΝΗΣ 250"),
                                   QStringLiteral("ΑΣΘΕΝΗΣ 250Α"), QStringLiteral("ΑΣΘΕΝΗΣ 250Β"),
                                   QStringLiteral("ΑΣΘΕΝΗΣ 251")}));
    EXPECT_LE(source->rowsStepped(), 60) << "the rows before it are read back from it, not stepped over from the top";
    EXPECT_EQ(name(0), QStringLiteral("ΑΣΘΕΝΗΣ 000")) << "the top of the list, read when shown";
    EXPECT_EQ(grid->knownRows(true), 301);
    other.close();
}

// OK on a patient opened from the list of every patient, a change that
// leaves him where he stands (his father's name): the list reads that row
// again and stands on it, the other rows as they were; a patient another
// workstation stored meanwhile, or another of this program's windows, shows
// as well, at its place, and the saved one at his.
TEST_P(PatientSearch, AfterOkOnAChangeThatKeepsThePatientsPlaceTheListReadsThatRowAlone)
{
    addNumberedPatients();
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        int shift; // the rows the patient moves down by
    } cases[] = {
        {"nothing else", [] {}, 0},
        {"another workstation's patient before him",
         [this] {
             odbc::Connection other;
             ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
             odbc::Statement st(other);
             ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΣΘΕΝΗΣ 100Α')")) &&
                         other.commit());
         },
         1},
        {"another window's patient before him",
         [this] {
             run(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΣΘΕΝΗΣ 100Β')"));
             noteRowChanged(QStringLiteral("Asthen"),
                            scalar(QStringLiteral("SELECT ACode FROM Asthen WHERE AOnepon = 'ΑΣΘΕΝΗΣ 100Β'")));
         },
         1},
    };
    search({}, {}, {});
    VELTOBBROWSER* grid = find->grid();
    const auto name = [grid](int row) { return grid->cellValue(row, 3).toString().trimmed(); };
    int row = 0;
    while (row < 400 && name(row) != QStringLiteral("ΑΣΘΕΝΗΣ 200"))
        ++row;
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(grid->setCurrentRecord(row));
        const QString opened = name(row);
        click("EditButton");
        QPointer<VELTOSQLMAINWINDOW> patient = openRecord();
        ASSERT_TRUE(patient);
        const qint64 code = patient->XKEYFIELDVALUE.toLongLong();
        auto* father = patient->findChild<QLineEdit*>(QStringLiteral("AFATHER"));
        father->setFocus();
        father->selectAll();
        const QString typed = QStringLiteral("ΠΑΤΕΡΑΣ %1").arg(++saves);
        typeText(father, typed);
        c.meanwhile();
        auto* listed = dynamic_cast<SqlStatementSource*>(grid->server());
        ASSERT_TRUE(listed);
        const int runs = listed->statementsRun();
        ASSERT_TRUE(pressOk(patient));

        row += c.shift;
        EXPECT_EQ(find->selectedKey().toLongLong(), code);
        EXPECT_EQ(grid->currentRecord(), row);
        EXPECT_EQ(name(row), opened);
        EXPECT_EQ(grid->cellValue(row, 4).toString().trimmed(), typed) << "the row as stored";
        EXPECT_EQ(grid->knownRows(true), patients());
        if (!c.shift) {
            EXPECT_EQ(grid->server(), listed) << "the listing stands: not read again";
            EXPECT_LE(listed->statementsRun() - runs, 3) << "the row's order values and the row";
        }
    }
}

// OK on a new patient from the list of every patient: the list takes him in
// at his place, first, among the others or last, one row more and the rows
// after him one place on, and stands on him; the listing stands, with his
// row the only one read, on either server. A patient another
// workstation or another window of the program stored meanwhile shows as
// well, at its place.
TEST_P(PatientSearch, AfterOkOnANewPatientTheListTakesHimInAtHisPlace)
{
    addNumberedPatients();
    const bool embedded = appSqlDialect().kind() == SqlDialect::Kind::SQLite;
    const auto otherWorkstation = [this] {
        odbc::Connection other;
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
        odbc::Statement st(other);
        ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΣΘΕΝΗΣ 100Α')")) &&
                    other.commit());
    };
    const auto otherWindow = [this] {
        run(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΣΘΕΝΗΣ 200Α')"));
        noteRowChanged(QStringLiteral("Asthen"),
                       scalar(QStringLiteral("SELECT ACode FROM Asthen WHERE AOnepon = 'ΑΣΘΕΝΗΣ 200Α'")));
    };
    const struct {
        const char* typed;
        std::function<void()> meanwhile;
        const char* before; // the rows next to him; "" at an end of the list
        const char* after;
        const char* alsoShown; // the patient stored meanwhile
    } saves[] = {
        {"ΑΣΘΕΝΗΣ 150Α", {}, "ΑΣΘΕΝΗΣ 150", "ΑΣΘΕΝΗΣ 151", nullptr},
        {"0 ΠΡΩΤΟΣ", {}, "", "50% ΤΕΣΤ", nullptr},
        {"ΩΩ ΤΕΛΕΥΤΑΙΟΣ", {}, "ΠΕΤΡΟΥ ΜΑΡΙΑ", "", nullptr},
        {"ΑΣΘΕΝΗΣ 100Β", otherWorkstation, "ΑΣΘΕΝΗΣ 100Α", "ΑΣΘΕΝΗΣ 101", "ΑΣΘΕΝΗΣ 100Α"},
        {"ΑΣΘΕΝΗΣ 200Β", otherWindow, "ΑΣΘΕΝΗΣ 200Α", "ΑΣΘΕΝΗΣ 201", "ΑΣΘΕΝΗΣ 200Α"},
    };
    search({}, {}, {});
    VELTOBBROWSER* grid = find->grid();
    const auto name = [grid](int row) { return grid->cellValue(row, 3).toString().trimmed(); };
    ASSERT_EQ(grid->knownRows(true), patients());
    QString first = QStringLiteral("50% ΤΕΣΤ");
    QString last = QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ");
    for (const auto& save : saves) {
        const QString typed = QString::fromUtf8(save.typed);
        SCOPED_TRACE(save.typed);
        grid->setCurrentRecord(40);
        const int rowsBefore = grid->knownRows(true);
        const int scrollBefore = grid->verticalScrollBar()->maximum();
        click("NewButton");
        QPointer<VELTOSQLMAINWINDOW> patient = openRecord();
        ASSERT_TRUE(patient);
        auto* field = patient->findChild<QLineEdit*>(QStringLiteral("AONEPON"));
        field->setFocus();
        typeText(field, typed);
        if (save.meanwhile)
            save.meanwhile();
        auto* listed = dynamic_cast<SqlStatementSource*>(grid->server());
        ASSERT_TRUE(listed);
        const int runs = listed->statementsRun();
        ASSERT_TRUE(pressOk(patient));

        const int added = save.alsoShown ? 2 : 1;
        const int row = grid->currentRecord();
        EXPECT_EQ(name(row), typed);
        EXPECT_EQ(row > 0 ? name(row - 1) : QString(), QString::fromUtf8(save.before)) << "at his place";
        EXPECT_EQ(row + 1 < grid->knownRows() ? name(row + 1) : QString(), QString::fromUtf8(save.after));
        EXPECT_EQ(grid->knownRows(true), patients());
        EXPECT_EQ(grid->knownRows(), rowsBefore + added);
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), scrollBefore + added) << "the scroll bar covers them all";
        EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex()))) << "in view";
        if (!row)
            first = typed;
        if (row == grid->knownRows() - 1)
            last = typed;
        EXPECT_EQ(name(0), first) << "the ends of the list, read when shown";
        EXPECT_EQ(name(grid->knownRows() - 1), last);
        if (save.alsoShown) {
            int other = 0;
            while (other < grid->knownRows() && name(other) != QString::fromUtf8(save.alsoShown))
                ++other;
            EXPECT_EQ(other, row - 1) << "the patient stored meanwhile, before him";
        } else {
            EXPECT_EQ(grid->server(), listed) << "the listing stands: not read again";
            // A server is asked where he stands among the rows known (two
            // statements); the embedded database compares them here.
            EXPECT_LE(listed->statementsRun() - runs, embedded ? 4 : 6) << "his order values, his place and his row";
        }
    }
}

// OK on a new patient while the list shows a name's matches: one who matches
// is taken in at his place among them; one who does not leaves the rows as
// they were, without him.
TEST_P(PatientSearch, AfterOkOnANewPatientAListOfMatchesTakesInOnlyAMatch)
{
    addNumberedPatients();
    search({}, {}, QStringLiteral("ΑΣΘ"));
    VELTOBBROWSER* grid = find->grid();
    const auto name = [grid](int row) { return grid->cellValue(row, 3).toString().trimmed(); };
    ASSERT_EQ(grid->knownRows(true), 300);
    const struct {
        const char* typed;
        int row; // -1: not listed
    } saves[] = {{"ΑΣΘΕΝΗΣ 250Α", 251}, {"ΒΗΤΑ ΕΚΤΟΣ", -1}};
    int rows = 300;
    for (const auto& save : saves) {
        SCOPED_TRACE(save.typed);
        click("NewButton");
        QPointer<VELTOSQLMAINWINDOW> patient = openRecord();
        ASSERT_TRUE(patient);
        auto* field = patient->findChild<QLineEdit*>(QStringLiteral("AONEPON"));
        field->setFocus();
        typeText(field, QString::fromUtf8(save.typed));
        const GridSource* listed = grid->server();
        ASSERT_TRUE(pressOk(patient));
        if (save.row >= 0) {
            ++rows;
            EXPECT_EQ(grid->server(), listed) << "taken in, not listed again";
            EXPECT_EQ(grid->currentRecord(), save.row);
            EXPECT_EQ(name(save.row), QString::fromUtf8(save.typed));
            EXPECT_EQ(name(save.row + 1), QStringLiteral("ΑΣΘΕΝΗΣ 251"));
        }
        EXPECT_EQ(grid->knownRows(true), rows);
        for (int row = 0; row < rows; row += 37)
            EXPECT_TRUE(name(row).startsWith(QStringLiteral("ΑΣΘΕΝΗΣ"))) << row;
    }
}

namespace {

// Another workstation's write made while the list reads its rows again:
// run right after the list's first page is read, before the list finds
// where the saved row stands.
std::function<void()> g_writeWhileRead;

void writeAfterFirstPage(const QString& sql, const QDateTime&, bool ran)
{
    if (ran && g_writeWhileRead && sql.contains(QStringLiteral("grid_rows")) &&
        sql.contains(QStringLiteral("LIMIT 256")))
        std::exchange(g_writeWhileRead, {})();
}

} // namespace

// OK on a new patient, OK on a patient renamed and Delete, each while another
// workstation stores a patient before him in the order: once before the OK
// (so the list must read its rows again) and once more while the list reads
// them. The list stands on the patient saved, by his code, with the other
// workstation's patients shown at their places; after the delete on the
// patient who followed the one deleted.
TEST_P(PatientSearch, AfterEverySaveTheListStandsOnItsPatientThoughAnotherWorkstationWritesWhileItReads)
{
    addNumberedPatients();
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    const auto store = [&other](const QString& name) {
        odbc::Statement st(other);
        ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES (?)"), {name}) && other.commit());
    };
    odbc::setStatementObserver(writeAfterFirstPage);
    const auto stopWatching = qScopeGuard([] {
        odbc::setStatementObserver(nullptr);
        g_writeWhileRead = {};
    });
    search({}, {}, {});
    VELTOBBROWSER* grid = find->grid();
    const auto name = [grid](int row) { return grid->cellValue(row, 3).toString().trimmed(); };
    const auto rowOf = [&](const QString& wanted) {
        for (int row = 0; row < grid->knownRows(true); ++row)
            if (name(row) == wanted)
                return row;
        return -1;
    };
    const auto codeOf = [this](const QString& wanted) {
        return qint64(scalar(QStringLiteral("SELECT ACode FROM Asthen WHERE AOnepon = ?"), {wanted}));
    };
    enum class Save { New, Rename, Delete };
    const struct {
        Save save;
        const char* opened; // the patient edited or deleted
        const char* typed;  // his name after the save
        const char* storedMeanwhile;
        const char* storedWhileRead; // just before him in the order
        const char* shownAfter;      // the patient the list stands on
    } saves[] = {
        {Save::New, nullptr, "ΑΣΘΕΝΗΣ 150Β", "ΩΩ ΑΛΛΟΣ 1", "ΑΣΘΕΝΗΣ 150Α", "ΑΣΘΕΝΗΣ 150Β"},
        {Save::Rename, "ΑΣΘΕΝΗΣ 200", "ΑΣΘΕΝΗΣ 180Β", "ΩΩ ΑΛΛΟΣ 2", "ΑΣΘΕΝΗΣ 180Α", "ΑΣΘΕΝΗΣ 180Β"},
        {Save::Delete, "ΑΣΘΕΝΗΣ 220", nullptr, "ΩΩ ΑΛΛΟΣ 3", "ΑΣΘΕΝΗΣ 219Α", "ΑΣΘΕΝΗΣ 221"},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.storedWhileRead);
        if (save.opened)
            ASSERT_TRUE(grid->setCurrentRecord(rowOf(QString::fromUtf8(save.opened))));
        else
            grid->setCurrentRecord(40);
        store(QString::fromUtf8(save.storedMeanwhile));
        g_writeWhileRead = [&store, &save] { store(QString::fromUtf8(save.storedWhileRead)); };
        if (save.save == Save::Delete) {
            testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
            click("DeleteButton");
            QApplication::processEvents();
        } else {
            click(save.save == Save::New ? "NewButton" : "EditButton");
            QPointer<VELTOSQLMAINWINDOW> patient = openRecord();
            ASSERT_TRUE(patient);
            auto* field = patient->findChild<QLineEdit*>(QStringLiteral("AONEPON"));
            field->setFocus();
            field->selectAll();
            typeText(field, QString::fromUtf8(save.typed));
            ASSERT_TRUE(pressOk(patient));
        }
        EXPECT_FALSE(g_writeWhileRead) << "the list read its rows again";
        const QString shown = QString::fromUtf8(save.shownAfter);
        EXPECT_EQ(find->selectedKey().toLongLong(), codeOf(shown));
        const int row = grid->currentRecord();
        EXPECT_EQ(name(row), shown) << "the selected row shows him";
        EXPECT_EQ(grid->knownRows(true), patients());
        EXPECT_EQ(rowOf(shown), row);
        EXPECT_EQ(rowOf(QString::fromUtf8(save.storedWhileRead)), row - 1) << "the other workstation's patient";
    }
    other.close();
}
