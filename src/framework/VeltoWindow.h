// The base of the program's data windows: an MDI child whose body holds the
// controls the concrete window declares (ControlTable), an optional row of tab
// pages and a row of buttons. It opens at its designed size inside the work
// area (a window that keeps its geometry may ask for a share of the area at
// the first opening of its class), has no maximize box ("Max" of the Edit
// menu fills the area instead), and turns the frame's close box and Escape
// into one close protocol: QUERYCLOSE may refuse, CLOSE does the work.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "framework/AllControlsSwitch.h"
#include "framework/ControlTable.h"
#include "framework/LastUpdateInfo.h"
#include "framework/TempDbfNames.h"
#include "framework/VeltoTabWidget.h"
#include "grid/GridEvents.h"
#include "menus/menu/DataWindowMenu.h"

class QFormLayout;
class QHBoxLayout;
class QMdiArea;
class QPushButton;
class QVBoxLayout;
class MenuBarLock;
class ModalMessageFilter;
class ModalSiblingLock;

class VELTOWINDOW : public QMdiSubWindow,
                    public GridEventOwner,
                    public DataWindowMenuSource,
                    public DataWindowControls {
    Q_OBJECT
    Q_INTERFACES(DataWindowMenuSource)
public:
    explicit VELTOWINDOW(QWidget* owner = nullptr);
    ~VELTOWINDOW() override;

    // The window's menu, which the shell shows while the window is active; a
    // window sets it in its post-initialisation (setMENU), none by default.
    QPointer<VELTOMENU> MENU;
    // Takes the menu over (it goes with the window) and binds its keys here.
    void setMENU(VELTOMENU* menu);
    // The user highlighted an item of the window's menu (or of its
    // sub-menus): its event name is kept in SMENUITEMSELECTED.
    virtual void MENUSELECT(const QString& itemName) { SMENUITEMSELECTED = itemName; }
    QString SMENUITEMSELECTED;
    // Every control gets the 8-point "Microsoft Sans Serif" (the nearest face
    // the system has), bold where it was bold.
    void SETMULTILINGUALFONT();
    // The kind of the window's class: VELTOSQLFINDWINDOW, VELTOSQLMAINWINDOW,
    // VELTOFINDWINDOW, VELTOMAINWINDOW, else VELTOWINDOW.
    QString windowKind() const override;
    VELTOMENU* windowMenu() const override;

    // Builds the declared controls into the form.
    void declareControls(const QList<ControlSpec>& specs);
    QWidget* control(const QString& name) const { return m_controls.widget(name); }
    ControlTable& controls() { return m_controls; }
    // A push button in the window's button row, wired to `slot`.
    QPushButton* addButton(const QString& name, const QStringList& caption, std::function<void()> slot);
    // The tab control of the pages, made on first use.
    VeltoTabWidget* tabs();

    // The size the window is designed at when nothing gave it one: what its
    // controls ask for, wide enough to show every tab of its pages, every
    // button of its toolbars and every column of its grids.
    QSize designedSize() const;
    // A window never shows its controls squeezed below the size their fonts
    // need (letters cut at the top and bottom): when its body needs more room
    // than it has (a page made after the window opened, a page taller than
    // the one it opened on), it grows, within its work area, and is not made
    // smaller than that again. SHOW calls it, and so does every new layout of
    // the body while the window is shown.
    void keepRoomForControls();
    // Asks for a first size as shares of the work area (both above 0;
    // anything else clears the request), centred there: applied when the
    // class opens for the first time and keeps its geometry.
    void SETPERCENTDIMENSIONS(int widthPercent, int heightPercent);
    // The program's usual shares, 93 % by 75 %.
    void SETPERCENTDIMENSIONSDEFAULT() { SETPERCENTDIMENSIONS(93, 75); }
    int NWINDOWPERCENTWIDTH = 0;
    int NWINDOWPERCENTHEIGHT = 0;
    bool LWINDOWPERCENTACTIVE = false;

    bool LOPENASMODAL = false;

    // Hooks of the close protocol.
    virtual bool QUERYCLOSE() { return true; }
    virtual void CLOSE() {}

    // The window's placement as text: "flags,show,minX,minY,maxX,maxY,left,top,right,bottom".
    QString PLACEMENT() const;
    // Restores a placement text; anything but ten numbers shows the window centred.
    void setPLACEMENT(const QString& placement);

    // Commands of the editor popups and of the toolbar's settings popup; a
    // window overrides any of them (DataWindowCommands.cpp).
public Q_SLOTS:
    // The practice's ready comments into the memo that has the focus, at the
    // place its popup recorded (the memo popup's "Ενθεση Σχολίων").
    virtual void SXOLIOBUTTON();
    // On the rich edit that has the focus.
    virtual void FONTBUTTON();
    virtual void BULLETBUTTON();
    virtual void NUMBERBUTTON();
    virtual void ALIGNLEFT();
    virtual void ALIGNCENTER();
    virtual void ALIGNRIGHT();
    // On the editor whose popup sent the command.
    virtual void TEXTEDITOR_SUGGEST(QObject* control);
    virtual void TEXTEDITOR_FONT(QObject* control);
    virtual void TEXTEDITOR_OPENEDITOR(QObject* control);
    virtual void TEXTEDITOR_BULLET_WITH(QObject* control);
    virtual void TEXTEDITOR_BULLET_WITHOUT(QObject* control);
    virtual void TEXTEDITOR_UNDO(QObject* control);
    virtual void TEXTEDITOR_CUT(QObject* control);
    virtual void TEXTEDITOR_COPY(QObject* control);
    virtual void TEXTEDITOR_PASTE(QObject* control);
    virtual void TEXTEDITOR_ALIGNLEFT(QObject* control);
    virtual void TEXTEDITOR_ALIGNCENTER(QObject* control);
    virtual void TEXTEDITOR_ALIGNRIGHT(QObject* control);
    // The view styles of the window's toolbar.
    virtual void CHILD_LARGEICONS();
    virtual void CHILD_TEXTBELLOWICONS();
    virtual void CHILD_TEXTRIGHTICONS();
    virtual void ___CUSTOMIZE();
    // "Max" fills the work area (the window has no maximize box); "Min"
    // gives the window its designed size again, its top-left corner kept.
    void MAXIMIZEBUTTON();
    void MINIMIZEBUTTON();
    // The record's last change, from ALASTUPDATEINFORMATION (nothing when empty).
    virtual void SHOWLASTUPDATEINFO();
    // The Edit menu's clipboard commands, on the window's control that has
    // the focus (an edit of any kind; anything else is left alone).
    void CUT();
    void COPY();
    void PASTE();

public:
    // --- geometry per class, modal use, owner notices (VeltoWindowBase.cpp)
    bool LSAVEPOSITIONANDDIMENSION = false; // keep place and size in the settings
    int NORIGINAL_WIDTH = 0;                // designed size, the minimum size
    int NORIGINAL_HEIGHT = 0;
    bool LMODALMODE = false;
    TempDbfNames tempDbf;                   // CTEMPDBFFULLNAME, CTEMPCDXFULLNAME ...
    LastUpdateInfo ALASTUPDATEINFORMATION;  // who changed the record last

    // The settings key of the window: its class name in upper case.
    QString windowClassName() const;
    void GETORIGINALWINDOWMETRICS();
    void REGISTRYCONTROLOPEN();
    void REGISTRYCONTROLCLOSE();
    // Shows the window: the geometry kept for its class, no maximize box,
    // the last-update item greyed while there is nothing to show; with
    // LOPENASMODAL it returns only when the window is gone, the windows
    // beside it disabled meanwhile.
    void SHOW();
    // The window this one was opened from: it is active again when this one closes.
    void setOpener(QMdiSubWindow* opener);
    void SETMODAL() { SETMODALPROPERTIES(true); }
    // Greys the items of the shell's menu bar while the window runs modally;
    // they come back when it is gone.
    void DISABLEMENU();
    // Disables (true) or enables again (false) the windows beside this one;
    // only those it disabled are enabled again.
    void SETMODALPROPERTIES(bool modal);
    bool ISWINDOWMISPLACED() const;
    void CONTROLPASTEACTION() { PASTE(); }
    void GETUNIQUETEMPDBFINFO(const QString& folder, const QString& baseName);
    // Owner notices after the record was saved or the editing given up; the
    // owner is told only while it still exists.
    using OwnerNotice = std::function<void(VELTOWINDOW*)>;
    void setPostSaveNotice(QObject* owner, OwnerNotice notice);
    void setPostCancelNotice(QObject* owner, OwnerNotice notice);
    // The same by a method of the owner (a slot or Q_INVOKABLE, letter case
    // ignored, taking the closing window as QObject*, QWidget* or
    // VELTOWINDOW*, or nothing): called when the owner is a live window that
    // has it.
    QPointer<QObject> OPOSTSAVEOWNER;
    QString SPOSTSAVEMETHOD;
    QPointer<QObject> OPOSTCANCELOWNER;
    QString SPOSTCANCELMETHOD;
    void POSTSAVEEXTERNAL();
    void POSTCANCELEXTERNAL();
    // Fills ALASTUPDATEINFORMATION; SHOW calls it first.
    virtual void PREPARELASTUPDATEINFOARRAY() {}
    // Reads the fields of the window's current record (none in the base).
    virtual RecordFieldReader recordFieldReader() { return {}; }

    // --- what every data window does with its controls (VeltoWindowBase.cpp)
    // Called when a control of the window gains or loses the focus; the base
    // refuses a date outside 01-01-1753 .. 31-12-7900 on leaving its edit,
    // with a message, keeping the entry. A window overrides it and calls it.
    virtual void EDITFOCUSCHANGE(QWidget* control, bool gained);
    // The first enabled edit or combo box of the declared controls gets the focus.
    void SETINITIALFOCUS();
    // Every declared control read-only (view mode), and those of the data
    // windows nested in this one; enabling gives back what disabling found.
    void ENABLEALLCONTROLS() override;
    void DISABLEALLCONTROLS() override;
    bool AREANYVALUES() const { return m_controls.anyValues(); }
    // The OK and Cancel buttons show their pictures instead of captions.
    void SETVELTOBUTTONS();

    // --- tab pages described by rows: TABSETINFO fills ATABINFO, TABACTIVATE
    // builds the tab control. A row's page is made at opening when it asks
    // (or, with LTABCREATEFIRST, for the first row), else when its tab is
    // selected; a lazy page, and one whose row asks to be recreated, is
    // dropped again when its tab is left, unless its row asks to keep it once
    // made (a page of the window's own row, whose entries stay until saved).
    struct TabInfoRow {
        QString name;
        QStringList caption;
        bool createAtOpen = false;
        VeltoTabWidget::PageFactory factory;
        std::function<void(QWidget* page)> made;
        bool recreate = false;
        bool keepOnceMade = false;
    };
    QList<TabInfoRow> ATABINFO;
    bool LTABCREATEFIRST = false;
    virtual void TABSETINFO() {}
    void TABACTIVATE();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QMdiArea* workArea() const;

    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QFormLayout* m_form = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    ControlTable m_controls;
    AllControlsSwitch m_allControls;
    VeltoTabWidget* m_tabs = nullptr;

private:
    void leaveOnClose();
    void returnToOpener();
    void buttonsLastInTabOrder();
    bool m_closing = false;
    QPointer<QMdiSubWindow> m_opener;
    QPointer<QObject> m_focusWatch;
    std::unique_ptr<ModalSiblingLock> m_openLock; // LOPENASMODAL
    std::unique_ptr<ModalMessageFilter> m_openFilter;
    std::unique_ptr<MenuBarLock> m_menuLock;
    std::unique_ptr<ModalSiblingLock> m_modeLock; // SETMODALPROPERTIES
    QPointer<QObject> m_postSaveOwner;
    QPointer<QObject> m_postCancelOwner;
    OwnerNotice m_postSave;
    OwnerNotice m_postCancel;
};

// A data window that always runs modally: its SHOW returns when it is gone,
// the windows beside it disabled and the shell's menu greyed meanwhile.
class VELTOMODALDATAWINDOW : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit VELTOMODALDATAWINDOW(QWidget* owner = nullptr) : VELTOWINDOW(owner) { LOPENASMODAL = true; }
};

// Where the n-th data window opens inside a work area of `area` size at the
// given size: the first centred, later ones cascaded from the top left,
// never past the right or bottom edge.
QRect dataWindowPlacement(const QSize& area, const QSize& size, int index);

// The work area's order of windows: closing one returns to the one active
// before it; activating one never maximises it.
void keepWorkAreaOrder(QMdiArea* area);

// Shows a data window beside `owner`: in the owner's work area (the owner is an
// MDI area or a window inside one) at its first size, else as a window of its own.
void showDataWindow(VELTOWINDOW* window, QWidget* owner);
