// The field edit as a user types into it: numbers right-aligned in their
// picture key by key (text and caret after every key), the keyboard rules,
// dates and the field width of texts.
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/BitmapButtons.h"
#include "controls/OwnerAlignment.h"
#include "controls/RightSle.h"
#include "fields/FieldCatalogue.h"

namespace {

// Sends real key events to RIGHTSLE edits and checks what the user would see: text, caret, beeps,
// focus and geometry. The numeric key table is made of Sequence rows, each a start state and a
// list of Steps; play cuts a step's keys into tokens and press sends them one by one. In the
// typing tests an edit needs its field spec, then show, then the focus, before keys are sent. The
// tests with decimals hold a Separators object, and the key table also sets the global
// NumericOverwriteToggle before each row.
struct Step {
    const char* keys; // characters, or <BS> <DEL> <LEFT> <RIGHT> <HOME> <END> <INS>
    const char* text;
    // Counted from 0 in the padded text: in "      5,00" the 5 has index 6 and the comma index 7,
    // so caret 7 stands right before the comma.
    int caret;
    // The running total since the row began, not the beeps of this step alone, because one counter
    // serves the whole row. A step that follows a beeping one has to repeat its count.
    int beeps = 0;
};

struct Sequence {
    const char* name;
    double start;
    // In these rows 0 enters with everything selected, so a lone backspace turns 512 into 0,00,
    // while 2 enters with the caret at 0, so four <RIGHT> end at 4.
    int focusSelect;
    // With 2 a typed 9 replaces the 5 of 512 and gives 912; after <INS> the 8 is inserted instead
    // and gives 9.812.
    int overWrite;
    std::vector<Step> steps;
    bool shownEmpty = false; // the edit shows no text (a number never entered)
};

// A token that is not in the table is typed as plain characters, so a new special key must be
// added here first: "<UP>" would arrive as four characters.
void press(QWidget* edit, const QString& token) {
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("<BS>"), Qt::Key_Backspace}, {QStringLiteral("<DEL>"), Qt::Key_Delete},
        {QStringLiteral("<LEFT>"), Qt::Key_Left},    {QStringLiteral("<RIGHT>"), Qt::Key_Right},
        {QStringLiteral("<HOME>"), Qt::Key_Home},    {QStringLiteral("<END>"), Qt::Key_End},
        {QStringLiteral("<INS>"), Qt::Key_Insert}};
    if (keys.contains(token))
        QTest::keyClick(edit, keys.value(token));
    else
        QTest::keyClicks(edit, token);
}

// Both branches move i themselves, as the loop header has no step. Each '<' in a key string must
// have its '>', because the end of the token is found by searching for it.
void play(QWidget* edit, const char* keys) {
    const QString all = QString::fromUtf8(keys);
    for (qsizetype i = 0; i < all.size();) {
        if (all.at(i) == u'<') {
            const qsizetype end = all.indexOf(u'>', i);
            // The brackets go along, since press looks the token up with them. In "<INS>8" i is 0
            // and end is 4, so five characters are sent and i moves on to 5, the digit 8.
            press(edit, all.mid(i, end - i + 1));
            i = end + 1;
        } else {
            press(edit, all.mid(i, 1));
            ++i;
        }
    }
}

