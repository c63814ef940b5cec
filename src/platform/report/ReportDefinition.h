// A report definition: our own file format (JSON), one file per report name
// (resources/reports/_Asthen01.Rpt ...). It names the tables the report reads,
// the page's header and footer lines, the columns of the detail rows, an
// optional grouping and the closing lines; every shown value is an expression
// of the report language (ReportExpression.h).
//
// {
//   "title": "\"Patients\"",               the first header line, large and bold
//   "orientation": "portrait" | "landscape",
//   "fontSize": 9,
//   "tables": [{"number": 1, "name": "TOLVARIN", "select": "SELECT ... FROM Asthen"}],
//   "header": [{"expr": "cConditionTitle", "when": "...", "align": "left", "bold": false}],
//   "columns": [{"caption": "Code", "expr": "ACode", "width": 8, "align": "right"}],
//   "detail": [{"expr": "\"Notes: \" + Notes", "when": "lShowNotes"}],   lines under each row
//   "group": {"expr": "ADate", "header": "DTOC(ADate)"},
//   "footer": [{"expr": "iFooter"}, {"expr": "\"Page \" + STR(PAGENO(), 3)", "align": "right"}],
//   "summary": [{"expr": "\"Rows: \" + STR(RECCOUNT(), 6)"}]
// }
//
// A table's "select" is the report's own statement: the runner may only add
// the caller's condition and order to it. It is one SELECT (no ";", no
// comment, no INTO), else the definition is refused; so is a word that
// "orientation" or "align" does not take (absent or empty: the first one).
#pragma once

#include <QList>
#include <QString>

#include "platform/report/ReportExpression.h"

namespace report {

struct ReportLine {
    Expression expr;
    Expression when; // empty: always
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
};

struct ReportColumn {
    QString caption;
    Expression expr;
    double width = 10; // relative, in characters
    Qt::Alignment align = Qt::AlignLeft;
};

struct ReportTable {
    int number = 1;
    QString name;
    QString select;
};

struct ReportDefinition {
    QString name;
    Expression title;
    bool landscape = false;
    int fontSize = 9;
    QList<ReportTable> tables;
    QList<ReportLine> header;
    QList<ReportColumn> columns;
    QList<ReportLine> detail; // printed under each row's columns, indented
    Expression groupExpr;
    Expression groupHeader;
    QList<ReportLine> footer;
    QList<ReportLine> summary;

    // The table of that number and name (name compared ignoring case); null when none.
    const ReportTable* table(int number, const QString& name) const;
};

// Reads a definition; false with the reason (bad JSON, a bad expression and
// where) in `error`.
bool parseDefinition(const QByteArray& json, const QString& name, ReportDefinition* out, QString* error);
bool loadDefinition(const QString& path, ReportDefinition* out, QString* error);

} // namespace report
