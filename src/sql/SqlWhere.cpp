#include "sql/SqlWhere.h"

#include <QRegularExpression>
#include <QStringList>

#include "sql/SqlConnection.h"

namespace {

bool isWholeNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\s*\d+\s*$)"));
    return digits.match(text).hasMatch();
}

} // namespace

QString VELTOSQLCREATEIDLISTWHERE(const QString& column, const QString& list)
{
    if (list.trimmed().isEmpty())
        return {};
    QStringList singles;
    QList<QPair<QString, QString>> ranges;
    for (const QString& item : list.split(QLatin1Char(','))) {
        if (isWholeNumber(item)) {
            singles << item.trimmed();
            continue;
        }
        const QStringList ends = item.split(QLatin1Char('-'));
        if (ends.size() == 2 && isWholeNumber(ends[0]) && isWholeNumber(ends[1]))
            ranges.append({ends[0].trimmed(), ends[1].trimmed()});
    }
    if (singles.isEmpty() && ranges.isEmpty())
        return {};
    const QString inPart = singles.isEmpty() ? QString()
                                             : column + QStringLiteral(" IN ( ") + singles.join(QLatin1Char(',')) +
                                                   QStringLiteral(" )");
    if (ranges.isEmpty())
        return inPart;
    QStringList rangeParts;
    for (const auto& [from, to] : ranges)
        rangeParts << QStringLiteral("( ") + column + QStringLiteral(" BETWEEN ") + from + QStringLiteral(" AND ") +
                          to + QStringLiteral(" )");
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
        return QStringLiteral("( Not ( ") + joined + QStringLiteral(" ) Or ") + column + QStringLiteral(" Is Null )");
    default:
        return joined;
    }
}
