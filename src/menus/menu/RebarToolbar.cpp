/*
 * Treats the top toolbar area of a main window as a rebar whose QToolBars are found by position,
 * pointer or name, then styled, sized, reordered or deleted. Band operations go through resolve(),
 * which checks the band against the list bands() sorts by screen position, so a number stays valid
 * only until the next layout change. Band state sits in dynamic properties on the QToolBar, so the
 * static layout functions can work through a temporary object without children. Row breaks are
 * rebuilt by arrange() from a list of bands and styles. A band must pass registerBand() first,
 * because toolbars without an id are skipped.
 */
#include "menus/menu/RebarToolbar.h"

#include <QBrush>
#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "core/VariantValues.h"
#include "menus/menu/ToolbarImages.h"
#include "menus/menu/VeltoMenu.h"

namespace {

// Dynamic property names. The values live and die with the QToolBar, and one never set reads as 0,
// false or invalid.
const char* const kBandId = "veltoBandId";
const char* const kBandStyle = "veltoBandStyle"; // bits beyond row break and hidden
const char* const kBandMinimized = "veltoBandMinimized";
const char* const kBandIdeal = "veltoBandIdeal";
const char* const kBandBackColour = "veltoBandBackColour";
const char* const kBandBitmap = "veltoBandBitmap";
const char* const kHeaderName = "veltoBandHeader";
const QString kMainToolbar = QStringLiteral("MAINTOOLBAR");

// A whole number, not a logical or a text of digits.
bool isBandNumber(const QVariant& v) {
    // Floating-point values are refused even when whole: 2.0 is no band position, and resolve()
    // then falls back to the main band.
    return isNumberValue(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// A band's background: its picture over its back colour.
void paintBackground(QToolBar* band) {
    QPalette palette = band->palette();
    const QPixmap picture = band->property(kBandBitmap).value<QPixmap>();
    const QVariant colour = band->property(kBandBackColour);
    // The picture wins, but the colour stays stored and shows again once the picture is removed.
    // With neither, the default palette's brush undoes an earlier background.
    if (!picture.isNull())
        palette.setBrush(QPalette::Window, QBrush(picture));
    else if (colour.isValid())
        palette.setBrush(QPalette::Window, colour.value<QBrush>());
    else
        palette.setBrush(QPalette::Window, QPalette().brush(QPalette::Window));
    band->setPalette(palette);
    // Without auto-fill the widget would not paint the Window brush itself.
    band->setAutoFillBackground(!picture.isNull() || colour.isValid());
}

} // namespace

// The filter on the owner is what delivers its resizes to eventFilter().
SETOOLBAR::SETOOLBAR(QWidget* owner) : m_owner(owner) {
    if (owner)
        owner->installEventFilter(this);
}

QMainWindow* SETOOLBAR::rebar() const {
    return qobject_cast<QMainWindow*>(m_owner.data());
}

// Finds the first living band of that name. Entries can hold null pointers, because a QToolBar may
// be destroyed without going through DELETEBAND().
QToolBar* SETOOLBAR::HANDLE(const QString& name) const {
    const QString wanted = name.isEmpty() ? kMainToolbar : name;
    for (const Child& c : m_children)
        if (c.band && c.name == wanted)
            return c.band;
    // When no band carries the main name, the first living one stands in for it. Other unknown
    // names give null.
    if (wanted == kMainToolbar)
        for (const Child& c : m_children)
            if (c.band)
                return c.band;
    return nullptr;
}

QString SETOOLBAR::bandName(const QToolBar* band) const {
    QString name;
    for (const Child& c : m_children)
        if (band && c.band == band)
            name = c.name; // the last one found
    return name;
}

// Ids count up from 1 across all toolbars of the process, so 0 can mean "not a band". They follow
// the order of creation, so a layout kept from another run matches only if the bands are made in
// the same order.
void SETOOLBAR::registerBand(const QString& name, QToolBar* band, int position) {
    static int nextId = 0;
    band->setProperty(kBandId, ++nextId);
    band->setProperty(kBandStyle, 0);
    band->setContextMenuPolicy(Qt::CustomContextMenu);
    band->installEventFilter(this);
    // Needs the custom context menu policy set above, or the signal is not sent. The captured band
    // is also the sender, so the lambda cannot run after it is gone.
    connect(band, &QWidget::customContextMenuRequested, this,
            [this, band](const QPoint& pos) { showContextMenu(band, pos); });
    m_children.append({name, band});
    // The position is 1-based: 2 puts the band before the one now second. With 0, or a number past
    // the last band, it stays where the caller put it.
    if (position > 0)
        if (QToolBar* before = resolve(position); before && before != band)
            if (QMainWindow* window = rebar()) {
                window->insertToolBar(before, band);
                band->show();
            }
}

QList<QToolBar*> SETOOLBAR::bands() const {
    QMainWindow* window = rebar();
    if (!window)
        return {};
    QList<QToolBar*> out;
    // Hidden bands count too, so showing or hiding one does not by itself drop it from the
    // numbering.
    for (QToolBar* b : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (window->toolBarArea(b) == Qt::TopToolBarArea && bandId(b) > 0)
            out << b;
    // Children come in creation order, so rows are sorted by y and then by x within a row. The
    // stable sort keeps child order for bands with equal positions.
    std::stable_sort(out.begin(), out.end(), [](const QToolBar* a, const QToolBar* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return out;
}

// Gives the band and its 0-based index. For a number the two can differ: 9 with three bands gives
// index 8 and a null band, while 0 or less gives -1. For other references, both are found or
// neither is.
QToolBar* SETOOLBAR::resolve(const QVariant& band, int* index) const {
    int at = -1;
    QToolBar* found = nullptr;
    if (rebar()) {
        const QList<QToolBar*> all = bands();
        if (isBandNumber(band)) {
            const qlonglong n = band.toLongLong();
            at = n > 0 ? int(n - 1) : -1; // not checked against the band count
            found = at >= 0 && at < all.size() ? all.at(at) : nullptr;
        } else {
            found = qobject_cast<QToolBar*>(band.value<QObject*>());
            // A text is looked up by name; a null pointer or a value of another type asks for the
            // main band.
            if (!found)
                found = HANDLE(band.typeId() == QMetaType::QString ? band.toString() : QString());
            at = found ? int(all.indexOf(found)) : -1;
            // A band outside the top area is not part of the rebar, so it counts as not found.
            if (at < 0)
                found = nullptr;
        }
    }
    if (index)
        *index = at;
    return found;
}

// Returns 0 for no band. A positive number comes back as given, even past the last band.
int SETOOLBAR::GETBANDINDEX(const QVariant& band) const {
    int index = -1;
    resolve(band, &index);
    return index + 1;
}

int SETOOLBAR::GETBANDSTYLE(const QVariant& band) const {
    QToolBar* b = resolve(band);
    if (!b)
        return 0;
    // The stored break and hidden bits may be out of date, since dragging or setVisible() changes
    // them elsewhere, so they are read live. Stored 0x209 on a shown band without a break gives
    // 0x200.
    int style = b->property(kBandStyle).toInt() & ~(RBBS_BREAK | RBBS_HIDDEN);
    if (rebar()->toolBarBreak(b))
        style |= RBBS_BREAK;
    if (b->isHidden())
        style |= RBBS_HIDDEN;
    return style;
}

// Only changed bits cause layout work. Clearing 0x200 from 0x201 leaves 0x1; the difference is
// 0x200, so neither the rows nor the visibility are touched.
int SETOOLBAR::SETBANDSTYLE(const QVariant& band, int bits, bool enable) {
    QToolBar* b = resolve(band);
    if (!b)
        return 0;
    const int old = GETBANDSTYLE(ref(b));
    const int style = enable ? old | bits : old & ~bits;
    b->setProperty(kBandStyle, style);
    b->setMovable(!(style & (RBBS_FIXEDSIZE | RBBS_NOGRIPPER)));
    if ((style ^ old) & RBBS_BREAK) {
        // A changed break rebuilds all rows. The other bands pass their present style, so they
        // keep their own breaks and visibility.
        QList<QPair<QToolBar*, int>> order;
        for (QToolBar* each : bands())
            order.append({each, each == b ? style : GETBANDSTYLE(ref(each))});
        arrange(order);
    }
    if ((style ^ old) & RBBS_HIDDEN)
        b->setVisible(!(style & RBBS_HIDDEN));
    return old;
}

int SETOOLBAR::GETBANDWIDTH(const QVariant& band) const {
    QToolBar* b = resolve(band);
    return b ? b->width() : 0;
}

bool SETOOLBAR::ISBANDVISIBLE(const QVariant& band) const {
    QToolBar* b = resolve(band);
    return b && !(GETBANDSTYLE(ref(b)) & RBBS_HIDDEN);
}

bool SETOOLBAR::SHOWBAND(const QVariant& band, bool show) {
    QToolBar* b = resolve(band);
    if (!b)
        return false;
    // No property needs updating, because GETBANDSTYLE() reads the hidden state from the widget.
    b->setVisible(show);
    return true;
}

// Works through the maximum width only; the row layout then decides the real width. The result
// tests the index, so a number past the last band gives true and changes nothing.
bool SETOOLBAR::MAXIMIZEBAND(const QVariant& band, bool ideal) {
    int index = -1;
    QToolBar* b = resolve(band, &index);
    if (b) {
        b->setProperty(kBandMinimized, false);
        const int idealWidth = b->property(kBandIdeal).isValid() ? b->property(kBandIdeal).toInt()
                                                                 : b->sizeHint().width();
        // The cap never goes below the minimum size hint: an ideal width of 20 with a hint of 35
        // gives 35. Without ideal the cap is lifted.
        b->setMaximumWidth(ideal ? std::max(idealWidth, b->minimumSizeHint().width())
                                 : QWIDGETSIZE_MAX);
    }
    return index >= 0;
}

bool SETOOLBAR::MINIMIZEBAND(const QVariant& band) {
    int index = -1;
    QToolBar* b = resolve(band, &index);
    if (b) {
        b->setProperty(kBandMinimized, true);
        // Capping at the minimum size hint makes the band shrink, while its stored ideal width
        // stays for a later MAXIMIZEBAND().
        b->setMaximumWidth(b->minimumSizeHint().width());
    }
    return index >= 0;
}

bool SETOOLBAR::ISBANDMINIMIZED(const QVariant& band) const {
    QToolBar* b = resolve(band);
    return b && b->property(kBandMinimized).toBool();
}

bool SETOOLBAR::MOVEBAND(const QVariant& band, const QVariant& toPlaceOf) {
    int from = -1, to = -1;
    QToolBar* moving = resolve(band, &from);
    QToolBar* target = resolve(toPlaceOf, &to);
    if (!moving || !target || from == to)
        return false;
    QList<QPair<QToolBar*, int>> order;
    for (QToolBar* each : bands())
        order.append({each, GETBANDSTYLE(ref(each))});
    // Moving the first of A B C D to the third place gives B C A D. Styles travel with their
    // bands, so a row break moves along too.
    order.move(from, to);
    arrange(order);
    return true;
}

// A number past the last band gives true without deleting anything. Bands of other toolbars on the
// same window can be deleted as well, but only this toolbar's own lists are updated.
bool SETOOLBAR::DELETEBAND(const QVariant& band) {
    int index = -1;
    QToolBar* b = resolve(band, &index);
    if (index < 0)
        return false;
    if (!b)
        return true; // nothing at that place
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [b](const Child& c) { return c.band == b; });
    if (it != m_children.end()) {
        const QString name = it->name;
        // The band leaves the menu bars first, so the window is told while the band still exists.
        MENUBAR(b, 2);
        // Runs before the entry is erased, so an override can still look the band up by name. The
        // iterator is used again below, so the override must not register or delete bands.
        bandDeleted(name);
        m_configs.erase(std::remove_if(m_configs.begin(), m_configs.end(),
                                       [b](const Config& c) { return c.band == b; }),
                        m_configs.end());
        m_children.erase(it);
    }
    delete b;
    return true;
}

bool SETOOLBAR::SETBANDSIZE(const QVariant& band, std::optional<int> minWidth,
                            std::optional<int> minHeight, std::optional<int> width,
                            std::optional<int> idealWidth) {
    QToolBar* b = resolve(band);
    if (!b)
        return false;
    // 0 or 1 pixel: no minimum of our own, the band keeps room for its
    // gripper and chevron.
    if (minWidth)
        b->setMinimumWidth(*minWidth > 1 ? *minWidth : 0);
    if (minHeight)
        b->setMinimumHeight(std::max(0, *minHeight));
    if (width && *width > 0)
        b->resize(*width, b->height()); // the row may give it another width
    // Only stored; MAXIMIZEBAND() with ideal reads it.
    if (idealWidth)
        b->setProperty(kBandIdeal, *idealWidth);
    return true;
}

bool SETOOLBAR::SETBANDVARHEIGHTSIZE(const QVariant& band, std::optional<int> childHeight,
                                     std::optional<int> maxChildHeight, std::optional<int> step) {
    QToolBar* b = resolve(band);
    if (!b)
        return false;
    if (childHeight)
        b->setMinimumHeight(std::max(0, *childHeight));
    // Zero or a negative maximum means no limit.
    if (maxChildHeight)
        b->setMaximumHeight(*maxChildHeight > 0 ? *maxChildHeight : QWIDGETSIZE_MAX);
    if (step)
        b->setProperty("veltoBandHeightStep", *step);
    return true;
}

bool SETOOLBAR::SETBANDHEADER(const QVariant& band, std::optional<QString> text,
                              std::optional<int> image, std::optional<int> headerWidth,
                              std::optional<QColor> colour) {
    QToolBar* b = resolve(band);
    // An empty text still counts as given, while a negative image number or width counts as not
    // given.
    const bool anything =
        colour || text || (image && *image >= 0) || (headerWidth && *headerWidth >= 0);
    if (!b || !anything)
        return false;
    // Found by object name, so later calls change the same header instead of adding another.
    auto* header = b->findChild<QToolButton*>(QLatin1String(kHeaderName));
    if (!header) {
        header = new QToolButton(b);
        header->setObjectName(QLatin1String(kHeaderName));
        header->setAutoRaise(true);
        header->setFocusPolicy(Qt::NoFocus);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The header has to go before the first action to stand at the band's start; an empty band
        // has no action to insert before.
        const QList<QAction*> actions = b->actions();
        if (actions.isEmpty())
            b->addWidget(header);
        else
            b->insertWidget(actions.first(), header);
    }
    if (colour) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::ButtonText, *colour);
        palette.setColor(QPalette::WindowText, *colour);
        header->setPalette(palette);
    }
    if (text)
        header->setText(*text);
    // The image number is 0-based but the call takes one more: image 0 asks for icon(1).
    if (image && *image >= 0)
        header->setIcon(SETBIMGLIST().icon(*image + 1));
    if (headerWidth && *headerWidth >= 0)
        header->setFixedWidth(*headerWidth);
    return true;
}

// A picture and a colour are stored apart. Setting a colour keeps the picture, which goes on
// covering it; setting a brush removes the picture.
bool SETOOLBAR::SETBANDBACKGROUND(const QVariant& band, const QVariant& background) {
    QToolBar* b = resolve(band);
    if (!b)
        return false;
    QPixmap picture;
    switch (background.typeId()) {
    case QMetaType::UnknownType:
        break; // nothing: the band loses its picture
    case QMetaType::QImage:
        picture = QPixmap::fromImage(background.value<QImage>());
        [[fallthrough]];
    case QMetaType::QPixmap:
        // After a QImage the picture is already converted, so the value is read as a QPixmap only
        // when there is none yet.
        if (picture.isNull())
            picture = background.value<QPixmap>();
        // Copies of one QPixmap share a cache key, so setting the same picture again does not hold
        // it twice.
        if (!picture.isNull() &&
            std::none_of(m_bitmaps.cbegin(), m_bitmaps.cend(), [&picture](const QPixmap& p) {
                return p.cacheKey() == picture.cacheKey();
            }))
            m_bitmaps.append(picture);
        break;
    case QMetaType::QColor:
        b->setProperty(kBandBackColour, QBrush(background.value<QColor>()));
        paintBackground(b);
        return true;
    case QMetaType::QBrush:
        b->setProperty(kBandBackColour, background.value<QBrush>());
        b->setProperty(kBandBitmap, QVariant());
        paintBackground(b);
        return true;
    default:
        if (!isBandNumber(background))
            return false;
        {
            // A COLORREF: 0x00BBGGRR.
            const uint ref = background.toUInt();
            // The low byte is red: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
            b->setProperty(kBandBackColour,
                           QBrush(QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF)));
        }
        paintBackground(b);
        return true;
    }
    // A null picture clears the property, which brings back a stored colour.
    b->setProperty(kBandBitmap, picture.isNull() ? QVariant() : QVariant(picture));
    paintBackground(b);
    return true;
}

// Looks the band up by name alone, so it also answers for a band outside the top area.
QSize SETOOLBAR::GETSIZE(const QString& name, bool ideal) const {
    QToolBar* b = HANDLE(name);
    if (!b)
        return {0, 0};
    return ideal ? b->sizeHint() : b->size();
}

bool SETOOLBAR::ENABLECHEVRON(bool enable, const QString& name) {
    QToolBar* b = HANDLE(name);
    if (!rebar() || !b)
        return false;
    SETBANDSTYLE(ref(b), RBBS_USECHEVRON, enable);
    // The size hint does not depend on the present width. With a hint of 240 by 30, the minimum
    // height is 30 and the ideal width 240 either way; the minimum width is 0 with the chevron and
    // 240 without.
    const QSize s = GETSIZE(name, true);
    // With the chevron the band may shrink; without it, never below its buttons.
    SETBANDSIZE(ref(b), enable ? 1 : s.width(), s.height(), std::nullopt, s.width());
    return true;
}

// Wrapped as QObject* because resolve() asks for that type. A null band does not stay "none":
// resolve() takes it for the main band.
QVariant SETOOLBAR::ref(QToolBar* band) {
    return QVariant::fromValue(static_cast<QObject*>(band));
}

int SETOOLBAR::bandId(const QToolBar* band) {
    return band ? band->property(kBandId).toInt() : 0;
}

QVector<int> SETOOLBAR::LAYOUT() const {
    return LAYOUT(rebar());
}

void SETOOLBAR::SETLAYOUT(const QVector<int>& layout) {
    SETLAYOUT(rebar(), layout);
}

QVector<int> SETOOLBAR::LAYOUT(QMainWindow* window) {
    QVector<int> out;
    if (!window)
        return out;
    // The probe knows no names, but bands() goes by the id property, so it sees the bands of all
    // toolbars on this window.
    SETOOLBAR probe(window);
    for (QToolBar* b : probe.bands())
        out << bandId(b) << b->width() << probe.GETBANDSTYLE(ref(b));
    return out;
}

void SETOOLBAR::SETLAYOUT(QMainWindow* window, const QVector<int>& layout) {
    if (!window)
        return;
    SETOOLBAR probe(window);
    // Taken before anything moves, so ids and leftover bands are matched against the old order.
    const QList<QToolBar*> all = probe.bands();
    auto byId = [&all](int id) -> QToolBar* {
        for (QToolBar* b : all)
            if (bandId(b) == id)
                return b;
        return nullptr;
    };
    QList<QPair<QToolBar*, int>> order;
    // Reads whole triples only: seven numbers give two bands and the last number is ignored.
    for (int i = 0; i + 2 < layout.size(); i += 3) {
        QToolBar* b = byId(layout.at(i));
        if (!b) {
            qWarning().noquote() << "toolbar layout: unknown band" << layout.at(i) << "ignored";
            continue;
        }
        order.append({b, layout.at(i + 2)});
    }
    // Bands the value does not name keep their place after the named ones.
    for (QToolBar* b : all)
        if (std::none_of(order.cbegin(), order.cend(), [b](const auto& e) { return e.first == b; }))
            order.append({b, probe.GETBANDSTYLE(ref(b))});
    probe.arrange(order);
}

// Takes all listed bands out before putting any back, since adding always appends at the end of
// the area. Styles 0x1, 0x0, 0x1 for A, B, C give the rows A B and C.
void SETOOLBAR::arrange(const QList<QPair<QToolBar*, int>>& order) {
    QMainWindow* window = rebar();
    if (!window)
        return;
    for (const auto& entry : order) {
        // The break is found through its band, so it must go while the band is still in the
        // window.
        window->removeToolBarBreak(entry.first);
        window->removeToolBar(entry.first);
    }
    bool first = true;
    for (const auto& [band, style] : order) {
        // The break goes in before its band, so the band starts the new row. The first band gets
        // none, as it already starts one.
        if ((style & RBBS_BREAK) && !first)
            window->addToolBarBreak(Qt::TopToolBarArea);
        window->addToolBar(Qt::TopToolBarArea, band);
        band->setProperty(kBandStyle, style);
        band->setMovable(!(style & (RBBS_FIXEDSIZE | RBBS_NOGRIPPER)));
        // removeToolBar() hides the band, so visibility has to be set again even if it did not
        // change.
        band->setVisible(!(style & RBBS_HIDDEN));
        first = false;
    }
}

void SETOOLBAR::RESIZE() {
    QToolBar* h = firstMenuBar();
    // A menu-bar band with a chevron hides entries that do not fit, so it needs neither the extra
    // height nor its own row.
    if (!h || !rebar() || (GETBANDSTYLE(ref(h)) & RBBS_USECHEVRON))
        return;
    if (auto* bar = h->findChild<QMenuBar*>()) {
        int bottom = -1;
        // The last visible entry with a place decides, as wrapped entries end on the lowest row.
        // If its bottom is at 43 in the band, the minimum height becomes 45.
        for (QAction* a : bar->actions())
            if (a->isVisible() && !bar->actionGeometry(a).isEmpty())
                bottom = bar->mapTo(h, bar->actionGeometry(a).bottomLeft()).y();
        if (bottom > 0)
            h->setMinimumHeight(bottom + 2);
    }
    // A row of its own: a break before the band and before the band after it.
    const QList<QToolBar*> all = bands();
    const qsizetype at = all.indexOf(h);
    if (at < 0)
        return;
    QList<QPair<QToolBar*, int>> order;
    bool changed = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        int style = GETBANDSTYLE(ref(all.at(i)));
        // With bands A, M, B and the menu bar M, both M and B get a break. If M comes first, only
        // the band after it does.
        if ((i == at && i > 0) || i == at + 1) {
            changed = changed || !(style & RBBS_BREAK);
            style |= RBBS_BREAK;
        }
        order.append({all.at(i), style});
    }
    // Rearranging hides and shows bands, so it is skipped when the breaks are already there, as on
    // most resizes.
    if (changed)
        arrange(order);
}

