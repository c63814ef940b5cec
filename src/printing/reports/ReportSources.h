// Where a report's rows come from: the open SQL connection (the report's own
// SELECT with the caller's condition and order), a DBF table with a filter of
// the report language, or an in-memory table.
#pragma once

#include <QString>

#include "platform/report/ReportRenderer.h"

namespace reportsources {

// The report's statement with " WHERE condition" (or " AND (condition)" when
// it has its own WHERE) and " ORDER BY order" added. The condition and order
// are statement texts the program built (values through ASSQLSTRING).
QString sqlStatement(const QString& select, const QString& condition, const QString& order);
// Runs it on the application connection; a failure is reported by the SQL layer.
bool readSql(const QString& statement, report::ReportData* out);
// Every record of the table that is not deleted and passes the filter (an
// expression of the report language over the record's fields; empty: all), in
// the order of the tag `order` (empty: record order).
bool readDbf(const QString& path, const QString& filter, report::ReportData* out, QString* error,
             const QString& order = QString());

} // namespace reportsources
