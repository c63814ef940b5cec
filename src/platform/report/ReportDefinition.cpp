/*
 * Reads a report definition from JSON into a ReportDefinition and checks it on the way.
 * loadDefinition reads the file and passes its bytes to parseDefinition, which goes through the
 * fields in a fixed order and stops at the first one refused. The helpers share one convention:
 * false means that the error text names the field and the reason. The result is built in a local
 * object and moved to the caller at the very end, so a refused definition leaves the caller's
 * object as it was.
 */
#include "platform/report/ReportDefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace report {

namespace {

// A value of a field that takes one of a few words: absent or empty gives the
// first; a word the format does not know is refused with the field's name.
bool definitionWord(const QJsonValue& value, const QString& where, const QStringList& words, int* out, QString* error)
{
    const bool absent = value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
    // The comparison is case-sensitive, so "Left" is refused where "left" is known. A number or
    // object reads as an empty text, which is not in the list.
    const int index = absent ? 0 : int(words.indexOf(value.toString())); // not a text: -1
    if (index < 0) {
        *error = QStringLiteral("%1: unknown value \"%2\" (one of: %3)")
                     .arg(where, value.isString() ? value.toString() : QStringLiteral("not a text"),
                          words.join(QStringLiteral(", ")));
        return false;
    }
    *out = index;
    return true;
}

bool alignment(const QJsonValue& value, const QString& where, Qt::Alignment* out, QString* error)
{
    static const QStringList words = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center")};
    int index = 0;
    // The field name is built here, so a bad word in the third column is reported as
    // columns[2].align.
    if (!definitionWord(value, where + QStringLiteral(".align"), words, &index, error))
        return false;
    *out = index == 1 ? Qt::AlignRight : (index == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    return true;
}

// A table's statement is one SELECT, to which the runner appends the caller's
// condition and order: no second statement, no comment that would swallow
// what is appended, no INTO that would make a table.
bool singleSelect(const QString& sql, QString* why)
{
    QString words; // the statement outside its quoted texts and names
    // Quoted parts are skipped as a whole, so SELECT 'a;b' FROM T passes although it holds a
    // semicolon. What remains is collected in upper case for the two keyword checks at the end.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            if (end < 0) {
                *why = QStringLiteral("a quoted text is not closed");
                return false;
            }
            // The blank keeps the words on both sides apart. Without it, SELECT'x'INTO would
            // become SELECTINTO and neither pattern would find its word.
            words += u' ';
            i = end; // a doubled quote ('it''s') is two quoted texts side by side
            continue;
        }
        if (c == u';') {
            *why = QStringLiteral("it holds more than one statement");
            return false;
        }
        // Two characters are compared because a single minus or slash is ordinary arithmetic, as
        // in A - B.
        if ((c == u'-' && sql.mid(i, 2) == QLatin1String("--")) || (c == u'/' && sql.mid(i, 2) == QLatin1String("/*"))) {
            *why = QStringLiteral("it holds a comment");
            return false;
        }
        words += c.toUpper();
    }
    // The word boundaries keep longer names out: SELECTED does not count as SELECT, nor does a
    // column called INTOTAL count as INTO.
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"));
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"));
    if (!select.match(words).hasMatch()) {
        *why = QStringLiteral("it is not a SELECT");
        return false;
    }
    if (into.match(words).hasMatch()) {
        *why = QStringLiteral("it writes INTO a table");
        return false;
    }
    return true;
}

// Compiles the field's text at load time, so a syntax error refuses the definition before a row is
// read. An absent field reads as an empty text, which Expression accepts; optional fields
// therefore need no check of their own.
bool expression(const QJsonValue& value, const QString& where, Expression* out, QString* error)
{
    *out = Expression(value.toString());
    if (!out->isValid())
        *error = QStringLiteral("%1: %2").arg(where, out->error());
    return out->isValid();
}

// Appends line by line, so out may hold the lines before a bad one when this returns false.
// parseDefinition passes lists of its local object, which it then drops.
bool lines(const QJsonArray& array, const QString& where, QList<ReportLine>* out, QString* error)
{
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject o = array[i].toObject();
        ReportLine line;
        // The index in the message counts from 0, as in header[0].when for the first header line's
        // condition.
        const QString at = QStringLiteral("%1[%2]").arg(where).arg(i);
        if (!expression(o.value(QLatin1String("expr")), at, &line.expr, error) ||
            !expression(o.value(QLatin1String("when")), at + QStringLiteral(".when"), &line.when, error))
            return false;
        if (!alignment(o.value(QLatin1String("align")), at, &line.align, error))
            return false;
        line.bold = o.value(QLatin1String("bold")).toBool();
        out->append(line);
    }
    return true;
}

} // namespace

// The pointer leads into the tables list, so it holds only while this definition exists and that
// list is not changed. With duplicates, the first match is returned.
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
    int orientation = 0;
    if (!definitionWord(o.value(QLatin1String("orientation")), QStringLiteral("orientation"),
                     {QStringLiteral("portrait"), QStringLiteral("landscape")}, &orientation, error))
        return false;
    d.landscape = orientation == 1;
    // A missing size gives 9; sizes outside the range are moved to its nearer end, so 3 becomes 5
    // and 40 becomes 24.
    d.fontSize = qBound(5, o.value(QLatin1String("fontSize")).toInt(9), 24);
    if (!expression(o.value(QLatin1String("title")), QStringLiteral("title"), &d.title, error))
        return false;
    const QJsonArray tables = o.value(QLatin1String("tables")).toArray();
    for (int i = 0; i < tables.size(); ++i) {
        const QJsonObject to = tables[i].toObject();
        const QString select = to.value(QLatin1String("select")).toString();
        QString why;
        // A table may leave its select out; the statement is checked when it holds more than
        // blanks.
        if (!select.trimmed().isEmpty() && !singleSelect(select, &why)) {
            *error = QStringLiteral("tables[%1].select: %2").arg(i).arg(why);
            return false;
        }
        d.tables.append({to.value(QLatin1String("number")).toInt(1), to.value(QLatin1String("name")).toString(), select});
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
        // Widths from 0 up to 1 are accepted but count as 1, so every column keeps a positive
        // share of the page.
        column.width = qMax(1.0, width);
        if (!alignment(c.value(QLatin1String("align")), QStringLiteral("columns[%1]").arg(i), &column.align, error))
            return false;
        d.columns.append(column);
    }
    const QJsonObject group = o.value(QLatin1String("group")).toObject();
    if (!expression(group.value(QLatin1String("expr")), QStringLiteral("group"), &d.groupExpr, error) ||
        !expression(group.value(QLatin1String("header")), QStringLiteral("group.header"), &d.groupHeader, error))
        return false;
    // The four blocks are read in this order and the first failure ends the chain, so error keeps
    // that block's reason.
    if (!lines(o.value(QLatin1String("header")).toArray(), QStringLiteral("header"), &d.header, error) ||
        !lines(o.value(QLatin1String("detail")).toArray(), QStringLiteral("detail"), &d.detail, error) ||
        !lines(o.value(QLatin1String("footer")).toArray(), QStringLiteral("footer"), &d.footer, error) ||
        !lines(o.value(QLatin1String("summary")).toArray(), QStringLiteral("summary"), &d.summary, error))
        return false;
    // Header, footer and summary lines alone do not make a report: at least one column is
    // required.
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
    // The definition's name is the file name with its extension but without its folder.
    return parseDefinition(file.readAll(), QFileInfo(path).fileName(), out, error);
}

} // namespace report
