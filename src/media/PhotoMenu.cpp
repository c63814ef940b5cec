/*
 * Builds the photo numbering popup from command names: each item is made by the owner's addItem
 * with an English text, a Greek text and the event name to run. DOMERIKO_MENU_PHOTOS_MAIN adds
 * numbers 1 to 10 directly and, with GLSQLMODE, hangs four PhotoNumbersSubmenu objects below them.
 * The numbering commands follow, then the upload commands if asked for.
 */
#include "media/PhotoMenu.h"

#include "core/Globals.h"
#include "media/MediaViewerWindow.h"

PhotoNumbersSubmenu::PhotoNumbersSubmenu(VELTOMEDIAVIEWERWINDOW* owner, int first, bool disable) : QMenu(owner)
{
    // The name carries the range: first = 21 gives PHOTOS_21_30, with items running
    // SETPHOTONUMBER21 to SETPHOTONUMBER30.
    setObjectName(QStringLiteral("PHOTOS_%1_%2").arg(first).arg(first + 9));
    for (int n = first; n < first + 10; ++n) {
        QAction* item = owner->addItem(
            this, (first == 11 ? QStringLiteral("Numbering photoNo %1") : QStringLiteral("Numbering photo No %1")).arg(n),
            QStringLiteral("Αρίθμηση φωτογραφίας No %1").arg(n), QStringLiteral("SETPHOTONUMBER%1").arg(n), false);
        item->setEnabled(!disable);
    }
}

void DOMERIKO_MENU_PHOTOS_MAIN(QMenu* menu, VELTOMEDIAVIEWERWINDOW* owner, bool uploadItems)
{
    for (int n = 1; n <= 10; ++n)
        owner->addItem(menu, QStringLiteral("Numbering photo No %1").arg(n),
                       QStringLiteral("Αρίθμηση φωτογραφίας No %1").arg(n), QStringLiteral("SETPHOTONUMBER%1").arg(n),
                       true);
    if (GLSQLMODE) {
        // Titles a submenu with its range, such as 11..20 for first = 11, and hangs it in the
        // menu.
        const auto submenu = [&](QMenu* sub, int first) {
            const QString range = QStringLiteral("%1..%2").arg(first).arg(first + 9);
            sub->setTitle(owner->ruleLText(QStringLiteral("Αρίθμηση φωτογραφιών No ") + range,
                                           QStringLiteral("Numbering photos No ") + range));
            // The menu holds it, as one it made itself; its items stay the owner's commands.
            sub->setParent(menu, sub->windowFlags());
            // addMenu does not take ownership, hence the change of parent just before, which makes
            // the submenu go when the menu does. The window flags are passed along because
            // setParent without them would strip the popup type.
            menu->addMenu(sub);
        };
        submenu(new DOMERIKO_SUBMENU_PHOTOS_11_20(owner), 11);
        submenu(new DOMERIKO_SUBMENU_PHOTOS_21_30(owner), 21);
        submenu(new DOMERIKO_SUBMENU_PHOTOS_31_40(owner), 31);
        submenu(new DOMERIKO_SUBMENU_PHOTOS_41_50(owner), 41);
    }
    menu->addSeparator();
    owner->addItem(menu, QStringLiteral("Undo numbering for the photo"), QStringLiteral("Αναίρεση αρίθμησης φωτογραφίας"),
                   QStringLiteral("RESETPHOTONUMBER"), true);
    owner->addItem(menu, QStringLiteral("Undo numbering for ALL photos"),
                   QStringLiteral("Αναίρεση αρίθμησης ΟΛΩΝ των φωτογραφιών"), QStringLiteral("RESETPHOTONUMBERALL"),
                   true);
    owner->addItem(menu, QStringLiteral("Auto numbering other photos"),
                   QStringLiteral("Αυτόματη αρίθμηση υπολοίπων φωτογραφιών"), QStringLiteral("AUTONUMBERPHOTOSREST"),
                   true);
    // Leaving here also avoids a separator with nothing below it.
    if (!uploadItems)
        return;
    menu->addSeparator();
    owner->addItem(menu, QStringLiteral("Upload Status Info"), QStringLiteral("Upload Status Info"),
                   QStringLiteral("UPLOADSTATUSINFO"), true);
    owner->addItem(menu, QStringLiteral("Reset Upload Status for ALL photos"),
                   QStringLiteral("Reset Upload Status ΟΛΩΝ των φωτογραφιών"), QStringLiteral("RESETUPLOADSTATUSALL"),
                   true);
}
