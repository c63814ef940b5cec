/*
 * Runs FTP commands and transfers for a GUI program while its windows stay responsive. Both go
 * through run, which clears an old stop, waits in the manner asked for and copies the session's
 * error, so a method with an error of its own must set it after run returns. On a transfer the
 * session works in a worker thread, while progress, local file access and the look at GLCONTINUE
 * return to the GUI thread through onGuiThread. FTPCONNECT comes first, since the transfer methods
 * that take a folder refuse without LCONNECTED; FTPDISCONNECT ends the session and the progress
 * window.
 */
#include "update/VeltoFtp.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <curl/curl.h>

#include "controls/ProgressWindow.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "fields/SplitText.h"
#include "platform/files/RegularFile.h"
#include "platform/http/ResponsiveWait.h"
#include "update/UpdateTexts.h"

namespace {

QString ftpCautionTitle() {
    return updateText("Προσοχή!", "Caution!");
}

// Runs `work` on the GUI thread and waits for it (from a worker), or runs it
// at once (on the GUI thread).
void onGuiThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call from the GUI thread to itself would wait for ever, so there the work
    // is called directly.
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    // The worker stands still until the work is done, so the work may use references to the
    // worker's local variables. The GUI thread must be processing events meanwhile, as
    // runTransferWait does.
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

// The job on a worker thread while the GUI thread waits with the user's input
// taken, so a Break button works; the continue flag is handed to the session
// when the user clears it between two chunks.
bool runTransferWait(FtpSession& session, const std::function<bool()>& job) {
    QCoreApplication* app = QCoreApplication::instance();
    // Outside the GUI thread there is no window to keep alive, so the job simply runs in the
    // calling thread.
    if (!app || QThread::currentThread() != app->thread())
        return job();
    bool result = false;
    QEventLoop loop;
    QThread* worker = QThread::create([&result, &job] { result = job(); });
    // The queued connection matters when the worker ends before loop.exec starts: the quit then
    // waits in the event queue, where a direct call would be lost and the loop would never end.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer watch;
    // The chunk steps look at GLCONTINUE themselves, but they run only while data moves. This look
    // every 200 ms also passes on a Break while the server is silent.
    QObject::connect(&watch, &QTimer::timeout, &loop, [&session] {
        if (!GLCONTINUE)
            session.requestStop();
    });
    watch.start(200);
    worker->start();
    // AllEvents includes the user's input, without which a click on Break would not arrive.
    loop.exec(QEventLoop::AllEvents);
    // `finished` is emitted just before the thread really ends, and a QThread must not be deleted
    // while it runs. The wait also makes `result`, written by the worker, ready to read.
    worker->wait();
    delete worker;
    return result;
}

// Codes of failures the server answered with a refusal (its reply line says why).
bool ftpServerRefused(int code) {
    switch (code) {
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_ACCEPT_FAILED:
        return true;
    default:
        return false;
    }
}

} // namespace

// A port of 0 or less becomes 21, the standard FTP port. Whether progress goes to the given bar or
// to a window of its own is settled here, by the bar being null or not.
VELTOFTP::VELTOFTP(QWidget* owner, int port, bool showProgress, VELTOPROGRESSBAR* progressBar)
    : OWNER(owner), LSHOWPROGRESS(showProgress), OPROGRESSBAR(progressBar),
      LUSEPROGRESSBAR(progressBar != nullptr), NPORT(port > 0 ? port : 21) {}

VELTOFTP::~VELTOFTP() {
    // The window is ended, not deleted: FTPCONNECT gives it WA_DeleteOnClose.
    if (OWAIT)
        OWAIT->ENDWINDOW();
}

// The server's reply is kept, but GETERRORINFO shows nothing while Error is 0.
void VELTOFTP::clearError() {
    Error = 0;
    ErrorMsg.clear();
}

