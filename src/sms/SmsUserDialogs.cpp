/*
 * Lets an administering doctor set who may send SMS and to whom, and lets a missing mobile number
 * be entered for a user. The rights dialog works on its own copy of the rights: the security
 * dialog changes that copy after its OK, and the database is written when the rights dialog itself
 * is confirmed. Both dialogs with a number field check it through VELTOSMSVALIDATEUSERMOBILE,
 * which rewrites the field, so the number has to be read after the check. Callers learn the
 * outcome from LOKPRESSED.
 */
#include "sms/SmsUserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "sms/SmsUi.h"
#include "sms/SmsDatabase.h"
#include "sms/SmsNumbers.h"

TOLVARIN_REGISTER_CLASS(VELTOSMSUSERSECURITY, VELTODIALOG, QWidget)


namespace {

void smsLowerFrames(QWidget* dialog)
{
    // The controls are siblings of the frames, not their children, so a frame higher in the
    // stacking order could cover them and take their clicks.
    for (QGroupBox* frame : dialog->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frame->lower();
}

} // namespace

// --- VELTOSMSUSERSECURITY

VELTOSMSUSERSECURITY::VELTOSMSUSERSECURITY(QWidget* owner) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSUSERSECURITY"));
    DialogResource::build(this, QStringLiteral("VeltoSMSUserSecurity"));
    smsLowerFrames(this);
    // The names and control types must match the dialog resource: findChild returns null for a
    // control it does not find, and the pointers are used directly afterwards.
    m_internal = smsControl<QCheckBox>(this, QStringLiteral("CHECKONLYINTERNAL"));
    m_specific = smsControl<QCheckBox>(this, QStringLiteral("CHECKONLYSPECIFIC"));
    m_numbers = smsControl<QPlainTextEdit>(this, QStringLiteral("SPECIFICNUMBERS"));
    setWindowTitle(QStringLiteral("Ασφάλεια SMS"));
    // The signal also comes when code changes the box through setCHECKONLYSPECIFIC, but not when
    // the new state equals the old one.
    connect(m_specific, &QCheckBox::toggled, this, [this] { PREVALIDATE(); });
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this, [this] {
        LOKPRESSED = true;
        accept();
    });
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    VELTOTRANSLATE();
    // No toggle has happened yet, so the number field has to be matched to the box once by hand.
    PREVALIDATE();
    POSTINIT();
}

void VELTOSMSUSERSECURITY::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("SMS Security"));
    findChild<QGroupBox*>(QStringLiteral("GROUPBOX1"))->setTitle(QStringLiteral("Allowed to send SMS to..."));
    m_internal->setText(QStringLiteral("Internal Users Only"));
    m_specific->setText(QStringLiteral("Specific Numbers Only"));
}

void VELTOSMSUSERSECURITY::PREVALIDATE()
{
    const bool on = m_specific->isChecked();
    m_numbers->setEnabled(on);
    // Unticking empties the field at once; ticking the box again does not bring the numbers back.
    // The caller's own copy stays intact if the dialog is cancelled.
    if (!on)
        m_numbers->clear();
}

bool VELTOSMSUSERSECURITY::CHECKONLYINTERNAL() const { return m_internal->isChecked(); }
void VELTOSMSUSERSECURITY::setCHECKONLYINTERNAL(bool on) { m_internal->setChecked(on); }
bool VELTOSMSUSERSECURITY::CHECKONLYSPECIFIC() const { return m_specific->isChecked(); }
// Set this before the numbers, since a change from on to off clears the field.
void VELTOSMSUSERSECURITY::setCHECKONLYSPECIFIC(bool on) { m_specific->setChecked(on); }
QString VELTOSMSUSERSECURITY::SPECIFICNUMBERS() const { return m_numbers->toPlainText(); }
void VELTOSMSUSERSECURITY::setSPECIFICNUMBERS(const QString& numbers) { m_numbers->setPlainText(numbers); }

// --- DLGSMSDOCTORRIGHTS

