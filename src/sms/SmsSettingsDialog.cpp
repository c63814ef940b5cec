/*
 * Lets a doctor who may administer edit the practice's SMS settings and this workstation's account
 * password in a modal dialog. The constructor builds and binds the controls, sets their texts and
 * loads the stored values; OK then validates, saves and accepts in that order, and a failure in
 * validation or in saving the row keeps the dialog open. The methods share m_loadedMode, the
 * preset-texts mode as last loaded or saved: a tick that departs from it asks for confirmation,
 * and a save that departs from it deletes the preset texts.
 */
#include "sms/SmsSettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "dialogs/ReadyComments.h"
#include "gui/DialogResource.h"
#include "sms/SmsUi.h"
#include "sms/SmsRights.h"
#include "sms/SmsSettings.h"
#include "sms/SmsText.h"

TOLVARIN_REGISTER_CLASS(VELTOSMSGENERALSETTINGS, VELTODIALOG, QWidget)


namespace {

// An https address without query, fragment or log-in, or nothing at all.
bool acceptableHost(const QString& text)
{
    // Both addresses are optional, so an empty edit passes.
    if (text.trimmed().isEmpty())
        return true;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // A path after the host is let through; a query such as ?id=5, a fragment such as #top or a
    // name before the host is refused.
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

} // namespace

// Shows at most one message, the Greek characters before the length. The text is measured as
// given, so a caller trims it first: 11 characters pass, 12 do not.
bool VELTOSMSVALIDATEORIGINATOR(const QString& originator)
{
    QString message;
    if (VELTOHASGREEKCHARS(originator))
        message = smsWord("Ο Originator περιέχει Ελληνικούς χαρακτήρες", "The Originator contains Greek characters");
    else if (originator.size() > SMS_ORIGINATOR_MAX)
        message = greekOrEnglish(QStringLiteral("Ο Originator πρέπει να είναι το πολύ ") +
                                     QString::number(SMS_ORIGINATOR_MAX) + QStringLiteral(" χαρακτήρες"),
                                 QStringLiteral("The Originator must be ") + QString::number(SMS_ORIGINATOR_MAX) +
                                     QStringLiteral(" characters long maximum"));
    if (message.isEmpty())
        return true;
    // A warning with a title, as the other SMS warnings (a box without one is
    // a bare frame on the desktop).
    MSGBOX(smsWord("Προσοχή", "Caution"), message, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return false;
}

VELTOSMSGENERALSETTINGS::VELTOSMSGENERALSETTINGS(QWidget* owner) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSGENERALSETTINGS"));
    DialogResource::build(this, QStringLiteral("VeltoSMSGeneralSettings"));
    // The frames are siblings of the controls they surround; at the bottom of the stacking order
    // they cannot cover them or take their clicks.
    for (const char* frame : {"GROUPBOX1", "GB_COMMENT", "GB_PROVIDER"})
        if (auto* group = findChild<QWidget*>(QLatin1String(frame)))
            group->lower();
    m_originator = smsControl<QLineEdit>(this, QStringLiteral("ORIGINATOR"));
    m_personal = smsControl<QCheckBox>(this, QStringLiteral("CHECKREADYCOMM"));
    m_comment = smsControl<QPlainTextEdit>(this, QStringLiteral("AJENDACOMMENT"));
    m_host = smsControl<QLineEdit>(this, QStringLiteral("APIHOST"));
    m_site = smsControl<QLineEdit>(this, QStringLiteral("SITENAME"));
    m_page = smsControl<QLineEdit>(this, QStringLiteral("USERPAGE"));
    m_user = smsControl<QLineEdit>(this, QStringLiteral("APIUSER"));
    m_password = smsControl<QLineEdit>(this, QStringLiteral("APIPASSWORD"));
    m_passwordState = smsControl<QLabel>(this, QStringLiteral("PASSWORDSTATE"));
    setWindowTitle(QStringLiteral("Παράμετροι SMS"));
    // Uses clicked, which setChecked does not emit: loading the values, or putting the tick back
    // after a No or a failed save, therefore asks nothing.
    connect(m_personal, &QCheckBox::clicked, this, [this] { VELTOSMSCONTROLREADYCOMM(); });
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSGENERALSETTINGS::OKBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    // The comment's text limit.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        // Runs after every change, so pasted text is cut as well: of 250 characters the first 200
        // stay.
        const QString text = m_comment->toPlainText();
        if (text.size() > SMS_AJENDA_COMMENT_MAX) {
            // Without the blocker setPlainText would call this handler again from within itself.
            const QSignalBlocker quiet(m_comment);
            m_comment->setPlainText(text.left(SMS_AJENDA_COMMENT_MAX));
            // setPlainText puts the cursor at the start; moving it to the end lets the user go on
            // typing there.
            m_comment->moveCursor(QTextCursor::End);
        }
    });
    // From here on the calls use the member pointers bound above, so they must stay below the
    // binding.
    VELTOTRANSLATE();
    SETSYMBOLSINFOTEXT();
    DATALOAD();
    POSTINIT();
    m_originator->setFocus();
}

