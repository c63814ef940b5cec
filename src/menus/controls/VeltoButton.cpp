/*
 * Draws and runs push buttons that can carry a picture and a drop-down menu at their right edge. A
 * press on that edge opens the menu, while a press elsewhere takes the usual push button path.
 * Further classes add an Escape key that ends a window, a ready-made menu of two OK commands, or
 * both. The classes are registered at the end so that they can be created by name.
 */
#include "menus/controls/VeltoButton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "menus/menu/VeltoMenu.h"

VELTOBUTTON::VELTOBUTTON(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

VELTOBUTTON::~VELTOBUTTON() = default;

// m_popup takes over the menu and lets go of the one it held. The size hint depends on whether
// there is a popup, so the layout is told as well as the painter.
void VELTOBUTTON::SETPOPUP(VELTOMENU* popup) {
    m_popup.reset(popup);
    updateGeometry();
    update();
}

// Without a popup this is false everywhere, which makes the whole face an ordinary button.
bool VELTOBUTTON::MENUBUTTONPRESSED(const QPoint& pos) const {
    return m_popup && rect().contains(pos) && pos.x() >= width() - NARROWWIDTH;
}

// The additions must match the space paintEvent takes: 16 pixels of picture plus a 4 pixel gap,
// and NARROWWIDTH for the arrow part.
QSize VELTOBUTTON::sizeHint() const {
    QSize s = QPushButton::sizeHint();
    if (!m_image.isNull())
        s.rwidth() += 16 + 4;
    if (m_popup)
        s.rwidth() += NARROWWIDTH;
    return s;
}

void VELTOBUTTON::mousePressEvent(QMouseEvent* event) {
    // The base class never sees a press on the arrow part, so opening the menu does not also emit
    // clicked().
    if (event->button() == Qt::LeftButton && MENUBUTTONPRESSED(event->position().toPoint())) {
        event->accept();
        showPopup();
        return;
    }
    QPushButton::mousePressEvent(event);
}

// Needs a popup; mousePressEvent makes sure of that through MENUBUTTONPRESSED.
void VELTOBUTTON::showPopup() {
    // The menu that shows is the popup's own, or its first sub-menu (the
    // popups hold their items under one sub-menu).
    QMenu* menu = m_popup->QMENU();
    if (!m_popup->submenus().isEmpty())
        menu = m_popup->submenus().first()->QMENU();
    // Must be set before exec, which returns only once the menu has closed; until then paintEvent
    // uses it to draw the button sunken.
    m_menuShowing = true;
    update();
    // A choice runs that item's command through the popup (the button is its
    // owner, so the command reaches the window holding the button); closing
    // the popup any other way runs nothing.
    menu->exec(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
    m_menuShowing = false;
    setDown(false);
    update();
}

void VELTOBUTTON::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool hasPopup = m_popup != nullptr;
    // Set aside so that the frame is drawn without text; the caption is drawn later in the space
    // left by the picture and the arrow part.
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    if (m_menuShowing)
        option.state |= QStyle::State_Sunken;
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (hasPopup)
        content.setRight(content.right() - NARROWWIDTH);
    // An ordinary press shifts the picture and caption by one pixel. While the menu shows they
    // stay put and the arrow shifts instead.
    if (isDown() && !m_menuShowing)
        content.translate(1, 1);
    const bool enabled = isEnabled();
    if (!m_image.isNull()) {
        const QPixmap pm = m_image.pixmap(QSize(16, 15), enabled ? QIcon::Normal : QIcon::Disabled);
        // Centres the 15 pixel high picture: a content height of 23 leaves (23 - 15) / 2 = 4
        // pixels above it.
        p.drawPixmap(content.left() + 2, content.top() + (content.height() - 15) / 2, pm);
        content.setLeft(content.left() + 16 + 4);
    }
    p.drawItemText(content, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette, enabled,
                   caption, QPalette::ButtonText);
    if (hasPopup) {
        // The drop-down part: a divider and a small arrow.
        const QRect r = rect();
        const int x = r.right() - NARROWWIDTH;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(x, r.top() + 4, x, r.bottom() - 4);
        // A light line right beside the darker one makes the divider look like a groove.
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, r.top() + 4, x + 1, r.bottom() - 4);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(x + 3, r.center().y() - 4, NARROWWIDTH - 6, 8);
        if (m_menuShowing)
            arrow.rect.translate(1, 1);
        p.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    }
}

