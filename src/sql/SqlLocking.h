// Advisory row locks in the shared lock table VELTOLOCKS: one object serves one
// table and one user. Each lock row names the session that holds it
// (OL_Session, see SqlDialect::lockSession); a lock whose session has ended
// (a workstation that crashed or lost its connection) counts as free and is
// removed by the next workstation that asks for the row.
#pragma once

#include <QString>

class VELTOSQLLOCKING {
public:
    VELTOSQLLOCKING(const QString& table, qint64 userId, const QString& userTable);

    void INIT(const QString& table, qint64 userId, const QString& userTable);
    // Locks the row unless a live lock exists (then names its holder); true when this call locked it.
    bool LOCKROW(qint64 row);
    QString GETUSERNAME() const;
    bool CREATEROWLOCK(qint64 row);
    // True when a live session holds the row; a dead session's lock row is removed.
    bool SCANROWLOCK(qint64 row) const;
    bool UNLOCKROW(qint64 row);

    QString CLOCKTABLENAME = QStringLiteral("VELTOLOCKS");
    qint64 NUSERID = 0;
    QString CUSERTABLENAME;
    QString CTABLECOLUMNNAME = QStringLiteral("OL_TableName");
    QString CROWCOLUMNNAME = QStringLiteral("OL_RowId");
    QString CUSERCOLUMNNAME = QStringLiteral("OL_UserId");
    QString CSESSIONCOLUMNNAME = QStringLiteral("OL_Session");
    QString CCLIENTTABLENAME;

    // After the application connection was made again (a new session on the
    // server): the lock rows of the session that was lost pass to the new
    // one, which holds them again, so no other workstation takes a record
    // this one still has open.
    static void takeBackAfterReconnect();

private:
    QString rowCondition(qint64 row) const;
    QString userName(qint64 userId) const;
    bool showHolder(qint64 row) const;
};
