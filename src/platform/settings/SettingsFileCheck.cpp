#include "platform/settings/SettingsFileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace settingsfile {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Line breaks before `offset`: "\n", "\r\n" and a lone "\r" end a line each.
int lineNumberAt(const QByteArray& text, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i)
        if (text.at(i) == '\n' || (text.at(i) == '\r' && (i + 1 >= text.size() || text.at(i + 1) != '\n')))
            ++line;
    return line;
}

constexpr int kShownLine = 80;

} // namespace

// Follows QSettings' own ini reader line by line: quotes hold line breaks and
// ';', a backslash keeps the next character (a line break included), a line
// that begins with ';' is a comment, and only the first '=' outside quotes
// counts.
int firstBadLine(const QByteArray& text, QByteArray* badLine)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    for (;;) {
        bool inQuotes = false;
        qsizetype equals = -1;
        qsizetype lineStart = pos;
        while (lineStart < size && isSpace(text.at(lineStart)))
            ++lineStart;
        qsizetype i = lineStart;
        while (i < size) {
            const char ch = text.at(i++);
            if (ch == '=') {
                if (!inQuotes && equals == -1)
                    equals = i - 1;
            } else if (ch == '\n' || ch == '\r') {
                if (i == lineStart + 1) {
                    ++lineStart;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            } else if (ch == '\\') {
                if (i < size) {
                    const char next = text.at(i++);
                    if (i < size) {
                        const char after = text.at(i);
                        if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                            ++i;
                    }
                }
            } else if (ch == '"') {
                inQuotes = !inQuotes;
            } else if (ch == ';') {
                if (i == lineStart + 1) {
                    while (i < size && text.at(i) != '\n' && text.at(i) != '\r')
                        ++i;
                    while (i < size && isSpace(text.at(i)))
                        ++i;
                    lineStart = i;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            }
        }
        pos = i;
        if (i <= lineStart)
            return 0;
        const QByteArray line = text.mid(lineStart, i - lineStart);
        const bool bad = line.startsWith('[') ? !line.contains(']') : equals == -1 && !line.startsWith(';');
        if (bad) {
            if (badLine) {
                qsizetype end = 0;
                while (end < line.size() && end < kShownLine && line.at(end) != '\n' && line.at(end) != '\r')
                    ++end;
                *badLine = line.left(end);
            }
            return lineNumberAt(text, lineStart);
        }
    }
}

Check inspect(const QString& path)
{
    Check check;
    const QFileInfo info(path);
    if (!info.exists()) {
        check.result = Check::Result::Missing;
        return check;
    }
    check.size = info.size();
    if (check.size > kMaxSize) {
        check.result = Check::Result::TooLarge;
        return check;
    }
    // A file that cannot be read is left to the write check: that is a
    // permission fault, and says so.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return check;
    QByteArray line;
    check.line = firstBadLine(file.read(kMaxSize), &line);
    if (check.line > 0) {
        check.result = Check::Result::Damaged;
        check.lineText = QString::fromUtf8(line);
    }
    return check;
}

bool soundForWriting(const QString& path)
{
    struct Seen {
        qint64 size = -1;
        QDateTime modified;
        bool sound = true;
    };
    thread_local QHash<QString, Seen> seen;
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    Seen& last = seen[path];
    if (last.size != info.size() || last.modified != info.lastModified()) {
        last.size = info.size();
        last.modified = info.lastModified();
        last.sound = inspect(path).usable();
    }
    return last.sound;
}

QString setAside(const QString& path, const QDateTime& when)
{
    const QString base = path + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) && n < 100; ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace settingsfile
