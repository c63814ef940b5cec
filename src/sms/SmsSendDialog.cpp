/*
 * Runs the window that writes and sends one SMS. The entry functions at the end pass the opening
 * values as a list, the constructor fills the controls, and SENDBUTTON takes the message through
 * DATAVALIDATION, SENDEXECUTE and, when asked, CREATEFOLLOWUPENTRY. SENDEXECUTE writes the log row
 * before the provider is called and updates it as the id, cost and delivery report arrive.
 * LCHECKINPROGRESS is the shared guard: while it is set, the event loop may run, but the window
 * neither closes nor starts a second send.
 */
#include "sms/SmsSendDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>
#include <memory>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "core/TextFunctions.h"
#include "dialogs/ReadyComments.h"
#include "framework/DbfServer.h"
#include "gui/DialogResource.h"
#include "sms/SmsUi.h"
#include "menus/controls/HostedControls.h"
#include "sms/SmsDatabase.h"
#include "sms/SmsLog.h"
#include "sms/SmsNumbers.h"
#include "sms/SmsProvider.h"
#include "sms/SmsRights.h"
#include "sms/SmsSettings.h"
#include "sms/SmsStatus.h"
#include "sms/SmsText.h"
#include "sql/SqlLiterals.h"


namespace {

// Changes a copy of the widget's own font, so the family and weight set by the resource stay as
// they are.
void smsEnlarge(QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSize(10);
    widget->setFont(font);
}

} // namespace

// One object for the whole run, handed out by reference: a delay changed through it applies to the
// next wait of any send dialog.
SmsSendDelays& smsSendDelays()
{
    static SmsSendDelays delays;
    return delays;
}

