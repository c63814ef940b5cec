// The activity log's rows in the table VeltoLog of the application connection.
#pragma once

#include <QString>

#include "core/ActivityLog.h"

class SqlActivityLogStore final : public ActivityLogStore {
public:
    bool insertRow(const ActivityLogRow& row) override;
    bool tableExists() override;
    bool createTable() override;
};

// The statement that creates the table on the application connection's server.
QString veltoLogCreateStatement();
// Installs the SQL store as the log's writer and routes the SQL layer's own
// logging (detail deletions) to the log object.
void installSqlActivityLog();
