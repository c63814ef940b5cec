/*
 * Takes a new archive password typed twice and stores it through setArchivePassword(). The
 * constructor connects the buttons and says whether a password is set already. OKBUTTON checks
 * length and equality, sends a bad entry through refuse(), and closes the dialog only after the
 * password was stored.
 */
#include "maintenance/ArchivePasswordDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "maintenance/VeltoZip.h"

DDARCHIVEPASSWORD::DDARCHIVEPASSWORD(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDArchivePassword"));
    using DialogResource::control;
    m_state = control<QLabel>(this, QStringLiteral("STATE"));
    m_new = control<QLineEdit>(this, QStringLiteral("NEWPASSWORD"));
    m_repeat = control<QLineEdit>(this, QStringLiteral("REPEATPASSWORD"));
    m_state->setWordWrap(true);
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDARCHIVEPASSWORD::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    // Only whether the stored password is empty is used; its text reaches no control.
    const bool set = !archivePassword().isEmpty();
    m_state->setText(set ? QString::fromUtf8("Έχει οριστεί κωδικός. Ένας νέος κωδικός ισχύει για τα επόμενα zip· "
                                             "τα παλαιότερα ανοίγουν μόνο με τον κωδικό τους.")
                         : QString::fromUtf8("Δεν έχει οριστεί κωδικός: τα backup γίνονται χωρίς zip. "
                                             "Τα zip κρυπτογραφούνται (AES-256) με τον κωδικό αυτό."));
    m_new->setFocus();
}

void DDARCHIVEPASSWORD::refuse(const QString& text)
{
    // Both fields are emptied, since masked text cannot be corrected by sight; the focus moves
    // after the message has closed, ready for a new try.
    m_new->clear();
    m_repeat->clear();
    MSGBOX(QString::fromUtf8("Προσοχή!"), text, QStringLiteral("!"), QStringLiteral("O"), 1);
    m_new->setFocus();
}

void DDARCHIVEPASSWORD::OKBUTTON()
{
    const QString typed = m_new->text();
    // The length is measured without outer blanks, so eight spaces are refused, but the password
    // is compared and stored exactly as typed.
    if (typed.trimmed().size() < kArchivePasswordMinLength)
        return refuse(QString::fromUtf8("Ο κωδικός πρέπει να έχει τουλάχιστον %1 χαρακτήρες.")
                          .arg(kArchivePasswordMinLength));
    if (typed != m_repeat->text())
        return refuse(QString::fromUtf8("Οι δύο κωδικοί δεν είναι ίδιοι. Πληκτρολογήστε τους ξανά."));
    // Emptied before storing, so the password does not stay in the fields while a message is open
    // or after a failure.
    m_new->clear();
    m_repeat->clear();
    if (!setArchivePassword(typed)) {
        MSGBOX(QString::fromUtf8("Προσοχή!"), QString::fromUtf8("Ο κωδικός δεν φυλάχτηκε: ο φάκελος ρυθμίσεων "
                                                                "δεν δέχεται εγγραφή."),
               QStringLiteral("*"), QStringLiteral("O"), 1);
        // The dialog stays open with LOKPRESSED unchanged, so the user can type the password again
        // or cancel.
        return;
    }
    LOKPRESSED = true;
    MSGBOX(QString::fromUtf8("Πληροφορία"),
           QString::fromUtf8("Ο κωδικός των zip φυλάχτηκε. Κρατήστε τον και εκτός υπολογιστή: "
                             "χωρίς αυτόν τα zip δεν ανοίγουν."),
           QStringLiteral("i"), QStringLiteral("O"), 1);
    accept();
}

TOLVARIN_REGISTER_CLASS(DDARCHIVEPASSWORD, QDialog, QWidget)
