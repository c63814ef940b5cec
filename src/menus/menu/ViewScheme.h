// The one set of colours, margins and fonts the program's menus and toolbars
// are drawn with. Created on first request (SEGETDEFAULTSCHEME) from a fixed
// palette and the desktop's colours; screens under 16 bits per pixel get a
// palette of desktop colours only.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <optional>

class SEVIEWSCHEME {
public:
    // `withoutBand`: no colour band at the left of popup menus. `colorDepth`
    // stands in for the screen's depth (tests); unset reads the screen.
    explicit SEVIEWSCHEME(bool withoutBand = false, std::optional<int> colorDepth = std::nullopt);

    quint32 BARMARGIN = 7;
    quint32 LEFTMARGIN = 7;
    quint32 RIGHTMARGIN = 18;
    quint32 SEPARATORHEIGHT = 3;
    quint32 BARBUTTONSHADOWWIDTH = 2;
    quint32 ITEMPADDINGX = 8;
    quint32 ITEMPADDINGY = 6;
    QColor COLORBUTTONSELECT, COLORBUTTONHOT, COLORBUTTONFRAME, COLORIMAGESHADOW, COLORSEPARATOR,
        COLORBACKGROUND, COLORBANDLEFT, COLORBANDRIGHT, COLORBARBACKGROUND, COLORBARBUTTONSELECT,
        COLORBARBUTTONFRAME, COLORBARBUTTONSHADOW, COLORTEXT, COLORTEXTSELECT, COLORBARTEXT,
        COLORBARTEXTSELECT;
    bool SHADOW = false;

    SEVIEWSCHEME& UPDATE() { return *this; }
    bool HASBAND() const;
    bool ISLOWCOLOR() const { return m_depth < 16; }
    SEVIEWSCHEME& SETLOWCOLORVALUES();
    // A name of a colour field, any case ("colortext"); invalid colour otherwise.
    QColor GETCOLORVALUE(const QString& name) const;
    // A QColor or a number (colour reference 0x00BBGGRR); anything else is ignored.
    SEVIEWSCHEME& SETCOLORVALUE(const QVariant& colour, const QString& name);
    // Unset arguments leave that font as it is.
    SEVIEWSCHEME& SETFONT(const std::optional<QFont>& normal,
                          const std::optional<QFont>& bold = std::nullopt);
    std::optional<QFont> GETFONT(bool bold) const { return bold ? m_bold : m_normal; }

    // The look of a popup menu drawn with this scheme.
    QString menuStyleSheet() const;

private:
    QColor* colourField(const QString& name);
    void setNormalValues(bool withoutBand);

    int m_depth;
    std::optional<QFont> m_normal;
    std::optional<QFont> m_bold;
};

// The shared scheme; created on the first call, lives until the program ends.
SEVIEWSCHEME& SEGETDEFAULTSCHEME();
// The screen's colour depth in bits per pixel (24 without a screen).
int SEGETMAXCOLORDEPTH();
