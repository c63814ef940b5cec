// The address-list cleaner beyond plain cleaning: lines of addresses, the
// unsubscribe table on both servers, the cancel button of its progress
// window, and the exclusion list of SORTOUT.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "controls/ProgressWindow.h"
#include "mail/EmailFinalizer.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlFixture.h"

using testenv::expectModal;

// Feeds address lists to the cleaner and checks both the text it returns and the tallies it fills
// in. FINALIZE yields distinct lower-case addresses, and can also break them into lines, leave out
// unsubscribed ones or stop when a progress window is cancelled. SORTOUT subtracts a second list
// instead and keeps the spelling. The unsubscribe checks need an open application connection
// before the cleaner runs; the other tests pass false for that lookup or use SORTOUT.
TEST(AddressCleaner, CleansGroupsAndCountsAsTheCallerAsks) {
    struct Case {
        const char* name;
        const char* list;
        bool lineBreaks;
        int perLine;
        const char* cleaned;
        VELTOEMAILFINALIZER::Counts counts;
    };
    // The counts are filled by position, and in each row the first equals the second plus the
    // last: three valid with one repeat keep two. With two per line, a blank line separates full
    // lines. A list that ends on a full line closes with a single line break, as four addresses
    // show, while five end with the lone fifth address and no break.
    const Case cases[] = {
        {"name in brackets, then a second address", "Γιάννης <Ann@X.gr>; b@x.gr", false, 0,
         "ann@x.gr, b@x.gr", {2, 0, 0, 2}},
        {"repeats are whole addresses in any case", "ann@x.gr JoAnn@x.gr ANN@X.GR", false, 0,
         "ann@x.gr, joann@x.gr", {3, 1, 0, 2}},
        {"not addresses", "a=b@x.gr, a?b@x.gr, a*@x.gr, [a]@x.gr, a~b@x.gr, a@b@x.gr, nodot@x",
         false, 0, "", {0, 0, 0, 0}},
        {"only separators", " ,;\r\n<>", false, 0, "", {0, 0, 0, 0}},
        {"five in lines of two", "a@x.gr b@x.gr c@x.gr d@x.gr e@x.gr", true, 2,
         "a@x.gr, b@x.gr\r\n\r\nc@x.gr, d@x.gr\r\n\r\ne@x.gr", {5, 0, 0, 5}},
        {"four in lines of two", "a@x.gr b@x.gr c@x.gr d@x.gr", true, 2,
         "a@x.gr, b@x.gr\r\n\r\nc@x.gr, d@x.gr\r\n", {4, 0, 0, 4}},
        {"line breaks need a line length", "a@x.gr b@x.gr", true, 0, "a@x.gr, b@x.gr",
         {2, 0, 0, 2}},
    };
    // Each row gets a new cleaner and new counts, so no address of one row can count as a repeat
    // in the next.
    for (const Case& c : cases) {
        VELTOEMAILFINALIZER::Counts counts;
        EXPECT_EQ(VELTOEMAILFINALIZER().FINALIZE(QString::fromUtf8(c.list), false, &counts, true,
                                                 nullptr, false, c.lineBreaks, c.perLine),
                  QString::fromUtf8(c.cleaned))
            << c.name;
        EXPECT_EQ(counts.valid, c.counts.valid) << c.name;
        EXPECT_EQ(counts.duplicates, c.counts.duplicates) << c.name;
        EXPECT_EQ(counts.kept, c.counts.kept) << c.name;
    }
    EXPECT_TRUE(testenv::shownModals().isEmpty()); // "only separators" is no empty list
}

