#include "framework/VeltoWindow.h"

#include <algorithm>

#include <QMenu>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ApplicationControl.h"
#include "core/Glt.h"
#include "framework/DataWindowBehaviour.h"
#include "core/ClassRegistry.h"
#include "core/RuntimeDefaults.h"
#include "framework/ModalMessageFilter.h"
#include "framework/ModalSiblings.h"
#include "framework/VeltoTabWidget.h"
#include "framework/WorkAreaKeys.h"
#include "gui/EnterOnButton.h"
#include "menus/menu/VeltoMenu.h"
#include "platform/settings/RegistryManager.h"

namespace {

// Each time the body's layout is asked to lay it out again (a control added
// or given another font): laid out now, the window takes the room the body
// needs.
class RoomForControls : public QObject {
public:
    explicit RoomForControls(VELTOWINDOW* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && m_window->isVisible())
            if (QLayout* layout = static_cast<QWidget*>(watched)->layout()) {
                layout->activate();
                m_window->keepRoomForControls();
            }
        return false;
    }

private:
    VELTOWINDOW* m_window;
};

} // namespace

VELTOWINDOW::VELTOWINDOW(QWidget* owner) : QMdiSubWindow(owner)
{
    enterPressesFocusedButton();
    closeWorkAreaWindowOnCtrlF4();
    // Deleted with the events posted by its close, before the repaint that
    // shows it gone. Its deletion posted below the repaint's priority (after
    // that paint, the window moved out of the work area's sight so that it
    // marks nothing) was tried: the answer on screen came no sooner.
    setAttribute(Qt::WA_DeleteOnClose);
    // The owner window of its controls (their owner methods, Escape), though
    // a window of the work area is no top-level window.
    setProperty("tolvarinWindow", true);
    // A window made with an owner shows the owner's icon; one made on its own
    // and put in the work area later (a record window) would show the style's.
    if (!owner && !AppEnvironment.applicationIcon.isNull())
        setWindowIcon(AppEnvironment.applicationIcon);
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_form = new QFormLayout;
    m_bodyLayout->addLayout(m_form);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_bodyLayout->addLayout(m_buttons);
    setWidget(m_body);
    m_body->installEventFilter(new RoomForControls(this));
    m_focusWatch =
        new EditFocusWatch(this, [this](QWidget* control, bool gained) { EDITFOCUSCHANGE(control, gained); });
}

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOMODALDATAWINDOW, VELTOWINDOW)

VELTOWINDOW::~VELTOWINDOW()
{
    // The controls let the focus go while they are destroyed: no more reports.
    delete m_focusWatch;
}

void VELTOWINDOW::declareControls(const QList<ControlSpec>& specs)
{
    m_controls.build(specs, m_body, m_form);
}

void VELTOWINDOW::setMENU(VELTOMENU* menu)
{
    if (MENU == menu)
        return;
    delete MENU.data();
    MENU = menu;
    if (!menu)
        return;
    menu->setParent(this);
    menu->BINDKEYS(this);
    // Sub-menus copy their names into the top menu, so it names every item.
    QList<VELTOMENU*> menus = menu->findChildren<VELTOMENU*>();
    menus.prepend(menu);
    for (VELTOMENU* part : std::as_const(menus))
        connect(part->QMENU(), &QMenu::hovered, this, [this, top = QPointer<VELTOMENU>(menu)](QAction* action) {
            if (top && top == MENU)
                MENUSELECT(top->GETMETHODBYID(VELTOMENU::itemIdOf(action)));
        });
    dataWindowMenuChanged(this);
}

void VELTOWINDOW::SETMULTILINGUALFONT()
{
    QFont plain(QStringLiteral("Microsoft Sans Serif"), 8);
    QFont bold = plain;
    bold.setBold(true);
    if (QWidget* content = widget())
        for (QWidget* control : content->findChildren<QWidget*>())
            control->setFont(control->font().bold() ? bold : plain);
}

VELTOMENU* VELTOWINDOW::windowMenu() const
{
    return MENU;
}

