// What the update trusts of downloaded data: the archive choice, the signed
// manifest and the entries it unpacks.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "update/UpdatePackage.h"
#include "update/UpdateFixtures.h"

using namespace updatetest;

namespace {

// Gives every entry the same 100 and false, so the cases of a choice differ only in their names
// and the order of those names.
QList<FtpEntry> listing(const QStringList& names) {
    QList<FtpEntry> entries;
    for (const QString& name : names)
        entries << FtpEntry{name, 100, false};
    return entries;
}

// Opening with WriteOnly truncates, so writing a name again replaces the earlier bytes under the
// same path. The file closes when the function returns, which flushes the bytes before the caller
// reads the path.
QString writeTemp(const QString& name, const QByteArray& bytes) {
    const QString path = testenv::root() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(UpdatePackage, TakesTheHighestBuildOfExactlyThePrefixDigitsAndExtension) {
    struct Case {
        QStringList names;
        const char* prefix;
        const char* chosen; // nullptr: none
        int build;
    };
    // Builds compare as numbers, so 100 beats 99, and the extension matches in either case. "0120"
    // also reads as 120, and between equal builds the first one listed wins, as the two rows with
    // swapped order show. With an empty prefix the whole stem must be digits, which leaves out
    // "Setup.Zip". The ten-digit name is refused although 1234567890 would still fit a 32-bit int.
    const Case cases[] = {
        {{"Xy_118.Zip", "Xy_120.Zip", "Xy_119.Zip"}, "Xy_", "Xy_120.Zip", 120},
        {{"Xy_120.Zip", "Xy_0120.Zip"}, "Xy_", "Xy_120.Zip", 120},
        {{"Xy_0120.Zip", "Xy_120.Zip"}, "Xy_", "Xy_0120.Zip", 120},
        {{"Xy_99.Zip", "Xy_100.zip"}, "Xy_", "Xy_100.zip", 100},
        // Another edition's prefix that merely holds this one is not taken.
        {{"AXy_500.Zip", "Xy_120.Zip", "Xy_120_old.Zip", "Xy_12a.Zip"}, "Xy_", "Xy_120.Zip", 120},
        // A single name without a number is no update at all.
        {{"Xy_latest.Zip"}, "Xy_", nullptr, 0},
        {{"Setup.Zip", "121.Zip", "120.Zip"}, "", "121.Zip", 121},
        {{}, "", nullptr, 0},
        {{"Xy_1234567890.Zip"}, "Xy_", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        const auto choice = updatepackage::chooseArchive(listing(c.names), QString::fromLatin1(c.prefix),
                                                         QStringLiteral(".Zip"));
        // A wrong presence ends the whole test here, so later rows do not run; the trace above
        // names the row that failed.
        ASSERT_EQ(choice.has_value(), c.chosen != nullptr);
        if (choice) {
            EXPECT_EQ(choice->name, QString::fromLatin1(c.chosen));
            EXPECT_EQ(choice->build, c.build);
        }
    }
}

TEST(UpdatePackage, AnArchiveOpensOnlyWithItsSignedManifest) {
    SigningKey key;
    const QByteArray zip = makeZip(buildEntries(120));
    const QString archive = writeTemp(QStringLiteral("Xy_120.Zip"), zip);
    // Size and digest are taken from the very bytes just written, so this first check succeeds and
    // each refusal below comes from the one thing its row changes.
    updatepackage::Manifest manifest{QStringLiteral("Xy_120.Zip"), 120, zip.size(),
                                     signaturecheck::sha256OfFile(archive)};
    const QByteArray text = updatepackage::writeManifest(manifest);
    QString reason;
    EXPECT_TRUE(updatepackage::verifyArchive(archive, text, key.sign(text), key.publicPem(),
                                             QStringLiteral("Xy_120.Zip"), 120, &reason))
        << reason.toStdString();

    struct Case {
        const char* what;
        QByteArray manifest;
        QByteArray signature;
        QByteArray publicKey;
        int build;
    };
    QByteArray otherBuild = text;
    // Serves two rows: with the signature of the old text the signature no longer fits, and with a
    // fresh signature only the build differs from the expected 120. If the written manifest no
    // longer held "build 120", nothing would be replaced and both rows would verify, failing the
    // test.
    otherBuild.replace("build 120", "build 121");
    const Case cases[] = {
        {"a signature of another key", text, SigningKey().sign(text), key.publicPem(), 120},
        {"a manifest changed after signing", otherBuild, key.sign(text), key.publicPem(), 120},
        {"no trusted key set", text, key.sign(text), QByteArray(), 120},
        {"an unreadable key", text, key.sign(text), "-----BEGIN PUBLIC KEY-----\nAAAA\n", 120},
        {"no signature", text, QByteArray(), key.publicPem(), 120},
        {"a manifest of another build", otherBuild, key.sign(otherBuild), key.publicPem(), 120},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(updatepackage::verifyArchive(archive, c.manifest, c.signature, c.publicKey,
                                                  QStringLiteral("Xy_120.Zip"), c.build, &reason))
            << c.what;

    // One byte of the archive changed: the digest no longer matches.
    QByteArray tampered = zip;
    // Flipping one bit keeps the length, so the size in the manifest still matches and only the
    // digest can reveal the change. The file is then rewritten under the same name, so the path in
    // archive now leads to the changed bytes.
    tampered[100] = char(tampered[100] ^ 1);
    writeTemp(QStringLiteral("Xy_120.Zip"), tampered);
    EXPECT_FALSE(updatepackage::verifyArchive(archive, text, key.sign(text), key.publicPem(),
                                              QStringLiteral("Xy_120.Zip"), 120, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("SHA-256"))) << reason.toStdString();

    // The last two texts carry a full-length digest, so what is left to refuse is the foreign
    // header in one and the unknown "extra" line in the other.
    for (const char* bad : {"", "Tolvarin update manifest 1\nfile ../x\nbuild 1\nsize 1\nsha256 00\n",
                            "other header\nfile a\nbuild 1\nsize 1\nsha256 " "0000000000000000000000000000000000000000000000000000000000000000\n",
                            "Tolvarin update manifest 1\nfile a\nbuild 1\nsize 1\nextra x\nsha256 "
                            "0000000000000000000000000000000000000000000000000000000000000000\n"})
        EXPECT_FALSE(updatepackage::parseManifest(bad).has_value()) << bad;
}

TEST(UpdatePackage, UnpacksPlainFilesAndFoldersAndRefusesTheRest) {
    const QString staging = testenv::root() + QStringLiteral("/staging");
    // "schema/" has an entry of its own, but "schema/sqlite" has none, so unpacking must create
    // that parent folder itself.
    const QList<ZipEntry> good = buildEntries(120) + QList<ZipEntry>{
        {QStringLiteral("schema/"), {}, S_IFDIR | 0755},
        {QStringLiteral("schema/sqlite/0009.sql"), "CREATE TABLE A (x INTEGER);"},
    };
    QString reason;
    ASSERT_TRUE(updatepackage::unpack(writeTemp(QStringLiteral("good.zip"), makeZip(good)), staging, &reason))
        << reason.toStdString();
    EXPECT_EQ(readFile(staging + QStringLiteral("/schema/sqlite/0009.sql")), "CREATE TABLE A (x INTEGER);");
    // The execute bit comes from the mode stored with each entry: 0755 for the program, the
    // default 0644 for Install.Ver. Starting the staged program below depends on it.
    EXPECT_TRUE(QFileInfo(staging + QStringLiteral("/tolvarin")).isExecutable());
    EXPECT_FALSE(QFileInfo(staging + QStringLiteral("/Install.Ver")).isExecutable());
    EXPECT_TRUE(updatepackage::stagedBuildComplete(staging, QStringLiteral("tolvarin"), &reason));
    EXPECT_EQ(startProgram(staging), QStringLiteral("build 120"));
    EXPECT_FALSE(updatepackage::stagedBuildComplete(staging, QStringLiteral("missing"), &reason));

    struct Case {
        ZipEntry entry;
    };
    // "sub/../../x" enters sub, returns to the target and then climbs above it, so like "../x" it
    // would land beside the target folder, where the loop looks for a stray x. For the link, the
    // entry's bytes are the path it points to.
    const Case cases[] = {
        {{QStringLiteral("../x"), "outside"}},
        {{QStringLiteral("/etc/x"), "absolute"}},
        {{QStringLiteral("sub/../../x"), "outside"}},
        {{QStringLiteral("link"), "/etc/passwd", S_IFLNK | 0777}},
        {{QStringLiteral("name with blank"), "x"}},
        {{QStringLiteral("dollar$"), "x"}},
        {{QStringLiteral("ελληνικά"), "x"}},
        {{QStringLiteral("back\\slash"), "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.name.toStdString());
        const QString target = testenv::root() + QStringLiteral("/refused");
        // Clears what an earlier row may have left, so a program file found afterwards can only
        // come from this row.
        QDir(target).removeRecursively();
        // The bad entry comes last, after the three good ones of the build. The program file can
        // therefore be absent only if all entries are checked before the first is written.
        EXPECT_FALSE(updatepackage::unpack(
            writeTemp(QStringLiteral("bad.zip"), makeZip(buildEntries(121) + QList<ZipEntry>{c.entry})), target,
            &reason));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/tolvarin"))) << "nothing is unpacked";
        EXPECT_FALSE(QFileInfo::exists(testenv::root() + QStringLiteral("/x")));
    }
    // The zip library's errors are failures: no archive at all, one cut short,
    // one whose stored bytes no longer match their CRC.
    const QByteArray whole = makeZip(buildEntries(122));
    QByteArray changed = whole;
    const qsizetype stored = changed.indexOf("library of build");
    ASSERT_GE(stored, 0);
    // Changing the case of one letter keeps all lengths and offsets valid, so the archive still
    // opens and only the CRC of that entry is wrong. The search above finds the text only while
    // the entry is stored uncompressed, hence the assertion.
    changed[stored] = 'L';
    for (const QByteArray& broken : {QByteArray("not a zip"), whole.left(whole.size() / 2), changed}) {
        const QString target = testenv::root() + QStringLiteral("/broken");
        QDir(target).removeRecursively();
        // Emptied so that a text found after the call was set by this failure and not by an
        // earlier one.
        reason.clear();
        EXPECT_FALSE(updatepackage::unpack(writeTemp(QStringLiteral("broken.zip"), broken), target, &reason));
        EXPECT_FALSE(reason.isEmpty());
    }
    // More entries than any build has: refused before a file is made.
    QList<ZipEntry> many = buildEntries(123);
    // Counting from the three build entries through kMaxEntries itself gives one entry too many:
    // with a limit of 5000, f3 to f5000 and the three make 5001.
    for (qsizetype i = many.size(); i <= updatepackage::kMaxEntries; ++i)
        many << ZipEntry{QStringLiteral("f%1").arg(i), "x"};
    const QString crowded = testenv::root() + QStringLiteral("/crowded");
    EXPECT_FALSE(updatepackage::unpack(writeTemp(QStringLiteral("many.zip"), makeZip(many)), crowded, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("more than 5000 entries"))) << reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(crowded));
    for (const char* name : {"a", "A-1.2_b", "tolvarin_greek_upper.so"})
        EXPECT_TRUE(updatepackage::safeName(QString::fromLatin1(name))) << name;
    // A slash is refused, so this check suits one part of a path at a time;
    // "schema/sqlite/0009.sql" would fail it as a whole, though it unpacks above.
    for (const char* name : {"", ".", "..", "a/b", "a b", "a;b", "a\nb"})
        EXPECT_FALSE(updatepackage::safeName(QString::fromLatin1(name))) << name;
}
