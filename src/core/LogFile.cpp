/*
 * Keeps a text log on disk and writes messages and run-time error dumps to it. The constructor
 * settles the file name, moves aside or continues an existing log, and tries the file once; that
 * result decides whether DEBUGMSG writes to the file or to the debug output. DEBUGMSG and
 * DUMPERROR both write through appendBytes, which opens the file anew by its current name, so a
 * name set later takes effect at the next write, without a new backup. Labelled values of a dump
 * pass through redacted first.
 */
#include "core/LogFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include "core/PracticeTime.h"
#include "platform/settings/AppPaths.h"

namespace {

QString hex8(qint64 value) {
    // Keeps the low 32 bits as eight upper-case digits, so a negative code reads as its unsigned
    // form: -1 becomes FFFFFFFF and 10 becomes 0000000A.
    return QStringLiteral("%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toUpper();
}

QString yesNo(bool value) {
    return value ? QStringLiteral(".T.") : QStringLiteral(".F.");
}

// A text argument may be a password or a connection string: only its length is written.
QString argumentText(const QVariant& arg) {
    if (!arg.isValid() || arg.isNull())
        return QStringLiteral("NIL");
    // Numbers, dates and logical values are written as they are. Any other type falls to the
    // default, so a new type shows only its length until it gets a case here.
    switch (arg.metaType().id()) {
    case QMetaType::Bool:
        return yesNo(arg.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return arg.toString();
    case QMetaType::QDate:
        return arg.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    default:
        return QStringLiteral("<text of %1 characters>").arg(arg.toString().size());
    }
}

} // namespace

LOGFILE::LOGFILE(const QString& fileName, bool serverLog, bool append) : m_append(append) {
    Q_UNUSED(serverLog); // no web-server log folder on this system: the data folder serves
    m_serverPath = AppPaths::dataDir();
    if (!m_serverPath.endsWith(QLatin1Char('/')))
        m_serverPath += QLatin1Char('/');
    // The folder must be there before the open below, because QFile creates a missing file but not
    // a missing folder.
    AppPaths::ensurePrivateDir(m_serverPath);

    QString base;
    if (!fileName.isEmpty())
        base = fileName.contains(QLatin1Char('/')) ? fileName : m_serverPath + fileName;
    else
        base = m_serverPath + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The extension is that of the file name, never a dot in a folder's name.
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // The +1 keeps a name that merely starts with a dot: "/data/prog.exe" becomes
    // "/data/prog.log", but "/data/.prog" becomes "/data/.prog.log" instead of losing its whole
    // name.
    m_fileName = dot > slash + 1 ? base.left(dot + 1) + QStringLiteral("log")
                                 : base + QStringLiteral(".log");

    QFile file(m_fileName);
    bool opened = false;
    if (file.exists() && !m_append) {
        if (m_backupName.isEmpty()) {
            const qsizetype d = m_fileName.lastIndexOf(QLatin1Char('.'));
            m_backupName = d > m_fileName.lastIndexOf(QLatin1Char('/'))
                               ? m_fileName.left(d + 1) + QStringLiteral("bak")
                               : m_fileName + QStringLiteral(".bak");
        }
        // QFile::copy() refuses to overwrite, so the older backup has to go first. Only one
        // earlier log is kept.
        QFile::remove(m_backupName);
        QFile::copy(m_fileName, m_backupName); // a failed copy does not stop the new log
        opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    } else {
        // Also taken when a fresh log was asked for but no file exists yet; the open then creates
        // it.
        opened = file.open(QIODevice::ReadWrite | QIODevice::Append);
    }
    // The file closes when the constructor ends; only the outcome of the open is kept.
    m_toFile = opened;
}

QString LOGFILE::LOGPATH() const {
    const qsizetype slash = m_fileName.lastIndexOf(QLatin1Char('/'));
    // Unlike SERVERPATH, the result has no closing slash: "/data/prog.log" gives "/data".
    return slash < 0 ? m_fileName : m_fileName.left(slash);
}

bool LOGFILE::appendBytes(const QByteArray& bytes) const {
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const qint64 written = file.write(bytes);
    // The flush hands the buffered bytes to the system now, so a failure there reaches the caller
    // instead of being lost when the file closes.
    return written > 0 && file.flush();
}

bool LOGFILE::DEBUGMSG(const QString& text) {
    if (!m_toFile) {
        qDebug().noquote() << text;
        // An empty text counts as nothing written here, while in the file branch it still adds a
        // line end and can return true.
        return !text.isEmpty();
    }
    return appendBytes(text.toUtf8() + "\r\n");
}

QString LOGFILE::redacted(const QString& text) {
    // A value in braces is taken whole, so a semicolon inside it does not end the mask; otherwise
    // the value ends at a semicolon, ampersand or blank. "Uid=a;Pwd=b;Db=c" becomes
    // "Uid=a;Pwd=***;Db=c". An underscore counts as a word character, so "token" alone would not
    // match inside "access_token": such prefixed names need their own entry.
    static const QRegularExpression keyValue(
        QStringLiteral("\\b(pwd|password|passwd|pass|secret|token|access_token|refresh_token|"
                       "api_?key|client_secret|auth)(\\s*[=:]\\s*)(\\{[^}]*\\}|[^;&\\s]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // The optional middle group takes in the scheme word, so "Authorization: Bearer abc" becomes
    // "Authorization: ***" and not just the scheme is masked.
    static const QRegularExpression authorization(
        QStringLiteral("\\b(authorization\\s*:\\s*)(\\S+\\s+)?\\S+"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(authorization, QStringLiteral("\\1***"));
    out.replace(keyValue, QStringLiteral("\\1\\2***"));
    return out;
}

LOGFILE& LOGFILE::DUMPERROR(const RuntimeErrorInfo& e) {
    QStringList lines;
    // Pads the label to 16 characters so that the colons line up, and masks the value. Any new
    // field holding text from the error should go in through here, since lines added directly are
    // not masked.
    const auto add = [&lines](const QString& label, const QString& value) {
        lines << label.leftJustified(16) + QLatin1Char(':') + redacted(value);
    };
    lines << QStringLiteral("***********************ERROR********************************");
    lines << QStringLiteral("%1 %2 (Qt %3)")
                 .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                      QString::fromLatin1(qVersion()));
    lines << practiceNow().toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') +
                 practiceNow().toString(QStringLiteral("hh:mm:ss"));
    lines << QStringLiteral(" ");
    lines << QStringLiteral("Error Object created:");
    lines << QStringLiteral("--------------------");
    add(QStringLiteral("SubSystem"), e.subSystem);
    add(QStringLiteral("SubCode"), QString::number(e.subCode));
    add(QStringLiteral("GenCode"), e.genCodeText);
    if (!e.callStack.isEmpty()) {
        const QStringList stack = e.callStack.split(QStringLiteral("\r\n"));
        // Only the first stack line carries the label; the others get a blank one of the same
        // width. Each line is masked separately.
        for (qsizetype i = 0; i < stack.size(); ++i)
            add(i == 0 ? QStringLiteral("Stack") : QString(),
                QLatin1Char('\'') + stack.at(i) + QLatin1Char('\''));
    }
    // For this subcode the general fields carry the details of an exception, so they are written
    // under other labels. The address goes through hex8 and shows only its low 32 bits.
    if (e.subCode == 5333) {
        add(QStringLiteral("ExceptionCode"), hex8(e.osCode));
        add(QStringLiteral("ExceptionFlags"), e.argType);
        add(QStringLiteral("ExceptionAddress"), hex8(e.funcPtr));
        add(QStringLiteral("ParamNumber"), QString::number(e.argNum));
        add(QStringLiteral("ExceptionInfo"), e.funcSym);
    } else {
        add(QStringLiteral("OsCode"), QString::number(e.osCode));
        add(QStringLiteral("ArgType"), e.argType);
        add(QStringLiteral("FuncPtr"), QString::number(e.funcPtr));
        add(QStringLiteral("ArgNum"), QString::number(e.argNum));
        add(QStringLiteral("FuncSym"), e.funcSym);
    }
    add(QStringLiteral("Severity"), QString::number(e.severity));
    add(QStringLiteral("CanDefault"), yesNo(e.canDefault));
    add(QStringLiteral("CanRetry"), yesNo(e.canRetry));
    add(QStringLiteral("CanSubstitute"), yesNo(e.canSubstitute));
    add(QStringLiteral("Operation"), e.operation);
    add(QStringLiteral("Description"), e.description);
    add(QStringLiteral("FileName"), e.fileName);
    add(QStringLiteral("Tries"), QString::number(e.tries));
    add(QStringLiteral("FileHandle"), QString::number(e.fileHandle));
    add(QStringLiteral("SubCodeText"), e.subCodeText);
    // Masking looks for key names and would miss a bare secret, so argumentText cuts a text down
    // to its length first.
    add(QStringLiteral("Arg"), argumentText(e.arg));
    add(QStringLiteral("ArgTypeReq"), e.argTypeReq);
    add(QStringLiteral("MaxSize"), QString::number(e.maxSize));
    add(QStringLiteral("SubstituteType"), e.substituteType);
    add(QStringLiteral("CallFuncSym"), e.callFuncSym);
    lines << QStringLiteral("--------------------");
    // The dump goes out in one append, with a closing line end so that the next message starts on
    // its own line. A failed write is not reported to the caller.
    appendBytes((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return *this;
}
