// UDPTRANSLATOR: produces a user-defined printout of a table as a workbook
// (the chosen columns of every record, title, captions, fonts, grid and
// number formats) and gives the values of a table's expressions for one
// record as merge data ("##001" ...). One object serves one generation, one
// merge or one reading of the catalogue.
//
// Record conditions and repetitions are C++ callables over the record; no
// text is evaluated.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "printing/udp/UdpDefinitions.h"

namespace odbc {
class ResultSet;
}
class VELTOEXCEL;
class VELTOPROGRESSWINDOW;
class QFile;

using UdpFilter = std::function<bool(const UdpRecord& record)>;
// The values one record is written with, once each; empty: written once.
using UdpRepetition = std::function<QVariantList(const UdpRecord& record)>;

// A column the caller adds after the printout's own; its number is given by the generator.
struct UdpExtensionRow {
    UdpExpression expression;
    bool repeat = false; // takes each repetition value
};

class UDPTRANSLATOR {
public:
    explicit UDPTRANSLATOR(int tableId);
    ~UDPTRANSLATOR();

    // The workbook of printout `udpId` over the records of `server` (from its
    // current position's table, walked from the first row); true when it was
    // saved and shown.
    bool GENERATE(int udpId, odbc::ResultSet* server = nullptr, const UdpFilter& filter = {},
                  const QList<UdpExtensionRow>& extension = {}, const UdpRepetition& repetition = {});
    // Fills AMERGESYMBOLVALUES from the record the server stands on.
    bool CREATEMERGEDATA(int number, odbc::ResultSet* server = nullptr, const QVariant& key = {});

    QString EVALTITLEEXPR(int exprId) const;
    QString EVALDATAEXPR(int exprId, int position, const QVariant& repetition = QVariant());

    bool LOADMASTER();
    bool LOADPROFILE();
    void EXTENDTABLEINFO();
    bool OPENTEMPDBF();
    bool OPENDATASERVER();
    bool CREATEHEADERS();
    bool CREATELINES();
    bool EXCELSTART(const QString& workbook, const QString& textFile);
    void EXCELFORMAT(VELTOEXCEL& excel);
    void SHOWNODETAILSMESSAGE();
    void CREATEMERGEDATAEVAL();

    int NUDPID = 0;
    int NTABLEID = 0;
    QString CPRINTTITLE;
    int NEXCELFONTID = 0;
    int NEXCELFONTSIZE = 0;
    int NEXCELTITLEFONTSIZE = 0;
    int NEXCELPORTLANDID = 1;
    bool LEXCELHASGRID = false;
    bool LUSEEXTERNALSERVER = false;
    QList<UdpExpression> ATABLEINFO;
    QList<UdpExtensionRow> ATABLEINFOEXTEND;
    int NLASTEXPRID = 0;
    QList<bool> AMULTIPLE;
    QList<int> ACOLUMNS;
    QList<QPair<QString, QString>> AFORMAT; // {type code, number format} per column
    bool LGETDATATYPE = true;
    int NRECORDS = 0;
    int NDATAROWFIRST = 4;
    int NDATAROWLAST = 3;
    int NRIGHTMOSTCOLUMN = 0;
    QString CRIGHTMOSTCOLUMN;
    QString CRIGHTMOSTDATACELL;
    QString CTEMPDBFFULLNAME;
    QList<QPair<QString, QString>> AMERGESYMBOLVALUES;

    // The workbook the last generation saved.
    QString workbookFile() const { return m_workbook; }
    // The "|" text file of the last generation.
    QString textFile() const { return m_textFile; }
    // Number formats of the sheet are written in the workbook's own notation
    // (comma thousands, point decimals); the codes above are the program's.
    static QString workbookNumberFormat(const QString& programFormat);

private:
    UdpRecord record() const;
    const UdpExpression* expression(int exprId) const;
    // Type code conversions shared by the printout and the merge data.
    QString valueText(const UdpExpression& e, const QVariant& value, int decimals, bool trim) const;
    static int typeDecimals(const QString& type, bool* given);
    void writeLine(const QStringList& values);

    odbc::ResultSet* m_server = nullptr;
    UdpFilter m_filter;
    UdpRepetition m_repetition;
    std::unique_ptr<VELTOPROGRESSWINDOW> m_wait;
    std::unique_ptr<QFile> m_text;
    QString m_workbook;
    QString m_textFile;
};
