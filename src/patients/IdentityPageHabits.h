// TABCONTROLID3, the habits and recent-control page of the patient window
// ("ID3"): smoking, alcohol, weight change, past treatment with its months,
// calories, the last control (date, sugar, HbA1, HbA1C) and the comments,
// which are the same comments as the medical history page's.
#pragma once

#include "patients/IdentityPage.h"

class TABCONTROLID3 : public IdentityPage {
    Q_OBJECT
public:
    explicit TABCONTROLID3(QObject* owner = nullptr);
};
