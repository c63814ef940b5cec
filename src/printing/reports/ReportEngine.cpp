/*
 * Runs one report from its definition to a preview, a printer, a PDF or document file, or an
 * export. The caller loads the definition, binds tables, variables and attributes, checks IsValid,
 * calls Connect2Source and then one output method. In-memory and DBF rows are complete before
 * output starts, while SQL rows stay behind an open statement. The preview pulls those in batches
 * as it needs them; printing and exporting read them all first. The rows gather in m_data, which
 * all outputs share.
 */
#include "printing/reports/ReportEngine.h"

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/UserOutputs.h"
#include "printing/reports/PdfPrinter.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportPreview.h"
#include "printing/reports/ReportSources.h"

namespace {

// Plain paragraphs as RTF; characters past ASCII as \uN? escapes.
QByteArray rtfText(const QString& text)
{
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs18\n";
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        for (const QChar c : line) {
            const ushort u = c.unicode();
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                out += '\\' + QByteArray(1, char(u));
            else if (c == QLatin1Char('\t'))
                out += "\\tab ";
            else if (u < 128)
                out += char(u);
            else
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
        out += "\\par\n";
    }
    return out + "}";
}

} // namespace

RP3REPORT::RP3REPORT() = default;

// Defined here because the header only forward-declares SqlRows, and unique_ptr needs the complete
// type to delete it.
RP3REPORT::~RP3REPORT() = default;

bool RP3REPORT::LoadReport(const QString& path)
{
    m_loaded = report::loadDefinition(path, &m_definition, &m_error);
    return m_loaded;
}

void RP3REPORT::SetSectionStringAttribute(int, int, const QString&)
{
    // Sections are laid out by the definition itself; no caller of this
    // edition passes any.
}

void RP3REPORT::SetTableStringAttribute(int table, const QString& name, int code, const QString& text)
{
    // The first name bound fixes the table; attributes for a different number or name are dropped
    // without an error.
    if (m_tableName.isEmpty()) {
        m_tableNumber = table;
        m_tableName = name;
    }
    // The report reads one table: the first one bound.
    if (table == m_tableNumber && name == m_tableName)
        m_tableAttributes.insert(code, text);
}

void RP3REPORT::SetTableIntAttribute(int table, const QString& name, int code, int value)
{
    // Has no first-table rule of its own, so the table must have been bound by a string attribute
    // or SetMemoryTable before.
    if (table == m_tableNumber && name == m_tableName)
        m_tableIntAttributes.insert(code, value);
}

void RP3REPORT::SetVariableValue(int, const QString& name, const QVariant& value)
{
    m_variables.insert(name, value);
}

void RP3REPORT::SetMemoryTable(int table, const QString& name, const report::ReportData& data)
{
    // Takes the place of a table bound earlier. With m_memory set, Connect2Source returns at once
    // and no DBF file or statement is read.
    m_tableNumber = table;
    m_tableName = name;
    m_memory = true;
    m_data = data;
}

bool RP3REPORT::IsValid()
{
    if (!m_loaded)
        return false;
    // Memory rows or a DBF file (1007) supply the data themselves, so the definition need not list
    // the table.
    if (m_memory || m_tableAttributes.contains(1007))
        return true;
    if (m_tableName.isEmpty())
        return !m_definition.tables.isEmpty();
    if (m_definition.table(m_tableNumber, m_tableName))
        return true;
    m_error = QStringLiteral("the report has no table %1 %2").arg(m_tableNumber).arg(m_tableName);
    return false;
}

void RP3REPORT::SetReportStringAttribute(int code, const QString& text)
{
    m_reportAttributes.insert(code, text);
}

void RP3REPORT::SetReportIntAttribute(int code, int value)
{
    // Kept as decimal text beside the string attributes: one code has one value, and the later
    // call wins.
    m_reportAttributes.insert(code, QString::number(value));
}

