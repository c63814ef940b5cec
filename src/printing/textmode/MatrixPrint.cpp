/*
 * Collects printout text as DOS Greek bytes in a buffer file, then delivers the finished file. The
 * output methods all end in writeBytes(), and the text ones pass through QQOUT(), which adds the
 * margin and encodes. PRINTIT() and PRINTTODBF() close the buffer first, so they come after the
 * last line is written. PRINTIT() lets printerTarget() choose between the lp queue and a file
 * copy, while PRINTTODBF() splits the bytes into table rows.
 */
#include "printing/textmode/MatrixPrint.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "controls/ProgressWindow.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "core/TempDbf.h"
#include "platform/dbf/DbfCodePage.h"
#include "platform/dbf/DbfTable.h"
#include "platform/process/ResponsiveProcess.h"

namespace {

const QByteArray kLineEnd("\r\n");
constexpr char kFormFeed = 12;
constexpr int kSpoolTimeoutMs = 60000;

QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return formatAppDate(value.toDate());
    return value.toString();
}

} // namespace

MATRIXPRINT::MATRIXPRINT(const QString& fileName)
{
    if (fileName.isEmpty()) {
        CBUFFERFILE = VELTOGETUNIQUETEMPFILENAME(QString(), QStringLiteral("Printer"), QStringLiteral("buf"));
        // Ownership covers only a generated name; a file named by the caller stays on disk after
        // the destructor.
        m_ownBuffer = !CBUFFERFILE.isEmpty();
    } else {
        CBUFFERFILE = fileName;
    }
    if (!CBUFFERFILE.isEmpty()) {
        m_file.setFileName(CBUFFERFILE);
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
}

MATRIXPRINT::~MATRIXPRINT()
{
    m_file.close();
    if (m_ownBuffer)
        QFile::remove(CBUFFERFILE);
}

bool MATRIXPRINT::writeBytes(const QByteArray& bytes)
{
    if (m_file.isOpen())
        m_file.write(bytes);
    return true;
}

bool MATRIXPRINT::QQOUT(const QVariant& value)
{
    // The margin goes before each call's text, not each printed line. With MARGIN 2, two calls
    // with "A" and "B" give "  A  B" on one line.
    const QString text = QString(MARGIN, QLatin1Char(' ')) + textOf(value);
    return writeBytes(dbfcodepage::encode(text, DbfCodePage::Cp737));
}

bool MATRIXPRINT::QOUT(const QVariant& value)
{
    // The value is turned to text first, so a date keeps the application format when the line end
    // is joined to it.
    return QQOUT(textOf(value) + QString::fromLatin1(kLineEnd));
}

bool MATRIXPRINT::SKIPLINES(int count)
{
    // The margin comes once, before the first line end: MARGIN 2 and count 3 give two spaces and
    // three line ends. A negative count counts as 0.
    return QQOUT(QString::fromLatin1(kLineEnd).repeated(qMax(0, count)));
}

bool MATRIXPRINT::EEJECT()
{
    // Written directly, so no margin precedes the form feed. PRINTTODBF() drops the line feed that
    // follows it, so a page break makes one row, not two.
    return writeBytes(QByteArray(1, kFormFeed) + '\n');
}

void MATRIXPRINT::CLOSEFILE()
{
    m_file.close();
}

QString MATRIXPRINT::configuredQueue()
{
    return VELTOGETSTRREGISTRYVALUE(QStringLiteral("LinePrinterQueue"));
}

MATRIXPRINT::Target MATRIXPRINT::printerTarget(const QString& port)
{
    const QString name = port.trimmed();
    // Case is ignored and one trailing colon allowed: "lpt1:" is a device port, but "LPT10" does
    // not match and is taken as a file path.
    static const QRegularExpression devicePort(QStringLiteral("^(PRN|LPT[1-9]?):?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (devicePort.match(name).hasMatch())
        return {true, configuredQueue()};
    if (name.startsWith(QLatin1String("lp:"), Qt::CaseInsensitive))
        return {true, name.mid(3)};
    // The spelling "lp:" alone gives a queue with an empty name, which spool() treats as the
    // default queue.
    return {false, name};
}

bool MATRIXPRINT::spool(const QString& queue, const QString& file)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        return false;
    QStringList arguments;
    // Without -d, lp picks its own default destination.
    if (!queue.isEmpty())
        arguments << QStringLiteral("-d") << queue;
    // Raw mode has lp pass the bytes on unfiltered, as they are already in the printer's code
    // page. The "--" ends the options, so a file name starting with a dash is still read as a
    // file.
    arguments << QStringLiteral("-o") << QStringLiteral("raw") << QStringLiteral("--") << file;
    QProcess process;
    process.setProgram(lp);
    process.setArguments(arguments);
    if (!startAndWaitResponsive(process, kSpoolTimeoutMs))
        return false;
    // Success needs a finished process, a normal exit and code 0; lp then has accepted the job,
    // which does not mean that paper came out.
    return process.exitStatus() == QProcess::NormalExit && process.state() == QProcess::NotRunning &&
           process.exitCode() == 0;
}

bool MATRIXPRINT::PRINTIT(const QString& port)
{
    // Worked out before CLOSEFILE(), because afterwards isOpen() is false. The file check covers a
    // caller who closed the buffer earlier.
    const bool made = m_file.isOpen() || QFileInfo(CBUFFERFILE).isFile();
    CLOSEFILE();
    if (!made || CBUFFERFILE.isEmpty())
        return false;
    const Target target = printerTarget(port);
    if (target.queue)
        return spool(target.name, CBUFFERFILE);
    if (target.name.isEmpty())
        return false;
    // The output is already in place here. Going on would open the same file with Truncate and
    // empty it before it was read.
    if (QFileInfo(target.name).absoluteFilePath() == QFileInfo(CBUFFERFILE).absoluteFilePath())
        return true;
    // Overwrite as a copy onto a device or file does: write into the existing
    // file rather than replace it, so a device node keeps working.
    QFile source(CBUFFERFILE);
    QFile destination(target.name);
    if (!source.open(QIODevice::ReadOnly) || !destination.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = source.readAll();
    // A short write or a failed flush counts as failure, so a full disk is reported.
    return destination.write(bytes) == bytes.size() && destination.flush();
}

bool MATRIXPRINT::PRINTTODBF(quint32 width)
{
    // Closing flushes the pending writes; the buffer is reopened for reading below.
    CLOSEFILE();
    VELTOPROGRESSWINDOW progress(GOMAINWINDOW);
    progress.SETTEXT(GLFORCEENGLISH ? QStringLiteral("Updating Printout Temporary Table...")
                                : QStringLiteral("Γίνεται ενημέρωση προσωρινού αρχείου εκτύπωσης..."));
    progress.SHOW();

    bool result = false;
    const QString tablePath = tempdbf::reserveUniqueName(QStringLiteral("Printer"));
    // The width is held to 1 to 254, the usual limits of a DBF character field: 0 becomes 1 and
    // 300 becomes 254.
    DbfStructure structure{{QStringLiteral("PrintLine"), QLatin1Char('C'), int(qBound(1u, width, 254u)), 0}};
    if (!tablePath.isEmpty() && VELTOCREATETEMPDBF(tablePath, structure)) {
        CDBFFILE = tempdbf::tablePathFor(tablePath);
        DbfTable table;
        if (table.open(CDBFFILE, DbfTable::OpenMode::Shared)) {
            QFile buffer(CBUFFERFILE);
            if (!buffer.open(QIODevice::ReadOnly)) {
                const bool english = GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
                MSGBOX(english ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
                       english ? QStringLiteral("Cannot open file ") + CBUFFERFILE
                               : QStringLiteral("Το αρχείο ") + CBUFFERFILE + QStringLiteral(" δεν άνοιξε"),
                       QStringLiteral("*"), QStringLiteral("O"), 1, true);
            } else {
                const QByteArray bytes = buffer.readAll();
                // Line feeds give a quick estimate of the rows for the bar; the minimum of 1 keeps
                // the total above zero for an empty buffer.
                progress.NTOTAL = qMax(1, int(bytes.count('\n')));
                progress.SHOWBAR();
                progress.SHOWBUTTON();
                // One row per line. A line ends at CR (its LF dropped) or at a
                // lone LF; a form feed is a row of its own so that it never joins
                // the next line, and a last line without an end is kept.
                QByteArray line;
                bool ok = true;
                auto store = [&](const QByteArray& bytesOfRow) {
                    // After one failed append, `ok` stays false and no more rows are tried, though
                    // the loop still runs through the bytes and moves the bar.
                    ok = ok && table.appendRow({dbfcodepage::decode(bytesOfRow, DbfCodePage::Cp737)});
                    progress.ADVANCE();
                };
                qsizetype i = 0;
                // For "A\r\n\f\nB" the rows are "A", the form feed and "B": CR stores "A" and
                // skips its LF, the form feed finds no pending text and skips its own LF, and "B"
                // is stored after the loop.
                while (i < bytes.size() && progress.jobContinues()) {
                    const char c = bytes.at(i++);
                    if (c == '\r' || c == '\n') {
                        if (c == '\r' && i < bytes.size() && bytes.at(i) == '\n')
                            ++i;
                        store(line);
                        line.clear();
                    } else if (c == kFormFeed) {
                        // Text before a form feed becomes its own row first, so "AB\fCD" gives
                        // three rows in printing order. An empty line is not stored here, unlike
                        // at a line end, where it is a real blank line.
                        if (!line.isEmpty())
                            store(line);
                        line.clear();
                        store(QByteArray(1, kFormFeed));
                        if (i < bytes.size() && bytes.at(i) == '\n')
                            ++i;
                    } else {
                        line.append(c);
                    }
                }
                if (!line.isEmpty() && progress.jobContinues())
                    store(line);
                // A cancel or a failed row gives false, but the rows already stored and CDBFFILE
                // remain.
                result = ok && progress.jobContinues();
            }
            table.close();
        }
    }
    // Reached on every path after SHOW(), so the progress window is ended on failure and cancel
    // too.
    progress.ENDWINDOW();
    return result;
}
