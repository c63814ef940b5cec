// The button operations of a band: a button's caption, state, style, width,
// picture and command id changed at run time, the width range, caption rows
// and padding of all buttons, and the band's button configuration and tips.
#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "menus/menu/RebarToolbar.h"
#include "menus/menu/ToolbarConfig.h"
#include "menus/menu/ToolbarImages.h"

namespace {

// These names are dynamic properties on the band, except kLookWithText, which sits on a button and
// holds the style it had before its caption was hidden.
const char* const kWidthRange = "veltoButtonWidthRange"; // QSize(min, max)
const char* const kTextRows = "veltoMaxTextRows";
const char* const kButtonPadding = "veltoPadding"; // horizontal | vertical << 16
const char* const kLookWithText = "veltoLookWithText";
const char* const kTbStyle = "veltoTbStyle";
const char* const kTbExStyle = "veltoTbExStyle";

constexpr int TBSTYLE_FLAT = 0x0800;
constexpr int TBSTYLE_LIST = 0x1000;

constexpr int TBSTATE_CHECKED = 0x01;
constexpr int TBSTATE_ENABLED = 0x04;
constexpr int TBSTATE_HIDDEN = 0x08;
constexpr int BTNS_CHECK = 0x02;
constexpr int BTNS_DROPDOWN = 0x08;

QAction* buttonOf(const QToolBar* band, int commandId) {
    if (!band)
        return nullptr;
    // An action without the property also reads as 0, so command id 0 never matches. The first
    // match wins.
    for (QAction* a : band->actions())
        if (a->property(SETOOLBAR::kCommandIdProperty).toInt() == commandId && commandId != 0)
            return a;
    return nullptr;
}

// Keeps the actions that carry a command id and are shown by a QToolButton, so separators are
// passed over. The band must not be null.
QList<QToolButton*> buttonsOf(const QToolBar* band) {
    QList<QToolButton*> out;
    for (QAction* a : band->actions())
        if (auto* b = qobject_cast<QToolButton*>(band->widgetForAction(a));
            b && !a->property(SETOOLBAR::kCommandIdProperty).isNull())
            out << b;
    return out;
}

} // namespace

// Applies just the fields that are set in info; false when the band has no button with this id.
// Style comes before state, because the checked flag must be able to make the action checkable
// again.
bool SETOOLBAR::SETBUTTONINFO(int commandId, const QString& name, const ButtonInfo& info) {
    QToolBar* band = HANDLE(name);
    QAction* a = buttonOf(band, commandId);
    if (!a)
        return false;
    auto* button = qobject_cast<QToolButton*>(band->widgetForAction(a));
    // The picture index counts from 0 but the list is asked for one more, so 4 fetches icon(5). A
    // negative index removes the picture.
    if (info.image)
        a->setIcon(*info.image >= 0 ? SETBIMGLIST().icon(*info.image + 1) : QIcon());
    if (info.style) {
        a->setCheckable(*info.style & BTNS_CHECK);
        if (button)
            button->setPopupMode((*info.style & BTNS_DROPDOWN) ? QToolButton::MenuButtonPopup
                                                               : QToolButton::DelayedPopup);
    }
    if (info.state) {
        // The state replaces all the flags at once: 0x01 alone checks the button but also disables
        // it, as TBSTATE_ENABLED is not in it. QAction ignores setChecked while it is not
        // checkable.
        if (*info.state & TBSTATE_CHECKED)
            a->setCheckable(true);
        a->setChecked(*info.state & TBSTATE_CHECKED);
        a->setEnabled(*info.state & TBSTATE_ENABLED);
        a->setVisible(!(*info.state & TBSTATE_HIDDEN));
    }
    if (info.text) {
        a->setText(*info.text);
        // A tool button shows the icon text, which follows the text only until it is set
        // separately.
        a->setIconText(*info.text);
    }
    if (info.width && *info.width >= 0 && button) {
        if (*info.width == 0) { // as wide as its picture and caption
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            // Only the low 16 bits count: 0x10050 gives 0x50, which is 80 pixels.
            button->setFixedWidth(*info.width & 0xFFFF);
        }
    }
    if (info.commandId)
        a->setProperty(kCommandIdProperty, *info.commandId);
    return true;
}

bool SETOOLBAR::SETBUTTONWIDTH(std::optional<int> minWidth, std::optional<int> maxWidth,
                               const QString& name) {
    QToolBar* band = HANDLE(name);
    if (!band)
        return false;
    // Replaces the whole range: a side left out becomes 22 or 100, not the value set before.
    band->setProperty(kWidthRange, QSize(minWidth.value_or(22), maxWidth.value_or(100)));
    applyBandButtonMetrics(band);
    return true;
}

bool SETOOLBAR::SETMAXTEXTROWS(int rows, const QString& name) {
    QToolBar* band = HANDLE(name);
    if (!band)
        return false;
    band->setProperty(kTextRows, std::max(0, rows));
    applyBandButtonMetrics(band);
    return true;
}

int SETOOLBAR::SETPADDING(std::optional<int> horizontal, std::optional<int> vertical,
                          const QString& name) {
    QToolBar* band = HANDLE(name);
    if (!band)
        return 0;
    const int old = band->property(kButtonPadding).toInt();
    // A side left out keeps its old value. Horizontal 4 and vertical 2 are stored as 4 | (2 << 16)
    // = 131076; the caller gets the former packed value.
    const int h = horizontal.value_or(old & 0xFFFF) & 0xFFFF;
    const int v = vertical.value_or((old >> 16) & 0xFFFF) & 0xFFFF;
    band->setProperty(kButtonPadding, h | (v << 16));
    applyBandButtonMetrics(band);
    return old;
}

