// The value picker: levels shown as group items, nested pickers, and what
// each kind of caller may take.
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/TextFunctions.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "printing/filters/SiteAreas.h"
#include "printing/filters/ValuesDialog.h"
#include "sql/SqlFixture.h"

using testenv::expectModal;

namespace {

// Text and id pairs, deliberately out of order. B appears twice and must give one group, C has two
// levels below it, /root has nothing before its slash, D has a blank before its slash, and the
// last entry is blank.
QVariantList options() {
    return {QVariantList{QStringLiteral("C/z/w"), 4}, QVariantList{QStringLiteral("A"), 1},
            QVariantList{QStringLiteral("B/x"), 2},   QVariantList{QStringLiteral("B/y"), 3},
            QVariantList{QStringLiteral("/root"), 5}, QVariantList{QStringLiteral("D /q"), 6},
            QVariantList{QStringLiteral("  "), 7}};
}

// The first value is the kind of caller, which decides whether a group may be taken. The same
// entries are handed over twice, in the seventh and the ninth place.
QVariantList params(int callerKind) {
    return {callerKind, QStringLiteral("Ιατρών"),
            QString(),  QString(),
            QString(),  QString(),
            options(),  true,
            options()};
}

QStringList itemTexts(const QListWidget* list) {
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

// The text must match the whole item, so a group is looked up with its [...] ending. Returns null
// when nothing matches.
QListWidgetItem* item(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks the item as a user would. The dialog must be a VELTOVALUESDIALOG, because the cast is not
// checked. A missing item fails the test and leaves this helper without a click.
void choose(QDialog& d, const QString& text) {
    QListWidget* list = static_cast<VELTOVALUESDIALOG&>(d).ITEMLIST();
    QListWidgetItem* it = item(list, text);
    ASSERT_NE(it, nullptr) << text.toStdString();
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
}

// Selects the group and then double-clicks it. The nested picker runs to its end inside the double
// click, so its handler must be queued before this call.
void openGroup(QDialog& d, const QString& text) {
    choose(d, text);
    QListWidget* list = static_cast<VELTOVALUESDIALOG&>(d).ITEMLIST();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(item(list, text)).center());
}

void ok(QDialog& d) {
    QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")),
                      Qt::LeftButton);
}

} // namespace

TEST(ValuesDialog, LevelsShowAsGroupItemsAndANestedChoiceClosesTheChain) {
    // The seven entries give five rows: the two B entries share one group, and the blank one is
    // left out. The group D keeps its own blank, hence two blanks before the bracket.
    VELTOVALUESDIALOG picker(nullptr, params(0));
    // The blank entry (a lookup list's "none" row) is no value to pick.
    EXPECT_EQ(itemTexts(picker.ITEMLIST()),
              (QStringList{QStringLiteral("/root"), QStringLiteral("A"),
                           QStringLiteral("B [...]"), QStringLiteral("C [...]"),
                           QStringLiteral("D  [...]")}));
    // Each handler queues the next one before it opens the group that needs it, so the handlers
    // nest just as the pickers do: C, then z, then w.
    expectModal([](QDialog& d) {
        expectModal([](QDialog& c) {
            EXPECT_EQ(itemTexts(static_cast<VELTOVALUESDIALOG&>(c).ITEMLIST()),
                      QStringList{QStringLiteral("z [...]")});
            expectModal([](QDialog& z) {
                auto& deepest = static_cast<VELTOVALUESDIALOG&>(z);
                // The nested picker shows the path walked so far, while its list holds only the
                // next level.
                EXPECT_EQ(deepest.INFOTEXT()->text(), QStringLiteral("C/z"));
                EXPECT_EQ(itemTexts(deepest.ITEMLIST()), QStringList{QStringLiteral("w")});
                choose(z, QStringLiteral("w"));
                ok(z);
                return z.result();
            });
            // Neither this handler nor the outer one clicks OK: accepting the deepest picker has
            // to close the pickers above it.
            openGroup(c, QStringLiteral("z [...]"));
            return c.result();
        });
        openGroup(d, QStringLiteral("C [...]"));
        return d.result();
    });
    runModal(picker);
    EXPECT_TRUE(picker.LACCEPTCHANGES);
    // The choice comes back with its full path and the id from the entry list, not as the bare w
    // that was clicked.
    EXPECT_EQ(picker.ARETURNARRAY, (EntryList{{QStringLiteral("C/z/w"), 4}}));
}

