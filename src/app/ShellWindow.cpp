/*
 * Runs the main window: a work area of child windows, the status bar and the methods the menu
 * commands call. Commands that open a window go through openSingle, which keeps one window per
 * handle, and openChild, which makes it by class name through ClassRegistry; code tables go
 * through openCodeTable and its access check. Closing runs the other way: closeEvent has
 * closeChildrenForExit ask the windows first, and only then drops the database connections and
 * quits the application. m_closing tells closeEvent that this has already begun.
 */
#include "app/ShellWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimeZone>
#include <QTimer>

#include "app/App.h"
#include "app/DoctorLogin.h"
#include "app/GeneralSettingsDialog.h"
#include "app/StartupScreens.h"
#include "app/menus/ShellMenus.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RowChanges.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "framework/VeltoWindow.h"
#include "gui/WindowGeometry.h"
#include "lookup/LookupArrays.h"
#include "lookup/OpenHelpFile.h"
#include "menus/menu/DataWindowMenu.h"
#include "menus/menu/VeltoToolbarBase.h"
#include "platform/keyboard/KeyboardState.h"
#include "sql/SqlAdo.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"
#include "support/RemoteSupport.h"

namespace {
// Serves both as the window's object name and as the key its geometry is saved and restored under;
// changing it loses the place users have saved.
const QString kShellClass = QStringLiteral("VELTOSTANDARDSHELLWINDOW");
} // namespace

STANDARDSHELLWINDOW::STANDARDSHELLWINDOW(APP* owner) : m_app(owner), m_area(new QMdiArea(this))
{
    setObjectName(kShellClass);
    m_area->setObjectName(QStringLiteral("MDIAREA"));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    keepWorkAreaOrder(m_area);
    setCentralWidget(m_area);
    resize(1000, 700);
    // Comes after the work area is made and set, because the menu switcher created inside takes
    // m_area.
    CREATEMENUANDSTATUSBAR();
    if (!AppEnvironment.applicationIcon.isNull())
        setWindowIcon(AppEnvironment.applicationIcon);
    // Runs last so that a saved geometry replaces the 1000 by 700 set above, which remains for a
    // first start.
    restoreWindowGeometry(this, kShellClass);
}

STANDARDSHELLWINDOW::~STANDARDSHELLWINDOW() = default;

// The order matters: refreshStatusFields writes to the time and keyboard labels without checking
// them, so both must exist before its first call and before the timer starts.
void STANDARDSHELLWINDOW::CREATEMENUANDSTATUSBAR()
{
    QStatusBar* bar = new QStatusBar(this);
    setStatusBar(bar);
    m_doctor = new QLabel(bar);
    m_doctor->setObjectName(QStringLiteral("SBIDOCTOR"));
    m_doctor->setMinimumWidth(120);
    bar->addWidget(m_doctor);
    // The doctor at work renamed in the code table: the new name shows.
    watchRowChanges(m_doctor, {QStringLiteral("Doctor")}, [this](const QSet<QString>&) { UPDATESTATUSBARTEXT(); });
    m_time = new QLabel(bar);
    m_time->setObjectName(QStringLiteral("SBITIME"));
    bar->addPermanentWidget(m_time);
    m_keyboard = new QLabel(bar);
    m_keyboard->setObjectName(QStringLiteral("SBIKEYBOARD"));
    // Room for all three lock names is reserved at once, so the bar's fields do not shift when a
    // lock key is pressed.
    m_keyboard->setMinimumWidth(m_keyboard->fontMetrics().horizontalAdvance(
        QStringLiteral("CAPS NUM SCRL ")));
    bar->addPermanentWidget(m_keyboard);
    // Filled once by hand, since the timer's first tick comes only after a second.
    refreshStatusFields();
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &STANDARDSHELLWINDOW::refreshStatusFields);
    m_clock->start();
    // The main window's own menu (no owner: its commands come to this window).
    auto* menu = new CUSTOMEMPTYSHELLMENU();
    // The menu was made without a parent; this gives it to the window, which then deletes it.
    menu->setParent(this);
    menu->SETMENUOF(this);
    m_menuSwitcher = new MdiMenuSwitcher(this, m_area, menu);
}

// Called every second although the clock shows only hours and minutes: a lock key pressed, or a
// new minute, shows within about a second.
void STANDARDSHELLWINDOW::refreshStatusFields()
{
    const QDateTime now = practiceNow();
    m_time->setText(now.toString(QStringLiteral("HH:mm")));
    m_keyboard->setText(keyboardLocksText(currentKeyboardLocks()));
}

