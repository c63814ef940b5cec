// A new presentation written as a .pptx file: 4:3 slides of the blank
// layout, each holding rectangles and text boxes placed in points, with a
// name, a fill colour and a text of their own. The package carries one
// slide master, its blank layout and an Office theme, as a presentation
// program makes them.
#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace office {

struct SlideShape {
    enum class Kind { Rectangle, TextBox };
    Kind kind = Kind::Rectangle;
    QString name;   // empty: the kind's numbered name ("Rectangle 2")
    QRectF place;   // left, top, width, height in points
    QColor fill;    // invalid: the theme's fill for a rectangle, none for a text box
    QString text;
};

using Slide = QList<SlideShape>;

// Writes the slides to `path` (replaced only when complete); false with a
// technical text in `error`.
bool writePresentation(const QList<Slide>& slides, const QString& path, QString* error);

} // namespace office
