// VELTOWINDOW: geometry kept per class, modal use, "Max" and "Min", owner
// notices, paste, temporary DBF names and the last-update information.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>

#include "core/Glt.h"
#include "framework/DataWindowBehaviour.h"
#include "framework/ModalMessageFilter.h"
#include "framework/ModalSiblings.h"
#include "framework/VeltoWindow.h"
#include "framework/WindowPlacement.h"
#include "gui/WindowGeometry.h"
#include "menus/menu/VeltoMenu.h"
#include "platform/settings/RegistryManager.h"

QString VELTOWINDOW::windowClassName() const {
    return QString::fromLatin1(metaObject()->className()).toUpper();
}

void VELTOWINDOW::GETORIGINALWINDOWMETRICS() {
    NORIGINAL_WIDTH = width();
    NORIGINAL_HEIGHT = height();
}

void VELTOWINDOW::REGISTRYCONTROLOPEN() {
    const QString key = windowClassName();
    const QSize designed = NORIGINAL_WIDTH > 0 ? QSize(NORIGINAL_WIDTH, NORIGINAL_HEIGHT) : size();
    if (!LSAVEPOSITIONANDDIMENSION) {
        setMinimumSize(designed.boundedTo(size()));
        return;
    }
    // The "Default" set is the designed size (the window may open larger):
    // the window can always be made as small as designed again.
    const WindowMargins now = marginsOf(this);
    const bool registered = ISWINDOWINREGISTRY(key);
    if (registered) {
        WindowMargins def;
        LOADWINDOWPOSITIONANDDIMENSION(key, def.height, def.width, def.leftMargin, def.bottomMargin,
                                       false);
        if (def.height == designed.height() && def.width == designed.width()) {
            setMinimumSize(designed.boundedTo(size()));
            WindowMargins cur;
            LOADWINDOWPOSITIONANDDIMENSION(key, cur.height, cur.width, cur.leftMargin,
                                           cur.bottomMargin, true);
            if (VELTOISWINDOWTOPINSHELL(cur.bottomMargin, cur.height, workAreaOf(this).height()))
                applyMargins(this, cur);
            return;
        }
    }
    // First opening, or the designed size changed: both sets start again.
    setMinimumSize(designed.boundedTo(size()));
    const RegistryWriteBatch once;
    SAVEWINDOWPOSITIONANDDIMENSION(key, designed.height(), designed.width(), now.leftMargin, now.bottomMargin,
                                   false);
    SAVEWINDOWPOSITIONANDDIMENSION(key, now.height, now.width, now.leftMargin, now.bottomMargin,
                                   true);
    // The first opening of the class may ask for a share of the work area;
    // the size is kept when the window closes.
    if (!registered && LWINDOWPERCENTACTIVE)
        VELTOSETPERCENTWINDOWSIZE(this, NWINDOWPERCENTWIDTH, NWINDOWPERCENTHEIGHT);
}

void VELTOWINDOW::REGISTRYCONTROLCLOSE() {
    if (!LSAVEPOSITIONANDDIMENSION || isMinimized() || isMaximized() || !VELTOISWINDOWINSHELL(this))
        return;
    QWidget* shell = window() == this ? nullptr : window();
    if (shell && !shell->isMaximized())
        return;
    const WindowMargins m = marginsOf(this);
    SAVEWINDOWPOSITIONANDDIMENSION(windowClassName(), m.height, m.width, m.leftMargin,
                                   m.bottomMargin, true);
}