void STANDARDSHELLWINDOW::UPDATESTATUSBARTEXT()
{
    QString name;
    // Entries are pairs of name and id. The name comes from this list first, because a rename in
    // the code table reaches the label that way; entries with fewer than two values are passed
    // over.
    for (const QVariant& entry : AppDoctorsArray()) {
        const QVariantList pair = entry.toList();
        if (pair.size() >= 2 && GNCURRENTDOCTOR.isSet() && pair.at(1).toLongLong() == GNCURRENTDOCTOR.id())
            name = pair.at(0).toString();
    }
    // The doctor is not in the list, or none is set: the name kept with the current doctor is used
    // instead, and it may be empty.
    if (name.isEmpty())
        name = GNCURRENTDOCTOR.name();
    m_doctor->setText(name.trimmed());
}

void STANDARDSHELLWINDOW::closeEvent(QCloseEvent* event)
{
    // After a close that went through, the flag stays set, so a further close event is accepted
    // without a second round of questions or a second quit.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    // Saved before the windows are asked, so the geometry is kept even when the user then refuses
    // the exit.
    saveWindowGeometry(this, kShellClass);
    if (!closeChildrenForExit()) {
        // "No" to a window's close question: the program goes on as it was.
        m_closing = false;
        // Ignoring the event keeps the main window open; with the flag cleared above, the next
        // close asks the windows again.
        event->ignore();
        return;
    }
    // The connections go only once the windows have closed, since a window's close may still need
    // the database to save.
    dropAppSqlConnection();
    dropAppAdoConnection();
    event->accept();
    VELTOAPPLQUIT(m_app);
}

// Also called for a log-out, where the main window must stay, so it closes only the children.
// Windows that closed before one refused are not brought back.
bool STANDARDSHELLWINDOW::closeChildrenForExit()
{
    // Each window takes its own close road (its question included), the top
    // one first and each shown on top while it asks; the first one that
    // stays ends the exit there.
    QList<QPointer<QMdiSubWindow>> children;
    // The stacking order runs from the bottom up and prepend turns it round: A, B, C with C on top
    // becomes C, B, A.
    for (QMdiSubWindow* child : m_area->subWindowList(QMdiArea::StackingOrder))
        children.prepend(child);
    for (const QPointer<QMdiSubWindow>& child : children) {
        // One window's close may take another with it; the QPointer is then null and is skipped.
        // Hidden windows are skipped too, so they ask nothing.
        if (!child || !child->isVisible())
            continue;
        m_area->setActiveSubWindow(child);
        // While the program is ending in any case a refusal does not stop the loop, so true can
        // then come back with a window still open.
        if (!child->close() && !programEnding())
            return false;
    }
    return true;
}

void STANDARDSHELLWINDOW::FILEEXIT()
{
    close();
}

