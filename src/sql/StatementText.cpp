#include "sql/StatementText.h"

namespace {

// A character that continues a name ($ included, as PostgreSQL reads them):
// a quote or "$" right after one is part of the name.
bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

bool startsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// The end of the comment that starts at `i` ("--" or "/*"); -1 when a block
// comment never closes.
qsizetype commentEnd(const QString& text, qsizetype i, bool nested)
{
    const qsizetype n = text.size();
    if (text.at(i) == QLatin1Char('-')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end + 1;
    }
    int depth = 1;
    i += 2;
    while (i < n) {
        if (nested && text.at(i) == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            ++depth;
            i += 2;
        } else if (text.at(i) == QLatin1Char('*') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return -1;
}

// The end of the quoted text that opens at `open` with its quote character;
// -1 when it never closes. A doubled closing quote stays inside; with
// `escapes`, so does a character after a backslash.
qsizetype quotedEnd(const QString& text, qsizetype open, bool escapes)
{
    const qsizetype n = text.size();
    const QChar quote = text.at(open);
    const QChar close = quote == QLatin1Char('[') ? QLatin1Char(']') : quote;
    for (qsizetype j = open + 1; j < n; ++j) {
        const QChar d = text.at(j);
        if (escapes && d == QLatin1Char('\\')) {
            ++j;
            continue;
        }
        if (d != close)
            continue;
        if (close != QLatin1Char(']') && j + 1 < n && text.at(j + 1) == close) {
            ++j; // a doubled quote inside
            continue;
        }
        return j + 1;
    }
    return -1;
}

// The tag of a dollar quote opening at `i` ("$$", "$a1$"), empty when none
// opens there ("$1" is a parameter).
QString dollarTag(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    qsizetype j = i + 1;
    if (j < n && startsName(text.at(j)))
        while (j < n && continuesName(text.at(j)) && text.at(j) != QLatin1Char('$'))
            ++j;
    return j < n && text.at(j) == QLatin1Char('$') ? text.mid(i, j - i + 1) : QString();
}

} // namespace

StatementCount countStatements(const QString& text, const StatementSyntax& syntax)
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
    const auto skipTo = [&](qsizetype end) {
        if (end < 0)
            count.complete = false;
        i = end < 0 ? n : end;
    };
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        const bool afterName = i > 0 && continuesName(text.at(i - 1));
        if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || (c == QLatin1Char('/') && next == QLatin1Char('*'))) {
            skipTo(commentEnd(text, i, syntax.nestedComments));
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
        const bool escapes = syntax.escapeStrings && (c == QLatin1Char('E') || c == QLatin1Char('e')) &&
                             next == QLatin1Char('\'') && !afterName;
        if (escapes) {
            skipTo(quotedEnd(text, i + 1, true));
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') ||
            (syntax.bracketNames && (c == QLatin1Char('`') || c == QLatin1Char('[')))) {
            skipTo(quotedEnd(text, i, false));
            continue;
        }
        if (syntax.dollarQuotes && c == QLatin1Char('$') && !afterName) {
            const QString tag = dollarTag(text, i);
            if (!tag.isEmpty()) {
                const qsizetype end = text.indexOf(tag, i + tag.size());
                skipTo(end < 0 ? -1 : end + tag.size());
                continue;
            }
        }
        ++i;
    }
    closeStatement();
    return count;
}
