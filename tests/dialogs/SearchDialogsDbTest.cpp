// The SQL search and pick-many dialogs driven as a user drives them: typing
// codes and name prefixes, leaving the edits, picking in the pick-one list,
// on SQLite and PostgreSQL.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "controls/RightSle.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "dialogs/SqlMultiSelectDialog.h"
#include "dialogs/SqlSearchDialog.h"
#include "dialogs/SqlSelectDialog.h"
#include "PickDriving.h"
#include "gui/DialogResource.h"
#include "model/ModelTables.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

using namespace pickdriving;

namespace {

// The pick-one list of these dialogs.
std::function<int(QDialog&)> sqlPick(const QStringList& expected, int row, int column = 1)
{
    // Binds the shared pickRow helper to this dialog type. Rows count from zero, and row -1 leaves
    // the list without a choice. Column 1 holds the name or description and column 0 the code, so
    // tests that check codes pass 0.
    return pickRow<VELTOSQLSELECTDIALOG>(expected, row, column);
}

} // namespace

// Gives each test its own application connection to the data source named by the parameter, with
// the schema brought up to date and five doctors stored. Tables and dialogs are locals of the test
// body, so they are gone before TearDown drops the connection.
class SearchDialogs : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        // The upgrade has to come before the inserts below, which need the Doctor table.
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
        // The flag is global and may still be down from a cancelled job in an earlier test.
        GLCONTINUE = true;
        // Two names share the prefix ΠΑΠ, for the lists by name. ΩΜΕΓΑ goes in right after ΠΑΠΑΣ,
        // so a list from the code of ΠΑΠΑΣ upward holds just these two.
        for (const QString& name : {QStringLiteral("ΑΛΦΑ"), QStringLiteral("ΒΗΤΑ"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"),
                                    QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("ΩΜΕΓΑ")})
            run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"), {name});
    }
    void TearDown() override { app.reset(); }

    // Executes and commits one statement; a failed execute skips the commit. ASSERT_TRUE leaves
    // only this helper, so the calling test goes on with the failure recorded.
    void run(const QString& sql, const QVariantList& params = {})
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params) && appSqlConnection()->commit())
            << sql.toStdString() << st.lastError().message().toStdString();
    }
    // Asks for the code the database gave the row, so that no test relies on fixed numbers. It
    // uses EXPECT_TRUE because ASSERT_TRUE needs a function that returns void. The value is read
    // before the commit, since a commit may close the cursor.
    qint64 code(const QString& name)
    {
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = ?"), {name}) && st.next());
        const qint64 id = st.getInt64(0);
        appSqlConnection()->commit();
        return id;
    }
    // Text codes with the LIKE wildcards in them, and one code held twice.
    void makeTextCodes()
    {
        run(QStringLiteral("CREATE TABLE PickCodes (Code VARCHAR(10), Descr VARCHAR(40))"));
        // In LIKE an underscore stands for any one character and a percent sign for any run.
        // Unescaped, A_1 would also match AX1, and 50% would also match 500. The table has no
        // unique key, so D2 can go in twice.
        for (const auto& [c, d] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"A_1", "ΠΡΩΤΟ"}, {"AX1", "ΔΕΥΤΕΡΟ"}, {"50%", "ΜΙΣΟ"}, {"500", "ΠΕΝΤΑΚΟΣΙΑ"},
                 {"D2", "ΔΙΠΛΟ Α"}, {"D2", "ΔΙΠΛΟ Β"}})
            run(QStringLiteral("INSERT INTO PickCodes (Code, Descr) VALUES (?, ?)"),
                {QString::fromUtf8(c), QString::fromUtf8(d)});
    }
    // Search parameters for doctors by numeric code. The caption holds only the noun, and each
    // dialog puts its own verb before it, as in Αναζήτηση Ιατρού and Επιλογή Ιατρού. The table is
    // passed as a bare pointer, so tests declare it before the dialog and it outlives the dialog.
    // The innermost braces describe the pick-one list: headers, columns and widths.
    static SqlSearchParams doctorSearch(SQLTable* table)
    {
        return {QStringLiteral("Ιατρού"),
                {QStringLiteral("Κωδικός"), QStringLiteral("Ονομα")},
                {QStringLiteral("BaId"), QStringLiteral("BaName")},
                false,
                table,
                QStringLiteral("BaId"),
                {QStringLiteral("BaId"), QStringLiteral("BaName")},
                {{QString(), QStringLiteral("Ονομα")}, {QStringLiteral("BaId"), QStringLiteral("BaName")}, {6, 30}, {}}};
    }
    // The same shape over PickCodes, whose code column is text, so prefixes and wildcard
    // characters come into play.
    static SqlSearchParams codeSearch(SQLTable* table)
    {
        return {QStringLiteral("Κωδικού"),
                {QStringLiteral("Κωδικός"), QStringLiteral("Περιγραφή")},
                {QStringLiteral("Code"), QStringLiteral("Descr")},
                false,
                table,
                QStringLiteral("Code"),
                {QStringLiteral("Code"), QStringLiteral("Descr")},
                {{QStringLiteral("Κωδ."), QStringLiteral("Περιγραφή")}, {QStringLiteral("Code"), QStringLiteral("Descr")}, {6, 30}, {}}};
    }

    std::unique_ptr<ScopedAppSqlConnection> app;
};

