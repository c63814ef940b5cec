/*
 * Rewrites a dump line by line into a script of COPY blocks, setval queries and the client
 * encoding. take() is a state machine: outside a table it looks for the statements it knows and
 * drops the rest; takeCopy() moves it to Rows for an allowed table or to Skipped for another, and
 * a line "\." moves it back. Lines must come in order, because the state left by earlier ones
 * decides how a line is read. The first refusal stays in m_error and stops all further input.
 */
#include "platform/process/PgDataFilter.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cctype>

namespace {

// An identifier as pg_dump writes it, starting at `*at`: "quoted" (a quote
// inside doubled) or bare; `*at` moves past it.
bool identifierAt(QByteArrayView text, qsizetype* at, QString* name) {
    // On failure neither *at nor *name changes. From "a""b".c the name read is a"b and *at ends on
    // the dot; a quoted name without its closing quote fails.
    qsizetype i = *at;
    if (i < text.size() && text[i] == '"') {
        QByteArray value;
        for (++i; i < text.size(); ++i) {
            if (text[i] != '"') {
                value += text[i];
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '"') {
                value += '"';
                ++i;
                continue;
            }
            *name = QString::fromUtf8(value);
            *at = i + 1;
            return true;
        }
        return false;
    }
    const qsizetype start = i;
    while (i < text.size()) {
        const uchar c = uchar(text[i]);
        if (!(std::isalnum(c) || c == '_' || c == '$' || c >= 0x80))
            break;
        ++i;
    }
    if (i == start)
        return false;
    *name = QString::fromUtf8(text.sliced(start, i - start));
    *at = i;
    return true;
}

// `text` at `*at` starts with `word`; `*at` moves past it.
bool skip(QByteArrayView text, qsizetype* at, QByteArrayView word) {
    if (!text.sliced(*at).startsWith(word))
        return false;
    *at += word.size();
    return true;
}

QByteArray quotedName(const QString& name) {
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

QByteArray quotedText(const QString& text) {
    return '\'' + text.toUtf8().replace('\'', "''") + '\'';
}

// The name as it shows in a message: short, without control characters.
QString shown(QByteArrayView text) {
    QString name = QString::fromUtf8(text.first(std::min<qsizetype>(text.size(), 120)));
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return name;
}

} // namespace

const QString PgDataFilter::kDamaged = QStringLiteral("the backup's data is damaged: ");

bool PgDataFilter::damagedData(const QString& message) {
    return message.contains(kDamaged) || message.contains(QLatin1String("CONTEXT:  COPY "));
}

// Skipping the byte after a backslash keeps an escaped tab as data: a, backslash, tab, b, tab, c
// makes 2 fields. Two backslashes and a tab are an escaped backslash and a real separator. An
// empty row counts as 1 field.
qsizetype PgDataFilter::fieldsOf(QByteArrayView row) {
    qsizetype fields = 1;
    for (qsizetype i = 0; i < row.size(); ++i)
        if (row[i] == '\\')
            ++i;
        else if (row[i] == '\t')
            ++fields;
    return fields;
}

PgDataFilter::PgDataFilter(PgDumpData data) : m_data(std::move(data)) {}

bool PgDataFilter::fail(const QString& why) {
    m_error = kDamaged + why;
    return false;
}

bool PgDataFilter::take(QByteArrayView line, QByteArray* out) {
    if (!m_error.isEmpty())
        return false;
    if (line.size() > kLongestLine)
        return fail(QStringLiteral("a line of the dump is longer than %1 bytes").arg(kLongestLine));
    // Inside a table a line is data whatever it says, so this comes before the statement checks: a
    // row that begins with "COPY " must not open another table.
    if (m_state != State::Outside) {
        // "\." alone ends the rows; psql and the server read a line that
        // begins so as an end too, and a sound dump writes none (a
        // backslash of the data is doubled), so any other is refused: what
        // followed it would be read as statements.
        if (line.startsWith("\\.")) {
            if (line != QByteArrayView("\\."))
                return fail(QStringLiteral("a row of the dump ends its table's rows early: ") +
                            shown(line));
            // A skipped table had no COPY written, so its end mark is left out too.
            if (m_state == State::Rows)
                *out += "\\.\n";
            m_state = State::Outside;
            return true;
        }
        if (m_state == State::Rows) {
            // m_columns comes from the table's COPY line: with 3 columns there, a row with one
            // separating tab has 2 fields and is refused.
            if (const qsizetype fields = fieldsOf(line); fields != m_columns)
                return fail(QStringLiteral("a row of the table %1 has %2 fields, its columns are %3")
                                .arg(m_table)
                                .arg(fields)
                                .arg(m_columns));
            *out += line;
            *out += '\n';
        }
        return true;
    }
    if (line.startsWith("COPY "))
        return takeCopy(line, out);
    if (line.startsWith("SELECT pg_catalog.setval("))
        takeSequenceValue(line, out);
    else if (line.startsWith("SET client_encoding = ")) {
        // The rows are read in the dump's encoding.
        static const QRegularExpression encoding(
            QStringLiteral("^SET client_encoding = '([A-Za-z0-9_]{1,32})';$"));
        // Only the captured letters, digits and underscores are written, so nothing needs quoting;
        // a line that does not fit is dropped without an error.
        if (const auto m = encoding.match(QString::fromLatin1(line)); m.hasMatch())
            *out += "SET client_encoding = '" + m.captured(1).toLatin1() + "';\n";
    }
    return true;
}

bool PgDataFilter::takeCopy(QByteArrayView line, QByteArray* out) {
    // COPY schema.table (column, ...) FROM stdin;
    qsizetype at = 5;
    QString schema, table;
    QStringList columns;
    bool read =
        identifierAt(line, &at, &schema) && skip(line, &at, ".") && identifierAt(line, &at, &table);
    if (read && skip(line, &at, " (")) {
        for (;;) {
            QString column;
            read = identifierAt(line, &at, &column);
            if (!read)
                break;
            columns << column;
            if (skip(line, &at, ")"))
                break;
            read = skip(line, &at, ", ");
            if (!read)
                break;
        }
    }
    read = read && skip(line, &at, " FROM stdin;") && at == line.size();
    if (!read)
        return fail(QStringLiteral("a line of the dump does not read as its data: ") + shown(line));
    const auto allowed = m_data.tables.constFind(table);
    // The table is judged before its columns, so another table's unknown columns are no error.
    // Skipped makes take() swallow its rows up to the "\." instead of reading them as statements.
    if (schema != m_data.schema || allowed == m_data.tables.cend()) {
        m_state = State::Skipped; // another table's rows: not taken
        return true;
    }
    // The header is built apart and appended only when the last column has passed, so a refusal
    // leaves no half statement in *out. COPY app.item (id) FROM stdin; becomes COPY "app"."item"
    // ("id") FROM STDIN; and m_columns is 1.
    QByteArray header = "COPY " + quotedName(m_data.schema) + '.' + quotedName(table) + " (";
    for (int i = 0; i < columns.size(); ++i) {
        if (!allowed->contains(columns.at(i)))
            return fail(
                QStringLiteral("the dump's table %1 has a column the program's does not: %2")
                    .arg(table, shown(columns.at(i).toUtf8())));
        header += (i ? ", " : "") + quotedName(columns.at(i));
    }
    *out += header + ") FROM STDIN;\n";
    m_state = State::Rows;
    m_columns = columns.size();
    m_table = table;
    return true;
}

// Unlike takeCopy(), this never refuses: a line that does not fit sets no sequence, and the filter
// goes on.
void PgDataFilter::takeSequenceValue(QByteArrayView line, QByteArray* out) const {
    // SELECT pg_catalog.setval('schema.sequence', value, called);
    static const QRegularExpression setval(QStringLiteral(
        "^SELECT pg_catalog\\.setval\\('((?:[^']|'')+)', (-?[0-9]{1,19}), (true|false)\\);$"));
    const auto m = setval.match(QString::fromUtf8(line));
    if (!m.hasMatch())
        return;
    // Two layers of quoting are undone in turn: the doubled single quotes of the SQL text here,
    // then the double quotes of the identifiers in identifierAt().
    const QByteArray name =
        m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")).toUtf8();
    qsizetype at = 0;
    QString schema, sequence;
    // Lower case and at most 63 characters: a sequence written as "Item_seq" in double quotes is
    // read but then passed over.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!identifierAt(name, &at, &schema) || !skip(name, &at, ".") ||
        !identifierAt(name, &at, &sequence) || at != name.size() || schema != m_data.schema ||
        !plain.match(sequence).hasMatch())
        return;
    // The pattern lets 19 digits through, but 9999999999999999999 is above the qint64 maximum of
    // 9223372036854775807; toLongLong() then reports failure and the line is dropped.
    bool number = false;
    const qint64 value = m.captured(2).toLongLong(&number);
    if (!number)
        return;
    // Only a sequence of the schema (the tables' own, which the restore made)
    // is set; any other name sets nothing.
    *out += "SELECT pg_catalog.setval(c.oid, " + QByteArray::number(value) + ", " +
            m.captured(3).toLatin1() +
            ") FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n ON n.oid = "
            "c.relnamespace "
            "WHERE n.nspname = " +
            quotedText(m_data.schema) + " AND c.relname = " + quotedText(sequence) +
            " AND c.relkind = 'S';\n";
}
