/*
 * Opens real message boxes and dialogs and checks what they show, what the caller gets back and
 * how wide they become. A handler is given to expectModal before each window is opened; the
 * opening call waits while the handler inspects the window and ends it. What the handler sees
 * reaches the test through variables captured by reference. Return values are checked from a table
 * in a parameterised test, while other tests collect a box's looks in an Observed record. Sounds
 * are counted by a replacement player, and language and main window are set through globals.
 */
#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "platform/sound/SoundPlayer.h"

using testenv::clickButton;
using testenv::closeBox;
using testenv::expectModal;

namespace {

// The type of the expected value matters as much as the value: 1 is a number, true a logical.
struct ResultCase {
    const char* buttons;
    QMessageBox::StandardButton pressed; // NoButton: the box is closed
    QVariant expected;
};

class MsgBoxResultRule : public testing::TestWithParam<ResultCase> {};

TEST_P(MsgBoxResultRule, ButtonSetsGiveBoolOrId)
{
    const ResultCase& c = GetParam();
    expectModal(c.pressed == QMessageBox::NoButton ? closeBox() : clickButton(c.pressed));
    const QVariant result = MSGBOX("T", "x", "?", QString::fromLatin1(c.buttons));
    // The types are compared separately because QVariant converts between numeric types when
    // comparing, so a logical true could pass for the number 1.
    EXPECT_EQ(result.typeId(), c.expected.typeId());
    EXPECT_EQ(result, c.expected);
}

// Only "OC" and "YN" give a logical, and closing such a box counts as false. The other sets give
// the number of the pressed button, so Cancel is false in "OC" but 2 in "RC" and "YNC".
INSTANTIATE_TEST_SUITE_P(
    Table, MsgBoxResultRule,
    testing::Values(ResultCase{"O", QMessageBox::Ok, 1}, ResultCase{"OC", QMessageBox::Ok, true},
                    ResultCase{"OC", QMessageBox::Cancel, false},
                    ResultCase{"OC", QMessageBox::NoButton, false},
                    ResultCase{"YN", QMessageBox::Yes, true}, ResultCase{"YN", QMessageBox::No, false},
                    ResultCase{"YN", QMessageBox::NoButton, false},
                    ResultCase{"YNC", QMessageBox::Yes, 6}, ResultCase{"YNC", QMessageBox::No, 7},
                    ResultCase{"YNC", QMessageBox::Cancel, 2},
                    ResultCase{"ARI", QMessageBox::Abort, 3},
                    ResultCase{"ARI", QMessageBox::Retry, 4},
                    ResultCase{"ARI", QMessageBox::Ignore, 5},
                    ResultCase{"RC", QMessageBox::Retry, 4},
                    ResultCase{"RC", QMessageBox::Cancel, 2},
                    // Unlisted codes (the match is exact) fall back to OK with a numeric result.
                    ResultCase{"yn", QMessageBox::Ok, 1}, ResultCase{"", QMessageBox::Ok, 1}));

// Copied while the box is still open, as it cannot be examined after MSGBOX has returned. When one
// record serves several boxes, the single fields are overwritten but buttons keeps growing.
struct Observed {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString title, text;
};

// The returned handler holds a reference to the record, which therefore must outlive the modal
// call. The button to press has to be one the box has, since box.button() gives null for any
// other.
std::function<int(QDialog&)> observe(Observed& seen, QMessageBox::StandardButton press)
{
    return [&seen, press](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        seen.icon = box.icon();
        for (QAbstractButton* b : box.buttons())
            seen.buttons << box.standardButton(b);
        // A box without a default button gives a null pointer here, which must not be passed on to
        // standardButton.
        seen.defaultButton = box.defaultButton() ? box.standardButton(box.defaultButton())
                                                 : QMessageBox::NoButton;
        seen.title = box.windowTitle();
        seen.text = box.text();
        box.button(press)->click();
        return box.result();
    };
}

TEST(MsgBox, IconLettersDefaultButtonAndSound)
{
    int sounds = 0;
    setSoundPlayer([&](const QString&) { ++sounds; });

    Observed seen;
    expectModal(observe(seen, QMessageBox::Yes));
    EXPECT_EQ(MSGBOX("Ερώτηση", "line1\rline2\r\nline3", "?", "YN", 2, true), QVariant(true));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    // The fifth argument counts the buttons from one, so 2 in "YN" makes No the default. Yes is
    // pressed all the same, which shows that the result follows the press and not the default.
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    // A lone "\r" and a "\r\n" pair each become one line break.
    EXPECT_EQ(seen.text, "line1\nline2\nline3");
    EXPECT_EQ(sounds, 1);

    // Five arguments, or a sixth that is not a logical: no sound.
    expectModal(observe(seen, QMessageBox::Ok));
    EXPECT_EQ(MSGBOX("T", "x", "!"), QVariant(1));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    expectModal(observe(seen, QMessageBox::Ok));
    MSGBOX("T", "x", "*", "O", 1, 1);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    expectModal(observe(seen, QMessageBox::Ok));
    // Position 7 lies beyond the single button, and the default is then OK. The logical true as
    // sixth argument brings the second sound.
    MSGBOX("T", "x", "I", "O", 7, true);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon) << "icon letters are matched exactly";
    EXPECT_EQ(seen.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(sounds, 2);
}

TEST(MsgBox, OneArgumentIsAnInformationBox)
{
    Observed seen;
    expectModal(observe(seen, QMessageBox::Ok));
    // A single value is taken as the text, not the title, and a number is turned into its digits.
    MSGBOX(QVariant(42));
    EXPECT_EQ(seen.title, "Information");
    EXPECT_EQ(seen.text, "42");
    EXPECT_EQ(seen.icon, QMessageBox::Information);

    // A lone text takes the same one-argument form, not the titled one.
    expectModal(observe(seen, QMessageBox::Ok));
    MSGBOX(QStringLiteral("κείμενο"));
    EXPECT_EQ(seen.title, "Information");
    EXPECT_EQ(seen.text, "κείμενο");
}

TEST(MsgBox, WarningBoxDefaultCaptionFollowsLanguageAndAlwaysSounds)
{
    int sounds = 0;
    setSoundPlayer([&](const QString&) { ++sounds; });
    Observed seen;
    expectModal(observe(seen, QMessageBox::Ok));
    VELTOWARNINGBOX("κείμενο");
    EXPECT_EQ(seen.title, "Προσοχή...");
    // The caption is chosen at each call, so the switch takes effect on the very next box.
    GLFORCEENGLISH = true;
    expectModal(observe(seen, QMessageBox::Ok));
    VELTOWARNINGBOX("text");
    EXPECT_EQ(seen.title, "Caution...");
    EXPECT_EQ(sounds, 2);
}

TEST(MsgBox, OwnerIsMainWindowOnlyOnceItExists)
{
    EXPECT_EQ(messageBoxOwner(), nullptr);
    QWidget shell;
    GOMAINWINDOW = &shell;
    EXPECT_EQ(messageBoxOwner(), &shell);
}

} // namespace

