// The photo menu of the media viewer's popup for the photos of a property:
// the numbers 1 to 10, the numbers 11 to 50 in four submenus (SQL storage
// only), the three numbering commands and, with the upload items, the two
// upload-status commands. Each item runs the viewer's command of its event
// name.
#pragma once

#include <QMenu>

class VELTOMEDIAVIEWERWINDOW;

// Appends the photo menu to `menu`; the submenus belong to `owner`'s commands.
void DOMERIKO_MENU_PHOTOS_MAIN(QMenu* menu, VELTOMEDIAVIEWERWINDOW* owner, bool uploadItems);

// Ten numbers of a photo, from `first` on; all disabled with `disable`.
class PhotoNumbersSubmenu : public QMenu {
    Q_OBJECT
protected:
    PhotoNumbersSubmenu(VELTOMEDIAVIEWERWINDOW* owner, int first, bool disable);
};

class DOMERIKO_SUBMENU_PHOTOS_11_20 : public PhotoNumbersSubmenu {
    Q_OBJECT
public:
    explicit DOMERIKO_SUBMENU_PHOTOS_11_20(VELTOMEDIAVIEWERWINDOW* owner, bool disable = false)
        : PhotoNumbersSubmenu(owner, 11, disable) {}
};

class DOMERIKO_SUBMENU_PHOTOS_21_30 : public PhotoNumbersSubmenu {
    Q_OBJECT
public:
    explicit DOMERIKO_SUBMENU_PHOTOS_21_30(VELTOMEDIAVIEWERWINDOW* owner, bool disable = false)
        : PhotoNumbersSubmenu(owner, 21, disable) {}
};

class DOMERIKO_SUBMENU_PHOTOS_31_40 : public PhotoNumbersSubmenu {
    Q_OBJECT
public:
    explicit DOMERIKO_SUBMENU_PHOTOS_31_40(VELTOMEDIAVIEWERWINDOW* owner, bool disable = false)
        : PhotoNumbersSubmenu(owner, 31, disable) {}
};

class DOMERIKO_SUBMENU_PHOTOS_41_50 : public PhotoNumbersSubmenu {
    Q_OBJECT
public:
    explicit DOMERIKO_SUBMENU_PHOTOS_41_50(VELTOMEDIAVIEWERWINDOW* owner, bool disable = false)
        : PhotoNumbersSubmenu(owner, 41, disable) {}
};