// The order matters here. The country list must exist before the saved country is looked up in it,
// the opening values come after the saved ones so that they win, and the signals are connected
// last so that filling the controls does not run the handlers.
VELTOSMSDIALOG::VELTOSMSDIALOG(QWidget* owner, const QVariantList& p) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoSMSDialog"));
    // The names must match the objects of the VeltoSMSDialog resource. Only the busy animation and
    // the dash label may be missing; the other controls are used below without a null check.
    m_phone = smsControl<QLineEdit>(this, QStringLiteral("PHONENUMBER"));
    m_country = smsControl<QComboBox>(this, QStringLiteral("COUNTRYCODE"));
    m_recipient = smsControl<QLineEdit>(this, QStringLiteral("RECIPIENT"));
    m_originator = smsControl<QLineEdit>(this, QStringLiteral("ORIGINATOR"));
    m_general = smsControl<QRadioButton>(this, QStringLiteral("RADIOORIGINATORGENERAL"));
    m_user = smsControl<QRadioButton>(this, QStringLiteral("RADIOORIGINATORUSER"));
    m_counter = smsControl<QLabel>(this, QStringLiteral("TXTCOUNTER"));
    m_credits = smsControl<QLabel>(this, QStringLiteral("AVAILABLECREDITS"));
    m_message = smsControl<QPlainTextEdit>(this, QStringLiteral("MESSAGE"));
    m_presets = smsControl<QLabel>(this, QStringLiteral("HYPERSXOLIA"));
    m_report = smsControl<QCheckBox>(this, QStringLiteral("CHECKDELIVERY"));
    m_followUp = smsControl<QCheckBox>(this, QStringLiteral("CREATEFOLLOWUP"));
    m_send = smsControl<QPushButton>(this, QStringLiteral("SENDBUTTON"));
    m_busy = smsControl<VELTOANIMATEDGIF>(this, QStringLiteral("GIF"));
    m_statusText = smsControl<QLabel>(this, QStringLiteral("STATUSTEXT"));
    m_statusIcon = smsControl<QLabel>(this, QStringLiteral("STATUSICON"));

    for (QWidget* w : std::initializer_list<QWidget*>{m_phone, m_recipient, m_originator, m_message})
        smsEnlarge(w);
    QFont bold = m_send->font();
    bold.setBold(true);
    m_send->setFont(bold);
    if (auto* dash = smsControl<QLabel>(this, QStringLiteral("FIXEDTEXT7"))) {
        QFont big = dash->font();
        big.setPointSize(12);
        big.setBold(true);
        dash->setFont(big);
    }
    QPalette warning = m_credits->palette();
    warning.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_credits->setPalette(warning);
    m_credits->hide();
    m_statusText->hide();
    m_statusIcon->hide();
    m_followUp->setFocusPolicy(Qt::StrongFocus);

    // PREINIT: the account of the practice (or of the account test) and the opening values.
    const SmsAccount account = smsProviderAccount();
    // The account is read once and kept, so the credits, the send and its reports all use the same
    // one even if the settings change while the dialog is open.
    CAPIUSERNAME = account.user;
    CAPIPASSWORD = account.password;
    // The positions must match the list built in VELTOCALLSMSWINDOWCORE. When position 5 is
    // missing, the recipient may be changed.
    CGENERALORIGINATOR = p.value(0).toString();
    CUSERORIGINATOR = p.value(1).toString();
    NCOUNTRYCODE = p.value(2).toInt();
    CRECIPIENT = p.value(3).toString();
    CPHONENUMBER = p.value(4).toString();
    LCANCHANGERECEPIENT = p.value(5, true).toBool();
    CTEXTMESSAGE = p.value(6).toString();
    NLINKID = p.value(7).toLongLong();
    NLINKRECID = p.value(8).toLongLong();

    setWindowTitle(smsWord("Αποστολή SMS", "Send SMS"));
    VELTOTRANSLATE();
    if (m_busy)
        m_busy->VELTOANIMATEDGIFINIT();
    // The target "#" leads nowhere; it is there because a label emits linkActivated only for text
    // that holds a link.
    m_presets->setText(QStringLiteral("<a href=\"#\">%1</a>")
                           .arg(smsWord("Εισαγωγή κειμένου από έτοιμα σχόλια", "Select from ready SMS comments")));
    SETCOUNTRYCODECOMBOARRAY();
    REGISTRYLOAD();
    m_recipient->setText(CRECIPIENT);
    m_phone->setText(CPHONENUMBER);
    // A country of 0 means that the caller gave none, and the one loaded by REGISTRYLOAD stays. A
    // code that is not in the list gives -1 from findData, which qMax turns into 0, the first
    // entry (Greece).
    if (NCOUNTRYCODE != 0)
        m_country->setCurrentIndex(qMax(0, m_country->findData(NCOUNTRYCODE)));
    m_message->setPlainText(smsCutToGsmLength(CTEXTMESSAGE));
    // textChanged falls back on this copy, so it must hold a text within the limit before the
    // first keystroke.
    m_lastText = m_message->toPlainText();

    connect(m_message, &QPlainTextEdit::textChanged, this, &VELTOSMSDIALOG::textChanged);
    // The link stays clickable during a send, unlike the disabled button, so the guard is tested
    // here.
    connect(m_presets, &QLabel::linkActivated, this, [this] {
        if (!LCHECKINPROGRESS)
            SXOLIOBUTTON();
    });
    connect(m_send, &QPushButton::clicked, this, &VELTOSMSDIALOG::SENDBUTTON);
    for (QRadioButton* radio : {m_general, m_user})
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
            // A switch of the pair makes both buttons emit toggled; only the one that was turned
            // on acts.
            if (!on)
                return;
            PREVALIDATE();
            // The focus moves on only when the user made the choice on the button itself, not when
            // the state is set by code.
            if (!LCHECKINPROGRESS && radio->hasFocus())
                SETCONTROLFOCUS();
        });

    // The radio buttons were set before their signals were connected, so the originator field has
    // to be filled by hand once.
    PREVALIDATE();
    SETCONTROLSBEHAVIOUR();
    UPDATECHARCOUNTINGTEXT();
    POSTINIT();
    // The first focus: the number when it is empty, else the text.
    QTimer::singleShot(0, this, [this] { SETCONTROLFOCUS(); });
    // The credits are asked once the dialog shows, so it opens at once.
    QTimer::singleShot(0, this, [this] { SHOWAVAILABLECREDITS(); });
}

