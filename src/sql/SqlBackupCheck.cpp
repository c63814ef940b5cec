#include "sql/SqlBackupCheck.h"

#include "app/AppSettings.h"
#include "app/Globals.h"
#include "app/MessageBox.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/StatementReport.h"

namespace {
const QString CR = QStringLiteral("\r");
}

bool VELTOSQLCHECKBACKUPFOLDER()
{
    QString folder;
    if (odbc::Connection* connection = appSqlConnection()) {
        odbc::Statement select(*connection);
        if (!select.execute(QStringLiteral("Select BackupDir, BackupFile From Version")))
            reportStatementFailure(select);
        else if (select.next())
            folder = select.getString(0);
        select.closeCursor();
        connection->finishImplicit(true);
    }
    if (folder.isEmpty())
        MSGBOX(AppEnglish ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
               AppEnglish ? QStringLiteral("The SQL Backup Folder needed for the upgrade opperation has not been "
                                           "defined, Please contact Velto for assistance")
                          : QStringLiteral("Δεν έχει οριστεί SQL Backup Folder, που είναι απαραίτητο για την "
                                           "διαδικασία αναβάθμισης του προγράμματος. Παρακαλώ επικοινωνήστε με "
                                           "την Velto"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return true;
}

QDate VELTOSQLGETLASTBACKUP(const QString& databaseName)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return {};
    odbc::Statement select(*connection);
    QDate last;
    if (!select.execute(QStringLiteral("SELECT BackupFinishDate FROM BackupSet "
                                       "WHERE DatabaseName = ? AND BackupFinishDate > '' "
                                       "ORDER BY BackupFinishDate DESC") +
                            appSqlDialect().limitClause(1),
                        {databaseName}))
        reportStatementFailure(select);
    else if (select.next())
        last = odbc::dateFromText(select.getString(0));
    select.closeCursor();
    connection->finishImplicit(true);
    return last;
}

bool VELTOSQLCHECKLASTBACKUP(const QString& databaseName)
{
    const QDate last = VELTOSQLGETLASTBACKUP(databaseName);
    if (last.isNull() || AppSettings.backupDays <= 0)
        return true;
    const qint64 days = last.daysTo(QDate::currentDate());
    if (days < AppSettings.backupDays)
        return true;
    const QString n = QString::number(days);
    QString caption = QStringLiteral("Caution");
    QString text;
    if (AppLanguage == LANGUAGE_ENGLISH || AppEnglish) {
        text = QStringLiteral("The last ") + n + QStringLiteral(" days, no data backup has been performed ") +
               QStringLiteral("on the ") + databaseName + QStringLiteral(" database.") + CR + CR +
               QStringLiteral("Please, contact your database administrator.");
    } else if (AppLanguage == LANGUAGE_GREEK) {
        caption = QStringLiteral("Προσοχή");
        text = QStringLiteral("Τις τελευταίες ") + n + QStringLiteral(" ημέρες, δεν έχει γίνει ") +
               QStringLiteral("backup των δεδομένων της βάσης ") + databaseName + QStringLiteral(". ") +
               QStringLiteral("Υπενθυμίζουμε ότι αποκλειστική ευθύνη για την τακτή λήψη ") +
               QStringLiteral("και διαθεσιμότητα backup έχει η εταιρία σας.") + CR + CR +
               QStringLiteral("Παρακαλούμε, επικοινωνήστε άμεσα με τον υπεύθυνο της εταιρίας σας ") +
               QStringLiteral("για την λήψη backup.");
    } else {
        text = QStringLiteral("The last ") + n + QStringLiteral(" days, no data backup has been performed ") +
               QStringLiteral("on the ") + databaseName + QStringLiteral(" database. ") + CR + CR +
               QStringLiteral("Please, contact your database administrator");
    }
    MSGBOX(caption, text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return true;
}
