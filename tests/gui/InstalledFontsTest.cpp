// The program's fonts named by the installed families they are drawn in: the
// same font as under the names they stand for, with the same stand-ins for
// letters the font lacks.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "gui/DialogResource.h"
#include "gui/InstalledFonts.h"

namespace {

// The application's font for the length of a test.
class InstalledFonts : public testing::Test {
protected:
    void TearDown() override { QApplication::setFont(m_saved); }

private:
    QFont m_saved = QApplication::font();
};

bool listed(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

TEST_F(InstalledFonts, TheApplicationFontIsNamedByTheFamilyItIsDrawnIn)
{
    // As Qt's theme for X11 names it: an alias of fontconfig's.
    const QFont alias(QStringLiteral("Sans Serif"), 9);
    QApplication::setFont(alias);
    installedfonts::useInstalledApplicationFamily();

    const QFont font = QApplication::font();
    EXPECT_NE(font.family(), alias.family());
    EXPECT_TRUE(listed(font.family())) << font.family().toStdString();
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(alias).family());
    EXPECT_EQ(font.pointSize(), 9);
    // Letters the family has no glyph for come from the same stand-ins.
    for (const char32_t letter : {U'\u4e2d', U'\u05d0', U'\u0e01', U'\u2603'})
        EXPECT_EQ(QFontMetrics(font).inFontUcs4(letter), QFontMetrics(alias).inFontUcs4(letter)) << uint(letter);
    // Named so already, it stays as it is.
    installedfonts::useInstalledApplicationFamily();
    EXPECT_EQ(QApplication::font(), font);
}

TEST_F(InstalledFonts, AFamilyNotInstalledIsNamedByItsStandIn)
{
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    installedfonts::useInstalledApplicationFamily();
    const QString application = QApplication::font().family();
    for (const QString& family : {QStringLiteral("Calibri"), QStringLiteral("Arial Rounded MT Bold")}) {
        if (listed(family))
            continue; // installed here: nothing stands in
        const QFont font = DialogResource::fontFor(family, 8);
        QFont asNamed = QApplication::font();
        asNamed.setFamilies({family, application});
        asNamed.setPointSize(8);
        EXPECT_TRUE(listed(font.families().value(0))) << font.families().value(0).toStdString();
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(asNamed).family()) << family.toStdString();
        EXPECT_EQ(font.pointSize(), 8);
        // A stand-in that is the application's own family is named once.
        if (font.families().value(0) == application)
            EXPECT_EQ(font.families(), QStringList{application});
    }
    // The dialogs' own families are the application's font.
    EXPECT_EQ(DialogResource::fontFor(QStringLiteral("MS Shell Dlg"), 8).families(), QApplication::font().families());
}

TEST_F(InstalledFonts, AnInstalledFamilyKeepsItsName)
{
    const QString installed = QFontInfo(QFont(QStringLiteral("Sans Serif"))).family();
    ASSERT_TRUE(listed(installed)) << installed.toStdString();
    EXPECT_EQ(installedfonts::familyFor(installed), installed);
    // fontconfig's stand-in for a family nobody has is one Qt lists.
    EXPECT_TRUE(listed(installedfonts::familyFor(QStringLiteral("No Such Family Anywhere"))));
}

} // namespace