bool RP3REPORT::Connect2Source()
{
    if (!m_loaded)
        return false;
    if (m_memory)
        return true;
    // A DBF file takes precedence over the definition's SQL statement.
    if (m_tableAttributes.contains(1007))
        return reportsources::readDbf(m_tableAttributes.value(1007), m_tableAttributes.value(1002), &m_data,
                                      &m_error, m_tableAttributes.value(1004));
    // first() needs a non-empty list. IsValid checks that when no table is bound, so it must be
    // called before this method.
    const report::ReportTable* table = m_tableName.isEmpty() ? &m_definition.tables.first()
                                                             : m_definition.table(m_tableNumber, m_tableName);
    if (!table)
        return false;
    // The statement runs now; its rows are read as the output needs them.
    m_sqlRows = std::make_unique<reportsources::SqlRows>(reportsources::sqlStatement(
        table->select, m_tableAttributes.value(2004), m_tableAttributes.value(2008)));
    return m_sqlRows->open(&m_data);
}

void RP3REPORT::readAllRows()
{
    // A null m_sqlRows means nothing is left to fetch: memory or DBF data, or a statement already
    // read to its end. This makes repeated calls harmless.
    if (!m_sqlRows)
        return;
    // Each pass asks for up to 4096 rows and adds to m_data; the read itself is the loop
    // condition, so the body stays empty.
    while (m_sqlRows->read(&m_data, 4096)) {
    }
    m_sqlRows->close();
    m_sqlRows.reset();
}

