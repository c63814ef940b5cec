/*
 * Creates a DBF table for a printout, keeps it open while rows are added, and deletes it
 * afterwards if its name was generated here. The constructor does all the setup: it settles the
 * name, creates the file, opens it and sets LOK only when each step worked. The other methods
 * depend on the open table and do nothing, or report it empty, when there is none.
 */
#include "printing/textmode/DbfPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "platform/settings/AppPaths.h"

namespace {

constexpr int kLastNumber = 999;
// Raised once per table opened, so the first object gets SELECTORD 1; an object whose table did
// not open keeps 0.
int gWorkAreas = 0;

QString privateTempFolder()
{
    const QString dir = AppPaths::tempDir();
    AppPaths::ensurePrivateDir(dir);
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

DBFPRINTING::DBFPRINTING(const QStringList& names, const QList<DbfPrintingType>& types, bool ansi,
                         const QString& fileName, const QString& alias)
{
    if (fileName.isEmpty())
        MAKEFILENAME();
    else
        FNAME = fileName;
    // Set before CREATEDBF(), which reads it to choose the code page.
    LANSIFILE = ansi;
    if (FNAME.isEmpty())
        return;
    CREATEDBF(FNAME, names, types);
    auto table = std::make_unique<DbfTable>();
    if (m_created && table->open(FNAME)) {
        m_table = std::move(table);
        SELECTORD = ++gWorkAreas;
        // Without an alias, the file name minus its last extension serves: Tmp007.DBF gives
        // TMP007.
        CALIAS = alias.isEmpty() ? QFileInfo(FNAME).completeBaseName().toUpper() : alias;
        LOK = true;
    }
}

DBFPRINTING::~DBFPRINTING()
{
    // The table is closed before its files are deleted. Both memo names are tried, since the
    // format follows the default driver; removing one that does not exist merely fails.
    CLOSE();
    if (m_ownName) {
        QFile::remove(FNAME);
        QFile::remove(DbfTable::memoPathFor(FNAME, DbfFormat::DBase3));
        QFile::remove(DbfTable::memoPathFor(FNAME, DbfFormat::FoxPro));
    }
}

// The first TmpNNN.DBF that can be created anew; the file is made empty at
// once so that no other printout takes the same name.
QString DBFPRINTING::MAKEFILENAME()
{
    const QString folder = privateTempFolder();
    FNAME.clear();
    m_ownName = false;
    for (int n = 1; n <= kLastNumber; ++n) {
        const QString candidate = folder + QStringLiteral("Tmp%1.DBF").arg(n, 3, 10, QLatin1Char('0'));
        QFile file(candidate);
        // NewOnly makes the open fail when the file exists, so testing and claiming the name are
        // one step. If Tmp001.DBF exists, Tmp002.DBF is tried; when all 999 are taken FNAME stays
        // empty and the constructor stops with LOK false.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            FNAME = candidate;
            m_ownName = true;
            break;
        }
    }
    return FNAME;
}

void DBFPRINTING::CREATEDBF(const QString& file, const QStringList& names, const QList<DbfPrintingType>& types)
{
    DbfStructure structure;
    // Stops at the shorter list, so a name without a type makes no field.
    for (int i = 0; i < names.size() && i < types.size(); ++i)
        structure.append({names.at(i), types.at(i).type, types.at(i).length, types.at(i).decimals});
    // Our own reservation (an empty file) or a table the caller named: both
    // are replaced, as creation does.
    if (QFileInfo(file).isFile())
        QFile::remove(file);
    m_created = DbfTable::create(file, structure, dbfsettings::formatOfDriver(dbfsettings::defaultDriver()),
                                 LANSIFILE ? DbfCodePage::Cp1253 : DbfCodePage::Cp737);
}

void DBFPRINTING::WRITE2DBF(const QStringList& fields, const QVariantList& values)
{
    if (!m_table || !m_table->append())
        return;
    // The names in `fields` only limit the count; the value at index 0 goes to field 1 whatever
    // its name.
    for (int i = 0; i < fields.size() && i < values.size(); ++i)
        m_table->fieldPut(i + 1, values.at(i));
    m_table->commit();
}

bool DBFPRINTING::ISDBFEMPTY()
{
    if (!m_table)
        return true;
    // Moves the table to its first record, so a caller's position is lost.
    m_table->goTop();
    return m_table->eof();
}

void DBFPRINTING::CLOSE()
{
    if (m_table) {
        m_table->close();
        m_table.reset();
    }
}

bool DBFPRINTING::OPENOK()
{
    // LOK tells how construction went; CLOSE() does not reset it.
    if (!LOK)
        VELTOWARNINGBOX(GLFORCEENGLISH ? QStringLiteral("The creation of temporary print file is imposible")
                                   : QStringLiteral("Η Δημιουργία Προσωρινού Αρχείου Για Εκτύπωση Είναι Αδύνατη"));
    return LOK;
}
