/*
 * Opens the follow-up table and builds its orders in memory, two of them with keys made as
 * fixed-width text, so that comparing text sorts like comparing values. The constructor ends on
 * the first row of order 1; when the file does not open it returns before any order is added.
 */
#include "sms/FollowUpDbf.h"

#include <QDate>
#include <QDir>

#include "core/ClassRegistry.h"

TOLVARIN_REGISTER_CLASS(FOLLOW_U, VELTODBSERVER, QObject)

DbfStructure followUpDbfStructure()
{
    return {{QStringLiteral("ID"), u'N', 11, 0},      {QStringLiteral("LINKID"), u'N', 11, 0},
            {QStringLiteral("PH_CODE"), u'N', 11, 0}, {QStringLiteral("F_DATE"), u'D', 8, 0},
            {QStringLiteral("F_COMM"), u'M', 10, 0},  {QStringLiteral("F_SALES"), u'N', 11, 0},
            {QStringLiteral("F_KIN"), u'N', 11, 0}};
}

FOLLOW_U::FOLLOW_U(QObject* owner) : VELTODBSERVER(owner)
{
    if (!open(QDir(CDBFPATH.isEmpty() ? QDir::currentPath() : CDBFPATH).filePath(CNAME)))
        return; // the caller sees isOpen() false
    const int link = fieldPos(QStringLiteral("LINKID"));
    const int code = fieldPos(QStringLiteral("PH_CODE"));
    const int date = fieldPos(QStringLiteral("F_DATE"));
    // Padded to the 11 places of the numeric fields: 5 gets ten blanks and 12 nine, so 5 sorts
    // before 12.
    const auto number = [](const DbfTable& t, int field) {
        return QString::number(qint64(t.fieldGet(field).toDouble())).rightJustified(11, u' ');
    };
    const auto day = [date](const DbfTable& t) {
        // A missing date becomes eight blanks, which keeps the key of order 1 at 30 characters.
        const QDate d = t.fieldGet(date).toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("        ");
    };
    table().addOrder(QStringLiteral("FOLLOW_U1"), [=](const DbfTable& t) {
        return number(t, link) + number(t, code) + day(t);
    });
    table().addOrder(QStringLiteral("FOLLOW_U2"), day);
    table().addOrder(QStringLiteral("FOLLOW_U3"), QStringList{QStringLiteral("ID")});
    setOrder(1);
    goTop();
}
