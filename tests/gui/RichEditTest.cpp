// RICHEDIT: bold on a selection, the font and colour dialogs, appending to an
// open file and the Unicode save.
#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "gui/RichEdit.h"
#include "platform/rtf/RtfReader.h"

namespace {

// "bold italic plain" with "bold" bold and italic, "italic" italic only; `word` selected.
void prepare(RICHEDIT& edit, const QString& word) {
    // The first space after \i only ends the control word; the second is text and parts "bold"
    // from "italic".
    edit.setTEXTVALUE(QStringLiteral("{\\rtf1 {\\b\\i bold}{\\i  italic} plain}"));
    QTextCursor c = edit.document()->find(word);
    // A fatal assertion needs a void function and leaves only this helper, not the test that
    // called it.
    ASSERT_FALSE(c.isNull());
    edit.setTextCursor(c);
}

// The found word is selected with the cursor at its end, so charFormat() reads the format of its
// last letter.
QTextCharFormat formatOf(RICHEDIT& edit, const QString& word) {
    return edit.document()->find(word).charFormat();
}

} // namespace

TEST(RichEdit, BoldOffLeavesItalicAndOnlyALogicalCounts) {
    RICHEDIT edit;
    prepare(edit, QStringLiteral("italic"));
    edit.RTFSETBOLD(false);
    EXPECT_NE(formatOf(edit, QStringLiteral("italic")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(edit, QStringLiteral("italic")).fontItalic());
    // Loading the text again gives each case fresh formats and a new selection.
    prepare(edit, QStringLiteral("bold"));
    edit.RTFSETBOLD(false);
    EXPECT_NE(formatOf(edit, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(edit, QStringLiteral("bold")).fontItalic());
    prepare(edit, QStringLiteral("plain"));
    // Neither the number 1 nor the attribute call may embolden the word; the one check below
    // covers both, and only then does a real true do it.
    edit.RTFSETBOLD(1);
    edit.___SETATTRIBUTE(2, true);
    EXPECT_NE(formatOf(edit, QStringLiteral("plain")).fontWeight(), QFont::Bold);
    edit.RTFSETBOLD(true);
    EXPECT_EQ(formatOf(edit, QStringLiteral("plain")).fontWeight(), QFont::Bold);
}

TEST(RichEdit, FontAndColourDialogsChangeTheSelectionAndCancelChangesNothing) {
    RICHEDIT edit;
    prepare(edit, QStringLiteral("plain"));
    // Both answers are queued before RTFCHANGEFONT, which runs the dialogs modally. They are used
    // in order, font first and colour second, and the casts rely on that.
    testenv::expectModal([](QDialog& d) {
        auto& fonts = static_cast<QFontDialog&>(d);
        // The dialog opens with the selection's own font, and "plain" is not bold.
        EXPECT_FALSE(fonts.currentFont().bold());
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(12);
        f.setBold(true);
        f.setUnderline(true);
        fonts.setCurrentFont(f);
        d.accept();
        return int(QDialog::Accepted);
    });
    testenv::expectModal([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(0, 128, 0));
        d.accept();
        return int(QDialog::Accepted);
    });
    edit.RTFCHANGEFONT();
    const QTextCharFormat f = formatOf(edit, QStringLiteral("plain"));
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 12.0);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_EQ(f.foreground().color(), QColor(0, 128, 0));
    // 12 points reach the RTF as 24 half points.
    EXPECT_TRUE(edit.TEXTVALUE().contains(QLatin1String("\\fs24\\b\\ul\\cf1 plain")))
        << edit.TEXTVALUE().toStdString();

    prepare(edit, QStringLiteral("italic"));
    // Taken from the control after loading, so the later comparison is between two texts it wrote
    // itself.
    const QString before = edit.TEXTVALUE();
    // Only one answer is queued: closing the font dialog must end the call without asking for a
    // colour.
    testenv::expectModal(testenv::closeBox());
    edit.RTFCHANGEFONT();
    EXPECT_EQ(edit.TEXTVALUE(), before);
}

TEST(RichEdit, AppendsToAnOpenFileAndSavesUnicodeWithAByteOrderMark) {
    RICHEDIT edit;
    edit.setTEXTVALUE(QStringLiteral("Γειά"));
    QFile file(testenv::root() + QStringLiteral("/append.rtf"));
    // The file is not open yet, and appending does not open it.
    EXPECT_FALSE(edit.APPENDTOFILE(&file));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(edit.APPENDTOFILE(&file));
    const qint64 once = file.size();
    EXPECT_TRUE(edit.APPENDTOFILE(&file));
    // An exact doubling shows that the second append went after the first and did not overwrite
    // it.
    EXPECT_EQ(file.size(), 2 * once);
    EXPECT_TRUE(edit.APPENDTOFILE(&file, 1));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    EXPECT_TRUE(all.startsWith("{\\rtf1"));
    // Three appends leave two RTF headers, because the one given 1 wrote bare UTF-8 text.
    EXPECT_EQ(all.count("{\\rtf1"), 2);
    EXPECT_TRUE(all.endsWith(QStringLiteral("Γειά").toUtf8()));

    const QString saved = testenv::root() + QStringLiteral("/unicode.txt");
    ASSERT_TRUE(edit.SAVETOFILEUNICODE(saved));
    QFile unicode(saved);
    ASSERT_TRUE(unicode.open(QIODevice::ReadOnly));
    const QByteArray bytes = unicode.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and counts 16-bit units: four letters make 10 bytes, and (10
    // - 2) / 2 = 4.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                 (bytes.size() - 2) / 2),
              QStringLiteral("Γειά"));

    const QString nowhere = testenv::root() + QStringLiteral("/missing/folder/x.txt");
    EXPECT_FALSE(edit.SAVETOFILEUNICODE(nowhere));
    // A failed save leaves no file behind.
    EXPECT_FALSE(QFile::exists(nowhere));
}