void VELTOSMSGENERALSETTINGS::VELTOTRANSLATE()
{
    // The Greek texts are already in place when this is called; only forced English replaces them.
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("SMS Settings"));
    smsControl<QLabel>(this, QStringLiteral("TXTORIGINATOR"))->setText(QStringLiteral("Originator"));
    m_personal->setText(QStringLiteral("Every user has personal SMS comments"));
    findChild<QGroupBox*>(QStringLiteral("GB_COMMENT"))->setTitle(QStringLiteral("Appointment notification comment"));
    findChild<QGroupBox*>(QStringLiteral("GB_PROVIDER"))->setTitle(QStringLiteral("SMS provider"));
    smsControl<QLabel>(this, QStringLiteral("TXTAPIHOST"))->setText(QStringLiteral("Address (https)"));
    smsControl<QLabel>(this, QStringLiteral("TXTSITENAME"))->setText(QStringLiteral("Web site"));
    smsControl<QLabel>(this, QStringLiteral("TXTUSERPAGE"))->setText(QStringLiteral("Account page"));
}

void VELTOSMSGENERALSETTINGS::SETSYMBOLSINFOTEXT()
{
    smsControl<QLabel>(this, QStringLiteral("TXTSYMBOLDATE"))
        ->setText(SMS_SYMBOL_DATE + smsWord(" : Εμφανίζει την ημέρα και την ημερομηνία", " : Shows the day and the date"));
    smsControl<QLabel>(this, QStringLiteral("TXTSYMBOLTIME"))
        ->setText(SMS_SYMBOL_TIME + smsWord(" : Εμφανίζει την ώρα", " : Shows the time"));
}

void VELTOSMSGENERALSETTINGS::showPasswordState()
{
    // Asks only whether a password is kept and never reads it, so nothing of it can reach the
    // screen.
    m_passwordState->setText(smsAccountPasswordKept()
                                 ? smsWord("Ο κωδικός του λογαριασμού φυλάσσεται σε αυτόν τον υπολογιστή· "
                                        "πληκτρολογήστε νέο μόνο για να τον αλλάξετε.",
                                        "The account's password is kept on this computer; type a new one only "
                                        "to change it.")
                                 : smsWord("Δεν έχει οριστεί κωδικός λογαριασμού σε αυτόν τον υπολογιστή.",
                                        "No account password is set on this computer."));
}

void VELTOSMSGENERALSETTINGS::DATALOAD()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SmsPracticeSettings settings = smsPracticeSettings();
    QApplication::restoreOverrideCursor();
    m_originator->setText(settings.originator);
    // The baseline for the later comparisons: it holds the stored mode, whatever the user ticks
    // meanwhile.
    m_loadedMode = settings.userComments;
    m_personal->setChecked(settings.userComments == 1);
    m_comment->setPlainText(settings.ajendaComment);
    m_host->setText(settings.apiHost);
    m_site->setText(settings.siteName);
    m_page->setText(settings.userPage);
    m_user->setText(settings.apiUser);
    // The edit starts blank on purpose, because DATASAVE takes a blank one to mean that the kept
    // password stays.
    m_password->clear();
    showPasswordState();
}