// Each row plays on a fresh window and edit. Integer digits enter before the comma and push the
// earlier ones left, so 5, 1, 2 show 5,00, 51,00 and 512,00 with the caret staying at 7. The comma
// key only moves the caret to 8, and the 7 typed there replaces the first decimal.
TEST(NumericEntry, KeySequencesInPicture999999_99) {
    // Deleting closes the gap from a different side on each side of the comma. In "  5.123,00"
    // with the caret at 4, backspace passes the point and takes the 5, and 123 stays where it is.
    // In "    512,75" with the caret at 9, backspace takes the 7 and the 5 moves left, giving
    // 512,50.
    const std::vector<Sequence> sequences = {
        {"digits, then the decimals",
         0,
         0,
         0,
         {{"5", "      5,00", 7},
          {"1", "     51,00", 7},
          {"2", "    512,00", 7},
          {",", "    512,00", 8},
          {"7", "    512,70", 9}}},
        {"the same in overwrite mode",
         0,
         0,
         2,
         {{"5", "      5,00", 7},
          {"12", "    512,00", 7},
          {",", "    512,00", 8},
          {"7", "    512,70", 9}}},
        {"a minus on zero waits for the digit",
         0,
         0,
         0,
         {{"-", "      0,00", 7}, {"4", "     -4,00", 7}}},
        {"sign keys",
         0,
         0,
         0,
         {{"512", "    512,00", 7},
          {"-", "   -512,00", 7},
          {"-", "   -512,00", 7},
          {"+", "    512,00", 7}}},
        {"a minus that does not fit beeps", 512345, 2, 0, {{"-", "512.345,00", 0, 1}}},
        {"a digit that does not fit beeps", 512345, 2, 0, {{"6", "512.345,00", 0, 1}}},
        {"backspace right of a thousands point",
         5123,
         2,
         0,
         {{"<RIGHT><RIGHT><RIGHT><RIGHT>", "  5.123,00", 4}, {"<BS>", "    123,00", 4}}},
        {"delete in the integer part",
         512,
         2,
         0,
         {{"<RIGHT><RIGHT><RIGHT><RIGHT>", "    512,00", 4}, {"<DEL>", "     12,00", 5}}},
        {"backspace and delete in the decimals",
         512.75,
         2,
         0,
         {{"<END><LEFT>", "    512,75", 9}, {"<BS>", "    512,50", 8}, {"<DEL>", "    512,00", 8}}},
        {"everything selected, backspace", 512, 0, 0, {{"<BS>", "      0,00", 7}}},
        {"overwrite, then insert after the Insert key",
         512,
         2,
         2,
         {{"<RIGHT><RIGHT><RIGHT><RIGHT>", "    512,00", 4},
          {"9", "    912,00", 5},
          {"<INS>8", "  9.812,00", 5}}},
        {"an edit showing nothing: moving keeps it so, a typed 0 shows",
         0,
         0,
         0,
         {{"<HOME><END>", "", 0}, {"0", "      0,00", 7}, {"5", "      5,00", 7}},
         true},
    };
    // The expected texts need a decimal comma and a point for thousands, so this object is kept
    // until the test ends, longer than the edits made in the loop.
    Separators greek;
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Global state that outlives an edit. Setting it for each row keeps the row with <INS>
        // from changing how later rows type.
        NumericOverwriteToggle = true;
        ShownForm form;
        // The window is the parent and owns the edit, so the edit goes with form at the end of
        // each pass and needs no delete.
        auto* edit = new RIGHTSLE(&form.window);
        edit->setFieldSpec(std::make_shared<VELTO_FS_09_2>());
        edit->FocusSelect = sequence.focusSelect;
        edit->OverWrite = sequence.overWrite;
        edit->setControlValue(sequence.start);
        // Has to come after setControlValue, so that the empty text is the last thing written. The
        // row then expects "" after moving the caret and "      0,00" only once a 0 is typed.
        if (sequence.shownEmpty)
            edit->setText(QString());
        edit->show();
        // The focus comes last because FocusSelect decides the selection on entry; the value and
        // the mode must already be in place.
        form.focus(edit);
        // Made after the focus, so that only beeps caused by the row's keys are counted.
        BeepCounter beeps;
        for (const Step& step : sequence.steps) {
            play(edit, step.keys);
            EXPECT_EQ(edit->text(), QString::fromUtf8(step.text)) << step.keys;
            EXPECT_EQ(edit->cursorPosition(), step.caret) << step.keys;
            EXPECT_EQ(beeps.count, step.beeps) << step.keys;
        }
    }
    // Leaves the global as the rows set it, for tests that run later in the same process.
    NumericOverwriteToggle = true;
}

TEST(NumericEntry, ValueFollowsTheTextPasteAndCut) {
    Separators greek;
    ShownForm form;
    auto* edit = new RIGHTSLE(&form.window);
    edit->setFieldSpec(std::make_shared<VELTO_FS_09_2>());
    edit->show();
    form.focus(edit);
    // The comma leads into the decimals, so the 7 counts as tenths and the value is 512.7, not
    // 5127.
    QTest::keyClicks(edit, QStringLiteral("512,7"));
    EXPECT_DOUBLE_EQ(edit->controlValue().toDouble(), 512.7) << "before the edit loses the focus";

    // The clipboard's separators and currency marks are dropped, the rest typed.
    QApplication::clipboard()->setText(QStringLiteral("$1.234,56"));
    // With everything selected the paste replaces the 512,70 typed before instead of adding to it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), u"  1.234,56");

    edit->setControlValue(512.0);
    // In "    512,00" index 5 is the 1 and index 6 the 2, so the cut takes "12". The 5 then slides
    // right to index 6, next to the comma, and the caret stands behind it at 7.
    edit->setSelection(5, 2);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"12");
    EXPECT_EQ(edit->text(), u"      5,00");
    EXPECT_EQ(edit->cursorPosition(), 7);

    // SETFIELD: separators and marks do not change the number; -1 turns the sign.
    EXPECT_EQ(edit->SETFIELD(QStringLiteral("(1.234,50 $)"), 1), u"  1.234,50");
    EXPECT_EQ(edit->SETFIELD(QStringLiteral("  1.234,50"), -1), u" -1.234,50");
    // A factor of 1 keeps the sign found in the text; it does not force a plus.
    EXPECT_EQ(edit->SETFIELD(QStringLiteral(" -1.234,50"), 1), u" -1.234,50");
}

