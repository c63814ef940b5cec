// The owner-drawn look of the program's menus, as a style that QMenu and
// QMenuBar paint through: a colour band at the left holding the item pictures
// and check boxes, a framed highlight, embossed texts for disabled items, the
// key text right-aligned, a frame around the pop-up. Colours and margins come
// from the shared view scheme.
#pragma once

#include <QProxyStyle>

class QPainter;
class QRect;
class SEVIEWSCHEME;

class SEMENUXPSTYLE : public QProxyStyle {
    Q_OBJECT
public:
    // Draws with the given scheme (the shared one when none is given).
    explicit SEMENUXPSTYLE(SEVIEWSCHEME* scheme = nullptr);

    // The one instance every menu of the program is drawn with.
    static SEMENUXPSTYLE* shared();

    // Width of the band and image column, height of an item (pictures 16 x 16).
    int IMAGECOLUMNWIDTH() const;
    int ITEMHEIGHT() const;
    static constexpr int IMAGEWIDTH = 16;
    static constexpr int IMAGEHEIGHT = 16;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    SEVIEWSCHEME& scheme() const;
    void drawPopupItem(const QStyleOption* option, QPainter* p, const QWidget* widget) const;
    void drawBarItem(const QStyleOption* option, QPainter* p, const QWidget* widget) const;
    void drawFrame(QPainter* p, QRect r, bool barLook, bool hollow, bool pressed) const;
    void drawMenuText(QPainter* p, const QString& text, QRect r, bool emboss, bool bold,
                      const QFont& font) const;

    SEVIEWSCHEME* m_scheme;
};

// Paints the band: w + 1 columns from the start colour to the end colour, the
// last one on the right edge.
void FADEHOR(QPainter* painter, const QRect& rect, const QColor& start, const QColor& end);
// "CTRL+x" -> "Ctrl+X": the first letter of each word capital, the rest small.
QString properCase(const QString& text);