// A band that cannot be moved has no gripper. The position is in the band's own coordinates and is
// measured along its orientation.
bool SETOOLBAR::overGripper(const QToolBar* band, const QPoint& pos) const {
    if (!band->isMovable())
        return false;
    const QStyle* style = band->style();
    const int extent = style->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, band) +
                       style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, band) +
                       style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, band);
    return band->orientation() == Qt::Horizontal ? pos.x() < extent : pos.y() < extent;
}

bool SETOOLBAR::eventFilter(QObject* watched, QEvent* event) {
    // The flag merges a burst of resizes into one queued call. Returning false lets the window
    // handle the event as usual.
    if (event->type() == QEvent::Resize && watched == m_owner && HASMENUBAR() && !m_resizeQueued) {
        // After the resize: the rule may move bands, which the window's
        // layout must not see in the middle of its own work.
        m_resizeQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared first, so a resize caused by RESIZE() itself can queue another pass.
                m_resizeQueued = false;
                RESIZE();
            },
            Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* band = qobject_cast<QToolBar*>(watched); band && bandId(band) > 0) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (overGripper(band, pos)) {
                if (ISBANDMINIMIZED(ref(band)))
                    MAXIMIZEBAND(ref(band));
                else
                    MINIMIZEBAND(ref(band));
                // Consumed, so the toolbar does not act on the same double click.
                return true;
            }
        }
    return QObject::eventFilter(watched, event);
}

