// The free-text AND/OR/NOT dialog: typed texts become bound LIKE tests, run on
// every server; the grids behave as a user types in them.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "FixtureRows.h"
#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "printing/filters/AndOrNotTextDialog.h"
#include "sql/SqlConnection.h"

using DialogResource::control;
using testenv::expectModal;

namespace {

// Qualified with the table name because the dialog copies this text unchanged into its conditions,
// and the SQL ones run against the NoteFixture table that SetUp creates.
const QString kNotesField = QStringLiteral("NoteFixture.Notes");

// Builds the nested value the dialog takes as its previous selection and hands back in
// ARETURNARRAY: three string lists, in the fixed order AND, OR, NOT. The position alone carries
// the relation, so an unused relation still needs its empty list.
QVariant texts(const QStringList& andTexts, const QStringList& orTexts,
               const QStringList& notTexts) {
    return QVariantList{andTexts, orTexts, notTexts};
}

// Finds the button by its object name and sends a mouse click, so whatever the button triggers has
// finished when this returns, including a message box it opens.
void press(QWidget* dialog, const char* name) {
    QTest::mouseClick(control<QPushButton>(dialog, QLatin1String(name)), Qt::LeftButton);
}

// A cell that never received an item gives a null pointer in QTableWidget; it is listed as an
// empty string so that blank rows still count in the size of the result.
QStringList rows(const QTableWidget* grid) {
    QStringList result;
    for (int row = 0; row < grid->rowCount(); ++row)
        result << (grid->item(row, 0) ? grid->item(row, 0)->text() : QString());
    return result;
}

// The grid's open editor (closed ones may linger until deleted).
QLineEdit* editorOf(QTableWidget* grid) {
    // Visibility is what tells the open editor from a closed one, so this finds an editor only
    // while the dialog itself is shown.
    for (QLineEdit* editor : grid->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Types into the open editor of the grid and presses Enter.
void typeInto(QTableWidget* grid, const QString& text) {
    // The editor has to be open already, through an add button or the down arrow. The assertion
    // leaves only this helper when there is none; the calling test goes on, marked as failed.
    QWidget* editor = editorOf(grid);
    ASSERT_NE(editor, nullptr);
    // Key by key, with the character as the key's text (Greek letters have no key code here).
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
    }
    // Return makes the grid take the text over; Escape would close the editor and drop it.
    QTest::keyClick(editor, Qt::Key_Return);
}

// One previous selection with the result expected in each mode. The SQL text and its parameters
// are compared in every case, while a null dbf, dbfFunction or summary skips that comparison. An
// empty string is different: it demands an empty result.
struct TextCase {
    const char* name;
    QVariant previous;
    const char* sql;
    // In the order of the question marks in sql: AND texts first, then OR, then NOT.
    QVariantList params;
    const char* dbf;
    // Expected instead of dbf when the dialog has a function name, so that the search is a call
    // and not the $ operator.
    const char* dbfFunction;
    const char* summary;
    QList<int> rows; // NoteFixture rows the SQL condition selects
};

// The expected strings are compared character by character, so the two blanks after OR and the one
// after .OR. matter. In the first case a blank text and a null one are both dropped, which leaves
// no condition and therefore all five rows.
QList<TextCase> textCases() {
    return {
        {"empty and blank",
         texts({QStringLiteral("  ")}, {}, {QString()}),
         "",
         {},
         "",
         "",
         "",
         {1, 2, 3, 4, 5}},
        {"all three",
         texts({QStringLiteral(" abc "), QStringLiteral("def")},
               {QStringLiteral("x"), QStringLiteral("y")}, {QStringLiteral("z")}),
         "((NoteFixture.Notes LIKE ? ESCAPE '!' AND NoteFixture.Notes LIKE ? ESCAPE '!') AND "
         "(NoteFixture.Notes LIKE ? ESCAPE '!' OR  NoteFixture.Notes LIKE ? ESCAPE '!') AND "
         "(NoteFixture.Notes NOT LIKE ? ESCAPE '!'))",
         {QStringLiteral("%abc%"), QStringLiteral("%def%"), QStringLiteral("%x%"),
          QStringLiteral("%y%"), QStringLiteral("%z%")},
         "(((\"abc\"$NoteFixture.Notes).AND.(\"def\"$NoteFixture.Notes)).AND.((\"x\"$NoteFixture."
         "Notes).OR. "
         "(\"y\"$NoteFixture.Notes)).AND.(!(\"z\"$NoteFixture.Notes)))",
         "((HasText(\"abc\", NoteFixture.Notes).AND.HasText(\"def\", NoteFixture.Notes)).AND."
         "(HasText(\"x\", NoteFixture.Notes).OR. HasText(\"y\", NoteFixture.Notes)).AND."
         "(!HasText(\"z\", NoteFixture.Notes)))",
         "AND : [abc,def] OR : [x,y] NOT : [z]",
         {1}},
        {"only not",
         texts({}, {}, {QStringLiteral("a"), QStringLiteral("b")}),
         "((NoteFixture.Notes NOT LIKE ? ESCAPE '!' AND NoteFixture.Notes NOT LIKE ? ESCAPE '!'))",
         {QStringLiteral("%a%"), QStringLiteral("%b%")},
         "((!(\"a\"$NoteFixture.Notes).AND.!(\"b\"$NoteFixture.Notes)))",
         "((!HasText(\"a\", NoteFixture.Notes).AND.!HasText(\"b\", NoteFixture.Notes)))",
         "NOT : [a,b]",
         {5}},
        // Pattern characters typed by the user are looked for as they are.
        {"pattern characters",
         texts({QStringLiteral("50%")}, {QStringLiteral("a_c"), QStringLiteral("!x")}, {}),
         "((NoteFixture.Notes LIKE ? ESCAPE '!') AND (NoteFixture.Notes LIKE ? ESCAPE '!' OR  "
         "NoteFixture.Notes LIKE ? "
         "ESCAPE '!'))",
         {QStringLiteral("%50!%%"), QStringLiteral("%a!_c%"), QStringLiteral("%!!x%")},
         "(((\"50%\"$NoteFixture.Notes)).AND.((\"a_c\"$NoteFixture.Notes).OR. "
         "(\"!x\"$NoteFixture.Notes)))",
         "((HasText(\"50%\", NoteFixture.Notes)).AND.(HasText(\"a_c\", NoteFixture.Notes).OR. "
         "HasText(\"!x\", NoteFixture.Notes)))",
         "AND : [50%] OR : [a_c,!x]",
         {3}},
        // Texts are not cut at 50 characters.
        {"long text",
         texts({QString(60, QLatin1Char('k'))}, {}, {}),
         "((NoteFixture.Notes LIKE ? ESCAPE '!'))",
         {QLatin1Char('%') + QString(60, QLatin1Char('k')) + QLatin1Char('%')},
         nullptr,
         nullptr,
         nullptr,
         {5}},
    };
}

// The parameter is the name of a data source, so the whole set of cases is repeated on each
// server.
class AndOrNotTextConditionTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        // Must be open before the first fixturerows::exec, which works on the application
        // connection.
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(scoped->isOpen());
        fixturerows::exec(
            QStringLiteral("CREATE TABLE NoteFixture (ID INTEGER, Notes VARCHAR(200))"));
        // Each row settles a case. Row 2 has abc, def and y but falls out of "all three" because
        // of its z. Row 4 is the trap for unescaped patterns: "500 off, abc" would match %50%% and
        // %a_c%, while the escaped forms find only row 3. Row 5 has neither a nor b, so "only not"
        // selects it alone.
        const QStringList notes = {QStringLiteral("abc def x"), QStringLiteral("abc def z y"),
                                   QStringLiteral("50% off, a_c"), QStringLiteral("500 off, abc"),
                                   QString(61, QLatin1Char('k'))};
        // IDs start at 1 to agree with the row numbers in TextCase::rows.
        for (int i = 0; i < notes.size(); ++i)
            fixturerows::exec(QStringLiteral("INSERT INTO NoteFixture (ID, Notes) VALUES (?, ?)"),
                              {i + 1, notes[i]});
    }
    void TearDown() override { scoped.reset(); }

