// VELTOCATEGORIESWINDOW: a modal window over a three-level code tree kept in
// three SQL tables (level-1 codes of two digits; each lower code begins with
// its parent's). Three linked lists (a row's children show in the next
// level), a name search of level 1, New / Edit / Delete of levels 1 and 2
// through the category record dialog, the deletion of a whole branch, and in
// select mode a list of picked rows handed back at the close.
//
// A concrete window sets the configuration fields in its constructor and
// then calls INIT; it may supply the level-3 operations and the prints.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/CategoryBrowser.h"
#include "framework/VeltoDialog.h"

class QLineEdit;

class QPushButton;
class QTreeWidget;
class SQLSelect;
class VELTOCATEGORIESDIALOG;
class VELTOMENU;

class VELTOCATEGORIESWINDOW : public VELTODIALOG {
    Q_OBJECT
public:
    using Pairs = QList<QStringList>; // {code, description}

    explicit VELTOCATEGORIESWINDOW(QWidget* owner = nullptr);

    // Opens the level tables, builds the controls and shows level 1 from its
    // first row; with `existing` the window runs in select mode.
    void INIT(const std::optional<Pairs>& existing = std::nullopt);

    // --- configuration (set before INIT)
    QString SDSNAME1, SDSNAME2, SDSNAME3;
    QString CFLDCODE1, CFLDCODE2, CFLDCODE3;
    QString CFLDDSCR1 = QStringLiteral("BaName"), CFLDDSCR2 = QStringLiteral("BaName"), CFLDDSCR3;
    QString CSEARCHORDERBY1, CSEARCHORDERBY2, CSEARCHORDERBY3;
    QString SDIALOGWINDOW1, SDIALOGWINDOW2; // class names of the record dialogs
    // The entries that refer to lower-level rows (products), which block a mass delete.
    QString CINSERTTABLE = QStringLiteral("\"insert\"");
    QString CINSERTKEY = QStringLiteral("InsId");
    QString CINSERTREF = QStringLiteral("InsProductId");
    bool LNOEDIT = false;

    // --- state
    QPointer<CategoryBrowser> OBROWSER1, OBROWSER2, OBROWSER3;
    QLineEdit* OSEARCHCONTROL1 = nullptr;
    QLineEdit* OSEARCHCONTROL2 = nullptr;
    QTreeWidget* OLISTVIEW = nullptr;
    QPushButton *ONEWBUTTON1 = nullptr, *ONEWBUTTON2 = nullptr, *ONEWBUTTON3 = nullptr;
    QPushButton *OPRINTBUTTON1 = nullptr, *OPRINTBUTTON2 = nullptr, *OPRINTBUTTON3 = nullptr;
    QPushButton *ODELETEBUTTON1 = nullptr, *ODELETEBUTTON2 = nullptr, *ODELETEBUTTON3 = nullptr;
    bool LFROMOKBUTTON = false;
    bool LSELECTMODE = false;
    Pairs AEXISTINGVALUES;
    Pairs ARETURNARRAY;

    // --- operations; the commands of the lists' popups come to the slots by
    // their names.
    void CLEARSEARCHVALUES();
    void LOADDATAVALUES();
    void SEARCH(const QString& text, int level);
    void SEARCHLEVEL1();
    virtual void SEARCHLEVEL3() {}
    void TRIGGERBROWSER1(const QString& code);
    void TRIGGERBROWSER2(const QString& parent);
    void TRIGGERBROWSER3(const QString& parent);
    void REBUILDRELATIONLEVEL2();
    void REBUILDRELATIONLEVEL3();
public Q_SLOTS:
    void NEWDATA1();
    void NEWDATA2();
    void EDITDATA1();
    void EDITDATA2();
    bool DELDATA1();
    bool DELDATA2();
    virtual void NEWLEVEL3() {}
    virtual void EDITLEVEL3() {}
    virtual void DELETELEVEL3() {}
    void SELECTITEM(int level);
    void SELECTLEVEL1() { SELECTITEM(1); }
    void SELECTLEVEL2() { SELECTITEM(2); }
    void SELECTLEVEL3() { SELECTITEM(3); }
    void DESELECTITEM();
    void DESELECTALLITEMS();
public:
    void OKBUTTON();
    void CANCELBUTTON();
    Pairs CREATERETURNARRAY() const;
    virtual void RUNREPORTLEVEL1(int /*order*/) {}
    virtual void RUNREPORTLEVEL2() {}
    virtual void RUNREPORTLEVEL3() {}
public Q_SLOTS:
    void TRIGGERREPORTBYCODE1() { RUNREPORTLEVEL1(1); }
    void TRIGGERREPORTBYDSCR1() { RUNREPORTLEVEL1(2); }
    void TRIGGERREPORT2() { RUNREPORTLEVEL2(); }
    void TRIGGERREPORT3() { RUNREPORTLEVEL3(); }

    bool DELALLDATA1() { return MASSIVEDELETE(1); }
    bool DELALLDATA2() { return MASSIVEDELETE(2); }

public:
    // --- level actions and the deletion of a branch
    void CONTROLACTIONITEMS(int level);
    // Deletes the level's current row (level 1), every lower row and every
    // product under its code in one transaction; true when deleted.
    bool MASSIVEDELETE(int level);
    bool PRODUCTSWITHINSERTDATA(const QString& code);
    static QString CREATEIDSLIST(SQLSelect& result);

    // The popup of a level's list (VELTOCATEGWINPOPUP1 ...); none while the
    // level offers no actions.
    VELTOMENU* popupMenu(int level) const;
    CategoryBrowser* browser(int level) const;

    void done(int result) override;

private:
    void buildControls();
    void setLevelActions(int level, bool menu, bool empty, bool newOn, bool rowsOn);
    std::unique_ptr<VELTOCATEGORIESDIALOG> createDialog(int level);
    void newData(int level);
    void editData(int level);
    bool deleteData(int level);
    int childCount(int level, const QString& code);

    QPointer<VELTOMENU> m_popups[3];
};