// Works each button out anew from the band's properties, so it can run after every change. Caption
// and list style come before the sizes, because the size hint depends on them.
void SETOOLBAR::applyBandButtonMetrics(QToolBar* band) {
    if (!band)
        return;
    const QVariant rows = band->property(kTextRows);
    const QVariant range = band->property(kWidthRange);
    const int padding = band->property(kButtonPadding).toInt();
    for (QToolButton* b : buttonsOf(band)) {
        // Zero rows hide the captions. The former style is saved only if the button is not
        // icon-only yet, so a second run cannot overwrite it; any other row count brings it back.
        if (rows.isValid() && rows.toInt() == 0) {
            if (b->toolButtonStyle() != Qt::ToolButtonIconOnly) {
                b->setProperty(kLookWithText, int(b->toolButtonStyle()));
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            }
        } else if (const QVariant look = b->property(kLookWithText); look.isValid()) {
            b->setToolButtonStyle(Qt::ToolButtonStyle(look.toInt()));
            b->setProperty(kLookWithText, QVariant());
        }
        const int tbStyle = band->property(kTbStyle).toInt();
        // Until a style has been set on the band, its buttons keep their own raise setting.
        if (band->property(kTbStyle).isValid())
            b->setAutoRaise(tbStyle & TBSTYLE_FLAT);
        // veltoListed records whether the list bit was on at the last run. Clearing the bit thus
        // moves captions back under the icon only on those buttons, and others with text beside
        // the icon stay as they are.
        if ((tbStyle & TBSTYLE_LIST) && b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        else if (!(tbStyle & TBSTYLE_LIST) && b->property("veltoListed").toBool() &&
                 b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setProperty("veltoListed", bool(tbStyle & TBSTYLE_LIST));
        QSize minimum(0, 0);
        if (padding != 0) {
            b->setMinimumSize(0, 0);
            // Padding is added to the size hint, not to the previous minimum, so repeated runs do
            // not add up: a hint of 24 by 22 with padding 4 and 2 gives 28 by 24.
            minimum = b->sizeHint() + QSize(padding & 0xFFFF, (padding >> 16) & 0xFFFF);
        }
        if (range.isValid()) {
            minimum.setWidth(std::max(minimum.width(), range.toSize().width()));
            // The QSize holds minimum and maximum width, so height() is the maximum here. A range
            // of 80 to 50 gives 80, never less than its own minimum.
            b->setMaximumWidth(std::max(range.toSize().width(), range.toSize().height()));
        }
        b->setMinimumSize(minimum);
    }
}

QString SETOOLBAR::GETBUTTONTEXT(const QString& name, int commandId) const {
    const QAction* a = buttonOf(HANDLE(name), commandId);
    return a ? a->text() : QString();
}

void SETOOLBAR::attachConfiguration(const QString& name, VELTOTOOLBARCONFIG* config) {
    QToolBar* band = HANDLE(name);
    if (!band)
        return;
    // A band has at most one entry: a second configuration replaces the first, and null removes
    // it.
    const auto it = std::find_if(m_configs.begin(), m_configs.end(),
                                 [band](const Config& c) { return c.band == band; });
    if (it == m_configs.end()) {
        if (config)
            m_configs.append({band, config});
    } else if (config) {
        it->config = config;
    } else {
        m_configs.erase(it);
    }
}

VELTOTOOLBARCONFIG* SETOOLBAR::GETCONFIGURATION(const QString& name) const {
    const Config* c = configOf(HANDLE(name));
    return c ? c->config : nullptr;
}

// The result points into m_configs and holds only until that list changes.
const SETOOLBAR::Config* SETOOLBAR::configOf(const QToolBar* band) const {
    for (const Config& c : m_configs)
        if (band && c.band == band)
            return &c;
    return nullptr;
}

QString SETOOLBAR::GETTIPTEXT(int id, const QString& lookup) const {
    const bool byNumber = lookup.compare(QLatin1String("BUTTONID"), Qt::CaseInsensitive) == 0;
    // Configurations come first, and a match ends the search even when its tooltip is empty; the
    // bands' own actions are tried only after that.
    for (const Config& c : m_configs) {
        if (!c.config)
            continue;
        const ToolbarButton* b =
            byNumber ? c.config->buttonByNumber(id) : c.config->buttonByCommand(id);
        if (b)
            return b->tooltip;
    }
    for (const Child& child : m_children)
        if (const QAction* a = buttonOf(child.band, id))
            return a->toolTip();
    return {};
}

namespace {

// Sets or clears bits of an int property of a band; false without band.
bool switchBits(QToolBar* band, const char* property, int bits, bool enable) {
    if (!band)
        return false;
    const int old = band->property(property).toInt();
    // Other bits stay: 0x0800 with 0x1000 enabled gives 0x1800, and disabling 0x0800 then leaves
    // 0x1000.
    band->setProperty(property, enable ? old | bits : old & ~bits);
    return true;
}

} // namespace

bool SETOOLBAR::SETTBSTYLE(int bits, bool enable, const QString& name) {
    QToolBar* band = HANDLE(name);
    if (!switchBits(band, kTbStyle, bits, enable))
        return false;
    applyBandButtonMetrics(band);
    return true;
}

int SETOOLBAR::GETTBSTYLE(const QString& name) const {
    QToolBar* band = HANDLE(name);
    return band ? band->property(kTbStyle).toInt() : 0;
}

bool SETOOLBAR::SETTBEXSTYLE(int bits, bool enable, const QString& name) {
    // No metrics are applied, as applyBandButtonMetrics does not read this property.
    return switchBits(HANDLE(name), kTbExStyle, bits, enable);
}

int SETOOLBAR::GETTBEXSTYLE(const QString& name) const {
    QToolBar* band = HANDLE(name);
    return band ? band->property(kTbExStyle).toInt() : 0;
}
