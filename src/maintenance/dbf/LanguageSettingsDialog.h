// DDLANGUAGESETTINGS: which of the two names of a code-table entry (the first
// and the foreign one) windows, printouts and user-defined printouts show,
// among five fixed rules. The opener gives the current rule and reads the
// chosen one after OK; storing and applying it are the opener's. No window of
// this edition opens it.
#pragma once

#include "framework/VeltoDialog.h"

class QRadioButton;

class DDLANGUAGESETTINGS : public VELTODIALOG {
    Q_OBJECT
public:
    // `rule`: the current rule, 1 to 5 (another number presses no button).
    explicit DDLANGUAGESETTINGS(QWidget* owner = nullptr, int rule = 0);

    int NHELPFILESBEHAVIOR = 0;
    bool LOKPRESSED = false;

    void VELTOTRANSLATE();
    void MAKERADIOCAPTIONS();
    void LOADDATA();
    void OKBUTTON();
    void CANCELBUTTON();

    QRadioButton* rule(int n) const;
};
