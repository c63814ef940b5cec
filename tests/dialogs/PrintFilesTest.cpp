// Print-out helpers: the text file of print lines, the temporary print table,
// and the reprint and print-level choices, used as a job and a user use them.
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ModalRunner.h"
#include "dialogs/PrintChoiceDialogs.h"
#include "dialogs/TempPrintFiles.h"
#include "gui/DialogResource.h"
#include "platform/dbf/DbfCodePage.h"
#include "platform/settings/AppPaths.h"

namespace {

// Opens without text mode, so "\r\n" is compared byte for byte. If the file cannot be opened the
// result is empty and the comparison fails.
QByteArray contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// PRINTLINE adds no line end of its own: "ΑΒΓ   " loses its blanks and "next" follows directly,
// giving "ΑΒΓnext". Leading blanks and a "\r\n" in the text are kept.
TEST(PrintToFile, WritesLinesAsGivenWithoutTrailingBlanksInTheGreekCodePage)
{
    VELTOPRINTTOFILE out;
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out.CBUFFERFILE.startsWith(AppPaths::tempDir()));
    EXPECT_TRUE(out.CBUFFERFILE.endsWith(QStringLiteral("TolvarTmp.Txt")));
    EXPECT_TRUE(out.PRINTLINE(QStringLiteral("ΑΒΓ   ")));
    EXPECT_TRUE(out.PRINTLINE(QStringLiteral("next")));
    EXPECT_TRUE(out.PRINTLINE(QStringLiteral("  κείμενο\r\n")));
    // Closed before reading, so that buffered text has reached the disk.
    EXPECT_TRUE(out.CLOSEFILE());
    EXPECT_EQ(contents(out.CBUFFERFILE),
              dbfcodepage::encode(QStringLiteral("ΑΒΓnext  κείμενο\r\n"), DbfCodePage::Cp1253));
}

TEST(PrintToFile, AFileThatCannotBeMadeIsReportedAndNothingCountsAsWritten)
{
    // Queued before construction, because the constructor itself tries to make the file and shows
    // the message.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    VELTOPRINTTOFILE out(testenv::root() + QStringLiteral("/no/such/folder/list.txt"));
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.PRINTLINE(QStringLiteral("line")));
    EXPECT_FALSE(out.CLOSEFILE());
}

TEST(TempPrintTable, IsCreatedWithItsOrdersAndRemovedWhole)
{
    VELTOTEMPFILE temp({{QStringLiteral("TMPNAME"), {QStringLiteral("NAME")}},
                        {QStringLiteral("TMPCODE"), {QStringLiteral("CODE")}}},
                       {{QStringLiteral("NAME"), QLatin1Char('C'), 20, 0}, {QStringLiteral("CODE"), QLatin1Char('N'), 6, 0}});
    ASSERT_TRUE(temp.CREATEFILE());
    EXPECT_TRUE(temp.CTABLENAME.startsWith(AppPaths::tempDir()));
    // File names are appended to CTEMPDIR directly, so it has to end with a separator.
    const QString table = temp.CTEMPDIR + QStringLiteral("TOLVARTMP.Dbf");
    ASSERT_TRUE(QFile::exists(table));
    // Index files an earlier run left behind go with the table.
    for (const char* leftover : {"TMPNAME.NTX", "TOLVARTMP.CDX"}) {
        // The QFile is destroyed at the end of each pass, which closes the leftover before
        // ERASEFILES has to delete it.
        QFile file(temp.CTEMPDIR + QLatin1String(leftover));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The leftovers cover both kinds of name: one after an order, TMPNAME, and one after the
    // table, TOLVARTMP.
    temp.ERASEFILES();
    EXPECT_FALSE(QFile::exists(table));
    EXPECT_FALSE(QFile::exists(temp.CTEMPDIR + QStringLiteral("TMPNAME.NTX")));
    EXPECT_FALSE(QFile::exists(temp.CTEMPDIR + QStringLiteral("TOLVARTMP.CDX")));
}

TEST(PrintChoices, ReprintAndPrintLevelAnswerWhatTheUserChose)
{
    struct Case {
        int radio; // 0: leave the options as they are
        bool ok;
        int expected;
    };
    // OK without a choice gives option 1, the preset one. Choosing 3 gives 3. Choosing 2 and then
    // rejecting gives 0, so a cancelled dialog does not report the marked option.
    for (const Case& c : {Case{0, true, 1}, Case{3, true, 3}, Case{2, false, 0}}) {
        VELTOREPRINTDIALOG dialog;
        testenv::expectModal([&](QDialog& d) {
            if (c.radio) {
                auto* radio = DialogResource::control<QRadioButton>(&d, QStringLiteral("RB%1").arg(c.radio));
                // A radio button reacts just on its circle and label, so a click in the middle of
                // a wide control could miss.
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2)); // on its circle
            }
            if (c.ok)
                QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")), Qt::LeftButton);
            else
                d.reject();
            return d.result();
        });
        runModal(dialog);
        EXPECT_EQ(dialog.NOPTION, c.expected) << c.radio;
    }

    DDSELECTPRINTLEVEL level(nullptr, QStringLiteral("Ανάλυση"), 3);
    auto* levels = DialogResource::control<QComboBox>(&level, QStringLiteral("MAXLEVEL"));
    // An ASSERT, because the item texts and the preset level checked below depend on the levels 1
    // to 3 being there.
    ASSERT_EQ(levels->count(), 3);
    EXPECT_EQ(levels->itemText(0), QStringLiteral("1"));
    testenv::expectModal([](QDialog& d) {
        QTest::mouseClick(DialogResource::control<QPushButton>(&d, QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    runModal(level);
    EXPECT_TRUE(level.LOKPRESSED);
    // The combo box was not touched, so the deepest level is the preset one.
    EXPECT_EQ(level.NSELECTEDMAXLEVEL, 3);

    DDSELECTPRINTLEVEL cancelled(nullptr, QStringLiteral("Ανάλυση"), 3);
    testenv::expectModal([](QDialog& d) {
        QTest::keyClick(DialogResource::control<QPushButton>(&d, QStringLiteral("CANCELBUTTON")), Qt::Key_Escape);
        return d.result();
    });
    runModal(cancelled);
    EXPECT_FALSE(cancelled.LOKPRESSED);
    // Cancelling gives 0 even though level 3 was preset, so 0 cannot be mistaken for one of the
    // levels.
    EXPECT_EQ(cancelled.NSELECTEDMAXLEVEL, 0);
}
