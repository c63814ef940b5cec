/*
 * Asks for a code before a protected task runs, and builds the texts about administrator rights.
 * In the confirmation dialog the caller's expected code and message flag go into public fields
 * before the modal run; OK compares the typed text, records the verdict in a flag and closes, and
 * the caller reads that flag afterwards. The staff-code dialog works alike, but takes its expected
 * value from the registry when OK is pressed. Both give one try for each opening: a wrong code
 * closes the dialog just as a right one does.
 */
#include "app/PasswordConfirm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/DoctorLogin.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "gui/DialogResource.h"

VELTOPASSWORDCONFIRMDIALOG::VELTOPASSWORDCONFIRMDIALOG(QWidget* owner, const QString& fieldCaption)
    : QDialog(owner), CFIELDCAPTION(fieldCaption)
{
    // The controls are fetched by name from what build puts into this dialog, so it has to run
    // before the lookups, and the lookups before the connects.
    DialogResource::build(this, QStringLiteral("VeltoPasswordConfirmDialog"));
    using DialogResource::control;
    groupBox = control<QGroupBox>(this, QStringLiteral("GROUPBOX1"));
    codeText = control<QLabel>(this, QStringLiteral("CODETEXT"));
    passwordEdit = control<QLineEdit>(this, QStringLiteral("PASSWORD"));
    okButton = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    cancelButton = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(okButton, &QPushButton::clicked, this, &VELTOPASSWORDCONFIRMDIALOG::OKBUTTON);
    connect(cancelButton, &QPushButton::clicked, this, &VELTOPASSWORDCONFIRMDIALOG::CANCELBUTTON);
    setWindowTitle(QStringLiteral("Επιβεβαίωση Αρμοδιότητας"));
    if (!AppEnvironment.applicationIcon.isNull())
        setWindowIcon(AppEnvironment.applicationIcon);
    // Translation runs before the caller's caption is applied, because it overwrites the same
    // label in English. In the other order a caption such as "Doctor code" would turn back into
    // "Password".
    VELTOTRANSLATE();
    passwordEdit->clear();
    if (!CFIELDCAPTION.isEmpty())
        codeText->setText(CFIELDCAPTION);
    passwordEdit->setFocus();
}

