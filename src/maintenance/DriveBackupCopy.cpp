/*
 * Uploads a backup's zip into a folder of the user's Google Drive, shows the transfer on a
 * progress bar and reports a failure. The three functions share no state: the drive object, the
 * bar and the `following` flag belong to the caller, which has to pass the same flag for every
 * report of a transfer.
 */
#include "maintenance/DriveBackupCopy.h"

#include <QFileInfo>
#include <QProgressBar>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gsync/GoogleComponents.h"

namespace drivebackup {

QString copyZip(VELTOGOOGLEINTEGRATORDRIVE& drive, const QString& authorization, const QString& zip,
                QString* error)
{
    drive.Authorization = authorization;
    drive.ResourceIndex = -1;
    QString folder;
    // A false answer has two meanings, told apart by lastError: empty means there is no such
    // folder and one is made, otherwise the listing failed and `folder` stays empty.
    if (drive.ISRESOURCEEXIST(kFolder)) {
        drive.ResourceIndex = drive.GETRESOURCEINDEXFROMNAME(kFolder);
        folder = drive.ResourceId();
    } else if (drive.lastError().isEmpty()) {
        folder = drive.CreateFolder(kFolder);
    }
    if (folder.isEmpty()) {
        *error = drive.lastError();
        return {};
    }
    drive.LocalFile = zip;
    drive.ResourceIndex = -1;
    // The count and the two lists describe the same single parent, so they have to change
    // together.
    drive.ResourceParentCount = 1;
    drive.ResourceParentId = {folder};
    drive.ResourceParentRoot = {false};
    const QString id = drive.UploadFile(QFileInfo(zip).fileName());
    if (id.isEmpty())
        *error = drive.lastError();
    return id;
}

bool followTransfer(QProgressBar* bar, bool& following, int direction, int percent)
{
    if (direction != VELTOGOOGLEINTEGRATORDRIVE::kUpload)
        return false;
    // The report of 1 % opens a transfer; reports that come before it are ignored while
    // `following` is false.
    if (percent == 1) {
        following = true;
        bar->setRange(1, 100);
        bar->reset(); // position 0, below the range: an earlier transfer's 100 would stay
        bar->show();
    }
    if (!following)
        return false;
    // The bar runs one ahead: 1 moves it from 0 to 2, a report of 2 changes nothing, 3 moves it to
    // 4, and 99 fills it to 100. Repeated or lower percentages never move it back.
    if (percent > bar->value())
        bar->setValue(percent + 1);
    return percent + 1 == 100;
}

// The fixed advice comes first and Drive's own words follow it, when there are any.
void showCopyFailure(const QString& reason)
{
    const QString crlf = QStringLiteral("\r\n");
    MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QString::fromUtf8("Προέκυψε πρόβλημα με την σύνδεση στο Google Drive. ") + crlf + crlf +
                              QString::fromUtf8("Πιθανά, έχετε καταχωρημένα Authorization Tokens ( Access Token και "
                                                "Refresh Token ) ") +
                              QString::fromUtf8("που αφορούν μόνο το Google Calendar. ") +
                              QString::fromUtf8("Συνιστούμε, να καθαρίσετε τα Tokens. Αυτό μπορείτε να το κάνετε, ") +
                              QString::fromUtf8("από την διαχείριση των Χρηστών Προγράμματος και συγκεκριμένα στις "
                                                "Ρυθμίσεις Google Sync. ") +
                              crlf + crlf +
                              QString::fromUtf8("Την επόμενη φορά που θα επιχειρήσετε κάποια εργασία με την Google, ") +
                              QString::fromUtf8("θα σας ζητηθεί να δώσετε Authorization ") +
                              QString::fromUtf8("που θα αφορά όλες τις εμπλεκόμενες εφαρμογές της Google."),
                          QStringLiteral("A Google Drive connection error occured.")) +
               (reason.isEmpty() ? QString() : crlf + crlf + reason),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

} // namespace drivebackup
