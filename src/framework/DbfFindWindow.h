// VELTOFINDWINDOW: the find window over a DBF table. It lists the working
// table's records in a grid, searches by one of several search definitions
// (an index order with its own search controls, switched by CHANGEINDEX),
// opens the record window to add, edit or view a record, and deletes the
// current record once no detail table refers to it.
#pragma once

#include <QPointer>
#include <QVariant>

#include "framework/DbfDetails.h"
#include "framework/VeltoWindow.h"
#include "grid/VeltoBBrowser.h"
#include "platform/dbf/DbfOrder.h"

class QPushButton;
class VELTOBBROWSER;
class VELTODBSERVER;
class VELTOMAINWINDOW;

// One search control: the control, the kind of value ("C" text, "N" number,
// "D" date, "DS" date as eight digits), the key length (0: none), the value it
// starts with and its picture.
struct DbfSearchControl {
    QPointer<QWidget> control;
    QString kind;
    int length = 0;
    QVariant initial;
    QString picture;
};

struct DbfSearchDefinition {
    int order = 0;
    QStringList caption; // the search button's caption {Greek, English, Turkish}
    QList<DbfSearchControl> controls;
};

class VELTOFINDWINDOW : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit VELTOFINDWINDOW(QWidget* owner = nullptr);
    ~VELTOFINDWINDOW() override;

    // Takes over the window's own table and runs the opening.
    virtual void OPEN(VELTODBSERVER* table);
    VELTODBSERVER* server() const;
    VELTODBSERVER* workingTable() const;
    VELTOBBROWSER* OBROWSEWINDOW = nullptr;
    // The find window a list belongs to, or null.
    static VELTOFINDWINDOW* ownerOf(QWidget* list);

    // Settings a concrete window makes before OPEN.
    QString SMAINWINDOWNAME; // record window class
    QString SMAINTABLE;      // table class of the record window's own table object
    bool LLOCKSERVERS = false;
    int NLOOPINDEX = 1;
    QPushButton* OSEARCHBUTTON = nullptr;
    QList<DbfSearchDefinition> ASEARCHING;
    QList<QPointer<QWidget>> ADYNAMICCONTROLS;
    bool LMOVETOBOTTOM = false;
    DbfDetails ADETAILINFORMATION;
    QString CKEYFIELDNAME;
    DbfRecordFilter CBASEFILTER; // set at every search
    bool LSEARCHATOPEN = false;
    bool LMUTENOTFOUNDMESSAGE = false;
    QPointer<VELTODBSERVER> OCUSTOMSERVER;
    bool LUSECUSTOMSERVER = false;
    bool LNOTIFYCUSTOMSERVERFROMMAIN = false;
    int NSPLITSEARCHINDEX = 0;
    int NLEADPARTLENGTH = 0;
    bool LCUSTOMCANNOTBEDELETEDMESSAGE = false;

    // State.
    bool LDATAFOUND = false;
    bool LINITIALSEARCH = false;

    void SETFOCUSTOSEARCHCONTROL();
    // The commands of the window's menu, toolbar and buttons are carried
    // out by their names.
    Q_INVOKABLE void CHANGEINDEX();
    void SETINDEXPROPERTIES();
    void CHECKSEARCHCONTROLS();
    void SETCONTROLPROPERTIES();
    // The key the active definition's controls give.
    QVariant searchKey() const;
    Q_INVOKABLE bool SEARCHBUTTON();
    void REFRESHBROWSER();
    Q_INVOKABLE void NEWBUTTON();
    Q_INVOKABLE void EDITBUTTON();
    void EDITBUTTON(const QString& tableKey, qint64 recno);
    Q_INVOKABLE void VIEWBUTTON();
    // The record movement of the Edit menu, on the list.
    Q_INVOKABLE void GOTOP() { moveInList(VELTOBBROWSER::RecordMove::First); }
    Q_INVOKABLE void SKIPPREVIOUS() { moveInList(VELTOBBROWSER::RecordMove::Previous); }
    Q_INVOKABLE void SKIPNEXT() { moveInList(VELTOBBROWSER::RecordMove::Next); }
    Q_INVOKABLE void GOBOTTOM() { moveInList(VELTOBBROWSER::RecordMove::Last); }
    // The record window it opened, or null.
    VELTOMAINWINDOW* SHOWMAINWINDOW(int mode, qint64 recno);
    bool AREDATATOMODIFY(int mode);
    bool AREANYDATAINLIST();
    bool ENABLEDISABLECONTROLS();
    Q_INVOKABLE bool DELETEBUTTON();
    bool CANBEDELETED() { return !CHECKFORDETAILS(); }
    bool CHECKFORDETAILS();
    void SHOWCANNOTBEDELETEDMESSAGE();
    Q_INVOKABLE void CANCELBUTTON() { close(); }

    // Hooks.
    virtual void PREPAREDETAILINFOARRAY() {}
    virtual void POSTRECORDMOVE() {}
    virtual void DELETEDETAILRECORDS() {}

    void CLOSE() override;

protected:
    void NOTIFY(int code);
    // Puts the working table on the record of the grid's current row, and back.
    void followGrid(int row);
    void showCurrentInGrid();

private:
    void moveInList(VELTOBBROWSER::RecordMove move);
    QPointer<VELTODBSERVER> m_server;
    bool m_following = false;
};
