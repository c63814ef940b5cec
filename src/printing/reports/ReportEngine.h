// The report engine (RP3REPORT): loads one report definition, takes the
// table, variable and section attributes a runner binds, reads the rows and
// sends the report to the preview, a printer, the PDF printer or an export
// file. One object serves one run.
//
// Table attributes: SQL 2000 data source, 2013 user, 2001 password (the rows
// always come through the program's open connection: these three are not used
// to log in), 2008 order, 2004 condition, 2010 and 3000 kept; DBF 1001
// driver, 1007 file, 1003 index, 1004 order, 1005 and 1008 kept, 1002 filter.
// Report attributes: 10011 program folder, 11027 printer, 11007 export file,
// 11036 export format ("Rtf", "Ascii", "Html"), 11006 and 11008 export texts,
// 11029 and 11002 kept.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "platform/report/ReportRenderer.h"

class QPagedPaintDevice;

namespace reportsources {
class SqlRows;
}

class RP3REPORT {
public:
    RP3REPORT();
    ~RP3REPORT();

    QPointer<QWidget> ParentWindowHandle;
    QString PreviewCaption;
    bool PreviewModal = true;
    QString PrintCaption;
    QString PrintMessage;

    bool LoadReport(const QString& path);
    void SetSectionStringAttribute(int section, int code, const QString& text);
    void SetTableStringAttribute(int table, const QString& name, int code, const QString& text);
    void SetTableIntAttribute(int table, const QString& name, int code, int value);
    void SetVariableValue(int number, const QString& name, const QVariant& value);
    // An in-memory table as the rows of the report's table `name`.
    void SetMemoryTable(int table, const QString& name, const report::ReportData& data);
    bool IsValid();
    void SetReportStringAttribute(int code, const QString& text);
    void SetReportIntAttribute(int code, int value);
    bool Connect2Source();

    // The output calls; false (with lastError()) when nothing was produced.
    // The preview shows its first pages while the rows still come
    // (printing/reports/ReportPreview.h).
    bool PreviewReport();
    bool PrintReport();
    bool ExportReport();
    void Close();

    QString lastError() const { return m_error; }
    int pagesPrinted() const { return m_pages; }
    const report::ReportData& data() const { return m_data; }
    QString tableAttribute(int code) const { return m_tableAttributes.value(code); }
    QString reportAttribute(int code) const { return m_reportAttributes.value(code); }

    // Renders the loaded report onto a device (first page open); pages made.
    int renderTo(QPagedPaintDevice& device);

private:
    bool printToPdfPrinter();
    // The rows of the report's statement not read yet.
    void readAllRows();
    void printFromPreview(QWidget* owner);
    bool writeDocument(const QString& file, const QByteArray& format);

    bool m_loaded = false;
    report::ReportDefinition m_definition;
    QString m_tableName;
    int m_tableNumber = 0;
    QHash<int, QString> m_tableAttributes;
    QHash<int, int> m_tableIntAttributes;
    QHash<int, QString> m_reportAttributes;
    QVariantMap m_variables;
    bool m_memory = false;
    report::ReportData m_data;
    std::unique_ptr<reportsources::SqlRows> m_sqlRows;
    QString m_error;
    int m_pages = 0;
};
