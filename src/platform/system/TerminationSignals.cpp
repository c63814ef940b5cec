#include "platform/system/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void writeSignalNumber(int signalNumber)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe means a request is waiting already.
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &number, 1);
    errno = saved;
}

} // namespace

TerminationSignals& TerminationSignals::instance()
{
    // Made once, with the application object as its parent: it goes with it.
    static TerminationSignals* receiver = new TerminationSignals;
    return *receiver;
}

void TerminationSignals::catchFromNow()
{
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::TerminationSignals() : QObject(QCoreApplication::instance())
{
    catchFromNow();
    if (g_pipe[0] < 0)
        return;
    // A signal that came before is in the pipe already: read at the loop's first turn.
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

void TerminationSignals::readPipe()
{
    unsigned char numbers[16];
    const ssize_t got = read(g_pipe[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < got; ++i)
        Q_EMIT endRequested(numbers[i]);
}
