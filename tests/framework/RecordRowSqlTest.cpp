// A record row's save on every server of the test run: the stored row read
// again and the write, each sent once and in one transaction; a row another
// workstation changed meanwhile is a conflict that writes nothing and leaves
// no transaction open.
#include "framework/RecordRow.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlFixture.h"

namespace {

struct Sent {
    QString sql;
    QString transactionOpenedBy; // the first statement of the server transaction it ran in
};

// The statement observer is a plain function without a context of its own, so it records into this
// one list. It outlives a test, which is why each test that uses it clears it first.
QList<Sent>& sent()
{
    static QList<Sent> list;
    return list;
}

// Asks for the opening statement at the moment of sending; once the transaction has ended the
// answer would be lost.
void noteSent(const QString& sql, const QDateTime&, bool)
{
    sent() << Sent{sql, appSqlConnection()->openWorkStatement()};
}

class RecordRowSave : public SqlTest {
protected:
    void SetUp() override
    {
        SqlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("FxPerson"), QStringLiteral("Name VARCHAR(40), Town VARCHAR(40)"));
        exec(QStringLiteral("INSERT INTO FxPerson (Name, Town) VALUES (?, ?)"),
             {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΒΟΛΟΣ")});
        // Read right after the insert, when the highest ID is the row the tests work on.
        id = count(QStringLiteral("SELECT MAX(ID) FROM FxPerson"));
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test before it can remove the observer, so it is removed here,
        // ahead of the base's own clean-up.
        odbc::setStatementObserver(nullptr);
        SqlTest::TearDown();
    }
    // The column name is joined into the text because a parameter can stand only for a value. The
    // result is empty if the row is not found.
    QString stored(const QString& column)
    {
        odbc::Statement st(db());
        QString value;
        if (st.execute(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM FxPerson WHERE ID = ?"), {id}) &&
            st.next())
            value = st.getString(0);
        // The cursor is closed and the transaction ended, so that this check leaves no work open
        // on the connection the tests examine.
        st.closeCursor();
        db().commit();
        return value;
    }

    qint64 id = 0;
};

TEST_P(RecordRowSave, TheRowIsReadAgainAndWrittenOnceInOneTransaction)
{
    RecordRow row(QStringLiteral("FxPerson"), QStringLiteral("ID"));
    ASSERT_TRUE(row.read(id));
    // The first write of the connection reads the table's column widths once.
    ASSERT_EQ(row.write({{QStringLiteral("Town"), QStringLiteral("ΛΑΡΙΣΑ")}}), RecordRow::WriteResult::Written);
    // The warm-up write above is dropped from the list, leaving just the statements of the second
    // write.
    sent().clear();
    const quint64 asked = odbc::columnsAskedOfDriver();
    odbc::setStatementObserver(&noteSent);
    EXPECT_EQ(row.write({{QStringLiteral("Town"), QStringLiteral("ΧΑΝΙΑ")}}), RecordRow::WriteResult::Written);
    odbc::setStatementObserver(nullptr);
    if (isPostgres()) // the driver that answers slowly is asked once
        EXPECT_EQ(odbc::columnsAskedOfDriver(), asked) << "the row read again has the columns of the row read";
    // An ASSERT, because the lines below index both entries and would run past the end of a
    // shorter list.
    ASSERT_EQ(sent().size(), 2);
    EXPECT_TRUE(sent().at(0).sql.startsWith(QLatin1String("SELECT * FROM FxPerson"))) << sent().at(0).sql.toStdString();
    EXPECT_TRUE(sent().at(1).sql.startsWith(QLatin1String("UPDATE FxPerson"))) << sent().at(1).sql.toStdString();
    // The update ran in a transaction that the select opened, so the row was compared and written
    // without a commit in between.
    EXPECT_EQ(sent().at(1).transactionOpenedBy, sent().at(0).sql);
    EXPECT_FALSE(db().holdsServerWork());
    EXPECT_EQ(stored(QStringLiteral("Town")), QStringLiteral("ΧΑΝΙΑ"));
}

TEST_P(RecordRowSave, EveryRowIsReadByOneStatementWhoseColumnsAreAskedOnce)
{
    exec(QStringLiteral("INSERT INTO FxPerson (Name, Town) VALUES (?, ?)"),
         {QStringLiteral("ΓΕΩΡΓΙΟΥ"), QStringLiteral("ΧΑΝΙΑ")});
    const qint64 second = count(QStringLiteral("SELECT MAX(ID) FROM FxPerson"));
    RecordRow first(QStringLiteral("FxPerson"), QStringLiteral("ID"));
    ASSERT_TRUE(first.read(id));
    sent().clear();
    const quint64 asked = odbc::columnsAskedOfDriver();
    odbc::setStatementObserver(&noteSent);
    RecordRow other(QStringLiteral("FxPerson"), QStringLiteral("ID"));
    ASSERT_TRUE(other.read(second));
    odbc::setStatementObserver(nullptr);
    ASSERT_EQ(sent().size(), 1);
    // The key does not appear in the text, so the same statement serves another row of the table
    // and its columns need not be asked for again.
    EXPECT_FALSE(sent().at(0).sql.contains(QString::number(second))) << sent().at(0).sql.toStdString();
    if (isPostgres())
        EXPECT_EQ(odbc::columnsAskedOfDriver(), asked) << "another row of the table has the columns of the first";
    EXPECT_EQ(first.value(QStringLiteral("Name")).toString(), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"));
    EXPECT_EQ(other.value(QStringLiteral("Name")).toString(), QStringLiteral("ΓΕΩΡΓΙΟΥ"));
    // A row kept by a text key is read by it as before.
    RecordRow byName(QStringLiteral("FxPerson"), QStringLiteral("Name"));
    ASSERT_TRUE(byName.read(QStringLiteral("ΓΕΩΡΓΙΟΥ")));
    EXPECT_EQ(byName.value(QStringLiteral("Town")).toString(), QStringLiteral("ΧΑΝΙΑ"));
    EXPECT_EQ(byName.write({{QStringLiteral("Town"), QStringLiteral("ΒΟΛΟΣ")}}), RecordRow::WriteResult::Written);
}

TEST_P(RecordRowSave, AnotherWorkstationsChangeIsAConflictThatLeavesNoTransactionOpen)
{
    RecordRow row(QStringLiteral("FxPerson"), QStringLiteral("ID"));
    ASSERT_TRUE(row.read(id));
    {
        // The statement is declared after its connection and so is destroyed first. Both are gone
        // before the write below.
        odbc::Connection other;
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam()))) << other.lastError().message().toStdString();
        odbc::Statement change(other);
        ASSERT_TRUE(change.execute(QStringLiteral("UPDATE FxPerson SET Name = ? WHERE ID = ?"),
                                   {QStringLiteral("ΓΕΩΡΓΙΟΥ"), id}));
        ASSERT_TRUE(other.commit());
    }
    // The other connection changed Name while this row writes Town. The change still counts, so
    // the conflict concerns the row and not just the column being written.
    EXPECT_EQ(row.write({{QStringLiteral("Town"), QStringLiteral("ΧΑΝΙΑ")}}), RecordRow::WriteResult::Conflict);
    EXPECT_FALSE(db().holdsServerWork());
    EXPECT_EQ(stored(QStringLiteral("Town")), QStringLiteral("ΒΟΛΟΣ"));
    EXPECT_EQ(stored(QStringLiteral("Name")), QStringLiteral("ΓΕΩΡΓΙΟΥ"));
}

TEST_P(RecordRowSave, AColumnTheProgramAddsIsReadAndWrittenByTheNextRow)
{
    RecordRow row(QStringLiteral("FxPerson"), QStringLiteral("ID"));
    ASSERT_TRUE(row.read(id));
    exec(QStringLiteral("ALTER TABLE FxPerson ADD COLUMN Phone VARCHAR(20)"));
    RecordRow next(QStringLiteral("FxPerson"), QStringLiteral("ID"));
    ASSERT_TRUE(next.read(id));
    // The first row keeps the columns it was read with, so its size is the count before ALTER
    // TABLE. The next row must have exactly one more, which columns remembered from the earlier
    // read would not give.
    EXPECT_EQ(next.columns().size(), row.columns().size() + 1);
    EXPECT_EQ(next.write({{QStringLiteral("Phone"), QStringLiteral("2101234567")}}), RecordRow::WriteResult::Written);
    EXPECT_EQ(stored(QStringLiteral("Phone")), QStringLiteral("2101234567"));
}

TOLVARIN_SQL_SERVERS(RecordRowSave);

} // namespace
