// One FTP session over libcurl, in place of the platform's FTP connection
// class: log-in over explicit TLS (AUTH TLS, certificate and host checks on;
// a server that refuses TLS never sees the user or the password unless plain
// FTP was allowed for it), folder listings with names and sizes, folder tests, creation and
// file deletion, and transfers in both directions through callbacks (append
// included). Paths are absolute from the server's root; the session keeps a
// current folder against which relative paths are taken.
//
// Every call blocks the calling thread and has its time-outs: the connection
// and each command are bounded, a transfer ends when no byte moves for the
// stall time. A call may run on any thread, one at a time per session. The
// password is never logged or kept anywhere but in the session's memory;
// only the server's reply lines are kept (the last one, for the messages).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CurlHandle;

// What a call's trace keeps: the server's last reply line, and whether the
// log-in (USER, PASS) was sent.
struct FtpTrace {
    QString lastReply;
    bool loginSent = false;
};

struct FtpEntry {
    QString name;
    qint64 size = 0;
    bool directory = false;
};

struct FtpLogin {
    QString host;
    int port = 21;
    QString user;
    QString password;
    // Active mode: the server connects back for the data; else passive.
    bool activeMode = false;
    // Plain FTP allowed for this server (an administrator's choice): TLS is
    // still tried, but a server that refuses it gets the log-in in clear.
    // Off: the session ends before the user name when TLS cannot be agreed.
    bool allowPlain = false;
    // A PEM file of the certificates trusted instead of the system's; empty:
    // the system's. The checks stay on either way.
    QString caFile;
    int connectTimeoutMs = 15000;
    // A command (log-in, listing, folder change) as a whole.
    int commandTimeoutMs = 60000;
    // A transfer ends when no byte moved for this long.
    int stallTimeoutMs = 60000;
};

// What a transfer's callbacks read: the stop asked for, and whether the
// running call is an upload (which its read callback ends, see upload()).
struct FtpStopState {
    std::atomic<bool> stop{false};
    std::atomic<bool> uploading{false};
};

class FtpSession {
public:
    explicit FtpSession(FtpLogin login);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Logs in; the control connection stays open for the calls that follow.
    bool connect();
    // Ends the session (QUIT); true when nothing was open.
    bool disconnect();
    bool isConnected() const { return m_connected; }

    // The current folder, "/" until changed; paths of the calls below that do
    // not start with "/" are taken against it.
    QString currentDirectory() const { return m_current; }
    // Changes to the folder when it exists; false (and nothing changed) otherwise.
    bool setCurrentDirectory(const QString& path);

    // The entries of a folder, or of the entries of its folder whose names
    // match the last part when that holds "*" or "?" (letter case ignored).
    // Nothing when the listing failed.
    std::optional<QList<FtpEntry>> list(const QString& pathOrMask);
    bool directoryExists(const QString& path);
    // One folder level; the folder above must exist.
    bool createDirectory(const QString& path);
    bool deleteFile(const QString& path);

    // Receives the file; `sink` takes the bytes in the order they arrive and
    // answers false to stop the transfer (which then fails).
    bool download(const QString& path, const std::function<bool(const char*, qint64)>& sink);
    // Sends a file; `source` fills at most the given number of bytes and
    // answers how many it filled (0 at the end, -1 to stop the transfer).
    // A stop (-1 or requestStop()) ends the upload where it stands: what the
    // source handed over is sent, the server confirms it before the call
    // returns, and the call fails with CURLE_ABORTED_BY_CALLBACK.
    // `append` adds to the end of an existing remote file (APPE).
    bool upload(const QString& path, const std::function<qint64(char*, qint64)>& source,
                bool append = false);

    // Asked from another thread: the running call stops as soon as libcurl
    // next reports (at least once a second) and fails; an upload stops before
    // its source's next chunk (see upload()).
    void requestStop() { m_stop.stop = true; }
    void clearStop() { m_stop.stop = false; }

    // The last call's outcome: libcurl's code (0 after success) and text, and
    // the server's last reply line.
    int lastCode() const { return m_lastCode; }
    QString lastError() const { return m_lastError; }
    QString lastReply() const { return m_lastReply; }
    // Where the last call's TLS was refused (CURLE_USE_SSL_FAILED): at AUTH
    // TLS, before the log-in, or at PROT P, after the user name and password
    // went over TLS and before any data.
    enum class TlsRefusal { None, Control, Data };
    TlsRefusal lastTlsRefusal() const { return m_tlsRefusal; }

    // The absolute form of a path against the current folder; empty when the
    // path holds characters an FTP command cannot carry (CR, LF, NUL).
    QString absolutePath(const QString& path) const;

    // The most a folder listing may hold; a longer one fails the listing.
    static constexpr qint64 kMaxListingBytes = 8 * 1024 * 1024;
    // Larger than any file a listing names: a line whose size is negative,
    // not a number or past this is no entry.
    static constexpr qint64 kMaxListedSize = qint64(1) << 40;

    // Listing parsers (MLSD facts; LIST lines in Unix or DOS form).
    static std::optional<FtpEntry> parseMlsdLine(const QString& line);
    static std::optional<FtpEntry> parseListLine(const QString& line);

private:
    enum class Kind { Command, Transfer };
    void prepare(const QString& absolute, bool directory, Kind kind);
    bool perform();
    // A file transfer's set-up; false (with the error) for a path that names no file.
    bool prepareTransfer(const QString& path);
    bool quote(const QString& command);
    std::optional<QList<FtpEntry>> listFolder(const QString& folder, bool mlsd);

    FtpLogin m_login;
    std::unique_ptr<CurlHandle> m_curl;
    bool m_connected = false;
    QString m_current = QStringLiteral("/");
    FtpStopState m_stop;
    int m_lastCode = 0;
    QString m_lastError;
    QString m_lastReply;
    TlsRefusal m_tlsRefusal = TlsRefusal::None;
    FtpTrace m_trace;
    QByteArray m_url;
    QByteArray m_userPassword;
    QByteArray m_received;
};
