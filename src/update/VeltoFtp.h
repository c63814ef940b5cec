// VELTOFTP: the program's FTP client over the FTP session (platform/ftp):
// the connection with its retry question, folder listings, name tests, the
// creation of a whole folder path, deletion, the error text, and the
// transfers of files and texts in both directions in chunks of 2500 bytes,
// with progress on a bar or a progress window and a break through the
// continue flag (GLCONTINUE) tested before every chunk.
//
// The network work runs on a worker thread; the GUI thread waits in a local
// event loop. During a transfer that loop takes the user's input too, so a
// Break or Cancel button works; every chunk is handed to the GUI thread,
// which tests the flag, writes the chunk, advances the progress and lets the
// waiting events through once. Commands (log-in, listing, folder changes)
// keep the input waiting, so no command starts twice.
//
// The log-in goes over TLS only (AUTH TLS, certificates checked, against the
// certificates of the setting "FtpCaFile" when it names a file, else the
// system's); plain FTP only where the caller allows it for the server
// (allowPlainFtp, the administrator's choice in the FTP settings).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/ftp/FtpSession.h"

class QWidget;
class VELTOPROGRESSBAR;
class VELTOPROGRESSWINDOW;

// The failure record of unattended runs: writers set the status to
// kUnattendedFailed and the message (and some the detail); nothing in this
// edition reads it.
struct UnattendedFailureRecord {
    int status = 0;
    QString message;
    QString detail;
};
inline constexpr int kUnattendedFailed = 4;
inline UnattendedFailureRecord UNATTENDEDFAILURE;

// The bytes of one transfer step.
inline constexpr int kFtpChunkSize = 2500;

// The error number of a local file that could not be created.
inline constexpr int kFtpLocalFileError = 12016;

// The setting that names the certificates (PEM) trusted for FTP over TLS in
// place of the system's.
inline const char* const FTP_CA_FILE_VALUE = "FtpCaFile";

// The most a download into a text may hold.
inline constexpr qint64 kFtpMaxTextDownload = 16 * 1024 * 1024;

class VELTOFTP {
public:
    // owner: the owner of the progress window FTPCONNECT may open; port: the
    // server's port; showProgress / progressBar: where progress goes.
    VELTOFTP(QWidget* owner, int port, bool showProgress, VELTOPROGRESSBAR* progressBar = nullptr);
    ~VELTOFTP();
    VELTOFTP(const VELTOFTP&) = delete;
    VELTOFTP& operator=(const VELTOFTP&) = delete;

    // The connection procedure: stores the settings (trimmed) and tries until
    // connected or the user answers No to the retry question.
    bool FTPCONNECT(const QString& server, const QString& user, const QString& password,
                    bool activeMode);
    void FTPCONNECTEXECUTE();
    bool FTPDISCONNECT();

    // The platform's own connect and close, used by the settings test.
    bool ConnectRemote(const QString& server, const QString& user, const QString& password,
                       bool activeMode = false);
    bool CloseRemote();

    // The entries (name and size) of a folder or of a mask ("/Download/*.Zip");
    // Error tells whether the listing succeeded.
    QList<FtpEntry> FTPGETFILESLIST(const QString& mask);
    bool FTPISFILEEXISTS(const QString& name);
    static bool ARRAYISFILEEXISTS(const QList<FtpEntry>& listing, const QString& name);
    static qint64 GETFILESIZE(const QList<FtpEntry>& listing, const QString& name);
    bool FTPISDIRECTORYEXISTS(const QString& path);
    bool FTPCREATEDIR(const QString& path);
    bool FTPDELETEFILE(const QString& name);
    QString GETERRORINFO() const;

    // Transfers: true when completed. A remote folder that cannot be entered
    // fails the transfer; after a break the result is false and GLCONTINUE
    // stays false; what was moved before stays where it went.
    bool FTPDOWNLOADFILE(const QString& fileName, const QString& remoteDir, const QString& localFolder);
    bool FTPDOWNLOADFILE_TOVARIABLE(const QString& fileName, const QString& remoteDir, QByteArray& text);
    bool FTPUPLOADFILE(const QString& fileName, const QString& remoteDir, const QString& localFolder,
                       const QString& remoteName = QString());
    bool FTPUPLOADFILE_FROMVARIABLE(const QString& fileName, const QString& remoteDir,
                                    const QByteArray& text, const QString& remoteName = QString());
    // Appends the local file to the remote file of the same name (APPE).
    bool FTPUPLOADFILEAPPEND(const QString& fileName, const QString& remoteDir, const QString& localFolder);

    bool FTPDOWNLOADLOWLEVEL(const QString& remoteName, const QString& localPath);
    bool FTPDOWNLOADLOWLEVEL_TOVARIABLE(const QString& remoteName, QByteArray& text);
    bool FTPUPLOADLOWLEVEL(const QString& remoteName, const QString& localPath, qint64 size,
                           bool append = false);
    bool FTPUPLOADLOWLEVEL_FROMVARIABLE(const QString& remoteName, const QByteArray& text, qint64 size);

    // The last error: number (0 after success), text and the server's reply line.
    int Error = 0;
    QString ErrorMsg;
    QString ERRORCOMMANDMSG() const { return m_reply; }

    QPointer<QWidget> OWNER;
    QString CFTPSERVER;
    QString CFTPUSER;
    bool LFTPACTIVE = false;
    bool LCONNECTED = false;
    bool LSHOWPROGRESS = false;
    VELTOPROGRESSWINDOW* OWAIT = nullptr;
    VELTOPROGRESSBAR* OPROGRESSBAR = nullptr;
    bool LUSEPROGRESSBAR = false;
    bool LEXPORTMULTIPORTALMODE = false;
    bool LCALLEDFROMDOMERIKOEXPORT = false;
    int NPORT = 21;

    // Plain FTP allowed for this server (set before connecting): TLS is still
    // tried, but a server that refuses it gets the log-in in clear.
    bool allowPlainFtp = false;
    // The most the next downloads may bring, in bytes (-1: no bound for a
    // file; a text never takes more than kFtpMaxTextDownload). A file listed
    // larger is not fetched; a transfer that passes the bound stops there and
    // fails with CURLE_FILESIZE_EXCEEDED, without the connection box.
    qint64 maxDownloadBytes = -1;

    // What a transfer step does on the GUI thread besides its chunk (tests).
    std::function<void(int step)> afterStep;

private:
    enum class Wait { Command, Transfer };
    bool run(Wait wait, const std::function<bool(FtpSession&)>& job);
    void takeError(const FtpSession& session);
    void clearError();
    bool enterFolder(const QString& remoteDir, QString* previous);
    void leaveFolder(const QString& previous);
    void resetProgress(qint64 steps, bool download);
    void advanceProgress();
    // The size of the remote file from its listing; false (and the error set)
    // when it is not there.
    bool remoteFileSize(const QString& remoteName, qint64* size);
    // The bound of a download (kFtpMaxTextDownload at most for a text); -1: none.
    qint64 downloadBound(bool toText) const;
    // The error of a download stopped at its bound.
    void tooLargeError();
    void noConnectionBox(bool append);
    // The steps of both uploads around their transfer: the connection, the
    // remote folder entered and left, the file name.
    bool uploadEntry(const QString& fileName, const QString& remoteDir, const QString& remoteName,
                     const std::function<bool(const QString& target)>& transfer);
    void transferBox(const QString& text, const QString& icon, bool record, const QString& detail);

    QString m_password; // in memory only
    QString m_reply;
    std::unique_ptr<FtpSession> m_session;
    int m_steps = 0;
};
