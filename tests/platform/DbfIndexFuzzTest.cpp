// Damaged index files: thousands of random mutations of healthy NTX and CDX
// files (fixed seed). Every open, walk, seek and write ends with the layer's
// damage status or a sound result: no crash, no endless walk, no read beyond
// a bound set by the file's own size.
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "common/FuzzSeed.h"
#include "common/TestEnv.h"
#include "platform/dbf/DbfTable.h"

namespace dbf_index_fuzz {

// Between them the two NTX keys use all three fields: NAME alone, and STR(CODE,6)+DTOS(BIRTH),
// which is 6 + 8 = 14 bytes wide.
const DbfStructure kFuzzFields = {{"NAME", u'C', 10, 0}, {"CODE", u'N', 6, 0}, {"BIRTH", u'D', 8, 0}};
constexpr int kRecords = 150;

// The two lists may differ in length: NTX pairs two files with two expressions, while CDX puts
// both expressions in its single file.
struct FuzzFormat {
    const char* name;
    DbfFormat format;
    QStringList indexes;     // file names beside the table
    QStringList expressions; // the orders, each in its file (the last file takes the rest)
};

// A file that cannot be opened reads as an empty array, just as an empty file does.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncation matters because the previous round may have left a longer file, whose old tail would
// otherwise remain. A failed assertion returns from this helper alone; the calling test runs on,
// marked as failed.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One to six changes: bytes, bits, words set to telling values, a cut or a tail.
QByteArray mutate(QByteArray bytes, QRandomGenerator& random, int pageSize) {
    const int changes = 1 + int(random.bounded(6));
    // A cut may leave no bytes at all. The loop must then stop, since the next position is drawn
    // from below the size.
    for (int c = 0; c < changes && !bytes.isEmpty(); ++c) {
        const qint64 at = random.bounded(int(bytes.size()));
        switch (random.bounded(6)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            // Flipping one bit is certain to change the byte, while the random byte of the case
            // above may equal the old one.
            bytes[at] = char(bytes[at] ^ char(1 << random.bounded(8)));
            break;
        case 2: { // a word pointing at a page, past the end, or nowhere
            // The fifth value is an offset on a page boundary. With 5120 bytes and pages of 1024
            // the draw is 0 to 6, so it reaches from 0 to 6144, past the end of the file.
            const quint32 values[] = {0, 0xFFFFFFFFu, quint32(pageSize), quint32(bytes.size()),
                                      quint32((random.bounded(int(bytes.size() / pageSize) + 2)) * pageSize),
                                      quint32(random.generate())};
            const quint32 v = values[random.bounded(6)];
            // The lowest byte goes first, and a word that starts in the last three bytes is cut
            // short instead of lengthening the file.
            for (int b = 0; b < 4 && at + b < bytes.size(); ++b)
                bytes[at + b] = char((v >> (8 * b)) & 0xFF);
            break;
        }
        case 3: { // a count or length field of a page (of one a cut has left whole)
            // The position is rounded down to the start of its page and moved 0 to 23 bytes in:
            // 1500 with pages of 1024 gives 1024 to 1047.
            const qint64 field = at - at % pageSize + random.bounded(24);
            if (field < bytes.size())
                bytes[field] = char(random.bounded(256));
            break;
        }
        case 4:
            // Three draws in four do nothing here, and likewise for the tail below, so a round can
            // leave the file unchanged.
            if (random.bounded(4) == 0)
                bytes.truncate(qsizetype(random.bounded(int(bytes.size()))));
            break;
        default:
            if (random.bounded(4) == 0)
                bytes.append(QByteArray(int(random.bounded(2 * pageSize)), char(random.bounded(256))));
            break;
        }
    }
    return bytes;
}

class DbfIndexFuzz : public testing::TestWithParam<FuzzFormat> {};

// Builds one healthy set of files, then in each round writes it back with one file mutated and
// drives the table through opening, walking, seeking and a commit. A round ends as damaged at the
// first refused open, or is counted once after the commit.
TEST_P(DbfIndexFuzz, DamageGivesTheDamageStatusNeverACrashHangOrRunawayRead) {
    const FuzzFormat& f = GetParam();
    const QString table = testenv::root() + "/fuzz.dbf";
    ASSERT_TRUE(DbfTable::create(table, kFuzzFields, f.format));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(table, DbfTable::OpenMode::Exclusive));
        // The table's contents have their own seed, apart from the mutations. With 90 possible
        // names for 150 records, at least 60 records repeat a name, so runs of equal keys occur.
        QRandomGenerator random(5);
        for (int i = 0; i < kRecords; ++i)
            ASSERT_TRUE(t.appendRow({QStringLiteral("Ν%1").arg(random.bounded(90)), int(random.bounded(500)) - 250,
                                     QDate(1950, 1, 1).addDays(random.bounded(20000))}));
        for (int i = 0; i < f.expressions.size(); ++i)
            ASSERT_TRUE(t.createIndex(testenv::root() + "/" + f.indexes[std::min(i, int(f.indexes.size()) - 1)],
                                      f.expressions[i], QStringLiteral("T%1").arg(i)));
    }
    QList<QByteArray> healthy;
    for (const QString& name : f.indexes)
        healthy << readAll(testenv::root() + "/" + name);
    const int pageSize = f.format == DbfFormat::DBase3 ? 1024 : 512;

    QRandomGenerator random(testenv::fuzzSeed(20261218));
    int damaged = 0, sound = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        const int victim = int(random.bounded(healthy.size()));
        // The files that are not the victim are written back too, because the commit of an earlier
        // round may have changed them.
        for (int i = 0; i < healthy.size(); ++i)
            writeAll(testenv::root() + "/" + f.indexes[i],
                     i == victim ? mutate(healthy[i], random, pageSize) : healthy[i]);
        // For a healthy file of 20480 bytes with pages of 1024 this gives (20480 + 4096) / 1024 =
        // 24 pages, hence 256 reads for one operation and 24 * 64 + 150 = 1686 steps for one walk.
        const qint64 pages = (healthy[victim].size() + 4 * pageSize) / pageSize;
        // What one operation may read: every page of the file a few times over.
        const qint64 readBound = 8 * pages + 64;
        const qint64 walkBound = pages * 64 + kRecords;

        DbfTable t;
        // The counter belongs to the class, not to one table, so each check takes the difference
        // around a single operation.
        qint64 before = DbfIndexFile::pagesRead();
        bool ok = t.open(table, DbfTable::OpenMode::Shared);
        // NTX files have to be opened one by one; the CDX file comes in with the table and is
        // already covered by the open above.
        if (ok && f.format == DbfFormat::DBase3)
            for (int i = 0; ok && i < f.indexes.size(); ++i)
                ok = t.openIndex(testenv::root() + "/" + f.indexes[i]);
        ASSERT_LE(DbfIndexFile::pagesRead() - before, readBound) << "opening";
        if (!ok) {
            ASSERT_EQ(t.status(), DbfStatus::BadIndex) << t.error().english.toStdString();
            ASSERT_FALSE(t.error().greek.isEmpty());
            ++damaged;
            continue;
        }
        bool sawDamage = false;
        for (int order = 1; order <= t.orderCount(); ++order) {
            ASSERT_TRUE(t.setOrder(order));
            before = DbfIndexFile::pagesRead();
            qint64 steps = 0;
            // The status is part of the condition because damage met midway ends the walk without
            // reaching the end of the table.
            for (t.goTop(); !t.eof() && t.status() == DbfStatus::Ok; t.skip())
                ASSERT_LT(++steps, walkBound) << "an endless walk forward";
            // One operation's bound is granted for each step, plus one for goTop.
            ASSERT_LE(DbfIndexFile::pagesRead() - before, readBound * (steps + 1)) << "walking forward";
            sawDamage = sawDamage || t.status() != DbfStatus::Ok;
            ASSERT_TRUE(t.status() == DbfStatus::Ok || t.status() == DbfStatus::BadIndex)
                << t.error().english.toStdString();
            steps = 0;
            // Both ends are tested, so an order that lists no record stops the loop whichever end
            // goBottom reports.
            for (t.goBottom(); !t.bof() && !t.eof() && t.status() == DbfStatus::Ok; t.skip(-1))
                ASSERT_LT(++steps, walkBound) << "an endless walk backward";
            sawDamage = sawDamage || t.status() != DbfStatus::Ok;
            before = DbfIndexFile::pagesRead();
            // Text and numbers are sought in every order whatever its key type. Found or not found
            // are equally good answers, so the result is dropped and the status alone is judged.
            t.seek(random.bounded(2) ? QVariant(QStringLiteral("Ν4")) : QVariant(int(random.bounded(500)) - 250),
                   random.bounded(2) == 1);
            ASSERT_LE(DbfIndexFile::pagesRead() - before, readBound) << "seeking";
            ASSERT_TRUE(t.status() == DbfStatus::Ok || t.status() == DbfStatus::BadIndex);
            sawDamage = sawDamage || t.status() != DbfStatus::Ok;
        }
        // A write through the table updates the damaged file or reports it.
        ASSERT_TRUE(t.goTo(1 + random.bounded(kRecords)));
        // NAME is a key in both formats, so a changed name makes the commit work on an index.
        ASSERT_TRUE(t.fieldPut("NAME", QStringLiteral("ΝΕΟ")));
        before = DbfIndexFile::pagesRead();
        const bool committed = t.commit();
        ASSERT_LE(DbfIndexFile::pagesRead() - before, readBound * 4) << "writing";
        ASSERT_TRUE(committed || t.status() == DbfStatus::BadIndex) << t.error().english.toStdString();
        sawDamage = sawDamage || !committed;
        (sawDamage ? damaged : sound)++;
    }
    // Without these floors the test could pass while testing nothing: more than a tenth of the
    // 1500 rounds must show damage, and at least one must come through without any.
    EXPECT_GT(damaged, 150) << "the checks see damage";
    EXPECT_GT(sound, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DbfIndexFuzz,
    testing::Values(FuzzFormat{"NTX", DbfFormat::DBase3, {"byname.ntx", "bycode.ntx"}, {"NAME", "STR(CODE,6)+DTOS(BIRTH)"}},
                    FuzzFormat{"CDX", DbfFormat::FoxPro, {"fuzz.cdx"}, {"NAME", "CODE"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace dbf_index_fuzz
