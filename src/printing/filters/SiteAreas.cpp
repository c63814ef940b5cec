/*
 * Reads a site's areas from the database in one of two forms: the distinct first levels, or the
 * areas under one first level. Both forms share a CASE expression that cuts a name at its first
 * separator, placed in a subquery so that the outer query can group, filter and sort by its alias.
 * The list starts with a blank entry, which is all the caller gets when there is no connection,
 * the query fails or no row comes back.
 */
#include "printing/filters/SiteAreas.h"

#include <QStringList>

#include "core/TextFunctions.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

namespace {

// The statement's lines, each ended by CR LF but the last.
QString siteAreaStatement(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

EntryList LOADMSEXTAREASGROUPARRAY(int siteId, bool textIds, const QString& group)
{
    const QVariant emptyId = textIds ? QVariant(QString()) : QVariant(0);
    EntryList areas{QVariantList{QStringLiteral(" "), emptyId}};
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return areas;
    const SqlDialect& dialect = SqlDialect::forConnection(*connection);
    // A name's first level: the name (`value`) before the first "/" of
    // `test`, the whole of it when `test` has none.
    const auto firstLevel = [&](const QString& test, const QString& value, const QString& slashAfter) {
        const QString slash = QStringLiteral("'/'");
        return QStringList{QStringLiteral("( CASE "),
                           QStringLiteral("  WHEN %1 = 0 THEN %2 ").arg(dialect.positionOf(slash, test), value),
                           QStringLiteral("  ELSE substr( %1, 1, %2 - 1 )%3 ")
                               .arg(value, dialect.positionOf(slash, value), slashAfter),
                           QStringLiteral("  END ) AS FirstLevel ")};
    };
    const QString site = QStringLiteral("WHERE SiteID = ") + ASSQLSTRING(siteId) + QLatin1Char(' ');
    const bool firstLevels = group.isEmpty();
    // The suffix in the first form lets selectionLevelList recognise "A/" as a group and show "A
    // [...]". GROUP BY folds the many areas of one level into one row. The second form adds no
    // suffix, because FirstLevel is compared with the bare group name.
    const QString sql =
        firstLevels
            ? siteAreaStatement(QStringList{QStringLiteral("SELECT FirstLevel "), QStringLiteral("FROM ( "),
                                            QStringLiteral("SELECT ")} +
                                firstLevel(QStringLiteral("AreaName"), QStringLiteral("AreaName"),
                                           QStringLiteral(" || '/'")) +
                                QStringList{QStringLiteral("FROM MsExtArea "), site, QStringLiteral(" ) AS Areas "),
                                            QStringLiteral("GROUP BY FirstLevel "),
                                            QStringLiteral("ORDER BY FirstLevel")})
            : siteAreaStatement(QStringList{QStringLiteral("SELECT ID, AreaID, AreaCID, AreaName, FirstLevel "),
                                            QStringLiteral("FROM ( "),
                                            QStringLiteral("SELECT ID, AreaID, AreaCID, AreaName, ")} +
                                firstLevel(QStringLiteral("AreaName"), QStringLiteral("AreaNameFGU"), QString()) +
                                QStringList{QStringLiteral("FROM MsExtArea "), site, QString(),
                                            QStringLiteral(" ) AS Areas "),
                                            QStringLiteral("WHERE FirstLevel = ") +
                                                ASSQLSTRING(FULLGREEKUPPER(group)) + QLatin1Char(' '),
                                            QStringLiteral("ORDER BY AreaName")});
    SQLSelect select(sql, connection);
    if (!select.VELTOSQLEXECUTE() || select.RecCount() <= 0)
        return areas;
    for (select.GoTop(); !select.Eof(); select.Skip()) {
        if (firstLevels) {
            areas << QVariantList{select.GETSQLDATA(QStringLiteral("FirstLevel"), QString()).toString().trimmed(),
                                  emptyId};
            continue;
        }
        // The id type must follow `textIds`, like the blank entry's, because FINDHELPNAME chooses
        // its comparison by that type.
        const QVariant id = textIds ? select.GETSQLDATA(QStringLiteral("AreaCID"), QString()).toString()
                                    : QVariant(select.GETSQLDATA(QStringLiteral("AreaID"), 0).toInt());
        areas << QVariantList{select.GETSQLDATA(QStringLiteral("AreaName"), QString()).toString().trimmed(), id};
    }
    return areas;
}
