// The preset texts in DBF storage: the text lives in the file's F_NAME and is
// read and written as F1_NAME; the orders come from the index file beside the
// table and every write keeps it current; emptying needs the file alone.
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "dialogs/ReadyComments.h"
#include "dialogs/TwoListSelectDialog.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "platform/dbf/DbfTable.h"
#include "sms/SmsPresetTextsDbf.h"

namespace {

// Runs each test twice, without and with an index file beside the table. SetUp creates the table,
// builds the index while the table is still empty if the parameter asks for it, then writes three
// texts through SMSCOMDBF. With the index file, every entry in it therefore comes from the class's
// own writes and not from the building of the index.
class SmsPresetTextsDbf : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        file = QDir(testenv::root()).filePath(QStringLiteral("SMSCOMDBF.DBF"));
        ASSERT_TRUE(DbfTable::create(file, smsComDbfStructure(), DbfFormat::FoxPro));
        if (GetParam()) {
            // The index file of the practice's own program.
            DbfTable raw;
            // Opened exclusively to build the index. The table object ends with this block, which
            // closes the file before the class opens it below.
            ASSERT_TRUE(raw.open(file, DbfTable::OpenMode::Exclusive));
            const QString index = QDir(testenv::root()).filePath(QStringLiteral("SMSCOMDB.CDX"));
            ASSERT_TRUE(raw.createIndex(index, QStringLiteral("F_Code"), QStringLiteral("SMSCOMDBF1")));
            ASSERT_TRUE(raw.createIndex(index, QStringLiteral("F_Name"), QStringLiteral("SMSCOMDBF2")));
        }
        SMSCOMDBF texts(file, true);
        ASSERT_TRUE(texts.isOpen());
        // The texts are written in the order 3, 1, 2, so the three possible orders differ: 3, 1, 2
        // as stored, 1, 2, 3 by code, and 2, 1, 3 by text. User 7 owns two of them, which the
        // picker test needs.
        for (const auto& [code, text, user] : {std::tuple{3, "Υπενθύμιση ραντεβού", 0},
                                               std::tuple{1, "Τα αποτελέσματα είναι έτοιμα", 7},
                                               std::tuple{2, "Αλλαγή ώρας", 7}}) {
            ASSERT_TRUE(texts.append());
            texts.setF_CODE(code);
            texts.setF1_NAME(QString::fromUtf8(text));
            texts.setF_USERID(user);
            ASSERT_TRUE(texts.commit());
        }
    }
    QString file;
};

TEST_P(SmsPresetTextsDbf, TheTextIsTheFilesFNameAndTheOrdersFollowEveryWrite) {
    SMSCOMDBF texts(file, true);
    ASSERT_TRUE(texts.isOpen());
    QStringList byCode;
    // No order has been chosen yet, so this loop also shows that the class starts in the order of
    // the codes. The texts are trimmed because DBF character fields are padded with blanks.
    for (texts.goTop(); !texts.eof(); texts.skip())
        byCode << QString::number(texts.F_CODE()) + QLatin1Char(' ') + texts.F1_NAME().trimmed();
    EXPECT_EQ(byCode, (QStringList{QStringLiteral("1 Τα αποτελέσματα είναι έτοιμα"), QStringLiteral("2 Αλλαγή ώρας"),
                                   QStringLiteral("3 Υπενθύμιση ραντεβού")}));
    // Order 2 sorts by text, which puts code 2 first.
    ASSERT_TRUE(texts.setOrder(2));
    texts.goTop();
    EXPECT_EQ(texts.F1_NAME().trimmed(), QStringLiteral("Αλλαγή ώρας"));

    // Another reader of the file sees the text in F_NAME.
    DbfTable raw;
    // The file is opened a second time while the class still has it open, shared and read-only, as
    // another program would.
    ASSERT_TRUE(raw.open(file, DbfTable::OpenMode::Shared, /*readOnly=*/true));
    // No index is open on this reader, so the top is the first record stored, which is code 3.
    raw.goTop();
    EXPECT_EQ(raw.fieldGet(QStringLiteral("F_NAME")).toString().trimmed(), QStringLiteral("Υπενθύμιση ραντεβού"));
    if (GetParam()) {
        // The index file found the texts written through the class.
        ASSERT_TRUE(raw.openIndex(QDir(testenv::root()).filePath(QStringLiteral("SMSCOMDB.CDX"))));
        ASSERT_TRUE(raw.setOrder(QStringLiteral("SMSCOMDBF1")));
        // The codes are numeric, so the key is given as a number. The index was built on an empty
        // table, so a hit means that the class's write added the key.
        EXPECT_TRUE(raw.seek(2.0));
        EXPECT_EQ(raw.fieldGet(QStringLiteral("F_NAME")).toString().trimmed(), QStringLiteral("Αλλαγή ώρας"));
    }
}

