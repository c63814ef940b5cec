// The AND/OR/NOT value selection dialog and its value picker, driven as a user
// drives them; the conditions they build are run on every server.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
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
#include "printing/filters/AndOrNotDialog.h"
#include "printing/filters/ValuesDialog.h"
#include "sql/SqlConnection.h"

using DialogResource::control;
using testenv::expectModal;

namespace {

// The expression put before each comparison. It carries the table name, so the same text can be
// run against the fixture table.
const QString kField = QStringLiteral("SelFixture.DoctorID");

// Doctors with ids; "Grp" holds 11, 12 and 13 (13 one level deeper).
QVariantList doctorOptions() {
    // The options are a flat list; groups exist only through the slashes in the texts. "Grp/Sub/z"
    // makes a group Sub inside Grp, and its id 13 counts as a member of both. Zero has id 0 to
    // show that 0 is an ordinary value and not "nothing chosen".
    return {
        QVariantList{QStringLiteral("Alpha"), 3},  QVariantList{QStringLiteral("Beta"), 5},
        QVariantList{QStringLiteral("Gamma"), 7},  QVariantList{QStringLiteral("Delta"), 9},
        QVariantList{QStringLiteral("Zero"), 0},   QVariantList{QStringLiteral("Grp/x"), 11},
        QVariantList{QStringLiteral("Grp/y"), 12}, QVariantList{QStringLiteral("Grp/Sub/z"), 13}};
}

// The order is fixed: the name used in the captions first, the previous selection fifth, the
// options sixth.
QVariantList dialogParams(const QVariant& previous) {
    return {QStringLiteral("Ιατρών"), QString(), QString(), QString(), previous, doctorOptions()};
}

QVariantList pair(const char* text, int id) {
    return {QString::fromUtf8(text), id};
}

// The order AND, OR, NOT is the one the dialog reads and hands back.
QVariant selection(const EntryList& andList, const EntryList& orList, const EntryList& notList) {
    return relationArray({andList, orList, notList});
}

void click(QWidget* dialog, const char* name) {
    QTest::mouseClick(control<QPushButton>(dialog, QLatin1String(name)), Qt::LeftButton);
}

// Selects the items with these texts (Control-click), nothing else.
void pick(QListWidget* list, const QStringList& texts) {
    // Control-click toggles an item, so a selection left from before would be switched off instead
    // of on; clearing first makes the result depend on the given texts alone.
    list->clearSelection();
    for (const QString& text : texts) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        // A missing text ends this helper but not the calling test, and keeps first() from being
        // called on an empty list.
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(found.first()).center());
    }
}

