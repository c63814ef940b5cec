/*
 * Builds SQL condition text for a caller to place in a larger statement. One function turns a
 * typed list into numbers and ranges, parsing each code and printing it again, so no typed text is
 * copied into the result. The other joins one pattern test per file extension and wraps them
 * according to the kind asked for.
 */
#include "sql/SqlWhere.h"

#include <QStringList>

#include "core/TextFunctions.h"
#include "sql/SqlConnection.h"

namespace {

// A code of the list as a number; false for anything but digits that fit.
bool codeOf(const QString& text, qint64* code)
{
    // Eighteen digits stay below the qint64 limit of about 9.2 * 10^18, so the conversion cannot
    // overflow.
    if (text.isEmpty() || text.size() > 18)
        return false;
    // Checked by hand because toLongLong would also accept a sign or surrounding blanks.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    *code = text.toLongLong(&ok);
    return ok;
}

} // namespace

QString VELTOSQLCREATEIDLISTWHERE(const QString& column, const QString& list)
{
    // The list is normalised here whatever the caller did: blanks dropped, "."
    // read as ",", only whole codes and rising ranges kept. Every code reaches
    // the statement as a number written by the program.
    const QString normalised = VELTOCOMMASTRINGFIXRANGE(list);
    QStringList singles;
    QList<QPair<qint64, qint64>> ranges;
    for (const QString& item : normalised.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "3-5" gives two ends; "3-" gives an empty second end, which codeOf refuses, and "1-2-3"
        // gives three, so both are dropped.
        const QStringList ends = item.split(QLatin1Char('-'));
        qint64 from = 0;
        qint64 to = 0;
        if (ends.size() == 1 && codeOf(ends[0], &from))
            singles << QString::number(from);
        else if (ends.size() == 2 && codeOf(ends[0], &from) && codeOf(ends[1], &to) && from <= to)
            ranges.append({from, to});
    }
    // Empty means no condition, not one that matches nothing; the caller must test for it before
    // writing WHERE.
    if (singles.isEmpty() && ranges.isEmpty())
        return {};
    const QString inPart = singles.isEmpty() ? QString()
                                             : column + QStringLiteral(" IN ( ") + singles.join(QLatin1Char(',')) +
                                                   QStringLiteral(" )");
    if (ranges.isEmpty())
        return inPart;
    QStringList rangeParts;
    for (const auto& [from, to] : ranges)
        rangeParts << QStringLiteral("( %1 BETWEEN %2 AND %3 )").arg(column).arg(from).arg(to);
    // Column ID with single 1 and range 3-5 gives "( ID IN ( 1 ) OR ( ID BETWEEN 3 AND 5 ) )". The
    // outer brackets keep the ORs together when the caller adds an AND.
    return QStringLiteral("( ") + inPart + (inPart.isEmpty() ? QString() : QStringLiteral(" OR ")) +
           rangeParts.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
}

QString VELTOMEDIAORDOCSWHERESTATEMENT(const QString& column, int kind)
{
    static const QStringList media = {".JPG", ".JPEG", ".BMP", ".ICO", ".GIF", ".TIF", ".AVI",
                                      ".MPG", ".WMV",  ".ASF", ".MP3", ".WAV", ".PNG"};
    static const QStringList images = {"JPG", "JPEG", "BMP", "ICO", "GIF", "TIF", "PNG"};
    const QString like = QLatin1Char(' ') + appSqlDialect().likeIgnoringCase() + QStringLiteral(" '%");
    QStringList tests;
    for (const QString& extension : kind == 3 ? images : media)
        tests << column + like + extension + QStringLiteral("%'");
    const QString joined = tests.join(QStringLiteral(" Or "));
    switch (kind) {
    case 1:
    case 3:
        return QStringLiteral("( ") + joined + QStringLiteral(" )");
    case 2:
        // A pattern test on NULL yields NULL, and so does its negation, so rows without a path
        // need their own test to be included.
        return QStringLiteral("( Not ( ") + joined + QStringLiteral(" ) Or ") + column + QStringLiteral(" Is Null )");
    default:
        return joined;
    }
}
