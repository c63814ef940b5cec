/*
 * Inserts one row for a patient into a table described by the model. The definition supplies the
 * table name, the date and doctor columns and the key column; values travel as bound parameters,
 * and the dialect object runs the insert and returns the new key. The short overload only adds the
 * application connection.
 */
#include "model/FollowUpRows.h"

#include "model/TableDefs.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"

namespace {

// The date and doctor columns of a patient's table: the first date column and
// the first code column after ACode (4: CDoctor, ExDoctor, ...; DoctorID).
struct PatientColumns {
    QString date;
    QString doctor;
};

std::optional<PatientColumns> patientColumnsOf(const TableDef& table)
{
    // ACode has to stand after the first column; a position of 1 or less turns the table down.
    if (table.position(QStringLiteral("ACode")) <= 1)
        return std::nullopt; // not a table of the patient's rows
    PatientColumns columns;
    for (const ColumnDef& column : table.columns) {
        const QString name = QLatin1String(column.name);
        // The isEmpty() tests keep the first match, so later date or doctor columns are ignored; a
        // table without one leaves the name empty and the insert omits it.
        if (columns.date.isEmpty() && column.isDate())
            columns.date = name;
        if (columns.doctor.isEmpty() && name.contains(QLatin1String("Doctor"), Qt::CaseInsensitive))
            columns.doctor = name;
    }
    return columns;
}

} // namespace

qint64 insertPatientRow(odbc::Connection& connection, const QString& table, qint64 patient, const QDate& date,
                        qint64 doctor)
{
    const TableDef* def = findModelTable(table);
    const std::optional<PatientColumns> columns = def ? patientColumnsOf(*def) : std::nullopt;
    if (!columns) {
        connection.noteError(odbc::Error::local(QStringLiteral("42S02"),
                                                QStringLiteral("not a table of the patient's rows: ") + table));
        return -1;
    }
    // Names come from the model's own definitions, values go in bound.
    QStringList names{QStringLiteral("ACode")};
    // names and values grow in pairs, as the markers are bound by position.
    QVariantList values{patient};
    if (date.isValid() && !columns->date.isEmpty()) {
        names << columns->date;
        values << odbc::dateText(date);
    }
    if (doctor != 0 && !columns->doctor.isEmpty()) {
        names << columns->doctor;
        values << doctor;
    }
    // One marker per name: patient and date without doctor give two names and VALUES( ?, ? ).
    const QString insert = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES( %3 )")
                               .arg(QLatin1String(def->sqlName), names.join(QStringLiteral(", ")),
                                    QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    return SqlDialect::forConnection(connection).insertReturningKey(connection, insert, values, def->keyColumn());
}

qint64 insertPatientRow(const QString& table, qint64 patient, const QDate& date, qint64 doctor)
{
    odbc::Connection* connection = appSqlConnection();
    // Without a connection the result is -1 too, with no lastError() to read.
    return connection ? insertPatientRow(*connection, table, patient, date, doctor) : -1;
}
