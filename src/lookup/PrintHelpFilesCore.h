// VELTOPRINTHELPFILESCORE: the work behind the code-table print dialog. A
// print copies the table into a temporary DBF table and runs the report
// "_RpHelp1.Rpt" over it in code or description order; an export writes the
// same rows as a "|" text file (values holding "|", a quote or a line end are
// quoted, so they keep their cells) and turns it into a formatted .xlsx
// workbook that the desktop's spreadsheet program opens. There is no Excel on
// Linux: the spreadsheet object (VELTOEXCEL) writes the workbook itself.
#pragma once

#include <QString>
#include <QVariantList>
#include <memory>

#include "framework/VeltoDialog.h"
#include "lookup/CodeTableAccess.h"

class QFile;
class VELTOEXCEL;

class VELTOPRINTHELPFILESCORE : public VELTODIALOG {
    Q_OBJECT
    Q_PROPERTY(QString CRPCAPTION MEMBER CRPCAPTION)
    Q_PROPERTY(QString CFILE MEMBER CFILE)
    Q_PROPERTY(QString CINDEX MEMBER CINDEX)
public:
    explicit VELTOPRINTHELPFILESCORE(QWidget* owner = nullptr);
    ~VELTOPRINTHELPFILESCORE() override;

    enum class Layout { OnlyFirst, OnlySecond, Both };

    QString CRPCAPTION;
    QString CRPFILE;
    QString CFILE;
    QString CINDEX;
    QString CCODEFIELD;
    QString CNAMEFIELD;
    QString CENGNAMEFIELD;
    bool LHASENGNAME = false;
    int NNAMELENGTH = 0;
    int NENGNAMELENGTH = 0;
    qint64 NRECORDS = 0;
    QString CFIELD_CODE;
    QString CFIELD_NAME;
    QString CFIELD_ENGNAME;
    QString CHEADER_TITLE;
    QString CHEADER_CODE;
    QString CHEADER_NAME;
    QString CHEADER_ENGNAME;
    int NEXCELFONTID = 0;
    int NEXCELFONTSIZE = 0;
    int NEXCELTITLEFONTSIZE = 0;
    int NEXCELPORTLANDID = 0;
    bool LEXCELHASGRID = false;
    int NDATAROWFIRST = 4;
    int NDATAROWLAST = 3;
    int NRIGHTMOSTCOLUMN = 0;
    QString CRIGHTMOSTCOLUMN;
    QString CRIGHTMOSTDATACELL;

    // Opens the table and prepares the column names and headers; false (after
    // a message) when the table cannot be opened.
    virtual bool SETUP();
    // Builds and fills the temporary table; with `excel` also writes the data
    // lines of the export text file.
    bool CREATETEMPDBF(bool excel);
    void CREATEHEADERS();
    bool EXCELSTART(const QString& sheetFile, const QString& textFile);
    void EXCELFORMAT(VELTOEXCEL& excel);

    // One print: the destination dialog, the temporary table and the report.
    bool runPrint(bool byName, Layout layout);
    // One export to a workbook.
    bool runExport();

    // The temporary table of this dialog (its .Dbf path) and the workbook the
    // last export saved, for the caller and tests.
    QString tempTablePath() const;
    QString lastWorkbook() const { return m_lastWorkbook; }

protected:
    CodeTableAccess m_table;

private:
    QString m_tempName;
    // Writes one line of the export text; false once a write failed.
    bool printLine(const QString& line);
    // The export text (UTF-8, the encoding the spreadsheet object reads).
    std::unique_ptr<QFile> m_textFile;
    bool m_textOk = false;
    QString m_lastWorkbook;
};
