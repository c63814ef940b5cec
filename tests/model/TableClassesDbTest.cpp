// The table classes on both servers: created by name, bound as their
// definitions say, starting under their restriction, reading and writing by
// position; dates of the patient record.
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "model/ClinicalRules.h"
#include "model/ModelTables.h"
#include "model/ModelTestSupport.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"

namespace {

// Runs its tests once for each data source name it is given. SetUp opens the application's shared
// connection, which db() and the helpers use and which the tables below work through without being
// told, then applies the schema. Tables are locals of a test's body, so they are gone before
// TearDown drops that connection.
class TableClasses : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        // A failed ASSERT in SetUp makes gtest leave out the test body. This check has to precede
        // the schema, which is applied through the connection just opened.
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        ASSERT_TRUE(modeltest::applySchema(*appSqlConnection()));
    }
    void TearDown() override { app.reset(); }

    odbc::Connection& db() { return *appSqlConnection(); }
    bool run(const QString& sql, const QVariantList& params = {})
    {
        odbc::Statement st(db());
        // The commit is tried only if the statement ran. A failure is reported with its SQL but
        // does not stop the test; a caller that depends on the change has to look at the result.
        const bool ok = st.execute(sql, params) && db().commit();
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << st.lastError().message().toStdString();
        return ok;
    }
    QVariant single(const QString& sql, const QVariantList& params = {})
    {
        // Gives the first column of the first row. A query that finds no row fails the test, yet
        // the value is still asked for, so callers pass queries that are sure to find one.
        odbc::Statement st(db());
        EXPECT_TRUE(st.execute(sql, params) && st.next()) << sql.toStdString();
        return st.value(0);
    }
    qint64 newPatient()
    {
        // Every column takes its default and the server gives the ACode, which the tests then use
        // to tie rows of other tables to this patient.
        const qint64 code = appSqlDialect().insertReturningKey(db(), QStringLiteral("INSERT INTO Asthen DEFAULT VALUES"),
                                                               {}, QStringLiteral("ACode"));
        EXPECT_TRUE(db().commit());
        return code;
    }

    std::unique_ptr<ScopedAppSqlConnection> app;
};

TEST_P(TableClasses, EveryClassIsCreatedByNameAndBindsItsColumns)
{
    const qint64 patient = newPatient();
    // With a row in each of these tables, an Eof further down comes from the class's restriction
    // and not from an empty table.
    for (const char* table : {"Ajenda", "Documents", "Cure", "Exetas", "Klpict", "Nefro", "Neuro", "Oftalm", "Agia"})
        run(QStringLiteral("INSERT INTO %1 (ACode) VALUES (?)").arg(QLatin1String(table)), {patient});
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΙΑΤΡΟΣ-1'), ('ΙΑΤΡΟΣ-2')"));

    for (const TableDef& def : modelTables()) {
        // The name is passed in small letters because the lookup must ignore case, while
        // className() has to come back in the definition's own spelling.
        auto table = createTableClass(QString::fromLatin1(def.className).toLower());
        ASSERT_NE(table, nullptr) << def.className;
        EXPECT_FALSE(table->Status().has_value()) << def.className;
        EXPECT_EQ(table->className(), QLatin1String(def.className));
        // The counts must agree before the loop starts, since it uses one index for both lists.
        ASSERT_EQ(int(table->VELTOFCOUNT), def.columns.size()) << def.className;
        for (int i = 0; i < def.columns.size(); ++i) {
            const QVariantList& entry = table->VELTODBSTRUCT.at(i);
            const ColumnDef& column = def.columns.at(i);
            EXPECT_EQ(entry.at(0).toString(), QLatin1String(column.name));
            EXPECT_EQ(entry.at(1).toString(), QString(QLatin1Char(column.type)));
            EXPECT_EQ(entry.at(2).toInt(), column.length);
            EXPECT_EQ(entry.at(3).toInt(), column.decimals);
        }
        EXPECT_EQ(table->primaryKey(), 1);
        // tables with a restriction hold no row until their user sets a condition
        if (*def.restriction) {
            EXPECT_TRUE(table->Eof()) << def.className << " holds rows before its condition";
        }
    }
    // Matches the two doctors inserted above. The class is asked for in capitals this time, so
    // both ends of the case rule are covered.
    EXPECT_EQ(createTableClass(QStringLiteral("DOCTOR"))->LastRec(), 2);
    EXPECT_EQ(createTableClass(QStringLiteral("NOSUCHTABLE")), nullptr);
    EXPECT_EQ(createTableClass(QStringLiteral("VELTOSQLTABLE")), nullptr);
    // The whole text has to be a class name: a known name followed by more SQL is refused, not
    // matched by its beginning.
    EXPECT_EQ(createTableClass(QStringLiteral("Doctor; DROP TABLE Asthen")), nullptr);
    // The key's spelling differs by one letter's case between these two classes, and the
    // comparison is case-sensitive, so each class must keep its own.
    EXPECT_EQ(DOCCATEG().VELTOFIELDNAME(1), QStringLiteral("BaID"));
    EXPECT_EQ(ACE().VELTOFIELDNAME(1), QStringLiteral("BaId"));
    EXPECT_EQ(KLPICT::HYPERLABEL().name, QStringLiteral("KlPict"));
    // A description of zero length would fail here: the value has to be a null string.
    EXPECT_TRUE(KLPICT::HYPERLABEL().description.isNull());
}

