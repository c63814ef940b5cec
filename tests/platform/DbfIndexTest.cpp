// NTX and CDX index files written and read by the DBF layer: every order
// agrees with a full scan of the table sorted by the key's own values, after
// reopening, after writes through any table object, and after a rebuild.
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

#include "common/TestEnv.h"
#include "platform/dbf/DbfDirectKey.h"
#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTable.h"

namespace dbf_index_test {

// CODE is just wide enough for the rows made below: their lowest value, -100.00, takes all seven
// characters. NOTES is in no key; it is there to show what happens to memos.
const DbfStructure kFields = {{"NAME", u'C', 12, 0},  {"CODE", u'N', 7, 2}, {"BIRTH", u'D', 8, 0},
                              {"ACTIVE", u'L', 1, 0}, {"NOTES", u'M', 10, 0}};

// Greek and Latin, capitals, small and accented letters and an empty name. Ten names for hundreds
// of rows give long runs of equal keys, and two of them share their first four letters, so
// LEFT(NAME,4) ties them as well.
const QStringList kNames = {QStringLiteral("Παπάς"),   QStringLiteral("ΑΛΕΞΙΟΥ"), QStringLiteral("alpha"),
                            QStringLiteral("Ζήσης"),   QStringLiteral("Ωρίων"),   QStringLiteral("Beta"),
                            QStringLiteral("ΑΛΕΞΗΣ"),  QStringLiteral(""),        QStringLiteral("παπαδάκης"),
                            QStringLiteral("Ίων 12")};

// What a test expects a record to hold. An invalid birth stands for a blank date field.
struct Row {
    QString name;
    double code = 0;
    QDate birth;
    bool active = false;
};

Row randomRow(QRandomGenerator& random) {
    Row row;
    row.name = kNames.at(int(random.bounded(kNames.size())));
    // The draw 0 to 19999 becomes -100.00 to 99.99 in steps of 0.01, so 1234 gives -87.66.
    row.code = double(int(random.bounded(20000)) - 10000) / 100.0; // negatives, duplicates
    // About one birth in eight is left blank, so that empty dates have a place in every date key.
    row.birth = random.bounded(8) == 0 ? QDate() : QDate(1940, 1, 1).addDays(random.bounded(30000));
    row.active = random.bounded(2) == 1;
    return row;
}

// How one key expression orders rows, stated on the values themselves.
struct KeyCase {
    const char* name;
    const char* expression;
    // Negative, zero or positive, as for a sort. Zero means equal keys, which the record number
    // then puts in order.
    std::function<int(const Row&, const Row&)> compare;
    // The value to seek for a row's key. For the keys of several parts it is only their beginning,
    // such as the name without the date.
    std::function<QVariant(const Row&)> seekValue;
};

// Bytes compare as unsigned values, so Greek letters of the code page, all above 127, come after
// the Latin ones. When one text begins the other the shorter is less: "ab" before "abc".
int cmpBytes(const QByteArray& a, const QByteArray& b) {
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    return c != 0 ? (c < 0 ? -1 : 1) : (a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1));
}
// Encoding comes before padding because the width counts bytes of the code page. Longer text is
// cut to the width, as a field would hold it.
QByteArray padded(const QString& text, int width) {
    return dbfcodepage::encode(text, DbfCodePage::Cp1253).leftJustified(width, ' ', true);
}
// Needs nothing but "less than", and gives 0 when neither value is less than the other.
template <typename T>
int cmp(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
// A blank date counts as day 0, far below the Julian day 2429630 of the earliest birth made here,
// so blank dates come first and tie with each other.
int cmpDate(const QDate& a, const QDate& b) {
    return cmp(a.isValid() ? a.toJulianDay() : 0, b.isValid() ? b.toJulianDay() : 0);
}

// The position in this list is a contract: key k becomes tag Kk and order k + 1. The tests rely on
// it when they set order 1 for NAME and order 2 for CODE, so new keys belong at the end.
const std::vector<KeyCase> kKeys = {
    {"character", "NAME", [](const Row& a, const Row& b) { return cmpBytes(padded(a.name, 12), padded(b.name, 12)); },
     [](const Row& r) { return QVariant(r.name); }},
    {"numeric", "CODE", [](const Row& a, const Row& b) { return cmp(a.code, b.code); },
     [](const Row& r) { return QVariant(r.code); }},
    {"date", "BIRTH", [](const Row& a, const Row& b) { return cmpDate(a.birth, b.birth); },
     [](const Row& r) { return QVariant(r.birth); }},
    {"logical", "ACTIVE", [](const Row& a, const Row& b) { return cmp(int(a.active), int(b.active)); },
     [](const Row& r) { return QVariant(r.active); }},
    {"upper and date", "UPPER(NAME)+DTOS(BIRTH)",
     [](const Row& a, const Row& b) {
         // The name is padded to 12 bytes first, so that the date starts at the same byte in every
         // key. A blank date is eight spaces, which sort before any digit.
         const auto key = [](const Row& r) {
             return padded(r.name.toUpper(), 12) +
                    (r.birth.isValid() ? r.birth.toString("yyyyMMdd").toLatin1() : QByteArray(8, ' '));
         };
         return cmpBytes(key(a), key(b));
     },
     [](const Row& r) { return QVariant(r.name.toUpper()); }},
    {"text of a number and a name", "STR(CODE+100,8,2)+LEFT(NAME,4)",
     [](const Row& a, const Row& b) {
         // Adding 100 brings every code into 0.00 to 199.99, so right-justified text sorts as the
         // numbers do: -12.5 becomes "   87.50" and 87.5 becomes "  187.50".
         const auto key = [](const Row& r) {
             return QString::number(r.code + 100, 'f', 2).rightJustified(8).toLatin1() +
                    padded(r.name, 12).left(4);
         };
         return cmpBytes(key(a), key(b));
     },
     [](const Row& r) { return QVariant(QString::number(r.code + 100, 'f', 2).rightJustified(8)); }},
};

// The extension also selects the way of opening: "ntx" means a file per key that must be opened by
// hand.
struct FormatCase {
    const char* name;
    DbfFormat format;
    const char* extension; // the index file
};
const std::vector<FormatCase> kFormats = {{"NTX", DbfFormat::DBase3, "ntx"},
                                          {"CDX", DbfFormat::FoxPro, "cdx"}};

// Keeps a copy of the table in memory and holds the indexes against it. fill makes the table and
// the copy, createAll the indexes, openAll opens both again, and expectAgreesWithScan compares.
// The rule that ties them is that m_rows[r - 1] holds what record r holds, so a test that writes,
// packs or renumbers must change m_rows too.
class DbfIndexFiles : public testing::TestWithParam<FormatCase> {
protected:
    QString tablePath() const { return testenv::root() + "/practice.dbf"; }
    // NTX gets a file for each key, counted from 0. For CDX the number is ignored, since all keys
    // are tags of the one file named after the table.
    QString indexPath(int order) const {
        return GetParam().extension == QLatin1String("ntx")
                   ? testenv::root() + QStringLiteral("/key%1.ntx").arg(order)
                   : DbfTable::structuralIndexPathFor(tablePath());
    }

    // The table object ends with this method, so that a test can then open the table exclusively
    // to create its indexes.
    void fill(int count, quint32 seed) {
        ASSERT_TRUE(DbfTable::create(tablePath(), kFields, GetParam().format));
        DbfTable table;
        ASSERT_TRUE(table.open(tablePath()));
        QRandomGenerator random(seed);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(appendRow(table, randomRow(random)));
    }
    // The row is remembered before the append is tried. A caller must stop when this returns
    // false, or the copy would run one row ahead of the record numbers.
    bool appendRow(DbfTable& table, const Row& row) {
        m_rows.push_back(row);
        return table.appendRow({row.name, row.code, row.birth, row.active, QStringLiteral("σημείωση")});
    }
    static Row rowOf(const DbfTable& table) {
        return {table.fieldGet("NAME").toString(), table.fieldGet("CODE").toDouble(),
                table.fieldGet("BIRTH").toDate(), table.fieldGet("ACTIVE").toBool()};
    }
    // Every key has its own tag name. In a CDX this is needed, because a tag of the same name
    // would replace the earlier one.
    void createAll(DbfTable& table) {
        for (size_t k = 0; k < kKeys.size(); ++k)
            ASSERT_TRUE(table.createIndex(indexPath(int(k)), QString::fromLatin1(kKeys[k].expression),
                                          QStringLiteral("K%1").arg(k)))
                << table.error().english.toStdString();
    }
    void openAll(DbfTable& table, DbfTable::OpenMode mode = DbfTable::OpenMode::Shared) {
        ASSERT_TRUE(table.open(tablePath(), mode)) << table.error().english.toStdString();
        // The NTX files are opened in the order of kKeys, so that order k + 1 is key k, as it is
        // for the tags of a CDX. The count checked below holds for both formats.
        if (GetParam().extension == QLatin1String("ntx")) {
            for (size_t k = 0; k < kKeys.size(); ++k)
                ASSERT_TRUE(table.openIndex(indexPath(int(k)))) << table.error().english.toStdString();
        }
        ASSERT_EQ(table.orderCount(), int(kKeys.size()));
    }
    // Record numbers in the order the key's values give (ties by record number).
    std::vector<qint64> expectedOrder(const KeyCase& key, const std::vector<qint64>& present) const {
        std::vector<qint64> order = present;
        // The sort must be stable: equal keys keep the sequence of the list passed in, which is
        // ascending record numbers in every test here.
        std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) {
            return key.compare(m_rows[size_t(a - 1)], m_rows[size_t(b - 1)]) < 0;
        });
        return order;
    }
    // Takes the table with all orders open and the record numbers it should list. Each order is
    // walked both ways and then probed by seeks, against a sort done on m_rows alone.
    void expectAgreesWithScan(DbfTable& table, const std::vector<qint64>& present) {
        for (size_t k = 0; k < kKeys.size(); ++k) {
            SCOPED_TRACE(kKeys[k].name);
            const std::vector<qint64> expected = expectedOrder(kKeys[k], present);
            ASSERT_TRUE(table.setOrder(int(k) + 1));
            std::vector<qint64> forward;
            for (table.goTop(); !table.eof(); table.skip())
                forward.push_back(table.recNo());
            ASSERT_EQ(table.status(), DbfStatus::Ok) << table.error().english.toStdString();
            EXPECT_EQ(forward, expected);
            std::vector<qint64> backward;
            for (table.goBottom(); !table.bof(); table.skip(-1)) {
                backward.push_back(table.recNo());
                // One record too many already makes the comparison below fail, so the walk stops
                // there instead of going on without end.
                if (backward.size() > present.size())
                    break;
            }
            // Turned round, the backward walk must equal the same list, so records with equal keys
            // have to come in descending record number on the way back.
            std::reverse(backward.begin(), backward.end());
            EXPECT_EQ(backward, expected);
            // A seek finds the first record, in this order, whose key begins
            // with the value sought (numbers, dates, logicals: equals it).
            QRandomGenerator random(7);
            // The value is taken from a listed record, so a match must exist and every seek has to
            // succeed. An empty list has nothing to probe.
            for (int probe = 0; probe < 40 && !expected.empty(); ++probe) {
                const Row& wanted = m_rows[size_t(expected[size_t(random.bounded(int(expected.size())))] - 1)];
                const QVariant value = kKeys[k].seekValue(wanted);
                const auto matches = [&](qint64 recno) {
                    const QVariant mine = kKeys[k].seekValue(m_rows[size_t(recno - 1)]);
                    // Text matches as a beginning, so an empty name matches every record and the
                    // seek must stop on the very first of the order.
                    return value.typeId() == QMetaType::QString
                               ? mine.toString().startsWith(value.toString())
                               : mine == value;
                };
                const auto first = std::find_if(expected.begin(), expected.end(), matches);
                ASSERT_NE(first, expected.end());
                EXPECT_TRUE(table.seek(value)) << value.toString().toStdString();
                // Among equal keys the seek must land on the lowest record number, not merely on
                // some record that matches.
                EXPECT_EQ(table.recNo(), *first) << value.toString().toStdString();
            }
        }
    }

    std::vector<Row> m_rows;
};

