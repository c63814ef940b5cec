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
    // Attaches the configuration to the band and fills it.
    void SETCONFIGURATION(const QString& band, VELTOTOOLBARCONFIG* config);

    // The commands of the settings popup, as the owner windows carry them out;
    // used when the owner window has no operation of the popup's event name.
    void LARGEICONSCOMMAND();
    void TEXTBELLOWICONSCOMMAND();
    void TEXTRIGHTICONSCOMMAND();

    // Shows the band on a window that took the toolbar over with its menu.
    void showOn(QMainWindow* window);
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

private:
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
};
