// VELTOSPLITWINDOW: a hierarchical code table in panes: the code tree on the
// left, on the right the records one level below the selected tree item and,
// when selection is on, under them the selection view that collects the
// records the user picks. It works on an SQL table over the application
// connection or on a DBF table, as the storage mode says at its creation.
// Everything that belongs to the table comes from its parameter object.
//
// The creator (a window) makes the parameters, creates the window as its
// child, calls SYNCSIZE with the control whose area it takes and shows it.
// Call-backs to the creator go by name through Qt's method table only: the
// delete and selection checks (ID, code) -> bool, the double-click
// operations, POPUPCUSTOMIZE(QString, QObject* menu) and
// POPUPCONTROLITEMS(QString, QObject* menu, bool), OKBUTTON().
//
// The implementation is split by concern: SplitWindow.cpp (construction,
// panes, servers, messages), SplitWindowTree.cpp (the code tree),
// SplitWindowList.cpp (the list and the record maintenance),
// SplitWindowSelection.cpp (the selection view and the search),
// SplitWindowPrint.cpp (the printouts).
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "lookup/splitwindow/SplitWindowParameters.h"

class QMenuBar;
class QSplitter;
class QStatusBar;
class QTreeWidgetItem;
class SqlStatementSource;
class VELTOARRAYSERVER;
class VELTOBBROWSER;
class VELTODBSERVER;
class VELTOMENU;
class VELTOTREEVIEW;
class VELTOWINDOW;

class VELTOSPLITWINDOW : public QWidget {
    Q_OBJECT
public:
    // Item names of the tree's top item and the insert positions.
    static inline const QString HEADER = QStringLiteral("HEADER");
    static inline const QString FIRST = QStringLiteral("FIRST");
    static inline const QString LAST = QStringLiteral("LAST");

    enum Message {
        MESSAGE_NOT_SELECTED,
        MESSAGE_DELETE,
        MESSAGE_CANNOT_DELETE_CHILDREN,
        MESSAGE_CANNOT_DELETE,
        MESSAGE_CANNOT_DELETE_MULTI,
        MESSAGE_MULTI_SELECTED,
        MESSAGE_NOT_FOUND,
        MESSAGE_ALREADY_SELECTED,
        MESSAGE_UNSELECT_ALL,
        MESSAGE_RECORD_WITH_PROBLEM,
    };
    enum PrintOrder { ORDER_BY_CODE, ORDER_BY_NAME };

    // INIT: builds the window on the owner from the parameters.
    VELTOSPLITWINDOW(QWidget* owner, std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> params);
    ~VELTOSPLITWINDOW() override;

