/*
 * Drives the dialog that chooses the destination and code page of a text printout, then reads its
 * public result fields. Handlers are queued with expectModal before runModal and answer the
 * windows in the order they open: the settings dialog first, then the save-as and overwrite
 * windows that its print button brings up. The destination is reported as 1 for the printer, 2 for
 * the screen and 3 for a file.
 */
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ModalRunner.h"
#include "platform/dbf/DbfTypes.h"
#include "printing/textmode/TxtPrintSettings.h"

namespace txtprintsettingstest {

template <class T> T* child(QDialog& d, const char* name)
{
    return d.findChild<T*>(QString::fromLatin1(name));
}

// Looking for the common button base class lets one helper serve radio buttons, check boxes and
// push buttons.
void click(QDialog& d, const char* name)
{
    QTest::mouseClick(child<QAbstractButton>(d, name), Qt::LeftButton);
}

std::function<int(QDialog&)> saveAs(const QString& file)
{
    // The name is captured by value because the handler runs after saveAs has returned. A window
    // of another type makes the reference cast throw.
    return [file](QDialog& d) {
        auto& picker = dynamic_cast<QFileDialog&>(d);
        picker.selectFile(file);
        // Called through QDialog, where accept is public; QFileDialog declares it protected.
        d.accept();
        return int(QDialog::Accepted);
    };
}

class TxtPrintSettingsTest : public testing::Test {
protected:
    // The ANSI switch is shared by the whole program, so each test puts it back.
    void SetUp() override { savedAnsi = dbfsettings::ansi(); }
    void TearDown() override { dbfsettings::setAnsi(savedAnsi); }
    bool savedAnsi = true;
};

TEST_F(TxtPrintSettingsTest, PrinterByDefaultWithTheCodePageOfTheAnsiSwitch)
{
    for (bool ansi : {true, false}) {
        dbfsettings::setAnsi(ansi);
        VELTOTXTPRINTSETTINGS dialog;
        bool disabled = false;
        testenv::expectModal([&](QDialog& d) {
            EXPECT_TRUE(child<QRadioButton>(d, "RADIOPRINTER")->isChecked());
            // For the printer the code page can't be chosen here; it follows the switch, as the
            // LANSI check below shows.
            disabled = !child<QCheckBox>(d, "CHECKOEM")->isEnabled() && !child<QCheckBox>(d, "CHECKANSI")->isEnabled();
            click(d, "PRINTBUTTON");
            return d.result();
        });
        runModal(dialog);
        EXPECT_TRUE(disabled);
        EXPECT_TRUE(dialog.LOKPRESSED);
        EXPECT_EQ(dialog.NDESTINATION, 1);
        EXPECT_EQ(dialog.LANSI, ansi);
    }
}

TEST_F(TxtPrintSettingsTest, FileAsksForANameAndOnlyOverwritesAfterYes)
{
    const QString existing = testenv::root() + QStringLiteral("/old.txt");
    const QString fresh = testenv::root() + QStringLiteral("/new.txt");
    // The temporary object creates an empty file and closes it at once; that is enough for the
    // overwrite question.
    QFile(existing).open(QIODevice::WriteOnly);
    dbfsettings::setAnsi(true);

    VELTOTXTPRINTSETTINGS dialog;
    bool oemUnticksAnsi = false;
    testenv::expectModal([&](QDialog& d) {
        click(d, "RADIOFILE");
        EXPECT_TRUE(child<QCheckBox>(d, "CHECKOEM")->isEnabled());
        click(d, "CHECKOEM");
        oemUnticksAnsi = !child<QCheckBox>(d, "CHECKANSI")->isChecked();
        // The save-as and overwrite windows open during this click, while this handler is still
        // running.
        click(d, "PRINTBUTTON");
        return d.result();
    });
    testenv::expectModal(saveAs(existing));
    int defaultButton = 0;
    testenv::expectModal([&](QDialog& d) {
        auto& box = dynamic_cast<QMessageBox&>(d);
        // 2 means that No is the default, so a bare Enter does not overwrite.
        defaultButton = box.defaultButton() == box.button(QMessageBox::No) ? 2 : 1;
        return int(QMessageBox::No);
    });
    // After No the dialog asks for a name again, and this answer ends the loop with a file that
    // doesn't exist yet.
    testenv::expectModal(saveAs(fresh));
    runModal(dialog);

    EXPECT_TRUE(oemUnticksAnsi);
    EXPECT_EQ(defaultButton, 2);
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(dialog.NDESTINATION, 3);
    EXPECT_FALSE(dialog.LANSI);
    EXPECT_EQ(dialog.CEXPORTFILE, fresh);
    EXPECT_TRUE(QFile::exists(existing)); // nothing deleted by the dialog
}

TEST_F(TxtPrintSettingsTest, CancelledSaveAsKeepsTheDialogOpenAndCancelReportsNothingChosen)
{
    VELTOTXTPRINTSETTINGS dialog;
    // The three switches allow printer, screen and file in that order. With the printer barred,
    // the screen is preselected.
    dialog.SETOPTIONS(false, true, true);
    bool screenPressed = false, stillOpen = false;
    testenv::expectModal([&](QDialog& d) {
        screenPressed = child<QRadioButton>(d, "RADIOSCREEN")->isChecked();
        EXPECT_FALSE(child<QRadioButton>(d, "RADIOPRINTER")->isEnabled());
        click(d, "RADIOFILE");
        click(d, "PRINTBUTTON"); // save-as cancelled below
        stillOpen = d.result() == 0;
        click(d, "CANCELBUTTON");
        return d.result();
    });
    // Answers the save-as window that the print button opens inside the handler above.
    testenv::expectModal(testenv::closeBox());
    EXPECT_EQ(runModal(dialog), int(QDialog::Rejected));
    EXPECT_TRUE(screenPressed);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(dialog.LOKPRESSED);
}

TEST_F(TxtPrintSettingsTest, WithoutTheFileDestinationNoNameIsAsked)
{
    VELTOTXTPRINTSETTINGS dialog;
    dialog.SETOPTIONS(true, true, false);
    testenv::expectModal([&](QDialog& d) {
        EXPECT_FALSE(child<QRadioButton>(d, "RADIOFILE")->isEnabled());
        click(d, "RADIOSCREEN");
        click(d, "PRINTBUTTON");
        return d.result();
    });
    runModal(dialog);
    EXPECT_FALSE(dialog.LSELECTFILE);
    EXPECT_EQ(dialog.NDESTINATION, 2);
    EXPECT_FALSE(dialog.LANSI);
    // The settings dialog is the single window shown, so no save-as came up.
    EXPECT_EQ(testenv::shownModals().size(), 1);
}

} // namespace txtprintsettingstest
