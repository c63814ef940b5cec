/*
 * Runs the work on a fresh thread and waits in a local event loop that the thread's end quits;
 * without an application object the work runs in place.
 */
#include "core/ResponsiveWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

void runResponsive(const std::function<void()>& work)
{
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QThread* worker = QThread::create(work);
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
}
