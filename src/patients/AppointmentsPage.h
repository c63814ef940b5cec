// TABCONTROLAJENDA: the patient's appointments (table Ajenda), newest first,
// entered and changed in the appointment dialog DLGAJENDA.
#pragma once

#include "patients/PatientListPage.h"

class TABCONTROLAJENDA : public PatientListPage {
    Q_OBJECT
public:
    explicit TABCONTROLAJENDA(QWidget* owner = nullptr);
};
