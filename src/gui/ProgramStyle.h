// The program's style: the application's own style, unchanged in look, with
// two caches. It keeps the standard icons it has made (every work-area window
// asks for the icons of its window menu when it is made; without the cache
// each window decodes the same images again), and the pictures of the line
// edits' panels, the check boxes' boxes and the combo boxes' boxes: each is
// drawn once for each size, state and set of colours and copied from then on
// (a record window shows some twenty line edits and as many check boxes, and
// the style draws each one's antialiased frame anew at every paint; its own
// picture of a combo box is kept under the palette's identity, new for every
// control given colours of its own, as a read-only one is), the title bars
// of the work-area windows, by title, state, buttons and font (each window's
// bar is painted again whenever a window closes over it or the active window
// changes), and the scroll bars, the tool buttons and the grids' header
// sections, by every value, state, text and picture they show (a list's
// header and scroll bar and a window's toolbar are
// painted again with everything under a window that closes over them; the
// style draws a scroll bar's groove and handle in fills the raster engine
// hands to its threads, and shapes a section's caption anew each time). The
// frames of the work-area windows and of panels are copied from pictures of
// their four edges, the inside left as it is: painted again around the
// controls on them, the style's lines go pixel by pixel through the clip.
// A tab control's pane is copied from pictures of its edges and filled with
// its inside's colour, a few rows at a time: over a window's height the
// style's fill and lines go to the raster engine's worker thread, which the
// window waits for at each of them.
// The texts of captions, buttons and labels are copied from pictures too
// (gui/KeptText.h).
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class QStyleOptionFrame;

class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

private:
    // Draws what `draw` paints at the origin from a picture drawn once for
    // `what`, the option's size, state, direction and colours; false where a
    // picture cannot stand for it (a transformed or translucent painter, a
    // patterned background).
    template <class Option, class Draw>
    bool drawFromPicture(const QString& what, const Option& option, QPainter* painter, const Draw& draw) const;
    // What `draw` paints of the option at the origin, on a transparent picture
    // in the painter's device pixels.
    template <class Option, class Draw>
    static QPixmap drawnAtOrigin(const Option& option, const QPainter* painter, const Draw& draw);
    // Draws what `draw` paints at the origin, a border with nothing inside it,
    // from pictures of its four edges drawn once for `what` and the option as
    // above; inside, the painter's picture is left as it was.
    template <class Option, class Draw>
    bool drawBorderFromPictures(const QString& what, const Option& option, QPainter* painter, const Draw& draw) const;
    // As drawBorderFromPictures, for a border round an inside of one colour:
    // the inside filled with that colour; false where the inside is not of
    // one colour.
    template <class Option, class Draw>
    bool drawPanelFromPictures(const QString& what, const Option& option, QPainter* painter, const Draw& draw) const;
    // A header section or its caption drawn from its picture; `more` keys
    // what a later version of the option adds.
    template <class Header>
    bool drawHeaderFromPicture(ControlElement element, const Header& section, const QString& more,
                               QPainter* painter, const QWidget* widget) const;
    static bool pictureCanStand(const QStyleOption& option, const QPainter* painter);
    static QString pictureKey(const QString& what, const QStyleOption& option, const QPainter* painter);
    // Draws the panel from the picture cache; false where a picture cannot
    // stand for it (a transformed painter, a patterned background, a line
    // edit inside a spin box or a combo box, which the style treats apart).
    bool drawCachedLineEditPanel(const QStyleOptionFrame& panel, QPainter* painter, const QWidget* widget) const;

    mutable QHash<quint64, QIcon> m_icons;
};

// Puts the program's style over the application's style; call once, before any window.
void installProgramStyle();