namespace {

// What a title needs beside the window manager's icon and buttons.
int titleRoom(const QString& title)
{
    // Bold letters are usually wider, so the measure also covers title bars that draw their text
    // in bold. The 100 pixels are added on top: a title 400 pixels wide needs a window of 500.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 100;
}

} // namespace

TEST(ModalTitles, EveryModalWindowIsAsWideAsItsTitle)
{
    const QString title = QStringLiteral("Προσοχή, Η Εγγραφή Θα Διαγραφεί - Επιβεβαίωση Διαγραφής");
    int boxWidth = 0;
    expectModal([&boxWidth](QDialog& dialog) {
        boxWidth = dialog.width();
        // clickButton only makes a handler, so it is called at once with this dialog, and its
        // result becomes the result of this handler. The width has been read before that, while
        // the box is still open.
        return clickButton(QMessageBox::No)(dialog);
    });
    EXPECT_FALSE(MSGBOX(title, QStringLiteral("Θέλετε;"), QStringLiteral("?"), QStringLiteral("YN"), 2).toBool());
    EXPECT_GE(boxWidth, titleRoom(title));

    QDialog resizable;
    resizable.setWindowTitle(title);
    resizable.resize(150, 100);
    QDialog fixed;
    fixed.setWindowTitle(title);
    // A fixed size sets minimum and maximum alike, and a plain resize would be held at 150.
    // Widening this window means changing its limits too, which is why it is tested beside the
    // resizable one.
    fixed.setFixedSize(150, 100);
    for (QDialog* dialog : {&resizable, &fixed}) {
        int width = 0;
        expectModal([&width](QDialog& shown) {
            width = shown.width();
            return int(QDialog::Rejected);
        });
        runModal(*dialog);
        EXPECT_GE(width, titleRoom(title));
    }
    // Controls placed by hand stand in the middle of the widened window.
    QDialog placed;
    placed.setWindowTitle(title);
    placed.setFixedSize(150, 100);
    auto* control = new QWidget(&placed);
    // In the 150 pixel window this leaves 10 pixels on either side. Widened to 650, the control
    // has to move by 250 to x = 260, leaving 260 on both sides; left in place it would have 10 and
    // 510.
    control->setGeometry(10, 10, 130, 80);
    expectModal([control](QDialog& shown) {
        const int left = control->x();
        const int right = shown.width() - control->x() - control->width();
        // One pixel of difference is allowed, because an odd amount of added width cannot be split
        // evenly.
        EXPECT_LE(std::abs(left - right), 1) << left << " left, " << right << " right";
        return int(QDialog::Rejected);
    });
    runModal(placed);
    // A short title leaves the window as it was made.
    QDialog small;
    small.setWindowTitle(QStringLiteral("OK"));
    // 300 pixels are more than the short title needs, so the width must stay exactly the same.
    small.resize(300, 100);
    expectModal([](QDialog& shown) {
        EXPECT_EQ(shown.width(), 300);
        return int(QDialog::Rejected);
    });
    runModal(small);
}