// Creates the indexes through one table object and checks them through another, so the answers
// come from what the files hold and not from the state of the object that wrote them.
TEST_P(DbfIndexFiles, AgreeWithAFullScanAfterReopening) {
    fill(1500, 11);
    {
        DbfTable table;
        ASSERT_TRUE(table.open(tablePath(), DbfTable::OpenMode::Exclusive));
        createAll(table);
    }
    DbfTable table;
    openAll(table);
    std::vector<qint64> all(m_rows.size());
    // Record numbers count from 1, and nothing has been deleted, so every row is expected.
    std::iota(all.begin(), all.end(), 1);
    expectAgreesWithScan(table, all);

    // Soft seek of a key between two others stops on the larger one.
    ASSERT_TRUE(table.setOrder(2));
    // Neither -10000.5 nor 1e9 would fit the field, whose codes lie between -100.00 and 99.99. A
    // seek must still take such a value and place it outside all keys.
    EXPECT_FALSE(table.seek(QVariant(-10000.5), true));
    EXPECT_FALSE(table.eof()) << "a soft seek below every key lands on the first";
    EXPECT_FALSE(table.seek(QVariant(1e9), true));
    EXPECT_TRUE(table.eof()) << "a soft seek past every key is at the end";
    EXPECT_FALSE(table.seek(QVariant(-10000.5)));
    EXPECT_TRUE(table.eof()) << "a plain seek that misses is at the end";
}