// Greek, unless English is forced, returns at once and keeps the texts already in place. Every
// other language gets English, not just English itself. The OK button's text is left alone in both
// cases.
void VELTOPASSWORDCONFIRMDIALOG::VELTOTRANSLATE()
{
    if (GNLANGUAGE == LANGUAGE_GREEK && !GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Authorization verification"));
    groupBox->setTitle(QStringLiteral("Please verify"));
    codeText->setText(QStringLiteral("Password"));
    cancelButton->setText(QStringLiteral("Cancel"));
}

// Gives the text as typed, blanks included; trimming happens only in VALIDATEPASSWORD.
QString VELTOPASSWORDCONFIRMDIALOG::PASSWORD() const
{
    return passwordEdit->text();
}

// Fills the field without checking it: LACTIONVERIFIED keeps its value until VALIDATEPASSWORD
// runs.
void VELTOPASSWORDCONFIRMDIALOG::PASSWORD(const QString& value)
{
    passwordEdit->setText(value);
}

// Sets the verdict anew at each call, so an earlier success doesn't outlast a later wrong code.
// Only the typed side is trimmed here: " 1234 " is compared as "1234", while CPASSWORD is passed
// on as the caller set it.
void VELTOPASSWORDCONFIRMDIALOG::VALIDATEPASSWORD()
{
    const QString typed = passwordEdit->text().trimmed();
    LACTIONVERIFIED = DoctorLogin::matchesStored(CPASSWORD, typed);
    if (!LACTIONVERIFIED && LSHOWNOACCESSMESSAGE)
        NOACCESSMESSAGE();
}

void VELTOPASSWORDCONFIRMDIALOG::NOACCESSMESSAGE()
{
    // The exact opposite of the early return in VELTOTRANSLATE, so message and dialog share a
    // language: Greek with GLFORCEENGLISH set gives English in both. Change the two conditions
    // together.
    const bool english = GNLANGUAGE != LANGUAGE_GREEK || GLFORCEENGLISH;
    MSGBOX(english ? QStringLiteral("Caution !") : QStringLiteral("Προσοχή !"),
           english ? QStringLiteral("You have no access to this function !")
                   : QStringLiteral("Δεν έχετε πρόσβαση για αυτή την εργασία !"),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

// VALIDATEPASSWORD comes first because the result code is taken from the flag it sets, and any
// refusal message is asked for before the dialog closes.
void VELTOPASSWORDCONFIRMDIALOG::OKBUTTON()
{
    VALIDATEPASSWORD();
    done(LACTIONVERIFIED ? Accepted : Rejected);
}

// Doesn't touch LACTIONVERIFIED, which starts as false, so a cancelled dialog counts as not
// verified.
void VELTOPASSWORDCONFIRMDIALOG::CANCELBUTTON()
{
    reject();
}

bool VELTOPASSWORDCONFIRMEX(QWidget* owner, const QString& password, bool showNoAccessMessage,
                            const QString& fieldCaption)
{
    VELTOPASSWORDCONFIRMDIALOG dialog(owner, fieldCaption);
    // Both fields must be set before the modal run, since OK reads them during it. The dialog
    // lives only in this function, so the verdict is copied out as the return value.
    dialog.CPASSWORD = password;
    dialog.LSHOWNOACCESSMESSAGE = showNoAccessMessage;
    runModal(dialog);
    return dialog.LACTIONVERIFIED;
}

bool VELTOPASSWORDCONFIRM(QWidget* owner, const QString& password, bool showNoAccessMessage)
{
    // The empty caption makes the constructor keep the label's standard text.
    return VELTOPASSWORDCONFIRMEX(owner, password, showNoAccessMessage, QString());
}

QString VELTOGETMESSAGEADMINNOPASSWORD()
{
    if (GLFORCEENGLISH)
        return QStringLiteral(
            "In spite of been an administrator, you have no password defined in your account. "
            "The specific operation allows you to set critical options for the overall program "
            "performance. We suggest implementing a security policy, by defining passwords for "
            "our users, so to avoid non authorized access in critical operations.");
    return QStringLiteral(
        "Παρά το γεγονός ότι είστε administrator, δεν έχετε ορίσει password στο λογαριασμό σας. "
        "Η συγκεκριμένη επιλογή δίνει τη δυνατότητα να ρυθμίσετε κρίσιμα πράγματα για τη "
        "λειτουργία του προγράμματος. Συνιστούμε να υλοποιήσετε πολιτική security ορίζοντας "
        "passwords στους χρήστες σας για αποφυγή μη εξουσιοδοτημένης πρόσβασης σε κρίσιμες "
        "ενέργειες.");
}

bool VELTONOTADMINISTRATORMESSAGE(int task)
{
    // Only task 1 names the register controls, with the same words in both languages; any other
    // number, 0 or 2 for instance, names the ODBC connection.
    const QString task1 = task == 1 ? QStringLiteral("Register controls")
                          : GLFORCEENGLISH ? QStringLiteral("ODBC Connection")
                                       : QStringLiteral("Δημιουργίας ODBC connection");
    // Used in pairs below: the first ends the paragraph, the second leaves an empty line before
    // the next.
    const QString br = QStringLiteral("\r\n");
    QString title, text;
    if (GLFORCEENGLISH) {
        title = QStringLiteral("Warning");
        text = QStringLiteral("The current user has no administrator rights. To run the "
                              "procedure ") +
               task1 + QStringLiteral(" properly, these rights are required.") + br + br +
               QStringLiteral("Please run the program again choosing with a right click "
                              "\"Run as Administrator\" and follow the instructions. If this "
                              "fails too, you must log on to your computer as a user with "
                              "administrator rights.") +
               br + br +
               QStringLiteral("Contact your network support if you need further help with "
                              "the above.") +
               br + br + QStringLiteral("Do you wish to continue?");
    } else {
        title = QStringLiteral("Προσοχή!");
        text = QStringLiteral("Ο τρέχων χρήστης δεν έχει δικαιώματα διαχειριστή (Administrator). "
                              "Για να εκτελέσετε τη διαδικασία ") +
               task1 + QStringLiteral(" σωστά, ") +
               QStringLiteral("απαιτούνται αυτά τα δικαιώματα.") + br + br +
               QStringLiteral("Παρακαλούμε, εκτελέστε πάλι την εφαρμογή επιλέγοντας με δεξί κλικ ") +
               QStringLiteral("\"Εκτέλεση σαν Διαχειριστής\" (\"Run as Administrator\") ") +
               QStringLiteral("και ακολουθήστε τις οδηγίες. Αν και αυτό αποτύχει θα πρέπει να "
                              "συνδεθείτε στον υπολογιστή σας με χρήστη που διαθέτει "
                              "δικαιώματα διαχειριστή.") +
               br + br +
               QStringLiteral("Επικοινωνήστε με τον υπεύθυνο υποστήριξης του δικτύου σας "
                              "εφόσον χρειαστείτε επιπλέον βοήθεια για τα παραπάνω.") +
               br + br +
               QStringLiteral("Θέλετε παρόλα αυτά να συνεχίσετε με την εκτέλεση της εφαρμογής;");
    }
    return MSGBOX(title, text, QStringLiteral("!"), QStringLiteral("YN"), 2, true).toBool();
}

DLGVELTOPASSWORD::DLGVELTOPASSWORD(QWidget* owner, const QVariant&) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DLGVeltoPassword"));
    using DialogResource::control;
    passwordEdit = control<QLineEdit>(this, QStringLiteral("VELTOPASSWORD"));
    okButton = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    cancelButton = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    // The warning label may be absent from the built dialog, in which case the styling is skipped.
    // Font and palette are changed on copies, so each takes effect only when it is set back on the
    // label.
    if (auto* warning = control<QLabel>(this, QStringLiteral("FIXEDTEXT2"))) {
        QFont font = DialogResource::fontFor(QStringLiteral("MS Sans Serif"), 10);
        font.setBold(true);
        warning->setFont(font);
        QPalette palette = warning->palette();
        palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
        warning->setPalette(palette);
    }
    connect(okButton, &QPushButton::clicked, this, &DLGVELTOPASSWORD::OKBUTTON);
    connect(cancelButton, &QPushButton::clicked, this, &DLGVELTOPASSWORD::CANCELBUTTON);
}

void DLGVELTOPASSWORD::OKBUTTON()
{
    // Read at each press of OK rather than when the dialog is made, so a code changed in the
    // registry meanwhile counts. The typed text is trimmed before it is matched against the stored
    // hash.
    const QString stored =
        REGISTRYLOCALMACHINE().GETSTRING(applicationRegistryKeyPath(), QStringLiteral("StaffAccessCode"));
    LPASSWORDOK = DoctorLogin::matchesHash(stored, passwordEdit->text().trimmed());
    if (!LPASSWORDOK)
        MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Δώσατε ΛΑΘΟΣ κωδικό..."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    // Closes after a wrong code too; to try again, the caller has to open a new dialog. Callers
    // can use either the dialog's result or LPASSWORDOK, as both come from the same check.
    done(LPASSWORDOK ? Accepted : Rejected);
}

// LPASSWORDOK keeps its initial false here, so cancelling reads the same as a wrong code, but
// without the message.
void DLGVELTOPASSWORD::CANCELBUTTON()
{
    reject();
}
