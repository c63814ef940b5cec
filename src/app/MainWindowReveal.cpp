#include "app/MainWindowReveal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "core/ApplicationControl.h"

MainWindowReveal::MainWindowReveal(QWidget& mainWindow) : m_mainWindow(&mainWindow)
{
    QCoreApplication::instance()->installEventFilter(this);
}

MainWindowReveal::~MainWindowReveal()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void MainWindowReveal::showNow()
{
    show(false);
}

void MainWindowReveal::show(bool behindDialog)
{
    if (m_shown)
        return;
    m_shown = true;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // A program ending meanwhile has closed the main window for good.
    if (!m_mainWindow || programEnding())
        return;
    // Behind a dialog the keyboard stays in the dialog: a window mapped
    // with a time of use would take it (the window manager gives it to the
    // newest window); the dialog gives it back to the main window as it closes.
    m_mainWindow->winId(); // its window, made now, takes the property below
    QWindow* window = m_mainWindow->windowHandle();
    if (behindDialog && window)
        window->setProperty("_q_showWithoutActivating", true);
    m_mainWindow->showMaximized();
    if (window)
        window->setProperty("_q_showWithoutActivating", QVariant());
    // The window manager puts a new window above the windows related to it,
    // the dialog among them; asked at once, it puts the dialog back on top
    // before the main window is painted.
    if (behindDialog && m_dialog && m_dialog->isVisible())
        m_dialog->raise();
}

bool MainWindowReveal::eventFilter(QObject* watched, QEvent* event)
{
    // Qt paints a window as it handles its expose; a zero timer started
    // here runs in a later pass of the event loop, once the dialog's picture
    // has gone to the window system (a queued call would run in this pass).
    if (event->type() != QEvent::Expose || m_pending || m_shown || !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    if (window->type() == Qt::Dialog && window->isExposed() &&
        !(m_mainWindow && window == m_mainWindow->windowHandle())) {
        m_pending = true;
        m_dialog = window;
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { show(true); });
        timer->start(0);
    }
    return false;
}
