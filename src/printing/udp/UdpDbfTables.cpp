/*
 * Opens the two DBF tables of the printout definitions and builds their orders as each object is
 * constructed. Each constructor opens its file, adds its orders in the sequence that numbers them
 * from 1, selects order 1 and goes to the top. When the open fails it returns before adding
 * orders, so test isOpen() before using the table.
 */
#include "printing/udp/UdpDbfTables.h"

#include <QDir>

#include "core/ClassRegistry.h"

TOLVARIN_REGISTER_CLASS(UDPMASTER, VELTODBSERVER, QObject)
TOLVARIN_REGISTER_CLASS(UDPDETAIL, VELTODBSERVER, QObject)

namespace {

QString udpDbfFile(const QString& folder, const QString& name)
{
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(name);
}

// The key of number fields given by name, in that order.
DbfKeyFunction udpNumbers(const VELTODBSERVER& table, const QStringList& fields)
{
    // Positions are looked up once here, so the key function captures plain numbers and keeps no
    // reference to the server object.
    QList<int> positions;
    for (const QString& field : fields)
        positions << table.fieldPos(field);
    return [positions](const DbfTable& t) {
        QString key;
        // MasterID 12 with ExprID 7 gives nine blanks and "12", then ten blanks and "7": 22
        // characters that sort by MasterID first.
        for (int position : positions)
            key += udpDbfKey(qint64(t.fieldGet(position).toDouble()));
        return key;
    };
}

} // namespace

DbfStructure udpMasterDbfStructure()
{
    return {{QStringLiteral("ID"), u'N', 11, 0},         {QStringLiteral("TITLE"), u'C', 100, 0},
            {QStringLiteral("TABLEID"), u'N', 11, 0},    {QStringLiteral("FONTID"), u'N', 11, 0},
            {QStringLiteral("FONTSIZE"), u'N', 11, 0},   {QStringLiteral("TITLEFSIZE"), u'N', 11, 0},
            {QStringLiteral("HASGRID"), u'L', 1, 0},     {QStringLiteral("PORTLANDID"), u'N', 11, 0}};
}

DbfStructure udpDetailDbfStructure()
{
    return {{QStringLiteral("ID"), u'N', 11, 0},
            {QStringLiteral("MASTERID"), u'N', 11, 0},
            {QStringLiteral("EXPRID"), u'N', 11, 0},
            {QStringLiteral("PRINTORDER"), u'N', 11, 0},
            {QStringLiteral("CAPTION"), u'C', 100, 0}};
}

QString udpDbfKey(qint64 number)
{
    // Padding on the left makes text order follow number order for non-negative numbers, so 9
    // comes before 10. A longer number would not be cut.
    return QString::number(number).rightJustified(11, u' ');
}

UDPMASTER::UDPMASTER(QObject* owner) : VELTODBSERVER(owner)
{
    if (!open(udpDbfFile(CDBFPATH, CNAME)))
        return; // the caller sees isOpen() false
    table().addOrder(QStringLiteral("UDPMASTER1"), udpNumbers(*this, {QStringLiteral("ID")}));
    table().addOrder(QStringLiteral("UDPMASTER2"), QStringList{QStringLiteral("TITLE")});
    table().addOrder(QStringLiteral("UDPMASTER3"), udpNumbers(*this, {QStringLiteral("TABLEID")}));
    setOrder(1);
    goTop();
}

UDPDETAIL::UDPDETAIL(QObject* owner) : VELTODBSERVER(owner)
{
    if (!open(udpDbfFile(CDBFPATH, CNAME)))
        return;
    table().addOrder(QStringLiteral("UDPDETAIL1"), udpNumbers(*this, {QStringLiteral("ID")}));
    table().addOrder(QStringLiteral("UDPDETAIL2"),
                     udpNumbers(*this, {QStringLiteral("MASTERID"), QStringLiteral("EXPRID")}));
    table().addOrder(QStringLiteral("UDPDETAIL3"),
                     udpNumbers(*this, {QStringLiteral("MASTERID"), QStringLiteral("PRINTORDER")}));
    setOrder(1);
    goTop();
}
