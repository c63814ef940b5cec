/*
 * Runs a report from load to output for three kinds of data: SQL tables, DBF tables and rows in
 * memory. The public functions differ only in what they hand to run(), which takes its settings
 * from lists whose entries are told by position. run() loads the report, applies sections, tables
 * and variables, checks validity, connects to the data and then prints, previews or exports by the
 * destination number. Failures show a message and close the engine, while a user's cancel returns
 * false silently. The report folder and the last output file are shared by the whole process.
 */
#include "printing/reports/ReportRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QTime>
#include <QWidget>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "core/UserOutputs.h"
#include "printing/reports/PdfPrinter.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportEngine.h"

namespace {

// Returns a reference to the one stored string, so the same call serves reading and setting; it is
// created at first use.
QString& folderOverride()
{
    static QString folder;
    return folder;
}
QString& lastOutput()
{
    static QString file;
    return file;
}

// Memory follows the Sql side wherever run() tells the two forms apart, messages included.
enum class Source { Sql, Dbf, Memory };

constexpr int kMaxFilterLength = 1000000;

QString missingParameters(const char* which)
{
    return QString::fromUtf8("Εχετε δώσει ελλειπή στοιχεία για εκτύπωση. ( %1 )").arg(QLatin1String(which));
}

// A DBF name without a folder is taken from the program's folder.
QString completedDbfPath(const QString& name)
{
    // An empty name stays empty, so that the caller skips the attribute instead of setting it to
    // the bare folder. A slash of either kind marks a name that already has its folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return name;
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Reads t[0] to t[7] without a test, so run() must have checked for at least 8 entries.
void bindSqlTable(RP3REPORT& engine, const QVariantList& t)
{
    const int number = t[0].toInt();
    const QString name = t[1].toString();
    // An empty value leaves the attribute untouched, unless `always` is given, as for 2001, where
    // an empty text is passed on too.
    const auto set = [&](int code, const QVariant& value, bool always = false) {
        const QString text = value.toString();
        if (always || !text.isEmpty())
            engine.SetTableStringAttribute(number, name, code, text);
    };
    set(2000, t[2]);
    set(2013, t[3]);
    set(2001, t[4], true);
    set(2008, t[5]);
    set(2004, t[6]);
    set(2010, t[7]);
    // The ninth entry is read only from a list of exactly nine.
    if (t.size() == 9)
        set(3000, t[8]);
}

// False when the filter is too long (after the message).
bool bindDbfTable(RP3REPORT& engine, const QVariantList& t)
{
    // Entries up to t[8] are read without a test; run() lets only lists of 9 or more come here.
    const int number = t[0].toInt();
    const QString name = t[1].toString();
    const auto set = [&](int code, const QString& text) {
        if (!text.isEmpty())
            engine.SetTableStringAttribute(number, name, code, text);
    };
    const QString driver = t[5].toString().trimmed();
    // Set in any case, with DBFCDX when the entry is empty or blank.
    engine.SetTableStringAttribute(number, name, 1001, driver.isEmpty() ? QStringLiteral("DBFCDX") : driver);
    set(1007, completedDbfPath(t[2].toString()));
    set(1003, completedDbfPath(t[3].toString()));
    set(1004, t[4].toString());
    set(1005, t[6].toString());
    set(1008, t[7].toString());
    // A string can also convert to int, so it is ruled out by type: a tenth entry of 3 is set,
    // while "3" and 0 are passed over.
    if (t.size() == 10 && t[9].typeId() != QMetaType::QString && t[9].canConvert<int>() && t[9].toInt() != 0)
        engine.SetTableIntAttribute(number, name, 1009, t[9].toInt());
    const QString filter = t[8].toString();
    // A filter of exactly 1000000 characters still passes.
    if (filter.size() > kMaxFilterLength) {
        MSGBOX(QString::fromUtf8("Το φίλτρο έχει συνολικό μήκος μεγαλύτερο απο ") + QString::number(kMaxFilterLength) +
               QString::fromUtf8(" χαρακτήρες..."));
        return false;
    }
    set(1002, filter);
    return true;
}

bool run(Source source, const ReportList& request, const ReportList& tables, const ReportList& variables,
         const ReportList& sections, const report::ReportData* memory)
{
    const bool sql = source != Source::Dbf;
    // Entries 0 to 6 are read below without further tests, so a shorter list ends here, before an
    // engine exists to be closed.
    if (!request || request->size() < 7) {
        MSGBOX(missingParameters("Report Parameters"));
        return false;
    }
    const QVariantList& r = *request;
    const QString path = reportrunner::reportFolder() + r[1].toString().trimmed();
    const int destination = r[2].toInt();
    const QString caption = r[3].toString();
    // The eighth entry counts only in a list of exactly eight and the ninth only in one of exactly
    // nine, so a number and a printer never come from the same request.
    const int number = r.size() == 8 ? r[7].toInt() : 0;
    QString printer = r.size() == 9 ? r[8].toString() : QString();

    RP3REPORT engine;
    engine.ParentWindowHandle = r[0].value<QWidget*>();
    // Shows the text, closes the engine and gives false, so that a failing step can end with
    // `return fail(...)`.
    const auto fail = [&engine](const QString& text) {
        MSGBOX(text);
        engine.Close();
        return false;
    };
    const auto twoForms = [sql](const char* greek, const char* english) {
        // The DBF runner's messages have a Greek form only.
        return sql ? greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english)) : QString::fromUtf8(greek);
    };
    if (!engine.LoadReport(path))
        return fail(twoForms("Δεν βρέθηκε το Report : ", "I can't find the report file : ") + path);

