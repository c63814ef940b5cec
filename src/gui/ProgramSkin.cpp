/*
 * Turns a style file name and a colour file name into a QPalette and sets it on the application.
 * LOADSKIN keeps the application's palette on its first call and hands it to paletteOf as the
 * start each time, so one theme never builds on another. paletteOf looks both names up through
 * skinSet and lets applySkin write the colours found; roles outside the sets stay as in the start
 * palette.
 */
#include "gui/ProgramSkin.h"

#include <QApplication>
#include <QFileInfo>

#include "core/Glt.h"

namespace {

// The colours of one set: window, its text, the inputs' base and text,
// buttons and their text, the selection and its text.
struct SkinColours {
    const char* file;
    QRgb window, windowText, base, text, button, buttonText, highlight, highlightedText;
};

// Style files, and the colour files that change the first one's.
const SkinColours kStyles[] = {
    {"Office2010.cjstyles", 0xEEF0F3, 0x1E1E1E, 0xFFFFFF, 0x1E1E1E, 0xE3E7EC, 0x1E1E1E, 0xB3D7F3, 0x000000},
    {"Office2007.cjstyles", 0xBFDBFF, 0x15428B, 0xFFFFFF, 0x000000, 0xD5E5FA, 0x15428B, 0xFFD66B, 0x000000},
    {"Windows8.cjstyles", 0xF0F0F0, 0x000000, 0xFFFFFF, 0x000000, 0xE1E1E1, 0x000000, 0x3399FF, 0xFFFFFF},
    {"Vista.cjstyles", 0xF0F0F0, 0x000000, 0xFFFFFF, 0x000000, 0xE9E9E9, 0x000000, 0x3399FF, 0xFFFFFF},
    {"WinXP.Luna.cjstyles", 0xECE9D8, 0x000000, 0xFFFFFF, 0x000000, 0xECE9D8, 0x000000, 0x316AC5, 0xFFFFFF},
    {"WinXP.Royale.cjstyles", 0xEBE9ED, 0x000000, 0xFFFFFF, 0x000000, 0xEBE9ED, 0x000000, 0x335EA8, 0xFFFFFF},
    {"Codejock.cjstyles", 0xD4D0C8, 0x000000, 0xFFFFFF, 0x000000, 0xD4D0C8, 0x000000, 0x0A246A, 0xFFFFFF},
};
const SkinColours kColourFiles[] = {
    // The dark set keeps its texts black: the toolbars and menus of the
    // program draw theirs so.
    {"NormalBlack.Ini", 0xBDBDBD, 0x000000, 0xFFFFFF, 0x000000, 0xA9A9A9, 0x000000, 0x4A4A4A, 0xFFFFFF},
    {"NormalBlue.Ini", 0xDCE6F4, 0x1E395B, 0xFFFFFF, 0x000000, 0xCFDDEE, 0x1E395B, 0x3399FF, 0xFFFFFF},
};

template <size_t N> const SkinColours* skinSet(const SkinColours (&sets)[N], const QString& file)
{
    // Only the last part of the path is compared, case ignored: "Styles/office2010.CJSTYLES" finds
    // the first entry of kStyles. An empty path gives an empty name, which equals no entry.
    const QString name = QFileInfo(file).fileName();
    for (const SkinColours& set : sets)
        if (name.compare(QLatin1String(set.file), Qt::CaseInsensitive) == 0)
            return &set;
    return nullptr;
}

void applySkin(QPalette& palette, const SkinColours& c)
{
    const auto set = [&palette](QPalette::ColorRole role, QRgb rgb) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, QColor(rgb));
        palette.setColor(QPalette::Disabled, role, QColor(rgb));
    };
    set(QPalette::Window, c.window);
    set(QPalette::WindowText, c.windowText);
    set(QPalette::Base, c.base);
    set(QPalette::AlternateBase, QColor(c.base).darker(106).rgb());
    set(QPalette::Text, c.text);
    set(QPalette::Button, c.button);
    set(QPalette::ButtonText, c.buttonText);
    set(QPalette::Highlight, c.highlight);
    set(QPalette::HighlightedText, c.highlightedText);
    // Disabled texts: half way from their colour to their background's.
    const auto faint = [](QRgb text, QRgb background) {
        const QColor t(text), b(background);
        return QColor((t.red() + b.red()) / 2, (t.green() + b.green()) / 2, (t.blue() + b.blue()) / 2);
    };
    // These three must follow the calls of set, which writes the full colour to the Disabled group
    // too and would overwrite them. For Office2010.cjstyles the window text 30,30,30 on
    // 238,240,243 gives 134,135,136, the integer division dropping the half.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, faint(c.windowText, c.window));
    palette.setColor(QPalette::Disabled, QPalette::Text, faint(c.text, c.base));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, faint(c.buttonText, c.button));
}

} // namespace

QList<ProgramTheme> programThemes()
{
    return {{GLT({QStringLiteral("Τα χρώματα του προγράμματος"), QStringLiteral("The program's colours"),
                  QStringLiteral("The program's colours")}),
             0},
            {QStringLiteral("Office 2010 Black"), 1},
            {QStringLiteral("Office 2010 Blue"), 2},
            {QStringLiteral("Office 2007"), 3},
            {QStringLiteral("Windows 8"), 4},
            {QStringLiteral("Vista"), 5},
            {QStringLiteral("Windows XP Luna"), 6},
            {QStringLiteral("Windows XP Royale"), 7},
            {QStringLiteral("Codejock"), 8}};
}

QPalette ProgramSkin::paletteOf(const QString& styleFile, const QString& colourFile, const QPalette& start)
{
    QPalette palette = start;
    if (const SkinColours* style = skinSet(kStyles, styleFile)) {
        applySkin(palette, *style);
        // Looked up only once the style is found, so a colour file alone changes nothing. Its
        // entry carries all eight colours and replaces the style's completely: Office2010.cjstyles
        // with NormalBlack.Ini ends with the window 0xBDBDBD, not 0xEEF0F3.
        if (const SkinColours* colours = skinSet(kColourFiles, colourFile))
            applySkin(palette, *colours);
    }
    return palette;
}

bool ProgramSkin::LOADSKIN(const QString& styleFile, const QString& colourFile)
{
    // Must run before setPalette below: from then on QApplication::palette() may return a skin,
    // and keeping that would lose the start colours.
    if (!m_kept) {
        m_programPalette = QApplication::palette();
        m_kept = true;
    }
    QApplication::setPalette(paletteOf(styleFile, colourFile, m_programPalette));
    // The palette is already set here, so false for an unknown name still leaves the start colours
    // in place.
    return styleFile.isEmpty() || skinSet(kStyles, styleFile);
}

ProgramSkin& programSkin()
{
    static ProgramSkin skin;
    return skin;
}
