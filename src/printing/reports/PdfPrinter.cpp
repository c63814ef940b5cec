/*
 * Hands print settings to a later job through one process-wide map, passes existing files to the
 * system's lp command and puts a finished PDF into an e-mail. Values gather in a settings object,
 * WRITESETTINGS publishes them, and takeNextJob gives them to one job and empties the map. The map
 * has no lock, so writing and taking belong on one thread.
 */
#include "printing/reports/PdfPrinter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QThread>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "mail/SendEmail.h"
#include "platform/process/ChildProcess.h"

namespace {
QMap<QString, QString>& nextJob()
{
    static QMap<QString, QString> values;
    return values;
}
} // namespace

VELTOPDFPRINTERSETTINGS::VELTOPDFPRINTERSETTINGS() = default;

void VELTOPDFPRINTERSETTINGS::SETVALUE(const QString& name, const QString& value)
{
    m_values.insert(name, value);
}

void VELTOPDFPRINTERSETTINGS::WRITESETTINGS(bool)
{
    // Replaces the whole pending map: a second write before the job runs discards the first.
    // m_values stays filled, so writing again publishes the older names too.
    nextJob() = m_values;
}

QMap<QString, QString> VELTOPDFPRINTERSETTINGS::takeNextJob()
{
    return std::exchange(nextJob(), {});
}

VELTOPDFPRINTER::VELTOPDFPRINTER() = default;

QString VELTOPDFPRINTER::GETDEFAULTPRINTERNAME() const
{
    return QPrinterInfo::defaultPrinterName();
}

bool VELTOPDFPRINTER::PRINTFILE(const QString& file, const QString& printer)
{
    if (!QFileInfo(file).isFile() || printer.trimmed().isEmpty())
        return false;
    // lp takes the file and the queue as arguments, never through a shell.
    ChildProcess lp;
    // The "--" ends lp's options, so a file name beginning with a dash is still read as a file.
    if (!lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), printer.trimmed(), QStringLiteral("--"), file}))
        return false;
    // Exit code 0 means that lp accepted the job, not that it has been printed.
    return lp.waitForEnd(10000) && lp.exitCode() == 0;
}

bool ATTACHPDFFILETOEMAIL(const QString& pdfFile, const QString& waitFile, const QTime&)
{
    // The file is normally there already (our engine writes it before it
    // returns); the wait is bounded and keeps the windows painted.
    QElapsedTimer timer;
    timer.start();
    // Ends when waitFile exists or after 30 * 1000 = 30000 ms. processEvents also delivers user
    // input, so other slots can run during the wait.
    while (!QFileInfo::exists(waitFile) && timer.elapsed() < qint64(pdfprinter::PDF_WAIT_SECONDS * 1000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    const QFileInfo pdf(pdfFile);
    if (!pdf.isFile() || pdf.size() == 0) {
        MSGBOX(QString::fromUtf8("Προσοχή!"),
               greekOrEnglish(QString::fromUtf8("Υπήρξε πρόβλημα με την εκτύπωση του αρχείου Pdf. Η αποστολή "
                                                "Email δεν ολοκληρώθηκε"),
                              QStringLiteral("Error printing PDF file. Failed to send Email")),
               QStringLiteral("!"), QStringLiteral("O"));
        return false;
    }
    VELTOSENDEMAIL(true, true, QString(), QString(), QString(), QString(), QString(), {pdfFile});
    return true;
}