TEST(ValuesDialog, TheCallerKindDecidesWhetherGroupsMayBeTaken) {
    // The AND/OR/NOT dialogs take a group, named with its path, id -1.
    VELTOVALUESDIALOG andOrNot(nullptr, params(1));
    expectModal([](QDialog& d) {
        expectModal([](QDialog& c) {
            // Here z is selected with a single click and taken with OK instead of being opened.
            choose(c, QStringLiteral("z [...]"));
            ok(c);
            return c.result();
        });
        openGroup(d, QStringLiteral("C [...]"));
        return d.result();
    });
    runModal(andOrNot);
    EXPECT_EQ(andOrNot.ARETURNARRAY, (EntryList{{QStringLiteral("C/z [...]"), -1}}));

    // Other callers get the warning, and the picker stays open with its choice.
    VELTOVALUESDIALOG lastLevel(nullptr, params(0));
    expectModal([](QDialog& d) {
        choose(d, QStringLiteral("B [...]"));
        // Queued just before the click, because the warning opens inside it and must be answered
        // before the click returns.
        expectModal(testenv::clickButton(QMessageBox::Ok));
        ok(d);
        // Looked at while the picker is still open: the refused group must have left no result
        // behind.
        EXPECT_FALSE(static_cast<VELTOVALUESDIALOG&>(d).LACCEPTCHANGES);
        EXPECT_TRUE(static_cast<VELTOVALUESDIALOG&>(d).ARETURNARRAY.isEmpty());
        // The picker stayed open after the warning, so it has to be closed here for runModal to
        // return.
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("CANCELBUTTON")),
                          Qt::LeftButton);
        return d.result();
    });
    runModal(lastLevel);
    EXPECT_FALSE(lastLevel.LACCEPTCHANGES);
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Μπορείτε να επιλέξετε μόνο επιλογές τελευταίου")));
}

TEST(ValuesDialog, LeavingANestedPickerKeepsTheOpenerAsItWas) {
    VELTOVALUESDIALOG picker(nullptr, params(1));
    expectModal([](QDialog& d) {
        expectModal([](QDialog& b) {
            EXPECT_EQ(itemTexts(static_cast<VELTOVALUESDIALOG&>(b).ITEMLIST()),
                      (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
            // Cancelling the nested picker must not close the one below it, which opens a second
            // group right after.
            QTest::mouseClick(
                DialogResource::control<QPushButton>(&b, QStringLiteral("CANCELBUTTON")),
                Qt::LeftButton);
            return b.result();
        });
        openGroup(d, QStringLiteral("B [...]"));
        // A group whose name ends in a blank lists nothing inside.
        expectModal([](QDialog& g) {
            EXPECT_EQ(static_cast<VELTOVALUESDIALOG&>(g).ITEMLIST()->count(), 0);
            g.close();
            return g.result();
        });
        openGroup(d, QStringLiteral("D  [...]"));
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("CANCELBUTTON")),
                          Qt::LeftButton);
        return d.result();
    });
    runModal(picker);
    // Both nested pickers were left without a choice and the outer one was cancelled, so nothing
    // may be returned, even for a caller that may take groups.
    EXPECT_FALSE(picker.LACCEPTCHANGES);
    EXPECT_TRUE(picker.ARETURNARRAY.isEmpty());
}

// The site form: the picker lists a site's first levels and reads each
// group's areas from MsExtArea when it is opened; a chosen area comes back
// under its whole name with its id.
class SiteAreasTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        // The base SetUp may have failed or skipped the test; without this check the statements
        // would run with no usable connection.
        if (HasFatalFailure() || IsSkipped())
            return;
        exec(QStringLiteral("CREATE TABLE MsExtArea (ID INTEGER, AreaID INTEGER, AreaCID VARCHAR(10), "
                            "AreaName VARCHAR(100), AreaNameFGU VARCHAR(100), SiteID INTEGER)"));
        // Crete has two areas at site 3 and one at site 4, which tests the site filter. Κρητικό
        // shares its first letters with Κρήτη, which tests that a group is matched by its whole
        // name.
        const struct {
            int id;
            const char* code;
            const char* name;
            int site;
        } areas[] = {{1, "K1", "Κρήτη/Χανιά", 3}, {2, "K2", "Κρήτη/Ηράκλειο", 3}, {3, "A", "Αθήνα", 3},
                     {4, "K4", "Κρήτη/Ρέθυμνο", 4}, {5, "K5", "Κρητικό/Πέλαγος", 3}};
        // AreaNameFGU gets the name through FULLGREEKUPPER, the spelling without accents that the
        // group search relies on. The names go through fromUtf8 because they are Greek; the codes
        // are plain Latin letters.
        for (const auto& a : areas)
            exec(QStringLiteral("INSERT INTO MsExtArea VALUES (?, ?, ?, ?, ?, ?)"),
                 {a.id, a.id, QString::fromLatin1(a.code), QString::fromUtf8(a.name),
                  FULLGREEKUPPER(QString::fromUtf8(a.name)), a.site});
    }
};

