/*
 * Builds the sort list by rebuilding each item from its matched parts instead of copying the text.
 * One refused item voids the whole list; an empty list also gives an empty text but leaves
 * `refused` untouched.
 */
#include "framework/OrderByList.h"

#include <QRegularExpression>

QString sqlOrderByFrom(const QStringList& items, const QStringList& allowedColumns, QString* refused)
{
    static const QRegularExpression form(QStringLiteral("^\\s*\"?([A-Za-z_][A-Za-z0-9_]*)\"?(?:\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    for (const QString& item : items) {
        const QRegularExpressionMatch m = form.match(item);
        if (!m.hasMatch() || !allowedColumns.contains(m.captured(1), Qt::CaseInsensitive)) {
            if (refused)
                *refused = item;
            return {};
        }
        // The quotes are left behind: "name" desc becomes name DESC.
        QString part = m.captured(1);
        if (!m.captured(2).isEmpty())
            part += QLatin1Char(' ') + m.captured(2).toUpper();
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}