// One object writes while another, already open on the same files, must see the result. The final
// check repeats the comparison on a fresh object, when both have been closed.
TEST_P(DbfIndexFiles, EveryWriteThroughAnyTableObjectUpdatesEveryOpenIndex) {
    fill(300, 12);
    {
        DbfTable table;
        ASSERT_TRUE(table.open(tablePath(), DbfTable::OpenMode::Exclusive));
        createAll(table);
    }
    DbfTable writer, reader;
    openAll(writer);
    openAll(reader);
    // The reader gets an order and a position before any change, so whatever it took from the
    // index then is out of date when it is checked.
    ASSERT_TRUE(reader.setOrder(1));
    ASSERT_TRUE(reader.goTop());

    // Thousands of changes: pages split, empty and merge on the way.
    QRandomGenerator random(13);
    for (int i = 0; i < 3000; ++i) {
        // About a quarter of the rounds append, so the table grows from 300 to roughly 1050
        // records; the others rewrite existing ones.
        if (random.bounded(4) == 0) {
            ASSERT_TRUE(appendRow(writer, randomRow(random))) << writer.error().english.toStdString();
            continue;
        }
        const qint64 recno = 1 + random.bounded(int(m_rows.size()));
        ASSERT_TRUE(writer.goTo(recno));
        const Row row = randomRow(random);
        // The copy is changed together with the record. All four fields that occur in keys are
        // replaced, so one commit may have to move the record in all six orders.
        m_rows[size_t(recno - 1)] = row;
        ASSERT_TRUE(writer.fieldPut("NAME", row.name));
        ASSERT_TRUE(writer.fieldPut("CODE", row.code));
        ASSERT_TRUE(writer.fieldPut("BIRTH", row.birth));
        ASSERT_TRUE(writer.fieldPut("ACTIVE", row.active));
        ASSERT_TRUE(writer.commit()) << writer.error().english.toStdString();
    }
    // The list is built after the loop because the number of records has grown.
    std::vector<qint64> all(m_rows.size());
    std::iota(all.begin(), all.end(), 1);
    {
        SCOPED_TRACE("the other table object");
        expectAgreesWithScan(reader, all);
    }
    // Both objects must let go of the files first, so that the last check depends on nothing but
    // what was written.
    writer.close();
    reader.close();
    DbfTable reopened;
    openAll(reopened);
    SCOPED_TRACE("after reopening");
    expectAgreesWithScan(reopened, all);
}