void VELTOSMSDIALOG::SETCOUNTRYCODECOMBOARRAY()
{
    m_country->clear();
    m_country->addItem(smsWord("Ελλάδα (+30)", "Greece (+30)"), SMS_COUNTRY_GREECE);
    m_country->addItem(smsWord("Κύπρος (+357)", "Cyprus (+357)"), SMS_COUNTRY_CYPRUS);
}

void VELTOSMSDIALOG::REGISTRYLOAD()
{
    // The registry holds the user's last choices: the follow-up box is on only for 1, while any
    // originator value other than 0 chooses the user's own. Without a saved country, 30 (Greece)
    // is used.
    m_followUp->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("SMSCreateFollowUp"), 0) == 1);
    const bool mine = VELTOGETINTREGISTRYVALUE(QStringLiteral("SMSOriginator"), 0) != 0;
    m_general->setChecked(!mine);
    m_user->setChecked(mine);
    const int country = VELTOGETINTREGISTRYVALUE(QStringLiteral("SMSCountryPrefix"), 30, 30);
    m_country->setCurrentIndex(qMax(0, m_country->findData(country)));
}

void VELTOSMSDIALOG::REGISTRYSAVE()
{
    VELTOSETINTREGISTRYVALUE(QStringLiteral("SMSCreateFollowUp"), m_followUp->isChecked() ? 1 : 0);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("SMSOriginator"), m_user->isChecked() ? 1 : 0);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("SMSCountryPrefix"), countryCode());
}

int VELTOSMSDIALOG::countryCode() const
{
    return m_country->currentData().toInt();
}

// Anything but the general choice means the user's own originator. The field on screen, the
// validation and, through that field, the sent message all start from this choice.
QString VELTOSMSDIALOG::chosenOriginator() const
{
    return m_general->isChecked() ? CGENERALORIGINATOR : CUSERORIGINATOR;
}

void VELTOSMSDIALOG::EDITFOCUSCHANGE(QWidget* control, bool gained)
{
    VELTODIALOG::EDITFOCUSCHANGE(control, gained);
    if (control == m_phone && !gained)
        EDITFOCUSCHANGE_PHONENUMBERVALIDATION();
}

// When the phone field loses the focus, a valid number typed with its country code is split: the
// field keeps the national part and the combo takes the country. Text that is no valid mobile
// number stays as typed, for DATAVALIDATION to report at sending.
void VELTOSMSDIALOG::EDITFOCUSCHANGE_PHONENUMBERVALIDATION()
{
    const QString typed = m_phone->text();
    if (typed.trimmed().isEmpty() || !VELTOISVALIDMOBILENUMBER(typed, false))
        return;
    QString local;
    int country = 0;
    VELTOANALYZEMOBILENUMBER(typed, local, country);
    m_phone->setText(local);
    m_country->setCurrentIndex(qMax(0, m_country->findData(country)));
}

void VELTOSMSDIALOG::SETCONTROLFOCUS()
{
    if (m_phone->text().trimmed().isEmpty() && m_phone->isEnabled() && !m_phone->isReadOnly())
        m_phone->setFocus(Qt::OtherFocusReason);
    else
        m_message->setFocus(Qt::OtherFocusReason);
}

void VELTOSMSDIALOG::PREVALIDATE()
{
    m_originator->setText(chosenOriginator());
}