QString VELTOWINDOW::windowKind() const
{
    // The nearest of the framework's window classes this one derives from.
    static const char* const kinds[] = {"VELTOSQLFINDWINDOW", "VELTOSQLMAINWINDOW", "VELTOFINDWINDOW",
                                        "VELTOMAINWINDOW"};
    for (const QMetaObject* m = metaObject(); m; m = m->superClass())
        for (const char* kind : kinds)
            if (qstrcmp(m->className(), kind) == 0)
                return QString::fromLatin1(kind);
    return QStringLiteral("VELTOWINDOW");
}

QPushButton* VELTOWINDOW::addButton(const QString& name, const QStringList& caption, std::function<void()> slot)
{
    auto* button = new QPushButton(GLT(caption), m_body);
    button->setObjectName(name);
    m_buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [slot = std::move(slot)] { slot(); });
    return button;
}

VeltoTabWidget* VELTOWINDOW::tabs()
{
    if (!m_tabs) {
        m_tabs = new VeltoTabWidget(m_body);
        m_tabs->setObjectName(QStringLiteral("MainTab"));
        m_bodyLayout->insertWidget(1, m_tabs, 1);
        // A page made needs its room at once, before its layout has climbed
        // up to the body's.
        connect(
            m_tabs, &VeltoTabWidget::pageBuilt, this,
            [this] {
                if (isVisible())
                    keepRoomForControls();
            },
            Qt::QueuedConnection);
    }
    return m_tabs;
}

QMdiArea* VELTOWINDOW::workArea() const
{
    return mdiArea();
}

QRect dataWindowPlacement(const QSize& area, const QSize& size, int index)
{
    const int step = 24;
    const int w = qMin(size.width(), area.width());
    const int h = qMin(size.height(), area.height());
    const int roomX = area.width() - w;
    const int roomY = area.height() - h;
    // The first centred; the later ones cascaded from the top left while there
    // is room, then from the top left again, so none covers another exactly.
    if (index == 0)
        return QRect(roomX / 2, roomY / 2, w, h);
    const int steps = qMax(1, qMin(roomX, roomY) / step + 1);
    const int n = (index - 1) % steps;
    return QRect(qMin(n * step, roomX), qMin(n * step, roomY), w, h);
}

void VELTOWINDOW::SETPERCENTDIMENSIONS(int widthPercent, int heightPercent)
{
    NWINDOWPERCENTWIDTH = 0;
    NWINDOWPERCENTHEIGHT = 0;
    LWINDOWPERCENTACTIVE = false;
    if (widthPercent <= 0 || heightPercent <= 0)
        return;
    NWINDOWPERCENTWIDTH = widthPercent;
    NWINDOWPERCENTHEIGHT = heightPercent;
    LWINDOWPERCENTACTIVE = true;
}

namespace {

// The window at its designed size (what it was made at, else what its
// controls ask for), within the area, centred or cascaded from the others.
// "sized" tells whether the window was given a size before the area took it
// (a shown area gives every window it takes the size of its hint).
void placeInWorkArea(VELTOWINDOW* window, QMdiArea* area, bool sized)
{
    if (!sized)
        window->resize(window->designedSize());
    const QSize room = area->viewport()->size();
    int index = 0;
    for (QMdiSubWindow* other : area->subWindowList())
        if (other != window && other->isVisible())
            ++index;
    window->setGeometry(dataWindowPlacement(room, window->size(), index));
}

} // namespace

