/*
 * Builds the text telling who last changed a record and when, and shows it in a dialog. The master
 * line comes from the record's own fields through the reader function. Each detail adds a line for
 * its newest entry, found by an SQL query or, when it names a table class, by a walk through a DBF
 * table. Both ways end in the same formatter, and an entry without a valid user or date gives no
 * line.
 */
#include "framework/LastUpdateInfo.h"

#include <memory>

#include "controls/DateTimeFunctions.h"
#include "core/Glt.h"
#include "core/RuntimeDefaults.h"
#include "dialogs/LastUpdateInfoDialog.h"
#include "framework/DbfServer.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString timeText(const QVariant& value) {
    // VELTOTIMEVALUEADJUST gives a single blank for no time; that is no time.
    return VELTOTIMEVALUEADJUST(value).trimmed();
}

QString dateText(const QDate& date) {
    return date.toString(AppRuntime.dateFormat);
}

// Values that are already dates pass through unchanged; anything else is converted by SQL2DATE.
QDate dateOf(const QVariant& value) {
    return value.typeId() == QMetaType::QDate ? value.toDate() : SQL2DATE(value);
}

// Sorting newest first and limiting to one row lets the server pick the latest entry. The time
// column is optional: without it the query has two columns, and entries of the same date come in
// no set order.
QString sqlDetailLine(const LastUpdateInfo& info, const LastUpdateDetail& detail, qint64 key) {
    const bool withTime = !detail.timeColumn.isEmpty();
    // Names come from the window's own description; the key is a number.
    QString sql =
        QStringLiteral("SELECT ") + detail.userColumn + QStringLiteral(", ") + detail.dateColumn +
        (withTime ? QStringLiteral(", ") + detail.timeColumn : QString()) + QStringLiteral(" \r") +
        QStringLiteral("FROM ") + detail.table + QStringLiteral(" \r") + QStringLiteral("WHERE ") +
        detail.linkColumn + QStringLiteral(" = ") + QString::number(key) + QStringLiteral(" \r") +
        QStringLiteral("ORDER BY ") + detail.dateColumn + QStringLiteral(" DESC") +
        (withTime ? QStringLiteral(", ") + detail.timeColumn + QStringLiteral(" DESC")
                  : QString()) +
        appSqlDialect().limitClause(1);
    SQLSelect select(sql);
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return {};
    const int user = select.GETSQLDATA(1, 0).toInt();
    const QDate date = SQL2DATE(select.GETSQLDATA(2, QVariant()));
    const QString time = withTime ? timeText(select.GETSQLDATA(3, QVariant())) : QString();
    // Only the newest row is looked at, so when it lacks a user or date the detail gives no line,
    // even if older rows have both.
    if (user <= 0 || date.isNull())
        return {};
    return VELTOFORMATLASTUPDATETEXT(detail.caption, FHN(user, info.users).trimmed(),
                                     dateText(date), time) +
           kLineEnd;
}

// Does by hand what the SQL variant leaves to the server: the table is opened for this one line,
// scanned and closed again on return.
QString dbfDetailLine(const LastUpdateInfo& info, const LastUpdateDetail& detail) {
    std::unique_ptr<VELTODBSERVER> table(createDbfTable(detail.tableClass));
    if (!table)
        return {};
    const QVariant scope = detail.scopeValue ? detail.scopeValue() : QVariant();
    // The same value at both ends limits the order to the records with that key. Without a
    // scopeValue function both ends stay open and the whole table is scanned.
    table->VELTOSETSCOPE(detail.order, scope, scope);
    QDate bestDate;
    QString bestTime;
    int user = 0;
    for (table->goTop(); !table->eof(); table->skip(1)) {
        const QDate date = dateOf(table->fieldGet(detail.dateColumn));
        const QString time =
            detail.timeColumn.isEmpty() ? QString() : timeText(table->fieldGet(detail.timeColumn));
        // A null date sorts before every valid one, so the first dated record beats the empty
        // start value. On equal dates the later time wins by text comparison: 14:05 replaces
        // 09:30, but an entry without a time does not replace either. The null check keeps undated
        // records from winning on time alone.
        if (date > bestDate || (date == bestDate && !date.isNull() && time > bestTime)) {
            bestDate = date;
            bestTime = time;
            user = table->fieldGet(detail.userColumn).toInt();
        }
    }
    if (user < 1 || bestDate.isNull())
        return {};
    return VELTOFORMATLASTUPDATETEXT(detail.caption, FHN(user, info.users).trimmed(),
                                     dateText(bestDate), bestTime) +
           kLineEnd;
}

} // namespace

// Each pair holds the name first and the code second. A code not in the list gives the text for a
// deleted user, so old entries still get a line.
QString FHN(int code, const QList<QPair<QString, int>>& users) {
    for (const auto& user : users)
        if (user.second == code)
            return user.first;
    return GLT({QStringLiteral("<Διεγραμμένο>"), QStringLiteral("<Deleted>"),
                QStringLiteral("<Deleted>")});
}

// Caption Orders, user ANNA and time 10:15 give "Orders : ANNA,  ", then the date, then ",
// 10:15". An empty caption or time leaves out its separator too.
QString VELTOFORMATLASTUPDATETEXT(const QString& caption, const QString& user, const QString& date,
                                  const QString& time) {
    QString text = caption.isEmpty() ? QString() : caption + QStringLiteral(" : ");
    text += user + QStringLiteral(",  ") + date;
    if (!time.trimmed().isEmpty())
        text += QStringLiteral(",  ") + time;
    return text;
}

QString VELTOCREATELASTUPDATEINFOMASTER(bool withCaption, const LastUpdateInfo& info,
                                        const RecordFieldReader& record) {
    const QString caption = withCaption ? info.caption.trimmed() : QString();
    const int user = record(info.userField).toInt();
    const QDate date = dateOf(record(info.dateField));
    const QString time = info.timeField.isEmpty() ? QString() : timeText(record(info.timeField));
    if (user <= 0 || date.isNull())
        return {};
    return VELTOFORMATLASTUPDATETEXT(caption, FHN(user, info.users).trimmed(), dateText(date),
                                     time);
}

QString VELTOCREATELASTUPDATEINFODETAIL(const LastUpdateInfo& info,
                                        const RecordFieldReader& record) {
    // The key goes through a double because numeric fields may arrive as one: 17.0 becomes 17. A
    // value that is not a number becomes 0.
    const qint64 key = qint64(record(info.keyField).toDouble());
    QString text;
    for (const LastUpdateDetail& detail : info.details)
        text += detail.tableClass.isEmpty() ? sqlDetailLine(info, detail, key)
                                            : dbfDetailLine(info, detail);
    return text;
}

QString lastUpdateText(const LastUpdateInfo& info, const RecordFieldReader& record) {
    // The master line carries its caption only when detail lines follow and the lines must be told
    // apart.
    QString text = VELTOCREATELASTUPDATEINFOMASTER(info.withDetails(), info, record);
    if (info.withDetails())
        text += kLineEnd + VELTOCREATELASTUPDATEINFODETAIL(info, record);
    return text;
}

void VELTOSHOWLASTUPDATEINFO(QWidget* owner, const LastUpdateInfo& info,
                             const RecordFieldReader& record) {
    // The reader is called without a check further down, so an unset one must be stopped here.
    if (info.isEmpty() || !record)
        return;
    const QString title = greekOrEnglish(QStringLiteral("Ιστορικό Τελευταίας Ενημέρωσης"),
                                         QStringLiteral("Last Update History"));
    VELTOLASTUPDATEINFODIALOG dialog(owner, title, lastUpdateText(info, record));
    dialog.SHOW();
}
