/*
 * Builds the palette that menus and toolbars draw with, from fixed colours and the desktop
 * palette, and turns it into a Qt style sheet. The constructor picks one of two palettes by colour
 * depth; both write the same public fields, which callers may then read or change directly or by
 * name. Name access goes through one lookup table shared by the getter and the setter. The style
 * sheet is made from the fields' values at the time of the call, so a later change needs a new
 * sheet.
 */
#include "menus/menu/ViewScheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace {

// The desktop's colours standing for the system colours of the scheme.
struct DesktopColours {
    QColor buttonShadow, buttonFace, darkShadow, highlight, highlightText, menuText;
};

DesktopColours desktopColours() {
    const QPalette p = QGuiApplication::palette();
    // Positional initialisation: the order must match the member order of DesktopColours, since
    // all members are QColor and a swap would still compile.
    return {p.color(QPalette::Dark),
            p.color(QPalette::Button),
            p.color(QPalette::Shadow),
            p.color(QPalette::Highlight),
            p.color(QPalette::HighlightedText),
            p.color(QPalette::WindowText)};
}

} // namespace

int SEGETMAXCOLORDEPTH() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

// The desktop colours are copied at the first call, so a later palette change does not reach the
// shared scheme. Callers get a reference to the same object, and a change by one is seen by the
// others.
SEVIEWSCHEME& SEGETDEFAULTSCHEME() {
    static SEVIEWSCHEME* shared = new SEVIEWSCHEME(); // never destroyed before the end
    return *shared;
}

SEVIEWSCHEME::SEVIEWSCHEME(bool withoutBand, std::optional<int> colorDepth)
    : m_depth(colorDepth.value_or(SEGETMAXCOLORDEPTH())) {
    // Set for both palettes, since neither palette routine touches the margins.
    LEFTMARGIN = withoutBand ? 0 : 7;
    if (ISLOWCOLOR())
        SETLOWCOLORVALUES();
    else
        setNormalValues(withoutBand);
}

// Without a band both band ends take the background colour, which is what HASBAND() tests for.
// COLORBACKGROUND and COLORTEXT must therefore be set before the fields copied from them.
void SEVIEWSCHEME::setNormalValues(bool withoutBand) {
    const DesktopColours sys = desktopColours();
    COLORIMAGESHADOW = sys.buttonShadow;
    COLORSEPARATOR = sys.buttonShadow;
    COLORBACKGROUND = QColor(255, 255, 255);
    COLORBANDLEFT = withoutBand ? COLORBACKGROUND : QColor(215, 215, 226);
    COLORBANDRIGHT = withoutBand ? COLORBACKGROUND : QColor(128, 126, 158);
    COLORBUTTONSELECT = QColor(152, 181, 226);
    COLORBUTTONHOT = QColor(193, 210, 238);
    COLORBUTTONFRAME = QColor(49, 106, 197);
    COLORBARBUTTONSELECT = sys.buttonShadow;
    COLORBARBUTTONFRAME = sys.buttonShadow;
    COLORTEXT = sys.menuText;
    COLORBARTEXT = sys.menuText;
    COLORTEXTSELECT = COLORTEXT;
    COLORBARTEXTSELECT = COLORTEXT;
    COLORBARBUTTONSHADOW = sys.darkShadow;
    COLORBARBACKGROUND = sys.buttonFace;
}

// Overwrites every colour, including those set through SETCOLORVALUE(), but leaves margins, fonts
// and the stored depth alone. Highlight backgrounds are paired with the highlighted text colour so
// that selected entries stay readable.
SEVIEWSCHEME& SEVIEWSCHEME::SETLOWCOLORVALUES() {
    const DesktopColours sys = desktopColours();
    COLORIMAGESHADOW = sys.buttonShadow;
    COLORSEPARATOR = sys.buttonShadow;
    COLORBACKGROUND = QColor(255, 255, 255);
    COLORBANDLEFT = sys.buttonFace;
    COLORBANDRIGHT = sys.buttonFace;
    COLORBUTTONSELECT = sys.buttonShadow;
    COLORBUTTONHOT = sys.highlight;
    COLORBUTTONFRAME = sys.darkShadow;
    COLORBARBUTTONSELECT = sys.highlight;
    COLORBARBUTTONFRAME = sys.highlight;
    COLORTEXT = sys.menuText;
    COLORBARTEXT = sys.menuText;
    COLORTEXTSELECT = sys.highlightText;
    COLORBARTEXTSELECT = sys.highlightText;
    COLORBARBUTTONSHADOW = sys.darkShadow;
    COLORBARBACKGROUND = sys.buttonFace;
    return *this;
}

