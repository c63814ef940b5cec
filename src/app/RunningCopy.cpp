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
#include "core/Glt.h"
#include "core/NameAtPath.h"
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
    if (m_databaseLock >= 0) {
        ::unlink(QFile::encodeName(m_databaseLockPath).constData());
        ::close(m_databaseLock);
    }
}

namespace {

struct Lock {
    enum class State {
        Taken,     // `fd` is the open lock file, locked
        Held,      // another copy still held it when the wait ran out
        Unmakable, // nothing has the name, and the folder takes no file of the user's
        Unusable,  // the user's own file is there, but its lock could not be taken
        Foreign,   // a link, another user's file, or no plain file has the lock file's name
    };
    State state = State::Unusable;
    int fd = -1;
    int error = 0;     // Unmakable, Unusable: the system's error number
    NameAtPath found;  // Foreign: what stands there
};

Lock lockOf(Lock::State state, int error, const NameAtPath& found = {})
{
    Lock lock;
    lock.state = state;
    lock.error = error;
    lock.found = found;
    return lock;
}

// Takes the lock of the file at `path` (made owner-only when missing, and
// its folder with it when `makeFolder`), waiting for it until `deadline`.
Lock takeLock(const QByteArray& path, const QDeadlineTimer& deadline, bool makeFolder)
{
    const QString name = QFile::decodeName(path);
    for (;;) {
        const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
        int fd = ::open(path.constData(), flags, 0600);
        if (fd < 0 && errno == ENOENT && makeFolder &&
            AppPaths::ensurePrivateDir(QFileInfo(name).absolutePath()))
            fd = ::open(path.constData(), flags, 0600); // the empty folder went with a copy that ended
        if (fd < 0) {
            // A link, or a file the user may not write (another user's, left
            // readable to all), holds the name: that is told, never taken for
            // a folder without locks.
            const int failure = errno;
            const NameAtPath found = nameAtPath(name);
            if (found.kind == NameAtPath::Kind::Nothing)
                return lockOf(Lock::State::Unmakable, failure);
            if (!found.ownFile())
                return lockOf(Lock::State::Foreign, failure, found);
            return lockOf(Lock::State::Unusable, failure);
        }
        // Nothing is written into a file of another user's, nor is its lock
        // taken for this copy's.
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            ::close(fd);
            NameAtPath found = nameAtPath(name);
            if (found.ownFile()) // another file took the name meanwhile: the one opened is told
                found.owner = opened.st_uid;
            return lockOf(Lock::State::Foreign, 0, found);
        }
        int taken = ::flock(fd, LOCK_EX | LOCK_NB);
        while (taken != 0 && (errno == EWOULDBLOCK || errno == EINTR) && !deadline.hasExpired()) {
            QThread::msleep(ulong(std::min<qint64>(kLockRetryMs, deadline.remainingTime())));
            taken = ::flock(fd, LOCK_EX | LOCK_NB);
        }
        if (taken != 0) {
            const int failure = errno;
            const bool held = failure == EWOULDBLOCK || failure == EINTR;
            ::close(fd);
            return lockOf(held ? Lock::State::Held : Lock::State::Unusable, failure);
        }
        // A copy that ended may have removed the file it held meanwhile (an
        // older program did): the lock counts only on the file the name shows.
        struct stat named {};
        if (::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            Lock lock = lockOf(Lock::State::Taken, 0);
            lock.fd = fd;
            return lock;
        }
        ::close(fd);
    }
}

// The socket the copy holding the lock file listens on, as it wrote it there;
// empty when the file is not the user's own or names no socket of the user's.
QString holdersSocket(const QString& lockFile)
{
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    struct stat info {};
    QByteArray text(1024, '\0');
    const ssize_t got = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                            ? ::read(fd, text.data(), size_t(text.size()))
                            : -1;
    ::close(fd);
    if (got <= 0)
        return {};
    text.truncate(got);
    const QByteArray socket = text.left(text.indexOf('\n'));
    if (::lstat(socket.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
        return {};
    return QFile::decodeName(socket);
}

// Asks the copy listening on `socketPath` to come to the front; true when it
// took the request.
bool askToComeForward(const QString& socketPath)
{
    sockaddr_un address{};
    if (!socketAddress(socketPath, &address))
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
        asked = ::recv(fd, answer, sizeof answer, 0) > 0;
    }
    ::close(fd);
    return asked;
}

} // namespace

bool RunningCopy::anotherCopyRuns(int waitMs)
{
    if (m_lock >= 0)
        return false;
    // A copy that died let its lock go with it; a copy that is ending (the
    // online update's first stage) is given `waitMs` to do so.
    const Lock lock = takeLock(QFile::encodeName(m_lockPath), QDeadlineTimer(waitMs), true);
    if (lock.state == Lock::State::Taken) {
        m_lock = lock.fd;
        listen();
        return false;
    }
    if (lock.state != Lock::State::Held) {
        // The user's own temporary folder cannot hold a lock: run as if alone
        // rather than refuse to start (the database's lock still counts).
        return false;
    }
    askToComeForward(m_socketPath);
    return true;
}

