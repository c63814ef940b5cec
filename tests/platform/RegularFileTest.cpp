// Only regular files are read: whatever else stands in a file's place (a
// FIFO, a folder) is refused without waiting, and a file past its reader's
// bound is refused unread.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/TestEnv.h"
#include "platform/files/RegularFile.h"

namespace {

TEST(RegularFile, OnlyARegularFileWithinItsBoundIsRead)
{
    // The files made below sit side by side in this root, and each case names one of them. "none"
    // is never made, which gives the Missing case.
    const QString root = testenv::root();
    {
        // The inner scope destroys the QFile, which flushes and closes it, so all twelve bytes are
        // written before the first read.
        QFile file(root + QStringLiteral("/plain.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("twelve bytes");
    }
    // Nothing ever opens the FIFO for writing, so a plain blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/folder")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/fifo"), root + QStringLiteral("/link-to-fifo")));
    // The bound is inclusive: twelve bytes pass a limit of 12 and are TooLarge at 11.
    const struct {
        const char* name;
        qint64 limit;
        regularfile::Refusal refusal;
    } cases[] = {
        {"plain.txt", 12, regularfile::Refusal::None},    {"plain.txt", 11, regularfile::Refusal::TooLarge},
        {"fifo", 100, regularfile::Refusal::NotRegular},  {"link-to-fifo", 100, regularfile::Refusal::NotRegular},
        {"folder", 100, regularfile::Refusal::NotRegular}, {"none", 100, regularfile::Refusal::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + QLatin1Char('/') + QLatin1String(c.name);
        const regularfile::Contents read = regularfile::read(path, c.limit);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.data, c.refusal == regularfile::Refusal::None ? QByteArray("twelve bytes") : QByteArray());
        // isRegular takes no limit, so plain.txt counts as regular even in the case that refuses
        // it as TooLarge.
        EXPECT_EQ(regularfile::isRegular(path), QLatin1String(c.name) == QLatin1String("plain.txt"));
        if (c.refusal != regularfile::Refusal::None) {
            EXPECT_TRUE(regularfile::refusalTexts(path, c.refusal).value(0).contains(path));
        }
    }
}

} // namespace
