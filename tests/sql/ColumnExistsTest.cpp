// The storage-neutral column test: outside SQL storage it asks the DBF file.
#include <QScopedValueRollback>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "platform/dbf/DbfTable.h"
#include "sql/SqlQueries.h"

TEST(ColumnExists, OutsideSqlStorageTheDbfFileIsAsked)
{
    const QString greek = testenv::root() + "/GREEK.DBF";
    const DbfStructure fields = {{"CODE", u'N', 6, 0}, {"NAME", u'C', 20, 0}};
    ASSERT_TRUE(DbfTable::create(greek, fields, DbfFormat::DBase3, DbfCodePage::Cp1253));
    // The storage setting is global. The rollback restores its former value on leaving the test,
    // so later tests do not run with SQL storage switched off.
    const QScopedValueRollback sqlStorage(AppSettings.sqlStorage, false);
    EXPECT_TRUE(VELTOISCOLUMNEXISTS(greek, "NAME"));
    EXPECT_FALSE(VELTOISCOLUMNEXISTS(greek, "AGE"));
}
