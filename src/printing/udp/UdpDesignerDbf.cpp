// The DBF form of the printout designer: the printouts of the table are the
// records of UDPMaster.DBF in order 3 within the table's scope, their columns
// the records of UDPDetail.DBF in order 2. A save or a deletion holds the
// printout's record lock while it touches its columns, so two workstations
// never write one printout's columns at once; a save writes the new columns
// before it removes the old ones, and takes back what it wrote when a step
// fails, so the printout keeps all of its columns, old or new.
#include <QSet>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "printing/udp/UdpDbfTables.h"
#include "printing/udp/UdpDesigner.h"

namespace {

int udpDbfNumber(const VELTODBSERVER& table, const char* field)
{
    return int(table.fieldGet(QString::fromLatin1(field)).toDouble());
}

} // namespace

void DLGUDP::OPENSERVERS()
{
    if (!m_dbf)
        return; // the SQL form reads and writes by statements
    OMASTER.reset(createDbfTable(QStringLiteral("UDPMASTER")));
    ODETAIL.reset(createDbfTable(QStringLiteral("UDPDETAIL")));
    if (!OMASTER || !ODETAIL)
        VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Δεν ανοίγουν τα αρχεία των εκτυπώσεων (UDPMaster.DBF, "
                                                      "UDPDetail.DBF)."),
                                       QStringLiteral("The printout files (UDPMaster.DBF, UDPDetail.DBF) "
                                                      "cannot be opened.")));
}

void DLGUDP::CLOSESERVERS()
{
    OMASTER.reset();
    ODETAIL.reset();
}

QList<UdpMasterRow> DLGUDP::dbfMasters()
{
    QList<UdpMasterRow> rows;
    if (!OMASTER || !ODETAIL)
        return rows;
    OMASTER->VELTOSETSCOPE(3, udpDbfKey(NTABLEID), udpDbfKey(NTABLEID));
    for (; !OMASTER->eof(); OMASTER->skip()) {
        UdpMasterRow row;
        row.id = udpDbfNumber(*OMASTER, "ID");
        row.title = OMASTER->fieldGet(QStringLiteral("TITLE")).toString().trimmed();
        row.fontId = udpDbfNumber(*OMASTER, "FONTID");
        row.fontSize = udpDbfNumber(*OMASTER, "FONTSIZE");
        row.titleFontSize = udpDbfNumber(*OMASTER, "TITLEFSIZE");
        row.hasGrid = OMASTER->fieldGet(QStringLiteral("HASGRID")).toBool();
        const int orientation = udpDbfNumber(*OMASTER, "PORTLANDID");
        row.portLandId = orientation == 2 ? 2 : 1;
        rows << row;
    }
    return rows;
}

// The master record of a printout, made current; false when it is gone.
bool DLGUDP::dbfGoToMaster(int masterId)
{
    if (!OMASTER)
        return false;
    OMASTER->VELTOSETSCOPE(1, QVariant(), QVariant());
    return OMASTER->seek(udpDbfKey(masterId)) && udpDbfNumber(*OMASTER, "ID") == masterId;
}

// The record numbers of a printout's columns, of every expression or only
// of the catalogue's.
QList<qint64> DLGUDP::dbfDetailRecords(int masterId, bool catalogueOnly)
{
    QList<qint64> records;
    if (!ODETAIL)
        return records;
    QSet<int> catalogue;
    for (const UdpExpression& e : m_catalogue)
        catalogue.insert(e.id);
    ODETAIL->setOrder(2);
    for (ODETAIL->seek(udpDbfKey(masterId), true);
         !ODETAIL->eof() && udpDbfNumber(*ODETAIL, "MASTERID") == masterId; ODETAIL->skip())
        if (!catalogueOnly || catalogue.contains(udpDbfNumber(*ODETAIL, "EXPRID")))
            records << ODETAIL->recNo();
    return records;
}

QList<UdpDetailRow> DLGUDP::dbfDetails(int masterId)
{
    QList<UdpDetailRow> rows;
    for (qint64 record : dbfDetailRecords(masterId, false)) {
        ODETAIL->goTo(record);
        rows << UdpDetailRow{udpDbfNumber(*ODETAIL, "EXPRID"), udpDbfNumber(*ODETAIL, "PRINTORDER"),
                             ODETAIL->fieldGet(QStringLiteral("CAPTION")).toString().trimmed()};
    }
    return rows;
}

