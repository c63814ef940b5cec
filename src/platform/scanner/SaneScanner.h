// Scanning through SANE: the scanners the workstation has, and the pages of
// one acquisition as pictures.
//
// SANE is started when the first Session is made and stopped when the last
// one goes, so a change of its configuration (SANE_CONFIG_DIR) is read again
// by the next session. Every call into SANE runs under one lock; an
// acquisition runs on a thread of its own and reports on the thread that
// started it, so a window stays responsive while the scanner works and
// refuses a second scan while one runs.
//
// Sources: the flatbed takes one page an acquisition; the document feeder
// takes every page it holds, until SANE says it is empty. SANE has no dialog
// of the scanner's own: pages are taken with the device's settings.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace scanner {

struct Device {
    QString name;   // what SANE opens ("test:0", "genesys:libusb:001:004")
    QString vendor;
    QString model;
    QString type;
    // "vendor model (name)", for lists.
    QString label() const;
};

enum class Source { Default, Flatbed, Feeder };

enum class Outcome { Scanned, Cancelled, Failed };

struct Acquisition {
    Outcome outcome = Outcome::Failed;
    QList<QImage> pages;
    QString error; // SANE's own words for a failure
};

// Keeps SANE started while it lives.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // The scanners SANE finds (local and network ones); empty after a failure.
    QList<Device> devices(QString* error = nullptr) const;

private:
    bool m_ok = false;
    QString m_error;
};

// How another thread stops a scan. SANE lets sane_cancel run beside a
// sane_read of the same handle and nowhere else (not beside sane_start, a
// second sane_cancel or sane_close): the request reaches the device only
// while a read runs that may be stopped, and the scanning thread sees it
// before each such read.
class CancelPoint {
public:
    // Any thread: the scan ends with Cancelled as soon as it can.
    void request();
    bool requested() const { return m_requested.load(); }
    void reset() { m_requested = false; }

    // The scanning thread, around each read. A read that may not stop the
    // device runs in any case; one that may is refused (false) once asked.
    bool enterRead(void* handle, bool stoppable);
    void leaveRead();

private:
    std::mutex m_lock;
    void* m_reading = nullptr;
    std::atomic<bool> m_requested{false};
};

// One acquisition at a time, run on its own thread.
class Acquirer : public QObject {
    Q_OBJECT
public:
    explicit Acquirer(QObject* parent = nullptr);
    ~Acquirer() override; // cancels a running scan and waits for its end

    // False when a scan is running already (nothing started).
    bool start(const QString& device, Source source);
    bool busy() const { return m_busy.load(); }
    // Asks the device to stop; the scan ends with Cancelled.
    void cancel();

Q_SIGNALS:
    void finished(const scanner::Acquisition& result);

private:
    void run(QString device, Source source);

    Session m_session;
    std::atomic<bool> m_busy{false};
    CancelPoint m_cancel;
    std::thread m_thread;
};

// Scans on the calling thread (the Acquirer's worker, tests).
Acquisition acquire(const QString& device, Source source, CancelPoint* cancel = nullptr);

} // namespace scanner

Q_DECLARE_METATYPE(scanner::Acquisition)
