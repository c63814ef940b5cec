// Lays a report out from its definition, its rows and its variables: onto a
// paged device (PDF writer or printer), page after page, or into a
// QTextDocument for the editable and exported forms.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <memory>

#include "platform/report/ReportDefinition.h"

class QPagedPaintDevice;
class QTextDocument;

namespace report {

// The rows a report shows: column names and one value list per row.
struct ReportData {
    QStringList columns;
    QVector<QVariantList> rows;
};

class ReportRenderer {
public:
    // Variable names are compared ignoring case.
    ReportRenderer(const ReportDefinition& definition, const ReportData& data, const QVariantMap& variables);

    // Paints every page on the device, whose first page is open; starts each
    // further page itself. The number of pages, or 0 with `error` set when a
    // expression could not be evaluated.
    int paint(QPagedPaintDevice& device, QString* error);
    // The same content as one flowing document (no page header or footer repeats).
    std::unique_ptr<QTextDocument> document(QString* error);

private:
    QVariant value(const Expression& expr, int row, int page, QString* error) const;
    QString text(const Expression& expr, int row, int page, QString* error) const;
    bool shown(const ReportLine& line, int row, int page, QString* error) const;

    const ReportDefinition& m_def;
    const ReportData& m_data;
    QHash<QString, int> m_columnIndex;
    QHash<QString, QVariant> m_variables;
};

} // namespace report
