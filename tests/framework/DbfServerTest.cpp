// The multi-user record operations of the DBF table objects, the detail
// cascade and the table utilities, on the fixture tables. Two table objects on
// one file stand for two workstations (their locks see each other).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "DbfFixtures.h"
#include "common/TestEnv.h"
#include "framework/DbfDataWindow.h"
#include "framework/DbfDetails.h"
#include "framework/DbfTableUtilities.h"
#include "framework/TempDbfNames.h"

namespace {

// Adds no rows in SetUp, so each test begins with empty tables and its record numbers follow its
// own appends.
class DbfServerTest : public DbfFixtureTest {
protected:
    // Call it before the operation that shows the message; the operation waits for the answer.
    static void acknowledge() { testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); }
    // With no message shown the index is -1, for which value() gives an empty string, so the check
    // fails without a crash.
    static QString lastMessage() {
        return testenv::shownModals().value(testenv::shownModals().size() - 1);
    }
    // Values of one field in record order, read from the file and not through the objects under
    // test. A deleted record no longer appears.
    static QList<int> codes(const QString& path, const char* field) {
        DbfTable table;
        QList<int> result;
        if (table.open(path))
            for (table.goTop(); !table.eof(); table.skip(1))
                result << table.fieldGet(QString::fromLatin1(field)).toInt();
        return result;
    }
};

TEST_F(DbfServerTest, NewCodesFollowTheHighestCodeAlsoWhenAnotherWorkstationWroteIt) {
    DTFIXPEOPLE mine;
    // On an empty table the first code is 1.
    ASSERT_TRUE(mine.VELTOGETNEWCODE(QStringLiteral("CODE"), 1));
    EXPECT_EQ(mine.fieldGet(QStringLiteral("CODE")).toInt(), 1);
    EXPECT_TRUE(mine.VELTOCOMMIT());
    // Another workstation writes code 2 after this object built its order.
    addPerson(2, QStringLiteral("elsewhere"));
    ASSERT_TRUE(mine.VELTOGETNEWCODE(QStringLiteral("CODE"), 1));
    EXPECT_EQ(mine.fieldGet(QStringLiteral("CODE")).toInt(), 3);
    // The new record stays locked until it is saved: the other side cannot take it.
    DTFIXPEOPLE other;
    // A second object on the same file plays the other workstation and is placed on the new
    // record, whose lock it must fail to get.
    other.goTo(mine.recNo());
    EXPECT_FALSE(other.rlock());
    EXPECT_TRUE(mine.VELTOCOMMIT());
    EXPECT_TRUE(other.rlock());
    other.unlock();
    EXPECT_EQ(codes(dbffixture::peoplePath(), "CODE"), (QList<int>{1, 2, 3}));
}

TEST_F(DbfServerTest, ANewCodeThatCannotBeWrittenIsReportedAndLeavesNoRecord) {
    DTFIXPEOPLE mine;
    const QString path = mine.table().path();
    mine.close();
    // Reopened on the table itself, so the orders made by the constructor are not added again; the
    // code is therefore asked for with order 0.
    ASSERT_TRUE(mine.table().open(path, DbfTable::OpenMode::Shared, true)); // read-only
    acknowledge();
    EXPECT_FALSE(mine.VELTOGETNEWCODE(QStringLiteral("CODE"), 0));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("νέου κωδικού")));
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 0);
}

TEST_F(DbfServerTest, ASaveIsRefusedWhenAnotherWorkstationChangedTheRecord) {
    addPerson(1, QStringLiteral("Anna"));
    DTFIXPEOPLE mine;
    DTFIXPEOPLE other;
    // Both objects stand on record 1 and have read "Anna". The other one saves first, so this
    // one's copy is out of date when it commits.
    mine.fieldPut(QStringLiteral("NAME"), QStringLiteral("Mine"));
    other.fieldPut(QStringLiteral("NAME"), QStringLiteral("Theirs"));
    ASSERT_TRUE(other.VELTOCOMMIT());
    acknowledge();
    EXPECT_FALSE(mine.VELTOCOMMIT());
    EXPECT_TRUE(
        lastMessage().contains(QStringLiteral("Αλλος χρήστης έχει μεταβάλλει την Εγγραφή")));
    // The other workstation's change stands and is what this one now shows.
    EXPECT_EQ(nameOf(1), QStringLiteral("Theirs"));
    EXPECT_EQ(mine.fieldGet(QStringLiteral("NAME")).toString(), QStringLiteral("Theirs"));
    // Unchanged since read, the next save goes through.
    mine.fieldPut(QStringLiteral("NAME"), QStringLiteral("Mine"));
    EXPECT_TRUE(mine.VELTOCOMMIT());
    EXPECT_EQ(nameOf(1), QStringLiteral("Mine"));
}