bool SEVIEWSCHEME::HASBAND() const {
    // One end differing from the background is enough to count as a band.
    return !(COLORBANDLEFT == COLORBACKGROUND && COLORBANDRIGHT == COLORBACKGROUND);
}

QColor* SEVIEWSCHEME::colourField(const QString& name) {
    const QString n = name.toUpper();
    if (!n.startsWith(QLatin1String("COLOR")))
        return nullptr;
    struct Field {
        const char* name;
        QColor SEVIEWSCHEME::*member;
    };
    // Maps upper-case names to members, not to addresses, so one static table serves every scheme
    // object. A new colour field needs a row here to be reachable by name.
    static const Field fields[] = {
        {"COLORBUTTONSELECT", &SEVIEWSCHEME::COLORBUTTONSELECT},
        {"COLORBUTTONHOT", &SEVIEWSCHEME::COLORBUTTONHOT},
        {"COLORBUTTONFRAME", &SEVIEWSCHEME::COLORBUTTONFRAME},
        {"COLORIMAGESHADOW", &SEVIEWSCHEME::COLORIMAGESHADOW},
        {"COLORSEPARATOR", &SEVIEWSCHEME::COLORSEPARATOR},
        {"COLORBACKGROUND", &SEVIEWSCHEME::COLORBACKGROUND},
        {"COLORBANDLEFT", &SEVIEWSCHEME::COLORBANDLEFT},
        {"COLORBANDRIGHT", &SEVIEWSCHEME::COLORBANDRIGHT},
        {"COLORBARBACKGROUND", &SEVIEWSCHEME::COLORBARBACKGROUND},
        {"COLORBARBUTTONSELECT", &SEVIEWSCHEME::COLORBARBUTTONSELECT},
        {"COLORBARBUTTONFRAME", &SEVIEWSCHEME::COLORBARBUTTONFRAME},
        {"COLORBARBUTTONSHADOW", &SEVIEWSCHEME::COLORBARBUTTONSHADOW},
        {"COLORTEXT", &SEVIEWSCHEME::COLORTEXT},
        {"COLORTEXTSELECT", &SEVIEWSCHEME::COLORTEXTSELECT},
        {"COLORBARTEXT", &SEVIEWSCHEME::COLORBARTEXT},
        {"COLORBARTEXTSELECT", &SEVIEWSCHEME::COLORBARTEXTSELECT},
    };
    for (const Field& f : fields)
        if (n == QLatin1String(f.name))
            return &(this->*(f.member));
    return nullptr;
}

QColor SEVIEWSCHEME::GETCOLORVALUE(const QString& name) const {
    // The cast only reuses the non-const lookup; the field is copied out and never written.
    const QColor* field = const_cast<SEVIEWSCHEME*>(this)->colourField(name);
    return field ? *field : QColor();
}

SEVIEWSCHEME& SEVIEWSCHEME::SETCOLORVALUE(const QVariant& colour, const QString& name) {
    QColor value;
    if (colour.typeId() == QMetaType::QColor) {
        value = colour.value<QColor>();
    } else if (colour.typeId() == QMetaType::Int || colour.typeId() == QMetaType::UInt ||
               colour.typeId() == QMetaType::LongLong) {
        const quint32 ref = colour.toUInt();
        // The lowest byte is red: 0x00E2B598 gives red 152, green 181, blue 226. Bits above the
        // third byte are dropped.
        value = QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
    } else {
        return *this;
    }
    if (QColor* field = colourField(name))
        *field = value;
    return *this;
}

SEVIEWSCHEME& SEVIEWSCHEME::SETFONT(const std::optional<QFont>& normal,
                                    const std::optional<QFont>& bold) {
    if (normal)
        m_normal = normal;
    if (bold)
        m_bold = bold;
    return *this;
}

QString SEVIEWSCHEME::menuStyleSheet() const {
    return QStringLiteral(
               "QMenu { background: %1; color: %2; }"
               "QMenu::item:selected { background: %3; color: %4; border: 1px solid %5; }"
               "QMenu::item:disabled { color: %6; }"
               "QMenu::separator { height: 1px; background: %7; margin: %8px %9px; }")
        .arg(COLORBACKGROUND.name(), COLORTEXT.name(), COLORBUTTONHOT.name(),
             COLORTEXTSELECT.name(), COLORBUTTONFRAME.name(), COLORSEPARATOR.name())
        .arg(COLORSEPARATOR.name())
        .arg((SEPARATORHEIGHT > 1 ? SEPARATORHEIGHT - 1 : 0) / 2)
        .arg(LEFTMARGIN);
}
