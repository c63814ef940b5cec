// VELTOPRINTING: the earlier character-mode engine. Header, body and footer on
// fixed-length pages through MATRIXPRINT, the printer chosen by model name,
// fixed captions for the carried- and brought-forward lines and at most two
// running totals cut from fixed columns of the body lines.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "printing/textmode/MatrixPrint.h"

// {kind, content}: kind 0 writes the text (or date) without a line end; kind 1
// writes it as a line, a number giving that many blank lines.
struct PrintingLineItem {
    int kind = 1;
    QVariant content;
};

class VELTOPRINTING {
public:
    // {model, port, page lines, item lines, carried caption, brought caption
    //  [, "start,length" of total 1 [, of total 2]]}; an invalid caption takes
    // the default, an invalid total is switched off.
    explicit VELTOPRINTING(const QVariantList& parameters);

    VELTOPRINTING& SETPRINTINGDATA(const QList<PrintingLineItem>& header, const QList<PrintingLineItem>& body,
                                   const QList<PrintingLineItem>& footer);
    void PRINT(bool fileOnly = false);
    void PRINTHEADER();
    void PRINTBODY();
    void PRINTFOOTER();
    void PRINTLINE(const PrintingLineItem& item);
    void PAGEEJECT();
    void PAGERESET();
    // Sets the printer control codes by model; false for an unknown model (shown).
    bool SETESCCHARS();

    std::unique_ptr<MATRIXPRINT> OPRINT;
    QString CPRINTFILE;
    QList<PrintingLineItem> AHEADER, ABODY, AFOOTER;
    QString CPRINTER;
    QString CPORT;
    int NPAGELINES = 0;
    int NITEMLINES = 0;
    QString CSEMETAFORATITLE;
    QString CAPOMETAFORATITLE;
    int NPRINTEDLINES = 0;
    int NPRINTEDITEMS = 0;
    bool LPAGETOTAL1 = false;
    bool LPAGETOTAL2 = false;
    double NPAGETOTAL1 = 0;
    double NPAGETOTAL2 = 0;
    int NPOSITION1 = 0;
    int NLENGHT1 = 0;
    int NPOSITION2 = 0;
    int NLENGHT2 = 0;

private:
    void printTotalsLine(const QString& caption);
};
