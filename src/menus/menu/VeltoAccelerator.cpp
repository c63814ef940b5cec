/*
 * Turns tables of key records into Qt shortcuts and decides which command a key press runs. bind
 * makes one shortcut per translatable record and enters it in a list shared by all accelerator
 * objects. Every shortcut reports to keyPressed, which ignores which one fired and searches that
 * list for the deepest target in scope. A shortcut and its list entry must disappear together,
 * whether through unbind or through the death of the target.
 */
#include "menus/menu/VeltoAccelerator.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>
#include <utility>

// Letters must arrive as capital codes. Function keys are mapped by offset, so 115 becomes
// Qt::Key_F1 + 3, which is F4. A code with no mapping gives an empty sequence, which bind skips.
QKeySequence keySequenceOf(int vk, bool shift, bool ctrl, bool alt) {
    int key = 0;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = vk; // Qt::Key_A.. and Qt::Key_0.. share the ASCII codes
    else if (vk >= 112 && vk <= 135)
        key = Qt::Key_F1 + (vk - 112);
    else {
        switch (vk) {
        case 8:
            key = Qt::Key_Backspace;
            break;
        case 9:
            key = Qt::Key_Tab;
            break;
        case 13:
            key = Qt::Key_Return;
            break;
        case 27:
            key = Qt::Key_Escape;
            break;
        case 32:
            key = Qt::Key_Space;
            break;
        case 33:
            key = Qt::Key_PageUp;
            break;
        case 34:
            key = Qt::Key_PageDown;
            break;
        case 35:
            key = Qt::Key_End;
            break;
        case 36:
            key = Qt::Key_Home;
            break;
        case 37:
            key = Qt::Key_Left;
            break;
        case 38:
            key = Qt::Key_Up;
            break;
        case 39:
            key = Qt::Key_Right;
            break;
        case 40:
            key = Qt::Key_Down;
            break;
        case 45:
            key = Qt::Key_Insert;
            break;
        case 46:
            key = Qt::Key_Delete;
            break;
        default:
            return {};
        }
    }
    int mods = 0;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (ctrl)
        mods |= Qt::ControlModifier;
    if (alt)
        mods |= Qt::AltModifier;
    return QKeySequence(key | mods);
}

VELTOACCELERATORKEYS::VELTOACCELERATORKEYS(const QVector<AcceleratorKey>& keys) {
    for (const AcceleratorKey& k : keys)
        ADDACCELERATOR(k.key, k.id, k.shift, k.ctrl, k.alt);
}

void VELTOACCELERATORKEYS::ADDACCELERATOR(int key, int commandId, bool shift, bool ctrl, bool alt) {
    ACCEL record;
    // A negative id survives the unsigned field, as bind casts it back to int. The key is cut to
    // 16 bits.
    record.cmd = quint32(commandId);
    record.key = quint16(key);
    record.fVirt = FVIRTKEY | (shift ? FSHIFT : 0) | (alt ? FALT : 0) | (ctrl ? FCONTROL : 0);
    m_records.append(record);
}

namespace {

// Every bound key of the program. When one key is bound on several nested
// targets (the shell and a child window inside it), the innermost target that
// holds the focus owns it, as the active child's table wins in an MDI frame.
struct Binding {
    QShortcut* shortcut;
    QPointer<QWidget> target;
    int commandId;
    std::function<void(int)> choose;
};
QList<Binding>& bindings() {
    static QList<Binding> list;
    return list;
}

// A window is in scope while active or while the focus lies inside it; any other widget needs the
// focus on itself or a descendant. isAncestorOf stops at window borders, so focus in a dialog
// opened from the target does not count.
bool inScope(const QWidget* target) {
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (target->isWindow())
        return target == QApplication::activeWindow() || (focus && focus->window() == target);
    return focus && (focus == target || target->isAncestorOf(focus));
}

// Counts the widget itself, so a parentless window has depth 1 and a widget two levels below it
// has 3.
int depthOf(const QWidget* w) {
    int depth = 0;
    for (; w; w = w->parentWidget())
        ++depth;
    return depth;
}

void keyPressed(const QKeySequence& sequence) {
    const Binding* best = nullptr;
    int bestDepth = -1;
    for (const Binding& b : bindings()) {
        if (b.shortcut->key() != sequence || !inScope(b.target))
            continue;
        const int depth = depthOf(b.target);
        // The strict comparison lets the earlier binding win a tie, for example when one table
        // lists the same key twice for a target.
        if (depth > bestDepth) {
            best = &b;
            bestDepth = depth;
        }
    }
    if (best) {
        // Both values are copied first because the command may unbind or rebind, which would
        // remove the entry best points to.
        const auto choose = best->choose;
        const int id = best->commandId;
        choose(id);
    }
}

} // namespace

VELTOACCELERATOR::VELTOACCELERATOR(int resourceId, const QVector<ACCEL>& table)
    : m_resourceId(resourceId), m_table(table) {}

VELTOACCELERATOR::~VELTOACCELERATOR() {
    unbind();
}

void VELTOACCELERATOR::unbind() {
    // The member is emptied before the loop because each delete runs the destroyed handler, which
    // edits m_shortcuts; the local list stays untouched. Removing the binding first means
    // keyPressed cannot meet a deleted shortcut.
    const QList<QShortcut*> shortcuts = std::exchange(m_shortcuts, {});
    for (QShortcut* s : shortcuts) {
        bindings().removeIf([s](const Binding& b) { return b.shortcut == s; });
        delete s;
    }
    m_target = nullptr;
}

void VELTOACCELERATOR::bind(QWidget* target, std::function<void(int)> choose) {
    // An object serves one target at a time, and binding to null simply leaves it unbound.
    unbind();
    if (!target)
        return;
    m_target = target;
    const Qt::ShortcutContext context =
        target->isWindow() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut;
    for (const ACCEL& record : std::as_const(m_table)) {
        const QKeySequence sequence = keySequenceOf(record.key, record.fVirt & FSHIFT,
                                                    record.fVirt & FCONTROL, record.fVirt & FALT);
        if (sequence.isEmpty())
            continue;
        // The target is the parent and deletes the shortcut with itself, unless unbind does so
        // earlier.
        auto* shortcut = new QShortcut(sequence, target);
        shortcut->setContext(context);
        // Holding the key down runs the command once.
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, [sequence] { keyPressed(sequence); });
        // Qt emits this signal instead of activated when several shortcuts match the same key, as
        // with nested targets. Both lead to the same search, so it does not matter which shortcut
        // Qt picks.
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously,
                         [sequence] { keyPressed(sequence); });
        // The shortcut dies with its target; drop its binding then.
        QObject::connect(shortcut, &QObject::destroyed, [shortcut, this] {
            bindings().removeIf([shortcut](const Binding& b) { return b.shortcut == shortcut; });
            m_shortcuts.removeAll(shortcut);
        });
        m_shortcuts.append(shortcut);
        bindings().append({shortcut, target, int(record.cmd), choose});
    }
}
