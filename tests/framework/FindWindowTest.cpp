#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <QTimer>

#include "FixtureWindows.h"
#include "menus/menu/CommandDispatch.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRowsModel.h"

class FindWindowTest : public FrameworkTest {
protected:
    DWFIXTUREFIND* openFind()
    {
        auto* find = new DWFIXTUREFIND;
        showDataWindow(find, area.get());
        return find;
    }
    static void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    static QStringList names(DWFIXTUREFIND* find)
    {
        QStringList list;
        for (int r = 0; r < find->rows()->rowCount(); ++r)
            list << find->rows()->value(r, QStringLiteral("Name")).toString();
        return list;
    }
    void search(DWFIXTUREFIND* find, const char* control, const QString& text)
    {
        for (const char* name : {"SF_NAME", "SF_PART", "SF_BORN", "SF_CODE"})
            edit(find, name)->clear();
        type(find, control, text);
        click(find, "SearchButton");
    }
};

TEST_P(FindWindowTest, ANewRecordSavedWithoutClosingShowsInTheListAtOnce)
{
    addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    search(find, "SF_PART", QStringLiteral("Ann"));
    ASSERT_EQ(names(find), QStringList{QStringLiteral("Anna")});
    VELTOSQLMAINWINDOW* w = find->NEWBUTTON();
    ASSERT_TRUE(w);
    type(w, "Name", QStringLiteral("Annie"));
    w->LACCEPTCHANGES = true;
    ASSERT_TRUE(w->DATASAVE());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(names(find).size(), 2);
    EXPECT_TRUE(names(find).contains(QStringLiteral("Annie")));
    EXPECT_EQ(find->browser()->currentIndex().row(), 1) << "the last row is current";
}

TEST_P(FindWindowTest, TypedFiltersFindExactlyWhatTheySay)
{
    for (const char* name : {"O'Brien", "O'Briens", "50%", "500", "a_b", "axb", "a!b", "Bob"})
        addPerson(QString::fromUtf8(name));
    DWFIXTUREFIND* find = openFind();
    struct Case {
        const char* control;
        const char* typed;
        QStringList found;
    };
    const QList<Case> cases{
        {"SF_NAME", "O'Brien", {"O'Brien", "O'Briens"}},
        {"SF_NAME", "50%", {"50%"}},
        {"SF_NAME", "a_b", {"a_b"}},
        {"SF_NAME", "a!", {"a!b"}},
        {"SF_PART", "_", {"a_b"}},
        {"SF_PART", "%", {"50%"}},
        {"SF_PART", "'Brien", {"O'Brien", "O'Briens"}},
    };
    for (const Case& c : cases) {
        search(find, c.control, QString::fromUtf8(c.typed));
        EXPECT_EQ(names(find), c.found) << c.control << " " << c.typed;
    }
    // The list is ordered by the definition's own column.
    search(find, "SF_PART", QStringLiteral("b"));
    EXPECT_EQ(find->CSQLORDERBY, QStringLiteral("Name"));
}

TEST_P(FindWindowTest, NumberAndDateFiltersCheckWhatWasTyped)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    exec(QStringLiteral("UPDATE FxPerson SET Code = '  42', Born = '1970-01-05 00:00:00.000' WHERE ID = ?"), {id});
    addPerson(QStringLiteral("Bob"));
    DWFIXTUREFIND* find = openFind();
    search(find, "SF_CODE", QStringLiteral("42"));
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});
    search(find, "SF_BORN", QStringLiteral("05-01-1970"));
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});

    // Wider than its search length, or no such date: a message, no SQL error, the list kept.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    search(find, "SF_CODE", QStringLiteral("12345"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("12345")));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    search(find, "SF_BORN", QStringLiteral("31-02-1970"));
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});
}

