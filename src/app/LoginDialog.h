// The start-up log-in: the user picks a doctor and types the doctor's code;
// three wrong tries, Cancel or the close box refuse the log-in.
#pragma once

#include <QDialog>
#include <memory>

#include "app/DoctorLogin.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DLGSTARTUP : public QDialog {
    Q_OBJECT
public:
    // The doctors and codes come from `store`, by default the Doctor table.
    explicit DLGSTARTUP(QWidget* owner, std::unique_ptr<DoctorStore> store = nullptr);
    ~DLGSTARTUP() override;

    // Shows the dialog modally; read LPASSWORDOK afterwards.
    void Show();
    void POSTINIT();
    void LOADFROMREGISTRY();
    void SAVETOREGISTRY();
    void OKBUTTON();
    void CANCELBUTTON();

    bool LPASSWORDOK = false;
    int tries() const { return m_tries; }

    QLabel* ODCTXTUSER = nullptr;
    QLabel* ODCTXTPASSWORD = nullptr;
    QComboBox* ODCDOCTORID = nullptr;
    QLineEdit* ODCPASSWORD = nullptr;
    QPushButton* OCCOKBUTTON = nullptr;
    QPushButton* OCCCANCELBUTTON = nullptr;

private:
    void failedTry(QWidget* focus);

    std::unique_ptr<DoctorStore> m_store;
    int m_tries = 1;
};
