/*
 * Copies a code table into a temporary DBF table, then runs a report over it or turns a text file
 * of the same rows into a formatted workbook. SETUP must come first: it opens the table and sets
 * the column names, widths and LHASENGNAME that the later steps read. Print and export share
 * CREATETEMPDBF, which on export also writes the data lines, after CREATEHEADERS and before
 * EXCELSTART. NDATAROWLAST is counted while those lines are written and tells EXCELFORMAT which
 * cells hold data.
 */
#include "lookup/PrintHelpFilesCore.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>

#include "controls/ProgressWindow.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/TempDbf.h"
#include "lookup/HelpFilesTexts.h"
#include "platform/dbf/DbfTable.h"
#include "platform/office/XlsxWorkbook.h"
#include "printing/excel/ListSheetFormat.h"
#include "printing/excel/VeltoExcel.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOPRINTHELPFILESCORE, VELTODIALOG)

namespace {

const QString kTempBase = QStringLiteral("TolvarTmp");
// The widest character column a DBF table holds.
constexpr int kDbfCharMax = 254;
// The program's font list {name, id}.
const char* const kExcelFonts[] = {"Arial", "Verdana", "MS Sans Serif", "Courier"};

// Leading and trailing blanks go; line ends and other characters stay.
QString trimBlanks(const QString& value) {
    // QString::trimmed() would also take tabs and line ends, so just the space is tested. "  A b "
    // gives "A b"; a text of blanks alone gives an empty one, because the second loop stops at
    // first.
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && value.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && value.at(last - 1) == QLatin1Char(' '))
        --last;
    return value.mid(first, last - first);
}

// A value of the export: a line break in a cell is a line feed.
QString cellText(const QString& value) {
    QString text = trimBlanks(value);
    // The pair must go first: if single carriage returns were replaced before it, "\r\n" would
    // become two line feeds. "a\r\nb\rc" ends as "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// One line of the export text: every value followed by the delimiter.
QString exportLine(const QStringList& values) {
    // The values 7 and Oil give "7|Oil|" and a line end; the last value too is closed by a
    // delimiter.
    return xlsx::joinDelimitedLine(values, EXCEL_TEXT_DELIMITER) + EXCEL_TEXT_DELIMITER +
           QStringLiteral("\r\n");
}

// A length of 40 stays 40 and 1000 is cut to 254; zero or less takes the full 254.
int dbfWidth(int length) {
    return length <= 0 ? kDbfCharMax : std::min(length, kDbfCharMax);
}

} // namespace

VELTOPRINTHELPFILESCORE::VELTOPRINTHELPFILESCORE(QWidget* owner) : VELTODIALOG(owner) {}

VELTOPRINTHELPFILESCORE::~VELTOPRINTHELPFILESCORE() = default;

QString VELTOPRINTHELPFILESCORE::tempTablePath() const {
    // Empty until CREATETEMPDBF has reserved a name.
    return m_tempName.isEmpty() ? QString() : tempdbf::tablePathFor(m_tempName);
}

