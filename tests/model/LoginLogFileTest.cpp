// VELLOG: opening the user-log table by default name or given path, and its fields.
#include <QDir>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "model/LoginLogFile.h"

namespace {

// Exercises the user-log table against real files in the test folder: opening by default name or
// given path, writing and reading back a row, and opening a file that is not there. CountingLog
// overrides the two hooks that INIT calls, so the tests can count them. The fixture makes the test
// folder current, because the default name has no folder part, and restores the old one
// afterwards.
class CountingLog : public VELLOG {
public:
    int preInits = 0;
    int postInits = 0;

protected:
    void PREINIT() override { ++preInits; }
    void POSTINIT() override { ++postInits; }
};

class Vellog : public testing::Test {
protected:
    void SetUp() override {
        m_saved = QDir::currentPath();
        QDir::setCurrent(testenv::root());
    }
    void TearDown() override { QDir::setCurrent(m_saved); }
    QString m_saved;
};

TEST_F(Vellog, OpensTheDefaultFileInTheCurrentFolderSharedAndWritable) {
    ASSERT_TRUE(DbfTable::create("vellog.dbf", VELLOG::fileStructure()));
    {
        // The inner scope destroys this log before the second one opens the file, so the values
        // below are read back from the file, not from this object.
        CountingLog log;
        log.INIT();
        ASSERT_TRUE(log.isOpen()) << log.error().english.toStdString();
        EXPECT_EQ(log.preInits, 1);
        EXPECT_EQ(log.postInits, 1);
        EXPECT_TRUE(log.isShared());
        EXPECT_FALSE(log.isReadOnly());
        EXPECT_EQ(log.CNAME, "vellog.dbf");
        EXPECT_EQ(log.CDBFPATH, "");
        ASSERT_TRUE(log.append());
        EXPECT_TRUE(log.setLOGDATE(QDate(2024, 5, 6)));
        EXPECT_TRUE(log.setLOGTIME("08:15:00"));
        EXPECT_TRUE(log.setLOGUSER("ΙΑΤΡΟΣ-1"));
        EXPECT_TRUE(log.setLOGMARK("IN"));
    }
    VELLOG log;
    log.INIT();
    EXPECT_EQ(log.LOGDATE().toDate(), QDate(2024, 5, 6));
    EXPECT_EQ(log.LOGTIME().toString(), "08:15:00");
    EXPECT_EQ(log.LOGUSER().toString(), "ΙΑΤΡΟΣ-1");
    EXPECT_EQ(log.LOGMARK().toString(), "IN");

    const auto desc = log.FIELDDESC();
    ASSERT_EQ(desc.size(), 4);
    EXPECT_EQ(desc[2].name, "LOGUSER");
    // fieldSpec counts from 1 while the FIELDDESC list counts from 0: LOGUSER is desc[2] but
    // fieldSpec(3).
    ASSERT_NE(log.fieldSpec(1), nullptr);
    EXPECT_EQ(log.fieldSpec(1)->label().helpContext, "vellog_LOGDATE");
    EXPECT_EQ(log.fieldSpec(4)->label().caption, "Logmark");
    EXPECT_EQ(log.fieldSpec(3)->length(), 20);
    EXPECT_TRUE(log.INDEXLIST().isEmpty());
    EXPECT_EQ(VELLOG::label().name, "vellog");
}

TEST_F(Vellog, AnotherPathIsRememberedAsFolderAndName) {
    QDir(testenv::root()).mkpath("logs");
    const QString other = testenv::root() + "/logs/users.dbf";
    ASSERT_TRUE(DbfTable::create(other, VELLOG::fileStructure()));
    VELLOG log;
    // The second argument, false, asks for exclusive use, which is why the second open further
    // down must fail.
    log.INIT(other, false);
    ASSERT_TRUE(log.isOpen());
    EXPECT_FALSE(log.isShared());
    EXPECT_EQ(log.CDBFPATH, testenv::root() + "/logs/");
    EXPECT_EQ(log.CNAME, "users.dbf");
    DbfTable second;
    EXPECT_FALSE(second.open(other)) << "opened exclusively";
}

TEST_F(Vellog, AMissingFileLeavesTheErrorSet) {
    CountingLog log;
    log.INIT(QString("nowhere/vellog.dbf"), QVariant(), true);
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(log.status(), DbfStatus::OpenFailed);
    EXPECT_EQ(log.fieldSpec(1), nullptr);
    EXPECT_EQ(log.postInits, 1) << "the post-initialisation hook runs all the same";
    // The requested read-only mode is kept even though the open failed.
    EXPECT_TRUE(log.LREADONLYMODE);
}

} // namespace
