// HELP: the table class of the DBF code table "Help.dbf" (F_CODE N 3, the name
// F_NAME C 15, which the program reads and writes as F1_NAME), and the orders
// every DBF code table needs: by code and by name. The file carries no index
// file of its own; the orders are built in memory when a window or dialog
// asks for them.
#pragma once

#include <QString>

#include "framework/DbfServer.h"

class HELP : public VELTODBSERVER {
    Q_OBJECT
public:
    // "Help.dbf" in CDBFPATH (empty: the current folder).
    explicit HELP(QObject* owner = nullptr);
    // A given file; a name without a folder is taken in the current folder.
    HELP(const QString& file, bool shared, QObject* owner = nullptr);

    QString CDBFPATH;
    QString CNAME = QStringLiteral("Help.dbf");
    bool LSHAREDMODE = true;
    int NORDER = 0;

private:
    void openFile(const QString& path);
};

// The number of the order by code (F_CODE) and by name (F1_NAME) of an open
// DBF code table, added to the table when it has none; 0 when the table lacks
// the field.
int dbfCodeTableCodeOrder(VELTODBSERVER& table);
int dbfCodeTableNameOrder(VELTODBSERVER& table);
