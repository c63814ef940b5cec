// The visits page of a DBF person window and its row editors (in place and
// through the record dialog), and the last-update text, driven as a user.
#include <QMessageBox>

#include "DbfFixtures.h"
#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "dialogs/LastUpdateInfoDialog.h"
#include "framework/DbfGridSource.h"
#include "framework/DbfRecordDialog.h"
#include "framework/LastUpdateInfo.h"
#include "grid/VeltoBBrowser.h"

namespace {

// Record dialog for one visit, bound to NOTE alone. The visits page opens it when its SDIALOG
// holds this class name.
class DLGFIXVISIT : public VELTODBFDIALOG {
    Q_OBJECT
public:
    explicit DLGFIXVISIT(QWidget* owner = nullptr) : VELTODBFDIALOG(owner) {
        setWindowTitle(QStringLiteral("Επίσκεψη"));
        declareControls({{QStringLiteral("Note"),
                          ControlKind::Text,
                          {QStringLiteral("Σημείωση")},
                          QStringLiteral("NOTE")}});
    }
};

// Page of one person's visits. It edits the current row in its own Note field, or through a dialog
// when SDIALOG is set.
class DWFIXVISITSPAGE : public VELTOPAGEWINDOW {
    Q_OBJECT
public:
    explicit DWFIXVISITSPAGE(QWidget* parent = nullptr) : VELTOPAGEWINDOW(parent) {
        setBrowser(new VELTOBBROWSER(this));
        declareControls({{QStringLiteral("Note"),
                          ControlKind::Text,
                          {QStringLiteral("Σημείωση")},
                          QStringLiteral("NOTE")}});
        addButton(QStringLiteral("NewButton"), {QStringLiteral("Νέα")}, [this] { NEWBUTTON(); });
        addButton(QStringLiteral("OKButton"), {QStringLiteral("OK")}, [this] { OKBUTTON(); });
        addButton(QStringLiteral("DeleteButton"), {QStringLiteral("Διαγραφή")},
                  [this] { DELETEBUTTON(); });
        // Gives the person's CODE, which is looked up in order 1 of DTFIXVISITS (PCODE) to pick
        // the rows shown. When the person window moves to another record, the page shows that
        // person's visits.
        CRELATIONEXPR = [](VELTODBSERVER& master) {
            return master.fieldGet(QStringLiteral("CODE"));
        };
        NRELATIONORDER = 1;
        // This pair links a new visit to its person: the row's PCODE takes the master's CODE, so
        // neither the page nor the dialog needs a control for it.
        CRELATIONMASTERFIELDNAME = QStringLiteral("CODE");
        CRELATIONDETAILFIELDNAME = QStringLiteral("PCODE");
        // A new row gets the next VCODE through order 2 of DTFIXVISITS. With 10, 11 and 12 stored,
        // it becomes 13.
        LAUTOCODE = true;
        CKEYFIELDNAME = QStringLiteral("VCODE");
        NKEYFIELDORDER = 2;
        LMOVETOBOTTOM = false;
    }
};

// The person window with its visits page, made at opening.
class DWFIXPERSONVISITS : public DWFIXDBFPERSON {
    Q_OBJECT
public:
    explicit DWFIXPERSONVISITS(QWidget* owner = nullptr) : DWFIXDBFPERSON(owner) {}
    // Static because the window is created by class name, which leaves no way to pass it an
    // argument. It must be set before the window opens.
    static inline QString rowEditor;
    // Describes a single tab: one function makes the page and a second one connects it to its
    // table and to this window.
    void TABSETINFO() override {
        ATABINFO = {{QStringLiteral("VISITS"),
                     {QStringLiteral("Επισκέψεις")},
                     true,
                     [](QWidget* parent) { return new DWFIXVISITSPAGE(parent); },
                     [this](QWidget* made) {
                         // The cast holds because the function just above makes exactly this type.
                         auto* page = static_cast<DWFIXVISITSPAGE*>(made);
                         // An empty name means editing in place, and then the dialog's table class
                         // stays empty too.
                         page->SDIALOG = rowEditor;
                         page->SDIALOGTABLE =
                             rowEditor.isEmpty() ? QString() : QStringLiteral("DTFIXVISITS");
                         auto* visits = new DTFIXVISITS;
                         page->OBROWSEWINDOW->SETDATAPROFILE(
                             std::make_shared<DbfServerSource>(visits),
                             {{QStringLiteral("Σημείωση"), QStringLiteral("NOTE"), 20}});
                         // The grid source is set before OPEN, and this window is passed as the
                         // master the page follows.
                         page->OPEN(this, visits);
                         // openPerson finds the page through this list.
                         APAGEOBJECTS << page;
                     },
                     false}};
    }
};

// A log of changes for the last-update text: person, user, date, time.
class DTFIXLOG : public VELTODBSERVER {
    Q_OBJECT
public:
    // The file exists only in the test that creates it. PCODE is the one order added, so it is
    // number 1.
    explicit DTFIXLOG(QObject* owner = nullptr) : VELTODBSERVER(owner) {
        if (open(testenv::root() + QStringLiteral("/CHANGES.DBF")))
            table().addOrder(QStringLiteral("PCODE"), QStringList{QStringLiteral("PCODE")});
    }
};

// The variable exists so that its initializer runs at program start and registers the classes
// before a test asks for them by name. An owner that is not a widget casts to null, which leaves
// the dialog or window without a parent.
const bool g_registered = [] {
    ClassRegistry::add(
        QStringLiteral("DLGFIXVISIT"), QStringLiteral("VELTODBFDIALOG"),
        [](QObject* owner) -> QObject* { return new DLGFIXVISIT(qobject_cast<QWidget*>(owner)); });
    ClassRegistry::add(QStringLiteral("DWFIXPERSONVISITS"), QStringLiteral("VELTOMAINWINDOW"),
                       [](QObject* owner) -> QObject* {
                           return new DWFIXPERSONVISITS(qobject_cast<QWidget*>(owner));
                       });
    ClassRegistry::add(QStringLiteral("DTFIXLOG"), QStringLiteral("VELTODBSERVER"),
                       [](QObject* owner) -> QObject* { return new DTFIXLOG(owner); });
    return true;
}();

// Starts each test with two people and three visits, and opens the person window as the
// application does, by class name.
class DbfPagesTest : public DbfFixtureTest {
protected:
    // recno is a record number, not a CODE; the two agree here because people 1 and 2 are appended
    // in that order. Returns null when no window opens or it has no page, so callers assert on the
    // result first.
    DWFIXVISITSPAGE* openPerson(qint64 recno, const QString& rowEditor = {}) {
        DWFIXPERSONVISITS::rowEditor = rowEditor;
        DbfRecordOpening opening;
        opening.mode = 2;
        opening.recno = recno;
        window = VELTOOPENMAINWINDOW(QStringLiteral("DWFIXPERSONVISITS"), area.get(),
                                     QStringLiteral("PEOPLE"), recno, opening);
        return window && !window->APAGEOBJECTS.isEmpty()
                   ? static_cast<DWFIXVISITSPAGE*>(window->APAGEOBJECTS.first().data())
                   : nullptr;
    }
    // Reads the file in record order through its own table, so it shows what was saved, not what
    // the page holds.
    static QStringList notesOf(int pcode) {
        DbfTable table;
        QStringList notes;
        if (table.open(dbffixture::visitsPath()))
            for (table.goTop(); !table.eof(); table.skip(1))
                if (table.fieldGet(QStringLiteral("PCODE")).toInt() == pcode)
                    notes << table.fieldGet(QStringLiteral("NOTE")).toString();
        return notes;
    }
    // Builds a handler for a modal dialog. The note is copied into it, but the button name is kept
    // as a pointer, so pass a string literal. The dialog's result is read after the click, once
    // the button has acted.
    static std::function<int(QDialog&)> typeAndClick(const QString& note, const char* button) {
        return [note, button](QDialog& dialog) {
            type(&dialog, "Note", note);
            click(&dialog, button);
            return dialog.result();
        };
    }
    void SetUp() override {
        // Must come first, because it creates the tables the rows go into.
        DbfFixtureTest::SetUp();
        addPerson(1, QStringLiteral("Anna"));
        addPerson(2, QStringLiteral("Bob"));
        // Person 2's visit lies between the two of person 1, so a page that ignored the link would
        // show three rows instead of two.
        addVisit(10, 1, QStringLiteral("first"));
        addVisit(11, 2, QStringLiteral("Bob's"));
        addVisit(12, 1, QStringLiteral("second"));
    }
    QPointer<VELTOMAINWINDOW> window;
};

TEST_F(DbfPagesTest, ThePageFollowsTheMasterAndAddsRowsInPlace) {
    DWFIXVISITSPAGE* page = openPerson(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->OBROWSEWINDOW->knownRows(true), 2);
    EXPECT_EQ(edit(page, "Note")->text(), QStringLiteral("first"));

    click(page, "NewButton");
    EXPECT_EQ(page->OBROWSEWINDOW->knownRows(true), 3);
    // The highest stored VCODE is 12, so the new row has 13 before it is saved.
    EXPECT_EQ(page->server()->fieldGet(QStringLiteral("VCODE")).toInt(), 13);
    type(page, "Note", QStringLiteral("third"));
    click(page, "OKButton");
    EXPECT_EQ(notesOf(1), (QStringList{"first", "second", "third"}));

    // Moves the person window from Anna to Bob; the page must follow to his single visit without
    // being told.
    click(window, "NextButton");
    EXPECT_EQ(page->OBROWSEWINDOW->knownRows(true), 1);
    EXPECT_EQ(edit(page, "Note")->text(), QStringLiteral("Bob's"));
    // The answer is set up before the click, because the click does not return until the question
    // is closed.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(page, "DeleteButton");
    EXPECT_EQ(notesOf(2), QStringList());
    EXPECT_EQ(page->OBROWSEWINDOW->knownRows(true), 0);
    EXPECT_FALSE(edit(page, "Note")->isEnabled()); // nothing to edit on an empty page
}

TEST_F(DbfPagesTest, TheRecordDialogAddsALinkedRowAndCancelLeavesNone) {
    DWFIXVISITSPAGE* page = openPerson(1, QStringLiteral("DLGFIXVISIT"));
    ASSERT_TRUE(page);
    QString caption;
    // The title is copied inside the handler, while the dialog still exists.
    testenv::expectModal([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        return typeAndClick(QStringLiteral("by dialog"), "OKButton")(dialog);
    });
    click(page, "NewButton");
    EXPECT_EQ(caption, QStringLiteral("Επίσκεψη - Εισαγωγή"));
    EXPECT_EQ(notesOf(1), (QStringList{"first", "second", "by dialog"}));
    EXPECT_EQ(page->server()->fieldGet(QStringLiteral("NOTE")).toString(),
              QStringLiteral("by dialog"));

    testenv::expectModal(typeAndClick(QStringLiteral("given up"), "CancelButton"));
    click(page, "NewButton");
    // Three visits from SetUp plus the one added by dialog make four; the cancelled one leaves no
    // empty record behind.
    EXPECT_EQ(countOf(dbffixture::visitsPath()), 4);

    // Escape in an edit dialog drops the change.
    testenv::expectModal([](QDialog& dialog) {
        type(&dialog, "Note", QStringLiteral("changed"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    // Called directly, since the page has no Edit button to click.
    page->EDITBUTTON();
    EXPECT_EQ(notesOf(1), (QStringList{"first", "second", "by dialog"}));
}

TEST_F(DbfPagesTest, LastUpdateTextShowsDetailRowsWithOrWithoutATime) {
    ASSERT_TRUE(DbfTable::create(testenv::root() + QStringLiteral("/CHANGES.DBF"),
                                 {{"PCODE", u'N', 6, 0},
                                  {"USERID", u'N', 4, 0},
                                  {"LDATE", u'D', 8, 0},
                                  {"LTIME", u'C', 5, 0}}));
    {
        DbfTable log;
        ASSERT_TRUE(log.open(testenv::root() + QStringLiteral("/CHANGES.DBF")));
        // Person 1's latest change is 11:30 on 1 March 2024, by user 3. The row of 2025 is newer
        // but belongs to person 2, so it must not be picked.
        for (const QVariantList& row : {QVariantList{1, 2, QDate(2024, 3, 1), "10:00"},
                                        {1, 3, QDate(2024, 3, 1), "11:30"},
                                        {1, 2, QDate(2024, 2, 1), "23:00"},
                                        {2, 2, QDate(2025, 1, 1), "09:00"}})
            ASSERT_TRUE(log.appendRow(row));
    }
    // A time of ":" holds no digits and counts as empty.
    const QHash<QString, QVariant> record = {
        {"LASTUSER", 2}, {"LASTDATE", QDate(2024, 1, 5)}, {"LASTTIME", ":"}, {"CODE", 1}};
    const RecordFieldReader reader = [&](const QString& field) { return record.value(field); };
    LastUpdateInfo info;
    info.caption = QStringLiteral("Ασθενής");
    info.users = {{QStringLiteral("Maria"), 2}, {QStringLiteral("Nikos"), 3}};
    info.userField = QStringLiteral("LASTUSER");
    info.dateField = QStringLiteral("LASTDATE");
    info.timeField = QStringLiteral("LASTTIME");
    // Master alone: no caption, and an empty time is not appended.
    EXPECT_EQ(lastUpdateText(info, reader), QStringLiteral("Maria,  05-01-2024"));

    info.keyField = QStringLiteral("CODE");
    LastUpdateDetail detail;
    detail.caption = QStringLiteral("Αλλαγές");
    detail.tableClass = QStringLiteral("DTFIXLOG");
    // Order 1 of DTFIXLOG is PCODE, so the scope value 1 limits the search to person 1's rows.
    detail.order = 1;
    detail.scopeValue = [&] { return record.value(QStringLiteral("CODE")); };
    detail.userColumn = QStringLiteral("USERID");
    detail.dateColumn = QStringLiteral("LDATE");
    detail.timeColumn = QStringLiteral("LTIME");
    // Same rows without the time column: the two of 1 March now tie on date, and the expected text
    // names Maria (user 2), whose row comes first, where the timed detail names Nikos.
    LastUpdateDetail untimed = detail;
    untimed.caption = QStringLiteral("Χωρίς ώρα");
    untimed.timeColumn.clear();
    info.details = {detail, untimed};
    // With details present, the master line gains its caption, and each line ends in a line break.
    EXPECT_EQ(lastUpdateText(info, reader),
              QStringLiteral("Ασθενής : Maria,  05-01-2024\r\n"
                             "Αλλαγές : Nikos,  01-03-2024,  11:30\r\n"
                             "Χωρίς ώρα : Maria,  01-03-2024\r\n"));
    // Code 9 is not in the user list, so the text for a deleted user stands in for the name.
    EXPECT_EQ(FHN(9, info.users), QStringLiteral("<Διεγραμμένο>"));

    QString shown;
    // The text is read while the dialog is open, and the returned Accepted ends it.
    testenv::expectModal([&](QDialog& dialog) {
        shown = static_cast<VELTOLASTUPDATEINFODIALOG&>(dialog).INFOTEXT();
        return int(QDialog::Accepted);
    });
    VELTOSHOWLASTUPDATEINFO(nullptr, info, reader);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Ασθενής : Maria")));
}

} // namespace

#include "DbfPagesTest.moc"