TEST_F(DbfServerTest, ADeleteIsRefusedWhileAnotherWorkstationHoldsTheLock) {
    addPerson(1, QStringLiteral("Anna"));
    DTFIXPEOPLE mine;
    DTFIXPEOPLE other;
    ASSERT_TRUE(other.rlock());
    acknowledge();
    // The refusal gives a message and returns false. Once the lock is released, the same call
    // succeeds.
    EXPECT_FALSE(mine.VELTODELETE());
    EXPECT_TRUE(lastMessage().contains(
        QStringLiteral("H εγγραφή είναι κλειδωμένη. Δεν θα γίνει διαγραφή")));
    other.unlock();
    EXPECT_TRUE(mine.VELTODELETE());
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 0);
}

TEST_F(DbfServerTest, DetailCascadeTouchesOnlyItsKeyAndStopsAtALockedRecord) {
    // Key 1 has visits 1, 2 and 4, key 10 has visit 3 and key 12 has visit 5. No visit has key 2,
    // and the next higher key is 10.
    for (const auto& [vcode, pcode] : {std::pair{1, 1}, {2, 1}, {3, 10}, {4, 1}, {5, 12}})
        addVisit(vcode, pcode, QStringLiteral("v"));
    const DbfDetails exact = {
        {QStringLiteral("DTFIXVISITS"), QStringLiteral("PCODE"), 1, 0, {}, {}}};
    const DbfDetails soft = {
        {QStringLiteral("DTFIXVISITS"), QStringLiteral("PCODE"), 1, 6, {}, {}}};
    EXPECT_TRUE(CHECKFORDETAILS(1, exact));
    EXPECT_FALSE(CHECKFORDETAILS(2, exact));
    EXPECT_FALSE(
        CHECKFORDETAILS(2, soft)); // a soft seek that lands on key 10 finds nothing of key 2
    // Having nothing to delete counts as success, and visit 3 of key 10 must survive.
    EXPECT_TRUE(DELETEDETAILRECORDS(2, soft));
    EXPECT_EQ(codes(dbffixture::visitsPath(), "VCODE"), (QList<int>{1, 2, 3, 4, 5}));

    // One record of key 1 is held by another workstation: one message, no
    // loop, and none of the key's records is deleted (not even those before it).
    DTFIXVISITS other;
    // Record 2 is the second of key 1's three, so one record comes before the locked one in the
    // cascade.
    other.goTo(2);
    ASSERT_TRUE(other.rlock());
    acknowledge();
    EXPECT_FALSE(DELETEDETAILRECORDS(1, exact));
    other.unlock();
    EXPECT_EQ(codes(dbffixture::visitsPath(), "VCODE"), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(DELETEDETAILRECORDS(1, exact));
    EXPECT_EQ(codes(dbffixture::visitsPath(), "VCODE"), (QList<int>{3, 5}));
}

TEST_F(DbfServerTest, ScopeAndCountFollowTheOrder) {
    // Records 1 and 3 have PCODE 7 and record 2 has 3, so in order 1 record 2 comes first.
    for (const auto& [vcode, pcode] : {std::pair{1, 7}, {2, 3}, {3, 7}})
        addVisit(vcode, pcode, QStringLiteral("v"));
    DTFIXVISITS visits;
    visits.goTo(2);
    EXPECT_EQ(visits.RECORDCOUNT(), 3);
    // The result matches the number of rows sharing the current PCODE: one row has 3.
    EXPECT_EQ(visits.RECORDCOUNT(true), 1);
    EXPECT_EQ(visits.recNo(), 2); // counting keeps the record
    // Limits order 1 to keys from 7 to 7. Record 2 falls outside, so the object moves to a row
    // inside, as the PCODE check shows.
    visits.VELTOSETSCOPE(1, 7, 7);
    EXPECT_EQ(visits.RECORDCOUNT(), 2);
    EXPECT_EQ(visits.fieldGet(QStringLiteral("PCODE")).toInt(), 7);
    // Invalid values for both ends remove the limits.
    visits.VELTOSETSCOPE(1, QVariant(), QVariant());
    EXPECT_EQ(visits.RECORDCOUNT(), 3);
}

TEST_F(DbfServerTest, CopyAndAppendMatchFieldsByNameAndReportTheMissing) {
    addPerson(4, QStringLiteral("Anna"));
    addPerson(5, QStringLiteral("Bob"));
    const QString reordered = testenv::root() + QStringLiteral("/COPY.DBF");
    // Same fields in another sequence: copying by position would put the code into NAME.
    ASSERT_TRUE(DbfTable::create(
        reordered, {{"NAME", u'C', 30, 0}, {"BIRTH", u'D', 8, 0}, {"CODE", u'N', 6, 0}}));
    DTFIXPEOPLE people;
    VELTODBSERVER target;
    ASSERT_TRUE(target.open(reordered));
    EXPECT_TRUE(VELTOSERVER2DBFAPPEND(people, target));
    EXPECT_EQ(codes(reordered, "CODE"), (QList<int>{4, 5}));
    target.goTop();
    EXPECT_EQ(target.fieldGet(QStringLiteral("NAME")).toString(), QStringLiteral("Anna"));

    // A field missing on one side is named, and nothing is appended.
    const QString narrow = testenv::root() + QStringLiteral("/NARROW.DBF");
    // Shares only CODE with people. NAME and BIRTH are missing here and EXTRA is missing there,
    // and the message must name fields from both sides.
    ASSERT_TRUE(DbfTable::create(narrow, {{"CODE", u'N', 6, 0}, {"EXTRA", u'C', 5, 0}}));
    VELTODBSERVER small;
    ASSERT_TRUE(small.open(narrow));
    acknowledge();
    EXPECT_FALSE(VELTOSERVER2DBFAPPEND(people, small));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("NAME")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("EXTRA")));
    EXPECT_EQ(countOf(narrow), 0);
    // The record copy writes into the current record, so one has to be appended first.
    ASSERT_TRUE(small.append());
    people.goTop();
    // Unlike the append above, this copies the shared fields despite the mismatch and returns the
    // missing names. CODE becomes 4, from Anna's record.
    const DbfFieldMismatch copied = VELTORECORDCOPY(people, small);
    EXPECT_EQ(copied.missingInTarget,
              (QStringList{QStringLiteral("NAME"), QStringLiteral("BIRTH")}));
    EXPECT_EQ(small.fieldGet(QStringLiteral("CODE")).toInt(), 4);
}