TEST(NumericEntry, TimePictureKeepsItsTime) {
    RIGHTSLE edit;
    edit.setFieldSpec(std::make_shared<VELTO_FS_TIME>());
    // The picture holds only nines, as a number's would, yet the kind set by the field must stay
    // Time. The texts below keep the colon, and only the hour loses its leading zero: 09:05
    // becomes " 9:05" in the same five places.
    edit.setPicture(QStringLiteral("99:99"));
    EXPECT_EQ(edit.kind(), RIGHTSLE::Kind::Time);
    EXPECT_EQ(edit.SETFIELD(QStringLiteral("12:30"), 1), u"12:30");
    EXPECT_EQ(edit.SETFIELD(QStringLiteral("09:05"), 1), u" 9:05");
}

// One edit takes three specs in turn and no value is ever set, so each spec must bring its own
// empty value and leave nothing of the type before it.
TEST(FieldEdit, InitialValuesFollowTheFieldType) {
    RIGHTSLE edit;
    edit.setFieldSpec(std::make_shared<VELTO_FS_09_2>());
    EXPECT_EQ(edit.controlValue(), QVariant(0.0));
    edit.setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    EXPECT_TRUE(edit.controlValue().toDate().isNull());
    edit.setFieldSpec(std::make_shared<VELTO_FS_LOGIC>());
    EXPECT_EQ(edit.controlValue(), QVariant(false));
}

TEST(FieldEdit, TextsStopAtTheFieldWidth) {
    ShownForm form;
    auto* edit = new RIGHTSLE(&form.window);
    edit->setFieldSpec(std::make_shared<VELTO_FS_C10>());
    edit->show();
    form.focus(edit);
    QTest::keyClicks(edit, QStringLiteral("PAPADOPOULOS GIORGOS"));
    // The first ten of the twenty typed characters stay; later keys are dropped and do not replace
    // the last letter.
    EXPECT_EQ(edit->controlValue().toString(), u"PAPADOPOUL");
}

TEST(FieldEdit, ArrowsAndEnterMoveTheFocus) {
    ShownForm form;
    auto* first = new RIGHTSLE(&form.window);
    auto* second = new RIGHTSLE(&form.window);
    auto* third = new RIGHTSLE(&form.window);
    // Qt chains the focus in the order of creation, so first, second, third is also the order the
    // keys walk through. A hidden edit could not take the focus, hence the show.
    for (auto* edit : {first, second, third}) {
        edit->setFieldSpec(std::make_shared<VELTO_FS_C20>());
        edit->show();
    }
    form.focus(second);
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_TRUE(third->hasFocus());
    QTest::keyClick(third, Qt::Key_Up);
    EXPECT_TRUE(second->hasFocus());

    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus()) << "Enter is the window's until switched on";
    second->setPROCESSENTERKEY(true);
    // Switching off again does not give Enter back to the window: the next Return still moves the
    // focus, from second to third.
    second->setPROCESSENTERKEY(false);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(third->hasFocus());
    third->setPROCESSENTERKEY(true);
    // Turns the direction of Enter round, so Return goes from third back to second.
    third->NDIRECTION = 2;
    QTest::keyClick(third, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
}

TEST(FieldEdit, DatesStepWithTheKeypadAndRefuseSigns) {
    ShownForm form;
    auto* edit = new RIGHTSLE(&form.window);
    edit->setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    edit->show();
    form.focus(edit);
    BeepCounter beeps;
    // The keypad modifier is what makes plus a step of one day; the same sign sent without it
    // further down leaves the date as it is.
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(beeps.count, 1) << "an empty date only beeps";
    EXPECT_TRUE(edit->controlValue().toDate().isNull());

    // The last day of a year, so that one step has to carry into month and year: 31-12-2024 plus
    // one is 1-1-2025, and two steps back give 30-12-2024.
    edit->setControlValue(QDate(2024, 12, 31));
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->controlValue().toDate(), QDate(2025, 1, 1));
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(edit->controlValue().toDate(), QDate(2024, 12, 30));
    QTest::keyClicks(edit, QStringLiteral("+-"));
    EXPECT_EQ(edit->text(), u"30-12-2024");

    edit->setReadOnly(true);
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(edit->controlValue().toDate(), QDate(2024, 12, 30)) << "read-only";
}

