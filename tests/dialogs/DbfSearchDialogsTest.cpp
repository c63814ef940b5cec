// The DBF search, list and pick-many dialogs over a small DBF table, driven
// as a user drives them.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "controls/RightSle.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "dialogs/DbfMultiSelectDialog.h"
#include "dialogs/DbfSearchDialogs.h"
#include "PickDriving.h"
#include "gui/DialogResource.h"
#include "platform/dbf/DbfTable.h"

using namespace pickdriving;

namespace {

// The pick-one list of these dialogs.
std::function<int(QDialog&)> dbfPick(const QStringList& expected, int row, int column = 1)
{
    // The cast in pickRow is to a reference, so a dialog of another class makes it throw
    // std::bad_cast. Column 1 is the default because search() puts NAME there, with CODE in column
    // 0.
    return pickRow<VELTOSELECTDIALOG>(expected, row, column);
}

} // namespace

// Gives each test a new six-record table with one order by code and one by name. The dialogs get
// the table by address through search(), so they must be gone before the fixture is; as locals of
// the test bodies they are.
class DbfSearchDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = QDir(testenv::root()).filePath(QStringLiteral("codes.dbf"));
        // A failed ASSERT here ends SetUp, and googletest then skips the test body, so no dialog
        // runs over a half-built table.
        ASSERT_TRUE(DbfTable::create(path, {{QStringLiteral("CODE"), u'N', 10, 0}, {QStringLiteral("NAME"), u'C', 30, 0}}));
        ASSERT_TRUE(table.open(path));
        // The append order sets the record numbers and matches neither code nor name order: code
        // 13 is record 3, which a test below relies on. "Παπαδάκης" is in mixed case to show that
        // matching is case-sensitive.
        for (const auto& [code, name] : std::initializer_list<std::pair<int, const char*>>{
                 {12, "ΠΑΠΑΣ"}, {1, "ΑΛΦΑ"}, {13, "ΠΑΠΑΔΟΠΟΥΛΟΣ"}, {2, "ΒΗΤΑ"}, {14, "Παπαδάκης"}, {20, "ΡΟΔΑ"}})
            ASSERT_TRUE(table.appendRow({code, QString::fromUtf8(name)}));
        codeOrder = table.addOrder(QStringLiteral("CODE"), QStringList{QStringLiteral("CODE")});
        nameOrder = table.addOrder(QStringLiteral("NAME"), QStringList{QStringLiteral("NAME")});
        ASSERT_GT(codeOrder, 0);
        ASSERT_GT(nameOrder, 0);
        // The tests expect Greek texts unless they set this global themselves.
        GLFORCEENGLISH = false;
    }
    // Runs even when an ASSERT has ended the body early, so the English flag does not reach later
    // tests in the same process.
    void TearDown() override { GLFORCEENGLISH = false; }

    // Builds a new parameter set per call, so a test can change its copy freely. The values are
    // positional and must follow the member order of DbfSearchParams. SetUp has to run first,
    // since the order numbers are 0 until then.
    DbfSearchParams search()
    {
        return {QStringLiteral("Κωδικού"),
                {QStringLiteral("Κωδικός"), QStringLiteral("Ονομα")},
                {QStringLiteral("CODE"), QStringLiteral("NAME")},
                false,
                &table,
                QStringLiteral("CODE"),
                {codeOrder, nameOrder},
                {{QString(), QStringLiteral("Ονομα")}, {QStringLiteral("CODE"), QStringLiteral("NAME")}, {0, 30}, {}}};
    }

    DbfTable table;
    int codeOrder = 0;
    int nameOrder = 0;
};