bool DLGUDP::dbfWriteMaster(int masterId, const QString& column, const QVariant& value)
{
    if (!dbfGoToMaster(masterId))
        return false;
    const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
    OMASTER->fieldPut(column.toUpper(), number ? QVariant(value.toDouble()) : value);
    return OMASTER->VELTOCOMMIT();
}

bool DLGUDP::NEWBUTTON_DBF()
{
    if (!OMASTER || !ODETAIL)
        return false;
    OMASTER->VELTOSETSCOPE(1, QVariant(), QVariant());
    if (!OMASTER->VELTOGETNEWCODE(QStringLiteral("ID"), 1))
        return false;
    const int id = udpDbfNumber(*OMASTER, "ID");
    // The new record holds the defaults the controls show, with grid lines.
    OMASTER->fieldPut(QStringLiteral("TABLEID"), double(NTABLEID));
    OMASTER->fieldPut(QStringLiteral("TITLE"), QString());
    OMASTER->fieldPut(QStringLiteral("FONTID"), 1.0);
    OMASTER->fieldPut(QStringLiteral("FONTSIZE"), double(UDP_DEFAULT_FONTSIZE));
    OMASTER->fieldPut(QStringLiteral("TITLEFSIZE"), double(UDP_DEFAULT_TITLEFONTSIZE));
    OMASTER->fieldPut(QStringLiteral("PORTLANDID"), double(UDP_DEFAULT_ORIENTATION));
    OMASTER->fieldPut(QStringLiteral("HASGRID"), true);
    if (!OMASTER->VELTOCOMMIT())
        return false;
    loadMasters(id);
    return true;
}

bool DLGUDP::dbfDeleteRecords(const QList<qint64>& records)
{
    for (qint64 record : records)
        if (!ODETAIL->goTo(record) || !ODETAIL->VELTODELETE())
            return false;
    return true;
}

bool DLGUDP::dbfSaveDetails(int masterId)
{
    if (!ODETAIL || !dbfGoToMaster(masterId))
        return false;
    if (!OMASTER->rlock()) {
        VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Η εκτύπωση αποθηκεύεται από άλλο σταθμό εργασίας. "
                                                      "Δοκιμάστε ξανά σε λίγο."),
                                       QStringLiteral("Another workstation is saving this printout. "
                                                      "Try again in a moment.")));
        return false;
    }
    const QList<qint64> old = dbfDetailRecords(masterId, true);
    QList<qint64> written;
    bool ok = true;
    for (const FieldRow& row : m_chosen) {
        ok = ODETAIL->VELTOGETNEWCODE(QStringLiteral("ID"), 1);
        if (!ok)
            break;
        written << ODETAIL->recNo();
        ODETAIL->fieldPut(QStringLiteral("MASTERID"), double(masterId));
        ODETAIL->fieldPut(QStringLiteral("EXPRID"), double(row.exprId));
        ODETAIL->fieldPut(QStringLiteral("PRINTORDER"), double(row.printOrder));
        ODETAIL->fieldPut(QStringLiteral("CAPTION"), row.caption);
        ok = ODETAIL->VELTOCOMMIT();
        if (!ok)
            break;
    }
    ok = ok && dbfDeleteRecords(old);
    if (!ok)
        dbfDeleteRecords(written); // what this save wrote goes again
    OMASTER->unlock();
    return ok;
}

bool DLGUDP::dbfDeletePrintout(int masterId)
{
    if (!ODETAIL || !dbfGoToMaster(masterId))
        return false;
    if (!OMASTER->rlock()) {
        VELTOWARNINGBOX(QStringLiteral("H εγγραφή είναι κλειδωμένη. Δεν θα γίνει διαγραφή"));
        return false;
    }
    const bool ok = dbfDeleteRecords(dbfDetailRecords(masterId, false)) && dbfGoToMaster(masterId) &&
                    OMASTER->VELTODELETE();
    OMASTER->unlock();
    return ok;
}
