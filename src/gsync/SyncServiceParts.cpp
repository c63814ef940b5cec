/*
 * Supplies the working pieces of a synchronisation window: grids, activity display, confirmation
 * questions, user list and log actions. The window calls buildGrids, assigns its combos to the
 * public pointers, then calls opening(), and closing() when it ends. GETUSERSGOOGLEDATA feeds the
 * users' grid, the combo and the list that the runs go through, while changes to the log or its
 * filter lead to REFRESHLOGSERVER. LONEUSERMODE with NONEUSERID narrows the queries to one user;
 * otherwise an id of 0 stands for all users.
 */
#include "gsync/SyncServiceParts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "dialogs/ProgressBars.h"
#include "framework/CodeTables.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gsync/GoogleAuthorization.h"
#include "gsync/GoogleSyncFlags.h"
#include "gsync/GoogleSyncLists.h"
#include "gsync/GoogleSyncLog.h"
#include "gsync/GoogleSyncState.h"
#include "gsync/SyncLogWindows.h"
#include "gui/DialogResource.h"
#include "menus/controls/BlinkingText.h"
#include "sql/SqlSelect.h"
#include "core/TextFunctions.h"

// Outside one-user mode the id is forced to 0, so a stray id cannot narrow anything.
SyncServiceParts::SyncServiceParts(QWidget* window, bool oneUser, qint64 oneUserId)
    : window(window), LONEUSERMODE(oneUser), NONEUSERID(oneUser ? oneUserId : 0) {}

// Must run before GETUSERSGOOGLEDATA, which fills the m_usersServer made here. The grids are
// children of the window, and their places are converted from dialog units with its font, so the
// font has to be set beforehand.
void SyncServiceParts::buildGrids(const QRect& usersUnits, const QRect& logUnits) {
    LISTUSERS = new VELTOBBROWSER(window, QStringLiteral("LISTUSERS"));
    LISTUSERS->setObjectName(QStringLiteral("LISTUSERS"));
    LISTUSERS->setGeometry(DialogResource::toPixels(usersUnits, window->font()));
    LIST = new VELTOBBROWSER(window, QStringLiteral("LIST"));
    LIST->setObjectName(QStringLiteral("LIST"));
    LIST->setGeometry(DialogResource::toPixels(logUnits, window->font()));
    QObject::connect(LIST, &VELTOBBROWSER::cellDoubleClicked, window, [this] { EDITBUTTON(); });
    m_usersServer = std::make_shared<VELTOARRAYSERVER>(
        QList<ArrayField>{{QStringLiteral("UserName"), QLatin1Char('C'), 30, 0},
                          {QStringLiteral("SyncMode"), QLatin1Char('N'), 11, 0}});
    // The column's function outlives this method, so it captures the list by value; modes added
    // later do not show until the grids are built again.
    const QVariantList modes = googlesync::syncModesList();
    LISTUSERS->SETDATAPROFILE(
        m_usersServer,
        {GridColumnProfile(greekOrEnglish(QString::fromUtf8("Χρήστης"), QStringLiteral("User")),
                           QStringLiteral("UserName"), 15),
         GridColumnProfile(QStringLiteral("Sync Mode"),
                           [modes](const GridRecord& row, const QVariant&) -> QVariant {
                               return FHN(row.value(QStringLiteral("SyncMode")), modes);
                           },
                           15)});
    LISTUSERS->CENTERCOLUMN(1);
    LISTUSERS->CENTERCOLUMN(2);
}

// Makes the blinking text and progress bar as children of the window and picks up its INFO labels,
// which must already exist. The text starts hidden and still; the caller gets pointers it does not
// own.
SyncActivityDisplay SyncServiceParts::buildActivity(const QString& text, const QRect& textUnits, const QString& style,
                                                    const QString& progressName, const QRect& progressUnits) {
    using DialogResource::control;
    SyncActivityDisplay display;
    display.activity = new BLINKINGFIXEDTEXT(text, window);
    display.activity->setObjectName(QStringLiteral("TXTACTIVITYSYNC"));
    display.activity->BLINKING(false);
    display.activity->setGeometry(DialogResource::toPixels(textUnits, window->font()));
    display.activity->setStyleSheet(style);
    display.activity->hide();
    display.progress = new VELTOPROGRESSBAR(window);
    display.progress->setObjectName(progressName);
    display.progress->setGeometry(DialogResource::toPixels(progressUnits, window->font()));
    display.progress->setTextVisible(false);
    const char* infos[] = {"INFO1", "INFO2", "INFO3"};
    for (int i = 0; i < 3; ++i) {
        display.info[i] = control<QLabel>(window, QLatin1String(infos[i]));
        display.info[i]->clear();
    }
    // The bold font is derived from INFO1 and given to INFO2 and SYNCBUTTON as well, so these take
    // on its family and size.
    QFont bold = display.info[0]->font();
    bold.setBold(true);
    display.info[0]->setFont(bold);
    display.info[1]->setFont(bold);
    control<QPushButton>(window, QStringLiteral("SYNCBUTTON"))->setFont(bold);
    return display;
}

