// Damaged tables and memo files are refused with a message, never read past their end.
#include <QFile>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "common/TestEnv.h"
#include "platform/dbf/DbfTable.h"

namespace {

const DbfStructure kFields = {{"NAME", u'C', 20, 0}, {"CODE", u'N', 5, 0}, {"NOTES", u'M', 10, 0}};
constexpr int kHeaderLength = 32 + 3 * 32 + 1;

// A healthy three-record table with memos, in the given format.
QString makeTable(DbfFormat format) {
    const QString path = testenv::root() + "/damaged.dbf";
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
}

const MemoCase kMemoDamage[] = {
    {"DbtBlockBeyondFile", DbfFormat::DBase3,
     [](const QString& t, const QString&) { setMemoPointer(t, "999999"); }},
    {"FptBlockBeyondFile", DbfFormat::FoxPro,
     [](const QString& t, const QString&) { setMemoPointer(t, "999999"); }},
    {"PointerNotANumber", DbfFormat::FoxPro,
     [](const QString& t, const QString&) { setMemoPointer(t, "12ab"); }},
    {"FptLengthPastEnd", DbfFormat::FoxPro,
     [](const QString&, const QString& m) {
         patchFile(m, [](QByteArray& b) { qToBigEndian<quint32>(0x7FFFFFF0, b.data() + 512 + 4); });
     }},
    {"DbtWithoutEndMark", DbfFormat::DBase3,
     [](const QString& t, const QString& m) {
         setMemoPointer(t, "3"); // the last memo, whose end mark is cut off
         patchFile(m, [](QByteArray& b) { b.truncate(3 * 512 + 300); });
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DbfDamagedMemo, testing::ValuesIn(kMemoDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DbfDamagedMemoFile, MissingMemoFileIsRefused) {
    const QString path = makeTable(DbfFormat::FoxPro);
    ASSERT_TRUE(QFile::remove(DbfTable::memoPathFor(path, DbfFormat::FoxPro)));
    DbfTable table;
    EXPECT_FALSE(table.open(path));
    EXPECT_EQ(table.status(), DbfStatus::BadMemo);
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
