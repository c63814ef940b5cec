// The last-update lines of SQL detail tables: the latest row by date and time,
// a detail without a time column, on every server of the test run.
#include "framework/LastUpdateInfo.h"
#include "sql/SqlFixture.h"

namespace {

class LastUpdateSqlTest : public SqlTest {};

TEST_P(LastUpdateSqlTest, TheLatestDetailRowIsShownWithItsTimeWhenThereIsOne) {
    createTable(
        QStringLiteral("FxChange"),
        QStringLiteral("PersonId INTEGER, UserId INTEGER, ChDate VARCHAR(23), ChTime VARCHAR(5)"));
    for (const QVariantList& row : {QVariantList{1, 2, "2024-03-01 00:00:00.000", "10:00"},
                                    {1, 3, "2024-03-01 00:00:00.000", "11:30"},
                                    {1, 2, "2024-02-01 00:00:00.000", "23:00"},
                                    {2, 2, "2025-01-01 00:00:00.000", "09:00"}})
        exec(QStringLiteral(
                 "INSERT INTO FxChange (PersonId, UserId, ChDate, ChTime) VALUES (?, ?, ?, ?)"),
             row);
    LastUpdateInfo info;
    info.users = {{QStringLiteral("Maria"), 2}, {QStringLiteral("Nikos"), 3}};
    info.userField = QStringLiteral("LASTUSER");
    info.dateField = QStringLiteral("LASTDATE");
    info.keyField = QStringLiteral("ID");
    LastUpdateDetail timed{QStringLiteral("Αλλαγές"),
                           QStringLiteral("FxChange"),
                           QStringLiteral("PersonId"),
                           {},
                           0,
                           {},
                           QStringLiteral("UserId"),
                           QStringLiteral("ChDate"),
                           QStringLiteral("ChTime")};
    LastUpdateDetail untimed = timed;
    untimed.caption = QStringLiteral("Χωρίς ώρα");
    untimed.timeColumn.clear();
    LastUpdateDetail none = timed;
    none.linkColumn = QStringLiteral("UserId"); // no row links to key 1 this way
    info.details = {timed, untimed, none};
    const RecordFieldReader record = [](const QString& field) {
        return field == u"ID" ? QVariant(1) : field == u"LASTUSER" ? QVariant(0) : QVariant();
    };
    EXPECT_EQ(VELTOCREATELASTUPDATEINFODETAIL(info, record),
              QStringLiteral("Αλλαγές : Nikos,  01-03-2024,  11:30\r\n"
                             "Χωρίς ώρα : Maria,  01-03-2024\r\n"));
    // A record without a user gives an empty first line; the details follow.
    EXPECT_TRUE(lastUpdateText(info, record).startsWith(QStringLiteral("\r\nΑλλαγές")));
}

TOLVARIN_SQL_SERVERS(LastUpdateSqlTest);

} // namespace
