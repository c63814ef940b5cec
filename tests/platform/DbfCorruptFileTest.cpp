// Damaged tables and memo files are refused with a message, never read past their end.
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "common/FuzzSeed.h"
#include "common/TestEnv.h"
#include "platform/dbf/DbfMemo.h"
#include "platform/dbf/DbfTable.h"

namespace {

const DbfStructure kFields = {{"NAME", u'C', 20, 0}, {"CODE", u'N', 5, 0}, {"NOTES", u'M', 10, 0}};
constexpr int kHeaderLength = 32 + 3 * 32 + 1;

// A healthy three-record table with memos, in the given format.
QString makeTable(DbfFormat format, const QString& name = QStringLiteral("damaged")) {
    const QString path = testenv::root() + "/" + name + ".dbf";
    EXPECT_TRUE(DbfTable::create(path, kFields, format));
    DbfTable table;
    EXPECT_TRUE(table.open(path));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(table.appendRow(
            {QStringLiteral("Όνομα %1").arg(i), i, QString("memo").repeated(i * 50)}));
    table.close();
    return path;
}

void patchFile(const QString& path, const std::function<void(QByteArray&)>& patch) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    patch(bytes);
    file.resize(0);
    file.seek(0);
    file.write(bytes);
}

struct DamageCase {
    const char* name;
    std::function<void(QByteArray&)> patch;
};

class DbfDamagedHeader : public testing::TestWithParam<DamageCase> {};

TEST_P(DbfDamagedHeader, IsRefusedWithAMessage) {
    const QString path = makeTable(DbfFormat::DBase3);
    patchFile(path, GetParam().patch);
    DbfTable table;
    EXPECT_FALSE(table.open(path));
    EXPECT_EQ(table.status(), DbfStatus::Corrupt);
    EXPECT_FALSE(table.error().greek.isEmpty());
    EXPECT_TRUE(table.error().english.contains(path)) << table.error().english.toStdString();
    EXPECT_FALSE(table.isOpen());
    EXPECT_FALSE(table.fieldGet("NAME").isValid());
    EXPECT_FALSE(table.skip());
}