    if (sections)
        for (const QVariant& item : *sections) {
            const QVariantList s = item.toList();
            // Entry i + 1 belongs to codes[i]: a list of {2, "a", "", "b"} sets 12001 and 12010
            // for section 2. Short lists end the loop early, and with an empty one s[0] is not
            // read.
            const int codes[] = {12001, 12009, 12010, 12002};
            for (int i = 0; i < 4 && i + 1 < s.size(); ++i)
                if (!s[i + 1].toString().isEmpty())
                    engine.SetSectionStringAttribute(s[0].toInt(), codes[i], s[i + 1].toString());
        }
    if (memory)
        engine.SetMemoryTable(1, QStringLiteral("TOLVARIN"), *memory);
    if (tables)
        for (const QVariant& item : *tables) {
            const QVariantList t = item.toList();
            if (t.isEmpty())
                continue;
            // The least number of entries the two binding functions read. An empty item was passed
            // over above and is no error.
            if (t.size() < (sql ? 8 : 9))
                return fail(missingParameters(sql ? "SQL Table Parameters" : "Table Parameters"));
            if (sql)
                bindSqlTable(engine, t);
            else if (!bindDbfTable(engine, t)) {
                // bindDbfTable has already shown its message, so fail() would show a second one.
                engine.Close();
                return false;
            }
        }
    if (variables) {
        // A copy: the caller's list stays as it was.
        QVariantList all = *variables;
        // These three are set after the caller's own variables, and only when the caller gave a
        // list, even an empty one.
        all << QVariant(QVariantList{1, QStringLiteral("lShowLogo"), AppShowLogo})
            << QVariant(QVariantList{1, QStringLiteral("iFooter"), AppEnvironment.reportCreditLine})
            << QVariant(QVariantList{1, QStringLiteral("lShowImage"), AppShowImage});
        for (const QVariant& item : all) {
            const QVariantList v = item.toList();
            // Items with fewer than three entries are passed over without a message.
            if (v.size() >= 3)
                engine.SetVariableValue(v[0].toInt(), v[1].toString(), v[2]);
        }
    }
    // Asked once sections, tables and variables are in place, and before any data source is
    // opened.
    if (!engine.IsValid())
        return fail(sql ? twoForms("Validation πρόβλημα στην εκτύπωση...", "Validation problem in printing...")
                        : QString::fromUtf8("Validation πρόβλημα στην εκτύπωση"));
    engine.SetReportStringAttribute(10011, reportrunner::reportFolder());
    const bool pdfPrinter =
        destination == DEST_DOC || destination == DEST_PDF || destination == DEST_PDF_EMAIL;
    // These three destinations print through the PDF printer, so its name goes in the attribute
    // that the printer destinations use for theirs.
    if (pdfPrinter)
        engine.SetReportStringAttribute(11027, QLatin1String(PDF_PRINTER_NAME));
    if (number > 0)
        engine.SetReportIntAttribute(11002, number);
    if (!engine.Connect2Source())
        return fail(sql ? twoForms("Connection πρόβλημα στην εκτύπωση...", "Connection problem in printing...")
                        : QString::fromUtf8("Connection πρόβλημα στην εκτύπωση"));
    engine.PreviewCaption = caption;
    engine.PreviewModal = r[5].toBool();
    engine.PrintCaption = caption;
    engine.PrintMessage = r[4].toString();

