/*
 * Drives one serial port through a device object that the serial module makes. OPEN picks a listed
 * port, empties it, loads default time-outs and line settings and applies them, and after that
 * READ, WRITE and the events can be used. Owner settings are staged: m_line reaches the device
 * only in SETPROTOCOL, and timeouts rules READ only once SETTIMEOUT has copied it to m_active.
 * Whether a port is open is asked of the device itself, and failures are left in ERRORDESC and
 * ERRORCODE for the owner to read.
 */
#include "devices/SerialPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "core/MessageBox.h"
#include "platform/serial/SerialDevice.h"
#include "platform/serial/SerialPorts.h"


SERIAL::SERIAL(QObject* owner)
    : QObject(owner) {
    // Without the module m_port stays null, which is why portOpen() tests the pointer before
    // asking the device.
    if (const SerialModule* module = serialModule())
        m_port.reset(module->makeDevice());
    if (m_port)
        m_port->setReadyRead([this] {
            // The mask is tested on arrival, so DISABLEEVENTS silences the port without removing
            // this handler.
            if (m_eventsEnabled && (m_mask & EV_RXCHAR))
                Q_EMIT COMMNOTIFY();
        });
}

SERIAL::~SERIAL() {
    if (portOpen())
        CLOSE();
}

bool SERIAL::portOpen() const {
    return m_port && m_port->isOpen();
}

const QList<int>& SERIAL::acceptedBaudRates() {
    // 57600 is a standard rate of every UART; it is taken with the others.
    static const QList<int> rates = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                     19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return rates;
}

// The owner learns of a refusal from the answer: with 9600 stored, setBAUD(9601) returns 9600. An
// accepted rate still waits for SETPROTOCOL.
int SERIAL::setBAUD(int baud) {
    if (acceptedBaudRates().contains(baud))
        m_line.baud = baud;
    return m_line.baud;
}

int SERIAL::setBYTESIZE(int size) {
    if (size == 7 || size == 8)
        m_line.byteSize = size;
    return m_line.byteSize;
}

int SERIAL::setPARITY(int parity) {
    if (parity >= 0 && parity <= 4)
        m_line.parity = parity;
    return m_line.parity;
}

int SERIAL::setSTOPBITS(int stopBits) {
    if (stopBits >= 0 && stopBits <= 2)
        m_line.stopBits = stopBits;
    return m_line.stopBits;
}

void SERIAL::fail(const QString& step, quint32 code) {
    ERRORDESC = step;
    ERRORCODE = code;
}

// Needs a non-null m_port. The error is copied before it is cleared, so the next operation does
// not find this one's error again.
void SERIAL::failFromPort(const QString& step) {
    fail(step, m_port->error());
    m_port->clearError();
}

// Unread bytes can sit in two places, the port object's buffer and the system's queue. With 10 in
// the first and 6 in the second the answer is 16; a failed ioctl counts the second as 0.
qint64 SERIAL::RECEIVERPENDING() const {
    if (!portOpen())
        return 0;
    int waiting = 0;
    if (::ioctl(m_port->handle(), FIONREAD, &waiting) != 0)
        waiting = 0;
    return m_port->bytesAvailable() + waiting;
}

