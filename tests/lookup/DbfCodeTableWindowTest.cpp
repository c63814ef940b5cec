// The code-table window over a DBF code table: searches position the table by
// a seek in the code or name order, a code that is not there gives the
// message and leaves the table on its last record, and Delete asks, then
// deletes the selected record under its lock.
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "dialogs/PickDriving.h"
#include "controls/RightSle.h"
#include "core/Globals.h"
#include "framework/DbfServer.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/FindHelpFiles.h"

namespace dbfcodetablewindowtest {

QString helpPath()
{
    return testenv::root() + QStringLiteral("/HELPTEST.DBF");
}

// A code table of the DBF form: F_CODE, F1_NAME; order 1 by code, 2 by name.
class HelpTable : public VELTODBSERVER {
public:
    HelpTable()
    {
        if (open(helpPath())) {
            table().addOrder(QStringLiteral("CODE"), QStringList{QStringLiteral("F_CODE")});
            table().addOrder(QStringLiteral("NAME"), QStringList{QStringLiteral("F1_NAME")});
        }
    }
};

class DbfCodeTableWindow : public testing::Test {
protected:
    void SetUp() override
    {
        GLSQLMODE = false;
        ASSERT_TRUE(DbfTable::create(helpPath(), {{"F_CODE", u'N', 3, 0}, {"F1_NAME", u'C', 15, 0}}));
        DbfTable table;
        ASSERT_TRUE(table.open(helpPath()));
        for (const auto& [code, name] : {std::pair{3, "ΓΑΜΜΑ"}, std::pair{1, "ΑΛΦΑ"}, std::pair{2, "ΒΗΤΑ"}})
            ASSERT_TRUE(table.appendRow({code, QString::fromUtf8(name)}));
        table.close();
        area.resize(900, 600);
        area.show();
        window = new VELTOFINDHELPFILES(&area);
        area.addSubWindow(window);
        window->INIT(new HelpTable);
        window->show();
    }
    void TearDown() override
    {
        window->close();
        GLSQLMODE = true;
    }
    QStringList listedCodes() const
    {
        QStringList codes;
        for (int r = 0; r < window->listedRows(); ++r)
            codes << window->LIST->fieldValue(r, QStringLiteral("F_CODE")).toString().trimmed();
        return codes;
    }

    QMdiArea area;
    VELTOFINDHELPFILES* window = nullptr;
};

TEST_F(DbfCodeTableWindow, SearchesSeekInTheOrderOfTheMode)
{
    // Opening: name order, name mode.
    EXPECT_EQ(listedCodes(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(window->NWHICHINDEX, 2);
    pickdriving::typeText(window->SF_NAME, QStringLiteral("ΓΑ"));
    EXPECT_TRUE(window->SEARCHBUTTON());
    EXPECT_EQ(window->currentCode().toLongLong(), 3);

    window->CHANGEINDEX();
    window->SF_CODE->setControlValue(2);
    EXPECT_TRUE(window->SEARCHBUTTON());
    EXPECT_EQ(window->currentCode().toLongLong(), 2);

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    window->SF_CODE->setControlValue(9);
    EXPECT_FALSE(window->SEARCHBUTTON());
    EXPECT_EQ(testenv::shownModals().size(), 1);
    EXPECT_EQ(window->dbfTable()->fieldGet(QStringLiteral("F_CODE")).toInt(), 3) << "on the last record";
}

TEST_F(DbfCodeTableWindow, DeleteAsksThenDeletesTheSelectedRecord)
{
    ASSERT_TRUE(window->GOKEY(2));
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    EXPECT_FALSE(window->DELETEBUTTON());
    EXPECT_EQ(listedCodes().size(), 3);

    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    EXPECT_TRUE(window->DELETEBUTTON());
    EXPECT_EQ(listedCodes(), (QStringList{"1", "3"}));
    DbfTable table;
    ASSERT_TRUE(table.open(helpPath()));
    int visible = 0;
    for (table.goTop(); !table.eof(); table.skip())
        visible += table.fieldGet(QStringLiteral("F_CODE")).toInt() == 2 ? 1 : 0;
    EXPECT_EQ(visible, 0);
}

} // namespace dbfcodetablewindowtest
