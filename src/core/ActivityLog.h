// The activity log: one row per action on a record (new, edit, view, delete,
// cancel, detail delete, commit), written to the table VeltoLog while the
// activity-log setting is on. One VELTOLOG object exists per run (AppVeltoLog);
// every floor reaches it through this header. The rows themselves are written
// by a store that the data floor installs (SqlActivityLogStore); without a
// store an action is not written and the operation answers false.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// The activity-log setting: off by default; read at every call.
inline bool AppActivityLogOn = false;
// The user id written into every row; 0 while none is assigned.
inline qint32 AppActivityLogUserId = 0;

// Action codes; 1 to 3 equal the record modes of the record windows.
enum ActivityLogAction {
    LOG_NONE = 0,
    LOG_NEW_RECORD = 1,
    LOG_EDIT = 2,
    LOG_VIEW = 3,
    LOG_DELETE = 4,
    LOG_CANCEL_NEW = 5,
    LOG_DELETE_DETAILS = 6,
    LOG_PRINT = 7,
    LOG_COMMIT = 8,
};

struct ActivityLogRow {
    QDate date;
    QString time; // "hh:mm:ss"
    QString computer;
    qint32 userId = 0;
    int action = 0;
    QString table;
    QString description;
};

// Where the rows go: the VeltoLog table of the open connection.
class ActivityLogStore {
public:
    virtual ~ActivityLogStore() = default;
    virtual bool insertRow(const ActivityLogRow& row) = 0;
    virtual bool tableExists() = 0;
    virtual bool createTable() = 0;
};

class VELTOLOG {
public:
    // A description of a record, evaluated on the record's table object.
    using Expression = std::function<QString(const QVariant& record)>;
    struct Registration {
        QString table; // upper case
        QString friendlyName;
        Expression expression;
    };

    VELTOLOG(); // INIT: limits, empty registry, the action list

    bool AUTOLOG(int action, const QString& table, qint32 recordId, const QString& text = QString());
    bool FREELOG(int action, const QString& text);
    bool CREATENEWLOG(int action, const QString& table, const QString& description);
    QString GETFRIENDLYTABLENAME(const QString& table) const;
    Expression GETEXPRESSION(const QString& table) const;
    // Creates a missing table while the setting is on; a failed creation
    // switches logging off for the rest of the run.
    void CHECKTABLE();
    bool CREATETABLE();
    void CREATEACTIONSARRAY();

    // {text, code} of the nine actions, in code order, in the language of creation.
    const QList<QPair<QString, int>>& actions() const { return m_actions; }
    QList<Registration>& registry() { return m_registry; }

    qint32 NMAXDESCRIPTIONLENGTH = 200;
    qint32 NMAXTABLENAMELENGTH = 50;

    static void setStore(std::shared_ptr<ActivityLogStore> store);
    static ActivityLogStore* store();

private:
    const Registration* registered(const QString& table) const;

    QList<Registration> m_registry;
    QList<QPair<QString, int>> m_actions;
};

// The action's text in the list of the log object (the code itself when the
// log does not exist or the code is unknown).
QString activityLogActionText(int action);
// The one log object; the start-up creates it and the quit path releases it.
inline std::shared_ptr<VELTOLOG> AppVeltoLog;