// An id of 0 asks about all users; any other id puts that user's name in the question. Returns
// true when the answer is yes.
bool SyncServiceParts::askSync(qint64 userId) {
    const QString whom = userId == 0 ? QString::fromUtf8("για όλους τους Χρήστες.")
                                     : QString::fromUtf8("για τον Χρήστη ") + userName(userId) + QLatin1Char('.');
    return MSGBOX(QString::fromUtf8("Προσοχή"),
                  QString::fromUtf8("Θα γίνει συγχρονισμός της τοπικής βάσης με αυτήν του Google ") + whom +
                      QStringLiteral("\r\n\r\n") + QString::fromUtf8("Θέλετε να συνεχίσετε ;"),
                  QStringLiteral("!"), QStringLiteral("YN"), 1, true)
        .toBool();
}

// The text warns that Init clears the codes linking both sides and deletes all Google entries, so
// mode 2 must not start unless this returns true.
bool SyncServiceParts::askInit() {
    return MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
                  QString::fromUtf8("Εχετε επιλέξει να γίνει Init των βάσεων. Θα καθαριστούν οι κωδικοί συσχέτισης σε "
                                    "Velto και Google. ") +
                      QStringLiteral("\r\n\r\n") +
                      QString::fromUtf8("ΠΡΟΣΟΧΗ!!! Η ΔΙΑΔΙΚΑΣΙΑ ΘΑ ΔΙΑΓΡΑΨΕΙ ΟΛΕΣ ΤΙΣ ΕΓΓΡΑΦΕΣ GOOGLE.") +
                      QStringLiteral("\r\n\r\n") + QString::fromUtf8("Θέλετε σίγουρα να συνεχίσετε ;"),
                  QStringLiteral("!"), QStringLiteral("YN"), 2, true)
        .toBool();
}

// Looks the id up in the list of all users, so it also works for users who may not synchronise.
QString SyncServiceParts::userName(qint64 userId) {
    return FHN(userId, googlesync::usersList()).trimmed();
}

// Rebuilds the users' grid, the combo and AUSERSGOOGLEDATA from the Doctor table and returns the
// same list. If the query fails, all of them end up empty.
QList<SyncUser> SyncServiceParts::GETUSERSGOOGLEDATA() {
    QList<SyncUser> users;
    QList<QPair<QString, qint64>> combo;
    m_usersServer->Zap();
    SQLSelect select(QStringLiteral("SELECT BaId, BaName, CanGoogleSync, GoogleSyncAccount, GoogleSyncMode, "
                                    "GoogleSyncAllowDelete FROM Doctor") +
                         (LONEUSERMODE ? QStringLiteral(" WHERE BaId = ?") : QString()) +
                         QStringLiteral(" ORDER BY BaId"),
                     nullptr, LONEUSERMODE ? QVariantList{NONEUSERID} : QVariantList{});
    if (select.VELTOSQLEXECUTE()) {
        bool appointments = false;
        bool allDay = false;
        for (; !select.Eof(); select.Skip()) {
            SyncUser user;
            user.id = select.GETSQLDATA(QStringLiteral("BaId"), 0).toLongLong();
            user.name = select.GETSQLDATA(QStringLiteral("BaName"), QString()).toString().trimmed();
            user.account = select.GETSQLDATA(QStringLiteral("GoogleSyncAccount"), QString()).toString().trimmed();
            user.mode = select.GETSQLDATA(QStringLiteral("GoogleSyncMode"), 0).toLongLong();
            user.allowDelete = select.GETSQLDATA(QStringLiteral("GoogleSyncAllowDelete"), 0).toInt() == 1;
            // A user needs both the right and an account; the others appear neither in the grid
            // nor in the combo, and no run reaches them.
            if (select.GETSQLDATA(QStringLiteral("CanGoogleSync"), 0).toInt() != 1 || user.account.isEmpty())
                continue;
            // Turns the stored mode into the two switches that the run request carries.
            googlesync::switchesForMode(user.mode, appointments, allDay);
            user.appointments = appointments;
            user.allDay = allDay;
            users << user;
            m_usersServer->Append({user.name, user.mode});
            combo << qMakePair(user.name, user.id);
        }
    }
    // Sorts just the returned list, which sets the order of the runs; the grid and combo were
    // filled before and keep the BaId order. Being stable, the sort leaves users of equal name in
    // BaId order.
    std::stable_sort(users.begin(), users.end(),
                     [](const SyncUser& a, const SyncUser& b) { return compareNames(a.name, b.name) < 0; });
    if (LISTUSERS)
        LISTUSERS->REFRESH();
    if (TOOLSUSERSCOMBO) {
        TOOLSUSERSCOMBO->clear();
        // The entry for all users is left out when nobody qualifies, so the combo is then empty.
        if (!LONEUSERMODE && !combo.isEmpty())
            TOOLSUSERSCOMBO->addItem(greekOrEnglish(QString::fromUtf8("ΟΛΟΙ"), QStringLiteral("ALL")), 0);
        for (const auto& [name, id] : combo)
            TOOLSUSERSCOMBO->addItem(name, id);
        // Clearing the combo lost its selection, so it is found again by id. A chosen user who no
        // longer qualifies gives -1, and the choice falls back to 0, all users.
        const int at = TOOLSUSERSCOMBO->findData(LONEUSERMODE ? NONEUSERID : NTOOLSUSERID);
        TOOLSUSERSCOMBO->setCurrentIndex(at);
        if (at < 0)
            NTOOLSUSERID = 0;
    }
    AUSERSGOOGLEDATA = users;
    return users;
}