// Runs after a success as well, so Error and ErrorMsg describe the latest run only. On a TLS
// refusal the text is replaced by one that says whether the password was sent; the code stays the
// session's.
void VELTOFTP::takeError(const FtpSession& session) {
    Error = session.lastCode();
    ErrorMsg = session.lastError();
    m_reply = session.lastReply();
    switch (session.lastTlsRefusal()) {
    case FtpSession::TlsRefusal::Control:
        ErrorMsg = updateText("Ο FTP Server δεν δέχτηκε κρυπτογραφημένη σύνδεση (TLS): το όνομα χρήστη και ο "
                              "κωδικός δεν στάλθηκαν.",
                              "The FTP Server refused an encrypted connection (TLS): the user name and the "
                              "password were not sent.");
        break;
    case FtpSession::TlsRefusal::Data:
        ErrorMsg = updateText("Ο FTP Server δεν δέχτηκε κρυπτογράφηση (TLS) για τα δεδομένα: το όνομα χρήστη και ο "
                              "κωδικός στάλθηκαν κρυπτογραφημένα (TLS), αρχεία δεν στάλθηκαν ούτε λήφθηκαν.",
                              "The FTP Server refused encryption (TLS) for the data: the user name and the "
                              "password were sent encrypted (TLS); no file was sent or received.");
        break;
    case FtpSession::TlsRefusal::None:
        break;
    }
}

// The one way to the session for commands and transfers. The job's result is returned, and the
// error fields are overwritten each time, after a success too.
bool VELTOFTP::run(Wait wait, const std::function<bool(FtpSession&)>& job) {
    // Before ConnectRemote and after CloseRemote there is no session: the job is not called and
    // the caller gets an error code as for any other failure.
    if (!m_session) {
        Error = CURLE_FAILED_INIT;
        ErrorMsg = QStringLiteral("no connection");
        return false;
    }
    FtpSession& session = *m_session;
    // A stop requested during an earlier transfer must not end this job.
    session.clearStop();
    // Both waits return only when the job is done, so the jobs may capture the caller's local
    // variables by reference.
    const bool ok = wait == Wait::Command
                        ? runWithResponsiveWait<bool>([&session, &job] { return job(session); })
                        : runTransferWait(session, [&session, &job] { return job(session); });
    takeError(session);
    return ok;
}

bool VELTOFTP::ConnectRemote(const QString& server, const QString& user, const QString& password,
                             bool activeMode) {
    FtpLogin login;
    login.host = server.trimmed();
    login.port = NPORT;
    login.user = user;
    login.password = password;
    login.activeMode = activeMode;
    login.allowPlain = allowPlainFtp;
    login.caFile = VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(FTP_CA_FILE_VALUE)).trimmed();
    // Each attempt makes a new session; the former one, if any, is destroyed by the assignment.
    m_session = std::make_unique<FtpSession>(login);
    return run(Wait::Command, [](FtpSession& session) { return session.connect(); });
}

// Without a session it does nothing and still reports success.
bool VELTOFTP::CloseRemote() {
    if (m_session)
        m_session->disconnect();
    m_session.reset();
    return true;
}

// Connects with the login that FTPCONNECT stored, so FTPUPLOADFILE can connect again without being
// given it.
void VELTOFTP::FTPCONNECTEXECUTE() {
    LCONNECTED = ConnectRemote(CFTPSERVER, CFTPUSER, m_password, LFTPACTIVE);
}

