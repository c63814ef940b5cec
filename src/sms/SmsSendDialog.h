// VELTOSMSDIALOG: the dialog in which a user composes and sends one SMS: the
// number (country and local number), the recipient, the originator shown to
// the recipient (the practice's or the doctor's own number), the text with
// its counter of GSM positions (never more than one SMS), the delivery
// report option and the history entry of a linked record.
//
// Sending: the rights are checked again with the number, the log row is
// written, the provider is asked; a refusal removes the row and leaves the
// dialog as it was. While a send or a delivery check runs the dialog ignores
// its buttons and refuses to close.
//
// The entry: OPENSMSSEND (the SMS menu) and VELTOCALLSMSWINDOW (a phone edit's
// popup) check the rights and open the dialog with its nine opening values.
#pragma once

#include <QDate>
#include <QVariantList>

#include "framework/VeltoDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class VELTOANIMATEDGIF;

// The waits of a send, in milliseconds (tests shorten them).
struct SmsSendDelays {
    int beforeReport = 8000;
    int outcome = 4000;
    int testNumber = 1000;
};
SmsSendDelays& smsSendDelays();

class VELTOSMSDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    // The opening values: general originator, user originator, country code,
    // recipient, local number, may change recipient, text, link id, linked
    // record id.
    VELTOSMSDIALOG(QWidget* owner, const QVariantList& parameters);

    QString CGENERALORIGINATOR;
    QString CUSERORIGINATOR;
    int NCOUNTRYCODE = 0;
    QString CPHONENUMBER;
    bool LCANCHANGERECEPIENT = true;
    QString CRECIPIENT;
    QString CTEXTMESSAGE;
    qint64 NLINKID = 0;
    qint64 NLINKRECID = 0;
    QString CAPIUSERNAME;
    QString CAPIPASSWORD;
    bool LCHECKINPROGRESS = false;
    qint64 NSAVEDMESSAGEID = 0;
    // The log row of the message being sent (0 before).
    qint64 NLOGKEY = 0;

    void SETCOUNTRYCODECOMBOARRAY();
    void REGISTRYLOAD();
    void REGISTRYSAVE();
    void EDITFOCUSCHANGE_PHONENUMBERVALIDATION();
    void SETCONTROLFOCUS();
    void PREVALIDATE();
    void VELTOTRANSLATE();
    void SETCONTROLSBEHAVIOUR();
    bool MUSTHIDEFOLLOWUPCHECK() const { return false; }
    void UPDATECHARCOUNTINGTEXT();
    void SHOWAVAILABLECREDITS();
    void SXOLIOBUTTON();
    bool DATAVALIDATION(bool skipTextAndOriginator = false);
    void SENDBUTTON();
    bool SENDEXECUTE();
    void VELTODELAYTEST(int milliseconds);
    bool CREATEFOLLOWUPENTRY();

    // The country code chosen and the originator the choice shows.
    int countryCode() const;
    QString chosenOriginator() const;

    void EDITFOCUSCHANGE(QWidget* control, bool gained) override;

public Q_SLOTS:
    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void textChanged();
    void startBusy();
    void stopBusy();
    void idle();
    void cautionAndFocus(const QString& greek, const QString& english, QWidget* focus);

    QLineEdit* m_phone = nullptr;
    QComboBox* m_country = nullptr;
    QLineEdit* m_recipient = nullptr;
    QLineEdit* m_originator = nullptr;
    QRadioButton* m_general = nullptr;
    QRadioButton* m_user = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_credits = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_presets = nullptr;
    QCheckBox* m_report = nullptr;
    QCheckBox* m_followUp = nullptr;
    QPushButton* m_send = nullptr;
    VELTOANIMATEDGIF* m_busy = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_statusIcon = nullptr;
    QString m_lastText;
    bool m_saved = false;
};

// The send dialog opened with preset values (VELTOCALLSMSWINDOWCORE with the
// practice's originator and the doctor's own number); always true.
bool VELTOCALLSMSWINDOW(qint64 linkId, qint64 linkRecordId, const QString& recipient, const QString& phone,
                        bool mayChangeRecipient, const QString& text, QWidget* owner = nullptr);
bool VELTOCALLSMSWINDOWCORE(qint64 linkId, qint64 linkRecordId, const QString& generalOriginator,
                            const QString& userOriginator, int countryCode, const QString& recipient,
                            const QString& phone, bool mayChangeRecipient, const QString& text,
                            QWidget* owner = nullptr);
// The SMS menu's "Send SMS": the rights and the internet, then the dialog.
void OPENSMSSEND(QWidget* owner = nullptr);