void ESCVELTOBUTTON::keyPressEvent(QKeyEvent* event) {
    // Escape together with a modifier key is left to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Consumed here, so the window's own Escape does not end it a second time.
        event->accept();
        // With no target the key is still consumed and nothing closes.
        if (QWidget* target = escapeTarget()) {
            // A dialog is rejected, so its caller gets the cancelled result; other windows are
            // just closed.
            if (auto* dialog = qobject_cast<QDialog*>(target))
                dialog->reject();
            else
                target->close();
        }
        return;
    }
    VELTOBUTTON::keyPressEvent(event);
}

QWidget* ESCVELTOBUTTON::escapeTarget() const {
    return window();
}

// Climbs from the button's window to that window's parent, then to the window holding the parent.
// A window without a parent gives null.
QWidget* ESCOWNERVELTOBUTTON::escapeTarget() const {
    QWidget* own = window();
    return own && own->parentWidget() ? own->parentWidget()->window() : nullptr;
}

namespace {
// Nests the two items one level down, where showPopup looks for them. The second caption is
// English when English is forced or the language is English or Turkish, otherwise Greek; the event
// name is the same either way.
VELTOMENU* okPopup(QObject* owner, const QString& greek, const QString& english,
                   const QString& event) {
    auto* popup = new VELTOMENU(owner);
    auto* items = new VELTOMENU(owner);
    items->ADDITEM(QStringLiteral("OK"), QStringLiteral("OKBUTTON"));
    const bool english_ =
        GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH || GNLANGUAGE == LANGUAGE_TURKISH;
    items->ADDITEM(english_ ? english : greek, event);
    // The button opens the sub-menu directly, so this caption does not appear there.
    popup->ADDMENU(QStringLiteral("Dummy"), items);
    return popup;
}
} // namespace

VELTOMENU* VELTOOKNEWBUTTONPOPUP(QObject* owner) {
    // The Greek caption starts with the Greek capitals Omicron and Kappa.
    return okPopup(owner, QStringLiteral("ΟΚ-Νέο"), QStringLiteral("OK-New"),
                   QStringLiteral("OKNEWBUTTON"));
}

VELTOMENU* VELTOOKSAMEBUTTONPOPUP(QObject* owner) {
    return okPopup(owner, QStringLiteral("ΟΚ-Ιδιο"), QStringLiteral("OK-Same"),
                   QStringLiteral("OKSAMEBUTTON"));
}

VELTOOKNEWBUTTON::VELTOOKNEWBUTTON(const QString& caption, QWidget* parent)
    : VELTOBUTTON(caption, parent) {
    // The button is passed as the popup's owner, so a choice from the menu starts at this button.
    SETPOPUP(VELTOOKNEWBUTTONPOPUP(this));
}
ESCVELTOOKNEWBUTTON::ESCVELTOOKNEWBUTTON(const QString& caption, QWidget* parent)
    : ESCVELTOBUTTON(caption, parent) {
    SETPOPUP(VELTOOKNEWBUTTONPOPUP(this));
}
VELTOOKSAMEBUTTON::VELTOOKSAMEBUTTON(const QString& caption, QWidget* parent)
    : VELTOBUTTON(caption, parent) {
    SETPOPUP(VELTOOKSAMEBUTTONPOPUP(this));
}
ESCVELTOOKSAMEBUTTON::ESCVELTOOKSAMEBUTTON(const QString& caption, QWidget* parent)
    : ESCVELTOBUTTON(caption, parent) {
    SETPOPUP(VELTOOKSAMEBUTTONPOPUP(this));
}

// Dialog resources name these as the class of a button control.
#define REGISTER_BUTTON(Class, Base)                                                               \
    TOLVARIN_REGISTER_CLASS_WITH(Class, Base, [](QObject* owner) -> QObject* {                     \
        return new Class(QString(), qobject_cast<QWidget*>(owner));                                \
    })
// A button created by name starts with an empty caption. An owner that is not a widget makes the
// cast give null, so the button then has no parent.
REGISTER_BUTTON(VELTOBUTTON, QPushButton)
REGISTER_BUTTON(ESCVELTOBUTTON, VELTOBUTTON)
REGISTER_BUTTON(ESCOWNERVELTOBUTTON, ESCVELTOBUTTON)
REGISTER_BUTTON(VELTOOKNEWBUTTON, VELTOBUTTON)
REGISTER_BUTTON(ESCVELTOOKNEWBUTTON, ESCVELTOBUTTON)
REGISTER_BUTTON(VELTOOKSAMEBUTTON, VELTOBUTTON)
REGISTER_BUTTON(ESCVELTOOKSAMEBUTTON, ESCVELTOBUTTON)
#undef REGISTER_BUTTON
