/*
 * Creates temporary DBF tables together with their index orders, and keeps two process-wide
 * registries: the files made here and the orders of each table. Both are keyed by absolute path,
 * so a table reopened later can get its orders back and the clean-up can limit itself to recorded
 * files. A creation checks the folder, clears leftovers, checks the space and adjusts the
 * structure before it writes the table. Reserving a name records the file as well, even if no
 * table ever replaces it.
 */
#include "core/TempDbf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TempSpace.h"
#include "platform/dbf/DbfFile.h"
#include "platform/settings/AppPaths.h"

namespace {

// Files this run created in the temporary folder, and the orders of each table.
QSet<QString>& ownFiles() {
    static QSet<QString> files;
    return files;
}

QHash<QString, QList<tempdbf::OrderDefinition>>& orderRegistry() {
    static QHash<QString, QList<tempdbf::OrderDefinition>> orders;
    return orders;
}

// The absolute path is formed without looking at the disk, so a file that is already gone still
// has its key; a canonical path would be empty then.
QString canonicalKey(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// True for a path inside the per-user temporary folder; only there does the
// program create, replace or delete its temporary tables.
bool insideTempDir(const QString& path) {
    // Links are resolved on both sides before comparing, and just the file's folder has to exist,
    // not the file. The added slash keeps a sibling such as /tmp/app2 from passing as part of
    // /tmp/app.
    const QString temp = QFileInfo(AppPaths::tempDir()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !temp.isEmpty() && (folder == temp || folder.startsWith(temp + u'/'));
}

// Restores the layer's ANSI mode however the creation ends.
class AnsiModeOff {
public:
    AnsiModeOff() : m_saved(dbfsettings::ansi()) { dbfsettings::setAnsi(false); }
    ~AnsiModeOff() { dbfsettings::setAnsi(m_saved); }

private:
    bool m_saved;
};

void showCreationFailure() {
    MSGBOX(cautionHeading(),
           GLT({QStringLiteral("Υπήρξε πρόβλημα στην δημιουργία του προσωρινού αρχείου εκτύπωσης\r"
                               "Θα ήταν καλό, να επανεκινήσετε τον υπολογιστή σας"),
                QStringLiteral("There was a print-out temporary file creation failure\r"
                               "We strongly suggest to restart your computer"),
                QStringLiteral("There was a print-out temporary file creation failure\r"
                               "We strongly suggest to restart your computer")}),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// "/tmp/x/list.dbf" gives "/tmp/x/LIST", while a bare "list.dbf" gives "LIST" with no folder part.
// Since the path of a bare name is also ".", the "./" test tells the two spellings apart.
QString baseNameOf(const QString& file) {
    const QFileInfo info(file);
    QString name = info.fileName().toUpper();
    name.remove(QStringLiteral(".DBF"));
    // Folders keep their spelling: Linux paths are case-sensitive.
    return info.path() == QStringLiteral(".") && !file.startsWith(QStringLiteral("./"))
               ? name
               : info.path() + u'/' + name;
}

bool createTempDbf(const QString& file, DbfStructure& structure, const QStringList& indexKeys,
                   int driver, bool silent) {
    const QString base = baseNameOf(file);
    const QString tablePath = base + QStringLiteral(".Dbf");
    // Any driver number other than 2 makes a FoxPro table.
    const DbfFormat format = driver == 2 ? DbfFormat::DBase3 : DbfFormat::FoxPro;
    AnsiModeOff ansiOff;

    // The folder is ensured first, because insideTempDir() resolves real paths and refuses a
    // folder that does not exist yet.
    const bool allowed =
        AppPaths::ensurePrivateDir(AppPaths::tempDir()) && insideTempDir(tablePath);
    if (allowed) {
        // Memo files of both formats are removed, so one left by an earlier table made with the
        // other driver does not stay beside the new table.
        for (const QString& old :
             {tablePath, DbfTable::memoPathFor(tablePath, DbfFormat::FoxPro),
              DbfTable::memoPathFor(tablePath, DbfFormat::DBase3),
              base + (driver == 2 ? QStringLiteral(".Ntx") : QStringLiteral(".Cdx"))})
            QFile::remove(old);
    }
    // The result is not used: low space warns the user at most, and the creation is still tried.
    VELTOCHECKTEMPSPACE(!silent);
    // This has to precede the creation, which writes the adjusted fields. The caller's structure
    // is changed even when the creation is refused or fails.
    adjustSqlStructureForDbf(structure);

    bool created = false;
    if (allowed && DbfTable::create(tablePath, structure, format, dbfsettings::currentCodePage())) {
        // Recorded before the table is opened, so cleanUp() can also delete a table whose opening
        // or indexing did not succeed.
        ownFiles().insert(canonicalKey(tablePath));
        if (QFileInfo::exists(DbfTable::memoPathFor(tablePath, format)))
            ownFiles().insert(canonicalKey(DbfTable::memoPathFor(tablePath, format)));
        DbfTable temp;
        // Success means that the new table could also be opened exclusively; when it could not,
        // the loop below adds no orders.
        created = temp.open(tablePath, DbfTable::OpenMode::Exclusive);
        QList<tempdbf::OrderDefinition> orders;
        const QString tagBase = QFileInfo(base).fileName();
        for (int i = 0; created && i < indexKeys.size(); ++i) {
            // For the table LIST, a first key "NAME + CODE" becomes the fields NAME and CODE under
            // the tag LIST1.
            const QStringList fields = indexKeys.at(i).split(u'+', Qt::SkipEmptyParts);
            QStringList trimmed;
            for (const QString& f : fields)
                trimmed << f.trimmed();
            // The number follows the key's position in the list, not the count of orders added: if
            // the second key gives no order, the third is still LIST3.
            const QString tag = tagBase + QString::number(i + 1);
            // Index errors do not fail the creation; a key naming no field gives no order.
            if (temp.addOrder(tag, trimmed) > 0)
                orders.append({tag, trimmed});
        }
        // This replaces what an earlier table of the same path had left, with an empty list when
        // no order was added.
        orderRegistry().insert(canonicalKey(tablePath), orders);
        temp.close();
    }
    if (!created && !silent)
        showCreationFailure();
    return created;
}

} // namespace

bool VELTOCREATETEMPDBF(const QString& file, DbfStructure& structure, const QStringList& indexKeys,
                        bool, bool, int driver) {
    return createTempDbf(file, structure, indexKeys, driver, false);
}

bool VELTOCREATETEMPDBF(const QString& file, DbfStructure& structure, const QStringList& indexKeys,
                        bool, bool, int driver, bool silent) {
    return createTempDbf(file, structure, indexKeys, driver, silent);
}

// A character column that holds an SQL date text: its name contains DATE and
// its length is 23 (date and time) or 48.
static bool isSqlDateText(const DbfField& field) {
    return field.type.toUpper() == u'C' && (field.length == 23 || field.length == 48) &&
           field.name.contains(QStringLiteral("DATE"), Qt::CaseInsensitive);
}

// A number field of length 20 is cut to 19, and a C 23 field ORDERDATE becomes D 8 without
// decimals. Fields that match neither case stay as they are.
void adjustSqlStructureForDbf(DbfStructure& structure) {
    for (DbfField& field : structure) {
        if (field.type.toUpper() == u'N' && field.length > 19)
            field.length = 19;
        else if (isSqlDateText(field))
            field = {field.name, u'D', 8, 0};
    }
}

namespace tempdbf {

QString tablePathFor(const QString& file) {
    return baseNameOf(file) + QStringLiteral(".Dbf");
}

QList<OrderDefinition> ordersOf(const QString& tablePath) {
    return orderRegistry().value(canonicalKey(tablePath));
}

// The orders are found by the table's own path, so the table must be opened under a path that
// gives the same absolute path as at creation. A table with no recorded orders gets 0.
int applyTempDbfOrders(DbfTable& table) {
    int added = 0;
    for (const OrderDefinition& order : ordersOf(table.path()))
        if (table.addOrder(order.tag, order.fields) > 0)
            ++added;
    return added;
}

// For "list" the names tried are LIST.Dbf, LIST1.Dbf and so on up to LIST99999.Dbf.
QString reserveUniqueName(const QString& name) {
    const QString folder = AppPaths::tempDir();
    if (!AppPaths::ensurePrivateDir(folder))
        return {};
    const QString stem = name.toUpper();
    for (int n = 0; n < 100000; ++n) {
        const QString path = folder + u'/' + stem + (n == 0 ? QString() : QString::number(n)) +
                             QStringLiteral(".Dbf");
        DbfFile file;
        if (file.open(path, true, true)) {
            ownFiles().insert(canonicalKey(path));
            return path;
        }
        // Only a name already taken leads to the next number; any other error, such as a refused
        // write, would repeat for the following names and ends the search.
        if (file.errorNumber() != EEXIST)
            return {};
    }
    return {};
}

int cleanUp() {
    int removed = 0;
    // The loop runs over a copy because its body removes entries from the registry itself.
    const QSet<QString> files = ownFiles();
    for (const QString& path : files) {
        const QFileInfo info(path);
        // The path is checked again at deletion time: it must still be a regular file, not a link,
        // and lie in the temporary folder.
        if (info.isFile() && !info.isSymLink() && insideTempDir(path) && QFile::remove(path))
            ++removed;
        // The entry is dropped whether or not the file was deleted, so a second call does not try
        // it again.
        ownFiles().remove(path);
        orderRegistry().remove(path);
    }
    return removed;
}

} // namespace tempdbf