// Follows one table through pack, a refused rebuild in shared mode, and zap. Each object is closed
// before the next opens, as the exclusive mode needs the table to itself.
TEST_P(DbfIndexFiles, PackAndZapRebuildTheIndexesAndNeedTheTableExclusive) {
    fill(200, 14);
    DbfTable table;
    ASSERT_TRUE(table.open(tablePath(), DbfTable::OpenMode::Exclusive));
    createAll(table);
    std::vector<Row> kept;
    for (qint64 r = 1; r <= 200; ++r) {
        ASSERT_TRUE(table.goTo(r));
        // Of the 200 records 66 are marked deleted and 134 are kept.
        if (r % 3 == 0)
            ASSERT_TRUE(table.deleteRecord());
        else
            kept.push_back(m_rows[size_t(r - 1)]);
    }
    ASSERT_TRUE(table.pack()) << table.error().english.toStdString();
    // Packing closes the gaps, so old record 4 becomes record 3. Replacing the copy by the kept
    // rows restores the match between m_rows and record numbers before the scan.
    m_rows = kept;
    EXPECT_EQ(table.recCount(), qint64(kept.size()));
    std::vector<qint64> all(kept.size());
    std::iota(all.begin(), all.end(), 1);
    expectAgreesWithScan(table, all);
    ASSERT_TRUE(table.goTo(1));
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QStringLiteral("σημείωση")) << "memos survive the pack";
    table.close();

    DbfTable shared;
    openAll(shared);
    // The indexes are sound here; what makes the rebuild fail is the shared mode, and the status
    // must say so.
    EXPECT_FALSE(shared.rebuildIndexes());
    EXPECT_EQ(shared.status(), DbfStatus::InUse);
    shared.close();

    DbfTable exclusive;
    openAll(exclusive, DbfTable::OpenMode::Exclusive);
    ASSERT_TRUE(exclusive.zap());
    // The orders outlive the zap: each can still be set, and goTop succeeds on an empty one and
    // stands at the end.
    for (int k = 1; k <= exclusive.orderCount(); ++k) {
        ASSERT_TRUE(exclusive.setOrder(k));
        ASSERT_TRUE(exclusive.goTop());
        EXPECT_TRUE(exclusive.eof());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DbfIndexFiles, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Creates, replaces and refuses tags in one CDX, then opens the table again to see that the file
// still holds exactly the two good ones.
TEST(DbfIndexFile, ACompoundFileCountsItsTagsAndAKeyThatDoesNotFitIsRefused) {
    const QString path = testenv::root() + "/tags.dbf";
    ASSERT_TRUE(DbfTable::create(path, kFields, DbfFormat::FoxPro));
    DbfTable table;
    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive));
    const QString cdx = DbfTable::structuralIndexPathFor(path);
    EXPECT_EQ(cdx, testenv::root() + "/tags.cdx");
    ASSERT_TRUE(table.createIndex(cdx, "NAME", "BYNAME"));
    ASSERT_TRUE(table.createIndex(cdx, "CODE", "BYCODE"));
    ASSERT_TRUE(table.createIndex(cdx, "UPPER(NAME)", "BYNAME")) << "a tag of the same name is replaced";
    EXPECT_EQ(DbfTable::indexOrderCount(cdx), 2);
    // The replaced tag moves behind the others: BYNAME was made first but is now order 2, with its
    // new expression.
    EXPECT_EQ(table.orderTag(1), QStringLiteral("BYCODE"));
    EXPECT_EQ(table.orderTag(2), QStringLiteral("BYNAME"));
    EXPECT_EQ(table.orderKey(2), QStringLiteral("UPPER(NAME)"));

    struct Refused {
        const char* expression;
        const char* why;
    };
    // TRIM gives a text whose length depends on the record, so the key has no fixed width. The
    // last case adds 12 bytes with each NAME until the key is longer than an index may hold.
    for (const Refused& r : {Refused{"NOSUCH", "an unknown field"}, Refused{"NAME +", "a syntax error"},
                             Refused{"TRIM(NAME)", "a key of no width"},
                             Refused{"NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME+NAME",
                                     "a key too long"}}) {
        SCOPED_TRACE(r.why);
        EXPECT_FALSE(table.createIndex(cdx, r.expression, "BAD"));
        EXPECT_EQ(table.status(), DbfStatus::BadIndex);
        EXPECT_FALSE(table.error().greek.isEmpty());
    }
    // A refused key must leave the file as it was, without a half-made tag.
    EXPECT_EQ(DbfTable::indexOrderCount(cdx), 2);
    table.close();

    DbfTable reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.orderCount(), 2) << "the table's own CDX opens with it";
}

