// The two report runners: one report definition over SQL tables
// (VELTOSQLEXECUTEREPORT) or DBF tables (VELTOEXECUTEREPORT), sent to one
// destination. Both take the request, the tables, the variables and the
// sections as lists (an absent list is std::nullopt):
//   request  {owner (QWidget* in a QVariant), report file, destination code,
//             caption, message, preview modal, export file[, number | , , printer]}
//   SQL table {number, name, data source, user, password, order, condition, text[, text]}
//   DBF table {number, alias, file, index, order, driver, text, text, filter[, number]}
//   variable {number, name, value}; section {number, text, text, text, text}
// The result is true only when the output was made: a cancelled printer
// choice, an empty output or a missing PDF give false. The caller's lists are
// never changed.
#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

#include "platform/report/ReportRenderer.h"

// Destination codes.
enum ReportDestination {
    DEST_SCREEN = 1,
    DEST_PRINTER = 2,
    DEST_LABELS = 3,
    DEST_DOC = 6,
    DEST_PDF = 10,
    DEST_PDF_EMAIL = 11,
    DEST_NAMED_PRINTER = 999,
};

using ReportList = std::optional<QVariantList>;

bool VELTOSQLEXECUTEREPORT(const ReportList& request, const ReportList& tables = std::nullopt,
                           const ReportList& variables = std::nullopt, const ReportList& sections = std::nullopt);
bool VELTOEXECUTEREPORT(const ReportList& request, const ReportList& tables = std::nullopt,
                        const ReportList& variables = std::nullopt, const ReportList& sections = std::nullopt);
// The same run over an in-memory table, bound as the report's table 1.
bool executeMemoryReport(const ReportList& request, const report::ReportData& data,
                         const ReportList& variables = std::nullopt);

// The report switches every run passes ("lShowLogo", "iFooter", "lShowImage").
inline bool AppShowLogo = false;
inline bool AppShowImage = false;

namespace reportrunner {
// The folder report definitions are read from (the program's own, ":/reports/").
QString reportFolder();
void setReportFolder(const QString& folder); // empty: the program's own again
// The file the last PDF or document run wrote (for the caller and tests).
QString lastOutputFile();
} // namespace reportrunner
