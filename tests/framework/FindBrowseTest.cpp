// A find window whose list is a data browser (rows read a buffer step at a
// time) doing what the plain list does, and the caption translator on find
// windows.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include "FixtureWindows.h"
#include "core/Globals.h"
#include "fields/StepwiseGridModel.h"
#include "framework/DataBrowse.h"
#include "framework/SqlBrowseRows.h"
#include "sql/SqlQueries.h"

namespace {

// Everything the window needs is set in the constructor, with POSTINIT as its last call. The
// search definition refers to its control by name, so SF_NAME there and in the POSTINIT list must
// stay the same.
class BrowseFind : public VELTOSQLFINDWINDOW {
public:
    explicit BrowseFind(QWidget* owner = nullptr) : VELTOSQLFINDWINDOW(owner)
    {
        CTABLE = QStringLiteral("FxPerson");
        CKEYFIELDNAME = QStringLiteral("ID");
        ACOLUMNS = {QStringLiteral("ID"), QStringLiteral("Name")};
        ACAPTIONS = {QStringLiteral("Κωδ."), QStringLiteral("Όνομα")};
        SMAINWINDOWNAME = QStringLiteral("DWFIXTUREPERSON");
        // Ties FxVisit rows to a person through PersonId. The test adds no visits, so nothing
        // stands in the way of the deletion at its end.
        ADETAILINFORMATION = {{QStringLiteral("FxVisit"), QStringLiteral("PersonId"), {}}};
        ASEARCHING = {{{QStringLiteral("Name")},
                       {QStringLiteral("Αναζήτηση"), QStringLiteral("Search")},
                       {{QStringLiteral("Name"), QStringLiteral("SF_NAME"), QStringLiteral("C"), 0, {}}}}};
        setDataBrowse(new VELTODATABROWSE(this));
        POSTINIT({{QStringLiteral("SF_NAME"), ControlKind::Text, {QStringLiteral("Όνομα")}, {}, {}}});
    }
};

class FindBrowseTest : public FrameworkTest {
protected:
    BrowseFind* openFind()
    {
        auto* find = new BrowseFind;
        showDataWindow(find, area.get());
        return find;
    }
    static void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    static QString listedName(BrowseFind* find, int row)
    {
        return find->browseRows()->value(row, QStringLiteral("Name")).toString();
    }
    // Gives the first visible record window, or null when there is none. Hidden windows are passed
    // over because the test asks again after it has saved one record window, and that one could
    // still be among the subwindows.
    VELTOSQLMAINWINDOW* openRecord() const
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* record = qobject_cast<VELTOSQLMAINWINDOW*>(sub); record && record->isVisible())
                return record;
        return nullptr;
    }
};

} // namespace

TEST_P(FindBrowseTest, TheDataBrowserListsSearchesEditsAndDeletesLikeThePlainList)
{
    // The padding to two digits makes text order agree with number order: row 0 is P01, and P41
    // lies well past a first step of 20 rows.
    for (int i = 1; i <= 45; ++i)
        addPerson(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
    // Each wildcard name has a neighbour it would wrongly catch if the typed character reached
    // LIKE unescaped: 50% would also find 500, and a_b would also find axb. The quote in O'Brien
    // would end an SQL literal early.
    for (const char* name : {"50%", "500", "a_b", "axb", "O'Brien"})
        addPerson(QString::fromUtf8(name));
    BrowseFind* find = openFind();
    GRANULARITYDATABROWSER* model = find->browseRows()->model();

    type(find, "SF_NAME", QStringLiteral("P"));
    click(find, "SearchButton");
    EXPECT_EQ(find->listedRows(), 20) << "the first step only";
    EXPECT_EQ(listedName(find, 0), QStringLiteral("P01"));
    EXPECT_EQ(find->browser()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Όνομα"));

    // A row far down: read on to it, open it, edit it; the list comes back on it.
    const QVariant p41 = VELTOSQLSELECTSTRING(QStringLiteral("SELECT ID FROM FxPerson WHERE Name = 'P41'"));
    ASSERT_TRUE(find->goToKey(p41));
    EXPECT_EQ(find->selectedKey().toString(), p41.toString());
    EXPECT_LE(model->bufferedRows(), 160);
    click(find, "EditButton");
    VELTOSQLMAINWINDOW* record = openRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->XKEYFIELDVALUE.toString(), p41.toString());
    type(record, "Name", QStringLiteral("P41b"));
    click(record, "OKButton");
    EXPECT_EQ(nameOf(p41.toLongLong()), QStringLiteral("P41b"));
    // P41b still begins with P, so the edited row still meets the typed filter. Its position is
    // taken from the current index, which also proves that the list came back on that row.
    EXPECT_EQ(listedName(find, find->browser()->currentIndex().row()), QStringLiteral("P41b"));

    // Typed filters find exactly what they say.
    for (const auto& [typed, found] : {std::pair{"50%", "50%"}, std::pair{"a_b", "a_b"}, std::pair{"O'B", "O'Brien"}}) {
        type(find, "SF_NAME", QString::fromUtf8(typed));
        click(find, "SearchButton");
        EXPECT_EQ(find->listedRows(), 1) << typed;
        EXPECT_EQ(listedName(find, 0), QString::fromUtf8(found)) << typed;
    }

    // A double click opens the row; Delete removes it and lists again.
    QTableView* list = find->browser();
    // The last search of the loop left O'Brien as the only row, so row 0 is the one opened here
    // and deleted below. The click goes to the viewport because that is the widget of a table view
    // that receives mouse events.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    record = openRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->windowTitle().contains(QStringLiteral("Μεταβολή")) ||
                  record->windowTitle().contains(QStringLiteral("Edit")),
              true);
    click(record, "CancelButton");
    // The answer is set up before the click, since the question box is modal and the click does
    // not return until it is closed.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(find, "DeleteButton");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson WHERE Name = 'O''Brien'")), 0);
    EXPECT_EQ(find->listedRows(), 0);
    EXPECT_FALSE(find->findChild<QPushButton*>(QStringLiteral("EditButton"))->isEnabled());
}

