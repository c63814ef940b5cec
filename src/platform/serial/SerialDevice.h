// A serial port as the program uses it, over Qt Serial Port in a module of its
// own (tolvarin_serial.so beside the program, QtSerialModule.cpp) that the
// first port or list of ports loads: no other run loads Qt Serial Port and the
// udev library it brings. This is all the program and the module share.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    virtual bool open(const QString& devicePath, qint64 readBufferSize) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The open port's file descriptor.
    virtual int handle() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual bool waitForReadyRead(int ms) = 0;
    virtual QByteArray read(qint64 count) = 0;
    // Drops what waits in both directions, or only what came in.
    virtual bool clear(bool inputOnly) = 0;
    // Parity 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits 0 one, 1 one
    // and a half, 2 two.
    virtual bool setLine(int baud, int dataBits, int parity, int stopBits) = 0;
    virtual void line(int& baud, int& dataBits, int& parity, int& stopBits) const = 0;
    // The last failure as the system's nearest error number (ETIMEDOUT for a
    // time-out); 0 when none.
    virtual quint32 error() const = 0;
    virtual void clearError() = 0;
    // Called on the port's thread when bytes arrive.
    virtual void setReadyRead(std::function<void()> notify) = 0;
};

// What the module hands over.
struct SerialModule {
    SerialDevice* (*makeDevice)(); // a new closed port, owned by the caller
    QStringList (*devicePaths)();  // the ports the system lists
};
using SerialModuleEntry = const SerialModule* (*)();
constexpr const char* kSerialModuleEntry = "tolvarin_serial_module";

// The module's functions; nullptr when it cannot be loaded (the reason in
// serialModuleError()). Loaded with the first call.
const SerialModule* serialModule();
QString serialModuleError();
