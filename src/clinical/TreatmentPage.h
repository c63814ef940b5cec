// The treatment page of the patient window (TABCONTROLCURE): a follow-up page
// over Cure whose visit fields lie on five drug sub-pages, the tabs of its own
// tab control TABCONTROLSUBCURE (antidiabetics, insulin, antihypertensives,
// lipid-lowering and other drugs). The sub-pages are no windows of their own:
// their controls belong to the page's one control table and edit the one row
// shown, which the page's OK writes at once.
//
// Each sub-tab carries the check mark while a control of its sub-page holds a
// value (a ticked box, a drug chosen, a dose, a memo, an insulin unit other
// than 0); the marks follow every change of a value, a move to another visit,
// New and Delete.
#pragma once

#include "clinical/FollowUpPage.h"

class QTabWidget;

class TABCONTROLCURE : public FollowUpPage {
    Q_OBJECT
public:
    TABCONTROLCURE(const FollowUpPageDef& def, QObject* owner);
    // The factory of the table of follow-up pages.
    static FollowUpPage* make(const FollowUpPageDef& def, QObject* owner) {
        return new TABCONTROLCURE(def, owner);
    }

    // Sets or clears the mark of a sub-tab ("TABCONTROLDIAVITIKA", ...) from
    // its sub-page's values; any other name has no mark to set.
    Q_INVOKABLE void SHOWTABCHECK(const QString& tabName);
    // The focus to the first drug control of the sub-page shown.
    Q_INVOKABLE void SETTABFOCUS();

    Q_INVOKABLE bool DELETEBUTTON() override;
    void POSTAPPEND() override;
    void POSTRECORDMOVE() override;
    void LOOKUPSREFILLED() override;

    // The tab control of the sub-pages.
    QTabWidget* subTabs() const;

private:
    void showAllTabChecks();
    void watchSubPage(int index);
    void paintLeadingChecks();
    void sortDrugLists();
};
