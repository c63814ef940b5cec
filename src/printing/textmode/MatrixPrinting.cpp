/*
 * Lays out a character-mode report on pages of fixed length, hands the lines to MATRIXPRINT and
 * sets the control codes for the chosen kind of printer. SETPRINTINGDATA supplies the lists that
 * PRINT then runs in the order header, body, footer, summary. Their items go through PRINTLINE,
 * which keeps NPRINTEDLINES in step with the output; PAGEEJECT turns that count into the blank
 * lines that end a page. PRINTBODY breaks pages by item count, not line count, and sums columns
 * cut from the printed text. The counters outlive a run, so RESET belongs between two runs of one
 * object.
 */
#include "printing/textmode/MatrixPrinting.h"

#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "fields/Picture.h"
#include "printing/textmode/PrinterCodes.h"

using namespace printercodes;

// remaining is the page length minus the printed lines, so it arrives negative: 69 lines on a
// 66-line page give -3.
void printercodes::programmerAlert(int remaining)
{
    MSGBOX(QStringLiteral("Caution - Programmer Alert"),
           QStringLiteral("EJECT was attempted with ") + QString::number(remaining) +
               QStringLiteral(" lines as argument") + CR + QStringLiteral("Please, check the PageLines setting"),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

double printercodes::columnNumber(const QString& text)
{
    QString number = text.trimmed();
    if (AppRuntime.decimalSeparator == QLatin1Char(',')) {
        // The points go before the comma becomes one. The other way round the decimal mark would
        // be removed too, and "1.234,50" would read as 123450.
        number.remove(QLatin1Char('.'));
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        number.remove(QLatin1Char(','));
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

namespace {

// A missing value gives an empty text, which makes PCLFONTSELECT leave the part out. Fifteen
// significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", and 12.0 gives "12".
QString numberText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed();
    return QString::number(value.toDouble(), 'g', 15);
}

// Treats missing values and texts as numberText does, but writes a number whole, without decimals
// or exponent.
QString plainNumberText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed();
    return QString::number(value.toLongLong());
}

} // namespace

// The codes are set here already, so that the caller can build line texts with them before PRINT
// runs.
VELTOMATRIXPRINTING::VELTOMATRIXPRINTING(int printerId, const QString& port, int pageLines, int itemLines)
    : NPRINTERID(printerId), CPORT(port), NPAGELINES(pageLines), NITEMLINES(itemLines)
{
    SELECTPRINTERSETTINGS();
}

void VELTOMATRIXPRINTING::SETPRINTINGDATA(const QList<MatrixLineItem>& header, const QList<MatrixLineItem>& body,
                                          const QList<MatrixLineItem>& footer,
                                          const QList<MatrixLineItem>& summary,
                                          const QList<MatrixTotalsRow>& totals)
{
    AHEADER = header;
    ABODY = body;
    AFOOTER = footer;
    ASUMMARY = summary;
    AFOOTERTOTALSDESC = totals;
    NFOOTERTOTALSDESCLEN = quint32(totals.size());
    if (NFOOTERTOTALSDESCLEN == 0)
        return;
    NFOOTERDIMENSIONLEN = quint32(totals.first().columns.size()) + 2;
    for (const MatrixTotalsRow& row : totals) {
        // A row without columns still gets an entry, so the entries after it keep their index.
        if (row.columns.isEmpty())
            AFOOTERTOTALS.append(QList<double>());
        else
            AFOOTERTOTALS.append(QList<double>(row.columns.size(), 0.0));
    }
    resetTotals();
}

// Every running total starts from its own column's start value.
void VELTOMATRIXPRINTING::resetTotals()
{
    for (int j = 0; j < AFOOTERTOTALSDESC.size() && j < AFOOTERTOTALS.size(); ++j) {
        const auto& columns = AFOOTERTOTALSDESC.at(j).columns;
        for (int k = 0; k < AFOOTERTOTALS[j].size() && k < columns.size(); ++k)
            AFOOTERTOTALS[j][k] = columns.at(k).startValue;
    }
}

bool VELTOMATRIXPRINTING::PRINT(bool fileOnly)
{
    // The codes are program-wide and another engine may have set them since construction;
    // expressions evaluated during the run read them.
    SELECTPRINTERSETTINGS();
    OPRINT = std::make_unique<MATRIXPRINT>(CPRINTFILE);
    PRINTHEADER();
    PRINTBODY();
    PRINTFOOTER();
    // With the flag the summary starts a fresh page. PAGERESET has to precede the header, whose
    // lines already count on the new page.
    if (LEJECTAFTERFOOTER) {
        PAGEEJECT();
        PAGERESET();
        if (LPRINTHEADERAEAF)
            PRINTHEADER();
    }
    PRINTSUMMARY();
    PAGEEJECT();
    // The DBF output wins when fileOnly is set as well. Either way the file is closed first.
    if (LDBFPRINTOUT) {
        OPRINT->CLOSEFILE();
        return OPRINT->PRINTTODBF(NDBFPRINTLINELEN);
    }
    if (fileOnly) {
        OPRINT->CLOSEFILE();
        return true;
    }
    return OPRINT->PRINTIT(CPORT);
}

void VELTOMATRIXPRINTING::PRINTHEADER()
{
    for (const MatrixLineItem& item : AHEADER)
        PRINTLINE(item);
}

void VELTOMATRIXPRINTING::PRINTFOOTER()
{
    for (const MatrixLineItem& item : AFOOTER)
        PRINTLINE(item);
}

void VELTOMATRIXPRINTING::PRINTSUMMARY()
{
    for (const MatrixLineItem& item : ASUMMARY)
        PRINTLINE(item);
}

void VELTOMATRIXPRINTING::PRINTLINE(const MatrixLineItem& item)
{
    // Past this guard the kind is 0 or 1, so the plain else branches below mean kind 1.
    if (!OPRINT || (item.kind != 0 && item.kind != 1))
        return;
    QString text;
    if (const auto* number = std::get_if<int>(&item.content)) {
        if (item.kind == 1) {
            OPRINT->SKIPLINES(*number);
            NPRINTEDLINES += *number;
            return;
        }
        text = QString::number(*number);
    } else if (const auto* expression = std::get_if<MatrixLineItem::Expression>(&item.content)) {
        // Evaluated only now, so an expression sees the counters as they stand at its line. An
        // empty std::function gives an empty text, since calling it would throw.
        text = *expression ? (*expression)(*this) : QString();
    } else {
        text = std::get<QString>(item.content);
    }
    if (item.kind == 0) {
        // No line end is written, so the line count stays.
        OPRINT->QQOUT(text);
    } else {
        OPRINT->QOUT(text);
        ++NPRINTEDLINES;
    }
}

// The break is tested before an item is printed, and an item is summed after it is printed. The
// carried line therefore holds the items up to the page just ended: with start value 100, two
// items a page and amounts 10 and 20, both the carried and the brought line show 130.
void VELTOMATRIXPRINTING::PRINTBODY()
{
    // Drops the sums of an earlier run and takes up the start values now in AFOOTERTOTALSDESC.
    resetTotals();
    const bool multiPage = NITEMLINES < ABODY.size();
    const bool withTotals = NFOOTERTOTALSDESCLEN > 0;
    for (const MatrixLineItem& item : ABODY) {
        if (NPRINTEDITEMS == NITEMLINES && multiPage) {
            if (withTotals)
                PRINTSEMETAFORA();
            PAGEEJECT();
            PAGERESET();
            PRINTHEADER();
            if (withTotals)
                PRINTAPOMETAFORA();
            // With the flag the brought-forward block uses up one item place, however many totals
            // rows it prints.
            NPRINTEDITEMS = LSETAFTERMETAFORA ? 1 : 0;
        }
        PRINTLINE(item);
        // One item is one place, even if it is a number that skips several lines.
        ++NPRINTEDITEMS;
        const auto* text = std::get_if<QString>(&item.content);
        const bool add = item.add.typeId() == QMetaType::Bool ? item.add.toBool() : true;
        if (!withTotals || !text || !add)
            continue;
        for (int j = 0; j < AFOOTERTOTALSDESC.size() && j < AFOOTERTOTALS.size(); ++j) {
            const auto& columns = AFOOTERTOTALSDESC.at(j).columns;
            for (int k = 0; k < columns.size() && k < AFOOTERTOTALS[j].size(); ++k) {
                const MatrixTotalsColumn& column = columns.at(k);
                // start 11 and length 8 cut the characters at indexes 10 to 17. The lower bound on
                // length matters because mid takes the whole rest for -1. A cut past the end is
                // empty and adds 0.
                const QString part = text->mid(qMax(0, column.start - 1), qMax(0, column.length));
                AFOOTERTOTALS[j][k] += columnNumber(part);
            }
        }
    }
    // Pads a short last page so that the footer starts where it would after a full one: 35 of 40
    // places used give 5 blank lines.
    const int rest = NITEMLINES - NPRINTEDITEMS;
    SKIPLINES(rest);
    NPRINTEDLINES += qMax(0, rest);
}

// One line per totals row; a row without columns prints its caption alone. Going through PRINTLINE
// counts these lines on the page.
void VELTOMATRIXPRINTING::printTotalsLines(bool carried)
{
    for (int j = 0; j < AFOOTERTOTALSDESC.size(); ++j) {
        const MatrixTotalsRow& row = AFOOTERTOTALSDESC.at(j);
        QString line = carried ? row.carried : row.brought;
        for (int k = 0; k < row.columns.size() && j < AFOOTERTOTALS.size() && k < AFOOTERTOTALS[j].size(); ++k) {
            const MatrixTotalsColumn& column = row.columns.at(k);
            line += QString(qMax(0, column.spaces), QLatin1Char(' '));
            line += transformValue(AFOOTERTOTALS[j][k], QLatin1Char('N'), 19, 2, column.picture);
        }
        PRINTLINE({1, line, {}});
    }
}

void VELTOMATRIXPRINTING::PRINTSEMETAFORA()
{
    printTotalsLines(true);
}

void VELTOMATRIXPRINTING::PRINTAPOMETAFORA()
{
    printTotalsLines(false);
}

void VELTOMATRIXPRINTING::SKIPLINES(int count)
{
    if (OPRINT)
        OPRINT->SKIPLINES(count);
}

// Fills up the page: 60 lines printed of 66 give 6 blank ones. The line counter is left as it is,
// so PAGERESET must follow before another page is printed. An over-full page raises the alert and
// is not counted.
void VELTOMATRIXPRINTING::PAGEEJECT()
{
    const int remaining = NPAGELINES - NPRINTEDLINES;
    if (remaining < 0) {
        programmerAlert(remaining);
        return;
    }
    SKIPLINES(remaining);
    // A page filled exactly is a page too.
    ++NPRINTEDPAGES;
}

void VELTOMATRIXPRINTING::PAGERESET()
{
    NPRINTEDLINES = 0;
    NPRINTEDITEMS = 0;
}

void VELTOMATRIXPRINTING::RESET()
{
    PAGERESET();
    NPRINTEDPAGES = 0;
}

// Strips only the thousands marks and keeps the decimal separator, so with the decimal comma
// "1.234,50" becomes "1234,50", unlike the number columnNumber returns.
QString VELTOMATRIXPRINTING::EXTRACTVALUE(const QString& text) const
{
    QString value = text;
    value.remove(AppRuntime.decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
    return value.trimmed();
}

// Counts body pages only, and agrees with the breaks of PRINTBODY when LSETAFTERMETAFORA is on.
int VELTOMATRIXPRINTING::CALCNUMOFPAGES() const
{
    return VELTOCALCNUMOFPAGES(int(ABODY.size()), NITEMLINES);
}

int VELTOCALCNUMOFPAGES(int lines, int pageLength)
{
    // The loop below would not end for such lengths, because each page would add at least as many
    // steps as it uses.
    if (pageLength < 2)
        return qMax(1, lines);
    int pages = 1;
    int count = 0;
    int limit = lines;
    for (int i = 1; i <= limit; ++i) {
        ++count;
        if (count > pageLength) {
            ++pages;
            // The item that overflowed must be counted again on the new page, and the
            // brought-forward line takes a place: two more steps. For 6 lines at 3 a page the
            // break at 4 raises the limit to 8, the break at 8 is the last, and the result is 3
            // pages holding 3, 2 and 1 items.
            if (i < limit)
                limit += 2;
            count = 0;
        }
    }
    return pages;
}

void VELTOMATRIXPRINTING::SELECTPRINTERSETTINGS()
{
    switch (NPRINTERID) {
    case 4:
        // ESC E is the PCL reset. The ESC/P codes below do not apply to this kind, and the other
        // variables keep what they held.
        PRINTERRESET = QString(ESC) + QLatin1Char('E');
        return;
    case 1:
    case 2:
    case 3:
    default:
        break;
    }
    PRINTERRESET = QString(ESC) + QLatin1Char('@');
    PRINTERCONDENSEDON = QString(ESC) + SI;
    PRINTERCONDENSEDOFF = QString(DC2);
    PRINTERDOUBLESTRIKEON = QString(ESC) + QLatin1Char('G');
    PRINTERDOUBLESTRIKEOFF = QString(ESC) + QLatin1Char('H');
    const QString advance = QString(ESC) + QLatin1Char('J') + QChar(20);
    if (NPRINTERID == 2) {
        PRINTERSETUP = QString(ESC) + QLatin1Char('C') + QChar(24);
        PRINTERADVANCE = advance;
        PRINTERFORMFEED = QString(FF);
    } else if (NPRINTERID == 3) {
        // Cleared, not skipped: the variable may still hold the code of another printer.
        PRINTERSETUP.clear();
        PRINTERADVANCE = advance;
        PRINTERFORMFEED = QString(FF);
    } else {
        PRINTERSETUP = QString(ESC) + LF;
        PRINTERADVANCE.clear();
        PRINTERFORMFEED.clear();
    }
}

// Builds one combined PCL sequence. Lowercase letters keep it open and the capital T of the
// typeface closes it, so the typeface stays last. Symbol set "10U", spacing 0, pitch 16.66 and
// typeface 3 give ESC(10U followed by ESC(s0p16.66h3T.
QString VELTOMATRIXPRINTING::PCLFONTSELECT(const QString& symbolSet, const QVariant& spacing,
                                           const QVariant& pitch, const QVariant& height,
                                           const QVariant& style, const QVariant& strokeWeight,
                                           const QVariant& typeface) const
{
    const QString symbols = symbolSet.trimmed();
    QString command = symbols.isEmpty() ? QString(ESC) + QStringLiteral("(s")
                                        : QString(ESC) + QLatin1Char('(') + symbols + ESC + QStringLiteral("(s");
    const QList<QPair<QString, QChar>> parts{
        {plainNumberText(spacing), QLatin1Char('p')},  {numberText(pitch), QLatin1Char('h')},
        {numberText(height), QLatin1Char('v')},        {plainNumberText(style), QLatin1Char('s')},
        {plainNumberText(strokeWeight), QLatin1Char('b')}, {plainNumberText(typeface), QLatin1Char('T')}};
    for (const auto& [text, letter] : parts)
        if (!text.isEmpty())
            command += text + letter;
    return command;
}

QString VELTOMATRIXPRINTING::PCLFONTPITCH(int pitch) const
{
    // Other printers get nothing, as they would not take this as a PCL command.
    if (NPRINTERID != 4)
        return {};
    return QString(ESC) + QStringLiteral("(s") + QString::number(pitch) + QLatin1Char('H');
}
