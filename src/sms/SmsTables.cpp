/*
 * Describes the columns of two SMS tables and builds both the table objects and the field
 * descriptors from those descriptions. The constructors hand the definition to initModelTable,
 * while column and setColumn turn a name into its position in the same definition before they call
 * FieldGet or FieldPut. A change to a definition therefore reaches the table, its access by name
 * and its descriptors together.
 */
#include "sms/SmsTables.h"

#include "core/ClassRegistry.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(SMSLOGSQL, VELTOSQLTABLE)
TOLVARIN_REGISTER_ABSTRACT_CLASS(SMSCOMSQL, VELTOSQLTABLE)

namespace {

std::shared_ptr<const FIELDSPEC> specOf(const TableDef& table, const QString& column)
{
    // A position of 0 or below means the name is not in the definition. The caller then gets a
    // null pointer and must be ready for it.
    const int position = table.position(column);
    return position > 0 ? std::make_shared<const ModelColumnSpec>(table, position) : nullptr;
}

} // namespace

const TableDef& smsLogTableDef()
{
    // Built on the first call and shared by later ones, so references to it stay valid while the
    // program runs. A column entry begins with name, type, length and decimals: SCost is numeric,
    // 8 long with 2 decimals.
    static const TableDef def{"SMSLOGSQL",
                              "SMSLogSQL",
                              "SMSLogSQL",
                              "SID = -1",
                              {{"SID", 'N', 11, 0, true},
                               {"SMessageID", 'N', 11, 0, true},
                               {"SStatusID", 'N', 11, 0, true},
                               {"SSendDate", 'C', 23, 0, false},
                               {"SSendTime", 'C', 5, 0, false},
                               {"SFlagID", 'N', 11, 0, true},
                               {"SLUpdDate", 'C', 23, 0, false},
                               {"SLUpdTime", 'C', 5, 0, false},
                               {"SDelivDate", 'C', 23, 0, false},
                               {"SDelivTime", 'C', 5, 0, false},
                               {"SCost", 'N', 8, 2, true},
                               {"SOrigin", 'C', 15, 0, false},
                               {"SRecipient", 'C', 50, 0, false},
                               {"SPhone", 'C', 25, 0, false},
                               {"SMessage", 'M', 10, 0, false},
                               {"SUserID", 'N', 11, 0, true},
                               {"SLinkID", 'N', 11, 0, true},
                               {"SLinkRecID", 'N', 11, 0, true}}};
    return def;
}

const TableDef& smsComTableDef()
{
    static const TableDef def{"SMSCOMSQL",
                              "SMSComSQL",
                              "SMSComSQL",
                              "",
                              {{"BaID", 'N', 11, 0, true},
                               {"BaName", 'C', 160, 0, false},
                               {"BaEngName", 'C', 160, 0, false},
                               {"BaUserID", 'N', 11, 0, true}}};
    return def;
}

std::shared_ptr<const FIELDSPEC> smsLogColumnSpec(const QString& column)
{
    return specOf(smsLogTableDef(), column);
}

std::shared_ptr<const FIELDSPEC> smsComColumnSpec(const QString& column)
{
    return specOf(smsComTableDef(), column);
}

SMSLOGSQL::SMSLOGSQL(const QString& tableName, odbc::Connection* connection)
{
    // The base class is default-constructed first; the object gets its columns, table name and
    // connection in this call.
    initModelTable(*this, smsLogTableDef(), tableName, connection);
}

QVariant SMSLOGSQL::column(const QString& name) const
{
    // Reads by position in the definition, so the object's fields have to stay in the order of
    // smsLogTableDef.
    return FieldGet(smsLogTableDef().position(name));
}

bool SMSLOGSQL::setColumn(const QString& name, const QVariant& value)
{
    return FieldPut(smsLogTableDef().position(name), value);
}

SMSCOMSQL::SMSCOMSQL(const QString& tableName, odbc::Connection* connection)
{
    initModelTable(*this, smsComTableDef(), tableName, connection);
}
