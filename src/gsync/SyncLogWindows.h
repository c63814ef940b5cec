// The synchronisation log shown: the column profile of every log grid (the
// result's icon, start, duration or end, user, kind, type, result, kinds of
// entries, message), the list of one user's or every user's runs, and one
// run's row read-only.
#pragma once

#include <QIcon>
#include <memory>

#include "gsync/SyncDialogBase.h"
#include "grid/GridSource.h"

class QLabel;
class VELTOBBROWSER;

// The log rows (newest first) of one user (userId > 0) or of all users.
std::shared_ptr<SqlStatementSource> googleSyncLogSource(qint64 userId, const QString& orderBy = QStringLiteral("LId DESC"));
void GOOGLESYNCLOGBROWSER(bool withDuration, VELTOBBROWSER* grid, std::shared_ptr<GridSource> server);
// Yellow for a running row, green for a completed one, red for any other.
QIcon SHOWRESULTICON(int result);

class DDGOOGLESYNCLOG : public SyncDialogBase {
    Q_OBJECT
public:
    // extra: {one user only, the user's id}.
    DDGOOGLESYNCLOG(QWidget* owner, const QVariantList& extra);
    VELTOBBROWSER* LIST = nullptr;
    bool LONEUSERMODE = false;
    qint64 NONEUSERMODEID = 0;
    void EDITBUTTON();
    void CELLDOUBLECLICK() { EDITBUTTON(); }
};

class DDGOOGLESYNCLOGMAIN : public SyncDialogBase {
    Q_OBJECT
public:
    DDGOOGLESYNCLOGMAIN(QWidget* owner, qint64 logId);
    void LOADDATA();
    void SETCONTROLSREADONLY();
    qint64 logId() const { return m_logId; }

private:
    qint64 m_logId;
};
