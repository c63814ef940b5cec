// Base class of the program's toolbars: one band of buttons whose commands are
// the items of the same event name in the linked menu, operations on a button
// by event name or id, a memory of disabled buttons that survives a rebuild,
// the settings popup (large icons, text, text to the right) and the saved
// layout per toolbar class under "<program key>\VeltoToolBars\<class>":
// "ToolBarName" (the class) and "ToolBarDefinition" (two letters T/F: large
// icons, text shown).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

#include "menus/menu/RebarToolbar.h"
#include "menus/menu/ToolbarConfig.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolButton;
#include <QToolBar>
class QWidget;
class VELTOMENU;

class VELTOTOOLBARBASE : public SETOOLBAR {
    Q_OBJECT
public:
    ~VELTOTOOLBARBASE() override;

    // The Qt toolbar that shows the band.
    QToolBar* toolBar() const { return m_bar; }
    // Class name of the toolbar object; names its saved layout.
    QString className() const;
    // "<program key>\VeltoToolBars" and this class's key below it.
    static QString layoutsKey();
    QString registryKey() const;
    // The layout reset: deletes every toolbar class key; true when all went.
    static bool DELETESAVEDLAYOUTS();

    VELTOTOOLBARCONFIG* OCONFIG() const { return m_config.get(); }
    VELTOMENU* OCONTEXT() const { return m_context; }
    VELTOMENU* OLINKEDMENU() const;

    int NBUTTONWIDTH = 120;
    QString STOOLBARNAME;
    bool LTREATDISABLED = true;
    QVector<int> ADISABLEDITEMS;
    QString SMETHOD_LARGEICONS;
    QString SMETHOD_TEXTBELLOWICONS;
    QString SMETHOD_TEXTRIGHTICONS;

    void CHECKUNCHECKPOPUPITEM(const QString& event, bool check);
    bool LOADCONFIGFROMREGISTRY();
    void SAVECONFIGTOREGISTRY();

    // An item is an event name or a menu item id.
    void DELETEITEM(const QVariant& item);
    void DISABLEITEM(const QVariant& item);
    void ENABLEITEM(const QVariant& item);
    void HIDEITEM(const QVariant& item);
    void SHOWITEM(const QVariant& item);
    void REFRESH();
    void SETTEXTTORIGHT();
    void DISABLEDREFRESH();
    void SETCHECK(const QString& event, bool check);
    void ONTOOLBARCHANGE();
    // Attaches the configuration to the band and fills it, with the
    // arrangement the user saved for this toolbar class when there is one;
    // no configuration detaches the band's (it can no longer be customised).
    void SETCONFIGURATION(const QString& band, VELTOTOOLBARCONFIG* config);
    // The name of the toolbar's own band.
    QString mainBand() const;
    // Drop-down buttons. The button is an event name (through the linked
    // menu) or a command id. With a menu, the button gets an arrow that opens
    // the sub-menu of the menu at `position` (1-based; 0 the first); with an
    // event name, the arrow sends that command; with neither, the button is
    // plain again. Choices of a menu without owner or host window go to this
    // toolbar's owner window. The band is named (empty: the toolbar's own).
    void SETDROPDOWN(const QVariant& button, VELTOMENU* menu, int position = 0,
                     const QString& band = {});
    void SETDROPDOWN(const QVariant& button, const QString& event, const QString& band = {});
    void CLEARDROPDOWN(const QVariant& button, const QString& band = {});
    // Shows sub-menu `position` (1-based; 0 the first) of the menu, or the
    // given popup, below the button of a command id, left-aligned with it,
    // the button drawn pressed until it closes. Nothing without the button.
    void SHOWBUTTONMENU(int commandId, VELTOMENU* menu, int position = 0, const QString& band = {},
                        QMenu* popup = nullptr);
    // Command table: id -> event name (a later entry of the same id wins).
    void ADDCOMMAND(int id, const QString& event);
    // Finds the event name of a command id the window's menu does not know
    // (command table, then the drop-down menus, then the settings popup) and
    // sends it to the window; true when a name was found.
    bool COMMANDEVENT(int id, QObject* window);

