/*
 * Lets an upgrade or the database maintenance tools go on only after the user has confirmed who
 * they are. It has two forms, chosen by admingate::serverChecksLogins(): a user name and password
 * checked against the server, or the logged-in doctor's own code. POSTINIT picks the form and the
 * message, OKBUTTON sends the input to the matching check and turns its verdict into admission,
 * another try or refusal. The caller reads LOKPRESSED once the window has closed. The program
 * build also serves as a switch: -1000 selects the texts of the maintenance tools instead of those
 * of an upgrade.
 */
#include "maintenance/UpgradeSecurityDialog.h"

#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "maintenance/AdministratorGate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"


// Stores both builds before POSTINIT, which puts them into the message. VELTOTRANSLATE runs ahead
// of POSTINIT so that the title for the maintenance tools, set there, replaces the general English
// one.
DDUPDATESECURITY::DDUPDATESECURITY(QWidget* owner, int programBuild, int databaseBuild)
    : QDialog(owner), NPROGRAMVERSION(programBuild), NDATABASEVERSION(databaseBuild) {
    DialogResource::build(this, QStringLiteral("DDUpdateSecurity"));
    m_message = DialogResource::control<QLabel>(this, QStringLiteral("MESSAGE"));
    m_user = DialogResource::control<QLineEdit>(this, QStringLiteral("USER"));
    m_password = DialogResource::control<QLineEdit>(this, QStringLiteral("PASSWORD"));
    m_message->setWordWrap(true);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")),
            &QPushButton::clicked, this, &DDUPDATESECURITY::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")),
            &QPushButton::clicked, this, &DDUPDATESECURITY::CANCELBUTTON);
    VELTOTRANSLATE();
    POSTINIT();
}

QString DDUPDATESECURITY::USER() const {
    return m_user->text();
}
// setText() works on a read-only field as well, but in the doctor form this changes only the name
// shown: OKBUTTON does not read the field there.
void DDUPDATESECURITY::USER(const QString& value) {
    m_user->setText(value);
}
// Gives what is typed at the moment; after OKBUTTON has run its check the field is empty.
QString DDUPDATESECURITY::PASSWORD() const {
    return m_password->text();
}
void DDUPDATESECURITY::PASSWORD(const QString& value) {
    m_password->setText(value);
}

// Sets only the English title; the message and its language are left to POSTINIT.
void DDUPDATESECURITY::VELTOTRANSLATE() {
    if (GLFORCEENGLISH)
        setWindowTitle(QStringLiteral("Attention! The database must be updated."));
}

// Lets a caller set the builds after construction through a dynamic property named extra, a list
// of program build and database build in that order. Setting {120, 98} prepares the window again
// for an upgrade from 98 to 120. The event is passed on to QDialog in any case.
bool DDUPDATESECURITY::event(QEvent* event) {
    // The type is tested first because the cast is valid only for a property change event.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "extra") {
        const QVariantList extra = property("extra").toList();
        // A shorter list is ignored and the window stays as it was; values after the second are
        // not used.
        if (extra.size() >= 2) {
            NPROGRAMVERSION = extra.at(0).toInt();
            NDATABASEVERSION = extra.at(1).toInt();
            POSTINIT();
        }
    }
    return QDialog::event(event);
}