// An NTX file whose root names another sound page of the tree (a subtree):
// every page reads, yet it lists a fraction of the table. Its count of keys
// against the table's records tells it as damage, at the open; and a table
// with a record the index never saw is refused alike.
TEST(DbfIndexFile, AnIndexWhoseKeysAreNotOnePerRecordIsDamage) {
    const QString path = testenv::root() + "/rooted.dbf";
    const QString ntx = testenv::root() + "/rooted.ntx";
    ASSERT_TRUE(DbfTable::create(path, kFields, DbfFormat::DBase3));
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive));
        // The number is padded to five digits, so every name is different and all fit the 12 bytes
        // of the field: "Όνομα 00042" has 11. That many keys need more pages than one root can
        // hold.
        for (int i = 0; i < 5000; ++i)
            ASSERT_TRUE(table.appendRow({QStringLiteral("Όνομα %1").arg(i, 5, 10, QLatin1Char('0')), i}));
        ASSERT_TRUE(table.createIndex(ntx, "NAME"));
    }
    QFile file(ntx);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    // The header of an NTX file keeps the offset of the root page at byte 4.
    const quint32 root = u32(4);
    // A page begins with its count of keys, followed by the offsets of its items, and an item
    // begins with the offset of its left page. With a root at 5120 and a first item offset of 100,
    // the item lies at 5220. A leaf has 0 there.
    const quint32 subtree = u32(root + u16(root + 2)); // the first item's left page
    ASSERT_NE(subtree, 0u) << "the tree has more than one level";
    // The copy is taken before the change; writing through data() gives bytes its own storage and
    // leaves this one as it was.
    const QByteArray sound = bytes;
    qToLittleEndian<quint32>(subtree, bytes.data() + 4);
    // Reading has left the position at the end, so without the seek the changed bytes would be
    // appended instead of replacing the old.
    file.seek(0);
    file.write(bytes);
    file.close();
    for (const DbfTable::OpenMode mode : {DbfTable::OpenMode::Shared, DbfTable::OpenMode::Exclusive}) {
        DbfTable table;
        ASSERT_TRUE(table.open(path, mode));
        EXPECT_FALSE(table.openIndex(ntx));
        EXPECT_EQ(table.status(), DbfStatus::BadIndex);
        EXPECT_TRUE(table.error().greek.contains(ntx)) << table.error().greek.toStdString();
        EXPECT_TRUE(table.error().greek.contains(QStringLiteral("εγγραφές του πίνακα"))) << table.error().greek.toStdString();
        // A refused file must not stay behind as an order.
        EXPECT_EQ(table.orderCount(), 0);
    }

    // The sound file again, and a record appended by a program that did not keep the index.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(sound);
    file.close();
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path));
        // The same file opens here, when it still matches its 5000 records, so the refusal further
        // down is due to the append alone.
        ASSERT_TRUE(table.openIndex(ntx)) << table.error().english.toStdString();
        // With the index closed the append cannot reach it, which leaves 5000 keys beside 5001
        // records.
        table.closeIndexes();
        ASSERT_TRUE(table.appendRow({QStringLiteral("Χωρίς κλειδί"), 9999}));
    }
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    EXPECT_FALSE(table.openIndex(ntx));
    EXPECT_TRUE(table.error().greek.contains(QStringLiteral("5000 κλειδιά για 5001 εγγραφές του πίνακα")))
        << table.error().greek.toStdString();
}

// A key is evaluated as its table opens: one that calls a function of the
// program (VELTOCHECKORDER opens the table again, endlessly) is refused,
// naming the index file, whether it comes in a file or is asked for.
TEST(DbfIndexFile, AKeyCallingAFunctionThatOpensTablesIsRefusedNamingTheFile) {
    const QString path = testenv::root() + "/selfkey.dbf";
    const QString cdx = DbfTable::structuralIndexPathFor(path);
    ASSERT_TRUE(DbfTable::create(path, kFields, DbfFormat::FoxPro));
    const QString hostile = QStringLiteral("IIF(VELTOCHECKORDER(\"%1\", 1), NAME, NAME)").arg(path);
    // A key of the same length, whose bytes the hostile one takes in the file.
    const QString harmless = QStringLiteral("IIF(.T., NAME,") + QString(hostile.size() - 20, u' ') + QStringLiteral(" NAME)");
    // Equal length matters because the exchange must not move anything that follows the expression
    // in the file.
    ASSERT_EQ(harmless.size(), hostile.size());
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive));
        EXPECT_FALSE(table.createIndex(cdx, hostile, "SELF"));
        EXPECT_EQ(table.status(), DbfStatus::BadIndex);
        EXPECT_TRUE(table.error().english.contains(QLatin1String("VELTOCHECKORDER"))) << table.error().english.toStdString();
        ASSERT_TRUE(table.createIndex(cdx, harmless, "SELF"));
    }
    QFile file(cdx);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(harmless.toLatin1());
    // A missing text would give -1, and the replacement below would then have no valid place.
    ASSERT_GT(at, 0);
    bytes.replace(at, hostile.size(), hostile.toLatin1());
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    DbfTable table;
    // The open of the table itself fails, since the CDX is opened along with it.
    EXPECT_FALSE(table.open(path));
    EXPECT_EQ(table.status(), DbfStatus::BadIndex);
    EXPECT_TRUE(table.error().greek.contains(cdx)) << table.error().greek.toStdString();
    EXPECT_TRUE(table.error().english.contains(cdx)) << table.error().english.toStdString();
    EXPECT_TRUE(table.error().english.contains(QLatin1String("VELTOCHECKORDER")));
}

