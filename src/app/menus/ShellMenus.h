// The menus of the main window and of the data windows: the main window's own
// menu (Files, Reports, Various, Help), the data windows' menu (Files, Reports,
// Edit, Windows, Various, Help) that also creates the window's toolbar, and
// their sub-menus. Each is complete when its constructor returns.
#pragma once

#include <QList>
#include <QPair>

#include "menus/menu/VeltoMenu.h"

class VELTOMENUFILES : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOMENUFILES(QObject* owner = nullptr);
    void POSTINIT() override;
};

// Code tables of the edition ("Βοηθητικά Αρχεία").
class MENUHELPFILES : public VELTOMENU {
    Q_OBJECT
public:
    explicit MENUHELPFILES(QObject* owner = nullptr);
};

class VELTOMENUREPORTS : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOMENUREPORTS(QObject* owner = nullptr);
};

class VELTOMENUEDIT : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOMENUEDIT(QObject* owner = nullptr);
    void POSTINIT() override;
};

class VELTOMENUWINDOWS : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOMENUWINDOWS(QObject* owner = nullptr);
};

class VELTOMENUVARIOUS : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOMENUVARIOUS(QObject* owner = nullptr);
    void POSTINIT() override;
};

// Help entities: pairs {item text, event name}.
using HelpEntities = QList<QPair<QString, QString>>;

class VELTOMENUHELPENTITIES : public VELTOMENU {
    Q_OBJECT
public:
    VELTOMENUHELPENTITIES(QObject* owner, const HelpEntities& entities);
};

class VELTOMENUONLINESUPPORT : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOMENUONLINESUPPORT(QObject* owner = nullptr);
};

class VELTOMENUHELP : public VELTOMENU {
    Q_OBJECT
public:
    // The application object of this edition offers no help entities.
    explicit VELTOMENUHELP(QObject* owner = nullptr, const HelpEntities& entities = {});
};

// The main window's own menu, shown while no child window is active.
class VELTOEMPTYSHELLMENU : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOEMPTYSHELLMENU(QObject* owner = nullptr);
};

// A data window's menu; creates the window's toolbar unless told not to.
class VELTOSTANDARDSHELLMENU : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOSTANDARDSHELLMENU(QObject* owner = nullptr, bool createToolbar = true);
};

class EMPTYSHELLMENU : public VELTOEMPTYSHELLMENU {
    Q_OBJECT
public:
    using VELTOEMPTYSHELLMENU::VELTOEMPTYSHELLMENU;
};

// What the main window creates for itself.
class CUSTOMEMPTYSHELLMENU : public EMPTYSHELLMENU {
    Q_OBJECT
public:
    using EMPTYSHELLMENU::EMPTYSHELLMENU;
};

class STANDARDMENU : public VELTOSTANDARDSHELLMENU {
    Q_OBJECT
public:
    using VELTOSTANDARDSHELLMENU::VELTOSTANDARDSHELLMENU;
};

// What the record and find windows create, with three groups to grey out.
class CUSTOMSTANDARDMENU : public STANDARDMENU {
    Q_OBJECT
public:
    using STANDARDMENU::STANDARDMENU;
    // The windows, which do not name this class, grey the same groups out
    // through framework/StandardMenu.h.
    void DISABLEEDITITEMONLY();
    void DISABLEEDITITEMS();
    void DISABLEMOVEITEMS();
};

// Greys out the edit commands of the window's menu and, while the window makes
// a new record (its property nUserAction is 1), the record movement too.
void DISABLESTDMENUITEMS(QWidget* window);
