// The SMS tables as table classes: SMSLOGSQL over the log (SMSLogSQL, eighteen
// columns, key SID; a new object selects no row until its caller sets a
// condition) and SMSCOMSQL over the preset texts (SMSComSQL: BaID, BaName,
// BaEngName, BaUserID). Each column has its field descriptor (SMSLOGSQL_SCOST
// and the like: type, length, decimals, required), which the log windows give
// their edits.
#pragma once

#include <memory>

#include "model/ModelTables.h"

const TableDef& smsLogTableDef();
const TableDef& smsComTableDef();
// The field descriptor of a column of the log or of the preset texts.
std::shared_ptr<const FIELDSPEC> smsLogColumnSpec(const QString& column);
std::shared_ptr<const FIELDSPEC> smsComColumnSpec(const QString& column);

class SMSLOGSQL : public VELTOSQLTABLE {
public:
    explicit SMSLOGSQL(const QString& tableName = QString(), odbc::Connection* connection = nullptr);
    QString className() const override { return QStringLiteral("SMSLOGSQL"); }
    QVariant column(const QString& name) const;
    bool setColumn(const QString& name, const QVariant& value);
};

class SMSCOMSQL : public VELTOSQLTABLE {
public:
    explicit SMSCOMSQL(const QString& tableName = QString(), odbc::Connection* connection = nullptr);
    QString className() const override { return QStringLiteral("SMSCOMSQL"); }
};
