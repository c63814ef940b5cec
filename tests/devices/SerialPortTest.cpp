#include <QByteArray>
#include <QMessageBox>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "common/TestEnv.h"
#include "devices/SerialPort.h"
#include "platform/serial/SerialPorts.h"

using testenv::clickButton;
using testenv::expectModal;
using testenv::shownModals;

namespace {

// A pseudo-terminal pair: the program opens the slave as its serial port, the
// test is the device on the master side.
class PtyDevice {
public:
    PtyDevice() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0)
            path_ = QString::fromLocal8Bit(name);
    }
    ~PtyDevice() {
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    QString path() const { return path_; }
    int slave() const { return slave_; }

    void send(const QByteArray& bytes) const {
        ASSERT_EQ(::write(master_, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // Everything the program sent, until nothing more comes for `quietMs`.
    QByteArray received(int quietMs = 300) const {
        QByteArray all;
        char chunk[8192];
        for (;;) {
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, quietMs) <= 0)
                return all;
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0)
                return all;
            all.append(chunk, n);
        }
    }
    // The line as the port's driver has it.
    termios line() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

class SerialPortTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(device.path().isEmpty());
        serialports::setLister([path = device.path()] { return QStringList{path}; });
    }
    void TearDown() override { serialports::setLister({}); }

    // Short read time-outs, so that reads which must come up short do so quickly.
    static void shortReads(SERIAL& port) {
        port.timeouts.READINTERVALTIMEOUT = 0;
        port.timeouts.READTIMEOUTMULTIPLIER = 0;
        port.timeouts.READTIMEOUTCONSTANT = 200;
        ASSERT_TRUE(port.SETTIMEOUT());
    }

    PtyDevice device;
};

TEST_F(SerialPortTest, OnlyListedPortsOpen) {
    SERIAL port;
    EXPECT_EQ(port.errorCodeText(), QStringLiteral("0"));
    PtyDevice unlisted;
    for (const QString& name :
         {QStringLiteral("COM1"), unlisted.path(), QStringLiteral("/dev/null"), QString()}) {
        EXPECT_FALSE(port.OPEN(name)) << name.toStdString();
        EXPECT_FALSE(port.ISOPEN);
        EXPECT_EQ(port.ERRORDESC, QStringLiteral("CreateFile failed in Open."));
        EXPECT_EQ(port.errorCodeText(), QStringLiteral("2"));
    }
    // The listed one opens, by device path or by its name.
    EXPECT_TRUE(port.OPEN(device.path()));
    EXPECT_TRUE(port.CLOSE());
    EXPECT_TRUE(port.OPEN(device.path().section(QLatin1Char('/'), -1)));
}

TEST_F(SerialPortTest, OpensAt115200EightNoneOneAndTakesOnlyValidLineSettings) {
    SERIAL port;
    ASSERT_TRUE(port.OPEN(device.path())) << port.ERRORDESC.toStdString();
    EXPECT_TRUE(port.ISOPEN);
    EXPECT_EQ(port.BAUD(), 115200);
    EXPECT_EQ(port.BYTESIZE(), 8);
    EXPECT_EQ(port.PARITY(), 0);
    EXPECT_EQ(port.STOPBITS(), 0);
    termios line = device.line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B115200));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(line.c_cflag & PARENB);
    EXPECT_FALSE(line.c_cflag & CSTOPB);

    // Values outside the accepted ones change nothing; 57600 is taken.
    EXPECT_EQ(port.setBYTESIZE(6), 8);
    EXPECT_EQ(port.setPARITY(5), 0);
    EXPECT_EQ(port.setSTOPBITS(3), 0);
    EXPECT_EQ(port.setBAUD(57601), 115200);
    EXPECT_EQ(port.setBAUD(57600), 57600);
    EXPECT_EQ(port.setSTOPBITS(2), 2);
    // They reach the line only with SETPROTOCOL.
    line = device.line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B115200));
    ASSERT_TRUE(port.SETPROTOCOL()) << port.ERRORDESC.toStdString();
    line = device.line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B57600));
    EXPECT_TRUE(line.c_cflag & CSTOPB);
    EXPECT_TRUE(port.GETPROTOCOL());
    EXPECT_EQ(port.BAUD(), 57600);
    EXPECT_TRUE(port.ERRORDESC.isEmpty());

    // A pseudo-terminal keeps 8 bits without parity: the line refuses 7E, and
    // the refusal is recorded.
    EXPECT_EQ(port.setBYTESIZE(7), 7);
    EXPECT_EQ(port.setPARITY(2), 2);
    EXPECT_FALSE(port.SETPROTOCOL());
    EXPECT_EQ(port.ERRORDESC, QStringLiteral("SetCommState failed in SetProtocol."));
    EXPECT_NE(port.ERRORCODE, 0u);
}