TEST_P(SearchDialogs, SearchFindsARowByCodeOrByNameAndHandsItBack)
{
    DOCTOR doctors;
    const qint64 beta = code(QStringLiteral("ΒΗΤΑ"));
    const qint64 papas = code(QStringLiteral("ΠΑΠΑΣ"));

    // A code typed and left: the row shows at once, the name locks, OK takes it.
    {
        VELTOSQLSEARCHDIALOG dialog(nullptr, doctorSearch(&doctors));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Αναζήτηση Ιατρού"));
        EXPECT_EQ(DialogResource::control<QLabel>(&dialog, QStringLiteral("NAMELABEL"))->text(), QStringLiteral("Ονομα"));
        // The handler is registered first because runModal blocks until the dialog closes; the
        // handler is what types, clicks and ends it.
        testenv::expectModal([&](QDialog& d) {
            activate(d);
            // Leaving the edit starts the search by itself, so the name is there before any button
            // is clicked.
            typeAndLeave(dialog.codeEdit(), QString::number(beta));
            EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("ΒΗΤΑ"));
            EXPECT_TRUE(dialog.nameEdit()->isReadOnly());
            EXPECT_TRUE(dialog.okButton()->isEnabled());
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            return d.result();
        });
        runModal(dialog);
        EXPECT_TRUE(dialog.LSELECTED);
        // The values come back in the order of the return fields, BaId and then BaName. value()
        // yields an invalid variant instead of failing if the list is too short.
        EXPECT_EQ(dialog.ARETURNVALUES.value(0).toLongLong(), beta);
        EXPECT_EQ(dialog.ARETURNVALUES.value(1).toString(), QStringLiteral("ΒΗΤΑ"));
    }

    // A name prefix lists the rows that begin with it; the row picked is found.
    {
        VELTOSQLSEARCHDIALOG dialog(nullptr, doctorSearch(&doctors));
        testenv::expectModal([&](QDialog& d) {
            activate(d);
            // The list opens while the edit is being left, inside typeAndLeave, so its handler
            // must be waiting before the typing starts.
            testenv::expectModal(sqlPick({QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΠΑΠΑΣ")}, 1));
            // The leading blank is not part of the prefix; the same two rows must come up.
            typeAndLeave(dialog.nameEdit(), QStringLiteral(" ΠΑΠ"));
            EXPECT_EQ(dialog.codeEdit()->text(), QString::number(papas));
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            return d.result();
        });
        runModal(dialog);
        EXPECT_TRUE(dialog.LSELECTED);
        EXPECT_EQ(dialog.XSELECTEDKEY.toLongLong(), papas);
    }

    // Code and name both typed: the code wins. Nothing typed: the warning.
    // A cancelled list resets the edits without a message.
    {
        VELTOSQLSEARCHDIALOG dialog(nullptr, doctorSearch(&doctors));
        dialog.setS_NAME(QStringLiteral("ΠΑΠ"));
        dialog.setS_CODE(QString::number(beta));
        // Called directly, without a modal run. The name prefix alone would match two rows and
        // open a list, so landing on ΒΗΤΑ without one shows that the code was used.
        dialog.SEARCHBUTTON();
        EXPECT_EQ(dialog.S_NAME().toString(), QStringLiteral("ΒΗΤΑ"));

        VELTOSQLSEARCHDIALOG empty(nullptr, doctorSearch(&doctors));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        DialogResource::control<QPushButton>(&empty, QStringLiteral("SEARCHBUTTON"))->click();
        EXPECT_TRUE(testenv::shownModals().last().endsWith(
            QStringLiteral("Δεν Βρέθηκε Εγγραφή Με Τα Κριτήρια Αναζήτησης Που Δώσατε")));
        EXPECT_FALSE(empty.okButton()->isEnabled());

        const int shown = int(testenv::shownModals().size());
        // No doctor begins with ΩΧ, so the list opens empty and row -1 cancels it.
        empty.setS_NAME(QStringLiteral("ΩΧ"));
        testenv::expectModal(sqlPick({}, -1));
        empty.SEARCHBUTTON();
        EXPECT_EQ(testenv::shownModals().size(), shown + 1); // the list only, no warning
        EXPECT_TRUE(empty.S_NAME().toString().isEmpty());
    }
}

TEST_P(SearchDialogs, SearchCodesAsTextOrNumberAndATwiceHeldCodeIsNotFound)
{
    makeTextCodes();
    // A plain SQLTable opened by name and columns, because PickCodes exists only in this test and
    // has no table class of its own.
    SQLTable codes(appSqlConnection());
    ASSERT_TRUE(codes.open(QStringLiteral("PickCodes"), {QStringLiteral("Code"), QStringLiteral("Descr")},
                           appSqlConnection()));
    VELTOSQLSEARCHDIALOG dialog(nullptr, codeSearch(&codes));
    // If the underscore acted as a wildcard, AX1 would answer as well, and two rows count as not
    // found, as with D2 below.
    EXPECT_TRUE(dialog.SEARCHBYCODE(QStringLiteral("A_1")));
    EXPECT_EQ(dialog.S_NAME().toString(), QStringLiteral("ΠΡΩΤΟ"));
    EXPECT_FALSE(dialog.SEARCHBYCODE(QStringLiteral("A%1")));
    EXPECT_FALSE(dialog.SEARCHBYCODE(QStringLiteral("D2"))); // two rows answer
    // After a failed search there is still one entry per return field, but each is an invalid
    // variant, so nothing of the row found earlier stays behind.
    EXPECT_EQ(dialog.ARETURNVALUES, (QVariantList{QVariant(), QVariant()}));

    // The list by code shows the codes that begin with the typed text, literally.
    dialog.LSHOWLISTVIEW = true;
    // As a wildcard pattern the text would bring up 500 too; the list must hold the single code
    // 50%.
    dialog.setS_CODE(QStringLiteral("50%"));
    testenv::expectModal(sqlPick({QStringLiteral("50%")}, 0, 0));
    dialog.SEARCHBUTTON();
    EXPECT_EQ(dialog.S_NAME().toString(), QStringLiteral("ΜΙΣΟ"));

    // A numeric initial code value compares numbers and lists from the code upward.
    DOCTOR doctors;
    VELTOSQLSEARCHDIALOG numeric(nullptr, doctorSearch(&doctors));
    // The type of this value decides how codes are compared: a qint64 makes them numbers, and the
    // list then starts at the typed code instead of matching a prefix.
    numeric.XCODEINITVALUE = qint64(0);
    numeric.LSHOWLISTVIEW = true;
    numeric.setS_CODE(QString::number(code(QStringLiteral("ΠΑΠΑΣ"))));
    // Row 1 is ΩΜΕΓΑ, not the row whose code was typed, so the name checked below can only come
    // from the pick.
    testenv::expectModal(sqlPick({QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("ΩΜΕΓΑ")}, 1));
    numeric.SEARCHBUTTON();
    EXPECT_EQ(numeric.S_NAME().toString(), QStringLiteral("ΩΜΕΓΑ"));
}

TEST_P(SearchDialogs, PickManyGathersRowsByCodeAndByName)
{
    DOCTOR doctors;
    const qint64 alpha = code(QStringLiteral("ΑΛΦΑ"));
    const qint64 beta = code(QStringLiteral("ΒΗΤΑ"));
    const qint64 papas = code(QStringLiteral("ΠΑΠΑΣ"));
    // A row is text, code and position. The code 99 is made up, and it must come back unchanged,
    // which shows that given rows are kept and not read again.
    const QList<QVariantList> before = {{QStringLiteral("ΩΜΕΓΑ"), qint64(99), 1}};

    VELTOSQLMULTISELECTDIALOG dialog(nullptr, {doctorSearch(&doctors), before, false});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιλογή Ιατρού"));
    // The height comes first and the width second: 400 and 370 open the list as QSize(370, 400),
    // checked below.
    dialog.SETLISTDIALOGSIZE(400, 370);
    testenv::expectModal([&](QDialog& d) {
        activate(d);
        RIGHTSLE* codeEdit = dialog.codeEdit();
        // ΒΗΤΑ is entered before ΑΛΦΑ, yet the lines stand in text order, with the given ΩΜΕΓΑ
        // last.
        typeAndLeave(codeEdit, QString::number(beta));
        typeAndLeave(codeEdit, QString::number(alpha));
        EXPECT_EQ(lines(dialog.itemList()),
                  (QStringList{QStringLiteral("ΑΛΦΑ"), QStringLiteral("ΒΗΤΑ"), QStringLiteral("ΩΜΕΓΑ")}));

        // The same code again: the warning names the row; nothing is added.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        typeAndLeave(codeEdit, QString::number(beta));
        EXPECT_TRUE(testenv::shownModals().last().endsWith(QStringLiteral("Η επιλογή \" ΒΗΤΑ \" εχει ήδη επιλεχθεί")));
        EXPECT_EQ(dialog.itemList()->count(), 3);

        // A code no row has.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        typeAndLeave(codeEdit, QStringLiteral("9999"));
        EXPECT_TRUE(testenv::shownModals().last().endsWith(QStringLiteral("Δεν βρέθηκε εγγραφή με αυτόν τον κωδικό")));
        // The refused code is cleared from the edit, so the next one can be typed at once.
        EXPECT_EQ(codeEdit->controlValue().toDouble(), 0);

        // A description prefix: the pick-one list in the size asked for.
        testenv::expectModal([&](QDialog& list) {
            EXPECT_EQ(list.size(), QSize(370, 400));
            // sqlPick returns a handler; it is called here on the open list, after the size check,
            // to make the pick.
            return sqlPick({QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΠΑΠΑΣ")}, 1)(list);
        });
        typeAndLeave(dialog.textEdit(), QStringLiteral("ΠΑΠ"));
        EXPECT_TRUE(dialog.textEdit()->text().isEmpty());

        // De-Select takes the highlighted line out.
        dialog.itemList()->setCurrentRow(0);
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("DELETEBUTTON")), Qt::LeftButton);
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    runModal(dialog);
    EXPECT_TRUE(dialog.LACCEPTCHANGES);
    // Positions are numbered afresh on OK: ΩΜΕΓΑ came in as 1 and goes out as 3.
    const QList<QVariantList> expected = {{QStringLiteral("ΒΗΤΑ"), beta, 1},
                                          {QStringLiteral("ΠΑΠΑΣ"), papas, 2},
                                          {QStringLiteral("ΩΜΕΓΑ"), 99, 3}};
    // The size is asserted because the loop indexes the result by the expected rows. Fields are
    // compared after conversion, since the expected codes mix int and qint64.
    ASSERT_EQ(dialog.ARETURNARRAY.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dialog.ARETURNARRAY[i].value(0).toString(), expected[i].value(0).toString());
        EXPECT_EQ(dialog.ARETURNARRAY[i].value(1).toLongLong(), expected[i].value(1).toLongLong());
        EXPECT_EQ(dialog.ARETURNARRAY[i].value(2).toInt(), expected[i].value(2).toInt());
    }
}

TEST_P(SearchDialogs, PickManyLeftWithoutOkHandsBackTheListGiven)
{
    DOCTOR doctors;
    // This row has no position, so the comparison below also fails if leaving without OK adds one.
    const QList<QVariantList> before = {{QStringLiteral("ΩΜΕΓΑ"), qint64(99)}};
    struct Case {
        const char* how;
        std::function<void(VELTOSQLMULTISELECTDIALOG&)> leave;
    };
    const std::vector<Case> cases = {
        {"Cancel", [](auto& d) { QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("CANCELBUTTON")), Qt::LeftButton); }},
        {"Escape", [](auto& d) { QTest::keyClick(d.itemList(), Qt::Key_Escape); }},
        {"close", [](auto& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        VELTOSQLMULTISELECTDIALOG dialog(nullptr, {doctorSearch(&doctors), before, false});
        testenv::expectModal([&](QDialog& d) {
            activate(d);
            // The list is changed twice before leaving, first a row added and then all cleared, so
            // handing back the given rows cannot be chance.
            typeAndLeave(dialog.codeEdit(), QString::number(code(QStringLiteral("ΑΛΦΑ"))));
            QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("CLEARBUTTON")), Qt::LeftButton);
            c.leave(dialog);
            return d.result();
        });
        runModal(dialog);
        EXPECT_FALSE(dialog.LACCEPTCHANGES) << c.how;
        EXPECT_EQ(dialog.ARETURNARRAY, before) << c.how;
    }

    // An emptied list confirmed with OK is a valid answer. LACCEPTCHANGES is what tells it from a
    // cancel, not the size of the result.
    VELTOSQLMULTISELECTDIALOG emptied(nullptr, {doctorSearch(&doctors), before, false});
    emptied.CLEARBUTTON();
    emptied.OKBUTTON();
    EXPECT_TRUE(emptied.LACCEPTCHANGES);
    EXPECT_TRUE(emptied.ARETURNARRAY.isEmpty());
}

TEST_P(SearchDialogs, PickManyWithTextCodesListsTheCodesThatBeginWithTheTypedText)
{
    makeTextCodes();
    SQLTable codes(appSqlConnection());
    ASSERT_TRUE(codes.open(QStringLiteral("PickCodes"), {QStringLiteral("Code"), QStringLiteral("Descr")},
                           appSqlConnection()));
    VELTOSQLMULTISELECTDIALOG dialog(nullptr, {codeSearch(&codes), {}, true});
    testenv::expectModal([&](QDialog& d) {
        activate(d);
        testenv::expectModal(sqlPick({QStringLiteral("A_1")}, 0, 0));
        // Typing a text code opens the list of codes that begin with it, even if one row is left
        // or the code is complete, as 50% is below. Each list therefore needs its own handler.
        typeAndLeave(dialog.codeEdit(), QStringLiteral("A_"));
        testenv::expectModal(sqlPick({QStringLiteral("50%")}, 0, 0));
        typeAndLeave(dialog.codeEdit(), QStringLiteral("50%"));
        // The prefix Π finds two descriptions, but row -1 picks none, so the result stays at two
        // rows.
        testenv::expectModal(sqlPick({QStringLiteral("ΠΕΝΤΑΚΟΣΙΑ"), QStringLiteral("ΠΡΩΤΟ")}, -1));
        typeAndLeave(dialog.textEdit(), QStringLiteral("Π"));
        dialog.OKBUTTON();
        return d.result();
    });
    runModal(dialog);
    ASSERT_EQ(dialog.ARETURNARRAY.size(), 2);
    // A_1 was picked first, but the result follows the text: ΜΙΣΟ comes before ΠΡΩΤΟ, and the
    // positions are numbered in that order.
    EXPECT_EQ(dialog.ARETURNARRAY[0], (QVariantList{QStringLiteral("ΜΙΣΟ"), QStringLiteral("50%"), 1}));
    EXPECT_EQ(dialog.ARETURNARRAY[1], (QVariantList{QStringLiteral("ΠΡΩΤΟ"), QStringLiteral("A_1"), 2}));
}

// Runs every test above once for each data source, with the source as the parameter that SetUp
// reads.
INSTANTIATE_TEST_SUITE_P(Servers, SearchDialogs, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
