/*
 * Opens the DBF table of ready SMS texts and gives typed access to its fields. Both constructors
 * settle folder, name and sharing mode first and then go through openFile(), which also prepares
 * the two sort orders and stands on the first record. Opening can fail without a message, so
 * callers test isOpen() before they use the fields.
 */
#include "sms/SmsPresetTextsDbf.h"

#include <QDir>
#include <QFileInfo>

#include "core/ClassRegistry.h"
#include "dialogs/TwoListSelectDialog.h"
#include "framework/DbfTableUtilities.h"

TOLVARIN_REGISTER_CLASS(SMSCOMDBF, VELTODBSERVER, QObject)

namespace {

// The preset texts are one of the tables the ready-comments pickers list.
const bool smsComDbfSelectable = [] {
    // This runs during static initialisation, and the constant exists only to trigger it. The
    // table is opened each time the registered function is called, not here.
    registerSelectionDbfTable(QStringLiteral("SMSCOMDBF"), [] {
        auto texts = std::make_unique<SMSCOMDBF>();
        if (!texts->isOpen())
            return SelectionDbfTable{};
        // The pointer is taken before the move. It stays valid because moving the unique_ptr
        // passes on ownership while the object stays where it is.
        DbfTable* table = &texts->table();
        return SelectionDbfTable{std::move(texts), table};
    });
    return true;
}();

} // namespace

DbfStructure smsComDbfStructure()
{
    return {{QStringLiteral("F_CODE"), u'N', 11, 0},
            {QStringLiteral("F_NAME"), u'C', 160, 0},
            {QStringLiteral("FENG_NAME"), u'C', 160, 0},
            {QStringLiteral("F_USERID"), u'N', 11, 0}};
}

SMSCOMDBF::SMSCOMDBF(QObject* owner) : VELTODBSERVER(owner)
{
    openFile(QDir(CDBFPATH.isEmpty() ? QDir::currentPath() : CDBFPATH).filePath(CNAME));
}

SMSCOMDBF::SMSCOMDBF(const QString& file, bool shared, QObject* owner) : VELTODBSERVER(owner)
{
    // The mode and folder must be set before openFile(), which reads both: the folder is where it
    // looks for the index.
    LSHAREDMODE = shared;
    const QFileInfo info(QDir::current(), file);
    CDBFPATH = info.absolutePath();
    CNAME = info.fileName();
    openFile(info.absoluteFilePath());
}

void SMSCOMDBF::openFile(const QString& path)
{
    if (!open(path, LSHAREDMODE ? DbfTable::OpenMode::Shared : DbfTable::OpenMode::Exclusive))
        return; // not in use; the caller sees isOpen() false
    setFieldAlias(QStringLiteral("F1_NAME"), QStringLiteral("F_NAME"));
    // The index file beside the table, when there is one (a missing one is
    // no fault); its orders are kept current by every write of this object.
    const QString index = QDir(CDBFPATH).filePath(QStringLiteral("SMSCOMDB.CDX"));
    // An index that exists but cannot be opened is treated like a missing one. The orders added in
    // memory follow the same sequence, so order 1 is by code either way.
    if (!(QFileInfo::exists(index) && table().openIndex(index))) {
        table().addOrder(QStringLiteral("SMSCOMDBF1"), QStringList{QStringLiteral("F_CODE")});
        table().addOrder(QStringLiteral("SMSCOMDBF2"), QStringList{QStringLiteral("F_NAME")});
    }
    setOrder(1);
    goTop();
}

qint64 SMSCOMDBF::F_CODE() const
{
    // Numbers pass through double, which holds the eleven positions of this field exactly.
    return qint64(fieldGet(QStringLiteral("F_CODE")).toDouble());
}
void SMSCOMDBF::setF_CODE(qint64 code)
{
    fieldPut(QStringLiteral("F_CODE"), double(code));
}
QString SMSCOMDBF::F1_NAME() const
{
    return fieldGet(QStringLiteral("F1_NAME")).toString();
}
void SMSCOMDBF::setF1_NAME(const QString& text)
{
    fieldPut(QStringLiteral("F1_NAME"), text);
}
QString SMSCOMDBF::FENG_NAME() const
{
    return fieldGet(QStringLiteral("FENG_NAME")).toString();
}
void SMSCOMDBF::setFENG_NAME(const QString& text)
{
    fieldPut(QStringLiteral("FENG_NAME"), text);
}
qint64 SMSCOMDBF::F_USERID() const
{
    return qint64(fieldGet(QStringLiteral("F_USERID")).toDouble());
}
void SMSCOMDBF::setF_USERID(qint64 user)
{
    fieldPut(QStringLiteral("F_USERID"), double(user));
}

bool smsZapPresetTextsDbf(const QString& file)
{
    // Opened exclusively, as emptying needs the file alone; a failed open and a failed zap give
    // the same message.
    SMSCOMDBF table(file, false);
    if (table.isOpen() && table.table().zap())
        return true;
    showZapFailedMessage();
    return false;
}
