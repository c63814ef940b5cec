// VELTOMATRIXPRINTING: prints a report on a character (ESC/P dot-matrix or
// PCL laser) printer. The caller gives header, body, footer and summary as
// line items and, optionally, body columns to sum; the engine lays the lines
// on fixed-length pages, repeats the header on each page, prints carried- and
// brought-forward totals at page breaks and fills every page with blank lines,
// writing through MATRIXPRINT.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <variant>

#include "printing/textmode/MatrixPrint.h"

class VELTOMATRIXPRINTING;

// One line item: kind 0 writes its text without a line end; kind 1 writes it
// as a line (a number: that many blank lines); other kinds write nothing.
struct MatrixLineItem {
    using Expression = std::function<QString(VELTOMATRIXPRINTING&)>;
    int kind = 1;
    std::variant<QString, int, Expression> content;
    // Body items: whether the item's numbers go into the totals; anything but a
    // bool counts as true. Only text contents are summed.
    QVariant add;
};

struct MatrixTotalsColumn {
    int spaces = 0; // before the total in the carried and brought lines
    int start = 1;  // 1-based position of the number in the body text
    int length = 0;
    QString picture;
    double startValue = 0;
};

// {carried caption, brought caption, columns}; no columns: never summed.
struct MatrixTotalsRow {
    QString carried;
    QString brought;
    QList<MatrixTotalsColumn> columns;
};

class VELTOMATRIXPRINTING {
public:
    // {printer kind, port, page lines, item lines}
    VELTOMATRIXPRINTING(int printerId, const QString& port, int pageLines, int itemLines);

    void SETPRINTINGDATA(const QList<MatrixLineItem>& header, const QList<MatrixLineItem>& body,
                         const QList<MatrixLineItem>& footer, const QList<MatrixLineItem>& summary,
                         const QList<MatrixTotalsRow>& totals);
    bool PRINT(bool fileOnly = false);

    void PRINTHEADER();
    void PRINTBODY();
    void PRINTFOOTER();
    void PRINTSUMMARY();
    void PRINTLINE(const MatrixLineItem& item);
    void PRINTSEMETAFORA();
    void PRINTAPOMETAFORA();
    void SKIPLINES(int count);
    void PAGEEJECT();
    void PAGERESET();
    void RESET();
    QString EXTRACTVALUE(const QString& text) const;
    int CALCNUMOFPAGES() const;
    void SELECTPRINTERSETTINGS();
    // Empty optionals leave a part out.
    QString PCLFONTSELECT(const QString& symbolSet = {}, const QVariant& spacing = {},
                          const QVariant& pitch = {}, const QVariant& height = {},
                          const QVariant& style = {}, const QVariant& strokeWeight = {},
                          const QVariant& typeface = {}) const;
    QString PCLFONTPITCH(int pitch) const;

    std::unique_ptr<MATRIXPRINT> OPRINT;
    QString CPRINTFILE;
    QList<MatrixLineItem> AHEADER, ABODY, AFOOTER, ASUMMARY;
    QList<MatrixTotalsRow> AFOOTERTOTALSDESC;
    QList<QList<double>> AFOOTERTOTALS;
    quint32 NFOOTERTOTALSDESCLEN = 0;
    quint32 NFOOTERDIMENSIONLEN = 0;
    int NPRINTERID = 0;
    QString CPORT;
    int NPAGELINES = 0;
    int NITEMLINES = 0;
    int NPRINTEDLINES = 0;
    int NPRINTEDITEMS = 0;
    int NPRINTEDPAGES = 0;
    bool LEJECTAFTERFOOTER = false;
    bool LPRINTHEADERAEAF = false;
    bool LSETAFTERMETAFORA = false;
    bool LDBFPRINTOUT = false;
    quint32 NDBFPRINTLINELEN = 0;

private:
    void resetTotals();
    void printTotalsLines(bool carried);
};

// Pages a body of `lines` items makes at `pageLength` items a page, each
// continuation page giving one place to the brought-forward line. A page
// length below 2 holds one item a page.
int VELTOCALCNUMOFPAGES(int lines, int pageLength);
