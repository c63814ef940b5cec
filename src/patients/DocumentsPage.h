// TABCONTROLDOCUMENTS: the documents linked to the patient (table Documents),
// newest first, linked and changed in the document dialog VELTODOCDIALOG. A
// double click opens the row's file or folder with the desktop's program (the
// dialog of the row when it names none).
#pragma once

#include "patients/PatientListPage.h"

class TABCONTROLDOCUMENTS : public PatientListPage {
    Q_OBJECT
public:
    explicit TABCONTROLDOCUMENTS(QWidget* owner = nullptr);

    void CELLDOUBLECLICK() override;
    void OPENRELATIVEFILE();
};
