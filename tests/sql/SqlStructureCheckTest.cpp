/*
 * Runs the structure check against a live test database and reads the report it leaves behind. Two
 * small table classes describe what the program expects, and each test creates tables that agree
 * with or depart from them. The fixture swaps the factory that makes table classes, so the check
 * meets these two, and the tests replace the report opener with a lambda that records the path.
 * Both hooks are global, so the fixture clears them again after each test. The last test bypasses
 * the check and looks at the catalogue functions directly.
 */
#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestApplication.h"
#include "core/ClassRegistry.h"
#include "model/ModelTables.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlExecute.h"
#include "sql/SqlFixture.h"
#include "sql/SqlStructureCheck.h"
#include "sql/SqlTable.h"

namespace {

FIELDSPEC spec(char type, int length, int decimals = 0) {
    return FIELDSPEC(HyperLabel{}, QLatin1Char(type), length, decimals);
}

// The program expects: BaId N 11, BaName C 15, S_SCode C 8, S_Level N 2, Visit D 8.
class CHECKDOCTOR : public VELTOSQLTABLE {
public:
    // INIT reports failure through Status(), so the field descriptions are attached only when it
    // is null. SETDATAFIELD counts from 1 and follows the order of the column list given to INIT;
    // both lists must change together.
    CHECKDOCTOR() {
        INIT("CheckDoctor", {"BaId", "BaName", "S_SCode", "S_Level", "Visit"});
        if (!Status()) {
            SETDATAFIELD(1, DataField("BaId", spec('N', 11)));
            SETDATAFIELD(2, DataField("BaName", spec('C', 15)));
            SETDATAFIELD(3, DataField("S_SCode", spec('C', 8)));
            SETDATAFIELD(4, DataField("S_Level", spec('N', 2)));
            SETDATAFIELD(5, DataField("Visit", spec('D', 8)));
        }
    }
};
TOLVARIN_REGISTER_ABSTRACT_CLASS(CHECKDOCTOR, VELTOSQLTABLE)

class CHECKABSENT : public VELTOSQLTABLE {
public:
    CHECKABSENT() {
        INIT("CheckAbsent", {"A"});
        if (!Status())
            SETDATAFIELD(1, DataField("A", spec('C', 5)));
    }
};
TOLVARIN_REGISTER_ABSTRACT_CLASS(CHECKABSENT, VELTOSQLTABLE)

std::unique_ptr<VELTOSQLTABLE> createTestTable(const QString& name) {
    // Class names are compared in upper case and exactly, unlike the mixed-case table names passed
    // to INIT. Null tells the caller that there is no class for the name.
    if (name == QLatin1String("CHECKDOCTOR"))
        return std::make_unique<CHECKDOCTOR>();
    if (name == QLatin1String("CHECKABSENT"))
        return std::make_unique<CHECKABSENT>();
    return nullptr;
}

class SqlStructureCheckTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        setSqlTableClassFactory(createTestTable);
    }
    // The openers set by the tests capture a local list by reference, which is gone once the test
    // body returns, so the hook must be emptied here.
    void TearDown() override {
        setSqlCheckReportOpener({});
        setSqlTableClassFactory({});
        SqlTest::TearDown();
    }
};

} // namespace

TEST_P(SqlStructureCheckTest, MissingTablesColumnsAndDifferencesGoIntoTheReport) {
    // S_SCode is missing; Visit is a stored date text (C 23) where the program says D.
    exec(QStringLiteral(
        "CREATE TABLE CheckDoctor (BaId INTEGER, BaName VARCHAR(15), S_Level NUMERIC(2, 0), "
        "Visit VARCHAR(23), Extra VARCHAR(3))"));
    QStringList opened;
    setSqlCheckReportOpener([&](const QString& path) { opened << path; });
    VELTOSQLCHECKTABLES();

    // The check opens its report once, at the end of the comparison, however many differences it
    // found.
    ASSERT_EQ(opened, QStringList{sqlCheckReportPath()});
    QFile file(opened.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    // The fourth line of the report holds the missing tables, separated by a comma and a blank.
    // Splitting it compares whole names and lets other missing classes stand beside CHECKABSENT.
    EXPECT_TRUE(lines.value(3).split(QStringLiteral(", ")).contains(QStringLiteral("CHECKABSENT")))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains(QStringLiteral("ΛΕΙΠΟΥΝ ΤΑ ΠΑΡΑΚΑΤΩ ΠΕΔΙΑ\r\n-------------------------\r\n"
                                       "CHECKDOCTOR:S_SCode\r\n")))
        << report.toStdString();
    // A difference row gives the class, the column, then type, length and decimals as the program
    // expects them and as the database has them: D 8,0 against C 23,0.
    EXPECT_TRUE(report.contains(QStringLiteral(
        "CHECKDOCTOR         |Visit               |D,    8,    0     |C,   23,    0")))
        << report.toStdString();
    // Matching columns and the database's own extra column are not listed.
    EXPECT_FALSE(report.contains(QStringLiteral("|BaId")));
    EXPECT_FALSE(report.contains(QStringLiteral("Extra"), Qt::CaseInsensitive));
    // The leading bar looks for a row of the differences table: a missing column is listed under
    // the missing fields and not a second time here.
    EXPECT_FALSE(report.contains(QStringLiteral("|S_SCode")));
}

