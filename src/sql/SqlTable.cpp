/*
 * Builds and runs the select for one table, converts values between the database's form and the
 * program's field types, and reports columns that the database lacks. A table class first calls
 * INIT, which opens the table, and then binds its columns one by one; the bindings decide how
 * FieldGet, FieldPut and blankValue treat each column, while unbound columns fall through to
 * SQLSelect. When a listed column is missing, Refresh still opens the table with NULL in its
 * place, and the later binding of that column fails and leads to the message. VELTOSQLTABLE also
 * records each binding, which the structure check reads afterwards.
 */
#include "sql/SqlTable.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <typeinfo>

#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"

namespace {

// Stays empty until a check is installed, so bind() tests it first: calling an empty std::function
// throws.
std::function<void()> g_checkTables;

// Names may arrive as "dbo"."Doctor" or "BaId": written unquoted, without owner.
QString plainName(const QString& name)
{
    QString out = name;
    out.remove(QLatin1Char('"'));
    return SqlDialect::forDbmsName(QString()).normalize(out).trimmed();
}

// Rounds to the column's decimals, halves away from zero: 2.678 with 2 decimals becomes 267.8,
// then 268, then 2.68. Without decimals the result is an integer, so 2.5 gives 3. Text that is not
// a number counts as 0.
QVariant roundedNumber(const QVariant& value, int decimals)
{
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble()
                                                                 : value.toDouble();
    if (decimals <= 0)
        return QVariant(qint64(std::llround(number)));
    const double scale = std::pow(10.0, decimals);
    return QVariant(std::round(number * scale) / scale);
}

} // namespace

void setSqlCheckTablesFunction(std::function<void()> check)
{
    g_checkTables = std::move(check);
}

SQLTable::SQLTable(odbc::Connection* connection) : SQLSelect(QString(), connection) {}