TEST_P(TableClasses, ColumnsAreReadAndWrittenByTheirPosition)
{
    const qint64 patient = newPatient();
    const qint64 visit = appSqlDialect().insertReturningKey(db(), QStringLiteral("INSERT INTO Cure (ACode) VALUES (?)"),
                                                            {patient}, QStringLiteral("Id"));
    ASSERT_TRUE(db().commit());
    CURE cure;
    // The condition comes first and Refresh then reads by it; without the condition there would be
    // no current row to write to.
    cure.Where(QStringLiteral("ACode = ") + ASSQLSTRING(patient));
    ASSERT_TRUE(cure.Refresh());
    ASSERT_FALSE(cure.Eof());
    EXPECT_EQ(cure.ID().toLongLong(), visit);
    // With an argument the column's method writes, without one it reads. The values are checked
    // below by separate queries that name the columns, so a method bound to a neighbouring
    // position would show its value in the wrong column.
    EXPECT_TRUE(cure.CMES2(12));
    EXPECT_TRUE(cure.CALLA2(3));
    EXPECT_TRUE(cure.CDOSI13(QStringLiteral("1x1 πρωί")));
    EXPECT_TRUE(cure.CDIABIT(true));
    ASSERT_TRUE(cure.Update()) << cure.ErrInfo().message().toStdString();
    ASSERT_TRUE(cure.Commit());
    EXPECT_EQ(single(QStringLiteral("SELECT Cmes2 FROM Cure WHERE Id = ?"), {visit}).toInt(), 12);
    EXPECT_EQ(single(QStringLiteral("SELECT CAlla2 FROM Cure WHERE Id = ?"), {visit}).toInt(), 3);
    EXPECT_EQ(single(QStringLiteral("SELECT CDosI13 FROM Cure WHERE Id = ?"), {visit}).toString(), QStringLiteral("1x1 πρωί"));
    // The logical value true is stored as the number 1.
    EXPECT_EQ(single(QStringLiteral("SELECT CDiabit FROM Cure WHERE Id = ?"), {visit}).toInt(), 1);

    // a class given another table name reads that table with its own columns
    run(QStringLiteral("CREATE TABLE AceOld (BaId INTEGER, BaName VARCHAR(15))"));
    run(QStringLiteral("INSERT INTO AceOld (BaId, BaName) VALUES (5, 'ΡΑΜΙΠΡΙΛΗ')"));
    // No condition or Refresh is needed here: the table stands on its first row as soon as it is
    // constructed.
    ACE old(QStringLiteral("AceOld"));
    ASSERT_FALSE(old.Eof());
    EXPECT_EQ(old.BANAME().toString(), QStringLiteral("ΡΑΜΙΠΡΙΛΗ"));
    EXPECT_EQ(old.BAID().toInt(), 5);
}