// Runs the picker twice for user 7, first limited to that user's texts and then with all of them.
// The storage mode, the user and the current folder are process-wide, so they are set before the
// picker opens; the mode, the folder and the comments scope are put back at the end.
TEST_P(SmsPresetTextsDbf, TheSmsCommentsPickerListsTheFilesTextsAndTheCurrentUsersOnly) {
    const QString folder = QDir::currentPath();
    QDir::setCurrent(testenv::root()); // where the class finds its file
    GLSQLMODE = false;
    GNCURRENTUSERID = 7;
    // Opens the picker and chooses the given row. The handler is queued first because the picker
    // call blocks; while the dialog is open it copies the caption and adds the texts on offer to
    // the caller's list.
    const auto pick = [](QPlainTextEdit& edit, int row, QString* caption, QStringList* offered) {
        testenv::expectModal([=](QDialog& d) {
            auto& two = static_cast<VELTOTWOLISTSELECTDIALOG&>(d);
            // The dialog is shown first so that the grid is laid out and visualRect gives a real
            // position for the clicks.
            d.show();
            *caption = d.windowTitle();
            VELTOBBROWSER* grid = two.availableGrid();
            for (int r = 0; r < two.OOPTIONS().LastRec(); ++r)
                *offered << two.OOPTIONS().FieldGet(r, QStringLiteral("ItemValue")).toString();
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            // The double-click alone makes the choice and ends the dialog; no button is pressed,
            // and the result it left is handed back as the answer.
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            return d.result();
        });
        VELTOGETREADYCOMMENTSFORSMS(&edit);
    };
    QPlainTextEdit edit;
    QString caption;
    QStringList offered;
    setSmsCommentsScope(1);
    pick(edit, 0, &caption, &offered);
    EXPECT_EQ(caption, QStringLiteral("Επιλογή Ετοιμων σχολίων SMS ( μόνο του τρέχοντος χρήστη )"));
    EXPECT_EQ(offered.size(), 2) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Υπενθύμιση ραντεβού"))) << "another user's";
    // The chosen text goes into the editor with a blank after it, ready for more typing.
    EXPECT_EQ(edit.toPlainText(), offered.value(0) + QLatin1Char(' '));

    setSmsCommentsScope(0);
    // pick adds to the list without emptying it, so the two texts of the first round would
    // otherwise be counted with these three.
    offered.clear();
    edit.clear();
    pick(edit, 0, &caption, &offered);
    EXPECT_EQ(caption, QStringLiteral("Επιλογή Ετοιμων σχολίων SMS"));
    EXPECT_EQ(offered.size(), 3);
    resetSmsCommentsScope();
    GLSQLMODE = true;
    QDir::setCurrent(folder);
}

TEST_P(SmsPresetTextsDbf, EmptyingWaitsForTheOtherUsersOfTheFile) {
    {
        // This object keeps the file open until the end of the block. Emptying needs the file to
        // itself, so it must fail and say so while the object lives, and succeed right after the
        // block.
        SMSCOMDBF other(file, true);
        ASSERT_TRUE(other.isOpen());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(smsZapPresetTextsDbf(file));
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Η διαγραφή όλων των εγγραφών απέτυχε")));
    }
    EXPECT_TRUE(smsZapPresetTextsDbf(file));
    SMSCOMDBF texts(file, true);
    texts.goTop();
    // With no records left, going to the top lands at the end of the file at once.
    EXPECT_TRUE(texts.eof());
}

INSTANTIATE_TEST_SUITE_P(IndexFile, SmsPresetTextsDbf, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithCdx") : std::string("InMemory");
                         });

} // namespace
