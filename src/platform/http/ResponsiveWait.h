// Runs a blocking job (a network call) on a worker thread while the calling GUI
// thread waits in a local event loop: windows keep painting and timers and
// sockets keep working, but keyboard and mouse input waits until the job ends,
// so no command can start twice. The job bounds itself (its own time-out).
// Called off the GUI thread, or with no application object, the job simply runs.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <functional>
#include <optional>

template <typename Result> Result runWithResponsiveWait(const std::function<Result()>& job) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return job();
    std::optional<Result> result;
    QEventLoop loop;
    QThread* worker = QThread::create([&result, &job] { result = job(); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    return std::move(*result);
}