// Stops at the first value that fails, after its message, and puts the focus on that edit so the
// user can correct it.
bool VELTOSMSGENERALSETTINGS::DATAVALIDATION()
{
    const QString originator = m_originator->text().trimmed();
    const QString comment = VELTOSMSCLEARTEXTFROMENTER(m_comment->toPlainText().trimmed());
    {
        const QSignalBlocker quiet(m_comment);
        // The cleaned comment goes back into the edit because DATASAVE reads it from there, not
        // from this local.
        m_comment->setPlainText(comment);
    }
    if (!VELTOSMSVALIDATEORIGINATOR(originator)) {
        m_originator->setFocus();
        return false;
    }
    if (!VELTOSMSVALIDATEAJENDACOMMENT(comment, true)) {
        m_comment->setFocus();
        return false;
    }
    // The account page follows the same rule as the provider's address; the web site name is not
    // checked.
    for (QLineEdit* address : {m_host, m_page})
        if (!acceptableHost(address->text())) {
            MSGBOX(smsWord("Προσοχή", "Caution"),
                   smsWord("Η διεύθυνση πρέπει να είναι διεύθυνση https (https://...), χωρίς άλλα στοιχεία.",
                        "The address must be an https address (https://...), with nothing more."),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
            address->setFocus();
            return false;
        }
    return true;
}

bool VELTOSMSGENERALSETTINGS::DATASAVE()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SmsPracticeSettings settings;
    settings.originator = m_originator->text().trimmed();
    settings.userComments = m_personal->isChecked() ? 1 : 0;
    settings.ajendaComment = m_comment->toPlainText().trimmed();
    settings.apiHost = m_host->text().trimmed();
    settings.siteName = m_site->text().trimmed();
    settings.userPage = m_page->text().trimmed();
    settings.apiUser = m_user->text().trimmed();
    // Only the difference from the stored mode counts: loaded 0 and now ticked gives 1, so the
    // texts are emptied; ticked and unticked again gives 0, so they stay.
    const bool emptyTexts = settings.userComments != m_loadedMode;
    const bool saved = saveSmsPracticeSettings(settings, emptyTexts);
    QApplication::restoreOverrideCursor();
    // False keeps OKBUTTON from closing the dialog, and the other edits keep what the user typed.
    if (!saved) {
        // Nothing changed: the box shows the mode that still holds.
        m_personal->setChecked(m_loadedMode == 1);
        return false;
    }
    // The password is kept on this workstation only; it is not shown again.
    if (!m_password->text().isEmpty()) {
        // A failure here only warns: the row is already saved, so the method still returns true
        // and the dialog closes.
        if (!storeSmsAccountPassword(m_password->text()))
            MSGBOX(smsWord("Προσοχή", "Caution"),
                   smsWord("Ο κωδικός του λογαριασμού δεν φυλάχτηκε.", "The account's password was not kept."),
                   QStringLiteral("*"), QStringLiteral("O"), 1, true);
        m_password->clear();
    }
    // Passed on only after the save succeeded, so the scope in use follows the stored mode.
    setSmsCommentsScope(settings.userComments);
    if (emptyTexts)
        MSGBOX(smsWord("Πληροφορία", "Information"),
               smsWord("Ολα τα έτοιμα σχόλια SMS διαγράφηκαν", "All the SMS ready comments were deleted"),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
    // The saved mode becomes the new baseline; otherwise a further save would take it for a change
    // and empty the texts again.
    m_loadedMode = settings.userComments;
    return true;
}

void VELTOSMSGENERALSETTINGS::OKBUTTON()
{
    if (!DATAVALIDATION() || !DATASAVE())
        return;
    // Set before accept, so the flag already holds when the dialog finishes.
    LOKPRESSED = true;
    accept();
}

void VELTOSMSGENERALSETTINGS::VELTOSMSCONTROLREADYCOMM()
{
    // The click has already flipped the box, so this is the new state, not the one before.
    const bool ticked = m_personal->isChecked();
    if (ticked == (m_loadedMode == 1))
        return; // back to the stored mode: nothing will be deleted
    // Deletes nothing itself: a Yes only leaves the tick in place, and the texts go when DATASAVE
    // runs. Cancel after a Yes therefore keeps them.
    const bool yes =
        MSGBOX(smsWord("Προσοχή", "Caution"),
               smsWord("Η αλλαγή του τρόπου λειτουργίας των Ετοιμων Σχολίων SMS θα διαγράψει όλα τα υπάρχοντα σχόλια",
                    "The change of the SMS Ready Comments operational mode will delete all existing comments") +
                   CR + CR + smsWord("Θέλετε να συνεχίσετε ?", "Do you wish to continue ?"),
               QStringLiteral("!"), QStringLiteral("YN"), 2, true)
            .toBool();
    // Puts the box back to the stored mode, as if it had not been clicked.
    if (!yes)
        m_personal->setChecked(!ticked);
}

void OPENSMSGENERALSETTINGS(QWidget* owner)
{
    // Checked before the dialog is constructed, so a user without the right causes no read of the
    // settings.
    if (!smsDoctorAdministers(smsCurrentUser())) {
        MSGBOX(smsWord("Προσοχή", "Caution"),
               smsWord("Τις ρυθμίσεις SMS αλλάζει μόνο ιατρός με δικαίωμα διαχείρισης.",
                    "Only a doctor with the right to administer may change the SMS settings."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return;
    }
    // Without an owner the main window takes its place. The dialog lives on the stack and is gone
    // when this function returns.
    VELTOSMSGENERALSETTINGS dialog(owner ? owner : GOMAINWINDOW);
    runModal(dialog);
}
