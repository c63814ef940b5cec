// A product-neutral pair of main-window menus (Files, Reports, Edit, Windows,
// Various with a record toolbar; Files, Reports, Various without), for a
// product that has no menus of its own. Each class offers PREPARECUSTOMITEMS
// for a product's own items.
#pragma once

#include "menus/menu/SimpleToolbar.h"
#include "menus/menu/VeltoMenu.h"

class VELTOBASEMENUFILES : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOBASEMENUFILES(QObject* owner = nullptr);
};

// Empty unless a product fills it.
class VELTOBASEMENUREPORTS : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOBASEMENUREPORTS(QObject* owner = nullptr);
};

class VELTOBASEMENUEDIT : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOBASEMENUEDIT(QObject* owner = nullptr);
};

// Under its English caption "Windows" it lists the open child windows.
class VELTOBASEMENUWINDOWS : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOBASEMENUWINDOWS(QObject* owner = nullptr);
};

class VELTOBASEMENUVARIOUS : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOBASEMENUVARIOUS(QObject* owner = nullptr);
};

class VELTOBASESTANDARDMENUTOOLBAR : public VELTOTOOLBAR {
    Q_OBJECT
public:
    VELTOBASESTANDARDMENUTOOLBAR(QWidget* owner, VELTOMENU* menu);
};

class VELTOBASESTANDARDSHELLMENU : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOBASESTANDARDSHELLMENU(QWidget* owner);
};

class VELTOBASEEMPTYSHELLMENU : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOBASEEMPTYSHELLMENU(QWidget* owner);
};