TEST_P(SiteAreasTest, FirstLevelsThenTheAreasOfAGroup) {
    // The two Cretan areas of site 3 give one entry. A group keeps its trailing slash, a plain
    // area has none, and a blank entry comes first.
    EXPECT_EQ(LOADMSEXTAREASGROUPARRAY(3, false, QString()),
              (EntryList{{QStringLiteral(" "), 0},
                         {QStringLiteral("Αθήνα"), 0},
                         {QStringLiteral("Κρήτη/"), 0},
                         {QStringLiteral("Κρητικό/"), 0}}));
    // The group is compared in capitals without accents: "κρήτη" is Κρήτη,
    // not Κρητικό, and another site's areas are not among them.
    EXPECT_EQ(LOADMSEXTAREASGROUPARRAY(3, true, QStringLiteral("κρήτη")),
              (EntryList{{QStringLiteral(" "), QString()},
                         {QStringLiteral("Κρήτη/Ηράκλειο"), QStringLiteral("K2")},
                         {QStringLiteral("Κρήτη/Χανιά"), QStringLiteral("K1")}}));
    // A site without areas still gets the blank entry, so the result is not an empty list.
    EXPECT_EQ(LOADMSEXTAREASGROUPARRAY(9, false, QStringLiteral("Κρήτη")), (EntryList{{QStringLiteral(" "), 0}}));
}

TEST_P(SiteAreasTest, AnAreaChosenInsideItsGroupComesBackWhole) {
    // The trailing slash of a first level is what makes the picker show it as a group, although no
    // entry below it is in the list.
    const QVariantList levels = variantList(LOADMSEXTAREASGROUPARRAY(3, false, QString()));
    // The last argument is the site, whose areas the picker needs when a group is opened.
    VELTOVALUESDIALOG picker(nullptr,
                             {0, QStringLiteral("Περιοχών"), QString(), QString(), QString(), QString(), levels,
                              true, levels},
                             3);
    EXPECT_EQ(itemTexts(picker.ITEMLIST()), (QStringList{QStringLiteral("Αθήνα"), QStringLiteral("Κρήτη [...]"),
                                                        QStringLiteral("Κρητικό [...]")}));
    expectModal([](QDialog& d) {
        expectModal([](QDialog& crete) {
            // The levels hold no area of Crete, so these names come from the table. They are shown
            // without the group's name and in alphabetical order, and the area of site 4 is
            // missing.
            EXPECT_EQ(itemTexts(static_cast<VELTOVALUESDIALOG&>(crete).ITEMLIST()),
                      (QStringList{QStringLiteral("Ηράκλειο"), QStringLiteral("Χανιά")}));
            choose(crete, QStringLiteral("Χανιά"));
            ok(crete);
            return crete.result();
        });
        openGroup(d, QStringLiteral("Κρήτη [...]"));
        return d.result();
    });
    runModal(picker);
    EXPECT_TRUE(picker.LACCEPTCHANGES);
    // The result joins the group's name to the area again and carries the row's number 1, not its
    // code K1.
    EXPECT_EQ(picker.ARETURNARRAY, (EntryList{{QStringLiteral("Κρήτη/Χανιά"), 1}}));
}

// Without the table the SQL layer reports the statement and the group is empty.
TEST_P(SiteAreasTest, WithoutTheTableOnlyTheBlankEntryComesBack) {
    exec(QStringLiteral("DROP TABLE MsExtArea"));
    // The failed select shows a message box, which needs an answer before the function can return
    // its blank entry.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(LOADMSEXTAREASGROUPARRAY(3, false, QStringLiteral("Κρήτη")), (EntryList{{QStringLiteral(" "), 0}}));
}

// Runs the site tests once for each configured data source; the picker tests above need no
// database.
INSTANTIATE_TEST_SUITE_P(Servers, SiteAreasTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
