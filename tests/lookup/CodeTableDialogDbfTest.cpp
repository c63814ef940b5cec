// The code-table record dialog over a DBF code table ("Help.dbf").
#include <QMessageBox>
#include <memory>

#include "HelpDbfFixture.h"
#include "core/ModalRunner.h"
#include "lookup/HelpTable.h"
#include "lookup/MainHelpFiles.h"

namespace {

class CodeTableDialogDbf : public HelpDbfTest {
protected:
    // Mode 1 opens a new record with code 0, mode 2 edits the record of the given code. The fifth
    // and sixth parameters are true and F1_NAME for this file, where the dialog over SQL tables
    // gets false and BaName.
    static std::unique_ptr<VELTOMAINHELPFILES> openHelp(int mode, qint64 code) {
        auto dialog = std::make_unique<VELTOMAINHELPFILES>();
        EXPECT_TRUE(dialog->INIT({QStringLiteral("HELP"), mode, code, QStringLiteral("Help"), true,
                                  QStringLiteral("F1_NAME"), false}));
        return dialog;
    }
    // Only builds the answer; it runs later, when the dialog is shown. The button name is captured
    // as a pointer, so it must outlive the call, as a string literal does.
    static std::function<int(QDialog&)> typeAndClick(const QString& name, const char* button) {
        return [name, button](QDialog& dialog) {
            typeInto(dialog.findChild<QLineEdit*>(QStringLiteral("BA_NAME")), name);
            clickOn(&dialog, button);
            return dialog.result();
        };
    }
};

TEST_F(CodeTableDialogDbf, NewTakesTheNextFreeCodeOnlyWhenSavedAndEditRenames) {
    // The codes leave a gap at 2 and 3 on purpose: the new record must get 5, one past the
    // highest, and not fill the gap.
    createHelp({{1, QStringLiteral("ΕΝΑ")}, {4, QStringLiteral("ΤΕΣΣΕΡΑ")}}, true);
    auto cancelled = openHelp(1, 0);
    // The file has an English name: its edit is enabled.
    EXPECT_TRUE(cancelled->findChild<QLineEdit*>(QStringLiteral("BA_ENG_NAME"))->isEnabled());
    EXPECT_EQ(stored().size(), 2); // nothing appended while the dialog is open
    testenv::expectModal(typeAndClick(QStringLiteral("ΧΑΝΕΤΑΙ"), "CANCELBUTTON"));
    runModal(*cancelled);
    EXPECT_EQ(stored().size(), 2);

    auto added = openHelp(1, 0);
    testenv::expectModal([](QDialog& dialog) {
        typeInto(dialog.findChild<QLineEdit*>(QStringLiteral("BA_ENG_NAME")), QStringLiteral("FIVE"));
        // The answer built here is called at once on the same dialog, after the English name is
        // in.
        return typeAndClick(QStringLiteral("ΠΕΝΤΕ"), "OKBUTTON")(dialog);
    });
    EXPECT_EQ(runModal(*added), QDialog::Accepted);
    EXPECT_EQ(added->property("NDIALOGID").toLongLong(), 5);
    // Record 3 is the appended one, behind the two created above.
    EXPECT_EQ(added->property("NDIALOGREC").toLongLong(), 3);
    EXPECT_EQ(stored().last(), qMakePair(5, QStringLiteral("ΠΕΝΤΕ")));
    DbfTable file;
    ASSERT_TRUE(file.open(path()));
    file.goTo(3);
    EXPECT_EQ(file.fieldGet(QStringLiteral("FENG_NAME")).toString(), QStringLiteral("FIVE"));
    file.close();

    auto edited = openHelp(2, 4);
    EXPECT_EQ(edited->findChild<QLineEdit*>(QStringLiteral("BA_NAME"))->text(),
              QStringLiteral("ΤΕΣΣΕΡΑ"));
    testenv::expectModal(typeAndClick(QStringLiteral("ΤΕΤΡΑ"), "OKBUTTON"));
    EXPECT_EQ(runModal(*edited), QDialog::Accepted);
    // Code 4 sits in the second record: the record number is a position, not the code.
    EXPECT_EQ(edited->property("NDIALOGREC").toLongLong(), 2);
    EXPECT_EQ(stored().at(1), qMakePair(4, QStringLiteral("ΤΕΤΡΑ")));
}

TEST_F(CodeTableDialogDbf, ARecordAnotherWorkstationHoldsIsNotOverwritten) {
    createHelp({{1, QStringLiteral("ΕΝΑ")}});
    auto dialog = openHelp(2, 1);
    // The file has no English name: the edit stays disabled.
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("BA_ENG_NAME"))->isEnabled());
    // A second handle on the same file plays the other workstation and locks the only record.
    HELP other(path(), true);
    ASSERT_TRUE(other.isOpen());
    other.goTop();
    ASSERT_TRUE(other.rlock());
    testenv::expectModal([&](QDialog& shown) {
        // The box appears while OK is being handled inside the outer dialog, so its answer is
        // queued from within.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        typeAndClick(QStringLiteral("ΑΛΛΑΓΗ"), "OKBUTTON")(shown);
        EXPECT_TRUE(shown.isVisible()); // the entries stay for another try
        other.unlock();
        // With the lock gone the same entries are saved without being typed again.
        clickOn(&shown, "OKBUTTON");
        return shown.result();
    });
    EXPECT_EQ(runModal(*dialog), QDialog::Accepted);
    EXPECT_EQ(stored(), (QList<QPair<int, QString>>{{1, QStringLiteral("ΑΛΛΑΓΗ")}}));
}

} // namespace