TEST_P(SqlStructureCheckTest, AMissingColumnOffersTheCheckAndTheProgramEnds) {
    exec(QStringLiteral(
        "CREATE TABLE CheckDoctor (BaId INTEGER, BaName VARCHAR(15), S_Level NUMERIC(2, 0), "
        "Visit VARCHAR(23))"));
    testenv::TestApplication app;
    setSqlApplicationObject(&app);
    setSqlCheckTablesFunction(VELTOSQLCHECKTABLES);
    QStringList opened;
    setSqlCheckReportOpener([&](const QString& path) { opened << path; });
    // The dialog opens inside the constructor below, so its answer has to be queued first.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    { CHECKDOCTOR table; }
    EXPECT_TRUE(testenv::shownModals().value(0).contains(QStringLiteral("S_SCode")));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(app.quitRequested());
    // Both hooks outlive the test while app does not. The checks above are EXPECT, which does not
    // return, so these resets are reached even when one fails.
    setSqlCheckTablesFunction({});
    setSqlApplicationObject(nullptr);
}

TEST_P(SqlStructureCheckTest, TheProgramsOwnSchemaMatchesItsTableClasses)
{
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
    // The test's own classes exist as tables and are left out of the comparison.
    exec(QStringLiteral("CREATE TABLE CheckDoctor (BaId INTEGER)"));
    exec(QStringLiteral("CREATE TABLE CheckAbsent (A VARCHAR(5))"));
    // Names that start with CHECK get no object, and the rest go to the program's own factory.
    setSqlTableClassFactory([](const QString& name) -> std::unique_ptr<VELTOSQLTABLE> {
        return name.startsWith(QLatin1String("CHECK")) ? nullptr : createTableClass(name);
    });
    QStringList opened;
    setSqlCheckReportOpener([&](const QString& path) { opened << path; });
    VELTOSQLCHECKTABLES();
    EXPECT_TRUE(opened.isEmpty());
    // No report may exist when nothing differs. If one can be read, its text becomes the failure
    // message and shows which columns disagree.
    QFile report(sqlCheckReportPath());
    if (report.open(QIODevice::ReadOnly))
        ADD_FAILURE() << report.readAll().toStdString();
}

TEST_P(SqlStructureCheckTest, TableExistenceAndCatalogueStructure) {
    exec(QStringLiteral(
        "CREATE TABLE Tiny (Code NUMERIC(11, 0), Name VARCHAR(20), Memo TEXT, Flag SMALLINT)"));
    EXPECT_TRUE(VELTOSQLTABLEEXISTS(QStringLiteral("Tiny")));
    // Table names are found whatever their case, but only as a whole: Tiny2 is not taken for Tiny.
    EXPECT_TRUE(VELTOSQLTABLEEXISTS(QStringLiteral("TINY")));
    EXPECT_FALSE(VELTOSQLTABLEEXISTS(QStringLiteral("Tiny2")));
    EXPECT_FALSE(VELTOSQLTABLEEXISTS(QString()));
    // Column names come back in upper case. The declared types turn into field types: NUMERIC(11,
    // 0) gives N 11, VARCHAR(20) gives C 20, TEXT gives M 10 and SMALLINT gives L 1.
    EXPECT_EQ(VELTOSQLGETTABLESTRUCTURE(QStringLiteral("Tiny")),
              (DbfStructure{{"CODE", 'N', 11, 0},
                            {"NAME", 'C', 20, 0},
                            {"MEMO", 'M', 10, 0},
                            {"FLAG", 'L', 1, 0}}));
    EXPECT_TRUE(VELTOSQLGETTABLESTRUCTURE(QStringLiteral("Tiny2")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlStructureCheckTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
