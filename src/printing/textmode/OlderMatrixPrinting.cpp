/*
 * Prints header, body and footer through MATRIXPRINT on pages of fixed length, with up to two
 * running totals cut from the body text. The constructor unpacks a positional parameter list,
 * SETPRINTINGDATA supplies the items and PRINT runs them. PRINTLINE keeps the line count that
 * PAGEEJECT needs to fill a page, while PRINTBODY keeps a separate item count that decides the
 * page breaks. PRINT does not zero these counters, so PAGERESET has to be called between two runs
 * of one object. The printer codes it sets are program-wide.
 */
#include "printing/textmode/OlderMatrixPrinting.h"

#include "core/MessageBox.h"
#include "fields/Picture.h"
#include "printing/textmode/PrinterCodes.h"

using namespace printercodes;

namespace {

const QString kTotalPicture = QStringLiteral("@ 999999999999");

// "start,length" of a running total.
bool readTotal(const QVariant& value, int& position, int& length)
{
    // The caller stores this result as the switch of the total; position and length stay
    // untouched.
    if (!value.isValid() || value.isNull())
        return false;
    const QString text = value.toString();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // "45,12" gives position 45 and length 12. Without a comma the length is 0, so nothing is cut
    // and the total gains nothing.
    position = text.left(comma < 0 ? text.size() : comma).trimmed().toInt();
    length = comma < 0 ? 0 : text.mid(comma + 1).trimmed().toInt();
    return true;
}

QString orDefault(const QVariantList& parameters, int index, const QString& fallback)
{
    // value() returns an invalid variant past the end of the list, so a short list takes the
    // fallback. A valid caption is kept even when it is empty.
    const QVariant value = parameters.value(index);
    return value.isValid() && !value.isNull() ? value.toString() : fallback;
}

} // namespace

VELTOPRINTING::VELTOPRINTING(const QVariantList& parameters)
{
    CPRINTER = parameters.value(0).toString();
    CPORT = parameters.value(1).toString();
    NPAGELINES = parameters.value(2).toInt();
    NITEMLINES = parameters.value(3).toInt();
    CSEMETAFORATITLE = orDefault(parameters, 4, QStringLiteral("     ΣΕ ΜΕΤΑΦΟΡΑ "));
    CAPOMETAFORATITLE = orDefault(parameters, 5, QStringLiteral("     ΑΠΟ ΜΕΤΑΦΟΡΑ "));
    // at() needs an existing index, unlike value() above, so the size is tested first. An absent
    // total stays off.
    if (parameters.size() > 6)
        LPAGETOTAL1 = readTotal(parameters.at(6), NPOSITION1, NLENGHT1);
    if (parameters.size() > 7)
        LPAGETOTAL2 = readTotal(parameters.at(7), NPOSITION2, NLENGHT2);
    SETESCCHARS();
}

// Returns the object itself so that PRINT can be chained to it.
VELTOPRINTING& VELTOPRINTING::SETPRINTINGDATA(const QList<PrintingLineItem>& header,
                                              const QList<PrintingLineItem>& body,
                                              const QList<PrintingLineItem>& footer)
{
    AHEADER = header;
    ABODY = body;
    AFOOTER = footer;
    return *this;
}

void VELTOPRINTING::PRINT(bool fileOnly)
{
    // Set again because another engine may have changed the shared codes since construction.
    SETESCCHARS();
    OPRINT = std::make_unique<MATRIXPRINT>(CPRINTFILE);
    PRINTHEADER();
    PRINTBODY();
    PRINTFOOTER();
    PAGEEJECT();
    if (fileOnly)
        OPRINT->CLOSEFILE();
    else
        OPRINT->PRINTIT(CPORT);
}

void VELTOPRINTING::PRINTHEADER()
{
    for (const PrintingLineItem& item : AHEADER)
        PRINTLINE(item);
}

void VELTOPRINTING::PRINTFOOTER()
{
    for (const PrintingLineItem& item : AFOOTER)
        PRINTLINE(item);
}

void VELTOPRINTING::PRINTLINE(const PrintingLineItem& item)
{
    if (!OPRINT)
        return;
    if (item.kind == 0) {
        OPRINT->QQOUT(item.content);
    } else if (item.kind == 1) {
        const int type = item.content.typeId();
        // Only these types count as a number of blank lines; a text "3" is printed as a line.
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double) {
            OPRINT->SKIPLINES(item.content.toInt());
            NPRINTEDLINES += item.content.toInt();
        } else {
            OPRINT->QOUT(item.content);
            ++NPRINTEDLINES;
        }
    }
}

