// The memo and rich-text zoom dialogs, the help and last-update dialogs, driven
// as a user drives them.
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/RegistrySettings.h"
#include "dialogs/HelpTextDialog.h"
#include "dialogs/LastUpdateInfoDialog.h"
#include "dialogs/MemoZoomDialog.h"
#include "dialogs/RtfZoomDialog.h"
#include "gui/RichEdit.h"
#include "platform/rtf/RtfReader.h"

namespace {

void press(QDialog& dialog, const char* button) {
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    // A failed ASSERT returns from this helper alone; the answer that called it carries on.
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// A right-click in the edit with the caret at `position`, as the user makes it.
template <class Edit> void rightClickAt(Edit* edit, int position) {
    // The caret is set by hand because the click lands at (5, 5) whatever the position asked for.
    // textCursor() returns a copy, so the moved cursor must be put back into the edit.
    QTextCursor c = edit->textCursor();
    c.setPosition(position);
    edit->setTextCursor(c);
    QTest::mousePress(edit->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(edit->viewport(), Qt::RightButton, {}, QPoint(5, 5));
}

const ReadyCommentsInfo kComments{QStringLiteral("BA_AJOBS"), QStringLiteral("BANAME"),
                                  QStringLiteral("BAID"), QStringLiteral("Έτοιμα σχόλια")};

// Installs a ready-comments picker that gives a fixed answer, and takes it away at the end of the
// scope. The picker is shared by the whole process, so one left behind would answer in later tests
// too. The answer may be a list, an empty list or no value at all, and the picker also checks that
// the dialog passed its own table information along.
struct PickerGuard {
    explicit PickerGuard(std::optional<QStringList> answer) {
        setReadyCommentsPicker([answer](QWidget*, const ReadyCommentsInfo& info) {
            EXPECT_EQ(info.table, QStringLiteral("BA_AJOBS"));
            return answer;
        });
    }
    ~PickerGuard() { setReadyCommentsPicker({}); }
};

} // namespace

// Runs zoom clicks from different stored sizes and compares the edit's font size while the dialog
// is open with the setting after OK. The setting outlives each dialog, so a case starts from what
// the one before it stored unless it stores its own size.
TEST(MemoZoomDialog, StepsTheFontLadderAndKeepsTheSizeOnlyOnOk) {
    struct Case {
        int stored; // 0: no value yet
        const char* clicks;
        int expected;
    };
    // The case with nothing stored must come first, since every later one leaves a value behind.
    // 72 and 8 are the ends, where a further click changes nothing. Steps are uneven: three clicks
    // take 8 to 11, but one takes 28 to 36, and two down from 36 give 26. 13 ends at 13 although
    // its clicks add up to one step up.
    const Case cases[] = {
        {0, "", 8}, {72, "+", 72}, {8, "-", 8}, {13, "+-+", 13}, {8, "+++", 11}, {28, "+", 36},
        {36, "--", 26},
    };
    for (const Case& c : cases) {
        if (c.stored)
            VELTOSETINTREGISTRYVALUE(QStringLiteral("MemoDefaultFontSize"), c.stored);
        VELTOMEMOZOOMDIALOG dialog(nullptr, QStringLiteral("κείμενο"), QStringLiteral("Σημειώσεις"));
        // Read before the dialog is shown: building it leaves a stored size as it was, and with
        // none stored the setting reads 8.
        EXPECT_EQ(GETREGISTRYINT(QStringLiteral("MemoDefaultFontSize")), c.stored ? c.stored : 8);
        // The answer is queued before SHOW, which does not return until the dialog is closed.
        testenv::expectModal([&](QDialog& d) {
            for (const char* k = c.clicks; *k; ++k)
                press(d, *k == '+' ? "ZOOMINBUTTON" : "ZOOMOUTBUTTON");
            EXPECT_EQ(dialog.MEMOTEXT()->font().pointSize(), c.expected) << c.clicks;
            press(d, "OKBUTTON");
            return d.result();
        });
        EXPECT_EQ(dialog.SHOW(), QDialog::Accepted);
        EXPECT_TRUE(dialog.LOKPRESSED);
        EXPECT_EQ(GETREGISTRYINT(QStringLiteral("MemoDefaultFontSize")), c.expected)
            << c.stored << c.clicks;
    }
    // Exit after zooming keeps the size stored before.
    VELTOMEMOZOOMDIALOG dialog(nullptr, QString(), QString());
    // The last case stored 26. One zoom step followed by Cancel must leave that number, although
    // the font on screen had changed.
    testenv::expectModal([](QDialog& d) {
        press(d, "ZOOMINBUTTON");
        press(d, "CANCELBUTTON");
        return d.result();
    });
    dialog.SHOW();
    EXPECT_FALSE(dialog.LOKPRESSED);
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("MemoDefaultFontSize")), 26);
}

