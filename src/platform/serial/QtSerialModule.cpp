// The serial ports over Qt Serial Port, a module of its own (tolvarin_serial.so
// beside the program) loaded with the first port or list of ports: Qt Serial
// Port and the udev library it brings stay out of every other run.
#include <QSerialPort>
#include <QSerialPortInfo>
#include <cerrno>

#include "platform/serial/SerialDevice.h"
#include "platform/system/LoadedLibrary.h"

namespace {

// The system's error number nearest to what Qt Serial Port reports.
quint32 serialErrno(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::NoError:
        return 0;
    case QSerialPort::DeviceNotFoundError:
        return ENOENT;
    case QSerialPort::PermissionError:
        return EACCES;
    case QSerialPort::OpenError:
        // Qt reports OpenError when this same port object is already open.
        return EBUSY;
    case QSerialPort::NotOpenError:
        return EBADF;
    case QSerialPort::TimeoutError:
        return ETIMEDOUT;
    case QSerialPort::UnsupportedOperationError:
        return EINVAL;
    // Read, write, resource and unknown errors all end here as a general input/output error.
    default:
        return EIO;
    }
}

// The number is an index into the table: 0 none, 1 odd, 2 even, 3 mark, 4 space. Anything else,
// such as 7 or -1, gives no parity. parityOf() is the inverse, so the two must change together.
QSerialPort::Parity qtParity(int parity) {
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    return parities[parity >= 0 && parity <= 4 ? parity : 0];
}

int parityOf(QSerialPort::Parity parity) {
    switch (parity) {
    case QSerialPort::OddParity:
        return 1;
    case QSerialPort::EvenParity:
        return 2;
    case QSerialPort::MarkParity:
        return 3;
    case QSerialPort::SpaceParity:
        return 4;
    default:
        return 0;
    }
}

// 0 is one stop bit, 1 is one and a half, 2 is two; the number is a code, not a count. Other
// values fall back to one stop bit.
QSerialPort::StopBits qtStopBits(int stopBits) {
    return stopBits == 1   ? QSerialPort::OneAndHalfStop
           : stopBits == 2 ? QSerialPort::TwoStop
                           : QSerialPort::OneStop;
}

int stopBitsOf(QSerialPort::StopBits stopBits) {
    return stopBits == QSerialPort::OneAndHalfStop ? 1 : stopBits == QSerialPort::TwoStop ? 2 : 0;
}

// Puts a QSerialPort behind the SerialDevice interface, turning its enums into plain numbers and
// its errors into errno values.
class QtSerialDevice : public SerialDevice {
public:
    QtSerialDevice() {
        // The callback is looked up at each signal, so it can be set or replaced after
        // construction. With the port as context, the connection ends when the port is destroyed.
        QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] {
            if (m_notify)
                m_notify();
        });
    }
    bool open(const QString& devicePath, qint64 readBufferSize) override {
        m_port.setPortName(devicePath);
        // On failure the port keeps its error, which error() then translates.
        if (!m_port.open(QIODevice::ReadWrite))
            return false;
        // Qt takes a size of 0 as no limit.
        m_port.setReadBufferSize(readBufferSize);
        return true;
    }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    int handle() const override { return m_port.handle(); }
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    bool waitForReadyRead(int ms) override { return m_port.waitForReadyRead(ms); }
    QByteArray read(qint64 count) override { return m_port.read(count); }
    bool clear(bool inputOnly) override {
        return m_port.clear(inputOnly ? QSerialPort::Input : QSerialPort::AllDirections);
    }
    bool setLine(int baud, int dataBits, int parity, int stopBits) override {
        // The chain stops at the first setting refused, and those before it stay in force: if the
        // data bits are refused, the new baud rate remains while parity and stop bits keep their
        // old values.
        return m_port.setBaudRate(baud) && m_port.setDataBits(QSerialPort::DataBits(dataBits)) &&
               m_port.setParity(qtParity(parity)) && m_port.setStopBits(qtStopBits(stopBits));
    }
    void line(int& baud, int& dataBits, int& parity, int& stopBits) const override {
        baud = m_port.baudRate();
        dataBits = int(m_port.dataBits());
        parity = parityOf(m_port.parity());
        stopBits = stopBitsOf(m_port.stopBits());
    }
    quint32 error() const override { return serialErrno(m_port.error()); }
    void clearError() override { m_port.clearError(); }
    // Replaces the earlier callback; an empty function turns notification off.
    void setReadyRead(std::function<void()> notify) override { m_notify = std::move(notify); }

private:
    QSerialPort m_port;
    std::function<void()> m_notify;
};

SerialDevice* makeDevice() {
    // The caller owns the new device.
    return new QtSerialDevice;
}

QStringList devicePaths() {
    QStringList paths;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        paths << port.systemLocation();
    return paths;
}

} // namespace

LOADED_MODULE_ENTRY const SerialModule* tolvarin_serial_module() {
    // Static, so the pointer handed out stays valid after the return; each call gives the same
    // table.
    static const SerialModule module{makeDevice, devicePaths};
    return &module;
}
