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

#include "menus/toolbar/ToolbarConfig.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
#include <QToolBar>
class QWidget;
class VELTOMENU;

class VELTOTOOLBARBASE : public QObject {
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
    QWidget* OOWNERWINDOW() const { return m_owner; }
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
    // arrangement the user saved for this toolbar class when there is one.
    void SETCONFIGURATION(const QString& band, VELTOTOOLBARCONFIG* config);
    // Drop-down buttons. The button is an event name (through the linked
    // menu) or a command id. With a menu, the button gets an arrow that opens
    // the sub-menu of the menu at `position` (1-based; 0 the first); with an
    // event name, the arrow sends that command; with neither, the button is
    // plain again. Choices of a menu without owner or host window go to this
    // toolbar's owner window.
    void SETDROPDOWN(const QVariant& button, VELTOMENU* menu, int position = 0);
    void SETDROPDOWN(const QVariant& button, const QString& event);
    void CLEARDROPDOWN(const QVariant& button);
    // Command table: id -> event name (a later entry of the same id wins).
    void ADDCOMMAND(int id, const QString& event);
    // Finds the event name of a command id the window's menu does not know
    // (command table, then the drop-down menus, then the settings popup) and
    // sends it to the window; true when a name was found.
    bool COMMANDEVENT(int id, QObject* window);

    // A menu-bar band: a new band on the owner window holding a menu bar
    // with the menu's top entries (Alt, arrows and Esc move between them as
    // in a window's menu bar). Null when the owner is no main window.
    QToolBar* ADDMENUBAR(VELTOMENU* menu);

    // The band layout of a window's top toolbar area, as flat triples
    // {band id, width, style bits (0x1 starts a new row, 0x8 hidden)} in the
    // bands' order. Applying one moves the known bands into its order, sets
    // rows and visibility; triples of unknown band ids are ignored.
    static QVector<int> LAYOUT(QMainWindow* window);
    static void SETLAYOUT(QMainWindow* window, const QVector<int>& layout);
    // The id of a band (given when the band is made, never reused).
    static int bandId(const QToolBar* band);

    // The customise dialog (also a double click on the band): the arrangement
    // chosen there is shown and saved as "ToolBarButtons" under the class key;
    // the default arrangement removes the saved one.
    void CONFIGURE();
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

private:
    struct DropDown {
        int commandId = 0;
        QPointer<VELTOMENU> menu;
        QString event;
        int position = 0;
    };
    void applyDropDown(QAction* action);
    QMenu* dropDownMenu(const DropDown& d) const;
    void saveArrangement(const QVector<int>& definition);
    void runButton(int commandId);
    void runPopupCommand(const QString& event);
    bool isShellKind() const;
    friend class ToolbarPopupItems;

    QPointer<QWidget> m_owner;
    QPointer<VELTOMENU> m_linkedMenu;
    QPointer<QToolBar> m_bar;
    std::unique_ptr<VELTOTOOLBARCONFIG> m_config;
    VELTOMENU* m_context = nullptr; // the settings popup, a child of this object
    QVector<QAction*> m_buttonActions;
    QVector<DropDown> m_dropDowns;
    QVector<QPair<int, QString>> m_commands;
};
