/*
 * Builds the SMS menu and the context menu of phone edits, and carries out that context menu's
 * edit and SMS commands. Menu entries hold a command name as text, so a renamed method needs its
 * entry changed too. For a phone edit, smsAttachPhonePopup ties a command object to the edit; each
 * context menu request makes that object build a new popup with itself as owner. Sending reads the
 * number, recipient and record at the moment of the command, not when the popup was attached.
 */
#include "sms/SmsMenus.h"

#include <QUrl>

#include "core/Globals.h"
#include "sms/SmsRights.h"
#include "sms/SmsSendDialog.h"
#include "sms/SmsSettings.h"
#include "sms/SmsUi.h"

VELTOMENUSMS::VELTOMENUSMS(QObject* owner) : VELTOMENU(owner)
{
    ADDITEM(smsWord("Αποστολή SMS", "Send SMS"), QStringLiteral("OPENSMSSEND"), {}, 0, false, false, false, 106);
    ADDITEM(QStringLiteral("SMS Log"), QStringLiteral("OPENSMSLOG"));
    ADDITEM(smsWord("Ετοιμα Σχόλια SMS", "SMS Ready Comments"), QStringLiteral("OPENSMSCOM"));
    ADDSEPARATOR();
    ADDITEM(smsWord("Οδηγίες Χρήσης SMS", "SMS Help"), QStringLiteral("OPENSMSHELP"), {}, 0, false, false, false, 15);
    ADDSEPARATOR();
    // Only the host goes into the caption. An address without a scheme parses as a bare path with
    // an empty host, and trimming then leaves just "Login".
    const QString page = QUrl(smsMenuSettings().userPage).host();
    ADDITEM((QStringLiteral("Login ") + page).trimmed(), QStringLiteral("OPENSMSLOGIN"), {}, 0, false, false, false, 100);
    if (smsInternalTools()) {
        ADDSEPARATOR();
        ADDITEM(QStringLiteral("Εκτύπωση Πελατών"), QStringLiteral("OPENSMSVELTOCLIENTS"));
        ADDITEM(QStringLiteral("Δοκιμή Σύνδεσης"), QStringLiteral("OPENSMSVELTOCHECK"));
    }
}

bool smsPhoneSwitch()
{
    return smsMenuSettings().providerSet;
}

VELTOPHONECONTROLPOPUP::VELTOPHONECONTROLPOPUP(QObject* owner, bool smsSwitch) : VELTOMENU(owner)
{
    auto* items = new VELTOMENU(owner);
    items->ADDITEM(smsWord("Αναίρεση", "Undo"), QStringLiteral("UNDO"));
    items->ADDSEPARATOR();
    items->ADDITEM(smsWord("Αποκοπή", "Cut"), QStringLiteral("CUT"));
    items->ADDITEM(smsWord("Αντιγραφή", "Copy"), QStringLiteral("COPY"));
    items->ADDITEM(smsWord("Επικόλληση", "Paste"), QStringLiteral("PASTE"));
    // The separator depends on both switches, so the menu doesn't end in a bare line when neither
    // entry follows.
    if (AppTelephonySwitch || smsSwitch)
        items->ADDSEPARATOR();
    if (AppTelephonySwitch)
        items->ADDITEM(smsWord("Κλήση Αριθμού", "Call Number"), QStringLiteral("CALLPHONEVIATAPI"), {}, 0, false,
                       false, false, 102);
    if (smsSwitch)
        items->ADDITEM(smsWord("Αποστολή SMS", "Send SMS"), QStringLiteral("SENDSMS"), {}, 0, false, false, false,
                       106);
    ADDMENU(QStringLiteral("Dummy"), items);
}

SmsPhoneEditCommands::SmsPhoneEditCommands(QLineEdit* edit, std::function<QString()> recipient,
                                           std::function<qint64()> record)
    : QObject(edit), m_edit(edit), m_recipient(std::move(recipient)), m_record(std::move(record))
{
}

void SmsPhoneEditCommands::UNDO()
{
    if (m_edit)
        m_edit->undo();
}

void SmsPhoneEditCommands::CUT()
{
    if (m_edit)
        m_edit->cut();
}

void SmsPhoneEditCommands::COPY()
{
    if (m_edit)
        m_edit->copy();
}

void SmsPhoneEditCommands::PASTE()
{
    if (m_edit)
        m_edit->paste();
}

void SmsPhoneEditCommands::SENDSMS()
{
    if (!m_edit || !VELTOCANSENDSMS())
        return;
    // Both callbacks are optional, and calling an empty std::function would throw. Record 42 is
    // passed as SMS_LINK_PATIENT with 42; a missing callback or record 0 gives link 0 with record
    // 0.
    const qint64 record = m_record ? m_record() : 0;
    VELTOCALLSMSWINDOW(record ? SMS_LINK_PATIENT : 0, record, m_recipient ? m_recipient() : QString(),
                       m_edit->text(), true, QString(), m_edit->window());
}

void SmsPhoneEditCommands::showPopup(const QPoint& at)
{
    if (!m_edit)
        return;
    // Deletion waits for the event loop, so a popup still on the call stack isn't destroyed under
    // its own code.
    if (m_popup)
        m_popup->deleteLater();
    // The provider switch is read at each opening, so the SMS entry follows the current settings.
    m_popup = new VELTOPHONECONTROLPOPUP(this, smsPhoneSwitch());
    m_popup->setParent(this);
    m_popup->SHOWASPOPUPOLD(m_edit, m_edit->mapToGlobal(at));
}

void smsAttachPhonePopup(QLineEdit* edit, std::function<QString()> recipient, std::function<qint64()> record)
{
    if (!edit)
        return;
    // The edit owns the command object, which therefore lives as long as the edit. Attach once per
    // edit: a second call adds a second handler, and one request would open two popups.
    auto* commands = new SmsPhoneEditCommands(edit, std::move(recipient), std::move(record));
    // Without this policy Qt shows the edit's standard menu and doesn't emit the signal connected
    // below.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, commands,
                     [commands](const QPoint& at) { commands->showPopup(at); });
}