void STANDARDSHELLWINDOW::WINDOWCASCADE()
{
    m_area->cascadeSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWTILE()
{
    m_area->tileSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWICON()
{
    // Minimised children line up along the bottom of the area.
    for (QMdiSubWindow* child : m_area->subWindowList())
        if (child->isMinimized())
            child->showMinimized();
}

void STANDARDSHELLWINDOW::CLOSEALLCHILDREN()
{
    // Unlike closeChildrenForExit, a window that refuses does not stop the rest: the others are
    // still asked to close.
    m_area->closeAllSubWindows();
}

void STANDARDSHELLWINDOW::OPENVERSIONCONTROL()
{
    SHOWVERSIONCONTROL(true, QString());
}

void STANDARDSHELLWINDOW::QUICKHELP()
{
    SERVICENOTAVAILIABLE();
}

void STANDARDSHELLWINDOW::FILEPRINTERSETUP()
{
    SERVICENOTAVAILIABLE();
}

void STANDARDSHELLWINDOW::setShellToolbar(VELTOTOOLBARBASE* toolbar)
{
    m_toolbar = toolbar;
}

VELTOTOOLBARBASE* STANDARDSHELLWINDOW::TOOLBAR() const
{
    return m_toolbar;
}

void STANDARDSHELLWINDOW::SHELL_LARGEICONS()
{
    // With no toolbar set the command does nothing, and the same holds for the toolbar commands
    // that follow.
    if (m_toolbar)
        m_toolbar->LARGEICONSCOMMAND();
}

void STANDARDSHELLWINDOW::SHELL_TEXTBELLOWICONS()
{
    if (m_toolbar)
        m_toolbar->TEXTBELLOWICONSCOMMAND();
}

void STANDARDSHELLWINDOW::SHELL_TEXTRIGHTICONS()
{
    if (m_toolbar)
        m_toolbar->TEXTRIGHTICONSCOMMAND();
}

void STANDARDSHELLWINDOW::___CUSTOMIZE()
{
    // The dialog saves the arrangement chosen in it.
    if (m_toolbar)
        m_toolbar->CONFIGURE();
}

void STANDARDSHELLWINDOW::VELTOSHOWPRESENTATION()
{
    // Only the file name of the setting is used, looked for in the program's own folder:
    // "/srv/docs/show.pdf" opens show.pdf beside the program. A path ending in a slash has no file
    // name and opens nothing.
    const QString name = QFileInfo(AppSettings.documentName.trimmed()).fileName();
    if (!name.isEmpty())
        VELTOOPENFILE(QDir(QCoreApplication::applicationDirPath()).filePath(name));
}

void STANDARDSHELLWINDOW::CLEARALLLOCKS()
{
    if (!VELTOISUSERADMINISTRATOR()) {
        NOACCESSMESSAGE();
        return;
    }
    SQLSelect locks(QStringLiteral("SELECT COUNT(*) FROM VELTOLOCKS"));
    if (!locks.VELTOSQLEXECUTE())
        return;
    // Columns count from 1 here. A result without rows is taken as zero locks.
    const qint64 count = locks.RecCount() > 0 ? locks.GetData(1).toLongLong() : 0;
    // The count's result is closed before the question, so it is not held open while the user
    // thinks or when the delete runs.
    locks.Close();
    if (count == 0) {
        VELTOWARNINGBOX(QStringLiteral("Δεν Υπάρχουν Κλειδωμένες Εγγραφές"));
        return;
    }
    const bool yes = MSGBOX(QStringLiteral("Προσοχή"),
                            QStringLiteral("Τα Κλειδώματα Των Εγγραφών Θα Διαγραφούν") + CR +
                                QStringLiteral("Θέλετε Να Προχωρήσουμε ;"),
                            QStringLiteral("*"), QStringLiteral("YN"), 1, true)
                         .toBool();
    // The delete has no condition: it takes the locks of all users, including those added since
    // the count.
    if (yes)
        SQLStatement(QStringLiteral("DELETE FROM VELTOLOCKS")).VELTOSQLEXECUTE();
}

void STANDARDSHELLWINDOW::OPENONLINESUPPORTMASTER()
{
    OPENONLINESUPPORT(RemoteSupportMode::SupportDesk);
}

void STANDARDSHELLWINDOW::OPENONLINESUPPORT2()
{
    OPENONLINESUPPORT(RemoteSupportMode::ClientV2);
}

void STANDARDSHELLWINDOW::OPENONLINESUPPORT3()
{
    OPENONLINESUPPORT(RemoteSupportMode::ClientV3);
}

// Takes three kinds of class: a plain widget gets a new frame, a VELTOWINDOW is placed by
// showDataWindow, and another sub-window is added as it is. Returns null, after telling the user,
// when the class gives no widget.
QMdiSubWindow* STANDARDSHELLWINDOW::openChild(const QString& className)
{
    QObject* made = ClassRegistry::create(className, this);
    auto* widget = qobject_cast<QWidget*>(made);
    if (!widget) {
        // The class may be unknown, leaving a null that delete accepts, or may have made an object
        // that is no widget and would otherwise live on as the main window's child.
        delete made;
        SERVICENOTAVAILIABLE();
        return nullptr;
    }
    QMdiSubWindow* child = qobject_cast<QMdiSubWindow*>(widget);
    if (!child) {
        // The window keeps the size it was made with; the frame comes on top.
        const QSize made = widget->size();
        // The widget was made as a child of the main window; it is detached before the work area's
        // new frame takes it over. Its size was read first, because the frame may change it.
        widget->setParent(nullptr);
        child = m_area->addSubWindow(widget);
        const QSize frame = child->sizeHint() - widget->sizeHint();
        // With a widget made at 800x600, its hint 640x480 and the child's hint 650x510, the frame
        // is 10x30 and the child becomes 810x630. A larger hint wins over the made size.
        child->resize(child->sizeHint().expandedTo(made + frame));
    } else if (auto* dataWindow = qobject_cast<VELTOWINDOW*>(child)) {
        // A data window takes its place in the work area as it does when any
        // other window opens it: sized to the area, cascaded inside it.
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->setObjectName(className);
        showDataWindow(dataWindow, m_area);
        return child;
    } else {
        m_area->addSubWindow(child);
    }
    // Closing must destroy the window, not just hide it: that is what empties the handle in
    // openSingle, so the next command makes a new one.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setObjectName(className);
    child->show();
    return child;
}

// The handle is a QPointer and becomes null by itself when its window is destroyed. It also stays
// null when openChild fails, so the next call tries again.
void STANDARDSHELLWINDOW::openSingle(const QString& className, QPointer<QMdiSubWindow>& handle,
                                     bool busyPointer)
{
    if (!handle) {
        if (busyPointer)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        handle = openChild(className);
        if (busyPointer)
            QApplication::restoreOverrideCursor();
        return;
    }
    // Restored before it is activated, otherwise the window would come forward still minimised.
    if (handle->isMinimized())
        handle->showNormal();
    m_area->setActiveSubWindow(handle);
    handle->raise();
}

void STANDARDSHELLWINDOW::openCodeTable(const QString& className)
{
    if (!AppSettings.fullAccess) {
        NOACCESSMESSAGE();
        return;
    }
    OPENHELPFILE(this, className);
}

// This and the next commands each pass their own handle; sharing one between two classes would
// bring up the wrong window.
void STANDARDSHELLWINDOW::OPENASTHEN()
{
    openSingle(QStringLiteral("DWFINDASTHEN"), DWFINDASTHEN_Handle, true);
}

void STANDARDSHELLWINDOW::OPENAJENDA()
{
    openSingle(QStringLiteral("VAVIZUZEZEZITOLVARIN"), VAVIZUZEZEZITOLVARIN_Handle, true);
}

void STANDARDSHELLWINDOW::OPENPRINTASTHEN()
{
    openSingle(QStringLiteral("DWPRINTASTHEN"), DWPRINTASTHEN_Handle, true);
}

void STANDARDSHELLWINDOW::OPENPRINTAJENDA()
{
    openSingle(QStringLiteral("DWPRINTAJENDA"), DWPRINTAJENDA_Handle, true);
}

void STANDARDSHELLWINDOW::OPENVALUES()
{
    openSingle(QStringLiteral("DWFINDVALUES"), DWFINDVALUES_Handle, false);
}

// The string alone picks the table in this and the following commands, and the compiler does not
// check it.
void STANDARDSHELLWINDOW::OPEN_HF_ACE() { openCodeTable(QStringLiteral("HF_ACE")); }
void STANDARDSHELLWINDOW::OPEN_HF_FARMALL() { openCodeTable(QStringLiteral("HF_FARMALL")); }
void STANDARDSHELLWINDOW::OPEN_HF_CA() { openCodeTable(QStringLiteral("HF_CA")); }
void STANDARDSHELLWINDOW::OPEN_HF_DIABIT() { openCodeTable(QStringLiteral("HF_DIABIT")); }
void STANDARDSHELLWINDOW::OPEN_HF_BANAST() { openCodeTable(QStringLiteral("HF_BANAST")); }
void STANDARDSHELLWINDOW::OPEN_HF_DIOURIT() { openCodeTable(QStringLiteral("HF_DIOURIT")); }
void STANDARDSHELLWINDOW::OPEN_HF_DOCTOR() { openCodeTable(QStringLiteral("HF_DOCTOR")); }
void STANDARDSHELLWINDOW::OPEN_HF_STATIN() { openCodeTable(QStringLiteral("HF_STATIN")); }
void STANDARDSHELLWINDOW::OPEN_HF_SXIMA() { openCodeTable(QStringLiteral("HF_SXIMA")); }
void STANDARDSHELLWINDOW::OPEN_HF_FIMPRAT() { openCodeTable(QStringLiteral("HF_FIMPRAT")); }
void STANDARDSHELLWINDOW::OPEN_HF_XOLIST() { openCodeTable(QStringLiteral("HF_XOLIST")); }
void STANDARDSHELLWINDOW::OPEN_HF_DOCCATEG() { openCodeTable(QStringLiteral("HF_DOCCATEG")); }

void STANDARDSHELLWINDOW::OPENGENERALSETTINGS()
{
    // The dialog lives on the stack and is destroyed as soon as Show returns.
    DLGGENERALSETTINGS dialog(this);
    dialog.Show();
}

void STANDARDSHELLWINDOW::OPENLOCALSETTINGS()
{
    runRegisteredDialog(QStringLiteral("DLGLOCALSETTINGS"));
}

void STANDARDSHELLWINDOW::HELPABOUTDIALOG()
{
    runRegisteredDialog(QStringLiteral("HELPABOUT"));
}

void STANDARDSHELLWINDOW::runRegisteredDialog(const QString& className)
{
    // The pointer owns the object although the main window is its parent: it is deleted on return,
    // which also takes it off the parent's list, so repeated calls leave nothing behind. An object
    // that is no dialog is deleted the same way after the message.
    std::unique_ptr<QObject> made(ClassRegistry::create(className, this));
    if (auto* dialog = qobject_cast<QDialog*>(made.get()))
        runModal(*dialog);
    else
        SERVICENOTAVAILIABLE();
}

// Adds nothing to the construction: the base constructor already gives the window this class's
// name.
VELTOSTANDARDSHELLWINDOW::VELTOSTANDARDSHELLWINDOW(APP* owner) : STANDARDSHELLWINDOW(owner) {}
