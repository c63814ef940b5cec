/*
 * Keeps a running trace of writing statements in one open file and reads such files back. start()
 * opens the file and then hooks record() in as the ODBC statement observer; record() drops what
 * does not begin as a write and appends the rest through eventLine(). stop() takes the observer
 * out and then closes the file. g_mutex guards g_file, which the control calls share with the
 * observer. read() mirrors eventLine(), so field order, time format and escapes have to change in
 * both together.
 */
#include "sql/StatementTrace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QMutex>
#include <QRegularExpression>
#include <memory>

#include "core/PracticeTime.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"

namespace statementtrace {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

QMutex g_mutex;
std::unique_ptr<QFile> g_file;

bool writes(const QString& sql)
{
    // Judged by the first word alone, in upper or lower case: "  Update x" matches, "updates" or a
    // statement opening with WITH does not.
    static const QRegularExpression kWriting(QStringLiteral("^\\s*(insert|update|delete)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return kWriting.match(sql).hasMatch();
}

// Keeps raw tabs and line breaks out of a field, since read() splits on them. Doubling the
// backslash keeps a typed \n apart from a real line break.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash that ends the text has nothing to escape and is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // Stepping past the escaped character makes a doubled backslash followed by t come back as
        // a backslash and a t, not as a tab.
        const QChar next = text.at(++i);
        out += next == QLatin1Char('t')   ? QChar('\t')
               : next == QLatin1Char('n') ? QChar('\n')
               : next == QLatin1Char('r') ? QChar('\r')
                                          : next;
    }
    return out;
}

void record(const QString& sql, const QDateTime& started, bool)
{
    if (!writes(sql))
        return;
    static const QString host = QSysInfo::machineHostName();
    const Event event{started, practiceNow(), host,
                      QCoreApplication::applicationName(),
                      QString::number(QCoreApplication::applicationPid()), sql};
    // Built before the lock is taken, so the mutex is held only for the write itself.
    const QByteArray line = eventLine(event).toUtf8() + '\n';
    const QMutexLocker lock(&g_mutex);
    if (g_file) {
        g_file->write(line);
        g_file->flush();
    }
}

} // namespace

QString folder()
{
    return AppPaths::dataDir() + QStringLiteral("/trace");
}

QString filePath(const QString& name)
{
    const QString plain = name.trimmed();
    if (plain.isEmpty() || plain.startsWith(QLatin1Char('.')) || plain.contains(QLatin1Char('/')) ||
        plain.contains(QLatin1Char('\\')) || plain.contains(QChar(0)))
        return {};
    return folder() + QLatin1Char('/') + plain + QStringLiteral(".trc");
}

bool start(const QString& name, QString* error)
{
    auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString path = filePath(name);
    if (path.isEmpty())
        return failed(QStringLiteral("not a plain file name: ") + name);
    const QMutexLocker lock(&g_mutex);
    if (g_file)
        return failed(QStringLiteral("a trace runs already"));
    if (!AppPaths::ensurePrivateDir(folder()))
        return failed(QStringLiteral("cannot create ") + folder());
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(path + QStringLiteral(": ") + file->errorString());
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Set only once the file is open, so a failed start leaves no trace running; the observer
    // follows last.
    g_file = std::move(file);
    odbc::setStatementObserver(&record);
    return true;
}

void stop()
{
    // Unhooked before the file goes; a record() already past this point finds g_file empty under
    // the lock and writes nothing.
    odbc::setStatementObserver(nullptr);
    const QMutexLocker lock(&g_mutex);
    g_file.reset();
}

bool running()
{
    const QMutexLocker lock(&g_mutex);
    return g_file != nullptr;
}

QString eventLine(const Event& event)
{
    return QStringList{event.started.toString(kTimeFormat), event.ended.toString(kTimeFormat),
                       escaped(event.host), escaped(event.application), escaped(event.process),
                       escaped(event.text)}
        .join(QLatin1Char('\t'));
}

bool read(const QString& path, QVector<Event>* events, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Emptied only after the file has opened, so a failed read leaves the caller's list as it was.
    events->clear();
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 6)
            continue;
        // Everything from the sixth field on is the statement text, so unescaped tabs in it are
        // joined back.
        events->append({QDateTime::fromString(fields.at(0), kTimeFormat),
                        QDateTime::fromString(fields.at(1), kTimeFormat), unescaped(fields.at(2)),
                        unescaped(fields.at(3)), unescaped(fields.at(4)),
                        unescaped(fields.mid(5).join(QLatin1Char('\t')))});
    }
    return true;
}

} // namespace statementtrace