// A refused key is told in the user's language throughout: the Greek text
// gives the parser's reason in Greek, the English one in English.
TEST(DbfIndexFile, ARefusedKeyGivesTheParsersReasonInGreek) {
    const QString path = testenv::root() + "/badkey.dbf";
    ASSERT_TRUE(DbfTable::create(path, kFields, DbfFormat::FoxPro));
    DbfTable table;
    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive));
    for (const char* key : {"UPPER(NAME", "NAME +", "NAME ; CODE", "\"NAME",
                            "VELTOCHECKORDER(NAME)", "STR(CODE,,2)"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(
            table.createIndex(DbfTable::structuralIndexPathFor(path), QLatin1String(key), "BAD"));
        EXPECT_EQ(table.status(), DbfStatus::BadIndex);
        const QString greek = table.error().greek;
        // The message quotes the key first, and its Latin letters would disturb the checks below.
        // The reason begins after the closing quote, the colon and the space, three characters in
        // all.
        const QString reason = greek.mid(greek.indexOf(QStringLiteral("»: ")) + 3);
        EXPECT_TRUE(greek.startsWith(QStringLiteral("Λάθος έκφραση κλειδιού «")))
            << greek.toStdString();
        // The range α-ω leaves out accented small letters, so this asks for three plain ones in a
        // row somewhere in the reason.
        EXPECT_TRUE(reason.contains(QRegularExpression(QStringLiteral("[α-ω]{3}"))))
            << greek.toStdString();
        // Two small Latin letters in a row would be an English word. Function names in capitals
        // are still allowed.
        EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[a-z]{2}"))))
            << greek.toStdString();
        EXPECT_TRUE(
            table.error().english.contains(QRegularExpression(QStringLiteral(": [^:]*[a-z]{3}"))))
            << table.error().english.toStdString();
    }
}

} // namespace dbf_index_test

