// The flat look of the program's toolbar buttons, in the manner of the
// owner-drawn menus: a hot, pressed or checked button gets a framed fill in the
// view scheme's colours, the picture sits centred (or at the left when texts
// are to the right), the caption below or beside it, a disabled caption is
// embossed grey, and drop-down buttons get a small black arrow. Installed on
// every button of a toolbar band; the whole button is drawn here.
#pragma once

#include <QColor>
#include <QPoint>
#include <QProxyStyle>
#include <QRect>

class SEVIEWSCHEME;

// Where the picture and the caption start inside a button of a given height.
// `textTop` is -1 when no caption fits below the picture.
struct ToolbarButtonOffsets {
    int imageTop = 0;
    int textTop = 0;
};
ToolbarButtonOffsets toolbarButtonOffsets(int buttonHeight, int imageHeight, int textHeight,
                                          bool textBesidePicture);

// The drop-down part of a button: none, an arrow inside the button (the whole
// button opens the menu) or a separate arrow part at the right.
enum class DropDownArrow { None = 0, Inside = 1, Separate = 2 };
// Width of the separate arrow part, and what an inside arrow takes from a
// button that shows a picture and no caption.
inline constexpr int kSeparateArrowWidth = 13;
inline constexpr int kInsideArrowWidth = 8;

// The top-left point of the arrow (a 5-3-1 pixel triangle). `rect` is the
// button's rectangle already narrowed by the arrow part; its edges count as
// the toolkit counts them (right() + 1 is the edge).
QPoint dropDownArrowOrigin(const QRect& rect, DropDownArrow kind, bool hasText, bool hasImage,
                           bool textBesidePicture, QSize imageSize);

// The frame and fill of a button in a state; `draw` false when nothing is drawn.
struct ToolbarButtonFrame {
    bool draw = false;
    QColor pen;
    QColor fill;
};
ToolbarButtonFrame toolbarButtonFrame(const SEVIEWSCHEME& scheme, bool menuBar, bool hot,
                                      bool pressed, bool checked, bool disabled);

class SETOOLBARXP : public QProxyStyle {
    Q_OBJECT
public:
    // Paints with the given scheme; the shared one when none is given.
    explicit SETOOLBARXP(SEVIEWSCHEME* scheme = nullptr);
    static SETOOLBARXP* shared();

    void SCHEME(SEVIEWSCHEME* scheme) { m_scheme = scheme; }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    SEVIEWSCHEME& scheme() const;
    SEVIEWSCHEME* m_scheme;
};
