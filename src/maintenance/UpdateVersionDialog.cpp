/*
 * Asks for a build number and hands it back through two public fields, LOKPRESSED and NVERSION.
 * The caller runs the window modally and reads both afterwards: a confirmed answer gives true with
 * a number from 1 to 99999, a cancelled one false with 0. The input is limited twice, by a
 * validator while typing and by a check for a positive number on OK.
 */
#include "maintenance/UpdateVersionDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"

// Builds the controls from the dialog resource, connects the two buttons and sets the texts for
// the language in use. The caption beside the input is replaced only in English; in Greek the
// resource's own stays.
DDGETUPDATEVERSION::DDGETUPDATEVERSION(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDGetUpdateVersion"));
    using DialogResource::control;
    m_version = control<QLineEdit>(this, QStringLiteral("VERSION"));
    // Accepts at most five digits and no sign, so the largest input is 99999 and the conversion in
    // OKBUTTON cannot overflow. An empty field also matches, which is why OKBUTTON still has to
    // check. The dialog owns the validator as its parent.
    m_version->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDGETUPDATEVERSION::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DDGETUPDATEVERSION::CANCELBUTTON);
    auto* info = control<QLabel>(this, QStringLiteral("TXTINFO"));
    info->setWordWrap(true);
    if (GLFORCEENGLISH) {
        setWindowTitle(QStringLiteral("Build No Update"));
        control<QLabel>(this, QStringLiteral("TXTVERSION"))->setText(QStringLiteral("Current Build No"));
        info->setText(messageTextForScreen(
            QStringLiteral("The program is in a version not compatible with the new automated upgrade") + CR +
            QStringLiteral("procedure of the practice programs, which was introduced in March 2009. Please") + CR +
            QStringLiteral("type the Build No (Attention, NOT Version No), in which your program was prior to") +
            CR + QStringLiteral("this upgrade. If you are not sure of the Build No needed, please abort the operation") +
            CR + QStringLiteral("by pressing the exit button below, and contact us.")));
    } else {
        setWindowTitle(QString::fromUtf8("Ενημέρωση τρέχοντος Build No"));
        info->setText(messageTextForScreen(
            QString::fromUtf8("Επειδή το πρόγραμμά σας είναι σε έκδοση που δεν υποστηρίζει τη νέα,") + CR +
            QString::fromUtf8("αυτοματοποιημένη, μέθοδο αναβάθμισης των προγραμμάτων (Μάρτιος 2009),") + CR +
            QString::fromUtf8("πληκτρολογήστε το Build No (ΟΧΙ το Version No) που είχε το πρόγραμμα") + CR +
            QString::fromUtf8("πριν από την αναβάθμιση. Αν δεν είστε βέβαιοι, πατήστε «Εξοδος»") + CR +
            QString::fromUtf8("και επικοινωνήστε με την υποστήριξη.")));
    }
}

// Takes the number only when it is above zero; otherwise it shows a message and leaves the window
// open with the fields unchanged.
void DDGETUPDATEVERSION::OKBUTTON()
{
    // toInt() gives 0 for an empty field, so an empty input and one of only zeros such as 000 are
    // refused by the same test, while 00712 is taken as 712.
    const qint32 value = m_version->text().toInt();
    if (value <= 0) {
        MSGBOX(QString::fromUtf8("Προσοχή!"),
               GLFORCEENGLISH ? QString()
                          : QString::fromUtf8("Πρέπει να συμπληρώσετε τον αριθμό της έκδοσης του προγράμματος."),
               QStringLiteral("!"), QStringLiteral("O"), 1);
        m_version->setFocus();
        return;
    }
    // Both results are set before accept(), so whatever reacts to the dialog finishing already
    // sees them.
    LOKPRESSED = true;
    NVERSION = value;
    accept();
}

// Puts both results back to their refused values. Closing with Escape goes straight to reject()
// without passing here, and then the initial values, false and 0, give the caller the same answer.
void DDGETUPDATEVERSION::CANCELBUTTON()
{
    LOKPRESSED = false;
    NVERSION = 0;
    reject();
}

TOLVARIN_REGISTER_CLASS(DDGETUPDATEVERSION, QDialog, QWidget)
