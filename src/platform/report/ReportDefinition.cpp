#include "platform/report/ReportDefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {

Qt::Alignment alignment(const QString& text)
{
    if (text == QLatin1String("right"))
        return Qt::AlignRight;
    if (text == QLatin1String("center"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

bool expression(const QJsonValue& value, const QString& where, Expression* out, QString* error)
{
    *out = Expression(value.toString());
    if (!out->isValid())
        *error = QStringLiteral("%1: %2").arg(where, out->error());
    return out->isValid();
}

bool lines(const QJsonArray& array, const QString& where, QList<ReportLine>* out, QString* error)
{
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject o = array[i].toObject();
        ReportLine line;
        const QString at = QStringLiteral("%1[%2]").arg(where).arg(i);
        if (!expression(o.value(QLatin1String("expr")), at, &line.expr, error) ||
            !expression(o.value(QLatin1String("when")), at + QStringLiteral(".when"), &line.when, error))
            return false;
        line.align = alignment(o.value(QLatin1String("align")).toString());
        line.bold = o.value(QLatin1String("bold")).toBool();
        out->append(line);
    }
    return true;
}

} // namespace

const ReportTable* ReportDefinition::table(int number, const QString& tableName) const
{
    for (const ReportTable& t : tables)
        if (t.number == number && t.name.compare(tableName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool parseDefinition(const QByteArray& json, const QString& name, ReportDefinition* out, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        *error = parseError.errorString();
        return false;
    }
    const QJsonObject o = doc.object();
    ReportDefinition d;
    d.name = name;
    d.landscape = o.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    d.fontSize = qBound(5, o.value(QLatin1String("fontSize")).toInt(9), 24);
    if (!expression(o.value(QLatin1String("title")), QStringLiteral("title"), &d.title, error))
        return false;
    for (const QJsonValue& t : o.value(QLatin1String("tables")).toArray()) {
        const QJsonObject to = t.toObject();
        d.tables.append({to.value(QLatin1String("number")).toInt(1), to.value(QLatin1String("name")).toString(),
                         to.value(QLatin1String("select")).toString()});
    }
    const QJsonArray columns = o.value(QLatin1String("columns")).toArray();
    for (int i = 0; i < columns.size(); ++i) {
        const QJsonObject c = columns[i].toObject();
        ReportColumn column;
        column.caption = c.value(QLatin1String("caption")).toString();
        if (!expression(c.value(QLatin1String("expr")), QStringLiteral("columns[%1]").arg(i), &column.expr, error))
            return false;
        const double width = c.value(QLatin1String("width")).toDouble(10);
        if (!(width >= 0 && width <= kMaxWidth)) {
            *error = QStringLiteral("columns[%1]: the width must be between 0 and %2").arg(i).arg(kMaxWidth);
            return false;
        }
        column.width = qMax(1.0, width);
        column.align = alignment(c.value(QLatin1String("align")).toString());
        d.columns.append(column);
    }
    const QJsonObject group = o.value(QLatin1String("group")).toObject();
    if (!expression(group.value(QLatin1String("expr")), QStringLiteral("group"), &d.groupExpr, error) ||
        !expression(group.value(QLatin1String("header")), QStringLiteral("group.header"), &d.groupHeader, error))
        return false;
    if (!lines(o.value(QLatin1String("header")).toArray(), QStringLiteral("header"), &d.header, error) ||
        !lines(o.value(QLatin1String("detail")).toArray(), QStringLiteral("detail"), &d.detail, error) ||
        !lines(o.value(QLatin1String("footer")).toArray(), QStringLiteral("footer"), &d.footer, error) ||
        !lines(o.value(QLatin1String("summary")).toArray(), QStringLiteral("summary"), &d.summary, error))
        return false;
    if (d.columns.isEmpty()) {
        *error = QStringLiteral("the report has no columns");
        return false;
    }
    *out = std::move(d);
    return true;
}

bool loadDefinition(const QString& path, ReportDefinition* out, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    return parseDefinition(file.readAll(), QFileInfo(path).fileName(), out, error);
}

} // namespace report
