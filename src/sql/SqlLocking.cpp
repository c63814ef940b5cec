#include "sql/SqlLocking.h"

#include "core/MessageBox.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"
#include "sql/SqlSelect.h"

VELTOSQLLOCKING::VELTOSQLLOCKING(const QString& table, qint64 userId, const QString& userTable)
{
    INIT(table, userId, userTable);
}

void VELTOSQLLOCKING::INIT(const QString& table, qint64 userId, const QString& userTable)
{
    NUSERID = userId;
    CUSERTABLENAME = userTable;
    CCLIENTTABLENAME = table.toUpper();
}

QString VELTOSQLLOCKING::rowCondition(qint64 row) const
{
    return QStringLiteral("WHERE ") + CTABLECOLUMNNAME + QStringLiteral(" = ") + ASSQLSTRING(CCLIENTTABLENAME) +
           QStringLiteral(" AND ") + CROWCOLUMNNAME + QStringLiteral(" = ") + ASSQLSTRING(row);
}

QString VELTOSQLLOCKING::userName(qint64 userId) const
{
    return VELTOSQLSELECTSTRING(QStringLiteral("SELECT BaName FROM ") + CUSERTABLENAME + QStringLiteral(" WHERE BaId = ") +
                                ASSQLSTRING(userId));
}

QString VELTOSQLLOCKING::GETUSERNAME() const
{
    return userName(NUSERID);
}

bool VELTOSQLLOCKING::SCANROWLOCK(qint64 row) const
{
    // No report of its own: a scan that fails counts the row as free.
    SQLSelect scan(QStringLiteral("SELECT * FROM ") + CLOCKTABLENAME + QLatin1Char(' ') + rowCondition(row));
    const bool locked = scan.Execute() && scan.RecCount() > 0;
    scan.Close();
    if (scan.connection() && !scan.connection()->isLost())
        scan.connection()->finishImplicit(true);
    return locked;
}

bool VELTOSQLLOCKING::CREATEROWLOCK(qint64 row)
{
    SQLStatement insert(QStringLiteral("INSERT INTO ") + CLOCKTABLENAME + QStringLiteral(" ( ") + CTABLECOLUMNNAME +
                        QStringLiteral(", ") + CROWCOLUMNNAME + QStringLiteral(", ") + CUSERCOLUMNNAME +
                        QStringLiteral(" ) VALUES ( ") + ASSQLSTRING(CCLIENTTABLENAME) + QStringLiteral(", ") +
                        ASSQLSTRING(row) + QStringLiteral(", ") + ASSQLSTRING(NUSERID) + QStringLiteral(" )"));
    // Another workstation that locked the row a moment earlier wins (unique key of the lock table).
    bool taken = false;
    if (insert.executeAllowingUniqueViolation(&taken))
        return true;
    if (taken)
        showHolder(row);
    return false;
}

bool VELTOSQLLOCKING::UNLOCKROW(qint64 row)
{
    return VELTOSQLSTATEMENT(QStringLiteral("DELETE FROM ") + CLOCKTABLENAME + QLatin1Char(' ') + rowCondition(row));
}

bool VELTOSQLLOCKING::showHolder(qint64 row) const
{
    const qint64 holder = VELTOSQLSELECTEXPRLONG(QStringLiteral("SELECT ") + CUSERCOLUMNNAME + QStringLiteral(" FROM ") +
                                                 CLOCKTABLENAME + QLatin1Char(' ') + rowCondition(row));
    VELTOWARNINGBOX(QStringLiteral("Η Εγγραφή Χρησιμοποιήται Από τον Χρήστη\r(") + QString::number(holder) +
                    QStringLiteral(")  ") + userName(holder).trimmed());
    return false;
}

bool VELTOSQLLOCKING::LOCKROW(qint64 row)
{
    if (SCANROWLOCK(row))
        return showHolder(row);
    return CREATEROWLOCK(row);
}
