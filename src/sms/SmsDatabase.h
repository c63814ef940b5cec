// Statements of the SMS windows on the application connection, every value
// bound as a parameter. A failure is reported once (or ends the program after
// a lost connection) and answered with false / nothing.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace smsdb {

// Runs one statement; outside a transaction its work is ended at once.
// `rows` receives the rows it changed.
bool run(const QString& sql, const QVariantList& params = {}, qint64* rows = nullptr);
// The rows of a query (every column of each row).
std::optional<QList<QVariantList>> rows(const QString& sql, const QVariantList& params = {});
// The first column of the first row; the empty value when there is no row.
QVariant value(const QString& sql, const QVariantList& params = {});
// An INSERT whose new key the server gives; -1 after the report.
qint64 insert(const QString& sql, const QVariantList& params, const QString& keyColumn);
// Runs `work` in one transaction: committed when it answers true (and the
// commit succeeds), rolled back otherwise.
bool transaction(const std::function<bool()>& work);

} // namespace smsdb
