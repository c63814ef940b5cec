// The popups of the categories window's lists and of its list of chosen
// rows. Each level's popup is one top entry holding the sub-menu of its
// commands (SHOWASPOPUPOLD shows that sub-menu); a command goes by its event
// name to the window that owns the list (NEWDATA1, DELALLDATA2, SELECTLEVEL3,
// TRIGGERREPORTBYCODE1, DESELECTITEM ...).
//
// The level captions follow the application id: the product categories,
// sub-categories and products of edition 3, the continents, countries and
// cities of edition 4, and none in any other edition (this one included);
// the print choices of level 1 and the deselect commands are captioned in
// every edition.
#pragma once

#include "menus/menu/VeltoMenu.h"

// "Αποεπιλογή" (DESELECTITEM) and "Αποεπιλογή Ολων" (DESELECTALLITEMS).
class VELTOCATEGWINLVPOPUP : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOCATEGWINLVPOPUP(QObject* owner);
};

// The print choices of level 1: by code, by description.
class VELTOCATEGWINPOPUP1PRINT : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOCATEGWINPOPUP1PRINT(QObject* owner);
};

// Level 1: new, edit, delete, delete with the lower levels, select (select
// mode), and the print choices unless the list is empty.
class VELTOCATEGWINPOPUP1 : public VELTOMENU {
    Q_OBJECT
public:
    VELTOCATEGWINPOPUP1(QObject* owner, bool selectMode, bool empty);
};

// Level 2: new, edit, delete, delete with the lower level, select, print.
class VELTOCATEGWINPOPUP2 : public VELTOMENU {
    Q_OBJECT
public:
    VELTOCATEGWINPOPUP2(QObject* owner, bool selectMode, bool empty);
};

// Level 3: new, edit, delete, select, print.
class VELTOCATEGWINPOPUP3 : public VELTOMENU {
    Q_OBJECT
public:
    VELTOCATEGWINPOPUP3(QObject* owner, bool selectMode, bool empty);
};