void VELTOSMSDIALOG::VELTOTRANSLATE()
{
    // Without forced English, the captions of the resource stay as they are.
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Send SMS"));
    const std::pair<const char*, const char*> captions[] = {
        {"RADIOORIGINATORGENERAL", "Company"}, {"RADIOORIGINATORUSER", "Phone"}, {"TXTSENDTO", "Send to number"},
        {"TXTRECIPIENT", "Recipient"},        {"TXTSENDER", "Sender"},          {"TXTMESSAGE", "Message"},
        {"SENDBUTTON", "Send >>>"},           {"CREATEFOLLOWUP", "History Log"}, {"CHECKDELIVERY", "With Report"},
        {"TXTCOUNTRY", "Country"}};
    for (const auto& [name, text] : captions) {
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        // A name that is not found gives a null widget; both casts then give null and the caption
        // is skipped. QAbstractButton covers the radio buttons, the check boxes and the push
        // button alike.
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(QLatin1String(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(QLatin1String(text));
    }
}

void VELTOSMSDIALOG::SETCONTROLSBEHAVIOUR()
{
    if (!LCANCHANGERECEPIENT) {
        SETREADONLY(m_recipient, true);
        SETREADONLY(m_phone, true);
        m_country->setEnabled(false);
    }
    if (MUSTHIDEFOLLOWUPCHECK()) {
        // Hiding alone would not be enough. The box may still be checked from the saved setting,
        // and SENDBUTTON tests isEnabled before it writes the history entry.
        m_followUp->hide();
        m_followUp->setEnabled(false);
    } else {
        // A history entry needs a record to belong to, so the box is off when the dialog was
        // opened without one, as OPENSMSSEND does.
        m_followUp->setEnabled(NLINKRECID != 0);
    }
}

void VELTOSMSDIALOG::UPDATECHARCOUNTINGTEXT()
{
    // The length comes from the same function that sets the limit in textChanged, so the counter
    // and the limit agree.
    const int positions = smsGsmLength(m_message->toPlainText());
    m_counter->setText(QStringLiteral("(") + QString::number(positions) + QStringLiteral("/") +
                       QString::number(SMS_MAX_LENGTH) + smsWord(" Χαρακτήρες), 1 SMS", " Characters), 1 SMS"));
}

void VELTOSMSDIALOG::textChanged()
{
    const QString text = m_message->toPlainText();
    // Takes the caret back by as many characters as the text grew. Five characters pasted at
    // position 10 leave the caret at 15, and 15 - 5 puts it back at 10. qBound keeps the result
    // inside the restored text.
    if (smsGsmLength(text) > SMS_MAX_LENGTH) {
        // No more than one SMS: the change that went past it is taken back.
        const int caret = m_message->textCursor().position() - int(text.size() - m_lastText.size());
        // Without the blocker, setPlainText would call this method again from inside itself.
        const QSignalBlocker quiet(m_message);
        m_message->setPlainText(m_lastText);
        QTextCursor cursor = m_message->textCursor();
        cursor.setPosition(qBound(0, caret, int(m_lastText.size())));
        m_message->setTextCursor(cursor);
        QApplication::beep();
    } else {
        m_lastText = text;
    }
    UPDATECHARCOUNTINGTEXT();
}

void VELTOSMSDIALOG::SHOWAVAILABLECREDITS()
{
    const double credits = VELTOSMSGETAVAILABLECREDITS(CAPIUSERNAME, CAPIPASSWORD);
    // The exact comparison of doubles holds because the constant itself is returned for an
    // unreadable reply.
    const QString text = credits == SMS_CREDITS_UNREADABLE
                             ? QStringLiteral("---.--")
                             : smsWord("Διαθέσιμα Credits : ", "Available Credits : ") +
                                   QLocale(QLocale::Greek).toString(credits, 'f', 2);
    m_credits->setText(text);
    // The label is a low-balance warning: 100 credits or fewer show it, more hide it. The
    // unreadable value of -99.99 is also below the limit, so the dashes are shown too.
    m_credits->setVisible(credits <= 100);
}

void VELTOSMSDIALOG::SXOLIOBUTTON()
{
    // The choice may pass one message: it is cut here, not refused by the
    // check of typed text.
    const QSignalBlocker quiet(m_message);
    VELTOGETREADYCOMMENTSFORSMS(m_message);
    m_message->setPlainText(smsCutToGsmLength(m_message->toPlainText()).trimmed());
    // With the signals blocked, textChanged does not run, so the fallback copy is renewed here and
    // the counter is refreshed at the end.
    m_lastText = m_message->toPlainText();
    QTextCursor cursor = m_message->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_message->setTextCursor(cursor);
    UPDATECHARCOUNTINGTEXT();
}

void VELTOSMSDIALOG::cautionAndFocus(const QString& greek, const QString& english, QWidget* focus)
{
    MSGBOX(smsWord("Προσοχή", "Caution"), greekOrEnglish(greek, english), QStringLiteral("!"), QStringLiteral("O"), 1,
           true);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// Each failed check shows one box, puts the focus where the user can act and ends the validation.
// `skip` passes over only the two checks for an empty message and an empty originator. The rights
// check comes last, since it needs the full number and may ask for the internet.
bool VELTOSMSDIALOG::DATAVALIDATION(bool skip)
{
    const bool general = m_general->isChecked();
    const QString originator = chosenOriginator();
    // The text is tested in the form in which it is sent and logged, so a message that is empty
    // after that cleaning is refused.
    if (!skip && VELTOSMSCLEARTEXTFROMENTER(m_message->toPlainText()).isEmpty()) {
        cautionAndFocus(QStringLiteral("Πρέπει να συμπληρώσετε το κείμενο του μηνύματος"),
                        QStringLiteral("You must fill the text message"), m_message);
        return false;
    }
    // Where this edition keeps each originator: the practice's in the SMS
    // settings window, the user's (the doctor's mobile) in the SMS rights.
    const QString placeGreek = general ? QStringLiteral("στις Παραμέτρους SMS")
                                       : QStringLiteral("στα Δικαιώματα SMS του χρήστη");
    const QString placeEnglish = general ? QStringLiteral("in SMS Settings") : QStringLiteral("in the user's SMS Rights");
    QWidget* const choice = general ? static_cast<QWidget*>(m_general) : m_user;
    if (!skip && originator.trimmed().isEmpty()) {
        cautionAndFocus(QStringLiteral("Δεν έχετε συμπληρώσει τον Αποστολέα. Πρέπει να τον συμπληρώσετε ") + placeGreek,
                        QStringLiteral("The Originator is missing. Set the Originator ") + placeEnglish, choice);
        return false;
    }
    if (VELTOHASGREEKCHARS(originator)) {
        cautionAndFocus(QStringLiteral("Ο Αποστολέας περιέχει Ελληνικούς χαρακτήρες. Πρέπει να τον διορθώσετε ") +
                            placeGreek,
                        QStringLiteral("The Originator contains Greek characters. Set it correctly ") + placeEnglish,
                        choice);
        return false;
    }
    if (originator.contains(QLatin1Char(' '))) {
        cautionAndFocus(QStringLiteral("Ο Αποστολέας περιέχει κενούς χαρακτήρες. Πρέπει να τον διορθώσετε ") +
                            placeGreek,
                        QStringLiteral("The Originator contains space characters. Set it correctly ") + placeEnglish,
                        choice);
        return false;
    }
    if (originator.size() > SMS_ORIGINATOR_MAX) {
        const QString limit = QString::number(SMS_ORIGINATOR_MAX);
        cautionAndFocus(QStringLiteral("Ο Originator πρέπει να είναι το πολύ ") + limit + QStringLiteral(" χαρακτήρες"),
                        QStringLiteral("The Originator must be ") + limit +
                            QStringLiteral(" characters long maximum"),
                        m_originator);
        return false;
    }
    const QString local = m_phone->text().trimmed();
    if (!VELTOISVALIDMOBILENUMBER(local, false)) {
        cautionAndFocus(QStringLiteral("Ο αριθμός τηλεφώνου δεν είναι σωστός"),
                        QStringLiteral("The phone number is invalid"), m_phone);
        return false;
    }
    const int country = countryCode();
    if (country != SMS_COUNTRY_GREECE && country != SMS_COUNTRY_CYPRUS) {
        cautionAndFocus(QStringLiteral("Το πρόθεμα χώρας δεν είναι επιτρεπτό"),
                        QStringLiteral("The country prefix is invalid"), m_country);
        return false;
    }
    // The number must be one of the chosen country's plan: a Greek number
    // with Cyprus chosen would reach nobody.
    if (!smsLocalNumberFits(country, local)) {
        cautionAndFocus(QStringLiteral("Ο αριθμός τηλεφώνου δεν είναι σωστός"),
                        QStringLiteral("The phone number is invalid"), m_phone);
        return false;
    }
    // The number is built from country code and national part exactly as SENDEXECUTE builds
    // row.phone, so the number that is checked is the one that is sent to. VELTOCANSENDSMS has
    // already shown its refusal, so only the focus is set.
    if (!VELTOCANSENDSMS(false, QString::number(country) + local)) {
        m_phone->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void VELTOSMSDIALOG::startBusy()
{
    if (m_busy)
        m_busy->VELTOSTART();
}

void VELTOSMSDIALOG::stopBusy()
{
    if (m_busy)
        m_busy->VELTOSTOP();
}

// Undoes the four opening steps of SENDEXECUTE, so that the dialog can be used for another try. It
// pops one override cursor, so the caller must have pushed one.
void VELTOSMSDIALOG::idle()
{
    stopBusy();
    LCHECKINPROGRESS = false;
    m_send->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void VELTOSMSDIALOG::SENDBUTTON()
{
    if (LCHECKINPROGRESS)
        return;
    if (!DATAVALIDATION(false))
        return;
    // A false result keeps the window open. When it is true, NSAVEDMESSAGEID is set, which the
    // history entry needs.
    if (!SENDEXECUTE())
        return;
    if (m_followUp->isEnabled() && m_followUp->isChecked())
        CREATEFOLLOWUPENTRY();
    accept();
}

// Every way out of this method clears LCHECKINPROGRESS, because done() would otherwise refuse to
// close the window. True means that the message left and both updates of its log row were stored.
bool VELTOSMSDIALOG::SENDEXECUTE()
{
    const bool withReport = m_report->isChecked();
    SmsLogRow row;
    row.originator = m_originator->text().trimmed();
    row.recipient = m_recipient->text().trimmed();
    row.phone = QString::number(countryCode()) + m_phone->text().trimmed();
    row.message = VELTOSMSCLEARTEXTFROMENTER(m_message->toPlainText());
    row.userId = smsCurrentUser();
    row.linkId = NLINKID;
    row.linkRecordId = NLINKRECID;
    row.sendDate = practiceNow().date();
    row.sendTime = practiceNow().toString(QStringLiteral("hh:mm"));
    row.status = SMS_STATUS_PENDING;

    startBusy();
    LCHECKINPROGRESS = true;
    m_send->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The row first: no message leaves without its log entry.
    NLOGKEY = VELTOSMSWRITELOG(row);
    // A negative key means that the row was not written. Nothing has been sent yet, so the dialog
    // just returns to its idle state.
    if (NLOGKEY < 0) {
        NLOGKEY = 0;
        idle();
        return false;
    }

    bool sent = false;
    QString statusText;
    // The test number goes through the same log and report steps but never reaches the provider:
    // it gets a made-up message id, 1000 above the next one of the log, and a fixed cost.
    if (VELTOSMSISFAKEMOBILENUMBER(row.phone)) {
        VELTODELAYTEST(smsSendDelays().testNumber);
        sent = true;
        row.messageId = VELTOSMSGETNEXTLOGMESSAGEID() + 1000;
        row.cost = SMS_TEST_COST;
    } else {
        // The callback runs before the error box: the animation stops, and the arrow replaces the
        // wait cursor so that the user can answer. The arrow is itself an override cursor and is
        // popped by idle() below.
        sent = VELTOSMSSEND(CAPIUSERNAME, CAPIPASSWORD, row.originator, row.phone, row.message, row.messageId,
                            statusText, row.cost, true, [this] {
                                stopBusy();
                                QApplication::restoreOverrideCursor();
                                QApplication::setOverrideCursor(Qt::ArrowCursor);
                            });
    }
    if (!sent) {
        // A refused message leaves nothing behind, and may be sent again.
        smsLogRemove(NLOGKEY);
        NLOGKEY = 0;
        idle();
        QApplication::restoreOverrideCursor();
        return false;
    }
    QApplication::restoreOverrideCursor();
    // The message left: its id and cost go to its row at once.
    if (!smsLogUpdate(NLOGKEY, row)) {
        stopBusy();
        LCHECKINPROGRESS = false;
        return false;
    }

    bool finalReport = false;
    if (withReport) {
        // Asks for the report until the status is no longer pending or the user declines another
        // check. Each round waits first, to give the provider time. When the user declines, the
        // status stays pending.
        for (;;) {
            LCHECKINPROGRESS = true;
            VELTODELAYTEST(smsSendDelays().beforeReport);
            QDate reportDate;
            QString reportTime;
            if (VELTOSMSISFAKEMOBILENUMBER(row.phone))
                row.flag = VELTOSMSGETFAKEPROVIDERREPORTOK(reportDate, reportTime);
            else
                row.flag = VELTOSMSGETREPORTSTATUSID(CAPIUSERNAME, CAPIPASSWORD, row.messageId, row.sendDate,
                                                     row.sendTime, reportDate, reportTime, false);
            // The animation stops before the question below is shown and starts again only when
            // another check is wanted.
            stopBusy();
            row.deliveryDate = reportDate;
            row.deliveryTime = reportTime;
            // A code of 0 means that no report could be read, so the row gets no update time for
            // this round.
            if (row.flag > 0) {
                row.updateDate = practiceNow().date();
                row.updateTime = practiceNow().toString(QStringLiteral("hh:mm"));
            }
            if (VELTOSMSTRANSLATEVELTOSTATUSID(row.flag) != SMS_STATUS_PENDING) {
                finalReport = true;
                break;
            }
            const bool again =
                MSGBOX(smsWord("Ενημέρωση", "Information"),
                       smsWord("Δεν υπάρχει αναφορά παράδοσης για το μήνυμα με ID : ",
                            "There is no delivery report for the message with ID : ") +
                           QString::number(row.messageId) + CR + CR +
                           smsWord("Θέλετε να γίνει νέος έλεγχος ;", "Do you wish to check again ?"),
                       QStringLiteral("i"), QStringLiteral("YN"), 1)
                    .toBool();
            if (!again)
                break;
            startBusy();
        }
        LCHECKINPROGRESS = false;
        row.status = VELTOSMSTRANSLATEVELTOSTATUSID(row.flag);
    } else {
        stopBusy();
        LCHECKINPROGRESS = false;
        row.status = SMS_STATUS_PENDING;
    }
    if (finalReport) {
        m_statusIcon->setPixmap(VELTOGETSMSDIALOGSTATUSICON(row.status).pixmap(32, 32));
        m_statusText->setText(smsStatusCaption(AppSmsDeliveryMessageList, row.status).trimmed());
        ATTNSOUND();
        m_statusIcon->show();
        m_statusText->show();
        // The icon and text stay visible during a wait that runs the event loop. The guard is set
        // again so that the window cannot close in the meantime.
        LCHECKINPROGRESS = true;
        VELTODELAYTEST(smsSendDelays().outcome);
        LCHECKINPROGRESS = false;
        m_statusIcon->hide();
        m_statusText->hide();
    }
    // Delivery date and time are kept only with a delivered status; a row in any other state is
    // stored without them.
    if (row.status != SMS_STATUS_DELIVERED) {
        row.deliveryDate = QDate();
        row.deliveryTime.clear();
    }
    if (!smsLogUpdate(NLOGKEY, row))
        return false;
    NSAVEDMESSAGEID = row.messageId;
    return true;
}

void VELTOSMSDIALOG::VELTODELAYTEST(int milliseconds)
{
    // With no delay, the waiting events are still handled once, so the window is repainted between
    // the steps.
    if (milliseconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // Messages are dispatched meanwhile; the dialog's buttons and its close
    // are refused while LCHECKINPROGRESS is set.
    QEventLoop wait;
    // The loop is also the timer's context object, so the timer cannot call quit on a loop that no
    // longer exists.
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    wait.exec();
}

// Writes one history entry, to the SQL table or to the Follow_U file depending on GLSQLMODE. A
// message "Hello" with id 1234 is stored as "SMS->Hello (#1234)". SENDBUTTON closes the window
// whatever the result, as the message has already left; a failure is only shown.
bool VELTOSMSDIALOG::CREATEFOLLOWUPENTRY()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString comment = QStringLiteral("SMS->") + VELTOSMSCLEARTEXTFROMENTER(m_message->toPlainText()) +
                            QStringLiteral(" (#") + QString::number(NSAVEDMESSAGEID) + QStringLiteral(")");
    const QDate today = practiceNow().date();
    bool ok = false;
    if (GLSQLMODE) {
        ok = smsdb::run(QStringLiteral("INSERT INTO FollowUp (LinkID, FCompanyID, FDate, FComment, "
                                       "FSalesmanID, FStatusID) VALUES (?, ?, ?, ?, ?, ?)"),
                        {NLINKID, NLINKRECID, DATE2SQL(today), comment, smsCurrentUser(), 3});
    } else if (std::unique_ptr<VELTODBSERVER> history(createDbfTable(QStringLiteral("Follow_U")));
               history && history->VELTOGETNEWCODE(QStringLiteral("ID"), 3)) {
        // The new record holds its key and is locked: the entry goes in as one commit.
        history->fieldPut(QStringLiteral("LINKID"), double(NLINKID));
        history->fieldPut(QStringLiteral("PH_CODE"), double(NLINKRECID));
        history->fieldPut(QStringLiteral("F_DATE"), today);
        history->fieldPut(QStringLiteral("F_COMM"), comment);
        history->fieldPut(QStringLiteral("F_SALES"), double(smsCurrentUser()));
        history->fieldPut(QStringLiteral("F_KIN"), 3.0);
        ok = history->VELTOCOMMIT();
    }
    // The wait cursor is removed before the box, so the user does not answer it under a busy
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        MSGBOX(smsWord("Προσοχή", "Caution"),
               smsWord("Το μήνυμα στάλθηκε, αλλά η καταγραφή ιστορικού δεν αποθηκεύτηκε.",
                    "The message was sent, but its history entry was not stored."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return ok;
}

void VELTOSMSDIALOG::reject()
{
    if (LCHECKINPROGRESS)
        return;
    VELTODIALOG::reject();
}

void VELTOSMSDIALOG::done(int result)
{
    if (LCHECKINPROGRESS)
        return;
    // The choices are stored once, even if done() is called again, and also when the user cancels.
    if (!m_saved) {
        m_saved = true;
        REGISTRYSAVE();
    }
    VELTODIALOG::done(result);
}

void VELTOSMSDIALOG::closeEvent(QCloseEvent* event)
{
    // The event is refused explicitly; an accepted close event would let the window go while a
    // send is still running.
    if (LCHECKINPROGRESS) {
        event->ignore();
        return;
    }
    VELTODIALOG::closeEvent(event);
}

bool VELTOCALLSMSWINDOWCORE(qint64 linkId, qint64 linkRecordId, const QString& generalOriginator,
                            const QString& userOriginator, int countryCode, const QString& recipient,
                            const QString& phone, bool mayChangeRecipient, const QString& text, QWidget* owner)
{
    QString local;
    int country = countryCode;
    const QString digits = VELTOPATTERNALIZENUMBERNOSPACES(phone);
    // Digits in `phone` decide the country, and `countryCode` counts only when there are none. A
    // number with a country code reaches the dialog as its national part plus that country.
    if (!digits.isEmpty()) {
        country = 0;
        VELTOANALYZEMOBILENUMBER(digits, local, country);
    }
    VELTOSMSDIALOG dialog(owner ? owner : GOMAINWINDOW,
                          {generalOriginator, userOriginator, country, recipient, local, mayChangeRecipient, text,
                           linkId, linkRecordId});
    runModal(dialog);
    // The result tells only that the window was shown; a cancelled send also gives true.
    return true;
}

bool VELTOCALLSMSWINDOW(qint64 linkId, qint64 linkRecordId, const QString& recipient, const QString& phone,
                        bool mayChangeRecipient, const QString& text, QWidget* owner)
{
    const std::optional<SmsDoctorRights> rights = readSmsDoctorRights(smsCurrentUser());
    // The 0 leaves the country to the user's last choice when no phone is given. If the rights
    // cannot be read, the user's originator is empty and DATAVALIDATION refuses it when it is
    // chosen.
    return VELTOCALLSMSWINDOWCORE(linkId, linkRecordId, smsPracticeSettings().originator,
                                  rights ? rights->mobile : QString(), 0, recipient, phone, mayChangeRecipient, text,
                                  owner);
}

void OPENSMSSEND(QWidget* owner)
{
    // No number is known yet, so this settles only the right to send and the internet. The limits
    // on numbers are applied by DATAVALIDATION at sending.
    if (!VELTOCANSENDSMS())
        return;
    VELTOCALLSMSWINDOW(0, 0, QString(), QString(), true, QString(), owner);
}