// Puts the window into its starting state for the current builds: no admission, no failed tries,
// empty fields, then the message, the form and the focus. It runs at construction and again when
// the property extra brings new builds, so it must undo what an earlier use left behind.
void DDUPDATESECURITY::POSTINIT() {
    LOKPRESSED = false;
    m_failedTries = 0;
    m_user->clear();
    // The doctor form makes this field read-only, and a later change to the server form needs it
    // editable again.
    m_user->setReadOnly(false);
    m_password->clear();
    // -1000 is no build but the mark for the maintenance tools. The message then names the server
    // whose login is wanted instead of two builds.
    if (NPROGRAMVERSION == -1000) {
        setWindowTitle(GLFORCEENGLISH ? QStringLiteral("Caution, authorized user confirmation")
                                  : QStringLiteral("Προσοχή, επιβεβαίωση εξουσιοδοτημένου χρήστη"));
        m_message->setText(
            GLFORCEENGLISH
                ? QStringLiteral(
                      "The database maintenance tools are to be accessed only by authorized ") +
                      CR +
                      QStringLiteral(
                          "users with adequate technical knowledge. Please insert The Username ") +
                      CR +
                      QStringLiteral("and Password defined in your database server (%1) for your installation.")
                          .arg(appSqlDialect().serverInUse(appSqlConnection()))
                : QStringLiteral("Τα εργαλεία συντήρησης της βάσης πρέπει να εκτελεσθούν από "
                                 "εξουσιοδοτημένο ") +
                      CR + QStringLiteral("πρόσωπο με τις αντίστοιχες γνώσεις. ") + CR + CR +
                      QStringLiteral(
                          "Παρακάτω θα εισάγετε το Username και Password που έχει οριστεί στον ") +
                      CR + QStringLiteral("%1 για την εγκατάσταση σας.")
                               .arg(appSqlDialect().serverInUse(appSqlConnection())));
    } else {
        // The first number is the database's build and the second the program's: with 98 and 120
        // the text speaks of going from 98 to 120. Swapping the two arg() calls would turn the
        // upgrade round.
        m_message->setText(
            QStringLiteral("Για να λειτουργήσει το πρόγραμμα πρέπει να αναβαθμιστεί η βάση "
                           "δεδομένων από την ") +
            CR +
            QStringLiteral("έκδοση %1 στην έκδοση %2. Η εργασία αυτή ")
                .arg(NDATABASEVERSION)
                .arg(NPROGRAMVERSION) +
            CR +
            QStringLiteral(
                "πρέπει να εκτελεστεί από εξουσιοδοτημένο πρόσωπο με τις αντίστοιχες γνώσεις.") +
            CR + kUpgradeSupportLine + CR + CR +
            QStringLiteral("Μην προχωρήσετε αν δεν κρατήσατε backup του φακέλου του προγράμματος") +
            CR +
            QStringLiteral("και της βάσης δεδομένων με τη μορφή που είχαν πριν ξεκινήσετε τη") +
            CR + QStringLiteral("διαδικασία αναβάθμισης."));
    }
    // The choice is kept in m_serverForm because OKBUTTON must use the check that fits the form
    // shown.
    m_serverForm = admingate::serverChecksLogins();
    if (!m_serverForm)
        showDoctorForm();
    // Done after showDoctorForm, which may have put in a message of its own that also contains CR.
    m_message->setText(m_message->text().replace(CR, QStringLiteral("\n")));
    (m_serverForm ? m_user : m_password)->setFocus();
}

// Changes the server form into the doctor form. The name is only shown, since the check takes the
// code alone, and without focus the field is skipped by the Tab key. The message is replaced only
// for the maintenance tools, where it asked for a server login; the upgrade message stays.
void DDUPDATESECURITY::showDoctorForm()
{
    // No server logins: the logged-in doctor, who must administer, types
    // their own code again.
    m_user->setText(admingate::loggedInDoctorName());
    m_user->setReadOnly(true);
    m_user->setFocusPolicy(Qt::NoFocus);
    DialogResource::control<QLabel>(this, QStringLiteral("USERTEXT"))->setText(QStringLiteral("Ιατρός"));
    DialogResource::control<QLabel>(this, QStringLiteral("PASSWORDTEXT"))->setText(QStringLiteral("Κωδικός"));
    DialogResource::control<QGroupBox>(this, QStringLiteral("GROUPBOX2"))
        ->setTitle(QStringLiteral("Επιβεβαίωση διαχειριστή"));
    if (NPROGRAMVERSION == -1000)
        m_message->setText(
            GLFORCEENGLISH
                ? QStringLiteral("The database maintenance tools are to be accessed only by a doctor "
                                 "with the right to administer.") +
                      CR + CR + QStringLiteral("Please type your own code again.")
                : QStringLiteral("Τα εργαλεία συντήρησης της βάσης ανοίγουν μόνο για ιατρό με "
                                 "δικαίωμα διαχείρισης.") +
                      CR + CR + QStringLiteral("Πληκτρολογήστε ξανά τον κωδικό σας."));
}