// A long path without blanks, given its break points, wraps inside the box
// instead of running past it; what the box says is unchanged.
TEST(MsgBox, ALongPathWrapsInsideTheBox)
{
    const QString path = QStringLiteral("/home/doctor/") + QString(150, u'a') + QStringLiteral("/") +
                         QString(60, u'b') + QStringLiteral(".pdf");
    const QString text = QStringLiteral("Το έγγραφο \"") + path + QStringLiteral("\" δεν μπορεί να επιλεχθεί.");
    // Starts as false, so the test also fails if the handler never runs or does not find the
    // label.
    bool fits = false;
    testenv::expectModal([&fits](QDialog& dialog) {
        // The object name Qt itself gives to the label holding a message box's text.
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        EXPECT_NE(label, nullptr);
        if (label) {
            // Both conditions are needed: the text must fit into the label, and the label's right
            // edge must lie inside the box. A label wide enough for its text could still stick out
            // of the window.
            fits = label->minimumSizeHint().width() <= label->width() &&
                   label->geometry().right() <= dialog.rect().right();
            EXPECT_TRUE(fits) << label->minimumSizeHint().width() << " > " << label->width();
        }
        return testenv::clickButton(QMessageBox::Ok)(dialog);
    });
    MSGBOX(QStringLiteral("Προσοχή"), breakableLongWords(text), QStringLiteral("!"), QStringLiteral("O"));
    EXPECT_TRUE(fits);
    // The box was given the text with break points, yet the recorded one equals the plain text, so
    // the break points must not show up in what the box is said to contain.
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Προσοχή: ") + text);
}
