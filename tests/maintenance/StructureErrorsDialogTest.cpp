/*
 * Checks that the dialog lists the structure conflicts of an upgrade, one row each, with captions
 * in the language in force. The dialog takes no arguments: it reads AppStructureConflicts and
 * GLFORCEENGLISH, so a test sets these globals before it constructs the dialog.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "maintenance/StructureErrorsDialog.h"

namespace {

struct StructureErrorsDialogTest : testing::Test {
    void TearDown() override {
        // Both globals outlive the test; a list left filled would give the English test rows where
        // it expects none.
        AppStructureConflicts.clear();
        GLFORCEENGLISH = false;
    }
    static QString label(QDialog& dialog, const char* name) {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(StructureErrorsDialogTest, ListsEveryConflictUnderTheWarning) {
    // After the file name come two groups of name, type, length and decimals: first the installed
    // field, then the update's.
    AppStructureConflicts = {
        {QStringLiteral("ASTHEN.DBF"), QStringLiteral("AONEPON"), QStringLiteral("C"), 30, 0,
         QStringLiteral("AONEPON"), QStringLiteral("C"), 40, 0},
        {QStringLiteral("CURE.DBF"), QStringLiteral("CDOSE"), QStringLiteral("N"), 5, 1,
         QStringLiteral("CDOSE"), QStringLiteral("N"), 7, 2},
    };
    DDSTRUCTUPDATEERRORS dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Βρέθηκαν Ασυμβατότητες Αρχείων"));
    EXPECT_EQ(label(dialog, "WARNING1"),
              QStringLiteral(" Προσοχή!!! Η Αναβάθμιση δεν ολοκληρώθηκε."));
    QTreeWidget* grid = dialog.browser();
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    EXPECT_EQ(grid->headerItem()->text(1), QStringLiteral("Πεδίο Εγκατάστασης"));
    QStringList second;
    // Column 0 is the file, 1 to 4 the installed field and 5 to 8 the update's, so the joined text
    // also proves their order: N 5,1 against N 7,2.
    for (int c = 0; c < 9; ++c)
        second << grid->topLevelItem(1)->text(c);
    EXPECT_EQ(second.join(QLatin1Char('|')), QStringLiteral("CURE.DBF|CDOSE|N|5|1|CDOSE|N|7|2"));
    EXPECT_EQ(AppStructureConflicts.size(), 2) << "the list stays as it was";

    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StructureErrorsDialogTest, InEnglishTheWarningIsEmptyAndTheCaptionsEnglish) {
    GLFORCEENGLISH = true;
    DDSTRUCTUPDATEERRORS dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Conflicts were found"));
    EXPECT_TRUE(label(dialog, "WARNING1").isEmpty());
    EXPECT_TRUE(label(dialog, "WARNING2").isEmpty());
    EXPECT_EQ(dialog.browser()->headerItem()->text(5), QStringLiteral("Update Field"));
    EXPECT_EQ(dialog.browser()->topLevelItemCount(), 0);
}

} // namespace
