// The doctors' SMS rights and mobile numbers:
//   - VELTOSMSUSERSECURITY: the restrictions of one doctor (only to the
//     program's users, only to a list of numbers), given and handed back by
//     its caller;
//   - DLGSMSDOCTORRIGHTS: the doctor store's SMS rights of one doctor ("Can
//     send SMS", the doctor's own mobile number, the restrictions above),
//     opened from the doctors' window by a doctor with the right to administer;
//   - VELTOSMSUSERMOBILEDIALOG: asks for the mobile number of a doctor who has
//     none and stores it.
#pragma once

#include "framework/VeltoDialog.h"
#include "sms/SmsRights.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class VELTOSMSUSERSECURITY : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOSMSUSERSECURITY(QWidget* owner = nullptr);

    bool LOKPRESSED = false;
    bool CHECKONLYINTERNAL() const;
    void setCHECKONLYINTERNAL(bool on);
    bool CHECKONLYSPECIFIC() const;
    void setCHECKONLYSPECIFIC(bool on);
    QString SPECIFICNUMBERS() const;
    void setSPECIFICNUMBERS(const QString& numbers);

    // The list is editable only while its box is ticked; clearing the box empties it.
    void PREVALIDATE();
    void VELTOTRANSLATE();

private:
    QCheckBox* m_internal = nullptr;
    QCheckBox* m_specific = nullptr;
    QPlainTextEdit* m_numbers = nullptr;
};

class DLGSMSDOCTORRIGHTS : public VELTODIALOG {
    Q_OBJECT
public:
    DLGSMSDOCTORRIGHTS(QWidget* owner, qint64 doctorId, const QString& doctorName);

    bool LOKPRESSED = false;
    SmsDoctorRights rights() const { return m_rights; }
    void SECURITYBUTTON();
    void OKBUTTON();

private:
    void showRestrictions();

    qint64 m_doctor = 0;
    SmsDoctorRights m_rights;
    QCheckBox* m_canSend = nullptr;
    QLineEdit* m_mobile = nullptr;
    QLabel* m_restrictions = nullptr;
};

// Opens the SMS rights of a doctor for a doctor with the right to administer.
void OPENSMSDOCTORRIGHTS(QWidget* owner, qint64 doctorId, const QString& doctorName);

class VELTOSMSUSERMOBILEDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    // {user id, user name}
    VELTOSMSUSERMOBILEDIALOG(QWidget* owner, const QVariantList& user);

    qint64 NUSERID = 0;
    QString CUSERNAME;
    bool LOKPRESSED = false;
    void SETINFOTEXT();
    bool DATAVALIDATION();
    void OKBUTTON();

private:
    QLineEdit* m_mobile = nullptr;
};

// Checks a typed mobile number and leaves its national part in the edit;
// false (after the message) for an invalid one. An empty edit is valid.
bool VELTOSMSVALIDATEUSERMOBILE(QLineEdit* edit);
// Stores a doctor's mobile number; false after a reported failure or for no such doctor.
bool VELTOSMSSETUSERMOBILE(qint64 userId, const QString& mobile);