void SETOOLBAR::showContextMenu(QToolBar* band, const QPoint& pos) {
    // Over the gripper an empty name is passed, not a missing one: it selects the whole toolbar's
    // menu without a search under the mouse.
    VELTOMENU* menu = CONTEXTMENU(overGripper(band, pos) ? QString() : bandName(band));
    // The registered menu is only a holder; its first submenu is what pops up.
    if (menu && !menu->submenus().isEmpty() && menu->submenus().first())
        menu->submenus().first()->QMENU()->popup(band->mapToGlobal(pos));
}

VELTOMENU* SETOOLBAR::CONTEXTMENU(std::optional<QString> name) const {
    QString wanted;
    if (name) {
        wanted = *name;
    } else if (rebar()) {
        for (QToolBar* b : bands()) {
            const QPoint pos = b->mapFromGlobal(QCursor::pos());
            if (b->isVisible() && b->rect().contains(pos) && !overGripper(b, pos))
                wanted = bandName(b);
        }
    }
    for (const ContextMenu& c : m_contextMenus)
        if (c.name == wanted)
            return c.menu;
    // Falls back once to the whole toolbar's menu; the empty name ends the recursion.
    if (!wanted.isEmpty())
        return CONTEXTMENU(QString());
    return nullptr;
}

VELTOMENU* SETOOLBAR::setCONTEXTMENU(VELTOMENU* menu, const QString& name) {
    // Without a rebar there are no separate bands to choose from, so all names share the one entry
    // with the empty key.
    const QString key = rebar() ? name : QString();
    const auto it = std::find_if(m_contextMenus.begin(), m_contextMenus.end(),
                                 [&key](const ContextMenu& c) { return c.name == key; });
    // An existing entry is replaced or erased in place, so a key has at most one menu.
    if (it != m_contextMenus.end()) {
        if (menu)
            it->menu = menu;
        else
            m_contextMenus.erase(it);
    } else if (menu) {
        m_contextMenus.append({menu, key});
    }
    return menu;
}

