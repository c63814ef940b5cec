/*
 * Turns a live menu or toolbar into lines of text that tests can compare with a written table. The
 * menu is walked recursively, the toolbar in one pass, both in the order of their Qt actions. Each
 * command entry carries an id, and the menu object translates it into the command name, so a line
 * shows what an entry is linked to as well as how it looks.
 */
#include "menus/MenuTestKit.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "menus/menu/VeltoMenu.h"
#include "menus/menu/VeltoToolbarBase.h"

namespace menustest {

namespace {

// The top menu is handed down unchanged, because commands, keys and pictures are looked up there
// by id; only the Qt menu and the indent change.
void dumpEntries(const VELTOMENU& top, const QMenu* menu, const QString& indent, QStringList& out) {
    const auto actions = menu->actions();
    for (const QAction* a : actions) {
        if (a->isSeparator()) {
            out << indent + QStringLiteral("-");
            continue;
        }
        // A submenu has its caption alone on its line, with its entries two spaces deeper.
        if (a->menu()) {
            out << indent + a->text();
            dumpEntries(top, a->menu(), indent + QStringLiteral("  "), out);
            continue;
        }
        const int id = VELTOMENU::itemIdOf(a);
        QString line =
            indent + a->text() + QStringLiteral(" [") + top.GETMETHODBYID(id) + QLatin1Char(']');
        for (const AcceleratorKey& k : top.ACCELERATORKEYS())
            if (k.id == id)
                line += QStringLiteral(" {") +
                        keySequenceOf(k.key, k.shift, k.ctrl, k.alt)
                            .toString(QKeySequence::PortableText) +
                        QLatin1Char('}');
        // Picture number 0 counts as none. A number whose icon is empty gives "#2(no picture)",
        // which cannot equal an expected "#2".
        if (const MenuItemEntry* e = top.registeredItem(id); e && e->image)
            line += QStringLiteral(" #") + QString::number(e->image) +
                    (a->icon().isNull() ? QStringLiteral("(no picture)") : QString());
        if (!a->isEnabled())
            line += QStringLiteral(" (off)");
        out << line;
    }
}

} // namespace

// Starts with an empty indent, so top entries have no leading space.
QStringList dumpMenu(const VELTOMENU& menu) {
    QStringList out;
    dumpEntries(menu, menu.QMENU(), QString(), out);
    return out;
}

QStringList dumpToolbar(const VELTOTOOLBARBASE& toolbar) {
    QStringList out;
    const auto actions = toolbar.toolBar()->actions();
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        QString look;
        // An action shown by another kind of widget leaves the look empty.
        if (auto* b = qobject_cast<QToolButton*>(toolbar.toolBar()->widgetForAction(a))) {
            switch (b->toolButtonStyle()) {
            case Qt::ToolButtonIconOnly:
                look = QStringLiteral("icon");
                break;
            case Qt::ToolButtonTextBesideIcon:
                look = QStringLiteral("beside");
                break;
            case Qt::ToolButtonTextUnderIcon:
                look = QStringLiteral("under");
                break;
            default:
                look = QStringLiteral("text");
                break;
            }
        }
        const int id = a->property("veltoCommandId").toInt();
        QString line = a->text() + QStringLiteral(" | ") + a->toolTip() + QStringLiteral(" | ") +
                       toolbar.OLINKEDMENU()->GETMETHODBYID(id) + QStringLiteral(" | ") + look;
        if (!a->isEnabled())
            line += QStringLiteral(" (off)");
        out << line;
    }
    return out;
}

} // namespace menustest
