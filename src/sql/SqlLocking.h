// Advisory row locks in the shared lock table VELTOLOCKS: one object serves one
// table and one user.
#pragma once

#include <QString>

class VELTOSQLLOCKING {
public:
    VELTOSQLLOCKING(const QString& table, qint64 userId, const QString& userTable);

    void INIT(const QString& table, qint64 userId, const QString& userTable);
    // Locks the row unless a lock exists (then names its holder); true when this call locked it.
    bool LOCKROW(qint64 row);
    QString GETUSERNAME() const;
    bool CREATEROWLOCK(qint64 row);
    bool SCANROWLOCK(qint64 row) const;
    bool UNLOCKROW(qint64 row);

    QString CLOCKTABLENAME = QStringLiteral("VELTOLOCKS");
    qint64 NUSERID = 0;
    QString CUSERTABLENAME;
    QString CTABLECOLUMNNAME = QStringLiteral("OL_TableName");
    QString CROWCOLUMNNAME = QStringLiteral("OL_RowId");
    QString CUSERCOLUMNNAME = QStringLiteral("OL_UserId");
    QString CCLIENTTABLENAME;

private:
    QString rowCondition(qint64 row) const;
    QString userName(qint64 userId) const;
    bool showHolder(qint64 row) const;
};
