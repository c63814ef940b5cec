#include "menus/controls/TreeAndListViews.h"

#include <QDialog>
#include <QKeyEvent>

#include "gui/ProgramIcons.h"

namespace {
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

int VELTOTREEVIEW::pictureOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPictureRole).toInt() : 0;
}

void VELTOTREEVIEW::setPicture(QTreeWidgetItem* item, int picture) {
    if (!item)
        return;
    item->setData(0, kPictureRole, picture);
    item->setIcon(0, picture == BOOK02 ? QIcon(::BOOK02()) : QIcon(::BOOK01()));
}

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
