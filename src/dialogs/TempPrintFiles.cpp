/*
 * Manages the temporary table and the text file that print-outs go through, both placed in the
 * private temporary folder by default. CREATEFILE clears the old table files before it makes new
 * ones under the same fixed name, so two print-outs sharing the folder also share the table. The
 * text file gets a unique name unless a path is given. Its m_ok flag starts with the opening,
 * drops at the first failed write and decides the answer of CLOSEFILE.
 */
#include "dialogs/TempPrintFiles.h"

#include <QFileInfo>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TempDbf.h"
#include "core/TempSpace.h"
#include "platform/dbf/DbfCodePage.h"
#include "platform/settings/AppPaths.h"

namespace {

const QString kBaseName = QStringLiteral("TolvarTmp");

QString privateTempDir()
{
    const QString dir = AppPaths::tempDir();
    AppPaths::ensurePrivateDir(dir);
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

void removeIfThere(const QString& path)
{
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

} // namespace

// CTABLENAME is built from CTEMPDIR, which works because CTEMPDIR is declared first in the class
// and so is initialised first.
VELTOTEMPFILE::VELTOTEMPFILE(const QList<IndexRow>& indexes, const DbfStructure& structure)
    : CTEMPDIR(privateTempDir()), CTABLENAME(CTEMPDIR + kBaseName), ASTRUCTURE(structure), AINDEXDATA(indexes)
{
}

void VELTOTEMPFILE::ERASEFILES()
{
    // Every file of the table goes, whatever driver made it.
    const QString table = tempdbf::tablePathFor(CTABLENAME);
    // Cuts the dot and a three-letter extension, so "TolvarTmp.dbf" leaves "TolvarTmp". A path
    // from tablePathFor with a longer or shorter extension would break this.
    const QString base = table.left(table.size() - 4);
    // Some extensions appear in two spellings because file names can be case-sensitive.
    for (const char* extension : {".Dbf", ".Dbt", ".Fpt", ".CDX", ".cdx"})
        removeIfThere(base + QLatin1String(extension));
    removeIfThere(CTABLENAME);
    for (const IndexRow& row : AINDEXDATA) {
        removeIfThere(CTEMPDIR + row.name + QStringLiteral(".NTX"));
        removeIfThere(CTEMPDIR + row.name + QStringLiteral(".ntx"));
    }
}

bool VELTOTEMPFILE::CREATEFILE()
{
    ERASEFILES();
    VELTOCHECKTEMPSPACE();
    QStringList keys;
    // The fields of an order become one key expression: {"A", "B"} gives "A+B".
    for (const IndexRow& row : AINDEXDATA)
        keys << row.fields.join(QLatin1Char('+'));
    DbfStructure structure = ASTRUCTURE;
    const bool ok = VELTOCREATETEMPDBF(CTABLENAME, structure, keys, false, false, 2, true);
    if (!ok)
        VELTOWARNINGBOX(QStringLiteral("Πρόβλημα στην δημιουργία του προσωρινού αρχείου εκτύπωσης"));
    return ok;
}

VELTOPRINTTOFILE::VELTOPRINTTOFILE(const QString& path)
{
    CBUFFERFILE = path.isEmpty() ? VELTOGETUNIQUETEMPFILENAME(privateTempDir(), kBaseName, QStringLiteral("Txt"))
                                 : path;
    m_file.setFileName(CBUFFERFILE);
    // An empty name means no unique file could be made, and no opening is tried.
    m_ok = !CBUFFERFILE.isEmpty() && m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_ok)
        VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Δεν ήταν δυνατή η δημιουργία του αρχείου "),
                                       QStringLiteral("The file could not be created: "))
                        + CBUFFERFILE);
}

bool VELTOPRINTTOFILE::PRINTLINE(const QString& text)
{
    if (!m_ok)
        return false;
    // Only spaces are cut, so tabs and line ends stay.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    const QByteArray bytes = dbfcodepage::encode(text.left(end), DbfCodePage::Cp1253);
    // The count is compared with the encoded bytes, not the characters. After a short write m_ok
    // stays false and later lines are refused.
    if (m_file.write(bytes) != bytes.size())
        m_ok = false;
    return m_ok;
}

bool VELTOPRINTTOFILE::CLOSEFILE()
{
    if (!m_file.isOpen())
        return false;
    // Written lines may still sit in the buffer, so a full disk can show up only at this flush.
    // Its result is kept before closing and joined with the earlier writes.
    const bool flushed = m_file.flush();
    m_file.close();
    m_ok = m_ok && flushed && m_file.error() == QFileDevice::NoError;
    return m_ok;
}
