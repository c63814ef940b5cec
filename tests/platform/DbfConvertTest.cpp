// Copies between tables: APPEND FROM across memo formats, and a dBASE III
// table with a .dbt memo file turned into a FoxPro table with an .fpt file.
#include <QFile>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "platform/dbf/DbfTable.h"

namespace dbf_convert_test {

const DbfStructure kMemoFields = {{"NAME", u'C', 20, 0}, {"NOTES", u'M', 10, 0}};
// 19 characters repeated 80 times make 1520, so the memo spans several 512-byte blocks and a copy
// that stops after the first one shows.
const QString kLongMemo = QStringLiteral("Ιστορικό ασθενούς, ").repeated(80);

// Leaves three records: one with the long memo, one marked deleted with a short memo, and one with
// an empty memo.
QString makeDbase(const QString& name) {
    const QString path = testenv::root() + "/" + name + ".dbf";
    EXPECT_TRUE(DbfTable::create(path, kMemoFields, DbfFormat::DBase3));
    DbfTable table;
    EXPECT_TRUE(table.open(path));
    EXPECT_TRUE(table.appendRow({QStringLiteral("Πρώτος"), kLongMemo}));
    EXPECT_TRUE(table.appendRow({QStringLiteral("Διαγραμμένος"), QStringLiteral("σβήστηκε")}));
    // Marks the record just appended, so it must come before the third append.
    EXPECT_TRUE(table.deleteRecord());
    EXPECT_TRUE(table.appendRow({QStringLiteral("Τρίτος"), QString()}));
    return path;
}

TEST(DbfConvert, ADbaseTableBecomesFoxProWithItsMemosAndDeletedMarks) {
    const QString path = makeDbase("old");
    ASSERT_TRUE(QFile::exists(testenv::root() + "/old.dbt"));
    DbfError error;
    ASSERT_TRUE(DbfTable::convertDbtToFpt(path, &error)) << error.english.toStdString();
    EXPECT_FALSE(QFile::exists(testenv::root() + "/old.dbt"));
    EXPECT_TRUE(QFile::exists(testenv::root() + "/old.fpt"));

    DbfTable table;
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(table.format(), DbfFormat::FoxPro);
    // Record 2 carries the deletion mark and is checked below, so deleted records are shown.
    table.setShowDeleted(true);
    ASSERT_TRUE(table.goTo(1));
    EXPECT_EQ(table.fieldGet("NOTES").toString(), kLongMemo);
    ASSERT_TRUE(table.goTo(2));
    EXPECT_TRUE(table.deleted());
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QStringLiteral("σβήστηκε"));
    ASSERT_TRUE(table.goTo(3));
    EXPECT_EQ(table.fieldGet("NAME").toString(), QStringLiteral("Τρίτος"));
    EXPECT_TRUE(table.fieldGet("NOTES").toString().isEmpty());
    // Closed first because a table in use is refused, as the held table shows further down.
    table.close();

    EXPECT_TRUE(DbfTable::convertDbtToFpt(path)) << "a FoxPro table is left as it is";

    DbfTable held;
    // Even a shared open is enough to block the conversion, and the refusal must leave the .dbt in
    // place.
    ASSERT_TRUE(held.open(makeDbase("held"), DbfTable::OpenMode::Shared));
    EXPECT_FALSE(DbfTable::convertDbtToFpt(testenv::root() + "/held.dbf", &error));
    EXPECT_EQ(error.status, DbfStatus::InUse) << "a table in use is not converted";
    EXPECT_TRUE(QFile::exists(testenv::root() + "/held.dbt"));
}

TEST(DbfConvert, AppendFromCopiesFieldsByNameAndSkipsDeletedRecords) {
    const QString source = makeDbase("source");
    const QString target = testenv::root() + "/target.dbf";
    // The fields are in another order than in the source, with one the source lacks, so copying by
    // position would put names into NOTES.
    ASSERT_TRUE(DbfTable::create(target, {{"NOTES", u'M', 10, 0}, {"NAME", u'C', 20, 0}, {"EXTRA", u'N', 3, 0}},
                                 DbfFormat::FoxPro));
    DbfTable table;
    ASSERT_TRUE(table.open(target, DbfTable::OpenMode::Exclusive));
    ASSERT_TRUE(table.appendRow({QStringLiteral("υπάρχει"), QStringLiteral("Παλιός"), 1}));
    qint64 appended = 0;
    ASSERT_TRUE(table.appendFrom(source, &appended)) << table.error().english.toStdString();
    // Three source records less the deleted one give 2. With the row already in the target that
    // makes 3, so the copies are records 2 and 3.
    EXPECT_EQ(appended, 2);
    EXPECT_EQ(table.recCount(), 3);
    ASSERT_TRUE(table.goTo(2));
    EXPECT_EQ(table.fieldGet("NAME").toString(), QStringLiteral("Πρώτος"));
    EXPECT_EQ(table.fieldGet("NOTES").toString(), kLongMemo);
    ASSERT_TRUE(table.goTo(3));
    EXPECT_EQ(table.fieldGet("NAME").toString(), QStringLiteral("Τρίτος"));

    // The source is what fails to open, but the error is reported through the target table's
    // status.
    EXPECT_FALSE(table.appendFrom(testenv::root() + "/missing.dbf"));
    EXPECT_EQ(table.status(), DbfStatus::OpenFailed);
}

} // namespace dbf_convert_test