TEST_F(SerialPortTest, WritesReadsAndTellsTheOwnerWhenCharactersArrive) {
    SERIAL port;
    ASSERT_TRUE(port.OPEN(device.path()));
    EXPECT_EQ(port.WRITE(QByteArrayLiteral("ATZ\r")), 4);
    EXPECT_EQ(device.received(), QByteArrayLiteral("ATZ\r"));
    EXPECT_EQ(port.WRITE(QByteArray()), 0);
    EXPECT_TRUE(port.ERRORDESC.isEmpty());

    QSignalSpy notified(&port, &SERIAL::COMMNOTIFY);
    EXPECT_TRUE(port.DISABLEEVENTS()); // not enabled: nothing to stop
    ASSERT_TRUE(port.ENABLEEVENTS(EV_RXCHAR));
    EXPECT_FALSE(port.ENABLEEVENTS(EV_RXCHAR));
    device.send(QByteArrayLiteral("OK\r\n"));
    ASSERT_TRUE(notified.wait(5000));
    // The default time-outs wait for all four bytes; no argument reads one.
    EXPECT_EQ(port.READ(), QByteArrayLiteral("O"));
    EXPECT_EQ(port.READ(3), QByteArrayLiteral("K\r\n"));
    EXPECT_EQ(port.RECEIVERPENDING(), 0);
    EXPECT_TRUE(shownModals().isEmpty());

    // Fewer bytes than asked come back with the read-test notice; none, quietly.
    shortReads(port);
    device.send(QByteArrayLiteral("1234"));
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_EQ(port.READ(10), QByteArrayLiteral("1234"));
    EXPECT_EQ(shownModals(),
              QStringList{QStringLiteral("ReadTest: Not all bytes requested returned.")});
    EXPECT_EQ(port.READ(10), QByteArray());
    EXPECT_EQ(shownModals().size(), 1);
    EXPECT_TRUE(port.ERRORDESC.isEmpty());

    // Closing stops the notifications first; a second close does nothing.
    EXPECT_TRUE(port.CLOSE());
    EXPECT_FALSE(port.eventsEnabled());
    EXPECT_FALSE(port.ISOPEN);
    EXPECT_EQ(port.RECEIVERPENDING(), 0);
    EXPECT_FALSE(port.CLOSE());
    EXPECT_TRUE(port.ERRORDESC.isEmpty());
    EXPECT_FALSE(port.ENABLEEVENTS(EV_RXCHAR));
    EXPECT_EQ(port.READ(1), QByteArray());
    EXPECT_EQ(port.ERRORDESC, QStringLiteral("ReadFile failed in Serial:ReadCommBlock(2)."));
}

TEST_F(SerialPortTest, AWriteTheDeviceDoesNotTakeInTimeCountsWhatWentAndLeavesNothingBehind) {
    SERIAL port;
    ASSERT_TRUE(port.OPEN(device.path()));
    // The device reads nothing while the write waits, so the line fills up.
    QByteArray data(4 * 1024 * 1024, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char('a' + i % 26);
    const qint64 written = port.WRITE(data);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, data.size());
    EXPECT_EQ(port.ERRORDESC, QStringLiteral("Error writing to device."));
    // Exactly the bytes counted reached the device, and no more follow.
    const QByteArray arrived = device.received();
    EXPECT_EQ(arrived.size(), written);
    EXPECT_EQ(arrived, data.left(arrived.size()));
}

} // namespace
