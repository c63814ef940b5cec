// `LOGFILE`: a small text log in the data folder. It picks the log's name from
// a given file or the running program ("prog" -> "<data>/prog.log"), keeps the
// previous log as ".bak" when it starts afresh, appends message lines and
// writes a dump of a run-time error. Every write opens, appends and closes.
// A log that cannot be written sends the messages to the debug output instead.
//
// Dumps never hold secrets: a text argument is written as its length only, and
// "password=", "pwd=", "token=" and similar values, and Authorization headers,
// are masked in every text of the dump.
#pragma once

#include <QString>
#include <QVariant>

// What a dump writes of a run-time error.
struct RuntimeErrorInfo {
    QString subSystem;
    qint64 subCode = 0;
    QString genCodeText; // the run time's words for the general code
    QString callStack;   // lines joined by CR LF
    qint64 osCode = 0;
    QString argType;
    qint64 funcPtr = 0;
    int argNum = 0;
    QString funcSym;
    int severity = 0;
    bool canDefault = false;
    bool canRetry = false;
    bool canSubstitute = false;
    QString operation;
    QString description;
    QString fileName;
    int tries = 0;
    qint64 fileHandle = 0;
    QString subCodeText;
    QVariant arg;
    QString argTypeReq;
    qint64 maxSize = 0;
    QString substituteType;
    QString callFuncSym;
};

class LOGFILE {
public:
    // fileName: empty = the running program's name; a bare name lies in the
    // data folder; a name with a folder is used as it is; its extension becomes
    // ".log". serverLog: kept for callers; web-server log folders do not exist
    // here, so the log is in the data folder either way. append: true continues
    // an existing log, false keeps it as ".bak" and starts anew.
    explicit LOGFILE(const QString& fileName = {}, bool serverLog = false, bool append = true);

    QString FNAME() const { return m_fileName; }
    void setFNAME(const QString& name) { m_fileName = name; }
    QString BACKUPNAME() const { return m_backupName; }
    void setBACKUPNAME(const QString& name) { m_backupName = name; }
    bool APPEND() const { return m_append; }
    void setAPPEND(bool append) { m_append = append; }
    bool LOG2FILE() const { return m_toFile; }
    void setLOG2FILE(bool toFile) { m_toFile = toFile; }
    // The data folder, ending with "/".
    QString SERVERPATH() const { return m_serverPath; }
    // FNAME up to its last "/" (the whole name when it has none).
    QString LOGPATH() const;

    // Appends the text and a line end; true when something was written.
    bool DEBUGMSG(const QString& text);
    // Appends the dump of the error (whatever LOG2FILE says).
    LOGFILE& DUMPERROR(const RuntimeErrorInfo& error);

    // The text with secret values masked ("pwd=***").
    static QString redacted(const QString& text);

private:
    bool appendBytes(const QByteArray& bytes) const;

    QString m_fileName;
    QString m_backupName;
    QString m_serverPath;
    bool m_toFile = false;
    bool m_append = true;
};