    // A menu-bar band: a new, empty band holding a menu bar (Alt, arrows
    // and Esc move between its entries as in a window's menu bar), placed
    // before band `position` (0: last), with the chevron when asked. False
    // when the owner is no main window.
    bool ADDMENUBAR(bool chevron = false, int position = 0,
                    const QString& name = QStringLiteral("MENUBAR"));
    // Fills a menu-bar band (the first one without a name) with the menu's
    // top entries: entry j with a caption gets command id 100 * k + n (k the
    // band's place among the menu bars, n counting captions only) and opens
    // sub-menu j. Earlier drop-downs of the band are dropped. The owner
    // window takes the menu's keys when it has none. False without such a band.
    bool SETMENUBAR(VELTOMENU* menu, const QString& name = {});
    // ADDMENUBAR() and SETMENUBAR(menu) in one: the band, null when none.
    QToolBar* ADDMENUBAR(VELTOMENU* menu);
    // The command id of a menu-bar entry (0 when none) and back.
    int menuBarCommandId(const QAction* entry) const;
    QAction* menuBarEntry(int commandId) const;

    // The layout value of a window's top area: see SETOOLBAR. Triples of
    // unknown band ids are ignored.
    using SETOOLBAR::LAYOUT;
    using SETOOLBAR::SETLAYOUT;

    // The customise dialog (also a double click on the band): the arrangement
    // chosen there is shown and saved as "ToolBarButtons" under the class key;
    // the default arrangement removes the saved one.
    void CONFIGURE(const QString& band = {});
    // The saved arrangement: button numbers (0 a separator); none when unsaved.
    std::optional<QVector<int>> savedArrangement() const;

    // The commands of the settings popup, as the owner windows carry them out;
    // used when the owner window has no operation of the popup's event name.
    void LARGEICONSCOMMAND();
    void TEXTBELLOWICONSCOMMAND();
    void TEXTRIGHTICONSCOMMAND();

    // Shows the band on a window that took the toolbar over with its menu.
    void showOn(QMainWindow* window);
    // {command id, picture number} of each shown button, in button order
    // (separators left out); owner-drawn menus take their pictures from it.
    QVector<QPair<int, int>> BUTTONS() const;
    // A logical true enables (checks) the button of an item, anything else
    // disables (unchecks) it; the toolbar.
    VELTOTOOLBARBASE* SETENABLESTATE(const QVariant& item, const QVariant& flag = {});
    VELTOTOOLBARBASE* SETCHECKSTATE(const QVariant& item, const QVariant& flag = {});
    // The action of the shown button of a command id; null when none.
    QAction* buttonAction(int commandId) const;
    // What carries out a button's command (its linked menu's item of that
    // id, offered to the owner window and then the menu's host window, as a
    // click does); null when nothing does, or when the id is no item.
    QObject* BUTTONHOLDER(int commandId) const;

    // Called by the configuration.
    void fillBand(const QVector<int>& definition);
    void applyButtonLook();

protected:
    VELTOTOOLBARBASE(QWidget* owner, VELTOMENU* linkedMenu);
    // Creates the band and runs POSTCREATE; the most derived constructor calls it.
    void CREATE();
    virtual void POSTCREATE(std::optional<int> width = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void bandDeleted(const QString& name) override;

private:
    struct DropDown {
        int commandId = 0;
        QString band;
        QPointer<VELTOMENU> menu;
        QString event;
        int position = 0;
    };
    void applyDropDown(QAction* action);
    QMenu* dropDownMenu(const DropDown& d) const;
    void storeDropDown(const DropDown& d);
    void fillMenuBar(QToolBar* band, int k, VELTOMENU* menu);
    QToolButton* buttonWidget(int commandId, const QString& band) const;
    void saveArrangement(const QVector<int>& definition);
    void runButton(int commandId);
    void runPopupCommand(const QString& event);
    bool isShellKind() const;
    friend class ToolbarPopupItems;

    QPointer<VELTOMENU> m_linkedMenu;
    QPointer<QToolBar> m_bar;
    std::unique_ptr<VELTOTOOLBARCONFIG> m_config;
    VELTOMENU* m_context = nullptr; // the settings popup, a child of this object
    QVector<QAction*> m_buttonActions;
    QVector<DropDown> m_dropDowns;
    QVector<QPair<int, QString>> m_commands;
    struct MenuBarEntry {
        int commandId;
        QPointer<QAction> action;
        QPointer<QToolBar> band;
    };
    QVector<MenuBarEntry> m_menuBarEntries;
};