    std::unique_ptr<ScopedAppSqlConnection> scoped;
};

} // namespace

// Presses OK on untouched grids, so the result comes purely from the previous texts. Each case
// runs three times: as SQL, as a DBF expression with the $ operator, and as a DBF expression with
// a named function.
TEST_P(AndOrNotTextConditionTest, OkBuildsBoundConditionsAndTheSummary) {
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        // The "-" only marks the DBF run without a function; it is never given to the dialog.
        for (const char* function : {"", "-", "HasText"}) {
            // Compared as QLatin1String because comparing the char pointers would test addresses,
            // not contents.
            const bool sql = QLatin1String(function) == QLatin1String("");
            VELTOANDORNOTTEXTDIALOG dialog(nullptr,
                                           {QStringLiteral("Σχολίων Ραντεβού"), c.previous});
            dialog.CEVALUATEDEXPR = kNotesField;
            dialog.sqlMode = sql;
            if (QLatin1String(function) == QLatin1String("HasText"))
                dialog.CFUNCTIONNAME = QLatin1String(function);
            // The answer is registered before runModal, since the click has to happen while the
            // dialog is running.
            expectModal([](QDialog& d) {
                press(&d, "OKBUTTON");
                return d.result();
            });
            runModal(dialog);
            ASSERT_TRUE(dialog.LACCEPTCHANGES);
            if (sql) {
                EXPECT_EQ(dialog.CFILTEREXPR, QString::fromUtf8(c.sql));
                EXPECT_EQ(dialog.AFILTERPARAMS, c.params);
                // Running the condition proves more than its spelling: the server must accept the
                // ESCAPE clause and bind the parameters in the right places.
                EXPECT_EQ(fixturerows::selectedIds(QStringLiteral("NoteFixture"),
                                                   dialog.CFILTEREXPR, dialog.AFILTERPARAMS),
                          c.rows);
            } else if (const char* dbf = dialog.CFUNCTIONNAME.isEmpty() ? c.dbf : c.dbfFunction) {
                EXPECT_EQ(dialog.CFILTEREXPR, QString::fromUtf8(dbf));
                // DBF expressions carry the texts as quoted literals, so nothing is left to bind.
                EXPECT_TRUE(dialog.AFILTERPARAMS.isEmpty());
            }
            // The summary does not depend on the mode, so one expected text serves all three runs.
            if (c.summary) {
                EXPECT_EQ(dialog.CFILTERTEXT, QString::fromUtf8(c.summary));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, AndOrNotTextConditionTest,
                         testing::ValuesIn(testenv::sqlDataSources()), testenv::dataSourceTestName);

// Follows one session through the grids: typing, blank rows, deletion, a refused OK and an
// accepted one. It needs no server, because the condition is only compared as text.
TEST(AndOrNotTextDialog, TypedRowsDownArrowDeleteAndTheQuoteCheck) {
    VELTOANDORNOTTEXTDIALOG dialog(nullptr, {QStringLiteral("Σχολίων Ραντεβού"), QVariantList{}});
    dialog.CEVALUATEDEXPR = kNotesField;
    // With this switch the typed "ραντεβού" comes back as "ΡΑΝΤΕΒΟΥ", in capitals and without its
    // accent.
    dialog.LFULLGREEKUPPER = true;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιλογή Σχολίων Ραντεβού"));
    EXPECT_EQ(dialog.LISTAND()->horizontalHeaderItem(0)->text(), QStringLiteral("Κείμενο"));
    expectModal([](QDialog& d) {
        // Shown explicitly because editorOf accepts visible editors only.
        d.show();
        auto& dlg = static_cast<VELTOANDORNOTTEXTDIALOG&>(d);
        press(&d, "ADDANDBUTTON");
        typeInto(dlg.LISTAND(), QStringLiteral("  ραντεβού "));
        // Down arrow on the last row adds a blank row each time.
        dlg.LISTAND()->setFocus();
        QTest::keyClick(dlg.LISTAND(), Qt::Key_Down);
        // Closes the blank row's editor so that the next Down reaches the grid. The row itself
        // stays: one typed row and two blank ones make the three counted below.
        QTest::keyClick(editorOf(dlg.LISTAND()), Qt::Key_Escape);
        QTest::keyClick(dlg.LISTAND(), Qt::Key_Down);
        EXPECT_EQ(rows(dlg.LISTAND()).size(), 3);
        QTest::keyClick(editorOf(dlg.LISTAND()), Qt::Key_Escape);
        // Delete removes the current row at once and steps back one row.
        QTest::keyClick(dlg.LISTAND(), Qt::Key_Delete);
        EXPECT_EQ(rows(dlg.LISTAND()).size(), 2);
        // The last of three rows (index 2) was current, so index 1 is left, a blank row that OK
        // later has to ignore.
        EXPECT_EQ(dlg.LISTAND()->currentRow(), 1);
        press(&d, "ADDNOTBUTTON");
        typeInto(dlg.LISTNOT(), QStringLiteral("O'Brien"));
        dlg.LISTNOT()->setCurrentCell(0, 0);
        // Registered before the click because the message box opens inside it, and press returns
        // only once the box is answered.
        expectModal(testenv::clickButton(QMessageBox::Ok));
        press(&d, "OKBUTTON");
        // A refused OK leaves the dialog running with its flag unset, the NOT row current and its
        // text as typed, so the user can correct it.
        EXPECT_FALSE(dlg.LACCEPTCHANGES);
        EXPECT_EQ(dlg.LISTNOT()->currentRow(), 0);
        EXPECT_EQ(rows(dlg.LISTNOT()), QStringList{QStringLiteral("O'Brien")});
        press(&d, "DELETENOTBUTTON");
        EXPECT_EQ(dlg.LISTNOT()->rowCount(), 0);
        press(&d, "OKBUTTON");
        return d.result();
    });
    runModal(dialog);
    // Entry 0 is the dialog itself; entry 1 is the message about the apostrophe in "O'Brien".
    EXPECT_TRUE(testenv::shownModals().at(1).contains(QStringLiteral("δεν επιτρέπονται")));
    ASSERT_TRUE(dialog.LACCEPTCHANGES);
    // The surrounding blanks and the empty second row are gone, and the deleted NOT text has left
    // no trace.
    EXPECT_EQ(dialog.ARETURNARRAY, texts({QStringLiteral("ΡΑΝΤΕΒΟΥ")}, {}, {}));
    // sqlMode was not set in this test, so the form with question marks is also the default.
    EXPECT_EQ(dialog.CFILTEREXPR, QStringLiteral("((NoteFixture.Notes LIKE ? ESCAPE '!'))"));
    EXPECT_EQ(dialog.AFILTERPARAMS, QVariantList{QStringLiteral("%ΡΑΝΤΕΒΟΥ%")});
    EXPECT_EQ(dialog.CFILTERTEXT, QStringLiteral("AND : [ΡΑΝΤΕΒΟΥ]"));

    // Opening again shows the texts under the same relations.
    VELTOANDORNOTTEXTDIALOG again(nullptr,
                                  {QStringLiteral("Σχολίων Ραντεβού"), dialog.ARETURNARRAY});
    EXPECT_EQ(rows(again.LISTAND()), QStringList{QStringLiteral("ΡΑΝΤΕΒΟΥ")});
    // Row counts cannot be negative, so a sum of zero proves both grids empty.
    EXPECT_EQ(again.LISTOR()->rowCount() + again.LISTNOT()->rowCount(), 0);
}

// Deletes a text before cancelling, to show that the results are built from the selection passed
// in and not from what the grid holds at that moment.
TEST(AndOrNotTextDialog, CancelKeepsThePreviousSelectionWithItsConditionAndSummary) {
    const QVariant previous = texts({QStringLiteral("abc")}, {}, {QStringLiteral("z")});
    VELTOANDORNOTTEXTDIALOG dialog(nullptr, {QStringLiteral("Σχολίων Ραντεβού"), previous});
    dialog.CEVALUATEDEXPR = kNotesField;
    expectModal([](QDialog& d) {
        auto& dlg = static_cast<VELTOANDORNOTTEXTDIALOG&>(d);
        // The delete button works on the current row, so one has to be chosen first.
        dlg.LISTAND()->setCurrentCell(0, 0);
        press(&d, "DELETEANDBUTTON");
        press(&d, "CANCELBUTTON");
        return d.result();
    });
    runModal(dialog);
    EXPECT_FALSE(dialog.LACCEPTCHANGES);
    EXPECT_EQ(dialog.ARETURNARRAY, previous);
    // The empty OR list adds neither a group nor a joining word: the AND and NOT groups follow
    // each other directly.
    EXPECT_EQ(dialog.CFILTEREXPR, QStringLiteral("((NoteFixture.Notes LIKE ? ESCAPE '!') AND "
                                                 "(NoteFixture.Notes NOT LIKE ? ESCAPE '!'))"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(dialog.AFILTERPARAMS, (QVariantList{QStringLiteral("%abc%"), QStringLiteral("%z%")}));
    EXPECT_EQ(dialog.CFILTERTEXT, QStringLiteral("AND : [abc] NOT : [z]"));
}

TEST(AndOrNotTextDialog, EnglishCaptions) {
    // Set before the dialog is constructed, because the captions are read without running it.
    GLFORCEENGLISH = true;
    VELTOANDORNOTTEXTDIALOG dialog(nullptr, {QStringLiteral("Notes"), QVariantList{}});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Selection of Notes"));
    EXPECT_EQ(control<QGroupBox>(&dialog, QStringLiteral("GROUPBOXOR"))->title(),
              QStringLiteral("Relation .OR."));
    EXPECT_EQ(dialog.LISTAND()->horizontalHeaderItem(0)->text(), QStringLiteral("Text"));
    // The switch is global, and other tests here expect Greek captions. The checks above are
    // EXPECT, so a failing one still reaches this line.
    GLFORCEENGLISH = false;
}