QSize VELTOWINDOW::designedSize() const
{
    ensurePolished(); // the hints of the look the window is shown in
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    // What the window's own frame and margins take beside its body.
    const int around = size.width() - (m_body ? m_body->sizeHint().width() : 0) +
                       (m_bodyLayout ? m_bodyLayout->contentsMargins().left() + m_bodyLayout->contentsMargins().right()
                                     : 0);
    // Hints that hold less than their control shows whole: a tab control's
    // (a few tabs, the rest behind scroll buttons), a toolbar's (its buttons
    // past the chevron), a grid's (a fixed size, whatever its columns). The
    // window is designed to show every tab, button and column, and room for
    // the mark a page's tab takes when the page holds rows.
    int widest = 0;
    if (m_tabs) {
        const QTabBar* bar = m_tabs->tabBar();
        int marks = 0;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabIcon(i).isNull())
                marks += bar->iconSize().width() + 4;
        widest = qMax(widest, bar->sizeHint().width() + marks + 8);
    }
    for (const QToolBar* bar : findChildren<QToolBar*>())
        if (bar->orientation() == Qt::Horizontal)
            widest = qMax(widest, bar->layout() ? bar->layout()->sizeHint().width() : bar->sizeHint().width());
    for (const QTableView* grid : findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(this) || grid->horizontalHeader()->count() == 0)
            continue;
        // The row numbers take their width once there are rows: the room
        // their header keeps for them, at least four digits'.
        const QHeaderView* rows = grid->verticalHeader();
        const int numbers = rows->isVisibleTo(grid)
                                ? std::max({rows->width(), rows->sizeHint().width(),
                                        rows->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 8})
                                : 0;
        widest = qMax(widest, grid->horizontalHeader()->length() + numbers + 2 * grid->frameWidth() +
                                  grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
    size.setWidth(qMax(size.width(), widest + around));
    return size;
}

void VELTOWINDOW::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // A program that is ending closes every window, whatever it answers.
    if (!QUERYCLOSE() && !programEnding()) {
        event->ignore();
        return;
    }
    m_closing = true;
    // What the window keeps of itself (geometry, grid, toolbar) goes to the
    // settings file in one write.
    const RegistryWriteBatch once;
    CLOSE();
    leaveOnClose();
    event->accept();
    QMdiSubWindow::closeEvent(event);
    returnToOpener();
}

void VELTOWINDOW::setOpener(QMdiSubWindow* opener)
{
    m_opener = opener == this ? nullptr : opener;
}

void VELTOWINDOW::returnToOpener()
{
    // The work area has just made the window active before this one; the
    // window this one was opened from comes first, once the close is done.
    QMdiArea* area = mdiArea();
    if (!area || !m_opener)
        return;
    QTimer::singleShot(0, area, [area = QPointer<QMdiArea>(area), opener = m_opener] {
        if (area && opener && opener->mdiArea() == area && opener->isVisible())
            area->setActiveSubWindow(opener);
    });
}

void keepWorkAreaOrder(QMdiArea* area)
{
    // Closing a window activates the one active before it, and activating a
    // window leaves the others as they are (a maximised one does not make
    // the next one maximised, framed or not).
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
}

void VELTOWINDOW::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

void showDataWindow(VELTOWINDOW* window, QWidget* owner)
{
    QMdiArea* area = qobject_cast<QMdiArea*>(owner);
    // The window of the work area the owner is or lies in (a page's own record window).
    QMdiSubWindow* opener = nullptr;
    for (QWidget* w = area ? nullptr : owner; w && !opener; w = w->parentWidget())
        opener = qobject_cast<QMdiSubWindow*>(w);
    if (!area && opener)
        area = opener->mdiArea();
    if (area) {
        keepWorkAreaOrder(area);
        // Closing it returns to the window it was opened from.
        window->setOpener(opener ? opener : area->activeSubWindow());
        const bool sized = window->testAttribute(Qt::WA_Resized);
        area->addSubWindow(window);
        // A control that took the focus while the window was being made made
        // the window active before the work area held it: the area, which
        // learns of activations only from its own windows, would go on taking
        // the window before it for the active one (its menu shown, the next
        // window key only raising this one). The window before it is
        // activated again, which leaves every other window inactive, this
        // one too; showing this one then activates it as the area knows.
        if ((window->windowState() & Qt::WindowActive) && area->activeSubWindow() != window) {
            if (QMdiSubWindow* before = area->activeSubWindow()) {
                area->setActiveSubWindow(nullptr);
                area->setActiveSubWindow(before);
            }
        }
        placeInWorkArea(window, area, sized);
        window->GETORIGINALWINDOWMETRICS();
    }
    window->SHOW();
}