const DamageCase kDamage[] = {
    {"TooShort", [](QByteArray& b) { b.truncate(10); }},
    {"UnknownVersion", [](QByteArray& b) { b[0] = 0x42; }},
    {"HeaderLongerThanFile", [](QByteArray& b) { qToLittleEndian<quint16>(60000, b.data() + 8); }},
    {"HeaderTooShort", [](QByteArray& b) { qToLittleEndian<quint16>(40, b.data() + 8); }},
    {"CountBeyondFile", [](QByteArray& b) { qToLittleEndian<quint32>(1000, b.data() + 4); }},
    {"HugeCount", [](QByteArray& b) { qToLittleEndian<quint32>(0xFFFFFFFF, b.data() + 4); }},
    {"TruncatedRecords", [](QByteArray& b) { b.chop(10); }},
    {"UnknownFieldType", [](QByteArray& b) { b[32 + 11] = 'Q'; }},
    {"ZeroFieldLength", [](QByteArray& b) { b[32 + 16] = 0; }},
    {"NoFields", [](QByteArray& b) { b[32] = 0x0D; }},
    {"RecordShorterThanFields", [](QByteArray& b) { qToLittleEndian<quint16>(12, b.data() + 10); }},
    {"DateFieldWrongLength", [](QByteArray& b) { b[64 + 11] = 'D'; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DbfDamagedHeader, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

struct MemoCase {
    const char* name;
    DbfFormat format;
    std::function<void(const QString& table, const QString& memo)> damage;
    QList<qint64> faulty; // the records whose memo does not read
    bool pastEnd;         // their memos reach past the end of the memo file
};

void setMemoPointer(const QString& table, const QByteArray& pointer) {
    patchFile(table, [&](QByteArray& b) {
        // record 1: deletion mark, NAME (20), CODE (5), NOTES (10)
        b.replace(kHeaderLength + 1 + 20 + 5, 10, pointer.rightJustified(10, ' '));
    });
}

class DbfDamagedMemo : public testing::TestWithParam<MemoCase> {};

TEST_P(DbfDamagedMemo, ReadsAsAnErrorNotAsData) {
    const QString path = makeTable(GetParam().format);
    GetParam().damage(path, DbfTable::memoPathFor(path, GetParam().format));
    DbfTable table;
    ASSERT_TRUE(table.open(path)) << table.error().english.toStdString();
    EXPECT_FALSE(table.fieldGet("NOTES").isValid());
    EXPECT_EQ(table.status(), DbfStatus::BadMemo);
    EXPECT_FALSE(table.error().greek.isEmpty());
    EXPECT_EQ(table.fieldGet("NAME").toString(), QStringLiteral("Όνομα 1"))
        << "the record itself still reads";
    table.skip();
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QString("memo").repeated(100));

    // The whole-table check names each record and how its memo fails.
    QList<qint64> faulty;
    for (const DbfMemoFault& fault : table.memoFaults()) {
        faulty << fault.recno;
        EXPECT_EQ(fault.field, QStringLiteral("NOTES"));
        EXPECT_EQ(fault.pastEnd, GetParam().pastEnd) << fault.recno;
    }
    EXPECT_EQ(faulty, GetParam().faulty);
    EXPECT_EQ(table.recNo(), 1);
}

const MemoCase kMemoDamage[] = {
    {"DbtBlockBeyondFile", DbfFormat::DBase3,
     [](const QString& t, const QString&) { setMemoPointer(t, "999999"); }, {1}, true},
    {"FptBlockBeyondFile", DbfFormat::FoxPro,
     [](const QString& t, const QString&) { setMemoPointer(t, "999999"); }, {1}, true},
    {"PointerNotANumber", DbfFormat::FoxPro,
     [](const QString& t, const QString&) { setMemoPointer(t, "12ab"); }, {1}, false},
    {"FptLengthPastEnd", DbfFormat::FoxPro,
     [](const QString&, const QString& m) {
         patchFile(m, [](QByteArray& b) { qToBigEndian<quint32>(0x7FFFFFF0, b.data() + 512 + 4); });
     }, {1}, true},
    {"FptHeaderNoMemo", DbfFormat::FoxPro,
     [](const QString& t, const QString&) { setMemoPointer(t, "2"); }, {1}, false}, // inside the header
    {"DbtWithoutEndMark", DbfFormat::DBase3,
     [](const QString& t, const QString& m) {
         setMemoPointer(t, "3"); // the last memo, whose end mark is cut off
         patchFile(m, [](QByteArray& b) { b.truncate(3 * 512 + 300); });
     }, {1, 3}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DbfDamagedMemo, testing::ValuesIn(kMemoDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// A memo file that is missing, or too short for the header fields a write
// reads, is refused at open, naming the memo file.
struct ShortMemoCase {
    const char* name;
    DbfFormat format;
    qint64 keep; // bytes left, -1 for no file at all
};

class DbfDamagedMemoFile : public testing::TestWithParam<ShortMemoCase> {};

TEST_P(DbfDamagedMemoFile, IsRefusedAtOpenNamingTheMemoFile) {
    const QString path = makeTable(GetParam().format);
    const QString memo = DbfTable::memoPathFor(path, GetParam().format);
    if (GetParam().keep < 0)
        ASSERT_TRUE(QFile::remove(memo));
    else
        ASSERT_TRUE(QFile::resize(memo, GetParam().keep));
    DbfTable table;
    EXPECT_FALSE(table.open(path));
    EXPECT_EQ(table.status(), DbfStatus::BadMemo);
    EXPECT_TRUE(table.error().greek.contains(memo)) << table.error().greek.toStdString();
}

const ShortMemoCase kShortMemos[] = {
    {"FptMissing", DbfFormat::FoxPro, -1},
    {"FptShorterThanItsBlockSize", DbfFormat::FoxPro, 7},
    {"DbtEmpty", DbfFormat::DBase3, 0},
    {"DbtShorterThanItsNextBlock", DbfFormat::DBase3, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, DbfDamagedMemoFile, testing::ValuesIn(kShortMemos),
                         [](const auto& info) { return std::string(info.param.name); });

// What a memo file may look like when a write comes: as made, cut short inside
// the header, or grown by stray bytes.
struct MemoShape {
    const char* name;
    std::function<qint64(qint64 size, qint64 blockSize)> length;
};

const MemoShape kMemoShapes[] = {
    {"AsMade", [](qint64 size, qint64) { return size; }},
    {"CutInsideTheHeader", [](qint64, qint64) { return 300; }},
    {"CutToItsFirstFields", [](qint64, qint64) { return 8; }},
    {"GrownByAPartialBlock", [](qint64 size, qint64 block) { return size + 1 + block / 3; }},
    {"GrownPastAWholeBlock", [](qint64 size, qint64 block) { return size + block + 1; }},
};

// A memo file with its header as an older writer may leave it: the next free
// block the header's length divided by the block size, rounded down.
void setBlockSize(const QString& memo, quint16 blockSize, const MemoShape& shape) {
    patchFile(memo, [&](QByteArray& b) {
        qToBigEndian<quint32>(512 / blockSize, b.data());
        qToBigEndian<quint16>(blockSize, b.data() + 6);
        b.resize(shape.length(b.size(), blockSize));
    });
}

// Every FoxPro block size, the ones that do not divide the 512-byte header
// included: a memo written reads back, whatever the file's length.
TEST(DbfMemoBlockSizes, AWrittenMemoReadsBackAtEveryBlockSizeAndFileLength) {
    const QByteArray text = QStringLiteral("Σημείωση ").toUtf8() + QByteArray(700, 'x');
    const QString memo = testenv::root() + QStringLiteral("/blocks.fpt");
    for (const MemoShape& shape : kMemoShapes) {
        for (quint16 blockSize = 1; blockSize <= 1024; ++blockSize) {
            SCOPED_TRACE(testing::Message() << shape.name << ", block size " << blockSize);
            QFile::remove(memo);
            ASSERT_TRUE(DbfMemo::create(memo, DbfFormat::FoxPro));
            setBlockSize(memo, blockSize, shape);
            qint64 first = 0, second = 0;
            {
                DbfMemo writer;
                ASSERT_TRUE(writer.open(memo, DbfFormat::FoxPro, true));
                first = writer.write(0, text);
                second = writer.write(0, "abc");
                ASSERT_GT(first, 0);
                ASSERT_GT(second, first);
            }
            DbfMemo reader;
            ASSERT_TRUE(reader.open(memo, DbfFormat::FoxPro, false));
            EXPECT_EQ(reader.read(first), std::optional<QByteArray>(text));
            EXPECT_EQ(reader.read(second), std::optional<QByteArray>("abc"));
        }
    }
}

// The same through the table, as a window saves a record: what commit took
// is what the reopened table reads, on a memo file cut short too.
TEST(DbfMemoBlockSizes, ATableCommitsOnlyAMemoItReadsBack) {
    const QString text = QStringLiteral("Ιστορικό ") + QString("x").repeated(700);
    const QString path = testenv::root() + "/blocks.dbf";
    const QString memo = DbfTable::memoPathFor(path, DbfFormat::FoxPro);
    for (const quint16 blockSize : {3, 100, 170, 1024}) {
        for (const MemoShape& shape : {kMemoShapes[0], kMemoShapes[1]}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", block size " << blockSize);
            QFile::remove(path);
            QFile::remove(memo);
            ASSERT_TRUE(DbfTable::create(path, kFields, DbfFormat::FoxPro));
            {
                DbfTable table;
                ASSERT_TRUE(table.open(path));
                ASSERT_TRUE(table.appendRow({QStringLiteral("α"), 1, QString()}));
            }
            setBlockSize(memo, blockSize, shape);
            {
                DbfTable table;
                ASSERT_TRUE(table.open(path)) << table.error().english.toStdString();
                ASSERT_TRUE(table.goTo(1));
                ASSERT_TRUE(table.fieldPut("NOTES", text)) << table.error().english.toStdString();
                ASSERT_TRUE(table.commit());
            }
            DbfTable table;
            ASSERT_TRUE(table.open(path));
            ASSERT_TRUE(table.goTo(1));
            EXPECT_EQ(table.fieldGet("NOTES").toString(), text) << table.error().english.toStdString();
        }
    }
}

// A .dbt memo ends at its first end mark: a text that holds one is refused,
// not stored to read back cut; the memo already there stays.
TEST(DbfMemoWrite, ADbtTextHoldingTheEndMarkIsRefusedNamingTheField) {
    const QString path = makeTable(DbfFormat::DBase3);
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    EXPECT_FALSE(table.fieldPut("NOTES", QStringLiteral("πριν\x1A μετά")));
    EXPECT_EQ(table.status(), DbfStatus::BadValue);
    EXPECT_TRUE(table.error().greek.contains(QStringLiteral("NOTES")));
    table.close();
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QString("memo").repeated(50));
}

// Bytes this process has read from files so far (read and pread calls).
qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Bytes a file really holds on disk; the holes of a sparse file hold none.
qint64 allocatedBytes(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// The case: a memo whose end mark is gone, followed by a gigabyte
// that was never written. The reader gives up at the end of the real data.
TEST(DbfSparseMemo, ReadStopsWhereTheWrittenDataEnds) {
    const QString path = makeTable(DbfFormat::DBase3);
    const QString memo = DbfTable::memoPathFor(path, DbfFormat::DBase3);
    setMemoPointer(path, "3");
    {
        QFile file(memo);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(3 * 512 + 300)); // cuts the end mark of memo 3
        ASSERT_TRUE(file.resize(qint64(1) << 30));
    }
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    EXPECT_FALSE(table.fieldGet("NOTES").isValid());
    EXPECT_EQ(table.status(), DbfStatus::BadMemo);
    EXPECT_LE(bytesReadSoFar() - before, allocatedBytes(memo) + 64 * 1024);
}

// Random damage to the header of a memo file (byte 3 = 0x7F first), and to
// its length: cut anywhere or grown by stray bytes. A new memo either lands
// at the end of the file, reading back as written, or is refused as damage:
// the file never grows by more than the memo written, and no read goes past
// the data the file really holds. Bounded in rounds and in time.
TEST(DbfMemoHeaderFuzz, WritesStayAtTheEndAndReadsStayInTheData) {
    QRandomGenerator random(testenv::fuzzSeed(20261217));
    const QDeadlineTimer deadline(60000);
    for (int round = 0; round < 300 && !deadline.hasExpired(); ++round) {
        SCOPED_TRACE(round);
        const DbfFormat format = round % 2 == 0 ? DbfFormat::DBase3 : DbfFormat::FoxPro;
        const QString path = makeTable(format, QStringLiteral("fuzz%1").arg(round));
        const QString memo = DbfTable::memoPathFor(path, format);
        QByteArray header;
        patchFile(memo, [&](QByteArray& b) {
            if (round == 0) {
                b[3] = 0x7F;
            } else {
                for (int n = 1 + random.bounded(3); n > 0; --n)
                    b[random.bounded(format == DbfFormat::FoxPro ? 8 : 16)] = char(random.bounded(256));
            }
            header = b.left(8);
            switch (random.bounded(3)) {
            case 0:
                b.truncate(random.bounded(int(b.size())));
                break;
            case 1:
                for (int n = 1 + random.bounded(1500); n > 0; --n)
                    b.append(char(random.bounded(256)));
                break;
            default:
                break;
            }
        });
        const qint64 blockSize = format == DbfFormat::FoxPro ? qFromBigEndian<quint16>(header.constData() + 6) : 512;
        // a file cut inside its header grows to the header first
        const qint64 sizeBefore = blockSize == 0 ? 0 : qMax(QFileInfo(memo).size(), (512 + blockSize - 1) / blockSize * blockSize);

        DbfTable table;
        if (!table.open(path)) {
            EXPECT_EQ(table.status(), DbfStatus::BadMemo);
            continue;
        }
        ASSERT_TRUE(table.skip());
        const QString text = QString(QLatin1Char('x')).repeated(1 + random.bounded(3000));
        const bool written = table.fieldPut("NOTES", text) && table.commit();
        if (!written) {
            EXPECT_EQ(table.status(), DbfStatus::BadMemo);
        }
        const qint64 rounded = (text.size() + 8 + blockSize - 1) / blockSize * blockSize;
        EXPECT_LE(QFileInfo(memo).size() - sizeBefore, rounded + blockSize);

        const qint64 data = allocatedBytes(memo);
        for (qint64 record = 1; record <= 3; ++record) {
            ASSERT_TRUE(table.goTo(record));
            const qint64 before = bytesReadSoFar();
            const QVariant value = table.fieldGet("NOTES");
            EXPECT_LE(bytesReadSoFar() - before, data + 64 * 1024) << "record " << record;
            if (record == 2 && written) {
                EXPECT_EQ(value.toString(), text);
            }
        }
        table.close();
    }
}

// A disk that fills up: the file-size limit makes writes come up short.
TEST(DbfShortWrite, AFullDiskIsReportedNotIgnored) {
    const QString path = testenv::root() + "/full.dbf";
    ASSERT_TRUE(DbfTable::create(path, {{"NAME", u'C', 200, 0}}));
    DbfTable table;
    ASSERT_TRUE(table.open(path));

    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    bool failed = false;
    for (int i = 0; i < 100 && !failed; ++i)
        failed = !table.appendRow({QStringLiteral("γραμμή %1").arg(i)});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(table.status(), DbfStatus::WriteFailed);
    EXPECT_FALSE(table.error().greek.isEmpty());
    const qint64 kept = table.recCount();
    table.close();
    ASSERT_TRUE(table.open(path)) << "the header never claims a record that was not written";
    EXPECT_EQ(table.recCount(), kept);
}

} // namespace
