// The pick-one, two-list and ready-comments dialogs over the database, driven
// as a user drives them, on SQLite and PostgreSQL.
#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "dialogs/ReadyComments.h"
#include "dialogs/SqlSelectDialog.h"
#include "dialogs/TwoListSelectDialog.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

// Runs the list dialogs against a real connection, opened afresh for each test on the data source
// named by the parameter. A test stores its own rows, describes the dialog in a parameter struct,
// registers a handler for the modal run and then reads the result fields. The handler works inside
// the blocking call, so it must be registered before the dialog runs. The current user and the SMS
// scope are global, and TearDown puts them back so that no test inherits them.
class SelectDialogs : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
        GLCONTINUE = true;
    }
    void TearDown() override
    {
        GNCURRENTUSERID = 0;
        resetSmsCommentsScope();
        app.reset();
    }

    // Commits after each successful statement. A failure leaves only this helper, so the test
    // itself goes on with the failure recorded.
    void run(const QString& sql, const QVariantList& params = {})
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params) && appSqlConnection()->commit())
            << sql.toStdString() << st.lastError().message().toStdString();
    }
    // Rows go in one at a time, in the order given. Tests that list by code rely on that order.
    void doctors(const QStringList& names)
    {
        for (const QString& name : names)
            run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"), {name});
    }
    // Looks the code up by name, because the database assigns it. The value is taken out before
    // the commit, which may close the cursor.
    qint64 doctorCode(const QString& name)
    {
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = ?"), {name}) && st.next());
        const qint64 code = st.getInt64(0);
        appSqlConnection()->commit();
        return code;
    }
    // The key is what the user typed: a text lists the names that begin with it, a number the
    // codes from it on. It is compared with orderExpr, so a numeric key needs orderExpr changed to
    // BaId. The code column has width 0 and no header, so the user sees only names.
    static SqlSelectDialogParams pickDoctor(const QVariant& key)
    {
        SqlSelectDialogParams p;
        p.caption = QStringLiteral("Ιατρού");
        p.select = QStringLiteral("SELECT BaId, BaName FROM Doctor");
        p.keyField = QStringLiteral("BaId");
        p.orderBy = QStringLiteral("BaName");
        p.orderExpr = QStringLiteral("BaName");
        p.key = key;
        p.headers = {QString(), QStringLiteral("Ονομα")};
        p.columns = {QStringLiteral("BaId"), QStringLiteral("BaName")};
        p.widths = {0, 23};
        return p;
    }
    static QStringList listed(QTreeWidget* list)
    {
        QStringList names;
        // Column 0 is the code of width 0; the name is in column 1.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(1);
        return names;
    }
    // Clicks the row and then double-clicks it. visualRect gives viewport coordinates, so the
    // events go to the viewport and not to the grid. The dialog must be shown first, or the cell
    // has no proper place to hit.
    static void doubleClickRow(VELTOBBROWSER* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static QStringList texts(const QList<QVariantList>& rows)
    {
        QStringList result;
        for (const QVariantList& row : rows)
            result << row.value(0).toString();
        return result;
    }

    std::unique_ptr<ScopedAppSqlConnection> app;
};