// Texts in display order, so a comparison also checks how the dialog sorts.
QStringList texts(const QListWidget* list) {
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

// One starting selection and what OK must make of it: the condition in both dialects, the readable
// summary, and the fixture rows the SQL form finds.
struct ConditionCase {
    const char* name;
    QVariant previous;
    const char* sql;
    const char* dbf;
    const char* summary;
    QList<int> rows; // ids of SelFixture rows the SQL condition selects
};

// The previous selection is loaded into the lists and accepted with OK; groups
// get their members from the options at that moment.
QList<ConditionCase> conditionCases() {
    // Both groups are given with id -1 and without members, which have to be looked up in the
    // options. Grp finds 11, 12 and 13; nothing in the options starts with "Gone/", so that group
    // has no members.
    const QVariantList grp{QStringLiteral("Grp [...]"), -1};
    const QVariantList gone{QStringLiteral("Gone [...]"), -1};
    // OK sorts each list by text: Delta 9 and Beta 5 become 5,9. That case leaves out row 4 too,
    // since NULL NOT IN (...) is not true in SQL. "All three" finds no row because no id is 3 and
    // also 5 or 7. A group under AND or OR without members must turn into a condition that finds
    // nothing; dropping it would select every row instead.
    return {
        {"empty", selection({}, {}, {}), "", "", "", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"all three",
         selection({pair("Alpha", 3)}, {pair("Beta", 5), pair("Gamma", 7)}, {pair("Delta", 9)}),
         "(SelFixture.DoctorID = 3 AND SelFixture.DoctorID IN (5,7) AND SelFixture.DoctorID NOT IN "
         "(9))",
         "(SelFixture.DoctorID = 3.AND.(SelFixture.DoctorID = 5.OR. SelFixture.DoctorID = 7)"
         ".AND..NOT.(SelFixture.DoctorID = 9))",
         "AND : [Alpha] OR : [Beta,Gamma] NOT : [Delta]",
         {}},
        {"only not",
         selection({}, {}, {pair("Delta", 9), pair("Beta", 5)}),
         "(SelFixture.DoctorID NOT IN (5,9))",
         "(.NOT.(SelFixture.DoctorID = 5.OR. SelFixture.DoctorID = 9))",
         "NOT : [Beta,Delta]",
         {1, 5, 6, 7, 8}},
        {"and group",
         selection({grp}, {}, {}),
         "(SelFixture.DoctorID IN ( 11,12,13 ))",
         "(( SelFixture.DoctorID = 11.OR. SelFixture.DoctorID = 12.OR. SelFixture.DoctorID = 13 ))",
         "AND : [Grp [...]]",
         {6, 7, 8}},
        {"or group and value",
         selection({}, {grp, pair("Alpha", 3)}, {}),
         "(SelFixture.DoctorID IN (3,11,12,13))",
         "((SelFixture.DoctorID = 3.OR. SelFixture.DoctorID = 11.OR. SelFixture.DoctorID = 12.OR. "
         "SelFixture.DoctorID = 13))",
         "OR : [Alpha,Grp [...]]",
         {1, 6, 7, 8}},
        {"value inside an and group",
         selection({pair("Grp/x", 11), grp}, {}, {}),
         "(SelFixture.DoctorID IN ( 11,12,13 ) AND SelFixture.DoctorID = 11)",
         "(( SelFixture.DoctorID = 11.OR. SelFixture.DoctorID = 12.OR. SelFixture.DoctorID = 13 )"
         ".AND.SelFixture.DoctorID = 11)",
         "AND : [Grp [...],Grp/x]",
         {6}},
        {"empty groups select nothing",
         selection({}, {gone}, {gone}),
         "(1 = 0)",
         "(.F.)",
         "OR : [Gone [...]] NOT : [Gone [...]]",
         {}},
        {"empty and group",
         selection({gone}, {}, {}),
         "(1 = 0)",
         "(.F.)",
         "AND : [Gone [...]]",
         {}},
        {"id zero and a value twice",
         selection({pair("Zero", 0)}, {pair("Beta", 5), pair("Beta", 5)}, {}),
         "(SelFixture.DoctorID = 0 AND SelFixture.DoctorID IN (5,5))",
         "(SelFixture.DoctorID = 0.AND.(SelFixture.DoctorID = 5.OR. SelFixture.DoctorID = 5))",
         "AND : [Zero] OR : [Beta,Beta]",
         {}},
    };
}

struct Built {
    QString sql, dbf, summary;
};

// Runs the same selection through a new dialog for each dialect, so both start from the untouched
// input. The summary is stored on both passes and the one from the DBF pass remains, as the text
// does not depend on the dialect in these cases.
Built acceptWithOk(const QVariant& previous) {
    Built built;
    for (const bool sqlMode : {true, false}) {
        VELTOANDORNOTDIALOG dialog(nullptr, dialogParams(previous));
        dialog.sqlMode = sqlMode;
        dialog.CEVALUATEDEXPR = kField;
        // Presses OK without touching a list, so the result comes from the loaded selection alone.
        expectModal([](QDialog& d) {
            click(&d, "OKBUTTON");
            return d.result();
        });
        runModal(dialog);
        EXPECT_TRUE(dialog.LACCEPTCHANGES);
        // Called after OK because the summary is built by a step of its own, apart from the
        // condition.
        dialog.CREATEFILTERTEXT();
        (sqlMode ? built.sql : built.dbf) = dialog.CFILTEREXPR;
        built.summary = dialog.CFILTERTEXT;
    }
    return built;
}

// The parameter is the name of a data source; each test of this fixture runs once per source, with
// its own connection and table.
class AndOrNotConditionTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        // Opened first, since the statements below need the connection. If it is not open, the
        // assertion ends SetUp before they run.
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(scoped->isOpen());
        fixturerows::exec(QStringLiteral("CREATE TABLE SelFixture (ID INTEGER, DoctorID INTEGER)"));
        // The ids differ from the row numbers on purpose, so the two cannot be confused in a
        // result. Row 4 holds NULL to pin how NOT IN treats it, and no row holds 0, so a condition
        // on 0 finds nothing.
        fixturerows::exec(QStringLiteral(
            "INSERT INTO SelFixture (ID, DoctorID) VALUES (1, 3), (2, 9), (3, 5), (4, NULL), "
            "(5, 7), (6, 11), (7, 12), (8, 13)"));
    }
    // Closes the connection here, while the test is still being torn down, and not later in the
    // fixture's destructor.
    void TearDown() override { scoped.reset(); }

    std::unique_ptr<ScopedAppSqlConnection> scoped;
};

} // namespace