TEST(AddressCleaner, TheCancelButtonStopsTheScanWithTheAddressesFoundSoFar) {
    QString list;
    for (int i = 0; i < 400; ++i)
        list += QStringLiteral("p%1@x.gr ").arg(i);
    VELTOPROGRESSWINDOW window;
    // The window is shown before the click is scheduled, so that showing it cannot use up the
    // cancel press early.
    window.SHOW();
    // The user presses cancel while the scan runs.
    QTimer::singleShot(0, &window, [&window] { window.OCCCANCELBUTTON->click(); });
    // The zero timer above fires once events are processed, so the click lands inside FINALIZE and
    // the test depends on the scan processing events as it goes. The answer to the resulting
    // message has to be queued before that.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    VELTOEMAILFINALIZER::Counts counts;
    const QString result =
        VELTOEMAILFINALIZER().FINALIZE(list, false, &counts, true, &window, true);
    EXPECT_EQ(testenv::shownModals(),
              QStringList{QStringLiteral("Προσοχή: Η διαδικασία διακόπηκε από τον χρήστη...")});
    // Fewer than 400 shows that the scan really stopped early; the exact number depends on when
    // the click arrives.
    EXPECT_LT(counts.kept, 400);
    EXPECT_FALSE(result.endsWith(QLatin1Char(' ')));
    // Skipping empty parts makes this hold even if the scan stops before the first address: an
    // empty result then gives 0 parts for 0 kept.
    EXPECT_EQ(result.split(QStringLiteral(", "), Qt::SkipEmptyParts).size(), counts.kept);
    window.ENDWINDOW();
}

TEST(AddressCleaner, SortOutDropsTheExcludedAddressesAndKeepsTheCase) {
    VELTOEMAILFINALIZER::Counts counts;
    const QString result = VELTOEMAILFINALIZER().SORTOUT(
        QStringLiteral("Ann@X.gr; joann@x.gr\r\nbob@x.gr; ann@x.gr"),
        QStringLiteral("Bob <BOB@x.gr>, other@x.gr"), false, &counts);
    EXPECT_EQ(result, QStringLiteral("Ann@X.gr, joann@x.gr"));
    EXPECT_EQ(counts.valid, 4);
    EXPECT_EQ(counts.duplicates, 2); // the repeat of Ann and the excluded Bob
}

// Adds nothing to SqlTest, but gives these tests a suite name of their own to instantiate for the
// servers.
class UnsubscribeTest : public SqlTest {};

TEST_P(UnsubscribeTest, AddressesAndWholeDomainsAreLeftOut) {
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
    exec(QStringLiteral("CREATE TABLE Unsub (UID INTEGER, UEmail VARCHAR(100))"));
    exec(QStringLiteral("INSERT INTO Unsub (UID, UEmail) VALUES (1, ?), (2, ?)"),
         {QStringLiteral("Gone@Example.GR"), QStringLiteral("*@spam.gr")});
    VELTOEMAILFINALIZER cleaner;
    VELTOEMAILFINALIZER::Counts counts;
    EXPECT_EQ(cleaner.FINALIZE(QStringLiteral("gone@example.gr stay@example.gr a@spam.gr "
                                              "b@SPAM.gr ok@notspam.gr"),
                               true, &counts, true),
              QStringLiteral("stay@example.gr, ok@notspam.gr"));
    EXPECT_EQ(counts.valid, 5);
    EXPECT_EQ(counts.unsubscribed, 3);
    EXPECT_EQ(counts.kept, 2);
    // The address is a value, never part of the statement.
    EXPECT_FALSE(cleaner.CHECKUNSUBSCRIBED(QStringLiteral("x' OR 'a'='a")));
}

TOLVARIN_SQL_SERVERS(UnsubscribeTest);

TEST(AddressCleaner, WithoutTheUnsubscribeTableNoAddressIsLeftOut) {
    // The connection is open but the test creates no Unsub table, so the lookup asked for below
    // has nothing to read. The address must then stay in the list, not be dropped.
    ScopedAppSqlConnection connection(testenv::sqliteDataSource());
    ASSERT_TRUE(connection.isOpen());
    VELTOEMAILFINALIZER::Counts counts;
    EXPECT_EQ(VELTOEMAILFINALIZER().FINALIZE(QStringLiteral("a@x.gr"), true, &counts),
              QStringLiteral("a@x.gr"));
    EXPECT_EQ(counts.unsubscribed, 0);
}