TEST(MemoZoomDialog, HandsBackTheEditedTextOnOkOnly) {
    VELTOMEMOZOOMDIALOG dialog(nullptr, QStringLiteral("Σταθερή"), QStringLiteral("Σχόλια"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Σχόλια"));
    // The word has seven letters, so position 7 is behind the last one and typed text is appended
    // to it.
    EXPECT_EQ(dialog.MEMOTEXT()->textCursor().position(), 7) << "caret at the end";
    testenv::expectModal([&](QDialog& d) {
        QTest::keyClicks(dialog.MEMOTEXT(), QStringLiteral(" stable"));
        press(d, "OKBUTTON");
        return d.result();
    });
    dialog.SHOW();
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(dialog.CMEMOTEXT, QStringLiteral("Σταθερή stable"));

    VELTOMEMOZOOMDIALOG escaped(nullptr, QStringLiteral("πριν"), QString());
    // Escape goes to the edit and not to the dialog, so this also shows that the edit does not
    // swallow the key. The three typed letters must not reach CMEMOTEXT.
    testenv::expectModal([&](QDialog& d) {
        QTest::keyClicks(escaped.MEMOTEXT(), QStringLiteral("xyz"));
        QTest::keyClick(escaped.MEMOTEXT(), Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(escaped.SHOW(), QDialog::Rejected);
    EXPECT_FALSE(escaped.LOKPRESSED);
    EXPECT_EQ(escaped.CMEMOTEXT, QStringLiteral("πριν"));
}

// Checks how chosen comments are joined to the text at the caret: each is trimmed, they are
// separated by " - ", and one blank follows the last. A separator also goes before the first when
// text precedes it.
TEST(MemoZoomDialog, PutsReadyCommentsWhereTheUserRightClicked) {
    struct Case {
        QString text;
        int at;
        std::optional<QStringList> chosen;
        QString result;
    };
    const QStringList two{QStringLiteral(" Δίαιτα "), QStringLiteral("Βάδισμα")};
    // In the first case position 8 is just behind "Stable" (2 blanks and 6 letters); the inserted
    // blank and the two already there make three at the end. In the second, position 7 is behind
    // the blank, which is not doubled before the dash. An empty text gets no leading dash. No
    // answer and an empty list both leave the text as it was.
    const Case cases[] = {
        {QStringLiteral("  Stable  "), 8, two, QStringLiteral("  Stable - Δίαιτα - Βάδισμα   ")},
        {QStringLiteral("Stable later"), 7, two, QStringLiteral("Stable - Δίαιτα - Βάδισμα later")},
        {QString(), 0, two, QStringLiteral("Δίαιτα - Βάδισμα ")},
        {QStringLiteral("  Stable  "), 8, std::nullopt, QStringLiteral("  Stable  ")},
        {QStringLiteral("  Stable  "), 8, QStringList(), QStringLiteral("  Stable  ")},
    };
    for (const Case& c : cases) {
        // Each case has its own picker, installed before the button is pressed and removed when
        // the case ends.
        PickerGuard picker(c.chosen);
        VELTOMEMOZOOMDIALOG dialog(nullptr, c.text, QString(), kComments);
        EXPECT_EQ(dialog.MEMOTEXT()->contextMenuPolicy(), Qt::CustomContextMenu);
        rightClickAt(dialog.MEMOTEXT(), c.at);
        // The right-click comes first because it marks the place; the button's method is then
        // called directly instead of going through a menu.
        dialog.SXOLIOBUTTON();
        EXPECT_EQ(dialog.MEMOTEXT()->toPlainText(), c.result) << c.text.toStdString();
    }
    VELTOMEMOZOOMDIALOG without(nullptr, QStringLiteral("x"), QString());
    EXPECT_EQ(without.MEMOTEXT()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(without.MEMOTEXT()->toolTip().isEmpty());
    // A picker is installed on purpose: the text staying "x" shows that the dialog does not use it
    // when it was given no ready-comments information.
    PickerGuard picker(QStringList{QStringLiteral("never")});
    without.SXOLIOBUTTON();
    EXPECT_EQ(without.MEMOTEXT()->toPlainText(), QStringLiteral("x"));
}

TEST(RtfZoomDialog, EditsRichTextAndKeepsItsFormatsAroundReadyComments) {
    // The \' escapes are bytes of the code page named by \ansicpg1253, so reading them right
    // depends on that header being honoured. The braces limit the bold to the word.
    const QString rtfIn = QStringLiteral("{\\rtf1\\ansi\\ansicpg1253 {\\b \\'c1\\'f3\\'e8\\'e5\\'ed\\'de\\'f2}}");
    VELTORTFZOOMDIALOG dialog(nullptr, rtfIn, QStringLiteral("Σχόλιο"), kComments);
    EXPECT_EQ(dialog.RTFTEXT()->toPlainText(), QStringLiteral("Ασθενής"));
    PickerGuard picker(QStringList{QStringLiteral("Δίαιτα")});
    // Position 7 is the end of the seven-letter bold word, so the comment is inserted right behind
    // formatted text.
    rightClickAt(dialog.RTFTEXT(), 7);
    dialog.SELECTREADYCOMMENTS();
    testenv::expectModal([&](QDialog& d) {
        press(d, "OKBUTTON");
        return d.result();
    });
    dialog.SHOW();
    ASSERT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(rtf::toPlainText(dialog.CRTFTEXT), QStringLiteral("Ασθενής - Δίαιτα "));
    // Plain text would not show a lost format, so the result is read back into a document. find()
    // returns a cursor selecting the word, and its format must still be bold.
    QTextDocument back;
    rtf::read(back, dialog.CRTFTEXT);
    EXPECT_EQ(back.find(QStringLiteral("Ασθενής")).charFormat().fontWeight(), QFont::Bold);

    // Escape leaves the text as it came in.
    VELTORTFZOOMDIALOG escaped(nullptr, rtfIn, QString());
    EXPECT_EQ(escaped.RTFTEXT()->contextMenuPolicy(), Qt::NoContextMenu);
    testenv::expectModal([&](QDialog& d) {
        QTest::keyClicks(escaped.RTFTEXT(), QStringLiteral("abc"));
        QTest::keyClick(escaped.RTFTEXT(), Qt::Key_Escape);
        return d.result();
    });
    escaped.SHOW();
    EXPECT_FALSE(escaped.LOKPRESSED);
    // The comparison is with the incoming string itself: after Escape the text is not written out
    // again as different but equivalent RTF.
    EXPECT_EQ(escaped.CRTFTEXT, rtfIn);

    // The standard picker works without ready-comments information, at the caret.
    setStandardRtfCommentsPicker([](QWidget*) { return std::optional<QStringList>(QStringList{QStringLiteral("Καλά")}); });
    // The dialog is closed by now, but the object and its edit can still be used directly.
    escaped.RTFTEXT()->setTEXTVALUE(QStringLiteral("Όλα"));
    // The caret is moved to the end explicitly, because the comment goes in at the caret and no
    // right-click has marked a place.
    QTextCursor end = escaped.RTFTEXT()->textCursor();
    end.movePosition(QTextCursor::End);
    escaped.RTFTEXT()->setTextCursor(end);
    escaped.SUGGESTBUTTON();
    // This picker is process-wide as well and has no guard, so it is removed by hand before the
    // check.
    setStandardRtfCommentsPicker({});
    EXPECT_EQ(escaped.RTFTEXT()->toPlainText(), QStringLiteral("Όλα - Καλά "));
}

// A rich text past the bounds is not read into the zoom: its caption names
// it in the message, and OK hands it back as it came.
TEST(RtfZoomDialog, ATextPastTheBoundsIsNamedAndHandedBackUnchanged) {
    // Ten characters over the bound, counting the letters alone.
    const QString huge = QStringLiteral("{\\rtf1 ") + QString(rtf::kMaxCharacters + 10, u'x') + u'}';
    // Queued before the construction, because the message appears while the dialog is being built
    // and not when it is shown.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    VELTORTFZOOMDIALOG dialog(nullptr, huge, QStringLiteral("Ιστορικό"));
    ASSERT_FALSE(testenv::shownModals().isEmpty());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("«RTFTEXT» του παραθύρου «Ιστορικό»")))
        << testenv::shownModals().last().toStdString();
    // With the text not loaded, the edit must not accept typing: whatever was entered would
    // otherwise compete with the original at OK.
    EXPECT_TRUE(dialog.RTFTEXT()->isReadOnly());
    testenv::expectModal([&](QDialog& d) {
        QTest::keyClicks(dialog.RTFTEXT(), QStringLiteral("abc"));
        press(d, "OKBUTTON");
        return d.result();
    });
    dialog.SHOW();
    ASSERT_TRUE(dialog.LOKPRESSED);
    // LOKPRESSED is true, yet the string is the one passed in, so OK does not replace it with the
    // content of the edit.
    EXPECT_EQ(dialog.CRTFTEXT, huge);
}

TEST(HelpAndLastUpdateDialogs, ShowTheirTextReadOnlyAndCloseOnOkOrEscape) {
    DLGVELTOHELP help(nullptr, QStringLiteral("Πατήστε F2 για νέα εγγραφή."));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Βοήθεια"));
    EXPECT_TRUE(help.HELPTEXT()->isReadOnly());
    testenv::expectModal([&](QDialog& d) {
        // Typing before Escape shows that read-only holds against real key events and not just as
        // a property.
        QTest::keyClicks(help.HELPTEXT(), QStringLiteral("zzz"));
        QTest::keyClick(help.HELPTEXT(), Qt::Key_Escape);
        return d.result();
    });
    help.SHOW();
    EXPECT_EQ(help.HELPTEXT()->toPlainText(), QStringLiteral("Πατήστε F2 για νέα εγγραφή."));

    VELTOLASTUPDATEINFODIALOG info(nullptr, QStringLiteral("Ιστορικό Τελευταίας Ενημέρωσης"),
                                   QStringLiteral("ΙΑΤΡΟΣ-1 17-12-2026 10:15"));
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Ιστορικό Τελευταίας Ενημέρωσης"));
    testenv::expectModal([&](QDialog& d) {
        auto* text = d.findChild<QPlainTextEdit*>(QStringLiteral("INFOTEXT"));
        EXPECT_TRUE(text && text->isReadOnly());
        // The letter typed here must be missing from INFOTEXT after OK.
        QTest::keyClicks(text, QStringLiteral("x"));
        press(d, "OKBUTTON");
        return d.result();
    });
    EXPECT_EQ(info.SHOW(), QDialog::Accepted);
    EXPECT_EQ(info.INFOTEXT(), QStringLiteral("ΙΑΤΡΟΣ-1 17-12-2026 10:15"));
}