// Compares the text of both dialects but runs just the SQL one. The empty selection gives an empty
// condition, for which all eight rows must come back. The trace names the case, as all of them
// share one test per server.
TEST_P(AndOrNotConditionTest, OkBuildsTheConditionAndSummaryOfEachSelection) {
    for (const ConditionCase& c : conditionCases()) {
        SCOPED_TRACE(c.name);
        const Built built = acceptWithOk(c.previous);
        EXPECT_EQ(built.sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(built.dbf, QString::fromUtf8(c.dbf));
        EXPECT_EQ(built.summary, QString::fromUtf8(c.summary));
        EXPECT_EQ(fixturerows::selectedIds(QStringLiteral("SelFixture"), built.sql), c.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, AndOrNotConditionTest,
                         testing::ValuesIn(testenv::sqlDataSources()), testenv::dataSourceTestName);

// Goes through a whole session: two values and one group member go under OR, one value is removed,
// a group goes under NOT. The result is then handed to a second dialog, which must show the same
// entries.
TEST(AndOrNotDialog, PlusOpensThePickerMinusRemovesAndOkHandsBackTheLists) {
    VELTOANDORNOTDIALOG dialog(nullptr, dialogParams(QVariantList{}));
    dialog.CEVALUATEDEXPR = kField;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιλογή Ιατρών"));
    expectModal([](QDialog& d) {
        auto& dlg = static_cast<VELTOANDORNOTDIALOG&>(d);
        // OR: Gamma and Beta at the first level, then x from inside the group.
        expectModal([](QDialog& p) {
            auto& picker = static_cast<VELTOVALUESDIALOG&>(p);
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("Λίστα Ιατρών"));
            // Picked as Gamma, Beta but listed later as Beta, Gamma: the order of clicking does
            // not survive.
            pick(picker.ITEMLIST(), {QStringLiteral("Gamma"), QStringLiteral("Beta")});
            click(&p, "OKBUTTON");
            return p.result();
        });
        click(&d, "ADDORBUTTON");
        expectModal([](QDialog& p) {
            QListWidget* list = static_cast<VELTOVALUESDIALOG&>(p).ITEMLIST();
            // The handler for the inner picker is registered before the double-click that opens
            // it.
            expectModal([](QDialog& nested) {
                auto& picker = static_cast<VELTOVALUESDIALOG&>(nested);
                EXPECT_EQ(picker.INFOTEXT()->text(), QStringLiteral("Grp"));
                // Inside a group the names are relative to it and subgroups come first. The chosen
                // x still returns to the dialog under its full name, Grp/x.
                EXPECT_EQ(texts(picker.ITEMLIST()),
                          (QStringList{QStringLiteral("Sub [...]"), QStringLiteral("x"),
                                       QStringLiteral("y")}));
                pick(picker.ITEMLIST(), {QStringLiteral("x")});
                click(&nested, "OKBUTTON");
                return nested.result();
            });
            pick(list, {QStringLiteral("Grp [...]")});
            const QListWidgetItem* group =
                list->findItems(QStringLiteral("Grp [...]"), Qt::MatchExactly).first();
            // A double-click opens the group instead of choosing it. The outer picker gets no OK
            // of its own: accepting the inner one has to finish both.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(group).center());
            return p.result();
        });
        click(&d, "ADDORBUTTON");
        EXPECT_EQ(texts(dlg.LISTBOXOR()),
                  (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma"),
                               QStringLiteral("Grp/x")}));
        // "-" with nothing selected removes nothing; with Gamma selected it removes Gamma.
        dlg.LISTBOXOR()->clearSelection();
        // The selection is cleared first so that the click tests the button with nothing selected;
        // the count must stay at 3.
        click(&d, "DELETEORBUTTON");
        EXPECT_EQ(dlg.LISTBOXOR()->count(), 3);
        pick(dlg.LISTBOXOR(), {QStringLiteral("Gamma")});
        click(&d, "DELETEORBUTTON");
        // NOT: the whole group Grp, as a group entry.
        expectModal([](QDialog& p) {
            // Selected with a single click and accepted, the group is taken as one entry and not
            // as its members.
            pick(static_cast<VELTOVALUESDIALOG&>(p).ITEMLIST(), {QStringLiteral("Grp [...]")});
            click(&p, "OKBUTTON");
            return p.result();
        });
        click(&d, "ADDNOTBUTTON");
        click(&d, "OKBUTTON");
        return d.result();
    });
    runModal(dialog);
    ASSERT_TRUE(dialog.LACCEPTCHANGES);
    // Gamma is gone. The group returns with a third element, the ids it had at the time of OK; the
    // input form in conditionCases has just text and -1.
    const QVariant expected =
        selection({}, {pair("Beta", 5), pair("Grp/x", 11)},
                  {QVariantList{QStringLiteral("Grp [...]"), -1, QVariantList{11, 12, 13}}});
    EXPECT_EQ(dialog.ARETURNARRAY, expected);
    // Id 11 stands under OR and under NOT, since Grp/x belongs to Grp. The dialog does not resolve
    // this: both parts are written, and of 5 and 11 just 5 can match.
    EXPECT_EQ(dialog.CFILTEREXPR,
              QStringLiteral(
                  "(SelFixture.DoctorID IN (5,11) AND SelFixture.DoctorID NOT IN (11,12,13))"));

    // Opening again shows the same entries under the same relations.
    VELTOANDORNOTDIALOG again(nullptr, dialogParams(dialog.ARETURNARRAY));
    // The lists are read without running the dialog, so they have to be filled by the constructor.
    EXPECT_TRUE(texts(again.LISTBOXAND()).isEmpty());
    EXPECT_EQ(texts(again.LISTBOXOR()),
              (QStringList{QStringLiteral("Beta"), QStringLiteral("Grp/x")}));
    EXPECT_EQ(texts(again.LISTBOXNOT()), QStringList{QStringLiteral("Grp [...]")});
}

// Each ending follows a real change, the removal of Beta, so a dialog that kept its edits would be
// noticed.
TEST(AndOrNotDialog, CancelEscapeAndCloseKeepThePreviousSelectionWithItsConditionAndSummary) {
    const QVariant previous =
        selection({}, {pair("Beta", 5), pair("Alpha", 3)}, {pair("Delta", 9)});
    const std::function<void(QDialog&)> endings[] = {
        [](QDialog& d) { click(&d, "CANCELBUTTON"); },
        [](QDialog& d) {
            // The key goes to the list and not to the dialog, as it would for a user who has just
            // clicked there; it has to reach the dialog from the child.
            QTest::keyClick(static_cast<VELTOANDORNOTDIALOG&>(d).LISTBOXOR(), Qt::Key_Escape);
            // Waits for the dialog to disappear, since closing need not be finished when the key
            // event returns.
            QTRY_VERIFY(!d.isVisible());
        },
        [](QDialog& d) { d.close(); },
    };
    for (const auto& end : endings) {
        VELTOANDORNOTDIALOG dialog(nullptr, dialogParams(previous));
        dialog.CEVALUATEDEXPR = kField;
        expectModal([&end](QDialog& d) {
            // Shown explicitly, because the wait for it to become invisible would pass at once on
            // a dialog that was never visible.
            d.show();
            auto& dlg = static_cast<VELTOANDORNOTDIALOG&>(d);
            pick(dlg.LISTBOXOR(), {QStringLiteral("Beta")});
            click(&d, "DELETEORBUTTON");
            end(d);
            return d.result();
        });
        runModal(dialog);
        EXPECT_FALSE(dialog.LACCEPTCHANGES);
        EXPECT_EQ(dialog.ARETURNARRAY, previous);
        // Made from the previous selection in its given order, Beta then Alpha, hence 5,3. After
        // OK the sorted lists would give 3,5, so this also shows that the lists on screen were not
        // the source.
        EXPECT_EQ(
            dialog.CFILTEREXPR,
            QStringLiteral("(SelFixture.DoctorID IN (5,3) AND SelFixture.DoctorID NOT IN (9))"));
        // Filled without a call to CREATEFILTERTEXT, unlike the path through OK in acceptWithOk.
        EXPECT_EQ(dialog.CFILTERTEXT, QStringLiteral("OR : [Beta,Alpha] NOT : [Delta]"));
    }

    // A previous selection that is not three lists opens empty lists and comes back as it was.
    VELTOANDORNOTDIALOG odd(nullptr, dialogParams(QStringLiteral("not a selection")));
    EXPECT_EQ(odd.LISTBOXAND()->count() + odd.LISTBOXOR()->count() + odd.LISTBOXNOT()->count(), 0);
    expectModal([](QDialog& d) {
        click(&d, "CANCELBUTTON");
        return d.result();
    });
    runModal(odd);
    EXPECT_EQ(odd.ARETURNARRAY, QVariant(QStringLiteral("not a selection")));
    EXPECT_TRUE(odd.CFILTEREXPR.isEmpty());
}

// A field cannot equal 3 and 5 at once, so such a selection would find nothing. OK shows a message
// and keeps the dialog open with both entries, and the user can remove one and press OK again.
TEST(AndOrNotDialog, TwoDifferentAndValuesAreExplainedInsteadOfSelectingNothing) {
    VELTOANDORNOTDIALOG dialog(
        nullptr, dialogParams(selection({pair("Alpha", 3), pair("Beta", 5)}, {}, {})));
    dialog.CEVALUATEDEXPR = kField;
    expectModal([](QDialog& d) {
        auto& dlg = static_cast<VELTOANDORNOTDIALOG&>(d);
        // Answers the message box that the next click brings up; registered first because the
        // click waits for the answer.
        expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&d, "OKBUTTON");
        EXPECT_FALSE(dlg.LACCEPTCHANGES);
        EXPECT_EQ(dlg.LISTBOXAND()->count(), 2); // nothing lost
        pick(dlg.LISTBOXAND(), {QStringLiteral("Beta")});
        click(&d, "DELETEANDBUTTON");
        click(&d, "OKBUTTON");
        return d.result();
    });
    runModal(dialog);
    EXPECT_TRUE(dialog.LACCEPTCHANGES);
    EXPECT_EQ(dialog.CFILTEREXPR, QStringLiteral("(SelFixture.DoctorID = 3)"));
    // The dialog itself is the first modal recorded and the message the second, hence index 1. The
    // size is asserted so that the index is valid, and it shows that the second OK brought no
    // further message.
    ASSERT_EQ(testenv::shownModals().size(), 2);
    EXPECT_TRUE(testenv::shownModals().at(1).contains(QStringLiteral(".AND.")));
    EXPECT_TRUE(testenv::shownModals().at(1).contains(QStringLiteral(".OR.")));
}

