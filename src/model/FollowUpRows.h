// New rows of the patient's tables (appointments, documents and the seven
// follow-up tables): inserted with the patient's code, date and doctor, the
// key taken from the insert itself on the same connection, never from the
// highest key of the table (two workstations would swap their rows).
#pragma once

#include <QDate>
#include <QString>

namespace odbc {
class Connection;
}

// The new row's key, or -1 when the insert failed (the connection's lastError()
// says why). `table` is a model table of the patient's (Ajenda, Documents,
// Cure, Exetas, Klpict, Nefro, Neuro, Oftalm, Agia); an empty date or a doctor
// of 0 leaves that column to its default. Does not commit.
qint64 insertPatientRow(odbc::Connection& connection, const QString& table, qint64 patient,
                        const QDate& date = QDate(), qint64 doctor = 0);
// The same on the application connection.
qint64 insertPatientRow(const QString& table, qint64 patient, const QDate& date = QDate(), qint64 doctor = 0);
