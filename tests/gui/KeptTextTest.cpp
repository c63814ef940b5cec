// Texts copied from kept pictures look as drawn: a caption, a button's or a
// label's text through the program's style, and the toolbar's and menu
// bar's texts.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "gui/KeptText.h"
#include "gui/ProgramStyle.h"

namespace {

// Paints the same text twice over, once directly and once through the code that keeps pictures,
// and requires the two images to be equal in each pixel. A Writing holds everything one drawing
// depends on, `written` renders it, and kChanges alters it step by step. Both tests keep one
// Writing through the whole list, so a case includes what earlier cases left set, and its order
// matters.
struct Writing {
    QRect rect = QRect(6, 3, 150, 22);
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    QString text = QStringLiteral("&Τρόποι Αναζήτησης");
    QFont font = QApplication::font();
    QColor pen = Qt::black;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // This and `role` reach only drawItemText; the test of drawKeptText does not pass them on.
    bool enabled = true;
    QPalette::ColorRole role = QPalette::ButtonText;
};

// What `write` paints over a background, on a pixmap as a window is painted.
QImage written(const Writing& w, const std::function<void(QPainter&, const Writing&)>& write)
{
    // Leaves a margin round the text's rectangle, so ink outside it is compared too: 150 by 22 at
    // (6, 3) gives a picture of 170 by 36, with 14 pixels free on the right and 11 below.
    QPixmap picture(w.rect.size() + QSize(20, 14));
    // A colour that is neither the text's nor white, so a copy that brought a background along
    // would show.
    picture.fill(QColor(200, 220, 240));
    QPainter painter(&picture);
    painter.setFont(w.font);
    painter.setPen(w.pen);
    painter.setLayoutDirection(w.direction);
    write(painter, w);
    painter.end();
    return picture.toImage();
}

// Each a change from the case before it.
const std::pair<const char*, std::function<void(Writing&)>> kChanges[] = {
    {"as on a button", [](Writing&) {}},
    {"another text", [](Writing& w) { w.text = QStringLiteral("Refresh"); }},
    {"centred", [](Writing& w) { w.flags = Qt::AlignCenter | Qt::TextShowMnemonic; }},
    {"longer than its room", [](Writing& w) { w.text = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ ΤΟΥ ΚΩΝΣΤΑΝΤΙΝΟΥ"); }},
    {"italic, its ink beyond its advance", [](Writing& w) {
         w.text = QStringLiteral("ffj Ιστορικό");
         w.font.setItalic(true);
         w.font.setPointSize(14);
     }},
    {"bold", [](Writing& w) {
         // Only the slant is undone; the text and the 14 points stay for the cases that follow.
         w.font.setItalic(false);
         w.font.setBold(true);
     }},
    {"underlined", [](Writing& w) { w.font.setUnderline(true); }},
    {"struck out", [](Writing& w) {
         w.font.setUnderline(false);
         w.font.setStrikeOut(true);
     }},
    {"spaced out", [](Writing& w) {
         w.font.setStrikeOut(false);
         w.font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
     }},
    {"in capitals", [](Writing& w) {
         w.font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
         w.font.setCapitalization(QFont::AllUppercase);
     }},
    {"another colour", [](Writing& w) { w.pen = QColor(160, 20, 20); }},
    {"right to left", [](Writing& w) { w.direction = Qt::RightToLeft; }},
    {"disabled", [](Writing& w) { w.enabled = false; }},
    {"in the painter's pen", [](Writing& w) { w.role = QPalette::NoRole; }},
    {"smaller room", [](Writing& w) { w.rect.setSize(QSize(40, 12)); }},
};

TEST(KeptText, TextsFromTheirPicturesAreAsDrawn)
{
    // Starts with no pictures, so that the first drawing of a case cannot be served by one left
    // from another test.
    QPixmapCache::clear();
    Writing w;
    for (const auto& [what, change] : kChanges) {
        change(w);
        const QImage expected =
            written(w, [](QPainter& p, const Writing& c) { p.drawText(c.rect, c.flags, c.text); });
        // Drawn twice with nothing changed in between, so a picture kept by the first pass can
        // serve the second.
        for (const char* time : {"first drawing", "from the picture"})
            EXPECT_TRUE(written(w, [](QPainter& p, const Writing& c) { drawKeptText(&p, c.rect, c.flags, c.text); })
                        == expected)
                << what << ", " << time;
    }
}

TEST(KeptText, TheStylesItemTextsFromTheirPicturesAreTheStylesOwn)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
    QPalette colours = QApplication::palette();
    Writing w;
    // `colours` is captured by reference, so the palette change at the end of the test reaches
    // both styles.
    const auto through = [&](QStyle& style) {
        return [&](QPainter& p, const Writing& c) {
            style.drawItemText(&p, c.rect, c.flags, colours, c.enabled, c.text, c.role);
        };
    };
    for (const auto& [what, change] : kChanges) {
        change(w);
        const QImage expected = written(w, through(*plain));
        for (const char* time : {"first drawing", "from the picture"})
            EXPECT_TRUE(written(w, through(cached)) == expected) << what << ", " << time;
    }
    // The list leaves the role at NoRole, which draws in the painter's pen; without a palette role
    // the colour change below would have no effect.
    w.role = QPalette::ButtonText;
    // The result is dropped: this drawing is there to leave a picture in the old colour, which the
    // comparison below would expose if it were used again.
    written(w, through(cached));
    // Without a colour group, setColor changes all of them, which matters as `w` is still disabled
    // from the list.
    colours.setColor(QPalette::ButtonText, QColor(20, 120, 20));
    EXPECT_TRUE(written(w, through(cached)) == written(w, through(*plain))) << "the palette's colour changed";
}

} // namespace
