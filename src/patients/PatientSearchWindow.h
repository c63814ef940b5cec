// DWFINDASTHEN: the patient list of the practice. The user types a list of
// codes ("1,3,5-9"), a second code or the beginning of a name ("ΠΑΠ ΓΙ":
// surname and first name), searches, and opens the patient window (DWASTHEN)
// for a new, an existing or a viewed patient, or deletes a patient who has no
// history, appointments or documents. The name is matched ignoring case and
// accents on an index of its greek_upper() form.
#pragma once

#include "framework/SqlFindWindow.h"
#include "grid/VeltoBBrowser.h"

class VELTODBIHYPERLINK;

// The patient list's grid: seven columns, sortable by caption, layout kept.
class ASTHENFINDBROWSER : public VELTOBBROWSER {
    Q_OBJECT
public:
    using VELTOBBROWSER::VELTOBBROWSER;
};

// Binds the grid's column profile (over no rows until the first search).
void ASTHENFINDBROWSERSETUP(VELTOBBROWSER* grid);

class DWFINDASTHEN : public VELTOSQLFINDWINDOW {
    Q_OBJECT
public:
    explicit DWFINDASTHEN(QWidget* owner = nullptr);

    FindCondition CREATEWHERE() override;
    QString CREATEORDERBY() override;
    void SETINITIALFILTERVALUES() override;
    void PREPAREDATABROWSER() override;
    void EDITFOCUSCHANGE(QWidget* control, bool gotFocus) override;
    Q_INVOKABLE void HYPERCLEARCLICK() { CLEARFILTERBUTTON(); }

    // The values of the filter controls.
    QString filterText(const QString& name) const;
    void setFilterText(const QString& name, const QString& text);

private:
    void buildFilters();

    ASTHENFINDBROWSER* m_list = nullptr;
    VELTODBIHYPERLINK* m_clear = nullptr;
};

// The name condition: a prefix of the name ignoring case and accents, or, for
// a text with a blank, a prefix of the surname and one of the part of the
// stored name after its first blank (the whole name when it has none).
FindCondition patientNameCondition(const QString& typed);
