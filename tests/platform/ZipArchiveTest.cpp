/*
 * Takes real archives through ZipArchive in the test root and judges it by the files found on disk
 * afterwards as well as by its return codes. Most archives are built by ZipArchive itself with
 * create, addFiles and close; where a test needs a hostile entry name or one encrypted entry among
 * plain ones, libzip is called directly. A ZipArchive object then opens the finished archive and
 * extracts below basePath, with password, limits and path handling set before extract is called.
 * The failure tests also look at the target folder, because an error code alone would not show a
 * half-written extraction.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zip.h>

#include "common/TestEnv.h"
#include "platform/zip/ZipArchive.h"

namespace {

// The assertion ends this helper, not the test that called it: a failed open is recorded and the
// test goes on. The data reaches the disk when the QFile goes out of scope, before the caller
// packs it.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A file that cannot be opened reads as empty, so comparing the result with non-empty text also
// proves that the file is there.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ZipArchive, EncryptedRoundTripByMasks)
{
    const QString source = testenv::root() + QStringLiteral("/src");
    const QString out = testenv::root() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/sub")));
    // The marker is plain ASCII, so it could be found byte for byte in an archive that stored it
    // readable.
    const QByteArray patient("ΠΑΠΑΔΟΠΟΥΛΟΣ plain-text-marker " + QByteArray(5000, 'x'));
    writeFile(source + QStringLiteral("/ASTHEN.Dbf"), patient);
    writeFile(source + QStringLiteral("/ASTHEN.Fpt"), "memo");
    writeFile(source + QStringLiteral("/notes.txt"), "not wanted");
    // Its name fits *.Dbf, so it would turn up in the entry list if the mask reached into
    // subfolders.
    writeFile(source + QStringLiteral("/sub/deep.Dbf"), "not without subfolders");

    const QString archive = testenv::root() + QStringLiteral("/data.Zip");
    ZipArchive zip;
    // Set before addFiles, and not ASCII, so the password has to be encoded the same way when
    // packing and when reading.
    zip.password = QStringLiteral("κωδικός-1");
    ASSERT_EQ(zip.create(archive, QStringLiteral("σχόλιο")), 0);
    // Two masks in one string, parted by a bar with blanks around it, each with its own folder.
    ASSERT_EQ(zip.addFiles(source + QStringLiteral("/*.Dbf | ") + source + QStringLiteral("/*.Fpt")), 0);
    ASSERT_EQ(zip.close(), 0);
    EXPECT_FALSE(readFile(archive).contains("plain-text-marker")) << "the entries are encrypted";

    ZipArchive reader;
    ASSERT_EQ(reader.open(archive), 0);
    QStringList names = reader.entryNames();
    // Sorted because the order of the entries in the archive is not what is tested.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("ASTHEN.Dbf"), QStringLiteral("ASTHEN.Fpt")}));
    reader.basePath = out;
    reader.password = QStringLiteral("wrong");
    // The same reader then succeeds with the right password, so a failed attempt must leave the
    // archive open and usable.
    EXPECT_EQ(reader.extract(), ZipArchive::WrongPassword);
    reader.password = QStringLiteral("κωδικός-1");
    ASSERT_EQ(reader.extract(QStringLiteral("*.Dbf")), 0);
    EXPECT_EQ(readFile(out + QStringLiteral("/ASTHEN.Dbf")), patient);
    // Absent for two reasons: the mask passes over it, and the attempt with the wrong password
    // left nothing behind.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/ASTHEN.Fpt")));
}

TEST(ZipArchive, FailuresAreReportedAsFailures)
{
    const QString existing = testenv::root() + QStringLiteral("/old.Zip");
    writeFile(existing, "older archive");
    ZipArchive zip;
    // An existing file is refused before anything is written to it; its text is compared on the
    // next line.
    EXPECT_EQ(zip.create(existing), ZipArchive::Exists);
    EXPECT_EQ(readFile(existing), QByteArray("older archive"));
    EXPECT_EQ(zip.create(testenv::root() + QStringLiteral("/missing/new.Zip")), ZipArchive::OpenFailed);
    // The same object is used again after two failed creates, so a failure must not block a later
    // one.
    ASSERT_EQ(zip.create(testenv::root() + QStringLiteral("/new.Zip")), 0);
    EXPECT_EQ(zip.addFiles(testenv::root() + QStringLiteral("/*.nothing")), ZipArchive::NoMatch);
    EXPECT_EQ(zip.lastError(), ZipArchive::NoMatch);
}

TEST(ZipArchive, EntriesThatLeaveTheTargetFolderAreRefused)
{
    // A subfolder is fine, leaving the target is not. "a/../../x" goes one down and two up, ending
    // one level above the target. A drive letter and a backslash are refused as well, although
    // Linux takes both as ordinary characters of a name.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"a.sql", true},      {"sub/0001.sql", true}, {"../evil.sql", false},
                 {"/etc/evil", false}, {"a/../../x", false},   {"C:/evil", false},
                 {"..\\evil", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZipArchive::safeEntryName(QLatin1String(c.name)), c.safe) << c.name;

    // An archive holding one such entry extracts nothing at all.
    const QString archive = testenv::root() + QStringLiteral("/evil.Zip");
    int error = 0;
    // Made with libzip so that the name "../evil.sql" gets into the archive as written.
    zip_t* raw = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    ASSERT_NE(raw, nullptr);
    for (const char* name : {"good.sql", "../evil.sql"}) {
        // 9 is the length of the text without its terminator. The last 0 tells libzip not to free
        // the buffer, which has to stay valid until zip_close reads it; a string literal does.
        zip_source_t* data = zip_source_buffer(raw, "SELECT 1;", 9, 0);
        ASSERT_GE(zip_file_add(raw, name, data, 0), 0);
    }
    ASSERT_EQ(zip_close(raw), 0);
    // Two levels deep, so that "../evil.sql" would land in target, still inside the test root,
    // where the last check looks for it.
    const QString out = testenv::root() + QStringLiteral("/target/inner");
    ASSERT_TRUE(QDir().mkpath(out));
    ZipArchive zip;
    ASSERT_EQ(zip.open(archive), 0);
    zip.basePath = out;
    EXPECT_EQ(zip.extract(), ZipArchive::UnsafeEntry);
    // The good entry comes first in the archive, so its absence shows that one bad name stops the
    // whole extraction.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/good.sql")));
    EXPECT_FALSE(QFile::exists(testenv::root() + QStringLiteral("/target/evil.sql")));
}

// An archive that would write far more than it holds (a zip bomb) stops as it
// writes, whatever sizes it states, and leaves nothing behind.
TEST(ZipArchive, ExtractionStopsAtTheSizeAndRatioLimits)
{
    const QString source = testenv::root() + QStringLiteral("/src");
    ASSERT_TRUE(QDir().mkpath(source));
    writeFile(source + QStringLiteral("/zeros.bin"), QByteArray(4 << 20, '\0')); // packs to a few KB
    QByteArray noise(1 << 20, Qt::Uninitialized);
    // Computed, not random, so the file and its packed size are the same on each run.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((quint32(i) * 7919u + quint32(i >> 7) * 104729u) & 0xff);
    writeFile(source + QStringLiteral("/noise.bin"), noise);
    // Zeros with a little random noise: a ratio between the bound and twice it.
    QByteArray random(8 << 10, Qt::Uninitialized);
    // The fixed seed keeps the packed size, and with it the ratio, from changing between runs. The
    // count is in 32-bit words: 8192 / 4 = 2048.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    const QByteArray between = QByteArray(4 << 20, '\0') + random;
    writeFile(source + QStringLiteral("/between.bin"), between);
    // One archive per file, so each ratio is that of a single content.
    for (const char* name : {"zeros.bin", "noise.bin", "between.bin"}) {
        ZipArchive zip;
        ASSERT_EQ(zip.create(testenv::root() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".zip")), 0);
        ASSERT_EQ(zip.addFiles(source + QLatin1Char('/') + QLatin1String(name)), 0);
        ASSERT_EQ(zip.close(), 0);
    }
    struct Case {
        const char* archive;
        qint64 total, allowance;
        int expected;
    };
    // The size of the whole archive file, headers included. The two assertions below check the
    // fixture itself: if it left the range between the bound and twice the bound, its case would
    // no longer catch a limit that is off by a factor of two.
    const qint64 betweenPacked = QFileInfo(testenv::root() + QStringLiteral("/between.bin.zip")).size();
    ASSERT_GT(between.size(), ZipArchive::MaxRatio * betweenPacked);
    ASSERT_LT(between.size(), 2 * ZipArchive::MaxRatio * betweenPacked);
    // The ratio counts only beyond the allowance: 4 MiB of zeros fail with 1 MiB allowed and pass
    // with 8 MiB. The total holds regardless of ratio: 1 MiB of noise fails against 512 KiB. In
    // the last case the noise exceeds its 64 KiB allowance and still passes, because its ratio is
    // ordinary.
    const Case cases[] = {
        {"zeros.bin.zip", qint64(1) << 30, 1 << 20, ZipArchive::TooLarge}, // ratio far above the bound
        {"between.bin.zip", qint64(1) << 30, 1 << 20, ZipArchive::TooLarge}, // above the bound, not twice it
        {"zeros.bin.zip", qint64(1) << 30, 8 << 20, 0},                    // within the allowance
        {"noise.bin.zip", 1 << 19, 1 << 19, ZipArchive::TooLarge},         // above the total
        {"noise.bin.zip", qint64(1) << 30, 1 << 16, 0},                    // a plain archive
    };
    for (const Case& c : cases) {
        const QString out = testenv::root() + QStringLiteral("/out");
        // Emptied for each case, or the files of a successful case would be taken for leftovers of
        // a failed one.
        QDir(out).removeRecursively();
        ZipArchive zip;
        zip.basePath = out;
        zip.extractLimit = c.total;
        zip.ratioAllowance = c.allowance;
        ASSERT_EQ(zip.open(testenv::root() + QLatin1Char('/') + QLatin1String(c.archive)), 0);
        EXPECT_EQ(zip.extract(), c.expected) << c.archive << " " << c.allowance;
        if (c.expected != 0) {
            EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << c.archive;
        }
    }
}

// An extraction that fails on a later entry (here one that needs a password)
// leaves nothing of its own: no file of the earlier entries, no folder it
// made, a file that was there before unchanged.
TEST(ZipArchive, AFailedExtractionRemovesWhatItWrote)
{
    const QString archive = testenv::root() + QStringLiteral("/later.Zip");
    int error = 0;
    zip_t* raw = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    ASSERT_NE(raw, nullptr);
    // The order matters: the locked entry is last, so the two before it can be written before the
    // failure.
    for (const char* name : {"kept.txt", "sub/deeper/new.txt", "sub/locked.txt"}) {
        zip_source_t* data = zip_source_buffer(raw, "new text", 8, 0);
        const zip_int64_t index = zip_file_add(raw, name, data, 0);
        ASSERT_GE(index, 0);
        if (QByteArray(name) == "sub/locked.txt") {
            ASSERT_EQ(zip_file_set_encryption(raw, zip_uint64_t(index), ZIP_EM_AES_256, "secret"), 0);
        }
    }
    ASSERT_EQ(zip_close(raw), 0);
    const QString out = testenv::root() + QStringLiteral("/extracted");
    ASSERT_TRUE(QDir().mkpath(out));
    // Same name as the first entry, so the failed run has something to put back.
    writeFile(out + QStringLiteral("/kept.txt"), "there before");

    ZipArchive zip;
    ASSERT_EQ(zip.open(archive), 0);
    zip.basePath = out;
    zip.preservePaths = true;
    EXPECT_EQ(zip.extract(), ZipArchive::WrongPassword);
    EXPECT_EQ(readFile(out + QStringLiteral("/kept.txt")), QByteArray("there before"));
    // Hidden names are listed too, so a temporary file with a leading dot would show.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kept.txt")});

    // The same open archive is extracted again, now replacing the file the failed run had to keep.
    zip.password = QStringLiteral("secret");
    ASSERT_EQ(zip.extract(), 0);
    EXPECT_EQ(readFile(out + QStringLiteral("/kept.txt")), QByteArray("new text"));
    EXPECT_EQ(readFile(out + QStringLiteral("/sub/deeper/new.txt")), QByteArray("new text"));
    EXPECT_EQ(readFile(out + QStringLiteral("/sub/locked.txt")), QByteArray("new text"));
    EXPECT_EQ(QDir(out + QStringLiteral("/sub")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("locked.txt")});
}
