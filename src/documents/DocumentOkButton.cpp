/*
 * Builds the drop-down of the OK button as an outer menu holding one inner menu with the items. An
 * item carries only the name of its event, which is also the key the hide methods use to delete it
 * again. The registration at the end lets the button be created by class name, with an empty
 * caption and the owner as parent when that is a widget.
 */
#include "documents/DocumentOkButton.h"

#include "core/ClassRegistry.h"
#include "core/Glt.h"

DOCUMENTOKBUTTONPOPUP::DOCUMENTOKBUTTONPOPUP(QObject* owner) : VELTOMENU(owner) {
    auto* items = new VELTOMENU(owner);
    items->ADDITEM(QStringLiteral("OK"), QStringLiteral("OKBUTTON"));
    // The Greek caption starts with the Greek capitals Omicron and Kappa.
    items->ADDITEM(GLT({QStringLiteral("ΟΚ-Ιδιο στον..."), QStringLiteral("OK-Same to..."),
                        QStringLiteral("OK-Same to...")}),
                   QStringLiteral("OKSAMEBUTTON"));
    // The hide methods look for the items in submenus().first(), so this menu has to stay the
    // first one added.
    ADDMENU(QStringLiteral("Dummy"), items);
}

ESCDOCUMENTOKBUTTON::ESCDOCUMENTOKBUTTON(const QString& caption, QWidget* parent)
    : ESCVELTOBUTTON(caption, parent) {
    SETPOPUP(new DOCUMENTOKBUTTONPOPUP(this));
}

void ESCDOCUMENTOKBUTTON::HIDEFOLLOWOPTION() {
    if (POPUP() && !POPUP()->submenus().isEmpty())
        POPUP()->submenus().first()->DELETEITEM(QStringLiteral("OKFOLLOWBUTTON"));
}

void ESCDOCUMENTOKBUTTON::HIDESAMEOPTION() {
    if (POPUP() && !POPUP()->submenus().isEmpty())
        POPUP()->submenus().first()->DELETEITEM(QStringLiteral("OKSAMEBUTTON"));
}

TOLVARIN_REGISTER_CLASS_WITH(ESCDOCUMENTOKBUTTON, ESCVELTOBUTTON, [](QObject* owner) -> QObject* {
    return new ESCDOCUMENTOKBUTTON(QString(), qobject_cast<QWidget*>(owner));
})
