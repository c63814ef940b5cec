/*
 * Turns a stored printout definition and a set of records into a delimited text file, then has
 * that file opened, formatted and saved as a workbook. GENERATE drives the steps in a fixed order:
 * load header and columns, add the caller's columns, write headings and lines, format. ACOLUMNS,
 * AFORMAT and AMULTIPLE share one index per column and must grow together. Writing the first line
 * also records each column's type and number format, which the formatting step reads afterwards.
 * The merge path skips files and columns and evaluates the whole catalogue for the current record.
 */
#include "printing/udp/UdpTranslator.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "platform/odbc/OdbcResultSet.h"
#include "platform/office/XlsxWorkbook.h"
#include "platform/settings/AppPaths.h"
#include "printing/excel/ListSheetFormat.h"
#include "printing/excel/VeltoExcel.h"

namespace {

// An Excel 2003 sheet ends at row 65536; the limit leaves room for the three heading rows above
// the data.
constexpr int kOldExcelRecordLimit = 65500;
constexpr int kDefaultDecimals = 2;
const QChar kSeparator = QLatin1Char('|');

QString caution()
{
    return GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή");
}

// Gives 0 for a position past the end or a character that is no digit, so a type code that is too
// short needs no length check by its callers.
int digitAt(const QString& text, int index)
{
    const QChar c = index < text.size() ? text.at(index) : QChar();
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

// NLASTEXPRID takes the catalogue's size as its highest number, so the numbers given to added
// columns are free only while no catalogue id exceeds that count.
UDPTRANSLATOR::UDPTRANSLATOR(int tableId) : NTABLEID(tableId)
{
    fillUdpFonts();
    ATABLEINFO = udpCatalogue(NTABLEID);
    NLASTEXPRID = int(ATABLEINFO.size());
}

UDPTRANSLATOR::~UDPTRANSLATOR() = default;

// The callable keeps the server pointer of this moment, not the translator, so it must not be used
// after the server is gone. A missing server or an unknown column gives an invalid value, which is
// later written as an empty cell.
UdpRecord UDPTRANSLATOR::record() const
{
    odbc::ResultSet* server = m_server;
    return [server](const QString& column) -> QVariant {
        if (!server)
            return {};
        const int position = server->FieldPos(column);
        return position > 0 ? server->FieldGet(position) : QVariant();
    };
}

// The result points into ATABLEINFO and must not be kept across a change of that list, such as the
// appends of EXTENDTABLEINFO.
const UdpExpression* UDPTRANSLATOR::expression(int exprId) const
{
    for (const UdpExpression& e : ATABLEINFO)
        if (e.id == exprId)
            return &e;
    return nullptr;
}

bool UDPTRANSLATOR::GENERATE(int udpId, odbc::ResultSet* server, const UdpFilter& filter,
                             const QList<UdpExtensionRow>& extension, const UdpRepetition& repetition)
{
    NUDPID = udpId;
    LUSEEXTERNALSERVER = server != nullptr;
    m_server = server;
    m_filter = filter;
    ATABLEINFOEXTEND = extension;
    m_repetition = repetition;

    m_wait = std::make_unique<VELTOPROGRESSWINDOW>(GOMAINWINDOW);
    m_wait->SETTEXT(GLFORCEENGLISH ? QStringLiteral("Proccessing... Please, wait...")
                               : QStringLiteral("Γίνεται επεξεργασία... Παρακαλώ, περιμένετε..."));
    m_wait->SHOW();

    // A failed load skips the steps that depend on it but still reaches the end, where the text
    // file is closed and the wait window ended.
    bool ok = LOADMASTER() && LOADPROFILE();
    if (ok)
        EXTENDTABLEINFO();
    // Without the caller's records the table's own server would be walked
    // through a key file; no table of this edition has one.
    if (ok && !LUSEEXTERNALSERVER)
        ok = OPENTEMPDBF() && OPENDATASERVER();

    const QString base =
        AppSettings.tempFolderName.isEmpty() ? QStringLiteral("TolvarTmp") : AppSettings.tempFolderName;
    m_workbook = VELTOGETUNIQUETEMPFILENAME(QString(), base, QStringLiteral("XLS"));
    m_textFile = VELTOGETUNIQUETEMPFILENAME(QString(), base, QStringLiteral("TXT"));
    m_text = std::make_unique<QFile>(m_textFile);
    if (ok)
        ok = !m_textFile.isEmpty() && m_text->open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok)
        ok = CREATEHEADERS() && CREATELINES();
    // Closed before the workbook step so that buffered lines are on disk when the file is read by
    // name.
    m_text->close();
    if (ok)
        ok = EXCELSTART(m_workbook, m_textFile);
    if (m_wait) {
        m_wait->ENDWINDOW();
        m_wait.reset();
    }
    return ok;
}

// Returns false without a message when the printout is not found. Font number and sizes may be 0
// here; EXCELFORMAT replaces them with defaults.
bool UDPTRANSLATOR::LOADMASTER()
{
    ACOLUMNS.clear();
    const auto header = loadUdpMaster(NUDPID);
    if (!header)
        return false;
    CPRINTTITLE = header->title;
    NEXCELFONTID = header->fontId;
    NEXCELFONTSIZE = header->fontSize;
    NEXCELTITLEFONTSIZE = header->titleFontSize;
    LEXCELHASGRID = header->hasGrid;
    NEXCELPORTLANDID = header->portLandId;
    return true;
}

// Rebuilds the three column lists from the stored details, so added columns must be appended after
// it, never before. A printout without columns is reported to the user and fails.
bool UDPTRANSLATOR::LOADPROFILE()
{
    ACOLUMNS.clear();
    AFORMAT.clear();
    AMULTIPLE.clear();
    const QList<UdpDetailRow> rows = loadUdpDetails(NUDPID);
    for (const UdpDetailRow& row : rows) {
        // An own caption replaces both languages in this object's copy of the catalogue, so the
        // heading is the same whichever language is active.
        if (!row.caption.isEmpty()) {
            for (UdpExpression& e : ATABLEINFO) {
                if (e.id == row.exprId) {
                    e.greek = row.caption;
                    e.english = row.caption;
                }
            }
        }
        ACOLUMNS.append(row.exprId);
        AFORMAT.append(QPair<QString, QString>());
        AMULTIPLE.append(false);
    }
    if (rows.isEmpty()) {
        SHOWNODETAILSMESSAGE();
        return false;
    }
    return true;
}

// Numbers the caller's columns after the catalogue, whatever id they came with: with 40
// expressions the first added column becomes 41. The columns stand to the right of the printout's
// own.
void UDPTRANSLATOR::EXTENDTABLEINFO()
{
    int next = NLASTEXPRID;
    for (UdpExtensionRow& row : ATABLEINFOEXTEND) {
        row.expression.id = ++next;
        ATABLEINFO.append(row.expression);
        ACOLUMNS.append(row.expression.id);
        AFORMAT.append(QPair<QString, QString>());
        AMULTIPLE.append(row.repeat);
    }
}

// Opens nothing: it checks that a file name is set and that the file exists, and tells the user
// otherwise.
bool UDPTRANSLATOR::OPENTEMPDBF()
{
    if (CTEMPDBFFULLNAME.isEmpty() || !QFile::exists(CTEMPDBFFULLNAME)) {
        MSGBOX(caution(),
               GLFORCEENGLISH ? QStringLiteral("Error accessing temporary file ")
                          : QStringLiteral("Πρόβλημα στο άνοιγμα του προσωρινού αρχείου εκτύπωσης"),
               QStringLiteral("!"), QStringLiteral("O"));
        return false;
    }
    return true;
}

// The tables of this edition have no data server of their own for printouts.
bool UDPTRANSLATOR::OPENDATASERVER()
{
    return false;
}

// The extra empty cell is added to each line, so an empty list still passes one cell on and gives
// a line of its own. GENERATE must have opened m_text.
void UDPTRANSLATOR::writeLine(const QStringList& values)
{
    QStringList cells = values;
    cells.append(QString());
    m_text->write((xlsx::joinDelimitedLine(cells, kSeparator) + QStringLiteral("\r\n")).toUtf8());
}

// Title, blank line and captions take rows 1 to 3. The first data row 4 and the caption addresses
// in EXCELFORMAT rest on this layout.
bool UDPTRANSLATOR::CREATEHEADERS()
{
    writeLine({CPRINTTITLE});
    writeLine({});
    QStringList captions;
    for (int exprId : ACOLUMNS)
        captions << EVALTITLEEXPR(exprId);
    writeLine(captions);
    return true;
}

// Writes one line per accepted record, or one per repetition value. NDATAROWLAST starts just above
// the first data row, so no lines leave it at 3, while 10 records with 2 values each give 20 lines
// and end at row 23.
bool UDPTRANSLATOR::CREATELINES()
{
    NDATAROWFIRST = 4;
    NDATAROWLAST = 3;
    NRECORDS = 0;
    LGETDATATYPE = true;
    m_wait->NTOTAL = int(m_server->RecCount());
    m_wait->SHOWBAR();
    m_wait->SHOWBUTTON();
    // The walk starts at the top whatever record the caller stood on, and it moves the caller's
    // server.
    m_server->GoTop();
    const UdpRecord current = record();
    while (m_wait->jobContinues() && !m_server->Eof()) {
        m_wait->ADVANCE();
        if (!m_filter || m_filter(current)) {
            QVariantList passes;
            if (m_repetition)
                passes = m_repetition(current);
            // Noted before the placeholder pass is added, because afterwards a record without
            // repetition values would look like one with a single value.
            const bool repeated = !passes.isEmpty();
            if (!repeated)
                passes = {QVariant()};
            for (const QVariant& pass : passes) {
                QStringList line;
                // The repetition value goes only to columns marked for it; the others get an
                // invalid value and so repeat their normal content on each line.
                for (int j = 0; j < ACOLUMNS.size(); ++j)
                    line << EVALDATAEXPR(ACOLUMNS.at(j), j, repeated && AMULTIPLE.value(j) ? pass : QVariant());
                writeLine(line);
                ++NDATAROWLAST;
                ++NRECORDS;
                // Types and formats are taken from the first written line alone; later lines leave
                // AFORMAT as it is.
                LGETDATATYPE = false;
            }
        }
        m_server->Skip();
    }
    // A stopped job counts as failure, so GENERATE does not go on to the workbook.
    if (!m_wait->jobContinues())
        return false;
    // The counting window is replaced by a fresh one, which EXCELSTART reuses for its formatting
    // text.
    m_wait->ENDWINDOW();
    m_wait = std::make_unique<VELTOPROGRESSWINDOW>(GOMAINWINDOW);
    m_wait->SHOW();
    return true;
}

QString UDPTRANSLATOR::EVALTITLEEXPR(int exprId) const
{
    const UdpExpression* e = expression(exprId);
    return e ? e->caption() : QString();
}

// Reads the decimals from a two-character N code: "N3" gives 3 and sets given, while a bare "N"
// gives the default 2 and leaves it false.
int UDPTRANSLATOR::typeDecimals(const QString& type, bool* given)
{
    *given = type.size() == 2 && type.at(0) == QLatin1Char('N');
    return *given ? digitAt(type, 1) : kDefaultDecimals;
}

// Numbers are written plainly with a decimal point, so that the sheet keeps
// them as numbers; the column's number format shows them.
QString UDPTRANSLATOR::valueText(const UdpExpression& e, const QVariant& value, int decimals, bool trim) const
{
    const QString type = e.type.toUpper();
    QString text;
    if (!value.isValid() || value.isNull()) {
        text.clear();
    } else if (type == QLatin1String("L")) {
        // False is written as an empty cell, not as a word for no.
        text = value.toBool() ? (GLFORCEENGLISH ? QStringLiteral("YES") : QStringLiteral("ΝΑΙ")) : QString();
    } else if (value.typeId() == QMetaType::QDate) {
        text = formatAppDate(value.toDate());
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
               value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Float) {
        // Whole numbers get the decimals too: an integer 7 with 2 decimals is written as 7.00.
        text = QLocale::c().toString(value.toDouble(), 'f', decimals);
    } else {
        text = value.toString();
    }
    // Line feeds, carriage returns and null characters become spaces, because a record has to stay
    // on one line of the text file. This applies to the exact codes M and C.
    if (type == QLatin1String("M") || type == QLatin1String("C")) {
        for (QChar bad : {QChar(10), QChar(13), QChar(0)})
            text.replace(bad, QLatin1Char(' '));
    }
    return trim ? text.trimmed() : text;
}

// Gives the cell text of one column for the current record. While LGETDATATYPE is set it also
// stores the column's format under position; a position outside AFORMAT stores nothing.
QString UDPTRANSLATOR::EVALDATAEXPR(int exprId, int position, const QVariant& repetition)
{
    const UdpExpression* e = expression(exprId);
    if (!e)
        return {};
    bool given = false;
    const int decimals = typeDecimals(e->type, &given);
    const QVariant value = e->evaluate ? e->evaluate(record(), repetition) : QVariant();
    const QString type = e->type.toUpper();
    if (LGETDATATYPE && position >= 0 && position < AFORMAT.size()) {
        QString format;
        if (type.startsWith(QLatin1Char('N'))) {
            const QString plain = QLocale::c().toString(value.toDouble(), 'f', decimals);
            const bool fraction = value.toDouble() != double(qint64(value.toDouble()));
            // For a bare "N", 12.5 gives "###.###.###.##0,00" and 12 gives the whole-number
            // format. "N3" keeps three decimals even for 12, and "N0" has no point in its text, so
            // it is formatted as whole.
            if (plain.contains(QLatin1Char('.')) && (fraction || given))
                format = QStringLiteral("###.###.###.##0,") +
                         (given && decimals > 0 ? QString(decimals, QLatin1Char('0')) : QStringLiteral("00"));
            else
                format = QStringLiteral("###########");
        } else if (type.startsWith(QLatin1String("CA"))) {
            // The two digits are the zeros before and after the point: "CA32" gives "000.00".
            format = QString(digitAt(type, 2), QLatin1Char('0')) + QLatin1Char('.') +
                     QString(digitAt(type, 3), QLatin1Char('0'));
        } else if (type.startsWith(QLatin1String("CN"))) {
            format = QStringLiteral("###########");
        } else if (type.startsWith(QLatin1String("CZ"))) {
            // The number after CZ is the code's width: "CZ6" gives "000000". Without a valid
            // number the format stays empty and EXCELFORMAT sets none.
            format = QString(type.mid(2).toInt(), QLatin1Char('0'));
        }
        AFORMAT[position] = {e->type, format};
    }
    return valueText(*e, value, decimals, true);
}

bool UDPTRANSLATOR::EXCELSTART(const QString& workbook, const QString& textFile)
{
    VELTOEXCEL excel;
    excel.INIT(QVariantList{workbook, textFile});
    bool ok = excel.LEXCELOPENED;
    if (ok) {
        // Tested before any formatting; the early return leaves out the connection message below,
        // as this case has its own.
        if (!excel.ISEXCELBIGGERTHAN2003() && NRECORDS >= kOldExcelRecordLimit) {
            VELTOEXCELVERSIONRECORDSMESSAGE();
            return false;
        }
        if (m_wait) {
            m_wait->RESET();
            m_wait->HIDEBAR();
            m_wait->HIDEBUTTON();
            m_wait->SETTEXT(GLFORCEENGLISH ? QStringLiteral("Formating... Please, wait...")
                                       : QStringLiteral("Γίνεται μορφοποίηση... Παρακαλώ, περιμένετε..."));
        }
        // Formatting precedes the save so that the file holds it, and the workbook is shown only
        // once saved.
        EXCELFORMAT(excel);
        ok = excel.SAVE();
        if (ok) {
            excel.SHOW();
            // workbookFile() must report the name really used in saving, so the proposed name is
            // replaced.
            m_workbook = excel.savedFile();
        }
    }
    if (!ok)
        MSGBOX(caution(),
               GLFORCEENGLISH
                   ? QStringLiteral("The User Defined Printout to Excel cannot be completed, because connection with "
                                    "the Excel cannot be established. If the Excel is running, check for possible "
                                    "opened windows within it's environment and close them.")
                   : QStringLiteral("Η User Defined εκτύπωση σε Excel δεν μπορεί να ολοκληρωθεί, επειδή η σύνδεση "
                                    "με το Excel δεν μπορεί να επιτευχθεί. Αν το Excel τρέχει ήδη, ελέγξτε για "
                                    "πιθανά ανοιχτά παράθυρα μέσα στο περιβάλλον του και κλείστε τα."),
               QStringLiteral("*"), QStringLiteral("O"));
    return ok;
}

// Swaps the two separators in one pass, with the second test as an else so that a swapped
// character is not turned back: "###.###.###.##0,00" becomes "###,###,###,##0.00".
QString UDPTRANSLATOR::workbookNumberFormat(const QString& programFormat)
{
    QString format = programFormat;
    for (QChar& c : format) {
        if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
        else if (c == QLatin1Char(','))
            c = QLatin1Char('.');
    }
    // Codes of only "0" and "." are fixed-width codes ("00.00", "000000"): kept.
    return programFormat.contains(QLatin1Char('#')) ? format : programFormat;
}

// Needs the row counters and AFORMAT left by CREATELINES. With 5 columns and a last row of 23, the
// sheet's range is A1:E23.
void UDPTRANSLATOR::EXCELFORMAT(VELTOEXCEL& excel)
{
    const QString fontName = NEXCELFONTID == 0 ? QStringLiteral("Arial") : udpFontName(NEXCELFONTID).trimmed();
    const int fontSize = NEXCELFONTSIZE == 0 ? UDP_DEFAULT_FONTSIZE : NEXCELFONTSIZE;
    const int titleSize = NEXCELTITLEFONTSIZE == 0 ? UDP_DEFAULT_TITLEFONTSIZE : NEXCELTITLEFONTSIZE;
    NRIGHTMOSTCOLUMN = int(ACOLUMNS.size());
    CRIGHTMOSTCOLUMN = GETEXCELCOLUMNID(qMax(1, NRIGHTMOSTCOLUMN));
    CRIGHTMOSTDATACELL = CRIGHTMOSTCOLUMN + QString::number(NDATAROWLAST);
    const QString all = QStringLiteral("A1:") + CRIGHTMOSTDATACELL;
    formatListSheet(excel, {fontName, fontSize, titleSize, NEXCELPORTLANDID, CRIGHTMOSTCOLUMN, NDATAROWLAST,
                            LEXCELHASGRID, !(NRIGHTMOSTCOLUMN == 1 || NRECORDS == 0)});

    for (int i = 0; i < ACOLUMNS.size(); ++i) {
        const QString letters = GETEXCELCOLUMNID(i + 1);
        const QString type = AFORMAT.value(i).first.toUpper();
        const QString format = workbookNumberFormat(AFORMAT.value(i).second);
        const QString data = letters + QString::number(NDATAROWFIRST) + QLatin1Char(':') + letters +
                             QString::number(qMax(NDATAROWFIRST, NDATAROWLAST));
        // Without records no type was stored in AFORMAT, so there is nothing to format by.
        if (NRECORDS > 0) {
            if (type == QLatin1String("M")) {
                // The width grows with the font: size 10 gives 50. Wrapped text needs a set width
                // to break at.
                excel.SETCOLUMNWIDTH(letters + QStringLiteral("3"), 5 * fontSize);
                excel.SETCELLWRAPTEXT(data, true);
            } else if (type.startsWith(QLatin1Char('N'))) {
                // Only the caption cell is aligned here, while dates and codes below have their
                // data cells aligned.
                excel.SETHORIZONTALALIGNMENT(letters + QStringLiteral("3"), 4);
                if (!format.isEmpty())
                    excel.SETCELLNUMBERFORMAT(data, format);
            } else if (type == QLatin1String("D")) {
                excel.SETHORIZONTALALIGNMENT(data, 2);
            } else if (type.startsWith(QLatin1String("CA")) || type == QLatin1String("CN") ||
                       type.startsWith(QLatin1String("CZ"))) {
                excel.SETHORIZONTALALIGNMENT(data, 2);
                if (!format.isEmpty())
                    excel.SETCELLNUMBERFORMAT(data, format);
            }
            excel.SETVERTICALALIGNMENT(data, 1);
        }
    }
    // Comes last, so that it works on cells that already have their fonts and number formats.
    excel.SETCELLAUTOFIT(all);
}

void UDPTRANSLATOR::SHOWNODETAILSMESSAGE()
{
    const QString number = QString::number(NUDPID);
    MSGBOX(caution(),
           GLFORCEENGLISH ? QStringLiteral("The User Defined Printout #") + number +
                            QStringLiteral(" has no selected informations")
                      : QStringLiteral("Η User Defined Εκτύπωση #") + number +
                            QStringLiteral(" δεν έχει επιλεγμένες πληροφορίες"),
           QStringLiteral("*"), QStringLiteral("O"));
}

// Reads the record the server stands on without moving it. On a false return AMERGESYMBOLVALUES
// keeps its former content.
bool UDPTRANSLATOR::CREATEMERGEDATA(int number, odbc::ResultSet* server, const QVariant&)
{
    NUDPID = number;
    LUSEEXTERNALSERVER = server != nullptr;
    m_server = server;
    // Without the caller's record the table's own server would be searched by
    // the key; no table of this edition has one.
    if (!LUSEEXTERNALSERVER && !OPENDATASERVER())
        return false;
    if (m_server && m_server->Eof())
        return false;
    CREATEMERGEDATAEVAL();
    return true;
}

// Goes through the whole catalogue, not the chosen columns, and adds a pair even for an empty
// value, so each expression's symbol has an entry.
void UDPTRANSLATOR::CREATEMERGEDATAEVAL()
{
    AMERGESYMBOLVALUES.clear();
    for (const UdpExpression& e : ATABLEINFO) {
        bool given = false;
        const int decimals = typeDecimals(e.type, &given);
        const QVariant value = e.evaluate ? e.evaluate(record(), QVariant()) : QVariant();
        // Type J passes as it is, without trimming or number formatting.
        const bool raw = e.type.toUpper() == QLatin1String("J");
        QString text = raw ? value.toString() : valueText(e, value, decimals, true);
        // Merge values stand in documents: numbers in the program's notation.
        if (!raw && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                     value.typeId() == QMetaType::LongLong))
            text = formatAppNumber(value.toDouble(), decimals).trimmed();
        AMERGESYMBOLVALUES.append({udpMergeSymbol(e.id), text});
    }
}