TEST(FieldEdit, DisableMakesReadOnlyWithItsButton) {
    ShownForm form;
    auto* edit = new RIGHTSLE(&form.window);
    edit->setGeometry(10, 10, 150, 24);
    edit->setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    edit->show();
    edit->ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
    // ASSERT ends the test here on failure, because the lines below use the button through this
    // pointer.
    ASSERT_NE(edit->PB(), nullptr);
    EXPECT_LT(edit->width(), 150) << "the button takes the edit's right end";
    // QRect::right() is the last column inside the rectangle, so right() + 1 means that the button
    // touches the edit with no gap and no overlap.
    EXPECT_EQ(edit->PB()->geometry().left(), edit->geometry().right() + 1);
    edit->DISABLE();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->PB()->isEnabled());
    edit->ENABLE();
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(edit->PB()->isEnabled());
    const int gap = edit->PB()->x() - edit->x();
    edit->move(40, 60);
    EXPECT_EQ(edit->PB()->x() - edit->x(), gap) << "the button moves with the edit";
}

TEST(FieldEdit, OwnerAlignmentFollowsTheWindowSize) {
    struct Case {
        int value;
        QRect after; // the edit's geometry once the window is 100 wider and 50 higher
    };
    // Each flag passes the window's growth to one number. With 100 more in width and 50 in height,
    // GrowWidth turns 150 into 250, MoveRight turns x 10 into 110, MoveDown turns y 10 into 60 and
    // GrowHeight turns 24 into 74. Flags combine with |.
    const Case cases[] = {
        {0, QRect(10, 10, 150, 24)},
        {OwnerAlignment::GrowWidth, QRect(10, 10, 250, 24)},
        {OwnerAlignment::MoveRight | OwnerAlignment::MoveDown, QRect(110, 60, 150, 24)},
        {OwnerAlignment::MoveDown | OwnerAlignment::GrowHeight, QRect(10, 60, 150, 74)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ShownForm form;
        auto* edit = new RIGHTSLE(&form.window);
        edit->setGeometry(10, 10, 150, 24);
        // Set after the geometry, since the edit's place and the window's size at this moment are
        // what later growth is added to.
        edit->setOWNERALIGNMENT(c.value);
        EXPECT_EQ(edit->NOWNERALIGNMENT, c.value);
        form.window.resize(form.window.width() + 100, form.window.height() + 50);
        EXPECT_EQ(edit->geometry(), c.after);
    }

    // The edit narrowed by its button is the one aligned; the button keeps to
    // the edit's right end, and a new origin is where the alignment starts.
    ShownForm form;
    auto* edit = new RIGHTSLE(&form.window);
    edit->setGeometry(10, 10, 150, 24);
    edit->setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    edit->show();
    edit->setOWNERALIGNMENT(OwnerAlignment::GrowWidth);
    // Assigned after the alignment on purpose: the narrowing must survive the next resize, so the
    // 40 are added to the narrowed width and not to 150.
    edit->ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
    const int narrowed = edit->width();
    const int buttonRight = edit->PB()->geometry().right();
    form.window.resize(form.window.width() + 40, form.window.height());
    EXPECT_EQ(edit->width(), narrowed + 40);
    EXPECT_EQ(edit->PB()->geometry().right(), buttonRight + 40);
    edit->setORIGIN(QPoint(30, 80));
    form.window.resize(form.window.width() + 10, form.window.height());
    EXPECT_EQ(edit->geometry().topLeft(), QPoint(30, 80));
    // The new origin replaces the position only. The width keeps the 40 gained earlier and adds
    // the new 10, which makes 50.
    EXPECT_EQ(edit->width(), narrowed + 50);
    EXPECT_EQ(edit->PB()->x(), edit->geometry().right() + 1);

    // A control without a window to hold it is not registered.
    RIGHTSLE loose;
    loose.setOWNERALIGNMENT(OwnerAlignment::GrowWidth);
    EXPECT_EQ(loose.NOWNERALIGNMENT, 0);
}

} // namespace
