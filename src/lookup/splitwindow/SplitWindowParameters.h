// What a tree-and-list window shows and how: the creating window fills one of
// these (or of a class derived from it) before it creates VELTOSPLITWINDOW.
// Captions, the table and its columns, the structure of the hierarchical
// codes, the record window, the reports, the selection rules and the names of
// the creator's call-backs all live here.
#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "grid/GridProfile.h"
#include "platform/dbf/DbfOrder.h"
#include "platform/dbf/DbfTypes.h"
#include "sql/SqlCondition.h"

// A record as the selection hands it over: {ID, code, description}.
struct SplitRecord {
    qint64 id = 0;
    QString code;
    QString name;
    bool operator==(const SplitRecord&) const = default;
};

class VELTOSPLITWINDOWPARAMETERS {
public:
    VELTOSPLITWINDOWPARAMETERS() = default;
    virtual ~VELTOSPLITWINDOWPARAMETERS() = default;

    QString CWINDOWCAPTION = QStringLiteral("Window Caption");
    QString SWINDOWMENU;                // menu class (registry name); none: no menu
    QString SMAINWINDOW;                // record window class (registry name)
    QPointer<QWidget> OMAINWINDOWOWNER; // owner handed to that record window
    QString SMETHODCANBEDELETED;        // creator's (ID, code) -> bool delete check
    QString SMETHODCANBESELECTED;       // creator's (ID, code) -> bool selection check
    bool LMAINWINDOWMODAL = false;
    QString CTREEHEADERCAPTION = QStringLiteral("Tree Header Caption");
    QString CREPORTTITLE = QStringLiteral("Report Title");
    QString CTREEREPORT = QStringLiteral("_STree01.RPT");
    QString CLISTREPORT = QStringLiteral("_SList01.RPT");
    bool LSELECTIONENABLE = false;
    int NSELECTIONMODE = 0; // 1 one record, 2 several (0 becomes 2)
    bool LMANAGERWHENSELECT = false;
    bool LSELECTONLYLASTLEVEL = false;
    bool LSTATUSBARENABLE = false;
    QList<QPointer<QWidget>> ADYNAMICCONTROLS; // the creator's buttons that follow the list
    QString SONLISTDOUBLECLICKMETHOD;
    QString SONTREEDOUBLECLICKMETHOD;
    // SQL: the table class, which is also the table name; DBF: the table
    // object class (a VELTODBSERVER of the class registry).
    QString SDATASERVER;
    int NORDERTAGCODE = 0;
    int NORDERTAGNAME = 0;
    QString CORDERBYCODE;
    QString CORDERBYNAME;
    QString CEXTRAFIELDS;           // further columns, comma separated
    DbfStructure AEXTRAPRINTFILEDS; // further fields of the list printout
    QString CFIELDID;
    QString CFIELDCODE;
    QString CFIELDNAME;
    // The table's own key column when it is not the ID column: a record with
    // missing data is deleted by it (empty: the ID column is the key).
    QString CFIELDKEY;
    // Applied to every read: a condition with bound values (SQL) or a test
    // of the current record (DBF).
    SqlCondition CBASEFILTER;
    DbfRecordFilter BBASEFILTERDBF;
    GridProfile ALISTCOLS;
    GridProfile AVIEWCOLS;
    bool LSHOWCODENAME = false;
    QString CCODENAMEDELIMITER = QStringLiteral("  ");
    QList<SplitRecord> AEXISTINGDATA;
    quint32 NLEVELS = 0;
    QString CLEVELDELIMITER;
    QList<QPair<int, int>> ALEVELS; // per level {start, length} of its segment
    QList<int> ALENGTHS;            // per level the full length of a code
};