// Stores the login, tries until connected or given up, and then prepares the progress display. A
// failure is returned as false; there is no message box besides the retry question.
bool VELTOFTP::FTPCONNECT(const QString& server, const QString& user, const QString& password,
                          bool activeMode) {
    CFTPSERVER = server.trimmed();
    CFTPUSER = user.trimmed();
    m_password = password.trimmed();
    LFTPACTIVE = activeMode;
    const QString firstLine = updateText("Η προσπάθεια FTP σύνδεσης απέτυχε", "The attempt to FTP connect failed");
    const QString question = firstLine + kUpdateCrLf +
                             updateText("Θέλετε να ξαναπροσπαθήσετε ;", "Do you want to retry ?");
    int attempts = 0;
    for (;;) {
        ++attempts;
        FTPCONNECTEXECUTE();
        if (LCONNECTED)
            break;
        // In this mode nobody is asked: up to three attempts follow each other at once, and the
        // third failure ends the loop. Otherwise each failure puts the question, and the number of
        // attempts is up to the user.
        if (LEXPORTMULTIPORTALMODE) {
            if (attempts < 3)
                continue;
            break;
        }
        if (!MSGBOX(updateText("Προσοχή", "Caution"), question, QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                 .toBool())
            break;
    }
    if (!LCONNECTED && LCALLEDFROMDOMERIKOEXPORT) {
        UNATTENDEDFAILURE.status = kUnattendedFailed;
        UNATTENDEDFAILURE.message = firstLine;
    }
    if (LCONNECTED && LSHOWPROGRESS) {
        if (LUSEPROGRESSBAR) {
            OPROGRESSBAR->RESET();
        } else {
            // The parent of the owner is preferred as the window's parent; the owner itself serves
            // when it has none.
            QWidget* owner = OWNER ? OWNER->parentWidget() : nullptr;
            OWAIT = new VELTOPROGRESSWINDOW(owner ? owner : OWNER.data());
            OWAIT->setAttribute(Qt::WA_DeleteOnClose);
            OWAIT->SHOW(3);
        }
    }
    return LCONNECTED;
}

// May be called without a connection: it then ends a progress window that is still there and
// returns true.
bool VELTOFTP::FTPDISCONNECT() {
    bool result = true;
    if (LCONNECTED)
        result = CloseRemote();
    if (OWAIT) {
        OWAIT->ENDWINDOW();
        // The pointer is cleared so that the destructor does not end the same window again.
        OWAIT = nullptr;
    }
    LCONNECTED = false;
    return result;
}

// An empty list means either that nothing matched or that the listing failed; Error tells the two
// apart.
QList<FtpEntry> VELTOFTP::FTPGETFILESLIST(const QString& mask) {
    QList<FtpEntry> listing;
    run(Wait::Command, [&listing, &mask](FtpSession& session) {
        std::optional<QList<FtpEntry>> entries = session.list(mask);
        if (entries)
            listing = *entries;
        return entries.has_value();
    });
    return listing;
}

bool VELTOFTP::ARRAYISFILEEXISTS(const QList<FtpEntry>& listing, const QString& name) {
    for (const FtpEntry& entry : listing)
        if (entry.name.startsWith(name))
            return true;
    return false;
}

bool VELTOFTP::FTPISFILEEXISTS(const QString& name) {
    // The name may carry a path, but listed names are compared without one, so only the part after
    // the last slash is used. With no slash lastIndexOf gives -1, and mid(0) is the whole name.
    return ARRAYISFILEEXISTS(FTPGETFILESLIST(name), name.mid(name.lastIndexOf(QLatin1Char('/')) + 1));
}

// Compares without regard to letter case and takes the first match. 0 stands for an empty file and
// for a missing one alike, so remoteFileSize makes sure first that the name is listed.
qint64 VELTOFTP::GETFILESIZE(const QList<FtpEntry>& listing, const QString& name) {
    const QString wanted = name.toUpper();
    for (const FtpEntry& entry : listing)
        if (entry.name.toUpper() == wanted)
            return entry.size;
    return 0;
}

// False also when the question itself failed, for example without a session.
bool VELTOFTP::FTPISDIRECTORYEXISTS(const QString& path) {
    // The session's folder tests never change its current folder.
    return run(Wait::Command, [&path](FtpSession& session) { return session.directoryExists(path); });
}

// Makes the missing levels from the top down, because a folder can be created only in an existing
// one. "/a/b/" is cut to "a/b" and gives "/a" and then "/a/b"; a level that exists is passed over.
// The path is taken from the server's root, with or without a leading slash. Levels already made
// remain when a later one fails.
bool VELTOFTP::FTPCREATEDIR(const QString& path) {
    QString rest = path.trimmed();
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    QString running;
    for (const QString& piece : VELTOSEPARATORSTRING2ARRAYSTR(rest, QStringLiteral("/"))) {
        running += QLatin1Char('/') + piece;
        if (FTPISDIRECTORYEXISTS(running))
            continue;
        const QString level = running;
        if (!run(Wait::Command, [&level](FtpSession& session) { return session.createDirectory(level); }))
            return false;
    }
    return true;
}

bool VELTOFTP::FTPDELETEFILE(const QString& name) {
    return run(Wait::Command, [&name](FtpSession& session) { return session.deleteFile(name); });
}

// The text begins with a line break, ready to be put after a message. It is empty for codes of 0
// and below.
QString VELTOFTP::GETERRORINFO() const {
    if (Error <= 0)
        return {};
    QString text = kUpdateCrLf + QStringLiteral("Ftp Error #") + QString::number(Error) + QLatin1Char(' ') +
                   ErrorMsg.trimmed();
    // Where the server refused, its own reply says why.
    if (ftpServerRefused(Error) && !m_reply.trimmed().isEmpty())
        text += kUpdateCrLf + m_reply.trimmed();
    return text;
}

// --- transfers ---------------------------------------------------------------

void VELTOFTP::noConnectionBox(bool append) {
    const QString text = append ? updateText("Δεν υπάρχει σύνδεση με τον Ftp Server", "No connection with Ftp Server")
                                : updateText("Δεν υπάρχει σύνδεση με τον Ftp Server.",
                                          "No connection with the Ftp Server.");
    MSGBOX(ftpCautionTitle(), text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTOFTP::transferBox(const QString& text, const QString& icon, bool record, const QString& detail) {
    // In an unattended export the failure is left in UNATTENDEDFAILURE, with the message and the
    // detail kept apart.
    if (record && LCALLEDFROMDOMERIKOEXPORT) {
        UNATTENDEDFAILURE.status = kUnattendedFailed;
        UNATTENDEDFAILURE.message = text;
        UNATTENDEDFAILURE.detail = detail;
    }
    // Ends without a box, so that an export running by itself does not wait for a click.
    if (record && LEXPORTMULTIPORTALMODE)
        return;
    // A detail from GETERRORINFO brings its own leading line break, so the box shows an empty line
    // between the two.
    MSGBOX(ftpCautionTitle(), detail.isEmpty() ? text : text + kUpdateCrLf + detail, icon, QStringLiteral("O"), 1,
           true);
}

// Notes the current folder before changing it, so leaveFolder can go back even when the change
// failed. A blank `remoteDir` means the current folder and succeeds without asking the server.
bool VELTOFTP::enterFolder(const QString& remoteDir, QString* previous) {
    *previous = m_session ? m_session->currentDirectory() : QString();
    if (remoteDir.trimmed().isEmpty())
        return true;
    const QString folder = remoteDir.trimmed();
    return run(Wait::Command, [&folder](FtpSession& session) { return session.setCurrentDirectory(folder); });
}

void VELTOFTP::leaveFolder(const QString& previous) {
    if (!m_session || previous.isEmpty() || m_session->currentDirectory() == previous)
        return;
    // Going back is a command of its own, and run would replace the transfer's error with its
    // outcome. The three fields are kept and restored, so the caller still reads why the transfer
    // failed.
    const int error = Error;
    const QString message = ErrorMsg;
    const QString reply = m_reply;
    run(Wait::Command, [&previous](FtpSession& session) { return session.setCurrentDirectory(previous); });
    Error = error;
    ErrorMsg = message;
    m_reply = reply;
}

// `steps` is the number of full chunks; one step is added for the last, shorter chunk. A file of
// two and a half chunks gives 2 and takes 3 steps; one of exactly two chunks also takes 3, the
// last of them empty.
void VELTOFTP::resetProgress(qint64 steps, bool download) {
    m_steps = 0;
    if (!LSHOWPROGRESS)
        return;
    if (LUSEPROGRESSBAR && OPROGRESSBAR) {
        OPROGRESSBAR->RESET();
        OPROGRESSBAR->NTOTAL = qint32(steps + 1);
    } else if (OWAIT) {
        OWAIT->RESET();
        OWAIT->NTOTAL = qint32(steps + (download ? 2 : 1));
    }
}

// Touches widgets, so it must run on the GUI thread; the transfers call it through onGuiThread.
// The step is counted and passed to `afterStep` even when no progress is shown.
void VELTOFTP::advanceProgress() {
    ++m_steps;
    if (LSHOWPROGRESS) {
        if (LUSEPROGRESSBAR && OPROGRESSBAR)
            OPROGRESSBAR->ADVANCEBAR();
        else if (OWAIT)
            OWAIT->ADVANCE();
    }
    if (afterStep)
        afterStep(m_steps);
    VELTOEXECWHILEEVENT();
}

bool VELTOFTP::FTPDOWNLOADFILE(const QString& fileName, const QString& remoteDir, const QString& localFolder) {
    if (!LCONNECTED) {
        noConnectionBox(false);
        return false;
    }
    QString previous;
    bool result = enterFolder(remoteDir, &previous);
    // The folder and the name are joined as they are, so `localFolder` must end with a separator.
    if (result)
        result = !fileName.isEmpty() && FTPDOWNLOADLOWLEVEL(fileName, localFolder + fileName);
    // Done after a failure too, so the session's folder is the same before and after the call.
    leaveFolder(previous);
    return result;
}

bool VELTOFTP::FTPDOWNLOADFILE_TOVARIABLE(const QString& fileName, const QString& remoteDir, QByteArray& text) {
    text.clear();
    if (!LCONNECTED) {
        noConnectionBox(false);
        return false;
    }
    QString previous;
    bool result = enterFolder(remoteDir, &previous);
    if (result)
        result = !fileName.isEmpty() && FTPDOWNLOADLOWLEVEL_TOVARIABLE(fileName, text);
    leaveFolder(previous);
    return result;
}

namespace {

// Gathers what the server sends into chunks of kFtpChunkSize; each full chunk,
// and at the end the last (possibly empty) one, is handed to `step` on the GUI
// thread, which answers false to stop.
class FtpChunker {
public:
    explicit FtpChunker(std::function<bool(const QByteArray&)> step) : m_step(std::move(step)) {}
    // Called on the worker with pieces of any size. If the buffer lacks 10 bytes and 25 arrive,
    // the first 10 complete a chunk, which is delivered, and the other 15 begin the next one.
    // False tells the session to stop.
    bool take(const char* data, qint64 size) {
        while (size > 0) {
            const qint64 part = qMin<qint64>(size, kFtpChunkSize - m_buffer.size());
            m_buffer.append(data, qsizetype(part));
            data += part;
            size -= part;
            if (m_buffer.size() == kFtpChunkSize && !deliver())
                return false;
        }
        return true;
    }
    // To be called once, after the download succeeded; without it the bytes of the last incomplete
    // chunk would be lost. It delivers even an empty buffer, so an empty file makes one step too.
    bool finish() { return deliver(); }
    qint64 delivered() const { return m_delivered; }

private:
    bool deliver() {
        // Stays false unless the step agrees, and the buffer is emptied either way.
        bool go = false;
        onGuiThread([this, &go] { go = m_step(m_buffer); });
        if (go)
            m_delivered += m_buffer.size();
        m_buffer.clear();
        return go;
    }
    std::function<bool(const QByteArray&)> m_step;
    QByteArray m_buffer;
    qint64 m_delivered = 0;
};

} // namespace

bool VELTOFTP::remoteFileSize(const QString& remoteName, qint64* size) {
    const QList<FtpEntry> listing = FTPGETFILESLIST(remoteName);
    const QString plainName = remoteName.mid(remoteName.lastIndexOf(QLatin1Char('/')) + 1);
    bool listed = false;
    // The server's answer to the mask may hold other names, so the exact name is looked for, and a
    // folder of that name does not count.
    for (const FtpEntry& entry : listing)
        listed = listed || (entry.name == plainName && !entry.directory);
    if (Error != 0 || !listed) {
        // The remote file does not open: no box, the caller shows the error text.
        if (Error == 0) {
            // The listing succeeded but lacks the file; an error is set here because the session
            // reports none.
            Error = CURLE_REMOTE_FILE_NOT_FOUND;
            ErrorMsg = QStringLiteral("Remote file not found");
        }
        return false;
    }
    *size = GETFILESIZE(listing, plainName);
    return true;
}

// A negative maxDownloadBytes means no limit for a file. A text is held in memory, so it is
// bounded by kFtpMaxTextDownload even then, and a smaller maxDownloadBytes lowers that bound.
qint64 VELTOFTP::downloadBound(bool toText) const {
    if (!toText)
        return maxDownloadBytes;
    return maxDownloadBytes < 0 ? kFtpMaxTextDownload : qMin(maxDownloadBytes, kFtpMaxTextDownload);
}

// Call it only after run has returned, since run would overwrite these fields.
void VELTOFTP::tooLargeError() {
    Error = CURLE_FILESIZE_EXCEEDED;
    ErrorMsg = updateText("Το αρχείο είναι μεγαλύτερο από το αναμενόμενο: η λήψη σταμάτησε.",
                          "The file is larger than expected: the download stopped.");
}

// Downloads to a local file in three stages: the listed size is checked, the local file is
// created, and the chunks are written on the GUI thread. When the transfer fails, the local file
// stays with what has arrived, and the caller has to deal with it.
bool VELTOFTP::FTPDOWNLOADLOWLEVEL(const QString& remoteName, const QString& localPath) {
    qint64 size = 0;
    if (!remoteFileSize(remoteName, &size))
        return false;
    const qint64 bound = downloadBound(false);
    // Checked before the local file is opened, because opening it with Truncate would empty an
    // existing file.
    if (bound >= 0 && size > bound) {
        tooLargeError();
        return false;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        MSGBOX(ftpCautionTitle(),
               updateText("Παρουσιάστηκε πρόβλημα με τη δημιουργία \rτου τοπικού αρχείου.",
                       "An error occured with the creation of the local file."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        Error = kFtpLocalFileError;
        ErrorMsg = file.errorString();
        return false;
    }
    resetProgress(size / kFtpChunkSize, true);
    // Set anew for each transfer; a Break from an earlier one would otherwise stop this one at its
    // first chunk.
    GLCONTINUE = true;
    bool writeFailed = false;
    FtpChunker chunker([&](const QByteArray& chunk) {
        if (!GLCONTINUE)
            return false;
        // Fewer bytes written than given, as on a full disk, end the transfer. The flag sets this
        // apart from a connection error.
        if (!chunk.isEmpty() && file.write(chunk) != chunk.size()) {
            writeFailed = true;
            return false;
        }
        advanceProgress();
        return true;
    });
    qint64 received = 0;
    bool tooLarge = false;
    bool result = run(Wait::Transfer, [&](FtpSession& session) {
        return session.download(remoteName, [&](const char* data, qint64 bytes) {
                   // The listed size is only what the server claimed, so the bytes that really
                   // arrive are counted against the bound as well. Exactly `bound` bytes still
                   // pass; the first piece beyond it is not handed to the chunker.
                   received += bytes;
                   tooLarge = bound >= 0 && received > bound;
                   return !tooLarge && chunker.take(data, bytes);
               }) &&
               chunker.finish();
    });
    file.close();
    if (tooLarge) {
        // No box here: the caller finds the reason in Error and ErrorMsg. A Break by the user,
        // which leaves GLCONTINUE false, gives no box either.
        tooLargeError();
    } else if (!result && GLCONTINUE) {
        if (writeFailed) {
            Error = kFtpLocalFileError;
            ErrorMsg = file.errorString();
        }
        MSGBOX(ftpCautionTitle(),
               updateText("Παρουσιάστηκε πρόβλημα με τη σύνδεση και η \rδιαδικασία δεν ολοκληρώθηκε.",
                       "An error occured to the connection and the procedure was not completed."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    return result;
}

bool VELTOFTP::FTPDOWNLOADLOWLEVEL_TOVARIABLE(const QString& remoteName, QByteArray& text) {
    text.clear();
    qint64 size = 0;
    if (!remoteFileSize(remoteName, &size))
        return false;
    const qint64 bound = downloadBound(true);
    // No test for a negative bound is needed, as downloadBound(true) replaces one by the fixed
    // limit.
    if (size > bound) {
        tooLargeError();
        return false;
    }
    resetProgress(size / kFtpChunkSize, true);
    GLCONTINUE = true;
    FtpChunker chunker([&](const QByteArray& chunk) {
        if (!GLCONTINUE)
            return false;
        // The chunks gather in the caller's variable, so after a broken connection it may hold
        // part of the text; only a true result makes it complete.
        text.append(chunk);
        advanceProgress();
        return true;
    });
    qint64 received = 0;
    bool tooLarge = false;
    const bool result = run(Wait::Transfer, [&](FtpSession& session) {
        return session.download(remoteName, [&](const char* data, qint64 bytes) {
                   received += bytes;
                   tooLarge = received > bound;
                   return !tooLarge && chunker.take(data, bytes);
               }) &&
               chunker.finish();
    });
    if (tooLarge) {
        // What came before the bound was passed is dropped, so a text that is too large is never
        // half used.
        text.clear();
        tooLargeError();
    } else if (!result && GLCONTINUE) {
        MSGBOX(ftpCautionTitle(),
               updateText("Παρουσιάστηκε πρόβλημα με τη σύνδεση και η \rδιαδικασία δεν ολοκληρώθηκε.",
                       "An error occured to the connection and the procedure was not completed."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    return result;
}

// The frame of both uploads: it checks the connection, enters the folder, calls `transfer` with
// the remote name and goes back. `transfer` reports its own failures; here only a missing
// connection and a folder that could not be entered are reported.
bool VELTOFTP::uploadEntry(const QString& fileName, const QString& remoteDir, const QString& remoteName,
                           const std::function<bool(const QString& target)>& transfer) {
    if (!LCONNECTED) {
        if (LCALLEDFROMDOMERIKOEXPORT) {
            UNATTENDEDFAILURE.status = kUnattendedFailed;
            UNATTENDEDFAILURE.message = updateText("Δεν υπάρχει σύνδεση με τον Ftp Server.",
                                                "No connection with the Ftp Server.");
            UNATTENDEDFAILURE.detail.clear();
        } else {
            noConnectionBox(false);
        }
        return false;
    }
    QString previous;
    bool result = enterFolder(remoteDir, &previous);
    // Without a remote name the file keeps its local one.
    const QString target = remoteName.isEmpty() ? fileName : remoteName;
    if (!result)
        transferBox(updateText("Παρουσιάστηκε πρόβλημα με το άνοιγμα του remote αρχείου : ",
                            "Error opening the remote file : ") +
                        remoteDir.trimmed() + QLatin1Char('/') + target,
                    QStringLiteral("*"), true, GETERRORINFO());
    if (result)
        result = !fileName.isEmpty() && transfer(target);
    leaveFolder(previous);
    return result;
}

bool VELTOFTP::FTPUPLOADFILE(const QString& fileName, const QString& remoteDir, const QString& localFolder,
                             const QString& remoteName) {
    // An unattended export has nobody to connect again, so up to three attempts are made with the
    // stored login. If all fail, uploadEntry records the missing connection.
    if (LCALLEDFROMDOMERIKOEXPORT)
        for (int i = 0; i < 3 && !LCONNECTED; ++i)
            FTPCONNECTEXECUTE();
    const QString local = localFolder + fileName;
    return uploadEntry(fileName, remoteDir, remoteName, [&](const QString& target) {
        // The size serves the progress display only; the end of the data is found by reading.
        return FTPUPLOADLOWLEVEL(target, local, QFileInfo(local).size());
    });
}

bool VELTOFTP::FTPUPLOADFILE_FROMVARIABLE(const QString& fileName, const QString& remoteDir,
                                          const QByteArray& text, const QString& remoteName) {
    return uploadEntry(fileName, remoteDir, remoteName, [&](const QString& target) {
        return FTPUPLOADLOWLEVEL_FROMVARIABLE(target, text, text.size());
    });
}

bool VELTOFTP::FTPUPLOADFILEAPPEND(const QString& fileName, const QString& remoteDir, const QString& localFolder) {
    if (!LCONNECTED) {
        noConnectionBox(true);
        return false;
    }
    QString previous;
    // enterFolder stands first so that `previous` is filled in before the name is tested.
    bool result = enterFolder(remoteDir, &previous) && !fileName.isEmpty();
    if (result) {
        // The local file is sent with APPE: it is added to the end of the remote file.
        const QString local = localFolder + fileName;
        result = QFileInfo(local).isFile() && FTPUPLOADLOWLEVEL(fileName, local, QFileInfo(local).size(), true);
    }
    if (!result && GLCONTINUE)
        MSGBOX(ftpCautionTitle(), updateText("Πρόβλημα με την αποστολή του αρχείου", "Error in file upload."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    leaveFolder(previous);
    return result;
}

bool VELTOFTP::FTPUPLOADLOWLEVEL(const QString& remoteName, const QString& localPath, qint64 size, bool append) {
    QFile file(localPath);
    if (!regularfile::open(file)) {
        Error = kFtpLocalFileError;
        ErrorMsg = file.errorString();
        // An append stays silent here and below, because FTPUPLOADFILEAPPEND shows one message for
        // all its failures.
        if (!append)
            transferBox(updateText("Παρουσιάστηκε πρόβλημα με το άνοιγμα του τοπικού αρχείου : ",
                                "Error opening the local file : ") +
                            localPath,
                        QStringLiteral("*"), true, GETERRORINFO());
        return false;
    }
    resetProgress(size / kFtpChunkSize, false);
    GLCONTINUE = true;
    qint64 sent = 0;
    bool ended = false;
    // Each step reads up to one chunk of the local file on the GUI thread,
    // after the continue flag; a shorter read is the last step.
    auto fill = [&](char* buffer, qint64 room) -> qint64 {
        // After the short read that ended the file, the next call answers 0, which marks the end
        // of the data.
        if (ended)
            return 0;
        // -1 remains when the user pressed Break or the read failed, and is handed to the session
        // in place of a byte count.
        qint64 count = -1;
        onGuiThread([&] {
            if (!GLCONTINUE)
                return;
            count = file.read(buffer, qMin<qint64>(room, kFtpChunkSize));
            if (count < 0)
                return;
            sent += count;
            ended = count < kFtpChunkSize;
            advanceProgress();
        });
        return count;
    };
    const bool result = run(Wait::Transfer, [&](FtpSession& session) {
        return session.upload(remoteName, fill, append);
    });
    file.close();
    if (!result && GLCONTINUE && !append) {
        // Nothing was read and the server answered with a refusal: the remote file was never
        // opened. In other cases the transfer had begun or the connection failed, which gets the
        // other message.
        if (sent == 0 && ftpServerRefused(Error))
            transferBox(updateText("Παρουσιάστηκε πρόβλημα με το άνοιγμα του remote αρχείου : ",
                                "Error opening the remote file : ") +
                            remoteName,
                        QStringLiteral("*"), true, GETERRORINFO());
        else
            transferBox(updateText("Παρουσιάστηκε πρόβλημα με τη σύνδεση και η διαδικασία δεν ολοκληρώθηκε.",
                                "An error occured to the connection and the procedure was not completed."),
                        QStringLiteral("*"), true, GETERRORINFO());
    }
    return result;
}

bool VELTOFTP::FTPUPLOADLOWLEVEL_FROMVARIABLE(const QString& remoteName, const QByteArray& text, qint64 size) {
    resetProgress(size / kFtpChunkSize, false);
    GLCONTINUE = true;
    qint64 offset = 0;
    bool stepped = false;
    // The whole text goes as one write: one progress step.
    auto fill = [&](char* buffer, qint64 room) -> qint64 {
        // Copies as much as fits and moves `offset` on; once all is sent the count is 0, which
        // marks the end of the data.
        const qint64 count = qMin<qint64>(room, text.size() - offset);
        memcpy(buffer, text.constData() + offset, size_t(count));
        offset += count;
        // `offset` still equals the size on the closing call that returns 0, so the flag keeps the
        // step from being counted twice. An empty text gets its one step on the first call.
        if (!stepped && offset == text.size()) {
            stepped = true;
            // The copying runs on the worker; only the progress step has to go to the GUI thread.
            onGuiThread([this] { advanceProgress(); });
        }
        return count;
    };
    const bool result =
        run(Wait::Transfer, [&](FtpSession& session) { return session.upload(remoteName, fill, false); });
    if (!result)
        transferBox(offset == 0 && ftpServerRefused(Error)
                        ? updateText("Παρουσιάστηκε πρόβλημα με το άνοιγμα του remote αρχείου : ",
                                  "Error opening the remote file : ") +
                              remoteName
                        : updateText("Παρουσιάστηκε πρόβλημα με τη σύνδεση και η διαδικασία δεν ολοκληρώθηκε.",
                                  "An error occured to the connection and the procedure was not completed."),
                    QStringLiteral("*"), true, GETERRORINFO());
    return result;
}
