/*
 * A child window holds a table view and turns a double click in it into an edit command on the
 * window that owns the list. The view passes the click to its VELTODATABROWSE, whose virtual
 * MOUSEBUTTONDOUBLECLICK chooses how far up the owners to look, and editIn calls the edit on the
 * class it recognises.
 */
#include "framework/DataBrowse.h"

#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "framework/DbfFindWindow.h"
#include "framework/DbfPageWindow.h"
#include "framework/SqlFindWindow.h"
#include "framework/SqlPageWindow.h"

TOLVARIN_REGISTER_CLASS(VELTODATABROWSE, QWidget, QWidget)
TOLVARIN_REGISTER_CLASS(VELTODATABROWSEOWNER, VELTODATABROWSE, QWidget)

VELTODATABROWSE::VELTODATABROWSE(QWidget* owner) : QWidget(owner), m_owner(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new VELTODATABROWSE_BROWSER(this);
    layout->addWidget(m_browser);
}

// The first matching cast wins. A null window fails all four casts, so callers may pass an owner
// that is gone and just get false.
bool VELTODATABROWSE::editIn(QObject* window) {
    if (auto* find = qobject_cast<VELTOFINDWINDOW*>(window)) {
        find->EDITBUTTON();
        return true;
    }
    if (auto* page = qobject_cast<VELTOPAGEWINDOW*>(window)) {
        page->EDITBUTTON();
        return true;
    }
    if (auto* find = qobject_cast<VELTOSQLFINDWINDOW*>(window)) {
        find->EDITBUTTON();
        return true;
    }
    if (auto* page = qobject_cast<VELTOSQLPAGEWINDOW*>(window)) {
        page->EDITBUTTON();
        return true;
    }
    return false;
}

// A list answers with its stored owner, anything else with its QObject parent.
QObject* VELTODATABROWSE::ownerOf(QObject* object) {
    if (auto* list = qobject_cast<VELTODATABROWSE*>(object))
        return list->owner();
    return object ? object->parent() : nullptr;
}

void VELTODATABROWSE::MOUSEBUTTONDOUBLECLICK() {
    if (!editIn(m_owner))
        editIn(ownerOf(m_owner));
}

// Goes straight to the second owner; the direct one is not tried.
void VELTODATABROWSEOWNER::MOUSEBUTTONDOUBLECLICK() {
    editIn(ownerOf(owner()));
}

VELTODATABROWSE_BROWSER::VELTODATABROWSE_BROWSER(VELTODATABROWSE* owner)
    : QTableView(owner), m_owner(owner) {
    setEditTriggers(QAbstractItemView::NoEditTriggers); // read-only browsing
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void VELTODATABROWSE_BROWSER::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    m_owner->MOUSEBUTTONDOUBLECLICK();
}