TEST_F(DbfServerTest, ZapNeedsTheTableAlone) {
    addPerson(1, QStringLiteral("Anna"));
    {
        // Keeps the table open until the end of the block; after that the same call can have the
        // file to itself.
        DTFIXPEOPLE holder;
        acknowledge();
        EXPECT_FALSE(VELTOZAPDBF(QStringLiteral("DTFIXPEOPLE")));
        EXPECT_TRUE(
            lastMessage().contains(QStringLiteral("Το αρχείο χρησιμοποιείται από κάποιον άλλο")));
    }
    EXPECT_TRUE(VELTOZAPDBF(QStringLiteral("DTFIXPEOPLE")));
    EXPECT_EQ(countOf(dbffixture::peoplePath()), 0);
    EXPECT_FALSE(ISREMOTETABLEMASTER(nullptr));
}

// Needs no tables, so it does not use the fixture class.
TEST(TempDbfNamesTest, TheIndexNameChangesOnlyTheFileExtension) {
    // The folder name itself contains ".DBF", so replacing that text throughout the path would
    // also damage the folder part.
    const QString folder = testenv::root() + QStringLiteral("/DBF.DBFdata");
    ASSERT_TRUE(QDir().mkpath(folder));
    const TempDbfNames first = uniqueTempDbfNames(folder, QStringLiteral("LIST"));
    // A file somebody else made is never taken over.
    QFile foreign(folder + QStringLiteral("/OTHER.DBF"));
    // Opening for writing creates the empty file, so the name OTHER is taken and the second call
    // has to move on to OTHER1.
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    const TempDbfNames second = uniqueTempDbfNames(folder, QStringLiteral("OTHER"));
    EXPECT_EQ(first.CTEMPDBFFULLNAME, folder + QStringLiteral("/LIST.DBF"));
    EXPECT_EQ(first.CTEMPCDXFULLNAME, folder + QStringLiteral("/LIST.CDX"));
    EXPECT_EQ(first.CTEMPDBFNAME, QStringLiteral("LIST.DBF"));
    EXPECT_EQ(first.CTEMPORDERNAME, QStringLiteral("LIST"));
    // The call creates the file as well as naming it, which keeps the name from being given out
    // twice.
    EXPECT_TRUE(QFileInfo::exists(first.CTEMPDBFFULLNAME));
    EXPECT_EQ(second.CTEMPDBFNAME, QStringLiteral("OTHER1.DBF"));
    EXPECT_EQ(second.CTEMPORDERNAME, QStringLiteral("OTHER1"));
}

} // namespace

namespace {

// Shows that leaving a record through a data window saves it without a commit call, unless the
// stored record has changed since it was read.
TEST_F(DbfServerTest, ADataWindowWritesTheRecordLeftOnlyWhileNobodyChangedIt) {
    addPerson(1, QStringLiteral("Anna"));
    addPerson(2, QStringLiteral("Bob"));
    DTFIXPEOPLE mine;
    VELTODATAWINDOW window;
    window.setServer(&mine);
    mine.fieldPut(QStringLiteral("NAME"), QStringLiteral("Annie"));
    // Moving off Anna's record is what writes "Annie".
    mine.skip(1);
    EXPECT_EQ(nameOf(1), QStringLiteral("Annie"));

    DTFIXPEOPLE other;
    other.goTo(2);
    // Both objects read "Bob" on record 2 before either changed it. The other side commits
    // "Bobby", so "Robert" rests on an old copy.
    mine.fieldPut(QStringLiteral("NAME"), QStringLiteral("Robert"));
    other.fieldPut(QStringLiteral("NAME"), QStringLiteral("Bobby"));
    ASSERT_TRUE(other.VELTOCOMMIT());
    // Leaving the record drops "Robert" silently, where VELTOCOMMIT would show a message and
    // return false.
    mine.skip(-1); // nothing shown, nothing written
    EXPECT_EQ(nameOf(2), QStringLiteral("Bobby"));
    EXPECT_TRUE(testenv::shownModals().isEmpty());
}

} // namespace