bool RunningCopy::anotherCopyUsesDatabase(const QString& databaseFile, int waitMs, QString* refusal)
{
    if (m_databaseLock >= 0)
        return false;
    m_databaseLockPath = databaseFile + QStringLiteral(".program-lock");
    const Lock lock = takeLock(QFile::encodeName(m_databaseLockPath), QDeadlineTimer(waitMs), false);
    switch (lock.state) {
    case Lock::State::Taken: {
        m_databaseLock = lock.fd;
        // Where a later copy on this file finds this one, whatever its temporary folder.
        const QByteArray socket = m_listening >= 0 ? QFile::encodeName(m_socketPath) + '\n' : QByteArray();
        if (::ftruncate(m_databaseLock, 0) != 0 ||
            ::pwrite(m_databaseLock, socket.constData(), size_t(socket.size()), 0) != socket.size())
            (void)::ftruncate(m_databaseLock, 0);
        return false;
    }
    case Lock::State::Unmakable:
        // A folder that is not there, or where the user may make no file: no
        // copy of the user's can make the lock there, nor any journal of the
        // database's; what opens the database says why it does not.
        if (lock.error == ENOENT || lock.error == ENOTDIR || lock.error == EACCES || lock.error == EROFS ||
            lock.error == EPERM)
            return false;
        [[fallthrough]];
    case Lock::State::Unusable:
        // A lock that cannot be taken is never taken for none: another copy
        // may run on the database.
        *refusal = GLT({QString::fromUtf8("Το κλείδωμα ") + m_databaseLockPath +
                            QString::fromUtf8(" δίπλα στη βάση δεδομένων δεν πάρθηκε (") +
                            QString::fromLocal8Bit(std::strerror(lock.error)) +
                            QString::fromUtf8("): το πρόγραμμα δεν μπορεί να ξέρει αν τρέχει ήδη με αυτή τη βάση "
                                              "και δεν ξεκινά."),
                        QStringLiteral("The lock ") + m_databaseLockPath +
                            QStringLiteral(" beside the database could not be taken (") +
                            QString::fromLocal8Bit(std::strerror(lock.error)) +
                            QStringLiteral("): the program cannot tell whether it runs on this database already, "
                                           "and does not start."),
                        QStringLiteral("Kilit alınamadı: ") + m_databaseLockPath});
        return true;
    case Lock::State::Held:
        if (askToComeForward(holdersSocket(m_databaseLockPath))) {
            refusal->clear();
            return true;
        }
        *refusal = GLT({QString::fromUtf8("Το πρόγραμμα τρέχει ήδη σε αυτόν τον υπολογιστή με τη βάση δεδομένων ") +
                            databaseFile +
                            QString::fromUtf8(". Συνεχίστε στο παράθυρό του· δεύτερο πρόγραμμα στην ίδια βάση δεν "
                                              "ξεκινά."),
                        QStringLiteral("The program is running already on this computer with the database ") +
                            databaseFile +
                            QStringLiteral(". Go on in its window: a second program on the same database does not "
                                           "start."),
                        QStringLiteral("Program bu bilgisayarda ") + databaseFile +
                            QStringLiteral(" veritabanıyla zaten çalışıyor.")});
        return true;
    case Lock::State::Foreign:
        break;
    }
    const QString what = strangerAtName(lock.found);
    *refusal = GLT({QString::fromUtf8("Το αρχείο ") + m_databaseLockPath + QString::fromUtf8(" δίπλα στη βάση δεδομένων ") +
                        what +
                        QString::fromUtf8(": το πρόγραμμα δεν μπορεί να ξέρει αν τρέχει ήδη με αυτή τη βάση και δεν "
                                          "ξεκινά. Ζητήστε από τον διαχειριστή να το διαγράψει."),
                    QStringLiteral("The file ") + m_databaseLockPath + QStringLiteral(" beside the database ") + what +
                        QStringLiteral(": the program cannot tell whether it runs on this database already, and "
                                       "does not start. Ask the administrator to delete it."),
                    QStringLiteral("Dosya ") + m_databaseLockPath + QStringLiteral(" size ait değil.")});
    return true;
}

bool RunningCopy::lockIfAlone()
{
    if (m_lock < 0) {
        const Lock lock = takeLock(QFile::encodeName(m_lockPath), QDeadlineTimer(0), true);
        if (lock.state == Lock::State::Taken)
            m_lock = lock.fd;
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
        bringToFront(GOMAINWINDOW ? GOMAINWINDOW : QApplication::activeWindow());
        Q_EMIT frontRequested();
    }
    if (!ended)
        (void)::send(fd, "ok\n", 3, MSG_NOSIGNAL);
    connection->setEnabled(false);
    ::close(fd);
    connection->deleteLater();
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