int RP3REPORT::renderTo(QPagedPaintDevice& device)
{
    // The rows must be complete before painting, as this path gives the renderer no way to fetch
    // more.
    readAllRows();
    device.setPageOrientation(m_definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    report::ReportRenderer renderer(m_definition, m_data, m_variables);
    // Callers take 0 pages as failure.
    m_pages = renderer.paint(device, &m_error);
    return m_pages;
}

bool RP3REPORT::PreviewReport()
{
    // Serves as the page layout for the preview; the printer for paper is chosen later, in
    // printFromPreview.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(m_definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    report::ReportRenderer renderer(m_definition, m_data, m_variables);
    if (!renderer.begin(printer, &m_error))
        return false;
    ReportPreviewDialog preview(
        ParentWindowHandle, renderer, printer,
        [this](int count) {
            // Asked by the preview for up to count more rows. At the end, or when a read fails,
            // the statement is closed and dropped, so later requests return false at once.
            if (m_sqlRows && m_sqlRows->read(&m_data, count))
                return true;
            if (m_sqlRows)
                m_sqlRows->close();
            m_sqlRows.reset();
            return false;
        },
        [this](QWidget* owner) { printFromPreview(owner); });
    // The caption joins a title and a destination that begins with a blank:
    // the window shows its words one blank apart.
    preview.setWindowTitle(PreviewCaption.simplified());
    runModal(preview);
    m_pages = preview.pageCount();
    if (!preview.errorText().isEmpty()) {
        m_error = preview.errorText();
        return false;
    }
    // Shown, and closed by the user or by the end of the session.
    return true;
}

void RP3REPORT::printFromPreview(QWidget* owner)
{
    // Left empty, so the printer dialog starts on the system default. Cancelling it returns to the
    // preview without a message.
    QString name;
    if (!VELTOCHOOSEPRINTER(name, owner))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(PrintCaption);
    // The validity test comes first, so an unusable printer is not painted on. renderTo reads the
    // rows the preview has not fetched yet; the preview's next request then finds no statement and
    // ends.
    if (!printer.isValid() || renderTo(printer) == 0)
        MSGBOX(GLT({QString::fromUtf8("Η εκτύπωση δεν ολοκληρώθηκε."), QStringLiteral("Nothing was printed."),
                    QStringLiteral("Hiçbir şey yazdırılmadı.")}) +
               (m_error.isEmpty() ? QString() : QStringLiteral("\r") + m_error));
}

bool RP3REPORT::PrintReport()
{
    const QString name = m_reportAttributes.value(11027);
    // Compared before a QPrinter is made, because this name selects the engine's own file output.
    // An empty name falls through to the system default printer.
    if (name == QLatin1String(PDF_PRINTER_NAME))
        return printToPdfPrinter();
    QPrinter printer(QPrinter::HighResolution);
    if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setDocName(PrintCaption);
    if (!printer.isValid()) {
        m_error = QStringLiteral("printer \"%1\" is not available").arg(name);
        return false;
    }
    return renderTo(printer) > 0;
}

bool RP3REPORT::printToPdfPrinter()
{
    // Taken before anything is checked, so a job that fails also uses up its settings and the next
    // one must write them again.
    const QMap<QString, QString> job = VELTOPDFPRINTERSETTINGS::takeNextJob();
    const QString output = job.value(QStringLiteral("Output"));
    if (output.isEmpty()) {
        m_error = QStringLiteral("the PDF printer has no output file");
        return false;
    }
    bool made = false;
    // Only "docwrite" makes an OpenDocument file; any other device, or none, makes a PDF.
    if (job.value(QStringLiteral("Device")) == QLatin1String("docwrite")) {
        made = writeDocument(output, "odf");
    } else {
        QPdfWriter writer(output);
        // The title as a document's metadata reads it: one blank between words.
        writer.setTitle(PrintCaption.simplified());
        writer.setCreator(QStringLiteral("Tolvarin"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Set before painting, since it fixes the device's pixel grid: the 210 mm width of A4 is
        // about 2480 pixels at 300 per inch.
        writer.setResolution(300);
        made = renderTo(writer) > 0;
    }
    // The PDF writer has gone out of scope here, so the file is finished before it is measured. A
    // missing file has size 0 and fails like an empty one.
    made = made && QFile(output).size() > 0;
    if (made && job.value(QStringLiteral("ShowPDF")) == QLatin1String("yes"))
        useroutputs::show(output);
    return made;
}

bool RP3REPORT::writeDocument(const QString& file, const QByteArray& format)
{
    readAllRows();
    report::ReportRenderer renderer(m_definition, m_data, m_variables);
    const std::unique_ptr<QTextDocument> doc = renderer.document(&m_error);
    // Failure is judged by the error text, not by the returned pointer.
    if (!m_error.isEmpty())
        return false;
    // Both formats are built from the document's plain text, so fonts and tables are lost; HTML
    // and OpenDocument go through Qt's writer below.
    if (format == "rtf" || format == "plaintext") {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = out.errorString();
            return false;
        }
        const QByteArray bytes = format == "rtf" ? rtfText(doc->toPlainText()) : doc->toPlainText().toUtf8();
        // A short write counts as failure.
        return out.write(bytes) == bytes.size();
    }
    QTextDocumentWriter writer(file, format);
    if (!writer.write(doc.get())) {
        m_error = writer.device() ? writer.device()->errorString() : QStringLiteral("cannot write %1").arg(file);
        return false;
    }
    return true;
}

bool RP3REPORT::ExportReport()
{
    const QString file = m_reportAttributes.value(11007);
    const QString format = m_reportAttributes.value(11036);
    if (file.isEmpty()) {
        m_error = QStringLiteral("no export file");
        return false;
    }
    // Format names must match exactly, including case: "rtf" ends in the error below.
    if (format == QLatin1String("Rtf"))
        return writeDocument(file, "rtf");
    if (format == QLatin1String("Ascii"))
        return writeDocument(file, "plaintext");
    if (format == QLatin1String("Html"))
        return writeDocument(file, "HTML");
    m_error = QStringLiteral("no export format");
    return false;
}

void RP3REPORT::Close()
{
    // Drops the statement, rows and variables. Clearing m_loaded makes IsValid and Connect2Source
    // refuse until a new LoadReport. The error text and page count stay, so lastError() and
    // pagesPrinted() still answer; table bindings and attributes stay too.
    m_sqlRows.reset();
    m_loaded = false;
    m_data = {};
    m_variables.clear();
}
