// The PDF printer: the settings of the next PDF or document job
// (VELTOPDFPRINTERSETTINGS), the printer object (VELTOPDFPRINTER), the e-mail
// step after a PDF (ATTACHPDFFILETOEMAIL). Our report engine is the printer:
// a job printed on PDF_PRINTER_NAME takes the settings written last and writes
// the "Output" file itself ("pdfwrite": PDF, "docwrite": OpenDocument text).
#pragma once

#include <QMap>
#include <QString>
#include <QTime>

// The printer name a report prints on to make a PDF or document file.
inline const char* const PDF_PRINTER_NAME = "Tolvarin PDF Printer";

class VELTOPDFPRINTERSETTINGS {
public:
    VELTOPDFPRINTERSETTINGS();
    void SETVALUE(const QString& name, const QString& value);
    // Makes the values the settings of the next job on the PDF printer.
    void WRITESETTINGS(bool commit);
    bool LPDFINIT = true;

    // The settings written last, taken (and cleared) by the job that uses them.
    static QMap<QString, QString> takeNextJob();

private:
    QMap<QString, QString> m_values;
};

class VELTOPDFPRINTER {
public:
    VELTOPDFPRINTER();
    QString GETDEFAULTPRINTERNAME() const;
    // Prints an existing PDF file on a printer and waits (at most 10 s) for
    // the job to be taken.
    bool PRINTFILE(const QString& file, const QString& printer);
    bool LPDFINIT = true;
};

// Waits (bounded, the window kept responsive) for the file, then opens the
// e-mail compose dialog with it attached. True when the file exists; false
// after the warning otherwise.
bool ATTACHPDFFILETOEMAIL(const QString& pdfFile, const QString& waitFile, const QTime& printStart);

namespace pdfprinter {
// Seconds the e-mail step waits for a file that is not there yet.
inline constexpr double PDF_WAIT_SECONDS = 30;
} // namespace pdfprinter
