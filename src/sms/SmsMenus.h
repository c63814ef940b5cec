// The SMS menus:
//   - VELTOMENUSMS: the SMS sub-menu of the main window (Send SMS, SMS Log,
//     SMS Ready Comments, SMS Help, the provider's log-in page; the account
//     test tool's two commands only with the maker's internal tools on);
//   - VELTOPHONECONTROLPOPUP: the context menu of a phone-number edit (the
//     edit commands; "Send SMS" once the practice has set up its provider).
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "menus/menu/VeltoMenu.h"

class VELTOMENUSMS : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOMENUSMS(QObject* owner = nullptr);
};

// The program-wide switches of the phone popup: telephony (no device here)
// and SMS (on while the practice's SMS settings name a provider).
inline bool AppTelephonySwitch = false;
bool smsPhoneSwitch();

class VELTOPHONECONTROLPOPUP : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOPHONECONTROLPOPUP(QObject* owner = nullptr, bool smsSwitch = false);
};

// The commands of a phone edit's popup, carried out on the edit. The send
// dialog opens with the number typed, the recipient's name and the record
// the number belongs to (a patient: link 1 and the patient's code).
class SmsPhoneEditCommands : public QObject {
    Q_OBJECT
public:
    SmsPhoneEditCommands(QLineEdit* edit, std::function<QString()> recipient, std::function<qint64()> record);

    Q_INVOKABLE void UNDO();
    Q_INVOKABLE void CUT();
    Q_INVOKABLE void COPY();
    Q_INVOKABLE void PASTE();
    Q_INVOKABLE void SENDSMS();
    // Shows the popup at a point of the edit (built anew: the switches may change).
    void showPopup(const QPoint& at);
    VELTOPHONECONTROLPOPUP* popup() const { return m_popup; }

private:
    QPointer<VELTOPHONECONTROLPOPUP> m_popup;
    QPointer<QLineEdit> m_edit;
    std::function<QString()> m_recipient;
    std::function<qint64()> m_record;
};

// Gives a phone edit the phone popup (built when it is asked for).
void smsAttachPhonePopup(QLineEdit* edit, std::function<QString()> recipient, std::function<qint64()> record);
// The link value of a patient's record in the SMS log and its history entries.
inline constexpr qint64 SMS_LINK_PATIENT = 1;