TOLVARIN_SQL_SERVERS(FindBrowseTest);

namespace {

// The same Greek text fills each caption slot that is given, so a caption in another language can
// only have come from the translator.
class TranslatedFind : public VELTOSQLFINDWINDOW {
public:
    TranslatedFind()
    {
        const QString name = QStringLiteral("Ονομασία");
        const QString own = QStringLiteral("Δικό μου");
        POSTINIT({{QStringLiteral("TXTNAME"), ControlKind::Label, {name, name, name}},
                  {QStringLiteral("TXTOWN"), ControlKind::Label, {own, own, own}},
                  {QStringLiteral("CLEARBUTTON"), ControlKind::Button, {QStringLiteral("Καθάρισμα"), QStringLiteral("Καθάρισμα")}},
                  {QStringLiteral("SF_NAME"), ControlKind::Text, {}}});
    }
    // This override is reached although the window is still being built: POSTINIT is called from
    // this class's own constructor body, where the object already counts as a TranslatedFind and
    // ownTexts already holds 0.
    void VELTOTRANSLATE() override { ++ownTexts; }
    // The name must be that of a label or a button, because whatever is not a label is read as a
    // button.
    QString caption(const char* name) const
    {
        QWidget* w = control(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return qobject_cast<QPushButton*>(w)->text();
    }
    int ownTexts = 0;
};

} // namespace

TEST(FindWindowCaptions, TheTranslatorGivesTheInterfaceLanguagesCaptions)
{
    {
        TranslatedFind greek;
        EXPECT_EQ(greek.caption("TXTNAME"), QStringLiteral("Ονομασία"));
        EXPECT_EQ(greek.ownTexts, 1) << "the window's own texts in every language";
    }
    // Captions are settled while a window is being constructed, so the language is switched first
    // and the window made afterwards, in a block of its own.
    GLFORCEENGLISH = true;
    {
        TranslatedFind english;
        EXPECT_EQ(english.caption("TXTNAME"), QStringLiteral("Name"));
        EXPECT_EQ(english.caption("CLEARBUTTON"), QStringLiteral("Clear"));
        EXPECT_EQ(english.caption("TXTOWN"), QStringLiteral("Δικό μου")) << "no entry: stays Greek";
        EXPECT_EQ(english.ownTexts, 1);
    }
    GLFORCEENGLISH = false;
    GNLANGUAGE = LANGUAGE_TURKISH;
    {
        TranslatedFind turkish;
        EXPECT_EQ(turkish.caption("TXTNAME"), QStringLiteral("Adı"));
    }
    // The language is a global that outlives this test; left on Turkish, it would reach the
    // windows that later tests build in the same process.
    GNLANGUAGE = LANGUAGE_GREEK;
}
