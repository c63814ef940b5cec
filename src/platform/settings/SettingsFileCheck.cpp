#include "platform/settings/SettingsFileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "platform/files/RegularFile.h"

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

// One line of an ini text as QSettings' own reader takes it: where it
// starts and ends, and its first '=' outside quotes (-1 for none).
struct IniLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
};

// Follows QSettings' own ini reader line by line: quotes hold line breaks and
// ';', a backslash keeps the next character (a line break included), a line
// that begins with ';' is a comment, and only the first '=' outside quotes
// counts. `take` is given each line; it returns true to stop there.
template <typename Take>
void forEachLine(const QByteArray& text, Take take)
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
        if (i <= lineStart || take(IniLine{lineStart, i, equals}))
            return;
    }
}

QByteArray shownLine(const QByteArray& line)
{
    qsizetype end = 0;
    while (end < line.size() && end < kShownLine && line.at(end) != '\n' && line.at(end) != '\r')
        ++end;
    return line.left(end);
}

// The items of a value as QSettings unescapes it (its iniUnescapedStringList):
// blanks around an item that is not quoted dropped, quotes toggling, ','
// outside quotes between the items of a list, and a backslash's escapes
// (\a \b \f \n \r \t \v \" \? \' \\, \x with hex digits, octal digits, a
// line break). Only what decides the check is kept exact: which
// characters each item begins and ends with.
QList<QString> unescapedItems(const QByteArray& value)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},   {'?', '?'},   {'\'', '\''}, {'\\', '\\'}};
    QList<QString> items;
    QString item;
    bool quoted = false;     // the item holds a quoted part
    bool inQuotes = false;
    qsizetype keep = 0;      // what a trailing blank may not be chopped below
    const qsizetype size = value.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < size && (value.at(i) == ' ' || value.at(i) == '\t'))
            ++i;
    };
    const auto chopBlanks = [&] {
        while (item.size() > keep && (item.back() == u' ' || item.back() == u'\t'))
            item.chop(1);
    };
    skipBlanks();
    while (i < size) {
        const char ch = value.at(i);
        if (ch == '\\') {
            if (++i >= size)
                break;
            const char code = value.at(i++);
            bool known = false;
            for (const auto& pair : codes)
                if (code == pair[0]) {
                    item += QChar(pair[1]);
                    known = true;
                }
            if (!known && (code == 'x' || (code >= '0' && code <= '7'))) {
                // "\x" without a hex digit after it gives nothing.
                const bool hex = code == 'x';
                char16_t escaped = hex ? 0 : char16_t(code - '0');
                int digits = hex ? 0 : 1;
                while (i < size) {
                    const char digit = value.at(i);
                    const int n = hex ? QByteArray("0123456789abcdef").indexOf(char(digit | 0x20))
                                      : (digit >= '0' && digit <= '7' ? digit - '0' : -1);
                    if (n < 0)
                        break;
                    escaped = char16_t((escaped << (hex ? 4 : 3)) + n);
                    ++digits;
                    ++i;
                }
                if (digits > 0)
                    item += QChar(escaped);
            } else if (!known && (code == '\n' || code == '\r') && i < size &&
                       (value.at(i) == '\n' || value.at(i) == '\r') && value.at(i) != code) {
                ++i;
            }
            keep = item.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (ch == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks();
            items << item;
            item.clear();
            keep = 0;
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype j = i + 1;
            while (j < size && value.at(j) != '\\' && value.at(j) != '"' && value.at(j) != ',')
                ++j;
            item += QString::fromUtf8(value.mid(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopBlanks();
    items << item;
    return items;
}

} // namespace

int firstBadLine(const QByteArray& text, QByteArray* badLine)
{
    int found = 0;
    forEachLine(text, [&](const IniLine& at) {
        const QByteArray line = text.mid(at.start, at.end - at.start);
        const bool bad = line.startsWith('[') ? !line.contains(']') : at.equals == -1 && !line.startsWith(';');
        if (!bad)
            return false;
        if (badLine)
            *badLine = shownLine(line);
        found = lineNumberAt(text, at.start);
        return true;
    });
    return found;
}

int firstSerializedLine(const QByteArray& text, QByteArray* serializedLine)
{
    int found = 0;
    forEachLine(text, [&](const IniLine& at) {
        if (at.equals < 0 || text.at(at.start) == '[')
            return false;
        for (const QString& item : unescapedItems(text.mid(at.equals + 1, at.end - at.equals - 1))) {
            if (item.startsWith(u'@') && !item.startsWith(QLatin1String("@@")) && item.endsWith(u')')) {
                if (serializedLine)
                    *serializedLine = shownLine(text.mid(at.start, at.end - at.start));
                found = lineNumberAt(text, at.start);
                return true;
            }
        }
        return false;
    });
    return found;
}

Check inspect(const QString& path)
{
    Check check;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        check.result = Check::Result::Missing;
        return check;
    }
    check.size = info.size();
    const regularfile::Contents contents = regularfile::read(path, kMaxSize);
    switch (contents.refusal) {
    case regularfile::Refusal::None:
        break;
    case regularfile::Refusal::TooLarge:
        check.result = Check::Result::TooLarge;
        return check;
    case regularfile::Refusal::NotRegular:
        check.result = Check::Result::NotRegular;
        return check;
    case regularfile::Refusal::Missing:
        check.result = Check::Result::Missing;
        return check;
    case regularfile::Refusal::Unreadable:
        // A file that cannot be read is left to the write check: that is a
        // permission fault, and says so.
        return check;
    }
    QByteArray line;
    check.line = firstBadLine(contents.data, &line);
    if (check.line > 0) {
        check.result = Check::Result::Damaged;
    } else if ((check.line = firstSerializedLine(contents.data, &line)) > 0) {
        check.result = Check::Result::Serialized;
    }
    check.lineText = QString::fromUtf8(line);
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