TEST(AndOrNotDialog, CaptionsFollowTheInterfaceLanguage) {
    struct Case {
        int language;
        bool forced;
        const char* title;
        const char* andBox;
        const char* notBox;
        const char* cancel;
    };
    // Turkish gets the English captions, and the force flag wins over Greek. The word from the
    // parameters is not translated and stays Greek in the English titles. The Greek NOT caption
    // has no closing dot, unlike the English one, and is compared exactly.
    const Case cases[] = {
        {LANGUAGE_GREEK, false, "Επιλογή Ιατρών", "Σχέση .AND.", "Σχέση .NOT", "Εξοδος"},
        {LANGUAGE_ENGLISH, false, "Selection of Ιατρών", "Relation .AND.", "Relation .NOT.",
         "Cancel"},
        {LANGUAGE_TURKISH, false, "Selection of Ιατρών", "Relation .AND.", "Relation .NOT.",
         "Cancel"},
        {LANGUAGE_GREEK, true, "Selection of Ιατρών", "Relation .AND.", "Relation .NOT.", "Cancel"},
    };
    for (const Case& c : cases) {
        // Both globals are set before the dialog is built, because its captions are read without
        // running it.
        GNLANGUAGE = c.language;
        GLFORCEENGLISH = c.forced;
        VELTOANDORNOTDIALOG dialog(nullptr, dialogParams(QVariantList{}));
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(control<QGroupBox>(&dialog, QStringLiteral("GROUPBOXAND"))->title(),
                  QString::fromUtf8(c.andBox));
        EXPECT_EQ(control<QGroupBox>(&dialog, QStringLiteral("GROUPBOXNOT"))->title(),
                  QString::fromUtf8(c.notBox));
        EXPECT_EQ(control<QPushButton>(&dialog, QStringLiteral("CANCELBUTTON"))->text(),
                  QString::fromUtf8(c.cancel));
    }
    // Restores the values the other tests expect. The checks in the loop are EXPECTs, which do not
    // end the test, so a wrong caption cannot skip this.
    GNLANGUAGE = LANGUAGE_GREEK;
    GLFORCEENGLISH = false;
}