// With columns BaId and BaName of Doctor and no condition this gives "SELECT BaId, BaName FROM
// Doctor". The condition is inserted as it stands; its marker values travel separately in
// m_whereValues.
QString SQLTable::buildSelect(const QStringList& columns) const
{
    QString sql = QStringLiteral("SELECT ") +
                  (columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "))) +
                  QStringLiteral(" FROM ") + m_table;
    if (!m_where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    return sql;
}

// Drops the earlier bindings, since they belong to the columns of the previous select, so columns
// must be bound again after each open(). A condition set through Where() before the call already
// applies to this select.
bool SQLTable::open(const QString& table, const QStringList& columns, odbc::Connection* connection)
{
    setConnection(connection);
    m_table = plainName(table);
    m_columns.clear();
    for (const QString& column : columns)
        m_columns << plainName(column);
    m_fields.clear();
    setTable(m_table, 1);
    return Refresh();
}

// Tries the full column list first, and only when that fails asks the catalogue which columns are
// absent. If BaName is lacking, the second attempt is "SELECT BaId, NULL AS BaName FROM Doctor"
// and m_missing holds "BANAME". m_columns keeps the full list, so a column added to the table
// later is picked up by the next Refresh().
bool SQLTable::Refresh()
{
    m_missing.clear();
    setSelect(buildSelect(m_columns), m_whereValues);
    if (Execute())
        return true;
    if (!connection() || connection()->isLost() || m_columns.isEmpty())
        return false;
    // A listed column the table lacks: select NULL in its place so the other
    // columns keep their positions; its binding then reports it by name.
    const QList<SqlColumnInfo> present = SqlDialect::forConnection(*connection()).tableColumns(*connection(), m_table);
    // No columns at all means that there is nothing to select from, so substituting NULL would not
    // help.
    if (present.isEmpty())
        return false;
    QStringList list;
    for (const QString& column : m_columns) {
        const bool found = std::any_of(present.begin(), present.end(), [&](const SqlColumnInfo& info) {
            return info.name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (!found)
            m_missing << column.toUpper();
        list << (found ? column : QStringLiteral("NULL AS ") + column);
    }
    // All listed columns exist, so the failure had another cause and running the same select again
    // would gain nothing.
    if (m_missing.isEmpty())
        return false;
    setSelect(buildSelect(list), m_whereValues);
    return Execute();
}

bool SQLTable::SetDataField(int position, const DataField& field)
{
    if (position < 1)
        return false;
    // Bindings may arrive in any order: binding position 3 first leaves positions 1 and 2 as empty
    // slots, which dataField() reports as nullptr.
    while (m_fields.size() < position)
        m_fields.append(std::nullopt);
    const QString name = plainName(field.Name());
    // FieldPos() alone is not enough, because a missing column is in the result under its own name
    // through "NULL AS".
    const bool present = FieldPos(name) > 0 && !m_missing.contains(name.toUpper());
    if (!present) {
        odbc::Error error = ErrInfo();
        // If the select itself failed, its own error is kept as the real cause. The missing-column
        // error is made up only when the result is open or no error was left.
        if (isOpen() || error.isEmpty())
            error = odbc::Error::local(QStringLiteral("42S22"),
                                       QStringLiteral("Column '%1' not found in table %2").arg(name, tableName()));
        setFailure(error, selectText());
        return false;
    }
    m_fields[position - 1] = field;
    return true;
}

// Returns nullptr for a position out of range or without a binding. The pointer leads into
// m_fields, so it must not be kept across a later SetDataField() or open().
const DataField* SQLTable::dataField(int position) const
{
    if (position < 1 || position > m_fields.size() || !m_fields[position - 1])
        return nullptr;
    return &*m_fields[position - 1];
}

// Picks the blank by the bound field type, with the same value types as the program works with: a
// number without decimals gives the integer 0, one with decimals 0.0. Unbound columns and other
// type letters get the blank of SQLSelect.
QVariant SQLTable::blankValue(int column) const
{
    if (const DataField* field = dataField(column)) {
        switch (field->FieldSpec().type().unicode()) {
        case 'L':
            return false;
        case 'N':
            return field->FieldSpec().decimals() > 0 ? QVariant(0.0) : QVariant(qint64(0));
        case 'C':
        case 'M':
            return QString();
        default:
            break;
        }
    }
    return SQLSelect::blankValue(column);
}

// Gives the value in the type that the binding promises, whatever form the driver delivered. Null
// is passed on before any conversion, as otherwise it would turn into false or an empty text.
QVariant SQLTable::FieldGet(int column) const
{
    const QVariant value = SQLSelect::FieldGet(column);
    const DataField* field = dataField(column);
    if (!field || value.isNull())
        return value;
    switch (field->FieldSpec().type().unicode()) {
    case 'L':
        if (value.typeId() == QMetaType::Bool)
            return value;
        // A logical may arrive as text: "1" gives true, "0" gives false, and text that is not an
        // integer counts as 0.
        if (value.typeId() == QMetaType::QString)
            return QVariant(value.toString().trimmed().toInt() != 0);
        return QVariant(value.toLongLong() != 0);
    case 'N':
        // Only numbers delivered as text are converted and rounded; real numeric values are passed
        // on as read.
        return value.typeId() == QMetaType::QString ? roundedNumber(value, field->FieldSpec().decimals()) : value;
    case 'C':
    case 'M':
        return value.toString();
    default:
        return value;
    }
}

// The counterpart of FieldGet: converts to the stored form before the value enters the buffer.
// Null goes through unconverted, so a column can still be set to NULL instead of 0 or an empty
// text.
bool SQLTable::FieldPut(int column, const QVariant& value)
{
    const DataField* field = dataField(column);
    if (!field || value.isNull())
        return SQLSelect::FieldPut(column, value);
    switch (field->FieldSpec().type().unicode()) {
    case 'L':
        // Logicals are stored as the numbers 1 and 0, the form that FieldGet turns back into bool.
        return SQLSelect::FieldPut(column, QVariant(qint64(value.toBool() ? 1 : 0)));
    case 'N':
        // SQLite keeps whatever it is given: the column's decimals are kept here.
        return SQLSelect::FieldPut(column, roundedNumber(value, field->FieldSpec().decimals()));
    case 'C':
    case 'M':
        // A date put into a text column takes the form of DATE2SQL rather than Qt's own date text.
        if (value.typeId() == QMetaType::QDate)
            return SQLSelect::FieldPut(column, DATE2SQL(value.toDate()));
        return SQLSelect::FieldPut(column, value.toString());
    default:
        return SQLSelect::FieldPut(column, value);
    }
}

bool SQLTable::CHANGED()
{
    // The qualified call goes past the override above, so the buffer is compared as it is held,
    // without the conversion to field types.
    for (int i = 1; i <= FCount(); ++i)
        if (!sqlValuesEqual(SQLSelect::FieldGet(i), GetData(i)))
            MSGBOX(QVariant(QStringLiteral("AHA!")));
    return false;
}

// Checks the changed text columns in order and stops at the first one that is too long. Since the
// check comes before SQLSelect::Update(), a refusal sends nothing, not even the columns that would
// have fitted.
bool SQLTable::Update()
{
    if (!Found() || !connection())
        return SQLSelect::Update();
    // PostgreSQL refuses a text longer than its column and fails the whole
    // write; SQLite would keep it whole. Both are refused here, before anything
    // is sent, with the column named.
    const QVector<bool>& changed = changedColumns();
    for (int i = 0; i < changed.size(); ++i) {
        const QVariant value = SQLSelect::FieldGet(i + 1);
        if (!changed[i] || value.typeId() != QMetaType::QString)
            continue;
        // Read only once a changed text value turns up and then kept in the object, so that
        // further updates need no new catalogue query.
        if (!m_catalogue)
            m_catalogue = SqlDialect::forConnection(*connection()).keptTableColumns(*connection(), m_table);
        const auto column = std::find_if(m_catalogue->begin(), m_catalogue->end(), [&](const SqlColumnInfo& info) {
            return info.name.compare(FieldName(i + 1), Qt::CaseInsensitive) == 0;
        });
        // Only character types with a known length have a limit to check; TEXT columns and columns
        // not found in the catalogue are left to the server.
        if (column == m_catalogue->end() || !column->typeName.contains(QLatin1String("CHAR")) || column->length <= 0)
            continue;
        // The servers count characters, not UTF-16 units.
        if (value.toString().toUcs4().size() <= column->length)
            continue;
        // Named as the program names it (PostgreSQL reports names in lower case).
        const DataField* field = dataField(i + 1);
        const QString name = field ? plainName(field->Name()) : FieldName(i + 1);
        const QString limit = QString::number(column->length);
        // The write result is set along with the error, so a caller that looks at either one sees
        // that the update was refused.
        setWriteResult(odbc::WriteResult::Refused);
        setFailure(odbc::Error::local(
                       QStringLiteral("22001"),
                       GLT({QStringLiteral("Το κείμενο του πεδίου \"%1\" είναι μεγαλύτερο από %2 χαρακτήρες.")
                                .arg(name, limit),
                            QStringLiteral("The text of the column \"%1\" is longer than %2 characters.")
                                .arg(name, limit),
                            QStringLiteral("\"%1\" sütununun metni %2 karakterden uzun.").arg(name, limit)})),
                   QString());
        return false;
    }
    return SQLSelect::Update();
}

VELTOSQLTABLE::VELTOSQLTABLE() : SQLTable(nullptr) {}

// Starts the record of columns afresh, so calling it again does not list them twice. It returns
// nothing: the table class asks Status() before it binds columns, as in the example in the header.
void VELTOSQLTABLE::INIT(const QString& table, const QStringList& columns, odbc::Connection* connection)
{
    setNullAsBlank(true);
    LRETAINSCROLLUPDATETYPEONDELETE = false;
    VELTOFCOUNT = 0;
    VELTODBSTRUCT.clear();
    // The application connection itself must stay open, as the table is opened on it just below
    // and other tables use it too.
    if (connection && connection != appSqlConnection())
        connection->close();
    open(table, columns, appSqlConnection());
}

// Moving back from the end goes to the last row first, which counts as one step: SKIP(-3) at Eof()
// runs GoBottom() and then SKIP(-2).
bool VELTOSQLTABLE::SKIP(qint64 rows)
{
    if (rows < 0 && Eof()) {
        // The listeners are asked before anything moves, and a refusal leaves the position as it
        // is.
        if (!Notify(odbc::NOTIFYINTENTTOMOVE))
            return false;
        // The inner moves would each send their own notices; holding them back leaves the single
        // record change sent after ResetNotification().
        SuspendNotification();
        GoBottom();
        bool result = false;
        if (rows < -1)
            result = SKIP(rows + 1);
        ResetNotification();
        Notify(odbc::NOTIFYRECORDCHANGE, rows);
        return result;
    }
    // A skip that stops short still counts as a move when the record number changed, even if
    // Skip() itself returned false.
    const qint64 before = RECNO();
    const bool moved = SQLTable::Skip(rows);
    return moved || RECNO() != before;
}

qint64 VELTOSQLTABLE::RECNO() const
{
    return RecNo();
}

// INIT resets the flag to false, so a table class that wants it on must set it after INIT.
bool VELTOSQLTABLE::VELTOSQLDELETE()
{
    return SQLSelect::VELTOSQLDELETE(LRETAINSCROLLUPDATETYPEONDELETE);
}

// The position counts the recorded bindings in the order they were made, not the column positions
// passed to SETDATAFIELD.
QString VELTOSQLTABLE::VELTOFIELDNAME(int position) const
{
    if (position < 1 || position > VELTODBSTRUCT.size())
        return {};
    return VELTODBSTRUCT[position - 1].value(0).toString();
}

// During construction typeid gives the class whose constructor is running, so a binding made in
// DOCTOR() reports "DOCTOR". Any namespace in front is cut off; if demangling fails, the raw type
// name is used.
QString VELTOSQLTABLE::className() const
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(typeid(*this).name());
    // __cxa_demangle allocates the text with malloc, so it is released with free, which also
    // accepts the null pointer of a failed call.
    std::free(demangled);
    return name.section(QStringLiteral("::"), -1);
}

void VELTOSQLTABLE::SETDATAFIELD(int position, const DataField& field)
{
    bind(position, field, true);
}

void VELTOSQLTABLE::SETDATAFIELD_NOQUIT(int position, const DataField& field)
{
    bind(position, field, false);
}

void VELTOSQLTABLE::bind(int position, const DataField& field, bool quitOnMissing)
{
    const FIELDSPEC& spec = field.FieldSpec();
    // Recorded before binding, so the structure check lists a column that fails.
    VELTODBSTRUCT.append(QVariantList{plainName(field.Name()), QString(spec.type()), spec.length(), spec.decimals(),
                                      QString()});
    ++VELTOFCOUNT;
    // With reports off the structure check gets its object without messages; the failed column is
    // already in VELTODBSTRUCT and is listed from there.
    if (SetDataField(position, field) || !SQLColumnReportOn)
        return;
    const odbc::Error& error = ErrInfo();
    if (error.isEmpty())
        return;
    const QString title = GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή");
    const QString state = error.state();
    // S0022 is the ODBC 2 code for a column not found, 42S22 the ODBC 3 one.
    if (state == QLatin1String("S0022") || state == QLatin1String("42S22")) {
        // The column is named from the binding, not read out of the server's message.
        const QString column = plainName(field.Name());
        const QString line = GLFORCEENGLISH ? QStringLiteral("The column \"%1\" is missing from table \"%2\"").arg(column, className())
                                        : QStringLiteral("Η κολώνα \"%1\" λείπει από τον πίνακα \"%2\"").arg(column, className());
        if (!quitOnMissing) {
            MSGBOX(title, line, QStringLiteral("*"), QStringLiteral("O"), 1, true);
            return;
        }
        const QString question = GLFORCEENGLISH ? QStringLiteral("Do you wish to check all the tables ?")
                                            : QStringLiteral("Θέλετε να γίνει έλεγχος όλων των πινάκων ;");
        const QVariant yes = MSGBOX(title, line + CR + question, QStringLiteral("*"), QStringLiteral("YN"), 1, true);
        if (yes.toBool() && g_checkTables)
            g_checkTables();
        // The texts above are built before this point, because error refers to the object's own
        // status, which is cleared here.
        clearStatus();
        // The program cannot work on this database; what the other windows
        // hold may still be saved before it ends.
        endProgramAfterCloseQuestions(
            GLT({QStringLiteral("Η βάση δεδομένων δεν έχει όλες τις κολώνες που χρειάζεται το πρόγραμμα. Το "
                                "πρόγραμμα θα τερματιστεί μόλις κλείσουν τα παράθυρα που μένουν ανοιχτά."),
                 QStringLiteral("The database lacks columns the program needs. The program will end as soon as "
                                "the windows left open are closed."),
                 QStringLiteral("Veritabanında programın gerek duyduğu sütunlar eksik. Açık kalan pencereler "
                                "kapanır kapanmaz program sona erecek.")}));
        return;
    }
    // Any other error is shown in full and the program goes on, whichever of the two SETDATAFIELD
    // forms was called.
    MSGBOX(title,
           QStringLiteral("SQLState : ") + state + CR + QStringLiteral("NativeError: ") +
               QString::number(error.nativeError()) + CR + QStringLiteral("ReturnCode : ") +
               QString::number(error.returnCode) + CR + QStringLiteral("ErrorMessage : ") + error.message(),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

// VELTOSQLTABLE is registered with SQLTable as its base, so the check, which looks for classes
// directly below VELTOSQLTABLE, does not take the base class itself for a table.
TOLVARIN_REGISTER_ABSTRACT_CLASS(SQLTable, SQLSelect)
TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLTABLE, SQLTable)