namespace dbf_key_test {

// A key made from the record's bytes equals the one the expression language
// makes, for every byte a field may hold: unknown bytes, letters whose capital
// is two letters, numbers that do not read, negative zero, impossible dates.
TEST(DbfKey, TheKeyMadeFromTheBytesEqualsTheExpressionLanguagesOwn) {
    const QList<DbfField> fields = {{"NAME", u'C', 8, 0}, {"CODE", u'N', 8, 0}, {"PRICE", u'N', 9, 2},
                                    {"BIRTH", u'D', 8, 0}, {"SEQ", u'I', 4, 0}};
    QList<DbfFieldLayout> layouts;
    int offset = 1; // after the deletion mark
    for (const DbfField& field : fields) {
        layouts << DbfFieldLayout{field, offset};
        // The fields start at 1, 9, 17, 26 and 34, and the offset ends at 38, the record length
        // passed to compile.
        offset += field.length;
    }
    const auto record = [&](const QByteArray& name, const QByteArray& code, const QByteArray& price,
                            const QByteArray& birth, qint32 seq) {
        // Every part is padded or cut to its field's width. One byte too many would shift all
        // later fields away from their offsets.
        QByteArray bytes = " " + name.leftJustified(8, ' ', true) + code.rightJustified(8, ' ', true) +
                           price.rightJustified(9, ' ', true) + birth.leftJustified(8, ' ', true);
        // The number goes in as the four raw bytes of the host's integer, not as text.
        bytes.append(reinterpret_cast<const char*>(&seq), 4);
        return bytes;
    };
    const QList<QByteArray> records = {
        record(dbfcodepage::encode(QStringLiteral("παπάς"), DbfCodePage::Cp1253), "  123456", "   -12.50", "20240229", 7),
        record(QByteArray("\xC0\xE0\xAA\xFF\xDC\xF2zz", 8), "-0", "abc", "20231345", -3),
        record("", "", "", "", 0),
        record("alpha", "99999999", "999999.99", "00000101", 2147483647),
        record(QByteArray("\x80\x81\xA2\xFE", 4), "-7", "0.005", "19000101", -1),
    };
    // Some widths are too small on purpose: 123456 does not fit STR(CODE,3), nor -12.5
    // STR(PRICE,4,1). Small letters and the prefix T. must make no difference either.
    const QStringList expressions = {
        "NAME", "UPPER(NAME)", "UPPER(NAME)+STR(CODE,8)", "STR(PRICE,12,3)+NAME", "str(code)+dtos(birth)",
        "T.NAME+UPPER(NAME)+STR(SEQ,11)", "STR(CODE,3)+STR(PRICE,4,1)", "DTOS(BIRTH)+UPPER(NAME)"};
    // The records keep the same bytes in both rounds, so the second code page reads other letters
    // from them and capitalises them by other rules.
    for (const DbfCodePage codePage : {DbfCodePage::Cp1253, DbfCodePage::Cp737}) {
        for (const QString& expression : expressions) {
            SCOPED_TRACE(expression.toStdString());
            DbfKeyExpression direct;
            DbfKeyExpression language; // an empty text added: not a shape made from the bytes
            DbfError error;
            ASSERT_TRUE(direct.compile(expression, layouts, offset, codePage, DbfIndexKind::Cdx, &error));
            // Adding an empty text changes neither the value nor the width of the key, so the two
            // results can be compared byte by byte.
            ASSERT_TRUE(language.compile(expression + "+\"\"", layouts, offset, codePage, DbfIndexKind::Cdx,
                                         &error));
            ASSERT_EQ(direct.length(), language.length());
            for (const QByteArray& bytes : records)
                EXPECT_EQ(direct.keyOf(bytes), language.keyOf(bytes)) << bytes.toHex().toStdString();
        }
    }
}

// A table may hold two fields of one name (the reader takes such files as
// they are): an index key, the expression language and fieldGet all read the
// first of them, also for a record whose key the language makes (a letter
// whose capital is two letters) rather than the record's bytes.
TEST(DbfKey, OfTwoFieldsOfOneNameTheFirstIsTheKeyForEveryRecord) {
    for (const DbfFormat format : {DbfFormat::DBase3, DbfFormat::FoxPro}) {
        SCOPED_TRACE(format == DbfFormat::DBase3 ? "NTX" : "CDX");
        const QString path = testenv::root() + "/twice.dbf";
        const QString index =
            testenv::root() + (format == DbfFormat::DBase3 ? "/twice.ntx" : "/twice.cdx");
        // Both rounds use the same table path, so the first round's table has to go before the
        // second creates its own.
        QFile::remove(path);
        QFile::remove(index);
        ASSERT_TRUE(DbfTable::create(path, {{"NAME", u'C', 8, 0}, {"NAMX", u'C', 8, 0}}, format));
        {
            DbfTable table;
            ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive));
            // The second values of the first three records run backwards, so an index made from
            // the second field would list CHARLIE, BRAVO, ALPHA. The walk below therefore tells
            // the fields apart.
            for (const auto& [first, second] :
                 {std::pair{"ALPHA", "ZULU"}, std::pair{"BRAVO", "YANKEE"},
                  std::pair{"CHARLIE", "XRAY"}, std::pair{"DELTA", "\u0390"}})
                ASSERT_TRUE(table.appendRow({QString::fromUtf8(first), QString::fromUtf8(second)}));
        }
        // The second field's name becomes the first's: NAMX -> NAME.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The file header takes 32 bytes and the first field's description another 32; 3 more
        // reach the fourth letter of the second name, at byte 67.
        ASSERT_TRUE(file.seek(32 + 32 + 3));
        ASSERT_EQ(file.write("E", 1), 1);
        file.close();

        DbfTable table;
        ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive))
            << table.error().english.toStdString();
        ASSERT_TRUE(table.createIndex(index, "UPPER(NAME)", "BYNAME"));
        ASSERT_TRUE(table.setOrder(1));
        QStringList walked;
        for (table.goTop(); !table.eof(); table.skip())
            walked << table.fieldGet("NAME").toString().trimmed();
        EXPECT_EQ(walked, (QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA"}));
        EXPECT_TRUE(table.seek(QStringLiteral("ALPHA")));
        EXPECT_EQ(table.recNo(), 1);
        EXPECT_TRUE(table.seek(QStringLiteral("DELTA")));
        EXPECT_EQ(table.recNo(), 4);
        // ZULU stands in the second field alone, so finding it would mean the key had been read
        // from there.
        EXPECT_FALSE(table.seek(QStringLiteral("ZULU")));
    }
}