    // --- members the creator reads
    std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> OPARAMS;
    QPointer<QObject> OOWNER;
    VELTOTREEVIEW* OTREE = nullptr;
    VELTOBBROWSER* OLIST = nullptr;
    VELTOBBROWSER* OVIEW = nullptr;
    bool LAPPSQL = true;
    VELTODBSERVER* OTREESERVERDBF = nullptr;
    VELTODBSERVER* OLISTSERVERDBF = nullptr;
    std::shared_ptr<SqlStatementSource> OLISTSERVERSQL;
    QString CSQLSELECT;
    QString CSQLDELETE;
    std::shared_ptr<VELTOARRAYSERVER> OVIEWARRAYSERVER;
    QString CSELECTEDIDLIST;
    QList<SplitRecord> ASELECTEDDATA;
    VELTOMENU* treePopup() const { return m_treePopup; }
    VELTOMENU* listPopup() const { return m_listPopup; }
    VELTOMENU* viewPopup() const { return m_viewPopup; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QStatusBar* statusBar() const { return m_statusBar; }
    QSplitter* splitter() const { return m_splitter; }

    // --- window (SplitWindow.cpp)
    // Takes the area of the given window or control of the creator and keeps it.
    virtual void SYNCSIZE(QWidget* window);
    virtual bool MESSAGE(Message message, bool question, const QString& text = {});
    void CLOSESERVERS();

    // --- tree (SplitWindowTree.cpp)
    // A tree item's value: {level, ID, code as read, parent code, description}.
    struct ItemValue {
        int level = 0;
        qint64 id = 0;
        QString code;
        QString parentCode;
        QString name;
    };
    static ItemValue valueOf(const QTreeWidgetItem* item);
    static QString nameOf(const QTreeWidgetItem* item);
    // After a save that kept the code: the item's text, description and code as saved.
    static void updateItem(QTreeWidgetItem* item, const QString& text, const SplitRecord& saved);
    QTreeWidgetItem* selectedItem() const;
    // The item of a name (a trimmed code, or HEADER); the first one when
    // several records share a code.
    QTreeWidgetItem* itemByName(const QString& name) const;
    void TREELOAD();
    virtual void TREELOAD_SQL();
    virtual void TREELOAD_DBF();
    virtual void TREEANALYZECODE(const QString& code, int& level, QString& parentName,
                                 QString& parentCode) const;
    virtual QTreeWidgetItem* TREEINSERTITEM(int level, qint64 id, const QString& code,
                                            const QString& name, const QString& parentCode,
                                            const QString& text, const QString& parentName,
                                            const QString& insertAfter);
    virtual QString TREEGETINSERTAFTER(const QString& parentName, const QString& code) const;
    virtual void TREELISTLOAD_SQL(QTreeWidgetItem* item);
    virtual void TREELISTLOAD_DBF(QTreeWidgetItem* item);
    virtual bool TREEITEMHASCHILDREN(QTreeWidgetItem* item) const;
    virtual int TREEGETNUMBEROFITEMCHILDREN(QTreeWidgetItem* item) const;
    virtual QTreeWidgetItem* TREESCANFORID(qint64 id, QTreeWidgetItem* start = nullptr) const;
    virtual QTreeWidgetItem* TREEITEMFINDBYID(qint64 id) const;
    virtual bool TREEITEMDELETEBYID(qint64 id);
    virtual qint64 GETTREERECORDID() const;
    virtual int GETTREERECORDLEVEL() const;
    virtual QString GETTREERECORDNAME() const;
    virtual qint64 GETTREEPARENTRECORDID() const;
    virtual int GETTREEPARENTRECORDLEVEL() const;
    virtual QString GETTREEPARENTRECORDNAME() const;
    virtual QString CREATEBADRECORDTEXT(qint64 id, const QString& code, const QString& name) const;
    virtual void CONTROLTREEPOPUPITEMS(bool itemFlag, bool printFlag);
    virtual void TREEDATAMANAGER(int action);
    virtual bool TREECANDELETE(QTreeWidgetItem* item);
    virtual bool TREEDELETERECORD(QTreeWidgetItem* item);
    virtual bool TREEDELETERECORD_SQL(qint64 id);
    virtual bool TREEDELETERECORD_DBF(qint64 id);
    virtual QString TREEASSEMBLYITEMTEXT(const QString& code, const QString& name) const;

    // --- list and maintenance (SplitWindowList.cpp)
    virtual void LISTLOAD_SQL(const SqlCondition& condition);
    virtual void LISTLOAD_DBF(const QString& lowest, const QString& highest,
                              const DbfRecordFilter& filter);
    virtual void CONTROLLISTPOPUPITEMS();
    virtual void CONTROLDYNAMICCONTROLS(bool others, bool newFlag);
    void CONTROLSELECTIONITEMS();
    virtual void LISTDATAMANAGER(int action);
    virtual void OPENMAINWINDOW_SQL(const QString& origin, const QVariantList& info);
    virtual void OPENMAINWINDOW_DBF(const QString& origin, const QVariantList& info);
    virtual bool LISTCANDELETE();
    virtual bool CANBEDELETED(qint64 id, const QString& code);
    virtual bool LISTDELETERECORD();
    virtual bool LISTDELETERECORD_SQL(qint64 id);
    virtual bool LISTDELETERECORD_DBF(qint64 id);
    virtual bool DELETERECORD_SQL(qint64 id);
    // The list's current row (-1 none), the rows selected in it (in list
    // order) and a field of a row.
    int listCurrentRow() const;
    QList<int> listSelectedRows() const;
    QVariant listValue(int row, const QString& field) const;

    // --- selection view (SplitWindowSelection.cpp)
    virtual bool VIEWAPPEND(qint64 id, const QString& code, const QString& name);
    virtual bool VIEWALREADYEXISTS(qint64 id, const QString& code, const QString& name);
    void VIEWCREATESELECTEDFEEDBACK();
    void CONTROLVIEWPOPUPITEMS();
    virtual bool SEARCH(qint64 id, bool edit);

    // --- printing (SplitWindowPrint.cpp)
    virtual bool LISTPRINT(PrintOrder order);
    virtual bool LISTPRINTCREATETEMPDBF(PrintOrder order);
    virtual bool LISTPRINTCREATEREPORTTITLE(QTreeWidgetItem* item, PrintOrder order,
                                            QString& reportTitle, QString& groupTitle) const;
    virtual bool TREEPRINTCREATETEMPDBF(int baseLevel, QTreeWidgetItem* first);
    virtual int TREEPRINTCALCSPACES(int baseLevel, int level) const;
    virtual bool TREEPRINTCREATEREPORTTITLE(QTreeWidgetItem* item, QString& reportTitle,
                                            QString& groupTitle) const;
    // The temporary table of the last printout.
    QString printTablePath() const;

public Q_SLOTS:
    // Commands of the popups and of the creator's buttons.
    void TREEREFRESH();
    void TREEEDIT();
    void TREEDELETE();
    bool TREEPRINT();
    void TREESELECT();
    void LISTNEW();
    void LISTEDIT();
    void LISTDELETE();
    bool LISTSELECT();
    void LISTPRINTBYCODE();
    void LISTPRINTBYNAME();
    void LISTREFRESH();
    void NEWBUTTON();
    void EDITBUTTON();
    void DELETEBUTTON();
    void VIEWUNSELECTONE();
    void VIEWUNSELECTALL();
    void CELLDOUBLECLICK();
    // Post-save call-backs of the record windows.
    void UPDATECALLEDFROMTREE(QObject* window);
    void UPDATECALLEDFROMLIST(QObject* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // construction steps
    void ASSEMBLYSELECTSTATEMENT();
    void ASSEMBLYDELETESTATEMENT();
    void OPENSERVERS();
    void SETWINDOWPROPERTIES();
    void TREECREATE();
    void TREEPOPUPCREATE();
    void LISTCREATE();
    void LISTPOPUPCREATE();
    void VIEWCREATEARRAYSERVER();
    void VIEWCREATE();
    void VIEWPOPUPCREATE();
    void VIEWLOADEXISTINGDATA();
    void SETSPLITLAYOUT();
    // events of the tree
    void treeSelectionChanged();
    void treeItemExpanded(QTreeWidgetItem* item, bool expanded);
    void treeDoubleClicked();
    void treeListLoad(QTreeWidgetItem* item);
    // helpers
    int levels() const;
    int lengthOf(int level) const; // ALENGTHS[level], 1-based
    VELTOMENU* makePopup(QWidget* control, VELTOMENU*& inner);
    void showPopup(VELTOMENU* popup, QWidget* control, const QPoint& at);
    void callPopupCustomize(const QString& which, VELTOMENU* popup);
    void callPopupControlItems(const QString& which, VELTOMENU* popup, bool enable);
    // The creator's (ID, code) -> bool check; false with `exists` false when it has none.
    bool callOwnerCheck(const QString& method, qint64 id, const QString& code, bool* exists);
    bool callOwnerNoArgs(const QString& method);
    QString ownerClassName() const;
    // ID, code, description and user action of a record window that saved.
    bool savedRecord(QObject* window, SplitRecord* record, int* action) const;
    // Moves an item whose code changed to its new place; the new item.
    QTreeWidgetItem* reinsertItem(QTreeWidgetItem* item, const SplitRecord& saved,
                                  const QString& text, QTreeWidgetItem* placeUnder);
    bool deleteBadRecord(qint64 id, const QVariant& key, const QString& code, const QString& name);
    qint64 dbfRecnoOfId(VELTODBSERVER* server, qint64 id);
    void applyDbfListScope();
    QWidget* recordWindowOwner() const;
    // A record window of SMAINWINDOW (deriving from baseClass) set to call back after a save.
    VELTOWINDOW* makeRecordWindow(const QString& origin, const char* baseClass);
    bool runPrint(const QString& report, const QString& reportTitle, const QString& groupTitle);

    VELTOMENU* m_treePopup = nullptr;
    VELTOMENU* m_treeItems = nullptr;
    VELTOMENU* m_listPopup = nullptr;
    VELTOMENU* m_listItems = nullptr;
    VELTOMENU* m_viewPopup = nullptr;
    VELTOMENU* m_viewItems = nullptr;
    VELTOMENU* m_menu = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QSplitter* m_rightSplitter = nullptr;
    QPointer<QWidget> m_syncedTo;
    bool m_loadingTree = false;
    // DBF list range of the last load.
    QString m_dbfLowest;
    QString m_dbfHighest;
    DbfRecordFilter m_dbfFilter;
    QString m_printTable;
    QVariantList m_destination;        // {code, file, caption suffix} of the printout under way
    QPointer<QWidget> m_doubleClicked; // the grid whose cell was double-clicked
};