void VELTOWINDOW::SHOW() {
    PREPARELASTUPDATEINFOARRAY();
    REGISTRYCONTROLOPEN();
    // Nothing to tell of the record's last change: its item (and button) greyed.
    if (ALASTUPDATEINFORMATION.isEmpty() && MENU)
        MENU->DISABLEITEM(QStringLiteral("SHOWLASTUPDATEINFO"));
    // "Max" of the Edit menu fills the work area instead.
    DISABLEMAXIMIZE(this);
    buttonsLastInTabOrder();
    if (LOPENASMODAL) {
        setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
    show();
    keepRoomForControls();
    // The window shown is the one the keys go to, as the work area knows it.
    if (QMdiArea* area = mdiArea(); area && area->activeSubWindow() != this && !isMinimized())
        area->setActiveSubWindow(this);
    if (!LOPENASMODAL)
        return;
    m_openLock = std::make_unique<ModalSiblingLock>(this);
    DISABLEMENU();
    m_openFilter = std::make_unique<ModalMessageFilter>(this);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void VELTOWINDOW::buttonsLastInTabOrder() {
    // The row of buttons is made before the controls and pages a window adds:
    // Tab reaches it after all of them.
    QList<QWidget*> buttons;
    for (int i = 0; i < m_buttons->count(); ++i)
        if (QWidget* button = m_buttons->itemAt(i)->widget())
            buttons << button;
    QWidget* last = nullptr;
    int steps = 0; // the chain is a ring; the bound only guards against a broken one
    for (QWidget* w = nextInFocusChain(); w && w != this && ++steps < 100000; w = w->nextInFocusChain())
        if (m_body->isAncestorOf(w) && !buttons.contains(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    if (!last)
        return;
    for (QWidget* button : std::as_const(buttons)) {
        QWidget::setTabOrder(last, button);
        last = button;
    }
}

void VELTOWINDOW::SETMODALPROPERTIES(bool modal) {
    LMODALMODE = modal;
    if (modal) {
        if (!m_modeLock)
            m_modeLock = std::make_unique<ModalSiblingLock>(this);
        setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        show();
    } else {
        m_modeLock.reset();
    }
    setEnabled(true);
}

void VELTOWINDOW::leaveOnClose() {
    if (LMODALMODE)
        SETMODALPROPERTIES(false);
    REGISTRYCONTROLCLOSE();
    m_openFilter.reset();
    m_menuLock.reset();
    m_openLock.reset();
}

void VELTOWINDOW::DISABLEMENU() {
    if (!m_menuLock)
        m_menuLock = std::make_unique<MenuBarLock>(this);
}

void VELTOWINDOW::keepRoomForControls() {
    if (!m_body || isMinimized() || isMaximized())
        return;
    const QSize missing = (m_body->minimumSizeHint() - m_body->size()).expandedTo(QSize(0, 0));
    if (missing.width() == 0 && missing.height() == 0)
        return;
    const QRect area = workAreaOf(this);
    QRect placed(geometry().topLeft(), (size() + missing).boundedTo(area.size()));
    // Kept inside the work area: moved back from its right and bottom edges.
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    setMinimumSize(minimumSize().expandedTo(placed.size()));
    setGeometry(placed);
}

void VELTOWINDOW::MAXIMIZEBUTTON() {
    VELTOSIMULATEMAXIMIZE(this);
}

void VELTOWINDOW::MINIMIZEBUTTON() {
    if (width() == NORIGINAL_WIDTH && height() == NORIGINAL_HEIGHT)
        return;
    setGeometry(QRect(geometry().topLeft(), QSize(NORIGINAL_WIDTH, NORIGINAL_HEIGHT)));
}

bool VELTOWINDOW::ISWINDOWMISPLACED() const {
    return geometry().top() < workAreaOf(this).top();
}

namespace {

// Runs an edit's own clipboard slot ("cut", "copy", "paste") on the window's
// control that has the focus; edits of every kind offer them. A combo box's
// text is its line edit's.
void onFocusedEdit(const VELTOWINDOW* window, const char* slot) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !window->isAncestorOf(focused))
        return;
    if (auto* combo = qobject_cast<QComboBox*>(focused); combo && combo->lineEdit())
        focused = combo->lineEdit();
    if (focused->metaObject()->indexOfSlot(QByteArray(slot) + "()") >= 0)
        QMetaObject::invokeMethod(focused, slot);
}

} // namespace

void VELTOWINDOW::CUT() {
    onFocusedEdit(this, "cut");
}

void VELTOWINDOW::COPY() {
    onFocusedEdit(this, "copy");
}

void VELTOWINDOW::PASTE() {
    onFocusedEdit(this, "paste");
}

void VELTOWINDOW::GETUNIQUETEMPDBFINFO(const QString& folder, const QString& baseName) {
    tempDbf = uniqueTempDbfNames(folder, baseName);
}

void VELTOWINDOW::setPostSaveNotice(QObject* owner, OwnerNotice notice) {
    m_postSaveOwner = owner;
    m_postSave = std::move(notice);
}

void VELTOWINDOW::setPostCancelNotice(QObject* owner, OwnerNotice notice) {
    m_postCancelOwner = owner;
    m_postCancel = std::move(notice);
}

namespace {

// Calls the owner's method of that name with the window, when the owner is a
// live window and has such a method.
void callOwnerMethod(QObject* owner, const QString& method, VELTOWINDOW* window) {
    if (!owner || method.isEmpty() || !owner->isWidgetType())
        return;
    const QMetaObject* meta = owner->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (QString::fromLatin1(m.name()).compare(method, Qt::CaseInsensitive) != 0)
            continue;
        if (m.parameterCount() == 0) {
            m.invoke(owner, Qt::DirectConnection);
            return;
        }
        if (m.parameterCount() != 1)
            continue;
        const QByteArray type = m.parameterTypes().constFirst();
        if (type == "QObject*")
            m.invoke(owner, Qt::DirectConnection, Q_ARG(QObject*, window));
        else if (type == "QWidget*")
            m.invoke(owner, Qt::DirectConnection, Q_ARG(QWidget*, window));
        else if (type == "VELTOWINDOW*")
            m.invoke(owner, Qt::DirectConnection, Q_ARG(VELTOWINDOW*, window));
        else
            continue;
        return;
    }
}

} // namespace

void VELTOWINDOW::POSTSAVEEXTERNAL() {
    if (m_postSaveOwner && m_postSave)
        m_postSave(this);
    callOwnerMethod(OPOSTSAVEOWNER, SPOSTSAVEMETHOD, this);
}

void VELTOWINDOW::POSTCANCELEXTERNAL() {
    if (m_postCancelOwner && m_postCancel)
        m_postCancel(this);
    callOwnerMethod(OPOSTCANCELOWNER, SPOSTCANCELMETHOD, this);
}

void VELTOWINDOW::SHOWLASTUPDATEINFO() {
    VELTOSHOWLASTUPDATEINFO(this, ALASTUPDATEINFORMATION, recordFieldReader());
}

void VELTOWINDOW::TABACTIVATE()
{
    TABSETINFO();
    if (ATABINFO.isEmpty())
        return;
    VeltoTabWidget* control = tabs();
    int firstReal = -1;
    for (int i = 0; i < ATABINFO.size(); ++i) {
        const TabInfoRow& row = ATABINFO.at(i);
        const bool real = row.createAtOpen || (LTABCREATEFIRST && i == 0);
        const int index = control->addPageRow(
            {row.name, GLT(row.caption), real, row.factory, row.made,
             (!row.createAtOpen && !row.keepOnceMade) || row.recreate});
        if (real && firstReal < 0)
            firstReal = index;
    }
    control->setCurrentIndex(firstReal >= 0 ? firstReal : int(ATABINFO.size()) - 1);
}

void VELTOWINDOW::EDITFOCUSCHANGE(QWidget* control, bool gained)
{
    if (!gained)
        m_controls.checkDateRange(control);
}

void VELTOWINDOW::SETINITIALFOCUS()
{
    if (QWidget* first = m_controls.firstFocusable())
        giveFirstFocus(first);
}

void VELTOWINDOW::ENABLEALLCONTROLS()
{
    m_allControls.enable(m_controls, this);
}

void VELTOWINDOW::DISABLEALLCONTROLS()
{
    m_allControls.disable(m_controls, this);
}

void VELTOWINDOW::SETVELTOBUTTONS()
{
    setOkCancelPictures(this);
}
