// The mark of other connections' changes that lets a list take a saved row in
// without reading its rows again: it changes with another connection's
// commit that wrote the tables asked about, and with nothing else (this
// connection's own writes, another's work not yet committed or rolled back,
// on the server another table, or the counts of an ended session folded
// away). On the server every table of the program keeps the count.
#include <QTest>

#include "sql/SqlAutoUpdate.h"
#include "sql/SqlDialect.h"
#include "sql/SqlFixture.h"

namespace {

class OthersChangesMark : public SqlTest {
protected:
    void SetUp() override
    {
        SqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(db()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
    }

    QVariant mark(const QStringList& tables)
    {
        const QString mark = SqlDialect::forConnection(db()).othersChangesMark(tables);
        EXPECT_FALSE(mark.isEmpty());
        odbc::Statement st(db());
        QVariant value;
        if (st.execute(QStringLiteral("SELECT ") + mark) && st.next())
            value = st.value(0);
        st.closeCursor();
        db().commit();
        return value;
    }
    static void write(odbc::Connection& connection, const QString& sql, bool commit = true)
    {
        odbc::Statement st(connection);
        ASSERT_TRUE(st.execute(sql)) << sql.toStdString() << st.lastError().message().toStdString();
        st.closeCursor();
        ASSERT_TRUE(commit ? connection.commit() : connection.rollback());
    }
};

TEST_P(OthersChangesMark, ChangesWithAnotherConnectionsCommitToTheTablesAskedAbout)
{
    const bool server = isPostgres();
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    const QStringList patients{QStringLiteral("Asthen")};
    const struct {
        const char* what;
        std::function<void()> write;
        bool patientsChanged;
        bool anythingChanged;
    } cases[] = {
        {"this connection's own insert",
         [this] { write(db(), QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΙΔΙΟΣ')")); }, false, false},
        {"another's insert rolled back",
         [&] { write(other, QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΚΥΡΟΣ')"), false); }, false,
         false},
        {"another's insert", [&] { write(other, QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΛΛΟΣ')")); },
         true, true},
        {"another's update", [&] { write(other, QStringLiteral("UPDATE Asthen SET AFather = 'Π' WHERE AOnepon = 'ΑΛΛΟΣ'")); },
         true, true},
        {"another's delete", [&] { write(other, QStringLiteral("DELETE FROM Asthen WHERE AOnepon = 'ΑΛΛΟΣ'")); },
         true, true},
        // The embedded database tells of any commit to the file.
        {"another's doctor", [&] { write(other, QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΑΛΛΟΣ')")); },
         !server, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariant patientsBefore = mark(patients);
        const QVariant anyBefore = mark({});
        c.write();
        EXPECT_EQ(mark(patients) != patientsBefore, c.patientsChanged);
        EXPECT_EQ(mark({}) != anyBefore, c.anythingChanged);
    }

    // Work not yet committed shows at its commit, with its rows.
    const QVariant before = mark(patients);
    odbc::Statement pending(other);
    ASSERT_TRUE(pending.execute(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΕΚΚΡΕΜΗΣ')")));
    pending.closeCursor();
    EXPECT_EQ(mark(patients), before);
    ASSERT_TRUE(other.commit());
    EXPECT_NE(mark(patients), before);
    other.close();
}

// The counts of a session that has ended go into one row at the next
// session's first write of the table: no other session's mark moves, and
// the rows stay few. Every table of the program's schema is counted.
TEST_P(OthersChangesMark, TheServerFoldsAnEndedSessionsCountsAndCountsEveryTable)
{
    if (!isPostgres())
        GTEST_SKIP() << "the embedded database keeps no counts of its own";
    const auto rowsOf = [this](qint64 pid) {
        return count(QStringLiteral("SELECT COUNT(*) FROM ChangeStamp WHERE Pid = %1").arg(pid));
    };
    qint64 ended = 0;
    {
        odbc::Connection gone;
        ASSERT_TRUE(gone.open(QString::fromStdString(GetParam())));
        ended = odbc::firstValue(gone, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        gone.commit();
        write(gone, QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΩΤΟΣ')"));
        write(gone, QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΔΕΥΤΕΡΟΣ')"));
        gone.close();
    }
    ASSERT_EQ(rowsOf(ended), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(ended)) == 0;
    })) << "the ended session's server process is gone";
    const QVariant before = mark({QStringLiteral("Asthen")});
    odbc::Connection next;
    ASSERT_TRUE(next.open(QString::fromStdString(GetParam())));
    write(next, QStringLiteral("UPDATE Asthen SET AFather = 'Π' WHERE AOnepon = 'ΠΡΩΤΟΣ'"));
    next.close();
    EXPECT_EQ(rowsOf(ended), 0) << "folded";
    EXPECT_EQ(count(QStringLiteral("SELECT N FROM ChangeStamp WHERE Pid = 0 AND TableName = 'asthen'")), 2);
    EXPECT_EQ(mark({QStringLiteral("Asthen")}).toLongLong(), before.toLongLong() + 1) << "the next session's update alone";

    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM pg_tables AS t WHERE t.schemaname = current_schema() AND t.tablename <> "
                  "'changestamp' AND NOT EXISTS (SELECT 1 FROM pg_trigger AS g WHERE g.tgrelid = "
                  "format('%I.%I', t.schemaname, t.tablename)::regclass AND g.tgname = t.tablename || '_changed')")),
              0)
        << "a table without its count";
}

INSTANTIATE_TEST_SUITE_P(Servers, OthersChangesMark, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
