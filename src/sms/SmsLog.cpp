/*
 * Stores sent messages in SMSLogSQL and brings their delivery status up to date from the provider.
 * A refresh has two steps: smsFetchReport asks the provider and builds an SmsReportUpdate without
 * touching the table, then smsLogStoreReport writes it to one row. VELTOSMSREFRESHSTATUSALLPENDING
 * repeats both steps over the pending rows and counts the outcomes for its summary. The provider's
 * code is kept next to the program status derived from it, and the icons depend on the program
 * status.
 */
#include "sms/SmsLog.h"

#include <QApplication>
#include <QTime>

#include "controls/ProgressWindow.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "gui/IconClasses.h"
#include "sms/SmsDatabase.h"
#include "sms/SmsProvider.h"
#include "sms/SmsSettings.h"
#include "sms/SmsText.h"
#include "sql/SqlLiterals.h"

namespace {

QIcon smsIconOf(const char* className, int size)
{
    // An icon class that cannot be created gives an empty QIcon, so callers need no null check.
    const auto icon = createIcon(QLatin1String(className), 0, size, size);
    return icon ? icon->icon : QIcon();
}

// A stored date text, or NULL for the empty date.
QVariant smsDateValue(const QDate& date)
{
    return date.isValid() ? QVariant(DATE2SQL(date)) : QVariant();
}

// The order of these 17 values is the order of the column lists in VELTOSMSWRITELOG and
// smsLogUpdate. A new column must take the same place here and in both statements, or values land
// in the wrong columns. Texts are trimmed before they are cut, so leading blanks do not use up the
// column width.
QVariantList smsRowValues(const SmsLogRow& r)
{
    return {r.messageId,
            r.status,
            smsDateValue(r.sendDate),
            r.sendTime,
            r.flag,
            smsDateValue(r.updateDate),
            r.updateTime,
            smsDateValue(r.deliveryDate),
            r.deliveryTime,
            r.cost,
            r.originator.trimmed().left(15),
            r.recipient.trimmed().left(50),
            r.phone.trimmed().left(25),
            r.message.trimmed().left(SMS_MAX_LENGTH),
            r.userId,
            r.linkId,
            r.linkRecordId};
}

QString smsCount(qint64 n)
{
    return QString::number(n);
}

} // namespace

// Folds the provider's codes into the program's statuses: 3 gives pending, 6 gives delivered, 7 a
// wrong number. A code outside 0 to 8 gives SMS_STATUS_NONE, and a row stored with that is no
// longer selected by the pending refresh.
int VELTOSMSTRANSLATEVELTOSTATUSID(int providerCode)
{
    switch (providerCode) {
    case 0: case 1: case 2: case 3: case 4:
        return SMS_STATUS_PENDING;
    case 5: case 6:
        return SMS_STATUS_DELIVERED;
    case 7:
        return SMS_STATUS_WRONG_NUMBER;
    case 8:
        return SMS_STATUS_PHONE_CLOSED;
    default:
        return SMS_STATUS_NONE;
    }
}

QIcon VELTOGETSMSDIALOGSTATUSICON(int status)
{
    // Every status other than delivered, pending included, shows the not-ok icon here; the browser
    // icons treat pending separately.
    return smsIconOf(status == SMS_STATUS_DELIVERED ? "ICON_SMS_OK" : "ICON_SMS_NOT_OK", 32);
}

QIcon VELTOGETSMSBROWSERSTATUSICON(int status)
{
    // A pending row gets EMPTYICON instead of the red check, because its outcome is not known yet.
    if (status == SMS_STATUS_PENDING)
        return smsIconOf("EMPTYICON", 16);
    return smsIconOf(status == SMS_STATUS_DELIVERED ? "CHECK2_GREEN" : "CHECK2_RED", 16);
}

