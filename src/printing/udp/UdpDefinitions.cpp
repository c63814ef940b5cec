/*
 * Reads printout definitions from the SQL tables into plain row structs and supplies the
 * expression catalogue that gives their column numbers a meaning. Header reads go through
 * mastersWhere and masterRowOf, so they share one column order and one set of NULL defaults. A
 * failed query gives an empty list, the same result as no rows. Catalogue entries carry closures
 * that fetch a named column from whatever record is handed to them later.
 */
#include "printing/udp/UdpDefinitions.h"

#include "core/Globals.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

QList<QPair<QString, int>> AUDPFONTS;

void fillUdpFonts()
{
    AUDPFONTS = {{QStringLiteral("Arial"), 1},
                 {QStringLiteral("Verdana"), 2},
                 {QStringLiteral("MS Sans Serif"), 3},
                 {QStringLiteral("Courier"), 4}};
}

QString udpFontName(int fontId)
{
    // The font table has no id 0, so without this test 0 would come out as the deleted text.
    if (fontId == 0)
        return QStringLiteral("Arial");
    if (AUDPFONTS.isEmpty())
        fillUdpFonts();
    for (const auto& [name, id] : AUDPFONTS)
        if (id == fontId)
            return name;
    return GNLANGUAGE == LANGUAGE_GREEK && !GLFORCEENGLISH ? QStringLiteral("<Διεγραμμένο>") : QStringLiteral("<Deleted>");
}

namespace {

// masterRowOf reads these columns by position, counted from 1, so a column added or moved here
// must be matched there.
const QString kMasterColumns = QStringLiteral("SELECT ID, Title, FontID, FontSize, TitleFSize, HasGrid, PortLandID "
                                              "FROM UDPMaster WHERE ");

// A row of kMasterColumns, the defaults standing for NULL.
UdpMasterRow masterRowOf(const SQLSelect& select)
{
    UdpMasterRow row;
    row.id = select.GETSQLDATA(1, 0).toInt();
    row.title = select.GETSQLDATA(2, QString()).toString().trimmed();
    row.fontId = select.GETSQLDATA(3, 0).toInt();
    row.fontSize = select.GETSQLDATA(4, 0).toInt();
    row.titleFontSize = select.GETSQLDATA(5, 0).toInt();
    row.hasGrid = select.GETSQLDATA(6, false).toInt() != 0;
    // A NULL orientation becomes 1, while the other numbers fall back to 0.
    row.portLandId = select.GETSQLDATA(7, 1).toInt();
    return row;
}

QList<UdpMasterRow> mastersWhere(const QString& condition)
{
    SQLSelect select(kMasterColumns + condition);
    QList<UdpMasterRow> rows;
    if (!select.VELTOSQLEXECUTE())
        return rows;
    for (select.GoTop(); !select.Eof(); select.Skip())
        rows.append(masterRowOf(select));
    return rows;
}

} // namespace

std::optional<UdpMasterHeader> loadUdpMaster(int id)
{
    const QList<UdpMasterRow> rows = mastersWhere(QStringLiteral("ID = ") + ASSQLSTRING(id));
    // No row, a failed query and a duplicated ID all end here. The returned header drops the id,
    // which the caller already has.
    if (rows.size() != 1)
        return std::nullopt;
    return rows.first();
}

QList<UdpMasterRow> udpMastersOfTable(int tableId)
{
    return mastersWhere(QStringLiteral("TableID = ") + ASSQLSTRING(tableId) + QStringLiteral(" ORDER BY ID"));
}

QList<UdpDetailRow> loadUdpDetails(int masterId)
{
    // ID as the last sort key keeps columns with equal PrintOrder in the same sequence on every
    // read.
    SQLSelect select(QStringLiteral("SELECT ExprID, PrintOrder, Caption FROM UDPDetail WHERE MasterID = ") +
                     ASSQLSTRING(masterId) + QStringLiteral(" ORDER BY MasterID, PrintOrder, ID"));
    QList<UdpDetailRow> rows;
    if (!select.VELTOSQLEXECUTE())
        return rows;
    for (select.GoTop(); !select.Eof(); select.Skip())
        rows.append({select.GETSQLDATA(1, 0).toInt(), select.GETSQLDATA(2, 0).toInt(),
                     select.GETSQLDATA(3, QString()).toString().trimmed()});
    return rows;
}

QList<QPair<QString, int>> udpPrintoutsOfTable(int tableId)
{
    QList<QPair<QString, int>> list;
    for (const UdpMasterRow& row : udpMastersOfTable(tableId))
        list.append({row.title, row.id});
    return list;
}

QString UdpExpression::caption() const
{
    // A missing English text falls back to the Greek one, so the caption is not left blank under
    // forced English.
    if (GLFORCEENGLISH)
        return english.isEmpty() ? greek : english;
    return greek;
}

QString udpMergeSymbol(int exprId)
{
    // Three digits is a minimum width: 12 gives "##012", and 1234 would give "##1234".
    return QStringLiteral("##") + QStringLiteral("%1").arg(exprId, 3, 10, QLatin1Char('0'));
}

namespace {

UdpExpression column(int id, const char* greek, const char* english, const char* type, const char* name)
{
    const QString columnName = QString::fromLatin1(name);
    // The closure owns its copy of the column name. An empty record function yields a null value,
    // because calling it would throw.
    return {id, QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromLatin1(type),
            [columnName](const UdpRecord& record, const QVariant&) { return record ? record(columnName) : QVariant(); }};
}

QList<UdpExpression> smsLogCatalogue()
{
    // Each id equals its row's position, and stored definitions refer to columns by it, so add new
    // rows at the end and do not renumber.
    QList<UdpExpression> rows{
        column(1, "Ημερομηνία αποστολής", "Send date", "D", "SSendDate"),
        column(2, "Ώρα αποστολής", "Send time", "C", "SSendTime"),
        column(3, "Παραλήπτης", "Recipient", "C", "SRecipient"),
        column(4, "Τηλέφωνο", "Phone", "C", "SPhone"),
        column(5, "Μήνυμα", "Message", "M", "SMessage"),
        column(6, "Αποστολέας", "Sender", "C", "SOrigin"),
        column(7, "Κόστος", "Cost", "N2", "SCost"),
        column(8, "Ημερομηνία παράδοσης", "Delivery date", "D", "SDelivDate"),
        column(9, "Ώρα παράδοσης", "Delivery time", "C", "SDelivTime"),
        column(10, "Κωδικός μηνύματος", "Message id", "CN", "SMessageID"),
        column(11, "Κατάσταση", "Status", "N", "SStatusID"),
        column(12, "Χρήστης", "User", "N", "SUserID"),
    };
    return rows;
}

} // namespace

QList<UdpExpression> udpCatalogue(int tableId)
{
    if (tableId == UDP_TABLE_SMSLOG)
        return smsLogCatalogue();
    return {};
}

QString GETUDPCAPTION(int tableId)
{
    if (tableId == UDP_TABLE_SMSLOG)
        return GLFORCEENGLISH ? QStringLiteral("SMS Log") : QStringLiteral("Ιστορικό SMS");
    return QString();
}