DLGSMSDOCTORRIGHTS::DLGSMSDOCTORRIGHTS(QWidget* owner, qint64 doctorId, const QString& doctorName)
    : VELTODIALOG(owner), m_doctor(doctorId)
{
    setObjectName(QStringLiteral("DLGSMSDOCTORRIGHTS"));
    DialogResource::build(this, QStringLiteral("DLGSmsDoctorRights"));
    smsLowerFrames(this);
    m_canSend = smsControl<QCheckBox>(this, QStringLiteral("CHECKCANSEND"));
    m_mobile = smsControl<QLineEdit>(this, QStringLiteral("MOBILE"));
    m_restrictions = smsControl<QLabel>(this, QStringLiteral("TXTRESTRICTIONS"));
    setWindowTitle(smsWord("Δικαιώματα SMS", "SMS rights") + QStringLiteral(" - ") + doctorName.trimmed());
    if (GLFORCEENGLISH) {
        m_canSend->setText(QStringLiteral("Can send SMS"));
        smsControl<QLabel>(this, QStringLiteral("TXTMOBILE"))->setText(QStringLiteral("Mobile"));
        smsControl<QPushButton>(this, QStringLiteral("SECURITYBUTTON"))->setText(QStringLiteral("SMS Security..."));
    }
    // When no rights are returned, the dialog starts from a default SmsDoctorRights, and OK stores
    // whatever is then shown.
    m_rights = readSmsDoctorRights(doctorId).value_or(SmsDoctorRights());
    m_canSend->setChecked(m_rights.canSend);
    m_mobile->setText(m_rights.mobile);
    showRestrictions();
    connect(smsControl<QPushButton>(this, QStringLiteral("SECURITYBUTTON")), &QPushButton::clicked, this,
            &DLGSMSDOCTORRIGHTS::SECURITYBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DLGSMSDOCTORRIGHTS::OKBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    POSTINIT();
    m_canSend->setFocus();
}

void DLGSMSDOCTORRIGHTS::showRestrictions()
{
    // Both limits can hold together and then take a line each; the text for no limits appears when
    // neither is set.
    QStringList lines;
    if (m_rights.onlyInternal)
        lines << smsWord("Μόνο σε εσωτερικούς χρήστες", "Internal users only");
    // Counts the entries smsNormalisedNumbers makes of the text, not the lines as typed.
    if (m_rights.onlySpecific)
        lines << smsWord("Μόνο σε %1 συγκεκριμένα τηλέφωνα", "Only %1 specific numbers")
                     .arg(smsNormalisedNumbers(m_rights.numbers).size());
    if (lines.isEmpty())
        lines << smsWord("Χωρίς περιορισμούς παραληπτών", "No limits on the recipients");
    m_restrictions->setText(lines.join(QLatin1Char('\n')));
}

void DLGSMSDOCTORRIGHTS::SECURITYBUTTON()
{
    VELTOSMSUSERSECURITY security(this);
    security.setCHECKONLYINTERNAL(m_rights.onlyInternal);
    security.setCHECKONLYSPECIFIC(m_rights.onlySpecific);
    security.setSPECIFICNUMBERS(m_rights.numbers);
    // Needed although the box is already set: if it was off and stays off, no toggle signal comes,
    // and numbers left in the rights would remain in the disabled field.
    security.PREVALIDATE();
    runModal(security);
    // Any way out other than OK leaves m_rights as it was.
    if (!security.LOKPRESSED)
        return;
    m_rights.onlyInternal = security.CHECKONLYINTERNAL();
    m_rights.onlySpecific = security.CHECKONLYSPECIFIC();
    // With the specific-numbers box off this text is empty, so the old list is dropped from the
    // rights and goes from the database at the next successful save.
    m_rights.numbers = security.SPECIFICNUMBERS();
    showRestrictions();
}

void DLGSMSDOCTORRIGHTS::OKBUTTON()
{
    // Comes first because it puts the local form of the number into the field, which is read
    // below. An empty number passes, so a stored mobile can be removed.
    if (!VELTOSMSVALIDATEUSERMOBILE(m_mobile))
        return;
    m_rights.canSend = m_canSend->isChecked();
    m_rights.mobile = m_mobile->text().trimmed();
    // If the save fails, the dialog stays open with its entries and LOKPRESSED is not set, so the
    // user can try again or cancel.
    if (!saveSmsDoctorRights(m_doctor, m_rights))
        return;
    LOKPRESSED = true;
    accept();
}

void OPENSMSDOCTORRIGHTS(QWidget* owner, qint64 doctorId, const QString& doctorName)
{
    // The right is tested before the id, so a user without it gets the message even when no doctor
    // is chosen.
    if (!smsDoctorAdministers(smsCurrentUser())) {
        MSGBOX(smsWord("Προσοχή", "Caution"),
               smsWord("Τα δικαιώματα SMS των ιατρών τα δίνει μόνο ιατρός με δικαίωμα διαχείρισης.",
                    "Only a doctor with the right to administer grants the doctors' SMS rights."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return;
    }
    // An id of 0 or less opens nothing and shows no message.
    if (doctorId <= 0)
        return;
    DLGSMSDOCTORRIGHTS dialog(owner, doctorId, doctorName);
    runModal(dialog);
}

// --- VELTOSMSUSERMOBILEDIALOG

VELTOSMSUSERMOBILEDIALOG::VELTOSMSUSERMOBILEDIALOG(QWidget* owner, const QVariantList& user) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSUSERMOBILEDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoSMSUserMobileDialog"));
    m_mobile = smsControl<QLineEdit>(this, QStringLiteral("MOBILE"));
    // "mobile:" is a hint, not a number the OK would refuse.
    m_mobile->setPlaceholderText(m_mobile->text());
    m_mobile->clear();
    setWindowTitle(QStringLiteral("Ενημέρωση κινητού τηλεφώνου χρήστη"));
    // The list holds the user's id first and the name second. A shorter list gives id 0 or an
    // empty name, because value() returns an empty variant past the end.
    NUSERID = user.value(0).toLongLong();
    CUSERNAME = user.value(1).toString();
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSUSERMOBILEDIALOG::OKBUTTON);
    // Must follow the assignment of CUSERNAME, which becomes part of the text.
    SETINFOTEXT();
    POSTINIT();
    m_mobile->setFocus();
}

void VELTOSMSUSERMOBILEDIALOG::SETINFOTEXT()
{
    smsControl<QLabel>(this, QStringLiteral("TXTINFO"))
        ->setText(greekOrEnglish(QStringLiteral("Δεν έχει οριστεί κινητό τηλέφωνο για τον παραλήπτη χρήστη ") +
                                     CUSERNAME + QStringLiteral(". Συμπληρώστε τον αριθμό του κινητού και πατήστε "
                                                                "OK για να το καταχωρήσετε."),
                                 QStringLiteral("There is no mobile phone number set for the recepient user ") +
                                     CUSERNAME +
                                     QStringLiteral(". Fill the mobile phone number and press OK to store it.")));
}

bool VELTOSMSUSERMOBILEDIALOG::DATAVALIDATION()
{
    return m_mobile->text().trimmed().isEmpty() || VELTOSMSVALIDATEUSERMOBILE(m_mobile);
}

void VELTOSMSUSERMOBILEDIALOG::OKBUTTON()
{
    if (!DATAVALIDATION())
        return;
    // Read after DATAVALIDATION, which may have replaced the typed number with its local form.
    const QString mobile = m_mobile->text().trimmed();
    // OK on an empty field stores nothing and closes the dialog with LOKPRESSED false, as if no
    // number had been given.
    if (mobile.isEmpty()) {
        LOKPRESSED = false;
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The dialog closes even when the number could not be stored. The caller must therefore go
        // by LOKPRESSED and not by the accepted result of the dialog.
        LOKPRESSED = VELTOSMSSETUSERMOBILE(NUSERID, mobile);
        QApplication::restoreOverrideCursor();
    }
    accept();
}

bool VELTOSMSVALIDATEUSERMOBILE(QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    // Empty counts as valid here; a caller that needs a number has to test for that itself.
    if (text.isEmpty())
        return true;
    if (!VELTOISVALIDMOBILENUMBER(text, true)) {
        // Puts the user back in the field that was refused, with the typed text unchanged.
        edit->setFocus();
        return false;
    }
    QString local;
    int country = 0;
    VELTOANALYZEMOBILENUMBER(text, local, country);
    // The country code is split off and not kept: the field, and whatever is saved from it, holds
    // the local number alone.
    edit->setText(local);
    return true;
}

bool VELTOSMSSETUSERMOBILE(qint64 userId, const QString& mobile)
{
    // This edition's users are the doctors.
    qint64 changed = 0;
    // Succeeds only if exactly one row was changed, so an id that matches no doctor gives false
    // even though the statement ran. The count is tested after run has returned, because &&
    // evaluates its left side first.
    return smsdb::run(QStringLiteral("UPDATE Doctor SET Mobile = ? WHERE BaId = ?"), {mobile.trimmed(), userId},
                      &changed) &&
           changed == 1;
}
