/*
 * Runs a child process under a nested event loop, which ends at its finish or the timeout.
 */
#include "platform/process/ResponsiveProcess.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

bool startAndWaitResponsive(QProcess& process, int timeoutMs) {
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted())
        return false;
    // A process already over has emitted finished, so the loop would wait out the timeout.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}
