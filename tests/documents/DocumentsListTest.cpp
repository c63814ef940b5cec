// The documents list driven as a user on each data source, over a schema of
// the contacts' and projects' document tables that this edition does not
// have: the filters by type, dates, user and typed parts, caption sorting,
// the reset link, editing a row (found again by its own key across the
// UNION), the context menu and the print-out read back from the PDF.
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "documents/DocumentDialog.h"
#include "documents/DocumentOwnerKinds.h"
#include "documents/DocumentsFixture.h"
#include "documents/list/DocumentsListWindow.h"
#include "grid/VeltoBBrowser.h"
#include "platform/process/DesktopOpen.h"
#include "platform/settings/AppPaths.h"

namespace {

using testenv::expectModal;

// The application object of the projects edition.
class ProjectsApplication : public testenv::DocumentsTestApplication {
    Q_OBJECT
public:
    // Being invokable, the method can be found by name through Qt's meta-object. Q_OBJECT in a
    // .cpp file also needs the .moc include at the end of this one.
    Q_INVOKABLE bool ISAPPLICATIONPROJECTS() { return true; }
};

// These two numbers mark the rows that SetUp adds to the shared owner and profile lists, and
// TearDown removes rows by them. They must not coincide with a kind the application already has.
constexpr int kContactsKind = 90;
constexpr int kProjectsKind = 91;

// Builds the contacts' and projects' tables anew for each test and registers both as document
// kinds at run time. The list windows live in an MDI area that the fixture owns. The seeded rows
// are chosen so that a wrong filter, sort or key lookup gives a visibly different list.
class DocumentsList : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // Tables left by an interrupted run would make the CREATE statements fail.
        dropTables();
        run(QStringLiteral("CREATE TABLE Docs (DId INTEGER PRIMARY KEY, DDate VARCHAR(23), DCompanyId INTEGER, "
                           "DSalesManId INTEGER, DCategoryId INTEGER, DComment VARCHAR(80), DDocFile VARCHAR(200))"));
        // Key, owner, user, category and comment columns are named differently from those of Docs,
        // so code that assumes the contacts' names fails on this table.
        run(QStringLiteral("CREATE TABLE PrErDocs (PId INTEGER PRIMARY KEY, DDate VARCHAR(23), PErgaId INTEGER, "
                           "PSalId INTEGER, DCateg INTEGER, DComm VARCHAR(80), DDocFile VARCHAR(200))"));
        run(QStringLiteral("CREATE TABLE SalesMan (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))"));
        run(QStringLiteral("CREATE TABLE DCateg (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))"));
        run(QStringLiteral("CREATE TABLE PrCatDoc (BaId INTEGER PRIMARY KEY, BaName VARCHAR(30))"));
        run(QStringLiteral("CREATE TABLE Erga (EId INTEGER PRIMARY KEY, EName VARCHAR(30))"));
        run(QStringLiteral("CREATE TABLE Phones (PId INTEGER PRIMARY KEY, PCompany VARCHAR(30), PLastName VARCHAR(30), "
                           "PFirstName VARCHAR(30))"));
        // The keys 1 to 3 match the codes in the application's doctor list, the third of which is
        // added further down.
        run(QStringLiteral("INSERT INTO SalesMan VALUES (1, 'ΙΑΤΡΟΣ Α'), (2, 'ΙΑΤΡΟΣ Β'), (3, 'ΙΑΤΡΟΣ Γ')"));
        run(QStringLiteral("INSERT INTO DCateg VALUES (5, 'ΕΞΕΤΑΣΕΙΣ')"));
        run(QStringLiteral("INSERT INTO Phones VALUES (1, '', 'O''Brien', 'Pat'), (2, 'ACME', 'Smith', 'Jo')"));
        run(QStringLiteral("INSERT INTO Erga VALUES (4, 'ΓΕΦΥΡΑ')"));
        // Rows 3 and 4 form a pair for the wildcard cases: "a_b" against "axb" in the path. Rows 2
        // and 4 do the same with "50%" against "50kg" in the comment. Row 1 has an apostrophe in
        // its folder, row 2 an extension in capitals, and row 5 no comment and a path without an
        // extension.
        const char* const docs[] = {
            "(1, '2024-01-10 00:00:00.000', 1, 1, 5, 'first visit', '/data/docs/O''Brien/letter.pdf')",
            "(2, '2024-02-20 00:00:00.000', 2, 2, 5, 'growth 50% up', '/data/docs/report.DOCX')",
            "(3, '2024-03-05 00:00:00.000', 1, 1, 0, 'bloods', '/data/docs/a_b/lab.xls')",
            "(4, '2024-03-06 00:00:00.000', 2, 2, 0, 'scan 50kg', '/data/docs/axb/film.avi')",
            "(5, '2024-04-01 00:00:00.000', 1, 3, 0, '', '/data/docs/folder')"};
        for (const char* row : docs)
            run(QStringLiteral("INSERT INTO Docs VALUES ") + QLatin1String(row));
        // Key 3 is also a key in Docs, on purpose: a lookup by number alone could land on the
        // wrong document.
        run(QStringLiteral("INSERT INTO PrErDocs VALUES (3, '2024-03-07 00:00:00.000', 4, 2, 0, 'plans', "
                           "'/data/plans/bridge.pdf')"));
        // The contacts' documents as a kind of the document dialog, given as data.
        documentOwnerRows().append({14, QStringLiteral("TABCONTROLPELATESDOCS"), kContactsKind, false});
        // The profile tells the document dialog which table and columns to read and write for this
        // kind.
        DocumentTableProfile contacts;
        contacts.ownerKind = kContactsKind;
        contacts.table = QStringLiteral("Docs");
        contacts.keyColumn = QStringLiteral("DId");
        contacts.masterColumn = QStringLiteral("DCompanyId");
        contacts.dateColumn = QStringLiteral("DDate");
        contacts.userColumn = QStringLiteral("DSalesManId");
        contacts.categoryColumn = QStringLiteral("DCategoryId");
        contacts.fileColumn = QStringLiteral("DDocFile");
        contacts.commentsColumn = QStringLiteral("DComment");
        contacts.masterLabelGreek = QStringLiteral("Επαφή");
        contacts.masterLabelEnglish = QStringLiteral("Contact");
        contacts.autoFileWord = QStringLiteral("Contact");
        documentTableProfiles().append(contacts);
        // The projects' documents, whose key column is not the contacts' one.
        documentOwnerRows().append({14, QStringLiteral("TABCONTROLERGAEGGRAFA"), kProjectsKind, false});
        // Starts as a copy, so what is not set again stays as for the contacts, among it the date
        // column DDate and the file column DDocFile, which both tables have.
        DocumentTableProfile projects = contacts;
        projects.ownerKind = kProjectsKind;
        projects.table = QStringLiteral("PrErDocs");
        projects.keyColumn = QStringLiteral("PId");
        projects.masterColumn = QStringLiteral("PErgaId");
        projects.userColumn = QStringLiteral("PSalId");
        projects.categoryColumn = QStringLiteral("DCateg");
        projects.commentsColumn = QStringLiteral("DComm");
        projects.masterLabelGreek = QStringLiteral("Εργο");
        documentTableProfiles().append(projects);
        application->doctors << QVariantList{QStringLiteral("ΙΑΤΡΟΣ Γ"), 3};
        area = std::make_unique<QMdiArea>();
        area->resize(1300, 900);
        // The area has to be shown: search() picks its button by isVisible(), which is false under
        // a hidden parent.
        area->show();
    }
    void TearDown() override {
        // Destroys the list windows with the area, before the kinds, tables and application object
        // they work with are taken away.
        area.reset();
        const auto ours = [](int kind) { return kind == kContactsKind || kind == kProjectsKind; };
        // Only the rows of the two test kinds go; the application's own entries in the shared
        // lists stay.
        documentOwnerRows().removeIf([&](const DocumentOwnerRow& row) { return ours(row.ownerKind); });
        documentTableProfiles().removeIf([&](const DocumentTableProfile& p) { return ours(p.ownerKind); });
        // TearDown also runs after a skipped or failed SetUp, when there may be no connection, and
        // dropTables uses it without checking.
        if (appSqlConnection())
            dropTables();
        DocumentsFixture::TearDown();
    }
    static void dropTables() {
        for (const char* table : {"Docs", "PrErDocs", "SalesMan", "DCateg", "PrCatDoc", "Erga", "Phones"}) {
            odbc::Statement st(*appSqlConnection());
            st.execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
            // Committed table by table, so each drop is finished before the next statement starts.
            appSqlConnection()->commit();
        }
    }
    // The projects edition's application object in place of the fixture's.
    std::unique_ptr<ProjectsApplication> projectsEdition() {
        // The fixture's object is destroyed before its replacement is built, so the two never
        // exist together. The caller keeps the returned pointer for as long as the window is in
        // use, and calls this before open().
        application.reset();
        auto projects = std::make_unique<ProjectsApplication>();
        projects->doctorId = 1;
        projects->doctors = {QVariantList{QStringLiteral("ΙΑΤΡΟΣ Α"), 1}, QVariantList{QStringLiteral("ΙΑΤΡΟΣ Β"), 2}};
        return projects;
    }
    DWDOCUMENTSLISTANDPRINT* open() {
        auto* list = new DWDOCUMENTSLISTANDPRINT;
        // The area takes the window over, so the returned pointer is valid until TearDown and the
        // test must not delete it.
        area->addSubWindow(list);
        list->show();
        return list;
    }
    // The listed documents as "kind:key", in the order of the grid.
    static QStringList listed(DWDOCUMENTSLISTANDPRINT* list) {
        // DType is 1 for a row of Docs and 2 for one of PrErDocs, not the kinds 90 and 91. So
        // "1:3" and "2:3" are two documents that share the key 3.
        QStringList rows;
        VELTOBBROWSER* grid = list->grid();
        const int count = grid->knownRows(true);
        for (int row = 0; row < count; ++row)
            rows << QStringLiteral("%1:%2").arg(grid->fieldValue(row, QStringLiteral("DType")).toInt())
                        .arg(grid->fieldValue(row, QStringLiteral("DId")).toInt());
        return rows;
    }
    static QString total(DWDOCUMENTSLISTANDPRINT* list) {
        return list->findChild<QLabel*>(QStringLiteral("TXTTOTALDOCUMENTS"))->text();
    }
    // The window's own search button (the panels' hidden ones bear its name too).
    static void search(DWDOCUMENTSLISTANDPRINT* list) {
        for (QPushButton* button : list->findChildren<QPushButton*>(QStringLiteral("REFRESHBUTTON")))
            if (button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
    }
    static void tick(DWDOCUMENTSLISTANDPRINT* list, const char* box) {
        auto* check = list->findChild<QCheckBox*>(QLatin1String(box));
        ASSERT_TRUE(check) << box;
        // Clicks near the left end, where the box is drawn. The middle of a wide check box can lie
        // beyond its text, where a click has no effect.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->height() / 2, check->height() / 2));
    }
    static void panelType(DWDOCUMENTSLISTANDPRINT* list, const char* name, const QString& text) {
        QLineEdit* edit = list->OFILTERSWINDOW->edit(name);
        ASSERT_TRUE(edit) << name;
        // Clearing comes first, so an empty text simply empties the field.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Picks the named rows in the pick-many list of the button and accepts.
    static std::function<int(QDialog&)> pickRows(const QStringList& names) {
        // The names are captured by value because the handler runs later, when the dialog opens,
        // and the caller's list is a temporary.
        return [names](QDialog& dialog) {
            auto* items = dialog.findChild<QListWidget*>();
            // Sets the state of every item, not just the wanted ones, so a row selected beforehand
            // but not named is deselected.
            for (int i = 0; items && i < items->count(); ++i)
                items->item(i)->setSelected(names.contains(items->item(i)->text().trimmed()));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
            return dialog.result();
        };
    }
    std::unique_ptr<QMdiArea> area;
};

// Each case resets the list, applies one filter as a user would, and compares the rows, the total
// and the title for the print-out. After the cases come the refusals: dates in the wrong order and
// a search that finds nothing.
TEST_P(DocumentsList, FiltersByTypeDatesUserAndTypedParts)
{
    auto* list = open();
    EXPECT_TRUE(list->findChild<QCheckBox*>(QStringLiteral("CHECK_TYPE_ALL"))->isChecked());
    // The starting order is newest first: document 5 is of 1 April and document 1 of 10 January.
    EXPECT_EQ(listed(list), (QStringList{"1:5", "1:4", "1:3", "1:2", "1:1"}));
    EXPECT_EQ(total(list), QStringLiteral("Σύνολο Εγγράφων : 5"));
    // Row 4 is document 1, whose contact has no company: the name must not begin with a space. Row
    // 3 has a company, which comes before the last and first name.
    EXPECT_EQ(list->grid()->fieldValue(4, QStringLiteral("DLinkName")).toString(), QStringLiteral("O'Brien Pat"));
    EXPECT_EQ(list->grid()->fieldValue(3, QStringLiteral("DLinkName")).toString(), QStringLiteral("ACME Smith Jo"));
    EXPECT_EQ(list->grid()->fieldValue(3, QStringLiteral("DCategoryName")).toString(), QStringLiteral("ΕΞΕΤΑΣΕΙΣ"));

    // The act drives the window, rows is the list expected afterwards, and filterTitle is the text
    // expected in CFILTERPRINTTITLE. The type and date cases leave that title empty.
    struct Case {
        const char* name;
        std::function<void(DWDOCUMENTSLISTANDPRINT*)> act;
        QStringList rows;
        QString filterTitle;
    };
    const QList<Case> cases = {
        {"the PDF box", [](DWDOCUMENTSLISTANDPRINT* l) { tick(l, "CHECK_TYPE_PDF"); }, {"1:1"}, {}},
        {"Word in any letter case", [](DWDOCUMENTSLISTANDPRINT* l) { tick(l, "CHECK_TYPE_WORD"); }, {"1:2"}, {}},
        {"folders and media", [](DWDOCUMENTSLISTANDPRINT* l) { tick(l, "CHECK_TYPE_FOLDER"); tick(l, "CHECK_TYPE_MEDIA"); },
         {"1:5", "1:4"}, {}},
        {"a date range, the last day whole", [](DWDOCUMENTSLISTANDPRINT* l) {
             // Dates are typed as day-month-year. From 20 February to 5 March takes documents 2
             // and 3, both end days included; document 4, of 6 March, stays out.
             panelType(l, "SF_DATE_FROM", QStringLiteral("20-02-2024"));
             panelType(l, "SF_DATE_UPTO", QStringLiteral("05-03-2024"));
             search(l);
         }, {"1:3", "1:2"}, {}},
        {"a path with an apostrophe", [](DWDOCUMENTSLISTANDPRINT* l) {
             // The apostrophe must reach the query as data; taken as the end of an SQL string it
             // would break the statement.
             panelType(l, "SF_PATHSECTION", QStringLiteral("O'Brien"));
             QTest::keyClick(l->OFILTERSWINDOW->edit("SF_PATHSECTION"), Qt::Key_Return);
         }, {"1:1"}, QStringLiteral("Για Εγγραφο Να Περιέχει : O'Brien")},
        {"an underscore matches itself", [](DWDOCUMENTSLISTANDPRINT* l) {
             // As an SQL wildcard the underscore stands for one character, and "/axb/" of document
             // 4 would be listed as well.
             panelType(l, "SF_PATHSECTION", QStringLiteral("a_b"));
             QTest::keyClick(l->OFILTERSWINDOW->edit("SF_PATHSECTION"), Qt::Key_Return);
         }, {"1:3"}, QStringLiteral("Για Εγγραφο Να Περιέχει : a_b")},
        {"a percent sign matches itself", [](DWDOCUMENTSLISTANDPRINT* l) {
             // The outer spaces are dropped, as the title shows. Taken as a wildcard, the percent
             // sign would also let "scan 50kg" through.
             panelType(l, "SF_COMMENTSECTION", QStringLiteral(" 50% "));
             QTest::keyClick(l->OFILTERSWINDOW->edit("SF_COMMENTSECTION"), Qt::Key_Return);
         }, {"1:2"}, QStringLiteral("Για Σχόλιο Να Περιέχει : 50%")},
        {"two doctors picked", [](DWDOCUMENTSLISTANDPRINT* l) {
             // Queued before the click, because the pick list is modal and the click does not
             // return until it closes.
             expectModal(pickRows({QStringLiteral("ΙΑΤΡΟΣ Α"), QStringLiteral("ΙΑΤΡΟΣ Γ")}));
             QTest::mouseClick(l->OFILTERSWINDOW->findChild<QPushButton*>(QStringLiteral("SELECTSALESMAN")),
                               Qt::LeftButton);
             // Doctors 1 and 3 wrote documents 1, 3 and 5; document 3 belongs to doctor 1.
             EXPECT_EQ(l->OFILTERSWINDOW->edit("SF_USERS")->text(), QStringLiteral("ΙΑΤΡΟΣ Α,ΙΑΤΡΟΣ Γ"));
         }, {"1:5", "1:3", "1:1"}, QStringLiteral("Για Χρήστη : ΙΑΤΡΟΣ Α,ΙΑΤΡΟΣ Γ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filters stay in force until cleared, so without the reset a case would inherit the ones
        // before it.
        Q_EMIT list->findChild<QLabel*>(QStringLiteral("HYPERCLEAR"))->linkActivated(QStringLiteral("#"));
        c.act(list);
        EXPECT_EQ(listed(list), c.rows);
        // The total is checked apart from the rows, as it is a label of its own that could go
        // stale.
        EXPECT_EQ(total(list), QStringLiteral("Σύνολο Εγγράφων : %1").arg(c.rows.size()));
        EXPECT_EQ(list->CFILTERPRINTTITLE, c.filterTitle);
    }
    // The reset link: every filter gone, "All" ticked again.
    Q_EMIT list->findChild<QLabel*>(QStringLiteral("HYPERCLEAR"))->linkActivated(QStringLiteral("#"));
    EXPECT_TRUE(list->OFILTERSWINDOW->edit("SF_USERS")->text().isEmpty());
    EXPECT_TRUE(list->findChild<QCheckBox*>(QStringLiteral("CHECK_TYPE_ALL"))->isChecked());
    EXPECT_EQ(listed(list).size(), 5);
    EXPECT_EQ(list->CCONDITIONPRINTTITLE, QStringLiteral("Για Ολες Τις Ημερομηνίες"));

    // "All" ticked again by a click stays ticked and does not search.
    tick(list, "CHECK_TYPE_ALL");
    EXPECT_TRUE(list->findChild<QCheckBox*>(QStringLiteral("CHECK_TYPE_ALL"))->isChecked());

    // Dates out of order: the message, the list as it was.
    panelType(list, "SF_DATE_FROM", QStringLiteral("06-03-2024"));
    panelType(list, "SF_DATE_UPTO", QStringLiteral("05-03-2024"));
    // The message box blocks inside search(), so its answer has to be waiting.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    search(list);
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή: Η τελική ημερομηνία δεν μπορεί να είναι προγενέστερη της αρχικής"));
    // The refused search must leave the five rows of the last valid one.
    EXPECT_EQ(listed(list).size(), 5);

    // Nothing found: no Edit, no Print, no context menu.
    panelType(list, "SF_DATE_FROM", QString());
    // The dates are emptied as well, or the wrong order would refuse this search before it looked
    // at the path.
    panelType(list, "SF_DATE_UPTO", QString());
    panelType(list, "SF_PATHSECTION", QStringLiteral("nowhere"));
    QTest::keyClick(list->OFILTERSWINDOW->edit("SF_PATHSECTION"), Qt::Key_Return);
    EXPECT_EQ(total(list), QStringLiteral("Σύνολο Εγγράφων : 0"));
    EXPECT_FALSE(list->findChild<QPushButton*>(QStringLiteral("EDITBUTTON"))->isEnabled());
    EXPECT_FALSE(list->findChild<QPushButton*>(QStringLiteral("PRINTBUTTON"))->isEnabled());
    EXPECT_EQ(list->popup(), nullptr);
    list->EDITBUTTON(); // the menu's edit command on an empty list does nothing
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// Follows one contact document through a sort, an edit that moves it and the opening of its file,
// with a project document of the same key in the list throughout.
TEST_P(DocumentsList, CaptionClicksSortAndEditFindsTheRowAgain)
{
    // Replaces the application object before the window opens and holds it to the end of the test.
    const auto projects = projectsEdition();
    auto* list = open();
    EXPECT_TRUE(list->LISPROJECTSVERSION);
    EXPECT_TRUE(list->OFILTERSWINDOW->hasControl("SF_ERGO"));
    // Both kinds, joined: the contact document 3 and the project document 3 are two rows.
    EXPECT_EQ(listed(list), (QStringList{"1:5", "2:3", "1:4", "1:3", "1:2", "1:1"}));
    // A project row takes its name from Erga: document 3 belongs to project 4.
    EXPECT_EQ(list->grid()->fieldValue(1, QStringLiteral("DLinkName")).toString(), QStringLiteral("ΓΕΦΥΡΑ"));
    tick(list, "CHECKERGASHOW"); // the contacts' documents only
    EXPECT_EQ(listed(list), (QStringList{"1:5", "1:4", "1:3", "1:2", "1:1"}));
    // The second click brings the project rows back, which the sorting below needs.
    tick(list, "CHECKERGASHOW");

    // A click on "Σχόλια" sorts by the comment, a second one the other way.
    QHeaderView* header = list->grid()->horizontalHeader();
    // The column is looked up by its caption, not by a fixed number; -1 remains if no caption
    // matches, and the ASSERT then stops the test.
    int comments = -1;
    for (int logical = 0; logical < header->count(); ++logical)
        if (header->model()->headerData(logical, Qt::Horizontal).toString().trimmed() == QStringLiteral("Σχόλια"))
            comments = logical;
    ASSERT_GE(comments, 0);
    const auto clickCaption = [&] {
        // A header receives mouse events on its viewport, so the position is asked for in viewport
        // coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(comments) + 5, header->height() / 2));
    };
    clickCaption();
    // Both kinds sort under the name DComment although the projects' own column is DComm.
    EXPECT_EQ(list->grid()->CSORT_ORDERBY, QStringLiteral("DComment"));
    // By comment: empty, "bloods", "first visit", "growth 50% up", "plans", "scan 50kg".
    EXPECT_EQ(listed(list), (QStringList{"1:5", "1:3", "1:1", "1:2", "2:3", "1:4"}));
    clickCaption();
    EXPECT_EQ(listed(list), (QStringList{"1:4", "2:3", "1:2", "1:1", "1:3", "1:5"}));

    // Edit the contact document 3: its comment changes, its place in the
    // order changes, and the grid stays on it (not on the project's 3).
    list->grid()->setCurrentRecord(4);
    // Makes sure that row 4 of the descending order is the contact document before it is edited.
    ASSERT_EQ(listed(list).at(4), QStringLiteral("1:3"));
    // The handler acts as the user inside the modal record window, and runs while the click on
    // EDITBUTTON below is still in progress.
    expectModal([](QDialog& dialog) {
        auto* doc = qobject_cast<VELTODOCDIALOG*>(&dialog);
        doc->OCONTROL_DOCCOMMENTS->clear();
        QTest::keyClicks(doc->OCONTROL_DOCCOMMENTS, QStringLiteral("zz last"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTONSTANDARD")), Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("EDITBUTTON")), Qt::LeftButton);
    EXPECT_EQ(text(QStringLiteral("SELECT DComment FROM Docs WHERE DId = 3")).trimmed(), QStringLiteral("zz last"));
    // The project document with the same number must keep its comment.
    EXPECT_EQ(text(QStringLiteral("SELECT DComm FROM PrErDocs WHERE PId = 3")).trimmed(), QStringLiteral("plans"));
    // "zz last" sorts after "scan 50kg", so in descending order the row moves from place 4 to
    // place 0.
    EXPECT_EQ(listed(list).first(), QStringLiteral("1:3"));
    // The grid has to follow the document, not the position: staying on row 4 would select another
    // one.
    EXPECT_EQ(list->grid()->currentRecord(), 0);

    // The context menu offers the three actions; opening the file goes
    // through the safe opener.
    ASSERT_NE(list->popup(), nullptr);
    QStringList items;
    // Separators are actions too and are left out, so just the commands are compared.
    for (QAction* action : list->popup()->actions())
        if (!action->isSeparator())
            items << action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Προβολή Καρτέλας"), QStringLiteral("Μεταβολή Εγγραφής Εγγράφου"),
                                  QStringLiteral("Ανοιγμα Αρχείου με την αντίστοιχη εφαρμογή")}));
    // The path comes back in canonical form, so it can be compared as text with the one that
    // reaches the backend.
    const QString file = touch(documents + QStringLiteral("/lab.xls"));
    run(QStringLiteral("UPDATE Docs SET DDocFile = ? WHERE DId = 3"), {file});
    // The row was changed directly in the database, so the list must read it again before it knows
    // the new path.
    list->REFRESHBUTTON();
    QStringList opened;
    // Stands in for the desktop: the first function names a viewer, the second records the file
    // and reports success, so no program is started.
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                             [&opened](const QUrl& url) {
                                 opened << url.toLocalFile();
                                 return true;
                             }});
    // The descending order by comment survives the refresh, so record 0 is still document 3.
    list->grid()->setCurrentRecord(0);
    Q_EMIT list->grid()->cellDoubleClicked(0);
    // Taken out before the test ends, because the backend holds a reference to the local list.
    desktopopen::setBackend({});
    EXPECT_EQ(opened, QStringList{file});
}

// The reverse of the previous test: here the project's document 3 is edited and the contact's 3
// must stay as it was. The two tables name their keys PId and DId, so the row's kind has to decide
// which is used.
TEST_P(DocumentsList, EditOpensAProjectDocumentByItsOwnTablesKey)
{
    const auto projects = projectsEdition();
    auto* list = open();
    // Dated 7 March, the project document stands second in the starting order, after the one of 1
    // April.
    ASSERT_EQ(listed(list).at(1), QStringLiteral("2:3"));
    list->grid()->setCurrentRecord(1);
    expectModal([](QDialog& dialog) {
        auto* doc = qobject_cast<VELTODOCDIALOG*>(&dialog);
        // If another dialog comes up the cast gives null; closing it with reject lets the click
        // return and the test fail instead of hanging.
        if (!doc) { // a message instead of the document record
            ADD_FAILURE() << dialog.windowTitle().toStdString();
            dialog.reject();
            return dialog.result();
        }
        // The old comment shows which table was read: "plans" is the project's, "bloods" would be
        // the contact's.
        EXPECT_EQ(doc->OCONTROL_DOCCOMMENTS->text().trimmed(), QStringLiteral("plans"));
        doc->OCONTROL_DOCCOMMENTS->clear();
        QTest::keyClicks(doc->OCONTROL_DOCCOMMENTS, QStringLiteral("plans v2"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTONSTANDARD")), Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("EDITBUTTON")), Qt::LeftButton);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT DComm FROM PrErDocs WHERE PId = 3")).trimmed(), QStringLiteral("plans v2"));
    EXPECT_EQ(text(QStringLiteral("SELECT DComment FROM Docs WHERE DId = 3")).trimmed(), QStringLiteral("bloods"));
}

// Filters the list, prints it to a PDF through the real dialogs and reads the text back, checking
// the contents, the order and the clean-up of the temporary table.
TEST_P(DocumentsList, PrintsTheListAsItStands)
{
    QStringList opened;
    // Set before printing, since the finished PDF is handed to this backend; the recorded path is
    // the only way the test learns where the file is.
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                             [&opened](const QUrl& url) {
                                 opened << url.toLocalFile();
                                 return true;
                             }});
    auto* list = open();
    tick(list, "CHECK_TYPE_PDF");
    // Type boxes add up: with both ticked, documents 1 and 2 remain.
    tick(list, "CHECK_TYPE_WORD");
    expectModal([](QDialog& destination) {
        auto* pdf = destination.findChild<QRadioButton*>(QStringLiteral("PDFBUTTON"));
        // Clicks 6 pixels from the left edge, on the round mark of the radio button.
        QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(6, pdf->height() / 2));
        QTest::mouseClick(destination.findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")), Qt::LeftButton);
        return destination.result();
    });
    // The second answer in the queue, for the file name asked once the destination is accepted.
    expectModal(testenv::acceptSaveAs());
    // Taken just before printing, so files already there do not count against the check at the
    // end.
    const QStringList before = QDir(AppPaths::tempDir()).entryList({QStringLiteral("TOLVARTMP*")});
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")), Qt::LeftButton);
    desktopopen::setBackend({});
    // An ASSERT, because the lines below read the first entry and there must be one.
    ASSERT_EQ(opened.size(), 1);
    QProcess p;
    // The -layout option keeps the text as placed on the page, and the final "-" sends it to
    // standard output, where the process object can read it.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), opened.first(), QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString pdf = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_NE(pdf.indexOf(QStringLiteral("Για Ολες Τις Ημερομηνίες")), -1) << pdf.toStdString();
    // The print keeps the order of the grid, newest first: the report of 20 February before the
    // letter of 10 January.
    EXPECT_LT(pdf.indexOf(QStringLiteral("report.DOCX")), pdf.indexOf(QStringLiteral("letter.pdf")));
    EXPECT_NE(pdf.indexOf(QStringLiteral("20-02-2024")), -1);
    // An .xls file is neither PDF nor Word, so the filter must hold for the print as well.
    EXPECT_EQ(pdf.indexOf(QStringLiteral("lab.xls")), -1);
    // The print's table is gone from the temporary folder.
    EXPECT_EQ(QDir(AppPaths::tempDir()).entryList({QStringLiteral("TOLVARTMP*")}), before);
}

// Repeats the DocumentsList tests for each data source that sqlDataSources returns, with a name
// per source from dataSourceTestName.
INSTANTIATE_TEST_SUITE_P(Servers, DocumentsList, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

#include "DocumentsListTest.moc"
