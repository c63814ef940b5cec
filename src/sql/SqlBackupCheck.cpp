/*
 * Warns the user of a missing backup folder or an overdue backup, and never stops the caller: both
 * checks return true whatever they find. The folder check looks only at the disk. The age check
 * takes the newest finished backup from BackupSet, falls back on the date in table Version, and
 * compares the days since then with AppSettings.backupDays. Both queries run on the application
 * connection, and a null date stands for no connection, a failed query or no rows alike.
 */
#include "sql/SqlBackupCheck.h"

#include <QDir>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "sql/BackupFolder.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

namespace {
QDate databaseCreated() {
    if (!appSqlConnection())
        return {};
    SQLSelect select(QStringLiteral("SELECT LastUpdate FROM Version"));
    QDate created;
    if (select.VELTOSQLEXECUTE() && select.RecCount() > 0)
        created = SQL2DATE(select.GETSQLDATA(1, QString()));
    select.Close();
    return created;
}
} // namespace

bool VELTOSQLCHECKBACKUPFOLDER() {
    // The workstation's folder: the one it chose, else its default folder,
    // the one the backup before an upgrade writes to, on every server alike.
    const QString folder = backupfolder::current();
    // The empty text is tested on its own because QDir takes an empty path as the working
    // directory, which exists.
    if (folder.isEmpty() || !QDir(folder).exists())
        MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
               GLFORCEENGLISH
                   ? QStringLiteral(
                         "The SQL Backup Folder needed for the upgrade opperation has not been "
                         "defined, Please contact Velto for assistance")
                   : QStringLiteral(
                         "Δεν έχει οριστεί SQL Backup Folder, που είναι απαραίτητο για την "
                         "διαδικασία αναβάθμισης του προγράμματος. Παρακαλώ επικοινωνήστε με "
                         "την Velto"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return true;
}

QDate VELTOSQLGETLASTBACKUP(const QString& databaseName) {
    if (!appSqlConnection())
        return {};
    // The comparison with '' also leaves out rows whose finish date is NULL. Newest first with a
    // limit of one row, so the first row is the answer; the name travels as a bound value.
    SQLSelect select(QStringLiteral("SELECT BackupFinishDate FROM BackupSet "
                                    "WHERE DatabaseName = ? AND BackupFinishDate > '' "
                                    "ORDER BY BackupFinishDate DESC") +
                         appSqlDialect().limitClause(1),
                     nullptr, {databaseName});
    QDate last;
    if (select.VELTOSQLEXECUTE() && select.RecCount() > 0)
        last = SQL2DATE(select.GETSQLDATA(1, QString()));
    select.Close();
    return last;
}

bool VELTOSQLCHECKLASTBACKUP(const QString& databaseName) {
    // A database never backed up counts from the day it was made: any upgrade
    // takes a backup first, so its last schema change is its creation.
    QDate last = VELTOSQLGETLASTBACKUP(databaseName);
    // A failed read of BackupSet arrives here as a null date too, so it also counts from the date
    // in Version.
    if (last.isNull())
        last = databaseCreated();
    // Zero or negative backup days turn the reminder off; with neither date there is nothing to
    // count from.
    if (last.isNull() || AppSettings.backupDays <= 0)
        return true;
    const qint64 days = last.daysTo(practiceNow().date());
    // With 7 backup days, a backup 6 days old passes and one 7 days old is reported. A date in the
    // future gives a negative count and passes too.
    if (days < AppSettings.backupDays)
        return true;
    const QString n = QString::number(days);
    QString caption = QStringLiteral("Caution");
    QString text;
    // GLFORCEENGLISH is tested before the Greek branch, so it wins over a Greek GNLANGUAGE; a
    // language that is neither gets the last branch's English text.
    if (GNLANGUAGE == LANGUAGE_ENGLISH || GLFORCEENGLISH) {
        text = QStringLiteral("The last ") + n +
               QStringLiteral(" days, no data backup has been performed ") +
               QStringLiteral("on the ") + databaseName + QStringLiteral(" database.") + CR + CR +
               QStringLiteral("Please, contact your database administrator.");
    } else if (GNLANGUAGE == LANGUAGE_GREEK) {
        caption = QStringLiteral("Προσοχή");
        text =
            QStringLiteral("Τις τελευταίες ") + n + QStringLiteral(" ημέρες, δεν έχει γίνει ") +
            QStringLiteral("backup των δεδομένων της βάσης ") + databaseName +
            QStringLiteral(". ") +
            QStringLiteral("Υπενθυμίζουμε ότι αποκλειστική ευθύνη για την τακτή λήψη ") +
            QStringLiteral("και διαθεσιμότητα backup έχει η εταιρία σας.") + CR + CR +
            QStringLiteral("Παρακαλούμε, επικοινωνήστε άμεσα με τον υπεύθυνο της εταιρίας σας ") +
            QStringLiteral("για την λήψη backup.");
    } else {
        text = QStringLiteral("The last ") + n +
               QStringLiteral(" days, no data backup has been performed ") +
               QStringLiteral("on the ") + databaseName + QStringLiteral(" database. ") + CR + CR +
               QStringLiteral("Please, contact your database administrator");
    }
    MSGBOX(caption, text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return true;
}