TEST_P(SelectDialogs, PickOneListsTheRowsThatBeginWithTheTypedTextLiterally)
{
    doctors({QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("ΠΕΤΡΟΥ"),
             QStringLiteral("100% ΥΓΕΙΑ"), QStringLiteral("1000 ΙΑΤΡΟΙ"), QStringLiteral("A_B"), QStringLiteral("AXB"),
             QStringLiteral("O'NEIL")});
    struct Case {
        QString typed;
        QStringList expected;
    };
    // Blanks around the typed text are dropped. The percent sign must not bring up 1000 ΙΑΤΡΟΙ,
    // the underscore must not bring up AXB, and the quote must not break the statement.
    for (const Case& c : {Case{QStringLiteral("  ΠΑΠ "), {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΠΑΠΑΣ")}},
                          Case{QStringLiteral("100%"), {QStringLiteral("100% ΥΓΕΙΑ")}},
                          Case{QStringLiteral("A_"), {QStringLiteral("A_B")}},
                          Case{QStringLiteral("O'"), {QStringLiteral("O'NEIL")}}}) {
        // The rows are read while the dialog is built, so the list can be checked without showing
        // it.
        VELTOSQLSELECTDIALOG dialog(nullptr, pickDoctor(c.typed));
        EXPECT_EQ(listed(dialog.list()), c.expected) << c.typed.toStdString();
    }

    const qint64 papas = doctorCode(QStringLiteral("ΠΑΠΑΣ"));
    VELTOSQLSELECTDIALOG dialog(nullptr, pickDoctor(QStringLiteral("ΠΑΠ")));
    testenv::expectModal([](QDialog& d) {
        auto& pick = static_cast<VELTOSQLSELECTDIALOG&>(d);
        // The handler shows the dialog itself, so that the rows are laid out before their
        // rectangles are asked for.
        d.show();
        QTreeWidget* list = pick.list();
        // Row 1 is ΠΑΠΑΣ, after ΠΑΠΑΔΟΠΟΥΛΟΣ in name order. Taking the second row shows that the
        // double click counts and not a preset first row.
        const QRect second = list->visualItemRect(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        return d.result();
    });
    dialog.SHOW();
    EXPECT_EQ(dialog.XRETURNKEY.toLongLong(), papas);
}

TEST_P(SelectDialogs, PickOneWithoutRowsOffersOnlyCancel)
{
    doctors({QStringLiteral("ΑΛΦΑ"), QStringLiteral("ΒΗΤΑ")});
    SqlSelectDialogParams p = pickDoctor(QVariant());
    // The condition names a doctor that was not stored, so the list is empty whatever the key.
    p.baseWhere = SqlCondition::equals(QStringLiteral("BaName"), QStringLiteral("ΓΑΜΜΑ"));
    VELTOSQLSELECTDIALOG empty(nullptr, p);
    EXPECT_FALSE(empty.okButton()->isEnabled());
    testenv::expectModal([](QDialog& d) {
        auto& pick = static_cast<VELTOSQLSELECTDIALOG&>(d);
        pick.OKBUTTON(); // Enter on the default button does nothing
        EXPECT_FALSE(pick.XRETURNKEY.isValid());
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        return d.result();
    });
    empty.SHOW();
    EXPECT_FALSE(empty.XRETURNKEY.isValid());

    // ΒΗΤΑ was stored last and has the highest code, so a list from its code on holds it alone.
    SqlSelectDialogParams numeric = pickDoctor(doctorCode(QStringLiteral("ΒΗΤΑ")));
    numeric.orderExpr = QStringLiteral("BaId");
    VELTOSQLSELECTDIALOG fromCode(nullptr, numeric);
    EXPECT_EQ(listed(fromCode.list()), QStringList{QStringLiteral("ΒΗΤΑ")}) << "a number lists the codes from it on";
}

TEST_P(SelectDialogs, TwoListKeepsTheOrderOfChoosingAndReportsExclude)
{
    doctors({QStringLiteral("ΓΑΜΜΑ"), QStringLiteral("ΑΛΦΑ"), QStringLiteral("ΒΗΤΑ")});
    TwoListSelectParams p;
    p.caption = QStringLiteral("Ιατρών");
    p.tableClass = QStringLiteral("DOCTOR");
    p.displayField = QStringLiteral("BaName");
    p.returnField = QStringLiteral("BaId");
    VELTOTWOLISTSELECTDIALOG dialog(nullptr, p);
    // Exclude starts off, so the true checked at the end comes from the click on the box.
    dialog.SETEXCLUDE(false);
    testenv::expectModal([&](QDialog& d) {
        auto& two = static_cast<VELTOTWOLISTSELECTDIALOG&>(d);
        d.show();
        EXPECT_EQ(two.availableGrid()->cellValue(0, 1).toString(), QStringLiteral("ΑΛΦΑ")) << "available in text order";
        doubleClickRow(two.availableGrid(), 2); // ΓΑΜΜΑ
        doubleClickRow(two.availableGrid(), 0); // ΑΛΦΑ
        // A chosen row stays in the available grid and can be hit again; the second try is
        // answered by a warning, which needs its handler first.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        doubleClickRow(two.availableGrid(), 0); // ΑΛΦΑ again: refused
        doubleClickRow(two.availableGrid(), 1); // ΒΗΤΑ
        // At this point ΓΑΜΜΑ, ΑΛΦΑ and ΒΗΤΑ are selected, so row 1 is ΑΛΦΑ. A double click on
        // this side removes the row.
        doubleClickRow(two.selectedGrid(), 1);  // and ΑΛΦΑ goes again
        QTest::mouseClick(two.excludeBox(), Qt::LeftButton);
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    runModal(dialog);
    EXPECT_TRUE(dialog.LACCEPTCHANGES);
    EXPECT_TRUE(dialog.LEXCLUDE);
    ASSERT_EQ(texts(dialog.ARETURNARRAY), (QStringList{QStringLiteral("ΓΑΜΜΑ"), QStringLiteral("ΒΗΤΑ")}));
    EXPECT_EQ(dialog.ARETURNARRAY.at(1).at(1).toLongLong(), doctorCode(QStringLiteral("ΒΗΤΑ")));
    // ΒΗΤΑ was chosen third and moves up to position 2 once ΑΛΦΑ is gone.
    EXPECT_EQ(dialog.ARETURNARRAY.at(1).at(2).toInt(), 2);
    EXPECT_TRUE(testenv::shownModals().join('\n').contains(QStringLiteral("\" ΑΛΦΑ \" έχει ήδη επιλεχθεί")));

    // Cancel hands back the starting selection, whatever was chosen meanwhile.
    p.existing = {{QStringLiteral("ΠΑΛΙΑ"), 99}};
    VELTOTWOLISTSELECTDIALOG again(nullptr, p);
    testenv::expectModal([&](QDialog& d) {
        d.show();
        doubleClickRow(static_cast<VELTOTWOLISTSELECTDIALOG&>(d).availableGrid(), 0);
        // Escape is sent to the grid, which must let it through to the dialog.
        QTest::keyClick(static_cast<VELTOTWOLISTSELECTDIALOG&>(d).selectedGrid(), Qt::Key_Escape);
        return d.result();
    });
    runModal(again);
    EXPECT_FALSE(again.LACCEPTCHANGES);
    EXPECT_FALSE(again.LEXCLUDE);
    EXPECT_EQ(again.ARETURNARRAY, p.existing);
}

TEST_P(SelectDialogs, SmsCommentsGoInAtTheCaretOfTheTextAsItStands)
{
    // Two texts belong to user 4 and one to user 7, so a missing user filter would offer three.
    run(QStringLiteral("INSERT INTO SMSComSQL (BaName, BaUserID) VALUES (?, ?), (?, ?), (?, ?)"),
        {QStringLiteral("Ραντεβού αύριο"), 4, QStringLiteral("Φέρτε εξετάσεις"), 4, QStringLiteral("Άλλου χρήστη"), 7});
    GNCURRENTUSERID = 4;
    // Scope 1 limits the offer to the current user, which the dialog also says in its caption.
    setSmsCommentsScope(1);

    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("  ΑΒΓΔ  "));
    QTextCursor caret = edit.textCursor();
    caret.setPosition(4); // after "ΑΒ" of the text as the user sees it
    edit.setTextCursor(caret);
    QString caption;
    int offered = 0;
    // The captured locals are filled while VELTOGETREADYCOMMENTSFORSMS is still running, so they
    // can be checked once it returns.
    testenv::expectModal([&](QDialog& d) {
        auto& two = static_cast<VELTOTWOLISTSELECTDIALOG&>(d);
        d.show();
        caption = d.windowTitle();
        offered = two.availableGrid()->knownRows(true);
        doubleClickRow(two.availableGrid(), 0); // fast mode: adds and closes
        return d.result();
    });
    VELTOGETREADYCOMMENTSFORSMS(&edit);
    EXPECT_EQ(caption, QStringLiteral("Επιλογή Ετοιμων σχολίων SMS ( μόνο του τρέχοντος χρήστη )"));
    EXPECT_EQ(offered, 2) << "only the current user's texts";
    // The text goes in with one blank after it, and the blanks at both ends of the edit stay.
    // Trimming before the insert would shift the caret by two.
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("  ΑΒΡαντεβού αύριο ΓΔ  "));

    // Cancel changes nothing, blanks included.
    testenv::expectModal(testenv::closeBox());
    VELTOGETREADYCOMMENTSFORSMS(&edit);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("  ΑΒΡαντεβού αύριο ΓΔ  "));

    // A choice that passes the SMS limit goes in whole: the SMS dialog cuts it.
    const QString longText(150, QLatin1Char('x'));
    // setPlainText puts the caret back at the start, so the comment lands in front. With its blank
    // it has 15 characters, which makes 165 with the 150 here.
    edit.setPlainText(longText);
    testenv::expectModal([&](QDialog& d) {
        d.show();
        doubleClickRow(static_cast<VELTOTWOLISTSELECTDIALOG&>(d).availableGrid(), 0);
        return d.result();
    });
    VELTOGETREADYCOMMENTSFORSMS(&edit);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Ραντεβού αύριο ") + longText);
}

TEST_P(SelectDialogs, TheStoredSmsScopeCountsFromTheStart)
{
    // Holds only because TearDown resets the scope; the test before this one sets it to 1.
    EXPECT_EQ(smsCommentsScope(), 0);
    run(QStringLiteral("UPDATE SMSSettings SET SMSUserCom = 1"));
    // The scope has already been asked for above, so it is reset to make the next call go by the
    // stored value.
    resetSmsCommentsScope(); // nothing set in this run: the practice's stored setting counts
    EXPECT_EQ(smsCommentsScope(), 1);
}

// Repeats every test for each data source, so the literal prefix matching is proved on each
// database.
INSTANTIATE_TEST_SUITE_P(Servers, SelectDialogs, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