bool SERIAL::OPEN(const QString& portName) {
    // An earlier port of this object is let go first, never leaked.
    if (portOpen())
        CLOSE();
    ISOPEN = false;
    if (!m_port) {
        // Without Qt Serial Port's module no port opens; the reason is the loader's.
        fail(serialModuleError(), ENOENT);
        return false;
    }
    const QString path = serialports::devicePath(portName);
    if (path.isEmpty()) {
        fail(QStringLiteral("CreateFile failed in Open."), ENOENT);
        return false;
    }
    if (!m_port->open(path, RECEIVEBUFFERSIZE)) {
        failFromPort(QStringLiteral("CreateFile failed in Open."));
        return false;
    }
    // Bytes left from before the opening are dropped here, so the first READ does not return them.
    FLUSH();
    // These replace whatever the owner put in timeouts before OPEN. There is no gap limit, and a
    // read of 10 bytes may last 500 * 10 + 1000 = 6000 ms in total.
    timeouts.READINTERVALTIMEOUT = SERIAL_MAXDWORD;
    timeouts.READTIMEOUTMULTIPLIER = 500;
    timeouts.READTIMEOUTCONSTANT = 1000;
    timeouts.WRITETIMEOUTMULTIPLIER = 0;
    timeouts.WRITETIMEOUTCONSTANT = 1000;
    if (!SETTIMEOUT() || !GETPROTOCOL())
        return false;
    // Line settings made before OPEN do not survive: GETPROTOCOL has just overwritten m_line, and
    // these defaults follow. An owner wanting others sets them after OPEN and calls SETPROTOCOL
    // again.
    m_line.baud = 115200;
    m_line.parity = 0;
    m_line.byteSize = 8;
    m_line.stopBits = 0;
    // If the device refuses the settings, ISOPEN stays false but portOpen() still sees the device,
    // so the next OPEN or the destructor closes it.
    ISOPEN = SETPROTOCOL();
    return ISOPEN;
}

bool SERIAL::CLOSE() {
    if (!portOpen())
        return false;
    // Events go off first, so nothing is notified while the port is being emptied and closed.
    DISABLEEVENTS();
    FLUSH();
    m_port->close();
    ISOPEN = false;
    return true;
}

bool SERIAL::SETPROTOCOL() {
    if (!portOpen())
        return false;
    if (!m_port->setLine(m_line.baud, m_line.byteSize, m_line.parity, m_line.stopBits)) {
        failFromPort(QStringLiteral("SetCommState failed in SetProtocol."));
        return false;
    }
    return true;
}

// Overwrites m_line with the device's settings, so values set but not yet sent with SETPROTOCOL
// are lost.
bool SERIAL::GETPROTOCOL() {
    if (!portOpen())
        return false;
    m_port->line(m_line.baud, m_line.byteSize, m_line.parity, m_line.stopBits);
    return true;
}

bool SERIAL::SETTIMEOUT() {
    if (!portOpen())
        return false;
    m_active = timeouts;
    return true;
}

bool SERIAL::GETTIMEOUT() {
    if (!portOpen())
        return false;
    timeouts = m_active;
    return true;
}

bool SERIAL::FLUSH() {
    if (!portOpen() || !m_port->clear(false)) {
        // The device's own error can be read only when there is an open device; otherwise m_port
        // may be null and EBADF stands in.
        if (!portOpen())
            fail(QStringLiteral("PurgeComm failed."), EBADF);
        else
            failFromPort(QStringLiteral("PurgeComm failed."));
        return false;
    }
    return true;
}

// Takes what the port holds, waiting up to `waitMs` (-1: no limit) for more
// when it holds nothing. False when nothing came in time.
bool SERIAL::readSome(QByteArray& into, int count, int waitMs, bool& failed) {
    failed = false;
    // Bytes already buffered are taken without any wait.
    if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(waitMs)) {
        const quint32 error = m_port->error();
        // Running out of time is a normal end, not a failure; its error is cleared so that a later
        // check does not mistake it for one.
        if (error != 0 && error != ETIMEDOUT)
            failed = true;
        else
            m_port->clearError();
        return false;
    }
    // `into` may hold bytes from earlier rounds, so only the remainder is asked for; anything
    // beyond `count` stays buffered for the next READ.
    into += m_port->read(count - into.size());
    return true;
}

