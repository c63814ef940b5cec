// The program's notices of rows written: whether a list read before them
// needs only the one row it saved read again.
#include <gtest/gtest.h>

#include "core/RowChanges.h"

namespace {

// Checks the log of notices that rows were written. A reader takes rowChangeSerial() when it reads
// its list, writers call noteRowChanged(), and the reader later passes its serial back to ask what
// was told since. The log is shared by the whole process and keeps a limited number of notices, so
// the tests use table names of their own and also cover the answer for a reader who asks too late.
TEST(RowChanges, AListingLearnsWhetherOnlyItsSavedRowWasToldSince)
{
    struct Notice {
        const char* table;
        QVariant key; // invalid: several rows
    };
    // The saved row is always key 7 of Asthen. Table names match in any case and keys as trimmed
    // text, so " 7" is the same row as 7. A notice without a key may mean any row and gives false,
    // as does a notice for a watched table, even with key 7.
    const struct {
        const char* what;
        QList<Notice> before; // told before the listing
        QList<Notice> after;  // told after it
        QStringList watched;  // the listing's other tables
        bool only;
    } cases[] = {
        {"nothing since", {}, {}, {}, true},
        {"the saved row alone", {}, {{"Asthen", 7}}, {}, true},
        {"the saved row twice", {}, {{"asthen", 7}, {"ASTHEN", QStringLiteral(" 7")}}, {}, true},
        {"the saved row, told before the listing as well", {{"Asthen", 7}}, {{"Asthen", 7}}, {}, true},
        {"another row, then the saved one", {}, {{"Asthen", 8}, {"Asthen", 7}}, {}, false},
        {"another row before the listing, the saved one after", {{"Asthen", 8}}, {{"Asthen", 7}}, {}, true},
        {"several rows", {}, {{"Asthen", {}}, {"Asthen", 7}}, {}, false},
        {"a row of another table", {}, {{"Ajenda", 3}, {"Asthen", 7}}, {}, true},
        {"a watched table's row of the same key", {}, {{"Ajenda", 7}, {"Asthen", 7}}, {QStringLiteral("Ajenda")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables of their own in each case, so that one case's notices are not another's.
        const QString suffix = QString::number(quintptr(&c));
        for (const Notice& n : c.before)
            noteRowChanged(QString::fromLatin1(n.table) + suffix, n.key);
        // Taken between the two groups of notices: those told before it no longer count.
        const quint64 listed = rowChangeSerial();
        for (const Notice& n : c.after)
            noteRowChanged(QString::fromLatin1(n.table) + suffix, n.key);
        QStringList watched;
        for (const QString& table : c.watched)
            watched << table + suffix;
        EXPECT_EQ(onlyRowToldSince(listed, QStringLiteral("Asthen") + suffix, 7, watched), c.only);
    }
    noteAllRowsChanged();
    // One less than the current serial stands for a list read just before the notice for all rows.
    const quint64 listed = rowChangeSerial() - 1;
    EXPECT_FALSE(onlyRowToldSince(listed, QStringLiteral("Asthen"), 7)) << "every row told changed";
    dropRowChanges();
}

TEST(RowChanges, AWatcherLearnsTheRowsAndColumnsToldSinceItsReadingOrThatItCannotKnow)
{
    // The serial in the name keeps this table apart from those in earlier notices.
    const QString table = QStringLiteral("Told") + QString::number(rowChangeSerial());
    noteRowChanged(table, 1, {QStringLiteral("AOnepon")});
    const quint64 read = rowChangeSerial();
    EXPECT_EQ(rowsToldSince(read, table)->size(), 0) << "nothing since the reading";
    // Column names come back trimmed and in upper case, so " AOnepon " is found as AONEPON.
    noteRowChanged(table, 2, {QStringLiteral("aFather"), QStringLiteral(" AOnepon ")});
    noteRowChanged(table.toLower(), QStringLiteral(" 3 "));
    noteRowChanged(QStringLiteral("Other"), 4);
    // No value means the log cannot tell and the whole list must be read again; an empty list
    // means nothing changed.
    const std::optional<QList<RowToldChanged>> told = rowsToldSince(read, table);
    ASSERT_TRUE(told);
    ASSERT_EQ(told->size(), 2);
    EXPECT_EQ(told->at(0).key, QStringLiteral("2"));
    EXPECT_EQ(told->at(0).columns, (QSet<QString>{QStringLiteral("AFATHER"), QStringLiteral("AONEPON")}));
    EXPECT_EQ(told->at(1).key, QStringLiteral("3"));
    EXPECT_TRUE(told->at(1).columns.isEmpty()) << "no columns: any may have changed";

    noteRowChanged(table); // several rows
    EXPECT_FALSE(rowsToldSince(read, table)) << "a notice of several rows";
    const quint64 later = rowChangeSerial();
    EXPECT_TRUE(rowsToldSince(later, table)) << "read after that notice";
    for (int n = 0; n < 100; ++n)
        noteRowChanged(table, n);
    EXPECT_FALSE(rowsToldSince(later, table)) << "more notices than are kept";
    // Each notice raises the serial by one, so going back ten covers keys 90 to 99, which are
    // still kept.
    EXPECT_EQ(rowsToldSince(rowChangeSerial() - 10, table)->size(), 10);
    noteAllRowsChanged();
    EXPECT_FALSE(rowsToldSince(rowChangeSerial() - 1, table)) << "every row";
    dropRowChanges();
}

} // namespace