// Runs the check for the current form and either closes with LOKPRESSED true, closes as refused,
// or leaves the window open for another try. The verdict decides three things: the text, the field
// that gets the focus, and whether trying again can help.
void DDUPDATESECURITY::OKBUTTON()
{
    const admingate::Result result = m_serverForm
                                         ? admingate::checkServerLogin(m_user->text(), m_password->text())
                                         : admingate::checkDoctorCode(m_password->text());
    // The check already has its own answer, so the password is emptied here whatever the verdict
    // and must be typed afresh for another try.
    m_password->clear();
    if (result.admitted()) {
        // Having no code set does not change the admission; the user gets a message advising one
        // and the window then closes as confirmed.
        if (result.codeEmpty)
            MSGBOX(QStringLiteral("Προσοχή!"),
                   QStringLiteral("Δεν έχετε ορίσει κωδικό: όποιος μπαίνει στο πρόγραμμα με το όνομά σας "
                                  "ανοίγει και τα εργαλεία της βάσης δεδομένων.") +
                       CR + CR + QStringLiteral("Συνιστούμε να ορίσετε κωδικό."),
                   QStringLiteral("!"), QStringLiteral("O"), 1);
        LOKPRESSED = true;
        accept();
        return;
    }
    QString text;
    // The defaults suit most verdicts: the focus goes to the first field that can be typed in, and
    // another try is allowed. A case changes them only where it differs.
    QLineEdit* focus = m_serverForm ? m_user : m_password;
    bool retry = true;
    switch (result.verdict) {
    case admingate::Verdict::NoUser:
        text = QStringLiteral("Πρέπει να συμπληρώσετε το username");
        break;
    case admingate::Verdict::WrongUser:
        text = QStringLiteral("Εχετε δώσει λάθος username. Συμπληρώστε το σωστό και προσπαθήστε πάλι.");
        break;
    // An empty password gets the same message as a wrong one, and the focus moves to the password
    // because the user name can stay.
    case admingate::Verdict::NoPassword:
    case admingate::Verdict::WrongPassword:
        text = QStringLiteral("Εχετε δώσει λάθος password. Συμπληρώστε το σωστό και προσπαθήστε πάλι.");
        focus = m_password;
        break;
    case admingate::Verdict::WrongCode:
        text = QStringLiteral("Ο κωδικός δεν είναι σωστός. Πληκτρολογήστε τον κωδικό σας και προσπαθήστε πάλι.");
        break;
    // The server's name is put into the text, and the detail that came with the result follows
    // after an empty line.
    case admingate::Verdict::ServerRefused:
        text = QStringLiteral("Ο %1 δεν δέχτηκε τη σύνδεση με αυτό το username και password.")
                   .arg(appSqlDialect().serverInUse(appSqlConnection())) +
               CR + CR +
               result.detail;
        break;
    // Typing again cannot help when the server takes the user with any password, so this ends the
    // dialog at once.
    case admingate::Verdict::PasswordNotChecked:
        retry = false;
        text = QStringLiteral("Ο server δέχεται τον χρήστη ") + m_user->text().trimmed() +
               QStringLiteral(" με οποιοδήποτε password (trust ή peer στο pg_hba.conf), οπότε δεν "
                              "μπορεί να επιβεβαιωθεί ο διαχειριστής.") +
               CR + CR +
               QStringLiteral("Ορίστε στο pg_hba.conf έλεγχο password (scram-sha-256) για τον χρήστη αυτό.");
        break;
    // Unlike the case above, another try is allowed here, and it counts as a failed one.
    case admingate::Verdict::CheckUnknown:
        text = QStringLiteral("Δεν ήταν δυνατό να διαπιστωθεί αν ο server ελέγχει το password του χρήστη ") +
               m_user->text().trimmed() + QStringLiteral(", οπότε δεν μπορεί να επιβεβαιωθεί ο διαχειριστής.") +
               CR + CR + result.detail;
        break;
    // No doctor is logged in, which nothing typed in this window can change, so there is no second
    // try.
    case admingate::Verdict::NoDoctor:
        retry = false;
        text = QStringLiteral("Δεν έχει συνδεθεί ιατρός στο πρόγραμμα.");
        break;
    // Here the detail is put into the sentence as the doctor's name, not added as an explanation
    // below it.
    case admingate::Verdict::NotAdministrator:
        retry = false;
        text = QStringLiteral("Ο ιατρός ") + result.detail +
               QStringLiteral(" δεν έχει δικαίωμα διαχείρισης της βάσης δεδομένων.");
        break;
    // Admitted results have already returned above; the value is listed only so that the switch
    // covers it, and it shares the refusal of a missing connection.
    case admingate::Verdict::NoConnection:
    case admingate::Verdict::Admitted:
        retry = false;
        text = QStringLiteral("Δεν υπάρχει σύνδεση με τη βάση δεδομένων.");
        break;
    }
    // A wrong role is typed again; after a wrong password the role stays.
    if (m_serverForm && result.verdict == admingate::Verdict::WrongUser)
        m_user->clear();
    // Every refusal counts, an empty user name included. The count goes back to zero only in
    // POSTINIT.
    ++m_failedTries;
    // Ends the dialog when trying again is pointless or the limit is reached. If the limit were 3,
    // the first two wrong passwords would lead back to the form and the third would close it.
    if (!retry || m_failedTries >= kUpdateSecurityMaxTries) {
        // The number of tries is mentioned only when the limit caused the refusal; a verdict that
        // ends the dialog by itself keeps its own text.
        if (retry)
            text += CR + CR +
                    QStringLiteral("Εγιναν %1 αποτυχημένες προσπάθειες. Η πρόσβαση δεν επιτρέπεται.")
                        .arg(m_failedTries);
        MSGBOX(QStringLiteral("Προσοχή!"), text, QStringLiteral("!"), QStringLiteral("O"), 1);
        LOKPRESSED = false;
        reject();
        return;
    }
    MSGBOX(QStringLiteral("Προσοχή!"), text, QStringLiteral("!"), QStringLiteral("O"), 1);
    // The focus is set after the message box has closed, so that the user can type at once in the
    // field to be corrected.
    focus->setFocus();
}

// Refuses explicitly. Closing with Escape does not pass here, but LOKPRESSED is then still false
// from POSTINIT, so the caller gets the same answer.
void DDUPDATESECURITY::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}

TOLVARIN_REGISTER_CLASS(DDUPDATESECURITY, QDialog, QWidget)