TEST_P(FindWindowTest, OrderByTakesOnlyTheWindowsColumns)
{
    addPerson(QStringLiteral("Bob"));
    addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    find->CCUSTOMORDERBY = {QStringLiteral("Name DESC")};
    click(find, "SearchButton");
    EXPECT_EQ(names(find), (QStringList{QStringLiteral("Bob"), QStringLiteral("Anna")}));
    find->CCUSTOMORDERBY = {QStringLiteral("Name; DELETE FROM FxPerson")};
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(find, "SearchButton");
    EXPECT_EQ(find->CSQLORDERBY, QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson")), 2);
}

TEST_P(FindWindowTest, NewEditAndViewOpenTheRecordWindow)
{
    const qint64 id = addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    // Nothing listed yet: Edit and View need a row.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(find->EDITBUTTON(), nullptr);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Δεν υπάρχουν δεδομένα")));

    click(find, "SearchButton");
    VELTOSQLMAINWINDOW* editing = find->EDITBUTTON();
    ASSERT_TRUE(editing);
    EXPECT_EQ(editing->XKEYFIELDVALUE.toLongLong(), id);
    // A second Edit raises the open window and opens none.
    EXPECT_EQ(find->EDITBUTTON(), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 2);
    VELTOSQLMAINWINDOW* viewing = find->VIEWBUTTON();
    ASSERT_TRUE(viewing);
    EXPECT_EQ(viewing->NUSERACTION, 3);

    // A new record saved from here is listed and selected.
    VELTOSQLMAINWINDOW* adding = find->NEWBUTTON();
    ASSERT_TRUE(adding);
    type(adding, "Name", QStringLiteral("Zoe"));
    QTest::mouseClick(adding->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_EQ(names(find), (QStringList{QStringLiteral("Anna"), QStringLiteral("Zoe")}));
    EXPECT_EQ(find->selectedKey().toLongLong(), adding == nullptr ? 0 : count(QStringLiteral("SELECT MAX(ID) FROM FxPerson")));
    EXPECT_EQ(logCount(LOG_NEW_RECORD), 1);
}

// The menu and toolbar reach the window's commands by name, and a record
// window opened modally shows its row before the find window waits on it.
TEST_P(FindWindowTest, MenuCommandsAndAModalRecordWindowReachTheWindow)
{
    addPerson(QStringLiteral("Anna"));
    DWFIXTUREFIND* find = openFind();
    ASSERT_TRUE(dispatchEventName(QStringLiteral("SEARCHBUTTON"), {find}));
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});

    find->LOPENASMODAL = true;
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* record = qobject_cast<VELTOSQLMAINWINDOW*>(sub)) {
                shown = edit(record, "Name")->text();
                QTest::mouseClick(record->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                                  Qt::LeftButton);
            }
    });
    ASSERT_TRUE(dispatchEventName(QStringLiteral("EDITBUTTON"), {find}));
    EXPECT_EQ(shown, QStringLiteral("Anna"));
    EXPECT_EQ(area->subWindowList().size(), 1); // the record window is gone
}

TEST_P(FindWindowTest, DeleteRefusesARowWithDetailsAndLogsADeletion)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    addPerson(QStringLiteral("Bob"));
    addVisit(anna, QStringLiteral("visit"));
    DWFIXTUREFIND* find = openFind();
    click(find, "SearchButton");
    find->browser()->setCurrentIndex(find->rows()->index(find->rows()->rowOfKey(anna), 0));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(find->DELETEBUTTON());
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί\nΥπάρχουν συνδεδεμένες πληροφορίες")))
        << testenv::shownModals().last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxPerson")), 2);

    find->browser()->setCurrentIndex(find->rows()->index(find->rows()->rowOfKey(anna) == 0 ? 1 : 0, 0));
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    EXPECT_FALSE(find->DELETEBUTTON());
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    EXPECT_TRUE(find->DELETEBUTTON());
    EXPECT_EQ(names(find), QStringList{QStringLiteral("Anna")});
    EXPECT_EQ(logCount(LOG_DELETE), 1);
}

TOLVARIN_SQL_SERVERS(FindWindowTest);
