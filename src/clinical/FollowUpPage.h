// The clinical follow-up pages of the patient window: one visit row per
// follow-up of a detail table of the patient (Exetas, Klpict, Cure, ...).
// A page is built from its FollowUpPageDef: the history list LIST on the left
// (the patient's visits, newest first), on the right the visit date XEXDATE
// (X + the date column), the doctor list EXDOCTOR (the doctor column) over the
// doctors' lookup array, the page's own controls, and NEWBUTTON, DELETEBUTTON
// and OKBUTTON.
//
// A visit is edited in place and stored by OK, by leaving the tab, by moving
// to another visit and by New (which first stores the visit shown). Each of
// them runs the value-range test of the examinations and clinical-picture
// pages first; a refused value keeps the visit, the tab and the entries. New
// then stores a visit dated today for the current doctor at once and shows
// it in the list of visits.
#pragma once

#include <functional>

#include "clinical/FollowUpControls.h"
#include "framework/SqlPageWindow.h"

class QComboBox;

class FollowUpPage : public VELTOSQLPAGEWINDOW {
    Q_OBJECT
public:
    // `owner` is the patient window whose row gives ACode.
    FollowUpPage(const FollowUpPageDef& def, QObject* owner);

    const FollowUpPageDef& definition() const { return m_def; }
    // Reads the patient's visits and shows the newest; run once after the
    // constructor (registerFollowUpPage's factory does).
    void POSTINIT();

    // Validates, stores the visit shown and marks the tab again; false when a
    // value was refused or the row could not be written (the entries stay).
    Q_INVOKABLE bool OKBUTTON();
    // Deletes the visit shown after asking; true when it went.
    Q_INVOKABLE bool DELETEBUTTON() override;
    // Stores the visit shown (as OK does), then stores a new one and shows it.
    Q_INVOKABLE void NEWBUTTON();
    // Every tested value inside its permitted range (each refused one told, in
    // control order); true on pages that test no values.
    Q_INVOKABLE bool DATAVALIDATION() override;

    // A control of the page by name (LIST, XEXDATE, EXDOCTOR, EXSN, OKBUTTON ...).
    QWidget* control(const QString& name) const;
    // The stored form of a control's value; a value put in as the user would.
    Q_INVOKABLE QVariant FIELDGET(const QString& name) const;
    Q_INVOKABLE void FIELDPUT(const QString& name, const QVariant& value);

    // Hooks a page class may extend (call the page's own first).
    void POSTAPPEND() override;
    void POSTRECORDMOVE() override;
    void PRECOMMIT() override;
    bool PRERECORDMOVE() override;
    // After the user changed a value: colours the tested values.
    virtual void PREVALIDATE();
    // After the user picked an entry of a list or combo box.
    virtual void LISTBOXSELECT(QWidget* control);
    // After a control lost the focus.
    virtual void EDITFOCUSCHANGE(QWidget* control);
    // After the lists over code tables took the rows written meanwhile.
    virtual void LOOKUPSREFILLED() {}

    bool mayLeavePage() override;

protected:
    // Stores the visit shown when it has anything to store. False when
    // refused or failed.
    bool saveShown();

private:
    // saveShown, then the tab mark, or the refusal remembered for this event.
    bool store();
    void markTab();
    void build();
    QWidget* makeControl(const FollowUpControl& row, QWidget* parent);
    // The lists over code tables take their tables' rows as they are now.
    void refillLookups(const QSet<QString>& tables);

    // A list over a code table: its control and the table class.
    struct LookupList {
        QString name;
        QString tableClass;
    };

    FollowUpPageDef m_def;
    QComboBox* m_doctor = nullptr;
    QHash<QString, QWidget*> m_named; // every control by upper-case name
    QList<QWidget*> m_order;          // the data controls in creation order
    QList<LookupList> m_lookups;
    bool m_refusedNow = false;        // a save refused within the event being handled
};

// Puts a page class into the class registry under def.className, so the
// patient window creates it by name. `factory` makes the page (a class of its
// own derived from FollowUpPage, or FollowUpPage itself).
using FollowUpFactory = std::function<FollowUpPage*(const FollowUpPageDef& def, QObject* owner)>;
void registerFollowUpPage(const FollowUpPageDef& def, FollowUpFactory factory = {});

template <class Page>
void registerFollowUpPage(const FollowUpPageDef& def)
{
    registerFollowUpPage(def, [](const FollowUpPageDef& d, QObject* owner) -> FollowUpPage* {
        return new Page(d, owner);
    });
}