QByteArray SERIAL::READ(int count) {
    QByteArray received;
    if (count <= 0)
        return received;
    if (!portOpen()) {
        fail(QStringLiteral("ReadFile failed in Serial:ReadCommBlock(2)."), EBADF);
        return received;
    }
    const SerialTimeouts& t = m_active;
    const bool noGapLimit = t.READINTERVALTIMEOUT == 0 || t.READINTERVALTIMEOUT == SERIAL_MAXDWORD;
    const bool noTotalLimit = t.READTIMEOUTMULTIPLIER == 0 && t.READTIMEOUTCONSTANT == 0;
    const bool returnAtOnce = t.READINTERVALTIMEOUT == SERIAL_MAXDWORD && noTotalLimit;
    // Computed in 64 bits, because the multiplier times a large count can exceed 32 bits.
    const qint64 total = qint64(t.READTIMEOUTMULTIPLIER) * count + t.READTIMEOUTCONSTANT;
    const QDeadlineTimer deadline =
        noTotalLimit ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(total);
    while (received.size() < count) {
        // -1 means waiting without limit, 0 means taking only what is there; otherwise the rounds
        // share one deadline, so bytes trickling in do not prolong the read.
        qint64 wait = returnAtOnce ? 0 : deadline.isForever() ? -1 : deadline.remainingTime();
        // The gap limit starts with the first byte. With 800 ms left and a 50 ms gap the next wait
        // is 50 ms; with no total limit the gap alone bounds it.
        if (!received.isEmpty() && !noGapLimit)
            wait = wait < 0 ? t.READINTERVALTIMEOUT : qMin<qint64>(wait, t.READINTERVALTIMEOUT);
        bool failed = false;
        if (!readSome(received, count, int(qMin<qint64>(wait, INT_MAX)), failed)) {
            // A real device error discards the bytes already received and gives an empty block,
            // whereas a time-out below keeps them and gives a short one.
            if (failed) {
                failFromPort(QStringLiteral("ReadFile failed in Serial:ReadCommBlock(1)."));
                m_port->clear(true);
                return {};
            }
            break;
        }
    }
    // Short reads are told on the owner's screen; never from another thread.
    if (!received.isEmpty() && received.size() < count && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        MSGBOX(QStringLiteral("ReadTest"), QStringLiteral("Not all bytes requested returned."),
               QString(), QStringLiteral("O"), 1);
    return received;
}

qint64 SERIAL::WRITE(const QByteArray& data) {
    if (data.isEmpty())
        return 0;
    if (!portOpen()) {
        fail(QStringLiteral("WriteFile failed in Serial:Write."), EBADF);
        return 0;
    }
    // Written straight to the device, so that what the system has not taken
    // when the wait ends is never queued to go out later.
    const int fd = m_port->handle();
    // One deadline covers the whole block, however many partial writes it takes.
    const QDeadlineTimer deadline(kWriteWaitMs);
    qint64 written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n > 0) {
            written += n;
            continue;
        }
        // A full output queue or an interrupting signal is not an error; the loop goes on to wait
        // for room. Other errors end the write with the count taken so far.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            fail(QStringLiteral("WriteFile failed in Serial:Write."), quint32(errno));
            return written;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        pollfd ready{fd, POLLOUT, 0};
        // Sleeps until the device can take more or the time is up. An interrupted poll goes round
        // again with only the remaining time.
        if (::poll(&ready, 1, int(left)) < 0 && errno != EINTR) {
            fail(QStringLiteral("WriteFile failed in Serial:Write."), quint32(errno));
            return written;
        }
    }
    // If the system took 60 of 100 bytes in time, the answer is 60 and ERRORCODE is ETIMEDOUT.
    if (written != data.size())
        fail(QStringLiteral("Error writing to device."), ETIMEDOUT);
    return written;
}

// While events are on, a second call is refused and the first mask stays; to change the mask, call
// DISABLEEVENTS first.
bool SERIAL::ENABLEEVENTS(quint32 mask) {
    if (m_eventsEnabled)
        return false;
    if (!portOpen()) {
        // Told here, on the owner's thread, rather than in a box from a thread.
        fail(QStringLiteral("SetCommMask failed!"), EBADF);
        return false;
    }
    m_mask = mask;
    m_eventsEnabled = true;
    // Characters that came before the owner listened are told at once.
    if ((m_mask & EV_RXCHAR) && RECEIVERPENDING() > 0)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because the owner may have called DISABLEEVENTS between the queuing
                // and this call.
                if (m_eventsEnabled && (m_mask & EV_RXCHAR))
                    Q_EMIT COMMNOTIFY();
            },
            Qt::QueuedConnection);
    return true;
}

bool SERIAL::DISABLEEVENTS() {
    m_eventsEnabled = false;
    m_mask = 0;
    return true;
}
