// A list view on which Escape cancels the owner dialog, and a tree view with
// lines, buttons and book pictures that expands or collapses a whole subtree.
#pragma once

#include <QListWidget>
#include <QTreeWidget>

class VELTOLISTVIEW : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class VELTOTREEVIEW : public QTreeWidget {
    Q_OBJECT
public:
    explicit VELTOTREEVIEW(QWidget* owner = nullptr);

    // Picture numbers: 1 the closed book (after a collapse), 2 the open one.
    static constexpr int BOOK01 = 1;
    static constexpr int BOOK02 = 2;

    // Expands or collapses the item (null: the selected item, else the first
    // top-level item) and every item below it, each getting the open or
    // closed book.
    void EXPANDCOLLAPSEALLCHILDS(bool expand, QTreeWidgetItem* item = nullptr);
public Q_SLOTS:
    void EXPANDALL() { EXPANDCOLLAPSEALLCHILDS(true); }
    void COLLAPSEALL() { EXPANDCOLLAPSEALLCHILDS(false); }

public:
    // The picture number an item shows (0 before any expand or collapse).
    static int pictureOf(const QTreeWidgetItem* item);
    // Gives the item picture 1 (closed book) or 2 (open book).
    static void setPicture(QTreeWidgetItem* item, int picture);

protected:
    // Return on a branch opens it, or closes it when open; on a leaf it is a
    // double click where the owner listens to double clicks, so the key
    // chooses what the mouse would choose and never reaches a dialog's
    // default button instead.
    void keyPressEvent(QKeyEvent* event) override;
};
