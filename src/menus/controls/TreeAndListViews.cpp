/*
 * Gives a list and a tree their keyboard behaviour inside dialogs, and the tree its book pictures.
 * Keys the two classes do not handle themselves go on to the Qt base class. The tree keeps each
 * item's picture number in the item itself, beside the icon, so it can be read back later.
 */
#include "menus/controls/TreeAndListViews.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMetaMethod>

#include "gui/ProgramIcons.h"

namespace {
// Owners storing their own data in column 0 must use another role, or they overwrite the picture
// number.
constexpr int kPictureRole = Qt::UserRole + 77;
} // namespace

void VELTOLISTVIEW::keyPressEvent(QKeyEvent* event) {
    // Escape is the owner's Cancel; every other key is the list's own.
    if (event->key() == Qt::Key_Escape) {
        if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->reject();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

VELTOTREEVIEW::VELTOTREEVIEW(QWidget* owner) : QTreeWidget(owner) {
    setHeaderHidden(true);
    setRootIsDecorated(true); // buttons and lines at the root
    setItemsExpandable(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
}

void VELTOTREEVIEW::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QTreeWidgetItem* item = currentItem();
    // Enter on the numeric keypad carries the keypad modifier, so that one is disregarded;
    // Ctrl+Return and the like stay with the base class.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) || !item) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    if (item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        event->accept();
        return;
    }
    // QTreeWidget itself listens to doubleClicked and turns it into
    // itemDoubleClicked, which is what an owner listens to.
    if (!isSignalConnected(QMetaMethod::fromSignal(&QTreeWidget::itemDoubleClicked))) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT doubleClicked(currentIndex()); // may end the window: nothing may follow
}

int VELTOTREEVIEW::pictureOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPictureRole).toInt() : 0;
}

void VELTOTREEVIEW::setPicture(QTreeWidgetItem* item, int picture) {
    if (!item)
        return;
    item->setData(0, kPictureRole, picture);
    // The leading :: reaches the global icon functions, which the class constants of the same name
    // hide. A number other than 2 is stored as given but shows the closed book.
    item->setIcon(0, picture == BOOK02 ? QIcon(::BOOK02()) : QIcon(::BOOK01()));
}

// The recursion passes real children, so the search for a default item happens only in the
// outermost call. An empty tree changes nothing.
void VELTOTREEVIEW::EXPANDCOLLAPSEALLCHILDS(bool expand, QTreeWidgetItem* item) {
    if (!item)
        item = currentItem();
    if (!item)
        item = topLevelItem(0);
    if (!item)
        return;
    item->setExpanded(expand);
    setPicture(item, expand ? BOOK02 : BOOK01);
    for (int i = 0; i < item->childCount(); ++i)
        EXPANDCOLLAPSEALLCHILDS(expand, item->child(i));
}