void VELTOPRINTING::printTotalsLine(const QString& caption)
{
    // Both totals are formatted, but only those switched on reach the line. With neither on, the
    // caption is printed alone.
    const QString t1 = transformValue(NPAGETOTAL1, QLatin1Char('N'), 12, 0, kTotalPicture);
    const QString t2 = transformValue(NPAGETOTAL2, QLatin1Char('N'), 12, 0, kTotalPicture);
    QString line = caption;
    if (LPAGETOTAL1 && LPAGETOTAL2)
        line += t1 + QLatin1Char(' ') + t2;
    else if (LPAGETOTAL1)
        line += t1;
    else if (LPAGETOTAL2)
        line += QString(13, QLatin1Char(' ')) + t2;
    PRINTLINE({1, line});
}

// The break comes before an item is printed and the sums grow after it, so the carried and brought
// lines show the same amounts, those of the items printed so far.
void VELTOPRINTING::PRINTBODY()
{
    if (LPAGETOTAL1)
        NPAGETOTAL1 = 0;
    if (LPAGETOTAL2)
        NPAGETOTAL2 = 0;
    const bool multiPage = NITEMLINES < ABODY.size();
    for (const PrintingLineItem& item : ABODY) {
        if (NPRINTEDITEMS == NITEMLINES && multiPage) {
            printTotalsLine(CSEMETAFORATITLE);
            PAGEEJECT();
            // Must come before the header, whose lines belong to the new page's count.
            PAGERESET();
            PRINTHEADER();
            printTotalsLine(CAPOMETAFORATITLE);
            // The brought-forward line takes one item place. With 20 places, 45 items fall on
            // three pages as 20, 19 and 6.
            NPRINTEDITEMS = 1;
        }
        PRINTLINE(item);
        ++NPRINTEDITEMS;
        const QString text = item.content.toString();
        // The position is 1-based. A text too short for the cut gives an empty string, which
        // counts as 0.
        if (LPAGETOTAL1)
            NPAGETOTAL1 += columnNumber(text.mid(qMax(0, NPOSITION1 - 1), qMax(0, NLENGHT1)));
        if (LPAGETOTAL2)
            NPAGETOTAL2 += columnNumber(text.mid(qMax(0, NPOSITION2 - 1), qMax(0, NLENGHT2)));
    }
    // Blank lines fill the unused places so that the footer keeps its row: the 6 items and the
    // brought line above leave 13.
    const int rest = NITEMLINES - NPRINTEDITEMS;
    if (OPRINT)
        OPRINT->SKIPLINES(rest);
    NPRINTEDLINES += qMax(0, rest);
}

void VELTOPRINTING::PAGEEJECT()
{
    // The counter is not changed here, so a new page also needs PAGERESET.
    const int remaining = NPAGELINES - NPRINTEDLINES;
    if (remaining > 0) {
        if (OPRINT)
            OPRINT->SKIPLINES(remaining);
        return;
    }
    // A page filled exactly needs nothing more; only an over-full page is the programmer's fault.
    if (remaining == 0)
        return;
    programmerAlert(remaining);
}

void VELTOPRINTING::PAGERESET()
{
    NPRINTEDLINES = 0;
    NPRINTEDITEMS = 0;
}

// The model name must match exactly, including case. For an unknown one the message is shown and
// the codes stay as they were.
bool VELTOPRINTING::SETESCCHARS()
{
    const bool star = CPRINTER == QLatin1String("STAR_LC100");
    const bool epson = CPRINTER == QLatin1String("EPSON_LX300");
    const bool panasonic = CPRINTER == QLatin1String("PANASONIC_KXP3196");
    if (!star && !epson && !panasonic) {
        MSGBOX(QStringLiteral("Προσοχή"),
               QStringLiteral("Λάθος παράμετρος τύπου Εκτυπωτή : \"") + CPRINTER + QLatin1Char('"'),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    const QString advance = QString(ESC) + QLatin1Char('J') + QChar(20);
    PRINTERRESET = QString(ESC) + QLatin1Char('@');
    PRINTERFORMFEED = QString(FF);
    PRINTERCONDENSEDOFF = QString(DC2);
    PRINTERDOUBLESTRIKEON = QString(ESC) + QLatin1Char('G');
    PRINTERDOUBLESTRIKEOFF = QString(ESC) + QLatin1Char('H');
    // This model takes SI alone, the other two take it after ESC.
    PRINTERCONDENSEDON = epson ? QString(SI) : QString(ESC) + SI;
    if (star) {
        PRINTERSETUP = QString(ESC) + LF;
        // Emptied because the shared variable may hold the code of another model.
        PRINTERADVANCE.clear();
    } else if (epson) {
        PRINTERSETUP = QString(ESC) + QLatin1Char('C') + QChar(24);
        PRINTERADVANCE = advance;
    } else {
        PRINTERSETUP.clear();
        PRINTERADVANCE = advance;
        PRINTERPAGELENGTH = QString(ESC) + QStringLiteral("CB");
    }
    return true;
}
