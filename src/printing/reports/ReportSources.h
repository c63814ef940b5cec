// Where a report's rows come from: the open SQL connection (the report's own
// SELECT with the caller's condition and order), a DBF table with a filter of
// the report language, or an in-memory table.
#pragma once

#include <QString>
#include <memory>

#include "platform/report/ReportRenderer.h"

class SQLSelect;

namespace reportsources {

// The report's statement with " WHERE condition" (or " AND (condition)" when
// it has its own WHERE) and " ORDER BY order" added. The condition and order
// are statement texts the program built (values through ASSQLSTRING).
QString sqlStatement(const QString& select, const QString& condition, const QString& order);
// The rows of such a statement, run on the application connection, read a
// number at a time, so a preview shows its first pages while the rest come.
class SqlRows {
public:
    explicit SqlRows(const QString& statement);
    ~SqlRows();
    // Runs the statement and takes its column names into `out`; a failure is
    // reported by the SQL layer.
    bool open(report::ReportData* out);
    // Appends up to `count` more rows to `out`; false once none is left.
    bool read(report::ReportData* out, int count);
    bool atEnd() const;
    void close();

private:
    std::unique_ptr<SQLSelect> m_select;
};
// Every record of the table that is not deleted and passes the filter (an
// expression of the report language over the record's fields; empty: all), in
// the order of the tag `order` (empty: record order).
bool readDbf(const QString& path, const QString& filter, report::ReportData* out, QString* error,
             const QString& order = QString());

} // namespace reportsources
