// The calculators: key sequences of the arithmetic, the popup dialog clicked
// as a user clicks it, and what comes back into a numeric field.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "common/TestEnv.h"
#include "controls/CalcEdits.h"
#include "controls/PopupCalculator.h"
#include "fields/FieldCatalogue.h"

namespace {

// Plays keys on the engine: digits and "." as the number buttons, the rest as
// operation keys ("S" square root, "I" 1/x, "P" +/-).
QString play(CalculatorEngine& engine, const QString& keys) {
    // The engine keeps its state between keys and between calls, so a second play on the same
    // engine goes on from what is already shown. "=", "%" and "^" have no branch of their own and
    // reach DOOPERATION like the four basic operators.
    for (QChar key : keys) {
        if (key.isDigit())
            engine.digit(key);
        else if (key == u'.')
            engine.point();
        else if (key == u'P')
            engine.plusMinus();
        else
            engine.DOOPERATION(key);
    }
    return engine.display;
}

TEST(Calculator, KeySequences) {
    // The separators live in the global AppRuntime, so this has to be a named local that lasts
    // until the test ends. Its destructor then restores the former pair for the next test.
    Separators english(QLatin1Char('.'), QLatin1Char(','));
    // A repeated "=" applies the first operand again: 7+8 gives 15, and the next "=" adds 7 to
    // make 22; likewise 2+3=== runs 5, 7, 9. Operators work from left to right without precedence,
    // so 9-4*3 is 5*3 = 15. A percent after "+" is taken of the first operand: 10% of 200 is 20,
    // hence 220. A digit typed after a result or after Error starts a new number. Whole results
    // keep a trailing decimal point.
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"7+8=", "15."},
        {"7+8==", "22."},
        {"7+8==2", "2"},
        {"9-4*", "5."},
        {"9-4*3=", "15."},
        {"2^10=", "1024."},
        {"2^10^=", "1024."},
        {"200+10%", "220."},
        {"50%200=", "100."},
        {"9S", "3."},
        {"4I", "0.25"},
        {"0I", "Error"},
        {"1/0=", "Error"},
        {"1/0=5", "5"},
        {"1-1.5=", "-0.5"},
        {"5P", "-5"},
        {"2+3===", "9."},
        {"1/3=", "0.3333333333333333"},
        {"99999999*99999999=", "Error"},
    };
    for (const auto& c : cases) {
        // A new engine for each row, so that no pending operator, repeat operand or Error reaches
        // the next sequence.
        CalculatorEngine engine;
        engine.start(QString());
        EXPECT_EQ(play(engine, QString::fromLatin1(c.keys)), QString::fromLatin1(c.display))
            << c.keys;
    }
    // Starting again replaces the shown number. An empty start shows "0.0" while a given zero
    // shows "0.", so the two remain distinguishable.
    CalculatorEngine engine;
    engine.start(QStringLiteral("12.50"));
    EXPECT_EQ(engine.display, u"12.5");
    engine.start(QString());
    EXPECT_EQ(engine.display, u"0.0");
    engine.start(QStringLiteral("0"));
    EXPECT_EQ(engine.display, u"0.");
}

TEST(Calculator, MemoryKeys) {
    Separators english(QLatin1Char('.'), QLatin1Char(','));
    CalculatorEngine engine;
    engine.start(QStringLiteral("5"));
    engine.memoryRecall();
    EXPECT_EQ(engine.display, u"5.") << "an empty memory recalls nothing";
    engine.memoryPlus();
    // The number sits right-aligned in twelve places after "M=": ten blanks and the two characters
    // of "5.".
    EXPECT_EQ(engine.memoryText, QStringLiteral("M=") + QString(10, u' ') + QStringLiteral("5."));
    // Taking the shown 5 away again brings the memory to zero, and a zero memory has no text at
    // all.
    engine.memoryMinus();
    EXPECT_EQ(engine.memoryText, QString());
}

TEST(Calculator, WritesTheProgramsDecimalSeparator) {
    Separators greek;
    CalculatorEngine engine;
    engine.start(QStringLiteral("12,50"));
    EXPECT_EQ(engine.display, u"12,5");
    // Continues from the 12,5 loaded above, so the keys supply only the operator and the second
    // operand: 12,5 * 2 = 25.
    EXPECT_EQ(play(engine, QStringLiteral("*2=")), u"25,");
    EXPECT_DOUBLE_EQ(engine.STRINGTOFLOAT(QStringLiteral("0,25")), 0.25);
}