bool VELTOPRINTHELPFILESCORE::SETUP() {
    // Column names set by the caller win over the defaults, and a name of blanks counts as not
    // set. They are read here, so they must be set before SETUP runs.
    CFIELD_CODE = CCODEFIELD.trimmed().isEmpty() ? CodeTableAccess::codeColumnDefault()
                                                 : CCODEFIELD.trimmed();
    CFIELD_NAME = CNAMEFIELD.trimmed().isEmpty() ? CodeTableAccess::nameColumnDefault()
                                                 : CNAMEFIELD.trimmed();
    CFIELD_ENGNAME = CENGNAMEFIELD.trimmed().isEmpty() ? CodeTableAccess::engNameColumnDefault()
                                                       : CENGNAMEFIELD.trimmed();
    CHEADER_CODE = helpFilesText("Κωδικός", "Code");
    CHEADER_NAME = helpFilesText("Περιγραφή", "Description");
    CHEADER_ENGNAME = helpFilesText("Ξενόγλωσση Περιγραφή", "Foreign Description");
    // The export title is a copy taken now, while runPrint reads CRPCAPTION itself at each print.
    CHEADER_TITLE = CRPCAPTION;
    if (!m_table.open(CFILE, CFIELD_CODE, CFIELD_NAME, CFIELD_ENGNAME)) {
        MSGBOX(cautionHeading(),
               helpFilesText("Ο πίνακας δεν βρέθηκε: ", "The table was not found: ") + CFILE,
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    LHASENGNAME = m_table.hasEngName();
    NNAMELENGTH = m_table.columnLength(CFIELD_NAME);
    // The foreign description keeps its own width: it is never cut to the main one's.
    NENGNAMELENGTH = LHASENGNAME ? m_table.columnLength(CFIELD_ENGNAME) : NNAMELENGTH;
    return true;
}

void VELTOPRINTHELPFILESCORE::CREATEHEADERS() {
    if (!m_textFile)
        return;
    QStringList headers{CHEADER_CODE, CHEADER_NAME};
    if (LHASENGNAME)
        headers << CHEADER_ENGNAME;
    // Title, empty line and headings fill rows 1 to 3, which is why NDATAROWFIRST is 4. Another
    // line here would shift the data away from the rows EXCELFORMAT works on.
    printLine(exportLine({CHEADER_TITLE}));
    printLine(exportLine({QString()}));
    printLine(exportLine(headers));
}

bool VELTOPRINTHELPFILESCORE::CREATETEMPDBF(bool excel) {
    // A last row before the first means no data. Each line written adds one, so five rows end at
    // row 8. The reset is needed because one dialog can export several times.
    if (excel) {
        NDATAROWFIRST = 4;
        NDATAROWLAST = 3;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    VELTOPROGRESSWINDOW progress(this);
    progress.SETTEXT(helpFilesText("Γίνεται επεξεργασία... Παρακαλώ περιμένετε...",
                                   "Processing... Please, wait..."));
    progress.SHOW(3);

    QString failure;
    bool ok = false;
    QList<CodeTableRow> rows;
    // The name is reserved once and kept, so each later run of this dialog creates its table under
    // the same name.
    if (m_tempName.isEmpty())
        m_tempName = tempdbf::reserveUniqueName(kTempBase);
    DbfStructure structure{
        {QStringLiteral("F_Code"), QLatin1Char('N'), 11, 0},
        {QStringLiteral("F_Name"), QLatin1Char('C'), dbfWidth(NNAMELENGTH), 0},
        {QStringLiteral("F_Eng_Name"), QLatin1Char('C'), dbfWidth(NENGNAMELENGTH), 0}};
    DbfTable table;
    // Each step of this chain runs only if the one before it succeeded. A failed read leaves the
    // failure text empty, so no second message follows.
    if (!m_table.readRows(&rows)) {
        // The SQL layer has shown what failed.
    } else if (m_tempName.isEmpty() ||
               !VELTOCREATETEMPDBF(m_tempName, structure,
                                   {QStringLiteral("F_Code"), QStringLiteral("F_Name"),
                                    QStringLiteral("F_Eng_Name")})) {
        failure = helpFilesText("Απέτυχε η δημιουργία του προσωρινού αρχείου εκτύπωσης",
                                "The creation of the report temporary file failed");
    } else if (!table.open(tempTablePath(), DbfTable::OpenMode::Shared)) {
        failure = helpFilesText("Απέτυχε το άνοιγμα του προσωρινού αρχείου εκτύπωσης",
                                "The report temporary file failed to open");
    } else {
        // EXCELSTART later compares this count with the row limit of older spreadsheet versions.
        NRECORDS = rows.size();
        progress.NTOTAL = qint32(NRECORDS);
        progress.SHOWBAR();
        progress.SHOWBUTTON();
        ok = true;
        for (const CodeTableRow& row : rows) {
            // Stopping here leaves ok true; the jobContinues value read after the loop is what
            // makes a cancelled run return false.
            if (!progress.jobContinues())
                break;
            progress.ADVANCE();
            // The temporary table has the foreign column in either case, so it gets an empty value
            // when the source has none.
            const QString eng = LHASENGNAME ? row.engName : QString();
            if (!table.appendRow({row.code, row.name, eng})) {
                failure = helpFilesText("Απέτυχε η ενημέρωση του προσωρινού αρχείου εκτύπωσης",
                                        "The report temporary update failed");
                ok = false;
                break;
            }
            if (excel && m_textFile) {
                QStringList line{QString::number(row.code), cellText(row.name)};
                if (LHASENGNAME)
                    line << cellText(eng);
                printLine(exportLine(line));
                ++NDATAROWLAST;
            }
        }
        // close() stands first so that it also runs after a failed append; the other way round, &&
        // would skip it. A failed close makes the result false too.
        ok = table.close() && ok;
    }
    const bool continues = progress.jobContinues();
    progress.ENDWINDOW();
    QGuiApplication::restoreOverrideCursor();
    // A run stopped by the user ends without a message.
    if (!continues)
        return false;
    if (!ok && !failure.isEmpty())
        MSGBOX(cautionHeading(), failure, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return ok;
}

bool VELTOPRINTHELPFILESCORE::runPrint(bool byName, Layout layout) {
    const QVariantList destination =
        VELTOPRINTDESTINATION(this, {false, false, true, true, false, false, false, false});
    // A short list or a false first value ends the print before a temporary table is built. Of the
    // rest, items 1 and 2 go to the report and item 3 is added to its caption but not to the
    // printed title.
    if (destination.size() < 4 || !destination[0].toBool())
        return false;
    const QString print = helpFilesText("ΕΚΤΥΠΩΣΗ ", "PRINT ");
    const QString caption = print + CRPCAPTION + destination[3].toString();
    const QString title = print + CRPCAPTION;
    if (!CREATETEMPDBF(false))
        return false;
    const QString base = QFileInfo(tempTablePath()).completeBaseName();
    // The order name is the table's base name and a digit: TolvarTmp12.Dbf gives TolvarTmp122 by
    // description and TolvarTmp121 by code. The digits match the places of F_Name and F_Code in
    // the field list given to VELTOCREATETEMPDBF, so the two must change together.
    const QString order = base + (byName ? QStringLiteral("2") : QStringLiteral("1"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Of the three language flags at the end exactly one is true, since each compares the same
    // layout with a different value.
    const bool made = VELTOEXECUTEREPORT(
        QVariantList{QVariant::fromValue<QWidget*>(this),
                     CRPFILE.trimmed().isEmpty() ? QStringLiteral("_RpHelp1.Rpt")
                                                 : CRPFILE.trimmed(),
                     destination[1], caption,
                     helpFilesText("Γίνεται Εκτύπωση... Παρακαλώ Περιμένετε...",
                                   "Printing... Please Wait..."),
                     true, destination[2]},
        QVariantList{QVariant(QVariantList{1, QStringLiteral("TMP008"), tempTablePath(), QString(), order,
                                  QStringLiteral("DBFCDX"), QString(), QString(), QString()})},
        QVariantList{
            QVariantList{1, QStringLiteral("cPrintTitle1"), title},
            QVariantList{1, QStringLiteral("lAppEnglish"), GLFORCEENGLISH},
            QVariantList{1, QStringLiteral("lShowOnlyLang1"), layout == Layout::OnlyFirst},
            QVariantList{1, QStringLiteral("lShowOnlyLang2"), layout == Layout::OnlySecond},
            QVariantList{1, QStringLiteral("lShowBothLang"), layout == Layout::Both}});
    QGuiApplication::restoreOverrideCursor();
    return made;
}

bool VELTOPRINTHELPFILESCORE::printLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    // The count is compared in bytes, not characters: "Κωδικός" has 7 letters but 14 bytes in
    // UTF-8. Once m_textOk is false the && skips all further writes, so one failure marks the
    // whole file.
    m_textOk = m_textOk && m_textFile && m_textFile->write(bytes) == bytes.size();
    return m_textOk;
}

bool VELTOPRINTHELPFILESCORE::runExport() {
    const QString sheetFile =
        VELTOGETUNIQUETEMPFILENAME(QString(), kTempBase, QStringLiteral("XLS"));
    const QString textFile =
        VELTOGETUNIQUETEMPFILENAME(QString(), kTempBase, QStringLiteral("TXT"));
    if (sheetFile.isEmpty() || textFile.isEmpty())
        return false;
    m_textFile = std::make_unique<QFile>(textFile);
    // Opening also resets m_textOk, so a failure in an earlier export does not carry over to this
    // one.
    m_textOk = m_textFile->open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_textOk) {
        MSGBOX(cautionHeading(), textFile + CR + m_textFile->errorString(), QStringLiteral("*"),
               QStringLiteral("O"), 1, true);
        m_textFile.reset();
        return false;
    }
    CREATEHEADERS();
    const bool built = CREATETEMPDBF(true);
    // Buffered bytes may reach the disk only at close, so the file error is asked after it, while
    // m_textOk holds the failures of earlier writes. The file must also be complete before
    // EXCELSTART reads it.
    m_textFile->close();
    const bool written = m_textOk && m_textFile->error() == QFile::NoError;
    // With the pointer null again, CREATEHEADERS returns at once and CREATETEMPDBF writes no text
    // lines.
    m_textFile.reset();
    if (!built || !written)
        return false;
    return EXCELSTART(sheetFile, textFile);
}

bool VELTOPRINTHELPFILESCORE::EXCELSTART(const QString& sheetFile, const QString& textFile) {
    VELTOPROGRESSWINDOW progress(this);
    progress.SETTEXT(helpFilesText("Παρακαλώ περιμένετε...", "Please, wait..."));
    progress.SHOW(3);
    VELTOEXCEL excel;
    excel.INIT(QVariantList{sheetFile, textFile});
    bool ok = excel.LEXCELOPENED;
    // 65499 records still pass and 65500 are refused; newer spreadsheet versions skip this test.
    if (ok && !excel.ISEXCELBIGGERTHAN2003() && NRECORDS >= 65500) {
        VELTOEXCELVERSIONRECORDSMESSAGE();
        ok = false;
    }
    if (ok) {
        progress.RESET();
        progress.HIDEBAR();
        progress.HIDEBUTTON();
        progress.SETTEXT(helpFilesText("Γίνεται μορφοποίηση... Παρακαλώ, περιμένετε...",
                                       "Formating... Please, wait..."));
        EXCELFORMAT(excel);
        ok = excel.SAVE();
        // Only a saved workbook is shown and remembered, so after a failed export lastWorkbook()
        // still gives the previous one.
        if (ok) {
            excel.SHOW();
            m_lastWorkbook = excel.savedFile();
        }
    }
    progress.ENDWINDOW();
    return ok;
}

void VELTOPRINTHELPFILESCORE::EXCELFORMAT(VELTOEXCEL& excel) {
    // Font ids count from 1: id 2 gives "Verdana", while 0 or 5 falls back to "Arial". Sizes and
    // orientation left at zero take the defaults below.
    const int fontIndex = NEXCELFONTID >= 1 && NEXCELFONTID <= 4 ? NEXCELFONTID - 1 : 0;
    const QString fontName = QString::fromLatin1(kExcelFonts[fontIndex]);
    const int fontSize = NEXCELFONTSIZE > 0 ? NEXCELFONTSIZE : 8;
    const int titleSize = NEXCELTITLEFONTSIZE > 0 ? NEXCELTITLEFONTSIZE : 10;
    const int orientation = NEXCELPORTLANDID > 0 ? NEXCELPORTLANDID : 1;

    NRIGHTMOSTCOLUMN = LHASENGNAME ? 3 : 2;
    CRIGHTMOSTCOLUMN = GETEXCELCOLUMNID(NRIGHTMOSTCOLUMN);
    // With a foreign column and five rows this is C8 and the range A1:C8; without rows it is C3,
    // so the headings are still formatted.
    CRIGHTMOSTDATACELL = CRIGHTMOSTCOLUMN + QString::number(NDATAROWLAST);
    const QString range = QStringLiteral("A1:") + CRIGHTMOSTDATACELL;
    // Without rows the data range would run backwards, A4:A3, so the calls on it are skipped.
    const bool hasData = NDATAROWLAST >= NDATAROWFIRST;
    formatListSheet(excel, {fontName, fontSize, titleSize, orientation, CRIGHTMOSTCOLUMN,
                            NDATAROWLAST, LEXCELHASGRID, hasData});
    for (int column = 1; column <= NRIGHTMOSTCOLUMN; ++column) {
        const QString letters = GETEXCELCOLUMNID(column);
        const QString data = letters + QString::number(NDATAROWFIRST) + QStringLiteral(":") +
                             letters + QString::number(NDATAROWLAST);
        if (column == 1) {
            excel.SETHORIZONTALALIGNMENT(letters + QStringLiteral("3"), 4);
            // The text file reads back as text under a text header: the codes
            // become numbers again, as the spreadsheet program would read them.
            for (int row = NDATAROWFIRST; row <= NDATAROWLAST; ++row) {
                const QString cell = letters + QString::number(row);
                bool isNumber = false;
                const qint64 code = excel.GETCELLVALUE(cell).toString().toLongLong(&isNumber);
                // A cell that does not read as a whole number keeps its text.
                if (isNumber)
                    excel.SETCELLVALUE(cell, code);
            }
            if (hasData)
                excel.SETCELLNUMBERFORMAT(data, QStringLiteral("###########"));
        }
        if (hasData)
            excel.SETVERTICALALIGNMENT(data, 1);
    }
    // Fitting comes last, because the width a column needs depends on the fonts, values and number
    // format set before.
    excel.SETCELLAUTOFIT(range);
}
