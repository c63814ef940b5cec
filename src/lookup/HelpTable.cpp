/*
 * Opens a DBF code table and gives it in-memory orders by code and by name. Both constructors end
 * in openFile, which selects the order NORDER and goes to the first row when the open succeeds.
 * The two order functions share ensureOrder, which returns an existing order or adds one.
 */
#include "lookup/HelpTable.h"

#include <QDir>
#include <QFileInfo>

#include "core/ClassRegistry.h"

TOLVARIN_REGISTER_CLASS(HELP, VELTODBSERVER, QObject)

namespace {

const QString kCodeOrderTag = QStringLiteral("F_CODE");
const QString kNameOrderTag = QStringLiteral("F1_NAME");

int ensureOrder(VELTODBSERVER& table, const QString& tag, const QString& field) {
    if (!table.isOpen())
        return 0;
    if (const int order = table.table().orderOf(tag); order > 0)
        return order;
    const int pos = table.fieldPos(field);
    if (pos == 0)
        return 0;
    // Adding an order selects nothing: the table keeps its position and order.
    const int active = table.order();
    // The key uses the name found at that position, so a field asked for by its alias F1_NAME is
    // indexed under the table's own field name.
    const int added = table.table().addOrder(tag, QStringList{table.fieldName(pos)});
    table.table().setOrder(active);
    return added;
}

} // namespace

HELP::HELP(QObject* owner) : VELTODBSERVER(owner) {
    openFile(QDir(CDBFPATH.isEmpty() ? QDir::currentPath() : CDBFPATH).filePath(CNAME));
}

HELP::HELP(const QString& file, bool shared, QObject* owner) : VELTODBSERVER(owner) {
    // Must come before openFile, which picks the open mode from it.
    LSHAREDMODE = shared;
    const QFileInfo info(QDir::current(), file);
    CDBFPATH = info.absolutePath();
    CNAME = info.fileName();
    openFile(info.absoluteFilePath());
}

void HELP::openFile(const QString& path) {
    // Set before the open, so F1_NAME already leads to F_NAME when the first order is asked for.
    setFieldAlias(QStringLiteral("F1_NAME"), QStringLiteral("F_NAME"));
    if (open(path, LSHAREDMODE ? DbfTable::OpenMode::Shared : DbfTable::OpenMode::Exclusive)) {
        setOrder(NORDER);
        goTop();
    }
}

int dbfCodeTableCodeOrder(VELTODBSERVER& table) {
    return ensureOrder(table, kCodeOrderTag, QStringLiteral("F_CODE"));
}

int dbfCodeTableNameOrder(VELTODBSERVER& table) {
    return ensureOrder(table, kNameOrderTag, QStringLiteral("F1_NAME"));
}
