// Starts a program and waits for its end in a local event loop, as
// ResponsiveWait.h does for network calls: windows keep painting, keyboard and
// mouse input waits, so no command starts twice meanwhile.
#pragma once

class QProcess;

// Starts the process (program and arguments already set) and waits until it
// ends or timeoutMs pass; the caller looks at its state afterwards. False when
// it could not be started.
bool startAndWaitResponsive(QProcess& process, int timeoutMs);
