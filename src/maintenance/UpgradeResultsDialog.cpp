/*
 * Tells the user how an upgrade ended and opens its report on request. The outcome and the report
 * text are given at construction; POSTINIT turns the outcome into a title and message, and the
 * report button passes the text to showUpgradeReport. That function also works without the window:
 * it puts the text into one fixed temporary file and opens it.
 */
#include "maintenance/UpgradeResultsDialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/FileFunctions.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "platform/settings/AppPaths.h"

// The name is fixed, so every report uses the same path within the temporary folder and callers
// can find it without being told.
QString upgradeReportFile() {
    return AppPaths::tempDir() + QStringLiteral("/UpdInfo.Txt");
}

// True only when the text was both written and opened. An empty report returns false before the
// file is touched.
bool showUpgradeReport(const QString& report) {
    if (report.isEmpty())
        return false;
    const QString file = upgradeReportFile();
    const bool written = OFC(file, report);
    // The open comes first in the condition, so it is attempted whatever the write returned; with
    // the operands swapped, a failed write would skip it.
    return VELTOOPENFILE(file) && written;
}

// The outcome and report are stored in the initialiser list because POSTINIT, called at the end,
// chooses its text by LUPDATEOK. The label must be looked up before that call too.
DDUPDATERESULTS::DDUPDATERESULTS(QWidget* owner, bool updateOk, const QString& report)
    : QDialog(owner), LUPDATEOK(updateOk), CERRORTEXT(report) {
    DialogResource::build(this, QStringLiteral("DDUpdateResults"));
    m_message = DialogResource::control<QLabel>(this, QStringLiteral("MESSAGE"));
    m_message->setWordWrap(true);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")),
            &QPushButton::clicked, this, &DDUPDATERESULTS::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("REPORTBUTTON")),
            &QPushButton::clicked, this, &DDUPDATERESULTS::REPORTBUTTON);
    POSTINIT();
}

// Sets the title and message from LUPDATEOK and clears LOKPRESSED. It keeps nothing from an
// earlier call, so it can run again after LUPDATEOK has changed.
void DDUPDATERESULTS::POSTINIT() {
    LOKPRESSED = false;
    QString text;
    if (LUPDATEOK) {
        setWindowTitle(QStringLiteral("Επιτυχημένη ολοκλήρωση αναβάθμισης!"));
        text =
            QStringLiteral(
                "Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία. Δείτε την <<αναφορά>>") +
            CR +
            QStringLiteral("για την αναβάθμιση που έγινε και στην συνέχεια πατήστε «Τέλος» για ") +
            CR + QStringLiteral("είσοδο στο πρόγραμμα.") + CR + CR +
            QStringLiteral(
                "Μόλις μπείτε στο πρόγραμμα μπορείτε να ενημερώσετε και τους υπόλοιπους ") +
            CR + QStringLiteral("χρήστες του να το χρησιμοποιήσουν.") + CR +
            QStringLiteral("Ενημερωθείτε για τις νέες δυνατότητες της αναβαθμισμένης έκδοσης από") +
            CR +
            QStringLiteral(
                "την επιλογή «Βοήθεια / Τι νέο υπάρχει» ή το αντίστοιχο παράθυρο κατά την") +
            CR + QStringLiteral("είσοδο στο πρόγραμμα.");
    } else {
        setWindowTitle(QStringLiteral("ΠΡΟΣΟΧΗ! Προβλήματα καταγράφηκαν κατά την αναβάθμιση!"));
        text = QStringLiteral("Παρατηρήθηκαν σφάλματα κατά την διαδικασία αναβάθμισης. Δείτε την") +
               CR +
               QStringLiteral("«Αναφορά» και σώστε την σε αρχείο για αποστολή στην εταιρία μας.") +
               CR +
               QStringLiteral("Συνιστούμε να επαναφέρετε την προηγούμενη έκδοση του προγράμματος") +
               CR +
               QStringLiteral("και των δεδομένων και να επικοινωνήστε άμεσα με την εταιρία μας") +
               CR + kUpgradeSupportLine;
    }
    // The texts are joined with CR, and each one becomes a newline for the label; two in a row
    // therefore show as an empty line.
    m_message->setText(text.replace(CR, QStringLiteral("\n")));
}

// Leaves the window open and does not use the returned result, so the report can be opened more
// than once before OK.
void DDUPDATERESULTS::REPORTBUTTON() {
    showUpgradeReport(CERRORTEXT);
}

// LOKPRESSED says only that the window was closed with this button. It is set after a failed
// upgrade too, so the outcome must be read from LUPDATEOK.
void DDUPDATERESULTS::OKBUTTON() {
    LOKPRESSED = true;
    accept();
}