    // Kept apart because both leave `made` false: a cancel ends silently, a failure gets a
    // message.
    bool made = false;
    bool cancelled = false;
    QString output;
    QTime printStart;
    switch (destination) {
    case DEST_SCREEN:
        made = engine.PreviewReport();
        break;
    case DEST_PRINTER:
    case DEST_LABELS:
        if (VELTOCHOOSEPRINTER(printer, engine.ParentWindowHandle)) {
            engine.SetReportStringAttribute(11027, printer);
            made = engine.PrintReport();
        } else {
            cancelled = true;
        }
        break;
    case DEST_DOC:
    case DEST_PDF:
    case DEST_PDF_EMAIL: {
        // An OpenDocument text stands for the document file, so it carries its own extension.
        // A PDF or document is the user's: a file of its own where the user
        // says; a PDF for an e-mail is a fresh private file, attached.
        const QString extension = destination == DEST_DOC ? QStringLiteral("odt") : QStringLiteral("pdf");
        if (destination == DEST_PDF_EMAIL) {
            output = newExclusiveFile(QString(), QStringLiteral("Velto_Report"), extension);
        } else {
            output = useroutputs::askNewFile(engine.ParentWindowHandle, QStringLiteral("Velto_Report"), extension,
                                             destination == DEST_DOC ? QStringLiteral("OpenDocument") : QStringLiteral("PDF"));
            // No file name from the question means that the user gave up. An empty name for the
            // e-mail file is not a cancel, and goes on to the failure path at the end.
            cancelled = output.isEmpty();
        }
        if (output.isEmpty())
            break;
        VELTOPDFPRINTERSETTINGS settings;
        VELTOPDFPRINTER pdf;
        // The settings are written before PrintReport starts, as they name the output file and the
        // device for that job. The finished file is opened for the user unless it goes to an
        // e-mail.
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QString>>{
                 {"ShowSettings", QStringLiteral("never")},
                 {"ShowSaveAs", QStringLiteral("never")},
                 {"ShowProgress", QStringLiteral("yes")},
                 {"ShowProgressFinished", QStringLiteral("no")},
                 {"ConfirmOverwrite", QStringLiteral("no")},
                 {"ShowPDF", destination == DEST_PDF_EMAIL ? QStringLiteral("no") : QStringLiteral("yes")},
                 {"Device", destination == DEST_DOC ? QStringLiteral("docwrite") : QStringLiteral("pdfwrite")},
                 {"Output", output}})
            settings.SETVALUE(QLatin1String(name), value);
        settings.WRITESETTINGS(true);
        // Taken just before printing; the e-mail step receives it together with the file name.
        printStart = practiceNow().time();
        made = engine.PrintReport();
        // Noted whether or not the printing succeeded.
        lastOutput() = output;
        break;
    }
    case DEST_NAMED_PRINTER:
        // Without a name the printer attribute is not set here, and the report is still printed,
        // with no question to the user.
        if (!printer.isEmpty())
            engine.SetReportStringAttribute(11027, printer);
        made = engine.PrintReport();
        break;
    // Takes every number without a case of its own. 5 and 91 export as Rtf, 7 as Ascii and 8 as
    // Html; with others the format attribute is left alone. The seventh entry of the request is
    // passed on in 11007.
    default: {
        QString format;
        if (destination == 5 || destination == 91)
            format = QStringLiteral("Rtf");
        else if (destination == 7)
            format = QStringLiteral("Ascii");
        else if (destination == 8)
            format = QStringLiteral("Html");
        engine.SetReportStringAttribute(11029, QStringLiteral("N"));
        engine.SetReportStringAttribute(11007, r[6].toString());
        if (!format.isEmpty())
            engine.SetReportStringAttribute(11036, format);
        engine.SetReportStringAttribute(11006, greekOrEnglish(QString::fromUtf8("Εκτύπωση σε αρχείο"),
                                                              QStringLiteral("Printing to file")));
        engine.SetReportStringAttribute(11008, greekOrEnglish(QString::fromUtf8("Παρακαλώ περιμένετε"),
                                                              QStringLiteral("Please wait")));
        made = engine.ExportReport();
        break;
    }
    }
    // Read before Close(), while the engine still holds the state of the run.
    const QString reason = engine.lastError();
    engine.Close();
    if (cancelled)
        return false;
    // For an e-mail the result is that of the attaching, so a PDF that was made can still give
    // false.
    if (destination == DEST_PDF_EMAIL && made)
        return ATTACHPDFFILETOEMAIL(output, output, printStart);
    if (!made && destination != DEST_PDF_EMAIL)
        MSGBOX(greekOrEnglish(QString::fromUtf8("Η εκτύπωση δεν ολοκληρώθηκε."), QStringLiteral("Nothing was printed.")) +
               (reason.isEmpty() ? QString() : QStringLiteral("\r") + reason));
    else if (!made)
        ATTACHPDFFILETOEMAIL(output, output, printStart); // shows the PDF failure
    return made;
}

} // namespace

bool VELTOSQLEXECUTEREPORT(const ReportList& request, const ReportList& tables, const ReportList& variables,
                           const ReportList& sections)
{
    return run(Source::Sql, request, tables, variables, sections, nullptr);
}

bool VELTOEXECUTEREPORT(const ReportList& request, const ReportList& tables, const ReportList& variables,
                        const ReportList& sections)
{
    return run(Source::Dbf, request, tables, variables, sections, nullptr);
}

// The data stand in for the table list, and no sections are passed. They are handed on by address,
// so they must live until the call returns.
bool executeMemoryReport(const ReportList& request, const report::ReportData& data, const ReportList& variables)
{
    return run(Source::Memory, request, std::nullopt, variables, std::nullopt, &data);
}

namespace reportrunner {

QString reportFolder()
{
    // The default is a folder in the program's Qt resources.
    return folderOverride().isEmpty() ? QStringLiteral(":/reports/") : folderOverride();
}

void setReportFolder(const QString& folder)
{
    // run() joins folder and report name without a separator, so one is added where it lacks:
    // "out" becomes "out/". An empty text brings back the default folder.
    folderOverride() = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString lastOutputFile()
{
    // Empty until a document or PDF has been printed in this process; previews, paper prints and
    // exports do not change it.
    return lastOutput();
}

} // namespace reportrunner
