#include "app/RunningCopy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <cstring>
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
}

bool RunningCopy::anotherCopyRuns(int waitMs)
{
    if (m_lock)
        return false;
    auto lock = std::make_unique<QLockFile>(m_lockPath);
    // Only a dead owner makes the lock stale: a copy that has run for hours still counts.
    lock->setStaleLockTime(0);
    // A lock left by a copy that died is taken over (QLockFile checks its process).
    if (lock->tryLock(waitMs)) {
        m_lock = std::move(lock);
        listen();
        return false;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        // The folder cannot hold a lock: run as if alone rather than refuse to start.
        return false;
    }
    askRunningCopy();
    return true;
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
