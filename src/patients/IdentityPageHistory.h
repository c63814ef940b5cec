// TABCONTROLID2, the medical history page of the patient window ("ID2"): the
// gynaecological history, fifteen conditions each answered unknown / yes / no
// with its year, a button that answers no to all fifteen, and the comments.
#pragma once

#include "patients/IdentityPage.h"

class TABCONTROLID2 : public IdentityPage {
    Q_OBJECT
public:
    explicit TABCONTROLID2(QObject* owner = nullptr);

    // The fifteen answers to "ΟΧΙ", as if picked one by one; years, the
    // gynaecological fields and the comments stay, and nothing is saved.
    Q_INVOKABLE void NOTOALLBUTTON();
};
