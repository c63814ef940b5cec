#include "app/RunningCopy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "core/Globals.h"
#include "platform/settings/AppPaths.h"

namespace {
const QByteArray kFrontRequest = "front\n";
constexpr int kSocketTimeoutMs = 3000;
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

RunningCopy::~RunningCopy() = default;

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
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath))
        return;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kFrontRequest) {
                    bringToFront(AppShellWindow ? AppShellWindow : QApplication::activeWindow());
                    Q_EMIT frontRequested();
                }
                socket->write("ok\n");
                socket->flush();
            });
        }
    });
}

bool RunningCopy::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kSocketTimeoutMs))
        return false;
    socket.write(kFrontRequest);
    socket.waitForBytesWritten(kSocketTimeoutMs);
    // Wait for the answer so the request is handled before this copy ends.
    socket.waitForReadyRead(kSocketTimeoutMs);
    socket.disconnectFromServer();
    return true;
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
