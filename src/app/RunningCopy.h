// Finds a copy of the program that is already running for this user and asks
// it to come to the front. The first copy holds a lock on a file in the
// per-user temporary folder and listens on a local socket beside it; a later
// copy finds the lock taken, sends a request over the socket and ends. The lock
// is the kernel's (flock): it goes with the process that held it, however that
// process ended, and taking it writes nothing to the disk. The socket is a
// plain Unix-domain one watched by the message loop: the program needs no
// network library for it.
//
// A copy started with another temporary folder finds no lock there, so the
// embedded database file has a lock of its own beside it
// ("<database>.program-lock", never the database file itself: SQLite's own
// locks go with any descriptor of the file closed). Its holder writes its
// socket's path into it, so a later copy on the same file, whatever its
// temporary folder, asks that copy to come to the front and ends.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QWidget;

class RunningCopy : public QObject {
    Q_OBJECT
public:
    explicit RunningCopy(const QString& applicationName, QObject* parent = nullptr);
    ~RunningCopy() override;

    // True when another copy holds the lock; that copy has been asked to come
    // to the front. Otherwise this copy takes the lock and starts listening.
    // `waitMs`: how long a copy that is ending may take to let the lock go.
    bool anotherCopyRuns(int waitMs = 0);

    // One copy per embedded database file: true when another copy of the
    // program runs on `databaseFile`, whatever its temporary folder. That copy
    // has been asked to come to the front; when it could not be asked (or
    // the file's lock is not the user's own, or cannot be taken: another
    // user's file that the user may not open, a disk without locks),
    // `refusal` says why this copy does not start. Otherwise this copy holds
    // the file's lock until it ends; only where the user may make no file at
    // all (a read-only folder, none) there is none to hold.
    // `waitMs` as for anotherCopyRuns.
    bool anotherCopyUsesDatabase(const QString& databaseFile, int waitMs, QString* refusal);

    // Takes the lock when no other copy holds it, asking nothing and
    // listening for nothing (a run that ended before it looked for another
    // copy); true when this copy holds it.
    bool lockIfAlone();

    QString lockFilePath() const { return m_lockPath; }
    // True while this copy holds the lock (it is the copy that runs).
    bool holdsLock() const { return m_lock >= 0; }

    // Brings a window to the front: maximised when minimised, else raised and activated.
    static void bringToFront(QWidget* window);

Q_SIGNALS:
    void frontRequested();

private:
    void listen();
    void acceptRequests();
    void answer(QSocketNotifier* connection);
    QString m_lockPath;
    QString m_socketPath;
    QString m_databaseLockPath;
    int m_lock = -1;         // the open lock file, locked
    int m_databaseLock = -1; // the open lock file beside the database, locked
    int m_listening = -1;    // the socket listening for requests
};
