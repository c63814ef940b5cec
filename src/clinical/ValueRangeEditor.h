// DWMAINVALUES: the edit window of one value range (a FiValues row). The
// section and the label are shown read-only, the field name that ties the row
// to its measured field is not shown at all; the user edits the permitted and
// the normal limits. OK refuses a normal limit outside the permitted range and
// reversed limits; however the window closes, the value-range list is loaded
// again from FiValues, so the pages test the next value against the new limits.
#pragma once

#include "framework/SqlRecordWindow.h"

class DWMAINVALUES : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWMAINVALUES(QWidget* owner = nullptr);

    // Shows the section's name: "KLIN" clinical picture, "EXET" examinations,
    // nothing for any other section.
    void SETSECTIONLABEL();

    bool DATAVALIDATION() override;
    void POSTRECORDMOVE() override;
    void CLOSE() override;

private:
    void buildControls();
    // The number shown in one of the four limit edits.
    double limitValue(const QString& name) const;
    // Tells a refused limit and puts the focus on it; answers false.
    bool refuseLimit(const QString& text, const QString& focus);
};
