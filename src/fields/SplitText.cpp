/*
 * Cuts list texts into trimmed items. Each splitter makes sure the text ends with its separator,
 * so that the search loop also closes the last item; the number version then filters and converts
 * the items.
 */
#include "fields/SplitText.h"

#include <charconv>

#include "core/TextFunctions.h"

namespace {

// Removes only the space character; tabs and line ends stay, which the line splitter relies on to
// see a final line end.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// Items between separators, each with its surrounding blanks removed.
QStringList splitAt(const QString& text, const QString& separator)
{
    if (isEmptyText(text))
        return {};
    // The added separator closes the last item, so "a,,b" gives three items and "a," gives "a" and
    // an empty one.
    const QString work = trimBlanks(text) + separator;
    QStringList items;
    qsizetype start = 0;
    for (qsizetype at = work.indexOf(separator); at >= 0; at = work.indexOf(separator, start)) {
        items << trimBlanks(work.mid(start, at - start));
        start = at + separator.size();
    }
    return items;
}

} // namespace

QStringList VELTOCOMMASTRING2ARRAYSTR(const QString& text)
{
    return splitAt(text, QStringLiteral(","));
}

QList<int> VELTOCOMMASTRING2ARRAYNUM(const QString& text)
{
    QList<int> numbers;
    for (const QString& item : splitAt(text, QStringLiteral(","))) {
        if (!VELTOISINTEGER(item))
            continue;
        const QByteArray digits = item.toLatin1();
        int value = 0;
        // An overflow sets the error and a partly read item stops early; either leaves the item
        // out, as with 2147483648.
        const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
        if (error == std::errc() && end == digits.constData() + digits.size())
            numbers << value;
    }
    return numbers;
}

QStringList VELTOSEPARATORSTRING2ARRAYSTR(const QString& text, const QString& separator)
{
    const bool lineEnd = separator == u"\r" || separator == u"\n";
    // "\r\n" has two characters and is refused here; VELTOSEPARATORSTRING2ARRAYSTRCRLF handles it.
    if (separator.size() != 1 || (!lineEnd && isEmptyText(separator)))
        return {};
    return splitAt(text, separator);
}

QStringList VELTOSEPARATORSTRING2ARRAYSTRCRLF(const QString& text)
{
    if (isEmptyText(text))
        return {};
    QString work = trimBlanks(text);
    // Added only when absent, so a closing line end yields no extra empty line, unlike a closing
    // comma in a comma list.
    if (!work.endsWith(QStringLiteral("\r\n")))
        work += QStringLiteral("\r\n");
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = work.indexOf(QStringLiteral("\r\n")); at >= 0;
         at = work.indexOf(QStringLiteral("\r\n"), start)) {
        lines << trimBlanks(work.mid(start, at - start));
        start = at + 2;
    }
    return lines;
}