// Gives the grid a new source, newest rows first. In one-user mode that user's id overrides the
// filter.
void SyncServiceParts::REFRESHLOGSERVER() {
    if (LIST)
        GOOGLESYNCLOGBROWSER(true, LIST, googleSyncLogSource(LONEUSERMODE ? NONEUSERID : m_filterUser));
}

// Has no visible effect in one-user mode, where REFRESHLOGSERVER does not look at m_filterUser.
void SyncServiceParts::SETUSERFILTER(qint64 userId) {
    m_filterUser = userId;
    REFRESHLOGSERVER();
}

// The grid is reloaded only after a successful deletion; on failure it keeps showing the rows it
// had.
bool SyncServiceParts::DELETEALLLOGRECORDS(qint64 userId) {
    const bool ok = googlesynclog::removeAll(userId);
    if (ok)
        REFRESHLOGSERVER();
    return ok;
}

// The log filter plays no part here: with one user picked in the filter, a reset in all-users mode
// still deletes the rows of all users, as the question says.
void SyncServiceParts::RESETLOGBUTTON() {
    const QString whose = LONEUSERMODE ? QString::fromUtf8("του χρήστη ") + userName(NONEUSERID)
                                       : QString::fromUtf8("για όλους τους χρήστες.");
    const bool yes =
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή"), QStringLiteral("Caution")),
               QString::fromUtf8("Θα γίνει reset log, δηλαδή θα διαγραφούν όλες οι εγγραφές του ιστορικού συγχρονισμών ") +
                   whose + QStringLiteral("\r\n\r\n") + QString::fromUtf8("Θέλετε σίγουρα να συνεχίσετε ;"),
               QStringLiteral("!"), QStringLiteral("YN"), 2, true)
            .toBool();
    if (yes)
        DELETEALLLOGRECORDS(LONEUSERMODE ? NONEUSERID : 0);
}

// Without a grid or a current row nothing opens. The row's LId is read before the modal window
// starts, so a later reload of the grid does not change which run is shown.
void SyncServiceParts::EDITBUTTON() {
    const int row = LIST ? LIST->currentRecord() : -1;
    if (row < 0)
        return;
    DDGOOGLESYNCLOGMAIN dialog(window, LIST->fieldValue(row, QStringLiteral("LId")).toLongLong());
    runModal(dialog);
}

// The flag and the id go in the order DDGOOGLESYNCLOG reads them.
void SyncServiceParts::LOGBUTTON() {
    DDGOOGLESYNCLOG dialog(window, {LONEUSERMODE, NONEUSERID});
    runModal(dialog);
}

// The log is loaded after the repair so that the grid shows the corrected results. The running
// mark set at the end is taken back by closing().
void SyncServiceParts::opening() {
    googlesync::CREATEGOOGLESYNCSQLCONN();
    // A run that died with its program is closed; a live one elsewhere stays.
    googlesynclog::REPAIRSTATUS();
    googlesync::clearStaleSyncMark();
    REFRESHLOGSERVER();
    VELTOGOOGLESYNC_UPDATETOOLRUNNING(true);
}

// Counterpart of opening(). If it were skipped, the tool would remain marked as running, so the
// window has to call it on every way out.
void SyncServiceParts::closing() {
    googlesync::dropSyncConnection();
    UNLOCKSYNC();
    VELTOGOOGLESYNC_UPDATETOOLRUNNING(false);
}

// Returns true when an authorisation window is already open, after bringing it to the front, and
// false when there is none.
bool SyncServiceParts::CHECKFOROPENGOOGLEAUTORIZATIONWINDOW() {
    QWidget* open = hGoogleWebBrowserWindow();
    if (!open)
        return false;
    // A minimised window has to be restored first, as raising it alone would not make it visible.
    if (open->isMinimized())
        open->showNormal();
    open->raise();
    open->activateWindow();
    return true;
}
