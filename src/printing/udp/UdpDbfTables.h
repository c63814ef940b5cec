// The printout definitions in DBF storage (a mode start-up never selects;
// the SQL tables UDPMaster and UDPDetail are the program's): the table
// classes UDPMASTER over "UDPMaster.DBF" and UDPDETAIL over "UDPDetail.DBF"
// in CDBFPATH (empty: the current folder), shared, with their orders kept in
// memory:
//   UDPMASTER  1 ID, 2 Title, 3 TableID
//   UDPDETAIL  1 ID, 2 MasterID then ExprID, 3 MasterID then PrintOrder
// Numbers stand in the keys as right-aligned texts of udpDbfKey's width, wide
// enough for every key a 32-bit column holds, so no printout or expression
// number outgrows its part of a key.
#pragma once

#include "framework/DbfServer.h"
#include "platform/dbf/DbfTypes.h"

// The fields of each file, in table order.
DbfStructure udpMasterDbfStructure();
DbfStructure udpDetailDbfStructure();

// A number as it stands in the orders' keys.
QString udpDbfKey(qint64 number);

class UDPMASTER : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit UDPMASTER(QObject* owner = nullptr);
    QString CDBFPATH;
    QString CNAME = QStringLiteral("UDPMaster.DBF");
};

class UDPDETAIL : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit UDPDETAIL(QObject* owner = nullptr);
    QString CDBFPATH;
    QString CNAME = QStringLiteral("UDPDetail.DBF");
};
