// The FTP session's listing parsers and its paths (the transfers themselves
// are tested through the program's FTP client against a real server).
#include <gtest/gtest.h>

#include "platform/ftp/FtpSession.h"

TEST(FtpSession, ReadsListingLinesOfEveryForm) {
    // One row is one line for one parser: mlsd picks parseMlsdLine() over parseListLine(). The
    // last two fields are compared only where a name is given.
    struct Case {
        const char* line;
        bool mlsd;
        const char* name; // nullptr: no entry
        qint64 size;
        bool directory;
    };
    // Names keep their letter case and inner double blanks. Links and the cdir and pdir entries
    // give nothing. A directory has size 0 unless the line itself states one, as the 4096 of the
    // Unix form. The largest size accepted here is 2^40 (1099511627776), while 2^41 + 1
    // (2199023255553) is refused.
    const Case cases[] = {
        {"type=file;size=5000;modify=20260101; Xy_120.Zip", true, "Xy_120.Zip", 5000, false},
        {"Type=dir;Modify=20260101; sub folder", true, "sub folder", 0, true},
        {"type=cdir; .", true, nullptr, 0, false},
        {"type=pdir; ..", true, nullptr, 0, false},
        {"-rw-r--r--   1 ftp ftp        5000 Jan 02 10:00 Xy_120.Zip", false, "Xy_120.Zip", 5000, false},
        {"-rw-r--r--   1 ftp ftp          12 Jan 02  2025 two  blanks.txt", false, "two  blanks.txt", 12, false},
        {"drwxr-xr-x   2 ftp ftp        4096 Jan 02 10:00 Download", false, "Download", 4096, true},
        {"lrwxrwxrwx   1 ftp ftp          10 Jan 02 10:00 link -> target", false, nullptr, 0, false},
        {"01-02-26  10:00AM                 5000 Xy_120.Zip", false, "Xy_120.Zip", 5000, false},
        {"01-02-2026  10:00PM       <DIR>          Download", false, "Download", 0, true},
        {"total 8", false, nullptr, 0, false},
        // A size no file has is no entry: negative, not a number, or past any disk.
        {"type=file;size=-1234; minus.zip", true, nullptr, 0, false},
        {"type=file;size=12ab; letters.zip", true, nullptr, 0, false},
        {"type=file;size=99999999999999999999; overflow.zip", true, nullptr, 0, false},
        {"type=file;size=2199023255553; past.zip", true, nullptr, 0, false},
        {"type=file;size=1099511627776; at.zip", true, "at.zip", qint64(1) << 40, false},
        {"-rw-r--r--   1 ftp ftp 99999999999999999999 Jan 02 10:00 overflow.zip", false, nullptr, 0, false},
        {"01-02-26  10:00AM   99999999999999999999 overflow.zip", false, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        const std::optional<FtpEntry> entry =
            c.mlsd ? FtpSession::parseMlsdLine(line) : FtpSession::parseListLine(line);
        // An ASSERT, not an EXPECT: past this point a present entry means a present name, so
        // neither the entry nor c.name is read when it is missing.
        ASSERT_EQ(entry.has_value(), c.name != nullptr) << c.line;
        if (!entry)
            continue;
        EXPECT_EQ(entry->name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(entry->size, c.size) << c.line;
        EXPECT_EQ(entry->directory, c.directory) << c.line;
    }
}

TEST(FtpSession, PathsAreAbsoluteAndNeverCarryAnotherCommand) {
    // An empty login is enough, since absolutePath() is expected to work without a connection.
    FtpSession session(FtpLogin{});
    EXPECT_EQ(session.absolutePath(QStringLiteral("Download/a.Zip")), QStringLiteral("/Download/a.Zip"));
    // The dot is dropped, the double dot takes "b" away with it and the trailing slash goes, which
    // leaves /a/c.
    EXPECT_EQ(session.absolutePath(QStringLiteral("/a/./b/../c/")), QStringLiteral("/a/c"));
    // A double dot at the root has nothing to remove, so both are dropped and the path stays
    // inside the root.
    EXPECT_EQ(session.absolutePath(QStringLiteral("../../x")), QStringLiteral("/x"));
    EXPECT_EQ(session.absolutePath(QString()), QStringLiteral("/"));
    // A line end finishes an FTP command, so the first path would send "DELE b" as a command of
    // its own. The refusal is an empty string, which can't be confused with the "/" that an empty
    // path gives.
    for (const char* bad : {"a\r\nDELE b", "a\nb", "a\rb"})
        EXPECT_EQ(session.absolutePath(QString::fromLatin1(bad)), QString()) << bad;
    EXPECT_EQ(session.absolutePath(QStringLiteral("nul") + QChar(0)), QString());
    // Nothing is tried without a server.
    EXPECT_FALSE(session.connect());
    EXPECT_FALSE(session.isConnected());
}
