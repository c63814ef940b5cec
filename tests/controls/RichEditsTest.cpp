// The program's rich-text edit and the format actions, used as a user uses them.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextList>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/RichEdits.h"
#include "gui/DialogResource.h"
#include "menus/menu/CommonPopup.h"

namespace {

void rightClick(QTextEdit* edit)
{
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->viewport()->mapToGlobal(at));
    QApplication::sendEvent(edit->viewport(), &event);
}

} // namespace

TEST(RichEdits, ContextMenuIsTheCommonPopupUnlessTheWindowGivesOne)
{
    ShownForm form;
    auto* plain = new VELTORICHEDIT(&form.window);
    auto* own = new VELTORICHEDIT(&form.window);
    auto* menu = new QMenu(&form.window);
    menu->addAction(QStringLiteral("Δικό μου"));
    own->setContextMenu(menu);
    plain->show();
    own->show();

    EXPECT_NE(qobject_cast<VELTOCOMMONPOPUP*>(plain->contextMenu()), nullptr);
    rightClick(plain);
    EXPECT_TRUE(plain->contextMenu()->isVisible());
    plain->contextMenu()->close();

    rightClick(own);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

// Past the text limit nothing goes in and nothing is cut: a keystroke is
// refused with a beep and the note of the limit, a paste that does not fit
// whole with a message, even where part of it would fit.
TEST(RichEdits, NoTypingOrPastingPastTheTextLimit)
{
    ShownForm form;
    BeepCounter beeps;
    auto* edit = new VELTORICHEDIT(&form.window);
    edit->show();
    form.focus(edit);
    QString text; // lines of 100 characters, the last one 4 short of the limit
    while (text.size() < VELTORICHEDIT::TextLimit - 4)
        text += QString(99, QLatin1Char('a')) + QLatin1Char('\n');
    text.truncate(VELTORICHEDIT::TextLimit - 4);
    edit->setPlainText(text);
    edit->moveCursor(QTextCursor::End);

    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    edit->paste();
    EXPECT_EQ(edit->toPlainText(), text) << "refused whole, though four would fit";
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή...: Η επικόλληση δεν έγινε: το κείμενο δεν χωράει στο πεδίο, που δέχεται "
                             "έως 500000 χαρακτήρες."));

    QTest::keyClicks(edit, QStringLiteral("bcdefg"));
    EXPECT_EQ(edit->toPlainText().size(), VELTORICHEDIT::TextLimit);
    EXPECT_TRUE(edit->toPlainText().endsWith(QStringLiteral("abcde")));
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Το πεδίο δέχεται έως 500000 χαρακτήρες"));
}

TEST(RichEdits, EscapeClosesTheWindowOtherKeysReachTheText)
{
    QDialog dialog;
    auto* edit = new ESCVELTORICHEDIT(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(edit);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ok"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("ok"));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());

    // The help-text dialog's layout places one.
    QDialog help;
    ASSERT_TRUE(DialogResource::build(&help, QStringLiteral("DLGVeltoHelp")));
    EXPECT_NE(DialogResource::control<ESCVELTORICHEDIT>(&help, QStringLiteral("HELPTEXT")), nullptr);
}

TEST(RichEdits, FormatCommandsActOnTheFocusedRichEdit)
{
    ShownForm form;
    auto* edit = new VELTORICHEDIT(&form.window);
    edit->show();
    edit->setPlainText(QStringLiteral("πρώτη\nδεύτερη\nτρίτη"));
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::NextBlock);
    edit->setTextCursor(cursor);

    // Bullets, then numbering off, on the same paragraph.
    ASSERT_TRUE(runRtfFormatCommand(QStringLiteral("BULLETBUTTON"), edit));
    const QTextBlock second = edit->document()->findBlockByNumber(1);
    ASSERT_NE(second.textList(), nullptr);
    EXPECT_EQ(second.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(edit->document()->findBlockByNumber(0).textList(), nullptr);
    ASSERT_TRUE(runRtfFormatCommand(QStringLiteral("NUMBERBUTTON"), edit));
    EXPECT_EQ(edit->document()->findBlockByNumber(1).textList(), nullptr);

    // An alignment with several paragraphs selected aligns all of them.
    edit->selectAll();
    struct Case {
        const char* command;
        Qt::Alignment expected;
    };
    for (const Case& c : {Case{"ALIGNCENTER", Qt::AlignHCenter}, Case{"ALIGNRIGHT", Qt::AlignRight},
                          Case{"ALIGNLEFT", Qt::AlignLeft}}) {
        ASSERT_TRUE(runRtfFormatCommand(QString::fromLatin1(c.command), edit));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(edit->document()->findBlockByNumber(i).blockFormat().alignment() & c.expected) << c.command;
    }

    // Bold on and off; another control or command takes no action.
    VELTORTFACTIONS(edit).SETBOLDON();
    EXPECT_EQ(edit->textCursor().charFormat().fontWeight(), QFont::Bold);
    VELTORTFACTIONS(edit).SETBOLDOFF();
    EXPECT_NE(edit->textCursor().charFormat().fontWeight(), QFont::Bold);
    QLineEdit line;
    EXPECT_EQ(VELTORTFACTIONS(&line).OCONTROL, nullptr);
    EXPECT_TRUE(runRtfFormatCommand(QStringLiteral("ALIGNCENTER"), &line));
    EXPECT_FALSE(runRtfFormatCommand(QStringLiteral("PRINTBUTTON"), edit));
}