TEST_P(TableClasses, PatientDatesAreTheStoredTextAndAnEmptyDateStaysEmpty)
{
    const qint64 withDate = newPatient();
    const qint64 without = newPatient();
    for (qint64 code : {withDate, without}) {
        ASTHEN patient;
        patient.Where(QStringLiteral("ACode = ") + ASSQLSTRING(code));
        ASSERT_TRUE(patient.Refresh());
        ASSERT_FALSE(patient.Eof());
        // The second patient gets an invalid QDate, which is how an empty date enters DATE2SQL.
        const QDate born = code == withDate ? QDate(1950, 3, 5) : QDate();
        patient.AYEAR(DATE2SQL(born));
        patient.ACOME(DATE2SQL(born));
        patient.AONEPON(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ"));
        ASSERT_TRUE(patient.Update()) << patient.ErrInfo().message().toStdString();
        ASSERT_TRUE(patient.Commit());
    }
    // The date is kept as text with a midnight time down to milliseconds, so 5 March 1950 reads
    // back as these 23 characters.
    EXPECT_EQ(single(QStringLiteral("SELECT AYear FROM Asthen WHERE ACode = ?"), {withDate}).toString(),
              QStringLiteral("1950-03-05 00:00:00.000"));
    // A new object reads the row again, so the checks see what the server holds and not what the
    // writing object remembered.
    ASTHEN patient;
    patient.Where(QStringLiteral("ACode = ") + ASSQLSTRING(without));
    ASSERT_TRUE(patient.Refresh());
    EXPECT_FALSE(SQL2DATE(patient.AYEAR()).isValid()) << patient.AYEAR().toString().toStdString();
    EXPECT_FALSE(SQL2DATE(patient.ACOME()).isValid());
    // Trimming lets a column that comes back filled with blanks pass as empty.
    EXPECT_TRUE(patient.AYEAR().toString().trimmed().isEmpty());
    // the name column answers to any case of its name
    EXPECT_EQ(single(QStringLiteral("SELECT AOnEpon FROM Asthen WHERE ACode = ?"), {without}).toString(),
              QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΕΩΡΓΙΟΣ"));
    // Both patients are in the table by now, so only the starting restriction can explain the Eof.
    ASTHEN fresh;
    EXPECT_TRUE(fresh.Eof()) << "a new patient table reads no row before its condition";
}

TEST_P(TableClasses, ABodyMassIndexThatWouldOverflowItsColumnIsSavedEmpty)
{
    const qint64 patient = newPatient();
    const qint64 row = appSqlDialect().insertReturningKey(db(), QStringLiteral("INSERT INTO Klpict (ACode) VALUES (?)"),
                                                          {patient}, QStringLiteral("Id"));
    ASSERT_TRUE(db().commit());
    KLPICT picture;
    picture.Where(QStringLiteral("Id = ") + ASSQLSTRING(row));
    ASSERT_TRUE(picture.Refresh());
    picture.KVAROS(100.0);
    picture.KHEIGHT(0.05); // a mistyped height: the index would be 40000
    // The index is worked out from the values just put into the row, before Update: 100 / (0.05 *
    // 0.05) = 40000.
    picture.KBMI(bodyMassIndex(picture.KVAROS().toDouble(), picture.KHEIGHT().toDouble()));
    ASSERT_TRUE(picture.Update()) << picture.ErrInfo().message().toStdString();
    ASSERT_TRUE(picture.Commit());
    picture.Refresh();
    EXPECT_EQ(picture.KBMI().toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(picture.KVAROS().toDouble(), 100.0);
    picture.KHEIGHT(1.80);
    picture.KVAROS(80.0);
    picture.KBMI(bodyMassIndex(80.0, 1.80));
    ASSERT_TRUE(picture.Update());
    ASSERT_TRUE(picture.Commit());
    // 80 / (1.80 * 1.80) is 24.69..., kept with one decimal as 24.7.
    EXPECT_DOUBLE_EQ(single(QStringLiteral("SELECT KBmi FROM Klpict WHERE Id = ?"), {row}).toDouble(), 24.7);
}

TEST_P(TableClasses, AConnectionHandedToATableIsClosedAndNeverUsed)
{
    odbc::Connection own;
    ASSERT_TRUE(own.open(QString::fromStdString(GetParam())));
    run(QStringLiteral("INSERT INTO DocCateg (BaName) VALUES ('ΓΝΩΜΑΤΕΥΣΕΙΣ ΙΑΤΡΩΝ')"));
    // The constructor closes the connection it is given, but the object stays the caller's. The
    // row is still read afterwards, so the table must be working over the shared connection.
    DOCCATEG categories(QString(), &own);
    EXPECT_FALSE(own.isOpen());
    ASSERT_FALSE(categories.Eof());
    EXPECT_EQ(categories.BANAME().toString(), QStringLiteral("ΓΝΩΜΑΤΕΥΣΕΙΣ ΙΑΤΡΩΝ")); // 20 characters whole
}

INSTANTIATE_TEST_SUITE_P(Servers, TableClasses, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