QList<VELTOMENU*> SETOOLBAR::contextMenus() const {
    QList<VELTOMENU*> out;
    for (const ContextMenu& c : m_contextMenus)
        if (c.menu)
            out << c.menu;
    return out;
}

// The list is changed before the window is told, so HASMENUBAR() already gives the new state
// inside setMENUBAR(). Adds are reported each time, a removal only when it empties the list.
int SETOOLBAR::MENUBAR(QToolBar* band, int mode) {
    auto* window = dynamic_cast<RebarCommandWindow*>(m_owner.data());
    if (mode == 1) {
        m_menuBars.append(band);
        if (window)
            window->setMENUBAR(this);
        return 0;
    }
    // Looked up before the removal, so removing the second band returns 2, its former place.
    const qsizetype at = m_menuBars.indexOf(band);
    if (mode == 2 && at >= 0) {
        m_menuBars.removeAt(at);
        if (m_menuBars.isEmpty() && window)
            window->setMENUBAR(this);
    }
    return int(at + 1);
}

// Counts entries, even one whose band has been destroyed, so firstMenuBar() can be null while this
// is true.
bool SETOOLBAR::HASMENUBAR() const {
    return !m_menuBars.isEmpty();
}

QToolBar* SETOOLBAR::firstMenuBar() const {
    return m_menuBars.isEmpty() ? nullptr : m_menuBars.first().data();
}

QList<QToolBar*> SETOOLBAR::menuBars() const {
    QList<QToolBar*> out;
    for (const auto& band : m_menuBars)
        if (band)
            out << band;
    return out;
}