qint64 VELTOSMSWRITELOG(const SmsLogRow& row)
{
    // SID is left out of the column list because the server gives it; it comes back as the result.
    return smsdb::insert(QStringLiteral("INSERT INTO SMSLogSQL ( SMessageID, SStatusID, SSendDate, SSendTime, "
                                        "SFlagID, SLUpdDate, SLUpdTime, SDelivDate, SDelivTime, SCost, SOrigin, "
                                        "SRecipient, SPhone, SMessage, SUserID, SLinkID, SLinkRecID ) VALUES ( "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                         smsRowValues(row), QStringLiteral("SID"));
}

bool smsLogUpdate(qint64 key, const SmsLogRow& row)
{
    qint64 changed = 0;
    // The key is appended as the 18th value, for the WHERE. An UPDATE that matches no row still
    // succeeds, so the count of changed rows is what tells that the row is gone.
    return smsdb::run(QStringLiteral("UPDATE SMSLogSQL SET SMessageID = ?, SStatusID = ?, SSendDate = ?, "
                                     "SSendTime = ?, SFlagID = ?, SLUpdDate = ?, SLUpdTime = ?, SDelivDate = ?, "
                                     "SDelivTime = ?, SCost = ?, SOrigin = ?, SRecipient = ?, SPhone = ?, "
                                     "SMessage = ?, SUserID = ?, SLinkID = ?, SLinkRecID = ? WHERE SID = ?"),
                      smsRowValues(row) << key, &changed) &&
           changed == 1;
}

bool smsLogRemove(qint64 key)
{
    // Also true when no row has this key, unlike smsLogUpdate, since the count of removed rows is
    // not asked for.
    return smsdb::run(QStringLiteral("DELETE FROM SMSLogSQL WHERE SID = ?"), {key});
}

qint64 VELTOSMSGETNEXTLOGMESSAGEID()
{
    // MAX over an empty table is NULL, which toLongLong reads as 0. With 41 as the largest id the
    // answer is 42. The number is not reserved: two calls without an insert between them can give
    // the same one.
    return smsdb::value(QStringLiteral("SELECT MAX(SMessageID) FROM SMSLogSQL")).toLongLong() + 1;
}

bool smsLogStoreReport(qint64 key, const SmsReportUpdate& u)
{
    qint64 changed = 0;
    // The delivery columns are part of the statement only for a delivered message. For other
    // statuses they are not mentioned, so whatever the row holds there stays.
    const bool ok =
        u.status == SMS_STATUS_DELIVERED
            ? smsdb::run(QStringLiteral("UPDATE SMSLogSQL SET SFlagID = ?, SStatusID = ?, SLUpdDate = ?, "
                                        "SLUpdTime = ?, SDelivDate = ?, SDelivTime = ? WHERE SID = ?"),
                         {u.flag, u.status, smsDateValue(u.checkDate), u.checkTime, smsDateValue(u.deliveryDate),
                          u.deliveryTime, key},
                         &changed)
            : smsdb::run(QStringLiteral("UPDATE SMSLogSQL SET SFlagID = ?, SStatusID = ?, SLUpdDate = ?, "
                                        "SLUpdTime = ? WHERE SID = ?"),
                         {u.flag, u.status, smsDateValue(u.checkDate), u.checkTime, key}, &changed);
    return ok && changed == 1;
}

std::optional<SmsReportUpdate> smsFetchReport(qint64 messageId, const QDate& sendDate, const QString& sendTime,
                                              const QDate& today, const QString& now, bool showProblem)
{
    const SmsAccount account = smsProviderAccount();
    SmsReportUpdate update;
    // Both branches treat a code of 0 or less as no report, although the translation below would
    // turn 0 into pending. With showProblem the provider function fills the delivery date and time
    // itself; the other branch works from the raw reply.
    if (showProblem) {
        update.flag = VELTOSMSGETREPORTSTATUSID(account.user, account.password, messageId, sendDate, sendTime,
                                                update.deliveryDate, update.deliveryTime, false);
        if (update.flag <= 0)
            return std::nullopt;
    } else {
        // The branch without a caution box, used by the run over all pending rows, where a box for
        // each unread message would stop the loop.
        const SmsDeliveryReply reply = smsDeliveryReport(account.user, account.password, messageId);
        if (!reply.readable || reply.code <= 0)
            return std::nullopt;
        update.flag = reply.code;
        if (update.flag == SMS_PROVIDER_DELIVERED_5 || update.flag == SMS_PROVIDER_DELIVERED_6) {
            // The provider's last check time serves as the delivery time, and is then adjusted
            // against the moment of sending.
            VELTOSMSEXTRACTDATETIME(reply.lastCheck, update.deliveryDate, update.deliveryTime);
            smsAdjustDeliveryTime(sendDate, sendTime, update.deliveryDate, update.deliveryTime);
        }
    }
    update.status = VELTOSMSTRANSLATEVELTOSTATUSID(update.flag);
    update.checkDate = today;
    update.checkTime = now;
    // Delivery values may have been filled in before the status was known; they are cleared so
    // that an undelivered update never carries a delivery date.
    if (update.status != SMS_STATUS_DELIVERED) {
        update.deliveryDate = QDate();
        update.deliveryTime.clear();
    }
    return update;
}

bool VELTOSMSREFRESHSTATUSALLPENDING(QWidget* window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The whole list is read before the first provider call, so the updates made in the loop do
    // not affect which rows are visited. Its columns are used by position below: 0 key, 1 message
    // id, 2 send date, 3 send time.
    const auto pending = smsdb::rows(QStringLiteral("SELECT SID, SMessageID, SSendDate, SSendTime FROM SMSLogSQL "
                                                    "WHERE SStatusID = ? ORDER BY SID"),
                                     {SMS_STATUS_PENDING});
    QApplication::restoreOverrideCursor();
    // A failed query ends the run here without a second message, as smsdb::rows has its own
    // report.
    if (!pending)
        return false;
    const qint64 total = pending->size();
    if (total == 0) {
        MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QStringLiteral("Δεν βρέθηκαν SMS μηνύματα σε εκκρεμότητα"),
                              QStringLiteral("There are no pending SMS messages")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return false;
    }
    const QString question =
        total == 1 ? greekOrEnglish(QStringLiteral("Βρέθηκε 1 SMS μήνυμα σε εκκρεμότητα. Θέλετε να κάνετε refresh "
                                                   "το status του ;"),
                                    QStringLiteral("There is 1 pending SMS message. Do you wish to refresh it's "
                                                   "status ?"))
                   : greekOrEnglish(QStringLiteral("Βρέθηκαν ") + smsCount(total) +
                                        QStringLiteral(" SMS μηνύματα σε εκκρεμότητα. Θέλετε να κάνετε refresh το "
                                                       "status τους ;"),
                                    QStringLiteral("There are ") + smsCount(total) +
                                        QStringLiteral(" pending SMS messages. Do you wish to refresh their status ?"));
    if (!MSGBOX(greekOrEnglish(QStringLiteral("Επιβεβαίωση"), QStringLiteral("Confirmation")), question,
                QStringLiteral("?"), QStringLiteral("YN"), 2, true)
             .toBool())
        return false;

    // One date and time for the whole run.
    const QDate today = practiceNow().date();
    const QString now = practiceNow().toString(QStringLiteral("hh:mm"));
    VELTOPROGRESSWINDOW progress(window);
    progress.NTOTAL = int(total);
    progress.SHOWBAR();
    progress.SHOWBUTTON();
    progress.SHOW();
    int checked = 0;
    int counts[5] = {0, 0, 0, 0, 0}; // by program status
    int unread = 0;
    int notStored = 0;
    for (const QVariantList& row : *pending) {
        // Asked before each message, so a cancel takes effect between two rows. Rows already
        // stored keep their new status, because each update is run on its own and not inside one
        // transaction.
        if (!progress.jobContinues())
            break;
        // The text uses checked + 1 because the counter rises only afterwards: the first of 12
        // messages shows as 1 of 12.
        progress.SETTEXT(greekOrEnglish(QStringLiteral("Γίνεται έλεγχος SMS μηνύματος %1 από %2"),
                                        QStringLiteral("Checking SMS message %1 of %2"))
                             .arg(checked + 1)
                             .arg(total));
        progress.ADVANCE();
        ++checked;
        const auto update = smsFetchReport(row.value(1).toLongLong(), SQL2DATE(row.value(2)),
                                           row.value(3).toString(), today, now, false);
        // Without a report the row is not written at all. It stays pending and is picked up by the
        // next run.
        if (!update) {
            ++unread;
            continue;
        }
        if (!smsLogStoreReport(row.value(0).toLongLong(), *update)) {
            ++notStored;
            continue;
        }
        // The bound keeps the index inside the five counters, whatever status comes back. A status
        // added to the program needs a larger array and its own summary line.
        ++counts[qBound(0, update->status, 4)];
    }
    // A cancel leaves the loop before the counter rises, so stopping ahead of the 4th of 10 rows
    // gives 3 < 10. A cancel pressed during the last row does not count, since nothing was
    // skipped.
    const bool cancelled = checked < total;
    // The progress window is ended before the summary box opens.
    progress.ENDWINDOW();

    QString summary = greekOrEnglish(QStringLiteral("Ελέγχθηκαν %1 από %2 SMS μηνύματα σε εκκρεμότητα."),
                                     QStringLiteral("%1 of %2 pending SMS messages were checked."))
                          .arg(checked)
                          .arg(total);
    // Each outcome is paired with its two captions; the loop below leaves out those with a count
    // of zero.
    const struct {
        int count;
        const char* greek;
        const char* english;
    } lines[] = {
        {counts[SMS_STATUS_DELIVERED], "Παραδόθηκαν", "Delivered"},
        {counts[SMS_STATUS_PENDING], "Παραμένουν σε εκκρεμότητα", "Still pending"},
        {counts[SMS_STATUS_WRONG_NUMBER], "Λάθος αριθμός παραλήπτη", "Wrong recipient smsCount"},
        {counts[SMS_STATUS_PHONE_CLOSED], "Κλειστό τηλέφωνο παραλήπτη", "Closed recipient phone"},
        {unread, "Χωρίς αναφορά από τον πάροχο", "No report from the provider"},
        {notStored, "Δεν αποθηκεύτηκαν", "Not stored"},
    };
    summary += CR;
    for (const auto& line : lines)
        if (line.count > 0)
            summary += CR + greekOrEnglish(QString::fromUtf8(line.greek), QString::fromUtf8(line.english)) +
                       QStringLiteral(" : ") + QString::number(line.count);
    if (cancelled)
        summary += CR + CR +
                   greekOrEnglish(QStringLiteral("Ο έλεγχος διακόπηκε."), QStringLiteral("The check was cancelled."));
    MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")), summary, QStringLiteral("i"),
           QStringLiteral("O"), 1, true);
    // Also true after a cancel, since some rows may have changed and the caller may need to show
    // them again.
    return true;
}
