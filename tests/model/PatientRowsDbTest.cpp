// New rows of a patient's tables take their key from their own insert.
#include <barrier>
#include <thread>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "model/FollowUpRows.h"
#include "model/ModelTestSupport.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDialect.h"

namespace {

// Checks, on each configured data source, that insertPatientRow returns the key of the row it has
// just added. SetUp opens the connection and brings the schema up to date, and newPatient then
// supplies the patient code the rows belong to. One test reads the stored code, date and doctor
// back through the returned key; the other lets two connections insert at the same time and checks
// that neither wrote into the other's row.
class PatientRows : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        ASSERT_TRUE(db.open(dsn())) << db.lastError().message().toStdString();
        ASSERT_TRUE(modeltest::applySchema(db));
    }
    QString dsn() const { return QString::fromStdString(GetParam()); }

    // Takes the connection as a parameter and returns the generated ACode; a result of 0 or less
    // is treated as failure by the caller.
    qint64 newPatient(odbc::Connection& connection)
    {
        return SqlDialect::forConnection(connection)
            .insertReturningKey(connection, QStringLiteral("INSERT INTO Asthen DEFAULT VALUES"), {},
                                QStringLiteral("ACode"));
    }

    odbc::Connection db;
};

TEST_P(PatientRows, EveryPatientTableTakesTheRowWithCodeDateAndDoctor)
{
    const qint64 patient = newPatient(db);
    ASSERT_GT(patient, 0);
    const struct {
        const char *table, *dateColumn, *doctorColumn;
    } tables[] = {{"Ajenda", "ADate", "DoctorID"},  {"Documents", "DocDate", "DoctorID"}, {"Cure", "CDate", "CDoctor"},
                  {"Exetas", "ExDate", "ExDoctor"}, {"Klpict", "KDate", "KDoctor"},       {"Nefro", "NDate", "NDoctor"},
                  {"Neuro", "NeDate", "NeDoctor"},  {"Oftalm", "ODate", "ODoctor"},       {"Agia", "AGDate", "AGDoctor"}};
    for (const auto& t : tables) {
        const qint64 first = insertPatientRow(db, QLatin1String(t.table), patient, QDate(1950, 3, 5), 7);
        // Leaves date and doctor to their defaults, and must still get a key of its own, higher
        // than the first.
        const qint64 second = insertPatientRow(db, QLatin1String(t.table), patient);
        ASSERT_GT(first, 0) << t.table << ": " << db.lastError().message().toStdString();
        EXPECT_GT(second, first) << t.table;
        odbc::Statement st(db);
        ASSERT_TRUE(st.execute(QStringLiteral("SELECT ACode, %1, %2 FROM %3 WHERE Id = ?")
                                   .arg(QLatin1String(t.dateColumn), QLatin1String(t.doctorColumn),
                                        QLatin1String(t.table)),
                               {first}));
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.getInt64(0), patient);
        // The date is stored with a time part, so it reads back as midnight with milliseconds, in
        // the same text form on every server.
        EXPECT_EQ(st.getString(1), QStringLiteral("1950-03-05 00:00:00.000")) << t.table;
        EXPECT_EQ(st.getInt64(2), 7);
    }
    // Asthen exists but is not among the tables that take patient rows, so it gives -1, as does
    // any text that is not exactly such a table's name.
    EXPECT_EQ(insertPatientRow(db, QStringLiteral("Asthen"), patient), -1);
    EXPECT_EQ(insertPatientRow(db, QStringLiteral("Exetas; DROP TABLE Asthen"), patient), -1);
    EXPECT_TRUE(db.commit());
}

// Two workstations add an examination for two patients at the same moment:
// each value must land in its own patient's row.
TEST_P(PatientRows, TwoConnectionsAddingAtOnceKeepTheirOwnRows)
{
    const qint64 patients[2] = {newPatient(db), newPatient(db)};
    // The patients must be committed before the threads start, since the other connections cannot
    // rely on rows of an open transaction.
    ASSERT_TRUE(db.commit());
    constexpr int rounds = 25;
    std::barrier together(2);
    auto workstation = [&](int which, QStringList* failures) {
        odbc::Connection mine;
        // A workstation that fails leaves the rounds, so the other does not
        // wait for it at the next one.
        if (!mine.open(dsn())) {
            failures->append(mine.lastError().message());
            together.arrive_and_drop();
            return;
        }
        for (int round = 0; round < rounds; ++round) {
            // Both threads are released together in every round, so the inserts compete each time
            // and not just at the start.
            together.arrive_and_wait();
            const qint64 key = insertPatientRow(mine, QStringLiteral("Exetas"), patients[which], QDate(2024, 5, 1), 1);
            odbc::Statement write(mine);
            // The value names its owner and round: the first patient gets 100 to 124, the second
            // 200 to 224. With 25 rounds the ranges cannot overlap, so a stray value is
            // recognisable.
            if (key <= 0 || !write.execute(QStringLiteral("UPDATE Exetas SET ExSn = ? WHERE Id = ?"),
                                           {100 * (which + 1) + round, key})
                || !mine.commit()) {
                failures->append(mine.lastError().message());
                together.arrive_and_drop();
                return;
            }
        }
    };
    // Each thread appends to its own list, and the lists are read only after both joins, so no
    // lock is needed.
    QStringList failures[2];
    std::thread first(workstation, 0, &failures[0]);
    std::thread second(workstation, 1, &failures[1]);
    // Both joins come before the assertion: a failed ASSERT returns from the test, and destroying
    // a thread that is still joinable terminates the program.
    first.join();
    second.join();
    ASSERT_TRUE(failures[0].isEmpty() && failures[1].isEmpty()) << failures[0].join(' ').toStdString()
                                                                 << failures[1].join(' ').toStdString();
    for (int which = 0; which < 2; ++which) {
        odbc::Statement st(db);
        // Ordering by Id gives the rows in the order they were inserted, so row n must hold the
        // value of round n.
        ASSERT_TRUE(st.execute(QStringLiteral("SELECT ExSn FROM Exetas WHERE ACode = ? ORDER BY Id"), {patients[which]}));
        for (int round = 0; round < rounds; ++round) {
            ASSERT_TRUE(st.next()) << "patient " << which << " round " << round;
            EXPECT_EQ(st.getInt64(0), 100 * (which + 1) + round);
        }
        // A further row would mean that an insert had landed under the wrong patient or run twice.
        EXPECT_FALSE(st.next());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, PatientRows, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
