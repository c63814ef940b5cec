// SERIAL: a serial port for the windows that talk to serial devices, over Qt
// Serial Port (in its module, platform/serial/SerialDevice.h). It opens one of the ports the system lists, sets the line
// (115200 8N1 on opening), reads and writes blocks of bytes with the port's
// time-outs, and tells its owner when characters arrive.
//
// No operation throws or shows an error: each returns false, 0 or an empty
// block and records the failed step in ERRORDESC and the system's error number
// (errno) in ERRORCODE. There is no watch thread: the port's readyRead, in the
// owner's thread, is what COMMNOTIFY reports, so nothing is ever shown or
// signalled from another thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class SerialDevice;

// The communication events a mask may name; only incoming characters notify.
inline constexpr quint32 EV_RXCHAR = 0x0001;
inline constexpr quint32 SERIAL_MAXDWORD = 0xFFFFFFFFu;

// The line settings as the owner sets them; they reach the port with SETPROTOCOL.
struct SerialLineSettings {
    int baud = 9600;
    int byteSize = 8;
    int parity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 0; // 0 one, 1 one and a half, 2 two
};

// The time-outs in milliseconds (any value); they rule reads and writes once
// SETTIMEOUT has made them the port's. How a read waits:
//  - READINTERVALTIMEOUT is the longest gap between two bytes once one came
//    (0 and SERIAL_MAXDWORD: no gap limit);
//  - the whole read ends after READTIMEOUTMULTIPLIER * bytes asked +
//    READTIMEOUTCONSTANT (both 0: no total limit);
//  - SERIAL_MAXDWORD gap with both totals 0: the read takes what has come and
//    returns at once.
struct SerialTimeouts {
    quint32 READINTERVALTIMEOUT = 0;
    quint32 READTIMEOUTMULTIPLIER = 0;
    quint32 READTIMEOUTCONSTANT = 0;
    quint32 WRITETIMEOUTMULTIPLIER = 0;
    quint32 WRITETIMEOUTCONSTANT = 0;
};

class SERIAL : public QObject {
    Q_OBJECT
public:
    // INIT: the owner (usually the window that talks to the device), if any.
    explicit SERIAL(QObject* owner = nullptr);
    // Closes a port still open.
    ~SERIAL() override;

    bool ISOPEN = false;
    QString ERRORDESC;
    quint32 ERRORCODE = 0;

    // Line settings: a value outside the accepted ones is ignored and the old
    // value stays; each answers the stored value.
    int BAUD() const { return m_line.baud; }
    int setBAUD(int baud);
    int BYTESIZE() const { return m_line.byteSize; }
    int setBYTESIZE(int size);
    int PARITY() const { return m_line.parity; }
    int setPARITY(int parity);
    int STOPBITS() const { return m_line.stopBits; }
    int setSTOPBITS(int stopBits);
    static const QList<int>& acceptedBaudRates();

    // The time-out block (applied by SETTIMEOUT) and the queue sizes (used by
    // the next OPEN; the receive size bounds what the port buffers unread).
    SerialTimeouts timeouts;
    quint32 TRANSMITBUFFERSIZE = 4096;
    quint32 RECEIVEBUFFERSIZE = 4096;

    // Bytes waiting to be read; 0 when no port is open.
    qint64 RECEIVERPENDING() const;
    QString errorCodeText() const { return QString::number(ERRORCODE); } // __ERRORCODE

    // Opens a port the system lists, by name ("ttyS0") or device path.
    bool OPEN(const QString& portName);
    bool CLOSE();
    bool SETPROTOCOL();
    bool GETPROTOCOL();
    bool SETTIMEOUT();
    bool GETTIMEOUT();
    bool FLUSH();
    // Up to `count` bytes, as the time-outs allow; possibly fewer, possibly none.
    QByteArray READ(int count = 1);
    // The bytes the system took. Whatever it has not taken when the wait ends
    // is dropped, never left to be written later, and the count says so.
    qint64 WRITE(const QByteArray& data);
    // Reports arriving characters through COMMNOTIFY while enabled.
    bool ENABLEEVENTS(quint32 mask);
    bool DISABLEEVENTS();
    bool eventsEnabled() const { return m_eventsEnabled; }

    // The longest wait of a write for the system to take the bytes.
    static constexpr int kWriteWaitMs = 1000;

Q_SIGNALS:
    // Characters arrived (the owner typically calls READ).
    void COMMNOTIFY();

private:
    bool portOpen() const;
    void fail(const QString& step, quint32 code);
    void failFromPort(const QString& step);
    bool readSome(QByteArray& into, int count, int waitMs, bool& failed);

    std::unique_ptr<SerialDevice> m_port; // none when the module is missing
    SerialLineSettings m_line;
    SerialTimeouts m_active; // the time-outs in force on the open port
    quint32 m_mask = 0;
    bool m_eventsEnabled = false;
};