// Random layouts with repeated names and number fields of 19 and 20 digits:
// the key made from the bytes equals the language's, byte for byte.
TEST(DbfKey, OverRandomLayoutsTheKeyFromTheBytesEqualsTheLanguagesOwn) {
    QRandomGenerator random(5613);
    // Three names for two to six fields: from four fields on, at least one name must repeat.
    const QStringList names = {"NAME", "CODE", "A"};
    const QByteArray letters =
        dbfcodepage::encode(QStringLiteral("abzAZαωάΐΰΑΩ -.0"), DbfCodePage::Cp1253);
    const auto digits = [&](int count) {
        // The first digit is never 0, so the number is as long as asked for. A count of 0 still
        // gives one digit.
        QByteArray text(1, char('1' + random.bounded(9)));
        while (text.size() < count)
            text.append(char('0' + random.bounded(10)));
        return text;
    };
    int compared = 0;
    for (int layout = 0; layout < 300; ++layout) {
        QList<DbfFieldLayout> layouts;
        int offset = 1;
        for (int f = 0, count = 2 + int(random.bounded(5)); f < count; ++f) {
            DbfField field;
            field.name = names.at(int(random.bounded(names.size())));
            switch (random.bounded(4)) {
            case 0:
                field.type = u'C';
                field.length = 1 + int(random.bounded(10));
                break;
            case 1:
                field.type = u'D';
                field.length = 8;
                break;
            default: // numbers, most of them as wide as a field may be
                field.type = random.bounded(3) == 0 ? u'F' : u'N';
                field.length = random.bounded(3) == 0 ? 1 + int(random.bounded(18))
                                                      : 19 + int(random.bounded(2));
                field.decimals =
                    field.length > 3 && random.bounded(3) == 0 ? int(random.bounded(3)) : 0;
            }
            layouts << DbfFieldLayout{field, offset};
            offset += field.length;
        }
        // Parts over the fields by name: the first field of a name decides its type.
        QStringList parts;
        for (int p = 0, count = 1 + int(random.bounded(3)); p < count; ++p) {
            const QString name = names.at(int(random.bounded(names.size())));
            // The expression must suit the field that the name leads to, as a later field of the
            // same name may have another type. A name that the layout lacks is left out.
            const DbfFieldLayout* first = dbfKeyField(layouts, name);
            if (!first)
                continue;
            const QChar type = first->field.type;
            if (type == u'C')
                parts << (random.bounded(2) ? "UPPER(" + name + ")" : name);
            else if (type == u'D')
                parts << "DTOS(" + name + ")";
            else if (random.bounded(3) == 0)
                parts << "STR(" + name + ")";
            else
                parts << QStringLiteral("STR(%1,%2,%3)")
                             .arg(name)
                             .arg(1 + random.bounded(24))
                             .arg(random.bounded(4));
        }
        // All the names drawn may be absent from the layout, and then there is no key to test.
        if (parts.isEmpty())
            continue;
        const QString expression = parts.join(u'+');
        SCOPED_TRACE(expression.toStdString());
        DbfDirectKey bytesKey;
        // Each expression built above must be one that the bytes alone can serve; otherwise both
        // compilations below would take the same path and the comparison would prove nothing.
        ASSERT_TRUE(bytesKey.compile(expression, layouts, DbfCodePage::Cp1253))
            << "a shape made from the bytes";
        DbfKeyExpression direct;
        DbfKeyExpression language; // an empty text added: not a shape made from the bytes
        DbfError error;
        ASSERT_TRUE(direct.compile(expression, layouts, offset, DbfCodePage::Cp1253,
                                   DbfIndexKind::Cdx, &error))
            << error.english.toStdString();
        ASSERT_TRUE(language.compile(expression + "+\"\"", layouts, offset, DbfCodePage::Cp1253,
                                     DbfIndexKind::Cdx, &error));
        ASSERT_EQ(direct.length(), language.length());
        for (int r = 0; r < 20; ++r) {
            QByteArray record(1, ' ');
            for (const DbfFieldLayout& field : layouts) {
                const int length = field.field.length;
                QByteArray bytes;
                if (field.field.type == u'C') {
                    for (int i = 0; i < length; ++i)
                        bytes.append(letters.at(int(random.bounded(letters.size()))));
                } else if (field.field.type == u'D') {
                    bytes = random.bounded(5) == 0 ? QByteArray(8, ' ')
                                                   : QDate(1900, 1, 1)
                                                         .addDays(random.bounded(80000))
                                                         .toString("yyyyMMdd")
                                                         .toLatin1();
                } else {
                    switch (random.bounded(5)) {
                    case 0:
                        bytes = digits(int(length));
                        break; // every digit the field has
                    case 1:
                        // In a field one character wide this makes two characters, and the cut
                        // below then drops the sign.
                        bytes = "-" + digits(int(length) - 1);
                        break; // and a sign
                    case 2:
                        bytes = digits(1 + int(random.bounded(qMin(length, 16))));
                        break;
                    case 3:
                        bytes = digits(1 + int(random.bounded(4))) + "." + digits(2);
                        break;
                    default:
                        bytes = QByteArray(int(random.bounded(length + 1)), ' ');
                    }
                    // Keeps the last characters when the number is too long: "1234.56" in a field
                    // of three becomes ".56". Shorter numbers are moved to the right edge.
                    bytes = bytes.right(length).rightJustified(length, ' ');
                }
                record.append(bytes.leftJustified(length, ' ', true));
            }
            QByteArray made;
            // Not every record's key can be made from its bytes. Those that cannot are left out of
            // the count, but the comparison below still covers them.
            if (bytesKey.keyOf(record, direct.length(), &made))
                ++compared;
            EXPECT_EQ(direct.keyOf(record), language.keyOf(record)) << record.toStdString();
        }
    }
    // At most 300 * 20 = 6000 records are tried. The floor keeps the test from passing when nearly
    // all keys come from the expression language on both sides.
    EXPECT_GT(compared, 2000) << "most keys are made from the bytes";
}

} // namespace dbf_key_test
