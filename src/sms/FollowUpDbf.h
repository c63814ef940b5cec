// The follow-up history of a record in DBF storage (a mode start-up never
// selects; the SQL table FollowUp is the program's): the table class
// FOLLOW_U over "Follow_U.DBF" in CDBFPATH (empty: the current folder),
// shared. A row is one history entry: its key ID, what the record is
// (LINKID, 1 a patient) and its code (PH_CODE), the date (F_DATE), the
// comment (F_COMM), the doctor who made it (F_SALES) and its kind (F_KIN).
// Orders, kept in memory: 1 by record then date, 2 by date, 3 by key.
#pragma once

#include "framework/DbfServer.h"
#include "platform/dbf/DbfTypes.h"

// The seven fields of the file, in table order.
DbfStructure followUpDbfStructure();

class FOLLOW_U : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit FOLLOW_U(QObject* owner = nullptr);

    QString CDBFPATH;
    QString CNAME = QStringLiteral("Follow_U.DBF");
};
