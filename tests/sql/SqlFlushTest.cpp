/*
 * Replaces the application connection with a new one, opened from the settings or from given
 * arguments, and checks a second form that hands the connection to the caller. It also covers the
 * conversion of memo text to a single line.
 */
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "core/AppSettings.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlFlush.h"

TEST(SqlFlush, ReopensTheApplicationConnectionOnTheSettingsDataSource) {
    // The call without arguments takes its data source and login from these settings.
    AppSettings.dataSourceName = QStringLiteral("TOLVARIN");
    AppSettings.sqlLoginName.clear();
    AppSettings.sqlLoginPassword.clear();
    ScopedAppSqlConnection scoped(QStringLiteral("TOLVARIN"));
    odbc::Connection* before = appSqlConnection();
    ASSERT_TRUE(FLUSHSQLDATA());
    ASSERT_NE(appSqlConnection(), nullptr);
    // The connection object itself is replaced, so a pointer kept from before the flush must be
    // fetched again.
    EXPECT_NE(appSqlConnection(), before);
    odbc::Statement statement(*appSqlConnection());
    EXPECT_TRUE(statement.execute(QStringLiteral("SELECT 1")));
    statement.closeCursor();

    // A data source that does not open: the message, and an unconnected connection.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(FLUSHSQLDATA(QStringLiteral("TOLVARIN_NONE"), QString(), QString()));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("TOLVARIN_NONE")));
    ASSERT_NE(appSqlConnection(), nullptr);
    EXPECT_FALSE(appSqlConnection()->isOpen());

    std::unique_ptr<odbc::Connection> own;
    // This form fills the caller's unique_ptr, so the caller owns the connection.
    EXPECT_TRUE(FLUSHSQLDATAEXTCONN(QStringLiteral("TOLVARIN"), QString(), QString(), own));
    EXPECT_TRUE(own && own->isOpen());
}

TEST(SqlFlush, MemoClearAllMakesOneLineOfTheSameLength) {
    // Each CR, LF and zero character becomes one blank: 7 characters go in and 7 come out.
    EXPECT_EQ(VELTOSQLMEMOCLEARALL(QStringLiteral("a\r\nb") + QChar(0) + QStringLiteral("c\n")),
              QStringLiteral("a  b c "));
    EXPECT_EQ(VELTOSQLMEMOCLEARALL(QString()), QString());
}