void click(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    // A fatal assertion leaves only this helper. With a wrong object name the test is marked
    // failed and the caller goes on to its next button.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(Calculator, PopupDialogHandsBackItsResult) {
    Separators english(QLatin1Char('.'), QLatin1Char(','));
    POPUPCALC calculator;
    calculator.openWith(QString());
    // No "=" is pressed here; saving completes the pending 3+4, which is why 7 is exported below.
    for (const char* name : {"B3", "BPLUS", "B4"})
        click(calculator, name);
    auto* display = calculator.findChild<QLineEdit*>(QStringLiteral("DISPLAYZ"));
    ASSERT_NE(display, nullptr);
    // The keyboard types into the display: a second point is dropped, "00" keeps one 0.
    click(calculator, "SAVEEXITBUTTON");
    EXPECT_EQ(calculator.SEXPORT, u"7.");
    EXPECT_EQ(calculator.result(), QDialog::Accepted);

    // The same dialog is used again after its first result, so the empty SEXPORT after Escape also
    // shows that the earlier "7." does not survive.
    calculator.openWith(QString());
    QTest::keyClicks(display, QStringLiteral("5.."));
    EXPECT_EQ(display->text(), u"5.");
    click(calculator, "BMEMPLUS");
    EXPECT_EQ(calculator.findChild<QLabel*>(QStringLiteral("MEMTEXT"))->text().trimmed(),
              u"M=          5.");
    QTest::keyClick(display, Qt::Key_Escape);
    EXPECT_TRUE(calculator.SEXPORT.isEmpty());
    EXPECT_EQ(calculator.result(), QDialog::Rejected);
}

TEST(CalculatorEdits, PopupResultReadsBackAsTheSameNumber) {
    Separators greek;
    ShownForm form;
    // The form's window owns the edit as its parent, so it is not deleted here.
    auto* edit = new PBCALCSLE(&form.window);
    edit->setGeometry(10, 10, 180, 24);
    edit->setFieldSpec(std::make_shared<VELTO_FS_09_2>());
    edit->show();
    // Queued before the double click, because that click opens the modal dialog and the callback
    // has to play the user while it is open.
    testenv::expectModal([](QDialog& dialog) {
        for (const char* name : {"B1", "B2", "BDOT", "B5", "SAVEEXITBUTTON"})
            click(dialog, name);
        return dialog.result();
    });
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(edit->text(), u"     12,50") << "12,5 never becomes 125";
    EXPECT_DOUBLE_EQ(edit->controlValue().toDouble(), 12.5);

    testenv::expectModal([](QDialog& dialog) {
        for (const char* name : {"B1", "BDIVIDE", "B0", "BEQUALS", "SAVEEXITBUTTON"})
            click(dialog, name);
        // The callback receives a plain QDialog, so the export is read by property name instead of
        // through a cast.
        EXPECT_EQ(dialog.property("SEXPORT").toString(), u"Error");
        return dialog.result();
    });
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(edit->text(), u"     12,50") << "Error is never stored as 0";
}

TEST(CalculatorEdits, InlineCalculation) {
    Separators greek;
    ShownForm form;
    auto* edit = new INLINECALCSLE(&form.window);
    // A second edit created after the first gives Enter somewhere to move the focus.
    auto* next = new RIGHTSLE(&form.window);
    edit->setFieldSpec(std::make_shared<VELTO_FS_09_2>());
    next->setFieldSpec(std::make_shared<VELTO_FS_09_2>());
    edit->show();
    next->show();
    form.focus(edit);
    QTest::keyClicks(edit, QStringLiteral("7+"));
    EXPECT_EQ(edit->text(), u"      7,00") << "the operator is not typed";
    QTest::keyClicks(edit, QStringLiteral("8"));
    // With an operation pending, Enter acts as "=": 7+8 becomes 15 and the focus stays. Only an
    // Enter with nothing left to calculate moves on.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), u"     15,00");
    EXPECT_DOUBLE_EQ(edit->controlValue().toDouble(), 15);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus()) << "the second Enter leaves the edit";

    form.focus(edit);
    QTest::keyClicks(edit, QStringLiteral("1/0="));
    EXPECT_EQ(edit->text(), u"      0,00") << "an error by = shows the picture's zero";
    EXPECT_DOUBLE_EQ(edit->controlValue().toDouble(), 0);
    EXPECT_DOUBLE_EQ(edit->STRINGTOFLOAT(QStringLiteral("- 12")), 0) << "in the error state";
}

TEST(CalculatorEdits, InlineParsingOfEditTexts) {
    Separators greek;
    INLINECALCSLE edit;
    // The thousands points are dropped and the comma becomes the decimal mark, so 1.234,56 reads
    // as 1234.56. The edit needs no window or field format for this.
    EXPECT_DOUBLE_EQ(edit.STRINGTOFLOAT(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(edit.STRINGTOFLOAT(QStringLiteral("-12")), -12);
    EXPECT_DOUBLE_EQ(edit.STRINGTOFLOAT(QString()), 0);
}

} // namespace
