// The caption translator on a window's controls, by language.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "menus/translator/VeltoTranslator.h"

namespace {

// A label subclass: not one of the translated control classes.
class BlinkingLabel : public QLabel {
public:
    using QLabel::QLabel;
};

// One row of the table. The name becomes the suffix of the test's name, so it must be unique and
// made of letters and digits. The captions are UTF-8 and are decoded in the test.
struct TranslatorCase {
    const char* name;
    int language;
    bool english;
    const char* caption;
    const char* expected;
};

class CaptionTranslation : public testing::TestWithParam<TranslatorCase> {};

TEST_P(CaptionTranslation, PushButtonCaption) {
    const TranslatorCase& c = GetParam();
    // Both globals are set for each row, so no row depends on the one before, and they must be in
    // place before translatorWanted() is asked.
    GNLANGUAGE = c.language;
    GLFORCEENGLISH = c.english;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Αναζήτηση"));
    auto* button = new QPushButton(QString::fromUtf8(c.caption), &window);
    if (translatorWanted())
        VELTOTRANSLATOR(&window).REPLACECAPTIONS();
    EXPECT_EQ(button->text(), QString::fromUtf8(c.expected));
    // The title is a dictionary word too, yet it stays Greek: REPLACECAPTIONS changes the controls
    // and not the window's own title.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Αναζήτηση"));
}

// Matching drops surrounding spaces but is otherwise exact, so a mnemonic sign, capitals or a
// colon leave the caption as it is. A word without a Turkish text keeps its Greek one and does not
// fall back to English, as Εργαλεία shows.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptionTranslation,
    testing::Values(
        TranslatorCase{"GreekStays", LANGUAGE_GREEK, false, "Αναζήτηση", "Αναζήτηση"},
        TranslatorCase{"English", LANGUAGE_ENGLISH, false, "Αναζήτηση", "Search"},
        TranslatorCase{"Turkish", LANGUAGE_TURKISH, false, "Αναζήτηση", "Arama"},
        TranslatorCase{"ForcedEnglishWinsOverTurkish", LANGUAGE_TURKISH, true, "Αναζήτηση",
                       "Search"},
        TranslatorCase{"SpacesAroundAreDropped", LANGUAGE_ENGLISH, false, "  Αναζήτηση  ",
                       "Search"},
        TranslatorCase{"MnemonicIsNotMatched", LANGUAGE_ENGLISH, false, "&Αναζήτηση", "&Αναζήτηση"},
        TranslatorCase{"CapitalsAreNotMatched", LANGUAGE_ENGLISH, false, "ΑΝΑΖΗΤΗΣΗ", "ΑΝΑΖΗΤΗΣΗ"},
        TranslatorCase{"ColonIsNotMatched", LANGUAGE_ENGLISH, false, "Αναζήτηση:", "Αναζήτηση:"},
        TranslatorCase{"EmptyTurkishKeepsGreek", LANGUAGE_TURKISH, false, "Εργαλεία", "Εργαλεία"},
        TranslatorCase{"ToolsInEnglish", LANGUAGE_ENGLISH, false, "Εργαλεία", "Tools"},
        TranslatorCase{"ExitIsCancel", LANGUAGE_ENGLISH, false, "Εξοδος", "Cancel"},
        TranslatorCase{"ExitTurkish", LANGUAGE_TURKISH, false, "Εξοδος", "İptal"},
        TranslatorCase{"MixedScriptOk", LANGUAGE_ENGLISH, false, "ΟK", "OK"}),
    [](const testing::TestParamInfo<TranslatorCase>& info) {
        return std::string(info.param.name);
    });

TEST(CaptionTranslator, TranslatesTheCommonControlsOnly) {
    GNLANGUAGE = LANGUAGE_ENGLISH;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Ημερομηνία"));
    auto* group = new QGroupBox(QStringLiteral("Φίλτρα"));
    // The radio button sits inside the group box and not directly in the window, so its
    // translation shows that nested controls are reached.
    auto* inGroup = new QRadioButton(QStringLiteral("Ναι/Οχι"), group);
    auto* check = new QCheckBox(QStringLiteral("Ιστορικό"));
    auto* edit = new QLineEdit(QStringLiteral("Αναζήτηση"));
    auto* blinking = new BlinkingLabel(QStringLiteral("Ημερομηνία"));
    auto* blank = new QPushButton(QStringLiteral("   "));
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(group),
                       static_cast<QWidget*>(check), static_cast<QWidget*>(edit),
                       static_cast<QWidget*>(blinking), static_cast<QWidget*>(blank)})
        layout->addWidget(w);
    VELTOTRANSLATOR translator(&window);
    // The count is fixed, so adding or removing a dictionary entry means changing this number too.
    EXPECT_EQ(translator.ADICTIONARY().size(), 95);
    translator.REPLACECAPTIONS();
    EXPECT_EQ(label->text(), QStringLiteral("Date"));
    EXPECT_EQ(group->title(), QStringLiteral("Filters"));
    EXPECT_EQ(inGroup->text(), QStringLiteral("Yes/No"));
    EXPECT_EQ(check->text(), QStringLiteral("History"));
    // The last three controls stay as they are: the line edit although its text is a dictionary
    // word, the QLabel subclass although it has the same caption as the translated label, and the
    // blank caption, whose spaces are not trimmed away.
    EXPECT_EQ(edit->text(), QStringLiteral("Αναζήτηση"));
    EXPECT_EQ(blinking->text(), QStringLiteral("Ημερομηνία"));
    EXPECT_EQ(blank->text(), QStringLiteral("   "));
}

} // namespace
