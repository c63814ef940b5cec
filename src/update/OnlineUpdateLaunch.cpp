/*
 * Guards the two stages of the update and opens the steps dialog for each. The first stage passes
 * the file-system check and then runs inside POSTINIT, on a dialog that lives on the stack, so the
 * engine the dialog owns ends with it. The second stage is tried at start-up: without the update
 * argument it returns at once, otherwise it asks for the administrator again, runs, and asks the
 * program to quit. Both checks of the right share one helper.
 */
#include "update/OnlineUpdateLaunch.h"

#include <QDir>
#include <QStorageInfo>

#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "support/SupportPassword.h"
#include "update/OnlineUpdateDialog.h"

namespace {

QString launchText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

// The administrator gate, else the support password where one is set up.
bool administratorConfirmed(QWidget* owner) {
    DDUPDATESECURITY gate(owner ? owner : GOMAINWINDOW, -1000, 0);
    runModal(gate);
    if (gate.LOKPRESSED)
        return true;
    // The support password is asked for only where one is set up; without one, an unconfirmed gate
    // is the final answer.
    return supportpassword::isSet() && supportpassword::confirm(owner ? owner : GOMAINWINDOW);
}

void noRightMessage() {
    MSGBOX(launchText("Προσοχή", "Caution"),
           launchText("Δεν έχετε πρόσβαση για αυτή την εργασία !", "You have no access to this function !"),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

} // namespace

// Shows the refusal message itself, so a caller needs only the result.
bool VELTOONLINEUPDATEATTEMPT_VERIFY(QWidget* owner) {
    if (administratorConfirmed(owner))
        return true;
    noRightMessage();
    return false;
}

bool VELTOISSTARTRUNNIGFROMROOT(const QString& programFolder) {
    // cleanPath drops a trailing slash, so "/mnt/disk/" equals its storage root "/mnt/disk" and is
    // refused, while "/mnt/disk/app" differs from that root and passes. An empty folder counts as
    // the top.
    const QString folder = QDir::cleanPath(programFolder);
    if (folder == QLatin1String("/") || folder.isEmpty())
        return true;
    const QStorageInfo storage(folder);
    return storage.isValid() && QDir::cleanPath(storage.rootPath()) == folder;
}

void VELTO_ONLINEUPDATEFROMROOT_MESSAGE() {
    MSGBOX(launchText("Προσοχή", "Caution"),
           launchText("Η αυτόματη διαδικασία αναβάθμισης δεν είναι εφικτή ",
                      "The automatic upgrade process is not feasible ") +
               launchText("επειδή εκτελείτε το πρόγραμμα από το root ενός τοπικού ή δικτυακού δίσκου ",
                          "because you run the application from the root of a local or network drive ") +
               launchText("και όχι από folder. Συνιστούμε να δημιουργήσετε folder με την ονομασία Varudoze, ",
                          "and not from a folder. We recommend that you create a folder called Varudoze, ") +
               launchText("να μεταφέρετε σε αυτό όλα τα αρχεία του λογισμικού, ",
                          "transfer to it all software files, ") +
               launchText("και στη συνέχεια να ξαναπροσπαθήσετε. ", "and then try again. ") +
               launchText("Εναλλακτικά, μπορείτε να εκτελέσετε την manual διαδικασία αναβάθμισης. ",
                          "Alternatively, you can run the manual upgrade process. "),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

void VELTOONLINEUPDATEATTEMPT(UpdateProgram program) {
    // The folder is read here, before `program` is moved into the dialog.
    if (VELTOISSTARTRUNNIGFROMROOT(program.folder)) {
        VELTO_ONLINEUPDATEFROMROOT_MESSAGE();
        return;
    }
    DLGONLINEUPDATE dialog(GOMAINWINDOW, false, std::move(program));
    dialog.POSTINIT();
}

bool updateArgumentsGiven(const QStringList& arguments) {
    // One argument must equal "/UPDATE" as a whole, in any letter case; the values that follow it
    // are not looked at here.
    return arguments.contains(QStringLiteral("/UPDATE"), Qt::CaseInsensitive);
}

bool VELTOONLINEUPDATEDETECTATSTART(QWidget* owner, const QStringList& arguments, UpdateProgram program) {
    if (!updateArgumentsGiven(arguments))
        return false;
    // Whoever starts the second stage must have the right the first one asked for.
    if (!administratorConfirmed(owner)) {
        noRightMessage();
        VELTOAPPLQUIT();
        return true;
    }
    DLGONLINEUPDATE dialog(owner, true, std::move(program));
    dialog.POSTINIT(arguments);
    // The run may already have asked the program to quit; the request is made here only when it
    // has not.
    if (!applicationControl() || !applicationControl()->quitRequested())
        VELTOAPPLQUIT();
    return true;
}
