#include "app/RunningCopy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/Globals.h"
#include "platform/settings/AppPaths.h"

namespace {
const QByteArray kFrontRequest = "front\n";
constexpr int kSocketTimeoutMs = 3000;
// How often a copy that waits for the lock tries again.
constexpr int kLockRetryMs = 20;

// The socket's address; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un* address)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || size_t(name.size()) >= sizeof address->sun_path)
        return false;
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()) + 1);
    return true;
}
} // namespace

RunningCopy::RunningCopy(const QString& applicationName, QObject* parent) : QObject(parent)
{
    // The name may hold Greek letters and blanks; file names use its digest.
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(applicationName.toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
    const QString folder = AppPaths::tempDir();
    AppPaths::ensurePrivateDir(folder);
    m_lockPath = folder + QStringLiteral("/running-") + id + QStringLiteral(".lock");
    m_socketPath = folder + QStringLiteral("/running-") + id + QStringLiteral(".sock");
}

RunningCopy::~RunningCopy()
{
    // The listening socket and any connection not answered yet.
    for (QSocketNotifier* socket : findChildren<QSocketNotifier*>()) {
        socket->setEnabled(false);
        ::close(int(socket->socket()));
    }
    if (m_listening >= 0)
        ::unlink(QFile::encodeName(m_socketPath).constData());
    // The lock file goes while it is still locked: a copy that opened it just
    // before takes the lock on a file no longer named, sees so and makes the
    // name anew (takeLock), so no two copies ever lock different files.
    if (m_lock >= 0) {
        ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lock);
    }
}

namespace {

// The open lock file, locked; -1 when another copy holds it after `deadline`,
// -2 when the folder cannot hold a lock.
int takeLock(const QByteArray& path, const QDeadlineTimer& deadline)
{
    for (;;) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 && errno == ENOENT && AppPaths::ensurePrivateDir(QFileInfo(QFile::decodeName(path)).absolutePath()))
            fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); // the empty folder went with a copy that ended
        if (fd < 0)
            return -2;
        int taken = ::flock(fd, LOCK_EX | LOCK_NB);
        while (taken != 0 && (errno == EWOULDBLOCK || errno == EINTR) && !deadline.hasExpired()) {
            QThread::msleep(ulong(std::min<qint64>(kLockRetryMs, deadline.remainingTime())));
            taken = ::flock(fd, LOCK_EX | LOCK_NB);
        }
        if (taken != 0) {
            const bool held = errno == EWOULDBLOCK || errno == EINTR;
            ::close(fd);
            return held ? -1 : -2;
        }
        // A copy that ended may have removed the file it held meanwhile (an
        // older program did): the lock counts only on the file the name shows.
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
}

} // namespace

bool RunningCopy::anotherCopyRuns(int waitMs)
{
    if (m_lock >= 0)
        return false;
    // A copy that died let its lock go with it; a copy that is ending (the
    // online update's first stage) is given `waitMs` to do so.
    const int lock = takeLock(QFile::encodeName(m_lockPath), QDeadlineTimer(waitMs));
    if (lock == -2) {
        // The folder cannot hold a lock: run as if alone rather than refuse to start.
        return false;
    }
    if (lock >= 0) {
        m_lock = lock;
        listen();
        return false;
    }
    askRunningCopy();
    return true;
}

bool RunningCopy::lockIfAlone()
{
    if (m_lock < 0) {
        const int lock = takeLock(QFile::encodeName(m_lockPath), QDeadlineTimer(0));
        if (lock >= 0)
            m_lock = lock;
    }
    return m_lock >= 0;
}

void RunningCopy::listen()
{
    sockaddr_un address{};
    if (!socketAddress(m_socketPath, &address))
        return;
    // A socket file left by a copy that died.
    ::unlink(address.sun_path);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening < 0)
        return;
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(listening, 4) != 0) {
        ::close(listening);
        return;
    }
    m_listening = listening;
    auto* notifier = new QSocketNotifier(qintptr(listening), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &RunningCopy::acceptRequests);
}

void RunningCopy::acceptRequests()
{
    for (;;) {
        const int connected = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connected < 0)
            return;
        auto* connection = new QSocketNotifier(qintptr(connected), QSocketNotifier::Read, this);
        connection->setProperty("request", QByteArray());
        connect(connection, &QSocketNotifier::activated, this, [this, connection] { answer(connection); });
    }
}

void RunningCopy::answer(QSocketNotifier* connection)
{
    const int fd = int(connection->socket());
    QByteArray request = connection->property("request").toByteArray();
    char buffer[64];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && request.size() < 256)
        request.append(buffer, got);
    const bool ended = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
    if (!request.contains('\n') && !ended && request.size() < 256) {
        connection->setProperty("request", request);
        return; // the line is not all there yet
    }
    if (request.left(request.indexOf('\n') + 1) == kFrontRequest) {
        bringToFront(AppShellWindow ? AppShellWindow : QApplication::activeWindow());
        Q_EMIT frontRequested();
    }
    if (!ended)
        (void)::send(fd, "ok\n", 3, MSG_NOSIGNAL);
    connection->setEnabled(false);
    ::close(fd);
    connection->deleteLater();
}

bool RunningCopy::askRunningCopy()
{
    sockaddr_un address{};
    if (!socketAddress(m_socketPath, &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const timeval limit{kSocketTimeoutMs / 1000, (kSocketTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    bool asked = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                 && ::send(fd, kFrontRequest.constData(), size_t(kFrontRequest.size()), MSG_NOSIGNAL)
                        == kFrontRequest.size();
    if (asked) {
        // Wait for the answer so the request is handled before this copy ends.
        char answer[8];
        (void)::recv(fd, answer, sizeof answer, 0);
    }
    ::close(fd);
    return asked;
}

void RunningCopy::bringToFront(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized()) {
        window->showMaximized();
        return;
    }
    window->raise();
    window->activateWindow();
}