// The dialogs in the loop are built but not run: their lists are already filled after
// construction. The last dialog is run to the end to check what OK returns.
TEST_F(DbfSearchDialogs, ListShowsTheRecordsFromTheSoftSeekWhileTheNameBeginsWithTheKey)
{
    struct Case {
        QVariant key;
        QStringList expected;
    };
    // In name order capitals come before small letters: ΑΛΦΑ, ΒΗΤΑ, ΠΑΠΑΔΟΠΟΥΛΟΣ, ΠΑΠΑΣ,
    // Παπαδάκης, ΡΟΔΑ. "ΠΑΠ" lands on the third and stops at the fifth, whose second letter is
    // small. "ΩΧ" sorts after the last name and lists nothing; an invalid QVariant means no key
    // and lists the whole table.
    const std::vector<Case> cases = {
        {QStringLiteral("ΠΑΠ"), {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΠΑΠΑΣ")}}, // not "Παπαδάκης"
        {QStringLiteral("Παπ"), {QStringLiteral("Παπαδάκης")}},
        {QStringLiteral("ΩΧ"), {}},
        {QVariant(), {QStringLiteral("ΑΛΦΑ"), QStringLiteral("ΒΗΤΑ"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΠΑΠΑΣ"),
                      QStringLiteral("Παπαδάκης"), QStringLiteral("ΡΟΔΑ")}},
    };
    for (const Case& c : cases) {
        VELTOSELECTDIALOG dialog(nullptr, {QStringLiteral("Κωδικού"), &table, QStringLiteral("CODE"), nameOrder,
                                           QStringLiteral("NAME"), c.key, search().list});
        EXPECT_EQ(listed(dialog.list()), c.expected) << c.key.toString().toStdString();
        EXPECT_EQ(dialog.okButton()->isEnabled(), !c.expected.isEmpty());
    }

    // A computed column gets the whole record; OK hands back the key and the record number.
    SelectListColumns columns = search().list;
    // "_FULL" is not a field of the table. Its value comes from the code block at the same index,
    // so the two lists must stay aligned; the null block leaves CODE to be read from its field.
    columns.columns[1] = QStringLiteral("_FULL");
    columns.codeBlocks = {nullptr, [](const GridRecord& row, const QVariant&) {
                              return QVariant(row.value(QStringLiteral("NAME")).toString() + QStringLiteral(" / ") +
                                              row.value(QStringLiteral("CODE")).toString());
                          }};
    // The seek in code order lands on 13, and the next code, 14, does not match, so one row is
    // listed.
    VELTOSELECTDIALOG dialog(nullptr, {QStringLiteral("Κωδικού"), &table, QStringLiteral("CODE"), codeOrder,
                                       QStringLiteral("CODE"), 13, columns});
    EXPECT_EQ(listed(dialog.list()), QStringList{QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ / 13")});
    // Clearing the selection (a click beside the rows) leaves the highlighted
    // row: OK picks it.
    dialog.list()->clearSelection();
    // QTreeWidget's own clearSelection would leave nothing selected, so a count of 1 shows that
    // the dialog put the row back.
    EXPECT_EQ(dialog.list()->selectedItems().size(), 1);
    testenv::expectModal(dbfPick({QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ / 13")}, 0));
    runModal(dialog);
    EXPECT_EQ(dialog.XRETURNKEY.toInt(), 13);
    // The record number follows the append order 12, 1, 13. In code order the same record would be
    // fourth.
    EXPECT_EQ(dialog.NSELECTEDRECNO, 3);
}

TEST_F(DbfSearchDialogs, SearchByCodeOrNameAndTheFailedSearches)
{
    // A non-zero code, left: the search runs at once.
    {
        VELTOSEARCHDIALOG dialog(nullptr, search());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Αναζήτηση Κωδικού"));
        testenv::expectModal([&](QDialog& d) {
            activate(d);
            // The Tab that ends typeAndLeave takes the focus away, and that starts the search; the
            // name is there before any button is pressed.
            typeAndLeave(dialog.codeEdit(), QStringLiteral("12"));
            EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("ΠΑΠΑΣ"));
            EXPECT_TRUE(dialog.nameEdit()->isReadOnly());
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            return d.result();
        });
        runModal(dialog);
        EXPECT_TRUE(dialog.LSELECTED);
        EXPECT_EQ(dialog.ARETURNVALUES.value(0).toInt(), 12);
        EXPECT_EQ(dialog.ARETURNVALUES.value(1).toString(), QStringLiteral("ΠΑΠΑΣ"));
    }

    // Letters in the code edit: no search, the name edit is emptied and focused;
    // a name then goes through the list.
    {
        VELTOSEARCHDIALOG dialog(nullptr, search());
        testenv::expectModal([&](QDialog& d) {
            activate(d);
            // Puts a text in the name edit first, so that finding it empty later proves it was
            // cleared.
            dialog.setS_NAME(QStringLiteral("ΧΧ"));
            const qsizetype shown = testenv::shownModals().size();
            typeAndLeave(dialog.codeEdit(), QStringLiteral("ab"));
            EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
            EXPECT_TRUE(dialog.nameEdit()->hasFocus());
            EXPECT_EQ(testenv::shownModals().size(), shown); // no message
            // Must be queued before the name edit is left, because the Tab opens the list inside
            // that call. Row 0 is ΠΑΠΑΔΟΠΟΥΛΟΣ, hence code 13 below.
            testenv::expectModal(dbfPick({QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΠΑΠΑΣ")}, 0));
            typeAndLeave(dialog.nameEdit(), QStringLiteral("ΠΑΠ"));
            EXPECT_EQ(dialog.codeEdit()->text(), QStringLiteral("13"));
            dialog.OKBUTTON();
            return d.result();
        });
        runModal(dialog);
        EXPECT_TRUE(dialog.LSELECTED);
    }

    // Nothing typed, or a code no record has: the warning; the edits reset to 0 and empty.
    VELTOSEARCHDIALOG dialog(nullptr, search());
    QPushButton* searchButton = DialogResource::control<QPushButton>(&dialog, QStringLiteral("SEARCHBUTTON"));
    // The first pass leaves both edits empty. The second gives code 77 with the name "ΑΛ", which
    // would match ΑΛΦΑ; the warning shows that a given code is not replaced by a search on the
    // name.
    for (const QString& typed : {QString(), QStringLiteral("77")}) {
        dialog.setS_CODE(typed);
        dialog.setS_NAME(QStringLiteral("ΑΛ"));
        if (typed.isEmpty())
            dialog.setS_NAME(QString());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        searchButton->click();
        EXPECT_TRUE(testenv::shownModals().last().endsWith(
            QStringLiteral("Δεν Βρέθηκε Εγγραφή Με Τα Κριτήρια Αναζήτησης Που Δώσατε")));
        EXPECT_EQ(dialog.codeEdit()->text(), QStringLiteral("0"));
        EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
        EXPECT_EQ(dialog.ARETURNVALUES, (QVariantList{qint64(0), QString()}));
        EXPECT_FALSE(dialog.okButton()->isEnabled());
    }

    // Under the forced-English flag the texts are English; the list dialog of a
    // code search (LSHOWLISTVIEW) shows the codes from the typed one on.
    GLFORCEENGLISH = true;
    // This local hides the helper listed() for the rest of the test, so direct calls to the helper
    // belong above it.
    DbfSearchParams listed = search();
    listed.showListView = true;
    VELTOSEARCHDIALOG english(nullptr, listed);
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Searching Κωδικού"));
    english.setS_CODE(QStringLiteral("13"));
    // Code 13 alone is expected, although 14 and 20 follow it in the order. Row -1 presses Cancel.
    testenv::expectModal(dbfPick({QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ")}, -1));
    english.SEARCHBUTTON(); // cancelled: no warning
    EXPECT_EQ(english.codeEdit()->text(), QStringLiteral("0"));
}

// Starts from one given item and adds three by different ways: a typed code, a typed name and the
// search dialog. A second dialog then checks that Escape drops an addition.
TEST_F(DbfSearchDialogs, PickManyByCodeByNameAndThroughTheSearchDialog)
{
    // Given rows hold text and code; rows returned after OK carry the position as a third value.
    const QList<QVariantList> before = {{QStringLiteral("ΡΟΔΑ"), 20}};
    VELTOMULTISELECTDIALOG dialog(nullptr, {search(), before, false});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιλογή Κωδικού"));
    testenv::expectModal([&](QDialog& d) {
        activate(d);
        typeAndLeave(dialog.codeEdit(), QStringLiteral("2"));
        EXPECT_EQ(dialog.itemList()->count(), 2);

        // ΒΗΤΑ is already in the list, so the same code again brings a message, which needs its
        // answer queued first.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        typeAndLeave(dialog.codeEdit(), QStringLiteral("2"));
        EXPECT_TRUE(testenv::shownModals().last().endsWith(QStringLiteral("Η επιλογή \" ΒΗΤΑ \" εχει ήδη επιλεχθεί")));

        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        typeAndLeave(dialog.codeEdit(), QStringLiteral("77"));
        EXPECT_TRUE(testenv::shownModals().last().endsWith(QStringLiteral("Δεν βρέθηκε εγγραφή με αυτόν τον κωδικό")));
        EXPECT_EQ(dialog.codeEdit()->controlValue().toDouble(), 0);

        // One name matches, yet the list still opens and the row has to be picked.
        testenv::expectModal(dbfPick({QStringLiteral("ΑΛΦΑ")}, 0));
        typeAndLeave(dialog.textEdit(), QStringLiteral("ΑΛ"));

        // "..." opens the search dialog; the record found joins the list, and
        // leaving the unchanged name afterwards starts no list.
        testenv::expectModal([](QDialog& s) {
            auto& searchDialog = dynamic_cast<VELTOSEARCHDIALOG&>(s);
            searchDialog.setS_CODE(QStringLiteral("12"));
            searchDialog.SEARCHBUTTON();
            searchDialog.OKBUTTON();
            return s.result();
        });
        // The click returns after the nested search dialog has closed, so its result can be
        // checked on the next line.
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("SELECTBUTTON")), Qt::LeftButton);
        EXPECT_EQ(dialog.textEdit()->text(), QStringLiteral("ΠΑΠΑΣ"));
        // No answer is queued for a list here, as none should open.
        QTest::keyClick(dialog.textEdit(), Qt::Key_Tab);
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    runModal(dialog);
    EXPECT_TRUE(dialog.LACCEPTCHANGES);
    QStringList texts;
    for (const QVariantList& row : dialog.ARETURNARRAY)
        texts << QStringLiteral("%1:%2:%3").arg(row.value(0).toString()).arg(row.value(1).toInt()).arg(row.value(2).toInt());
    // The rows come back sorted by text and numbered from 1, whatever the order of adding: ΡΟΔΑ
    // was there first and ends as number 4.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ΑΛΦΑ:1:1"), QStringLiteral("ΒΗΤΑ:2:2"), QStringLiteral("ΠΑΠΑΣ:12:3"),
                                  QStringLiteral("ΡΟΔΑ:20:4")}));

    // Escape hands back the selection given, whatever was added.
    VELTOMULTISELECTDIALOG escaped(nullptr, {search(), before, false});
    testenv::expectModal([&](QDialog& d) {
        activate(d);
        typeAndLeave(escaped.codeEdit(), QStringLiteral("1"));
        QTest::keyClick(escaped.codeEdit(), Qt::Key_Escape);
        return d.result();
    });
    runModal(escaped);
    EXPECT_FALSE(escaped.LACCEPTCHANGES);
    // Equality also means that the rows keep their two values, with no position added.
    EXPECT_EQ(escaped.ARETURNARRAY, before);
}
