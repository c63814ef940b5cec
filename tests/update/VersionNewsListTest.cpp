// The older list of what is new: newest first with the top row chosen, its
// columns in the interface's language, and a button that closes it.
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/TestApplication.h"
#include "core/Globals.h"
#include "gui/DialogResource.h"
#include "update/VersionNewsList.h"

namespace {

// Fills the global news list and the language flag, opens the dialog and compares its header, rows
// and title with the case at hand. The globals are set before the dialog is built, and the rows
// are expected in the reverse of the stored order. The round ends with a click on the close
// button.
QStringList rowTexts(const QTreeWidget& list, int row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return {item->text(0), item->text(1), item->text(2)};
}

} // namespace

TEST(VersionNewsList, ListsTheNewsNewestFirstAndCloses) {
    testenv::TestApplication app;
    struct Case {
        bool english;
        QList<QStringList> news;
        QStringList headers;
    };
    const QStringList oldest{QStringLiteral("01/02/2024"), QStringLiteral("Νέα λίστα ραντεβού"), QStringLiteral("110")};
    const QStringList middle{QStringLiteral("03/05/2024"), QStringLiteral("Εκτυπώσεις"), QStringLiteral("115")};
    const QStringList newest{QStringLiteral("07/09/2024"), QStringLiteral("Χάρτες"), QStringLiteral("120")};
    // The first case has no news: the header must still be there and no row may be chosen.
    const Case cases[] = {
        {false, {}, {QStringLiteral("Ημερομηνία"), QStringLiteral("Τίτλος"), QStringLiteral("Version")}},
        {false, {oldest, middle, newest}, {QStringLiteral("Ημερομηνία"), QStringLiteral("Τίτλος"), QStringLiteral("Version")}},
        {true, {oldest}, {QStringLiteral("Date"), QStringLiteral("Title"), QStringLiteral("Version")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.news.size());
        GLFORCEENGLISH = c.english;
        AppVersionNews = c.news;
        NEWSDIALOGWINDOW dialog;
        dialog.POSTINIT();
        // Shown with show() and not exec(), so the test keeps control and can click the button
        // itself.
        dialog.show();
        QTreeWidget& list = *dialog.list();
        const QTreeWidgetItem* header = list.headerItem();
        EXPECT_EQ((QStringList{header->text(0), header->text(1), header->text(2)}), c.headers);
        ASSERT_EQ(list.topLevelItemCount(), c.news.size());
        // The news is stored oldest first: with three entries, row 0 must show entry 2 and row 2
        // entry 0.
        for (int row = 0; row < c.news.size(); ++row)
            EXPECT_EQ(rowTexts(list, row), c.news.at(c.news.size() - 1 - row));
        if (!c.news.isEmpty()) {
            // The current row and the selection are separate in Qt, so both are checked.
            EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
            EXPECT_EQ(list.selectedItems().size(), 1);
        }
        EXPECT_EQ(dialog.windowTitle(), c.english ? QStringLiteral("What's New In Version...")
                                                  : QStringLiteral("Τι Νέο Υπάρχει..."));
        QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Both globals outlive this test and would carry over into later ones.
    GLFORCEENGLISH = false;
    AppVersionNews.clear();
}
