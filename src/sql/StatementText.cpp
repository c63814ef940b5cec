#include "sql/StatementText.h"

namespace {

bool isTagCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

StatementCount countStatements(const QString& text)
{
    StatementCount count;
    const qsizetype n = text.size();
    bool content = false; // the current statement has something besides blanks and comments
    qsizetype i = 0;
    const auto closeStatement = [&] {
        if (content)
            ++count.statements;
        content = false;
    };
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (text.at(i) == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (text.at(i) == QLatin1Char('*') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                count.complete = false;
            continue;
        }
        if (c == QLatin1Char(';')) {
            closeStatement();
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        content = true;
        // E'...' takes backslash escapes; a plain '...' doubles its quote.
        const bool escapes = (c == QLatin1Char('E') || c == QLatin1Char('e')) && next == QLatin1Char('\'') &&
                             (i == 0 || !isTagCharacter(text.at(i - 1)));
        if (escapes || c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('[')) {
            const qsizetype open = escapes ? i + 1 : i;
            const QChar quote = text.at(open);
            const QChar close = quote == QLatin1Char('[') ? QLatin1Char(']') : quote;
            qsizetype j = open + 1;
            bool closed = false;
            while (j < n) {
                const QChar d = text.at(j);
                if (escapes && d == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (d == close) {
                    if (close != QLatin1Char(']') && j + 1 < n && text.at(j + 1) == close) {
                        j += 2; // a doubled quote inside
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                ++j;
            }
            if (!closed)
                count.complete = false;
            i = j;
            continue;
        }
        if (c == QLatin1Char('$') && (i == 0 || !isTagCharacter(text.at(i - 1)))) {
            qsizetype j = i + 1;
            while (j < n && isTagCharacter(text.at(j)) && !text.at(j).isDigit())
                ++j;
            if (j < n && text.at(j) == QLatin1Char('$')) {
                const QString tag = text.mid(i, j - i + 1);
                const qsizetype end = text.indexOf(tag, j + 1);
                if (end < 0) {
                    count.complete = false;
                    i = n;
                } else {
                    i = end + tag.size();
                }
                continue;
            }
        }
        ++i;
    }
    closeStatement();
    return count;
}
