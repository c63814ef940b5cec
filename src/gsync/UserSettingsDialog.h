// VELTOGOOGLESYNCUSERSETTINGS, "Google Options": the Google settings of one
// user (a doctor's row): the account, the right to synchronise every user
// (an administrator's to give), the kinds of entries, the suggestions at
// start and exit, whether a synchronisation may delete agenda rows; it
// clears the stored tokens and starts a synchronisation of the user.
#pragma once

#include "gsync/SyncDialogBase.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class VELTOGOOGLESYNCUSERSETTINGS : public SyncDialogBase {
    Q_OBJECT
public:
    // userAction: 1 new, 2 edit, 3 view.
    VELTOGOOGLESYNCUSERSETTINGS(QWidget* owner, qint64 userId, int userAction = 2);

    void DATALOAD();
    void CONTROLSETTINGS();
    bool DATAVALIDATION();
    bool SAMEACCOUNTFOUND();
    bool DATASAVE();
    bool DATADATE_CLEARTOKEN();
    bool CONFIRMCLEARTOKEN();
    void OKBUTTON();
    void CANCELBUTTON();
    void SYNCBUTTON();
    void CLEARTOKENBUTTON();
    void HYPERHELPCLICK();
    void VELTOTRANSLATE();

    int NUSERACTION = 2;
    qint64 NTHISUSERID = 0;
    bool LOKPRESSED = false;
    bool LDATASAVED = false;

private:
    QLineEdit* m_account = nullptr;
    QCheckBox* m_allUsers = nullptr;
    QRadioButton* m_appointmentsOnly = nullptr;
    QRadioButton* m_all = nullptr;
    QCheckBox* m_atStart = nullptr;
    QCheckBox* m_atExit = nullptr;
    QCheckBox* m_allowDelete = nullptr;
    QString m_loadedAccount;
};
