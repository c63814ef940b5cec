// The icon classes: every class gives a picture, the load options reach the
// icon unchanged, classes without arguments refuse them, HAND is a pointer.
#include <cstdlib>

#include <QImage>
#include <gtest/gtest.h>

#include "gui/IconClasses.h"
#include "gui/ThemeIcon.h"

// Creates icons by class name and checks what comes back: a picture for each listed class, the
// load options passed through, and the colour of single pixels in the drawn marks. An unknown
// name, or a size given to a class that takes none, must yield an empty optional instead of an
// icon. The pixel checks share the point (6, 11), which lies on the stroke of a tick and inside an
// empty box.
TEST(IconClasses, EveryClassGivesAPictureOfItsThemeName) {
    QStringList names = iconClassNames();
    EXPECT_EQ(names.size(), 293);
    // removeDuplicates returns how many entries it took out, so 0 means the names are unique.
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const QString& name : names) {
        const std::optional<VELTOICON> icon = createIcon(name);
        ASSERT_TRUE(icon.has_value()) << name.toStdString();
        EXPECT_FALSE(icon->icon.isNull()) << name.toStdString();
        const QString picture = themeNameOfIconClass(name);
        // A class may have no theme name; only a name that is given has to lead to a picture.
        if (!picture.isEmpty()) {
            EXPECT_FALSE(themeIcon(picture).isNull()) << name.toStdString() << " " << picture.toStdString();
        }
    }
    EXPECT_EQ(themeNameOfIconClass(QStringLiteral("icon_excel")), QStringLiteral("x-office-spreadsheet"));
    EXPECT_EQ(themeNameOfIconClass(QStringLiteral("HELP_ICON_16_256")), QStringLiteral("help-browser"));
    EXPECT_EQ(themeNameOfIconClass(QStringLiteral("PRINTER_PDF_64X64_256")), QStringLiteral("x-office-document"));
    EXPECT_FALSE(createIcon(QStringLiteral("NO_SUCH_ICON")).has_value());
}

TEST(IconClasses, LoadOptionsReachTheIconOnlyWhereTheClassTakesThem) {
    const std::optional<VELTOICON> plain = createIcon(QStringLiteral("VELTO_EYE"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->loadOption || plain->width || plain->height);
    const std::optional<VELTOICON> sized = createIcon(QStringLiteral("VELTO_EYE"), 2, 48, 32);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->loadOption, 2);
    EXPECT_EQ(sized->width, 48);
    EXPECT_EQ(sized->height, 32);
    // Upper bounds only: a picture that keeps its shape may fill less than the 48 by 32 asked for.
    EXPECT_LE(sized->pixmap().width(), 48);
    EXPECT_LE(sized->pixmap().height(), 32);

    EXPECT_TRUE(createIcon(QStringLiteral("ICON_EXCEL")).has_value());
    EXPECT_FALSE(createIcon(QStringLiteral("ICON_EXCEL"), 0, 32, 32).has_value());
    EXPECT_FALSE(iconClassTakesLoadOptions(QStringLiteral("SMALLCHECKICON")));
    EXPECT_TRUE(iconClassTakesLoadOptions(QStringLiteral("ICON_PDF")));

    // The tab and cell marks read as a tick: black on its stroke, clear around it.
    const QImage tick = createIcon(QStringLiteral("BLACKSMALLCHECKICON"))->pixmap().toImage();
    // The mask drops the alpha byte, so a fully transparent pixel could pass as black too; the
    // alpha check after it rules that out.
    EXPECT_EQ(tick.pixelColor(6, 11).rgb() & 0xffffff, 0u);
    EXPECT_GT(tick.pixelColor(6, 11).alpha(), 128);
    EXPECT_EQ(tick.pixelColor(1, 1).alpha(), 0);
    // A status tick keeps the colour its class names: a green or a red one
    // drawn black would tell nothing.
    const struct {
        const char* name;
        QColor colour;
    } coloured[] = {{"CHECK2_GREEN", QColor(0, 150, 0)}, {"CHECK2_RED", QColor(210, 0, 0)},
                    {"CHECK_BLUE", QColor(0, 70, 210)}, {"CHECKICON", QColor(Qt::black)}};
    for (const auto& c : coloured) {
        const QColor stroke = createIcon(QLatin1String(c.name))->pixmap().toImage().pixelColor(6, 11);
        EXPECT_GT(stroke.alpha(), 128) << c.name;
        // The three channel differences are added up. For CHECK2_GREEN a stroke of (10, 140, 5)
        // differs by 10 + 10 + 5 = 25 and passes, while black differs by 150 and fails.
        EXPECT_LE(std::abs(stroke.red() - c.colour.red()) + std::abs(stroke.green() - c.colour.green()) +
                      std::abs(stroke.blue() - c.colour.blue()),
                  30)
            << c.name << " drawn as " << stroke.name().toStdString();
    }
    const QImage box = createIcon(QStringLiteral("UNCHECKICON"))->pixmap().toImage();
    // The same point that is opaque on a tick, so a mark drawn here by mistake would show.
    EXPECT_EQ(box.pixelColor(6, 11).alpha(), 0) << "unchecked: an empty box";

    EXPECT_EQ(HAND().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(isIconClass(QStringLiteral("HAND"))) << "HAND is a pointer, not an icon";
}
