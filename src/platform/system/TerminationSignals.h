// The signals by which the system asks a program to end: SIGTERM (the end of
// a session, a shutdown), SIGHUP (the session or terminal gone) and SIGINT
// (Ctrl+C in a terminal). Their handler only writes the signal's number to a
// pipe (the one thing a handler may safely do); a socket notifier reads it in
// the main thread's event loop, where `endRequested` is emitted, so the
// program ends its own way instead of being cut off. The handlers go in
// before the application object is made: a signal that comes while the
// program starts waits in the pipe until the event loop reads it, instead of
// ending the process at once with its temporary files left behind.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // The process's one receiver, its handlers installed on first use (needs
    // the QCoreApplication).
    static TerminationSignals& instance();
    // Installs the handlers now (before any thread starts, no application
    // object needed); instance() does it when it has not been done.
    static void catchFromNow();

Q_SIGNALS:
    void endRequested(int signalNumber);

private:
    TerminationSignals();
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
