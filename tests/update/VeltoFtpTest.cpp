// The FTP client against a real FTP server on 127.0.0.1 (pyftpdlib), over
// explicit TLS with the test certificate trusted through the FTP setting.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "dialogs/ProgressBars.h"
#include "fixtures/FakeFtpServer.h"
#include "update/VeltoFtp.h"

namespace {

// Runs the FTP client through real transfers and compares what it reports with what can be seen
// from outside: the files under the server's root, the local folder, the server's log of commands
// and the message boxes shown. A test starts a server, then takes a logged-in client from the
// fixture or builds one itself when the log-in is the subject. The break flag and the certificate
// setting are global, so they are set again before a test body runs. Expected boxes are queued
// before the call that opens them, because that call does not return until its box is answered.
QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

QByteArray readLocal(const QString& path) {
    // The marker for a file that cannot be opened keeps it apart from an empty file, which matters
    // for the transfer of 0 bytes: an absent download would otherwise compare equal to it.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT leaves this helper but not the test that called it, which goes on. The bytes are
// flushed when the QFile is destroyed at the return, so a transfer started afterwards reads the
// complete file.
void writeLocal(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// GoogleTest builds a new fixture object for each test, so the bar and the step number start
// fresh; the globals set in SetUp do not.
class VeltoFtpTest : public testing::Test {
protected:
    void SetUp() override {
        // The break test lowers this flag from its callbacks, and a global outlives the test that
        // changed it.
        GLCONTINUE = true;
        m_local = testenv::root() + QStringLiteral("/local/");
        QDir().mkpath(m_local);
        // Has to be in place before a client connects over TLS. It is written for each test since
        // the TLS test empties it near its end.
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(FTP_CA_FILE_VALUE), FakeFtpServer::certificateFile());
    }

    // The caller owns the server and should declare it before the client, so that the client is
    // destroyed first. EXPECT is used because ASSERT needs a function that returns void; a server
    // that failed to start is therefore still handed back.
    std::unique_ptr<FakeFtpServer> start(FakeFtpServer::Options options = {}) {
        auto server = std::make_unique<FakeFtpServer>(testenv::root() + QStringLiteral("/ftp"), options);
        EXPECT_TRUE(server->running()) << server->errors().toStdString();
        return server;
    }
    // A connected client with a progress bar that records the steps.
    std::unique_ptr<VELTOFTP> connect(const FakeFtpServer& server) {
        auto ftp = std::make_unique<VELTOFTP>(nullptr, server.port(), true, &m_bar);
        // The blanks around the address are deliberate: the client has to cope with an address
        // typed with spaces.
        EXPECT_TRUE(ftp->FTPCONNECT(QStringLiteral(" 127.0.0.1 "), server.options().user,
                                    server.options().password, false));
        // Hooked up after the log-in. It keeps the latest step number, not a count of calls, and
        // captures the fixture, which outlives a client held in the test body.
        ftp->afterStep = [this](int step) { m_steps = step; };
        return ftp;
    }

    // Ends with a slash, so file names are appended to it directly.
    QString m_local;
    // The client gets a pointer to this bar, so it must live longer than the client.
    VELTOPROGRESSBAR m_bar;
    // Tests set it to 0 before a transfer; otherwise the number left by the one before could
    // satisfy the check.
    int m_steps = 0;
};

TEST_F(VeltoFtpTest, TransfersArriveByteForByteInChunksOf2500) {
    struct Case {
        int size;
        int steps; // chunks of 2500 and the last, shorter (possibly empty) one
    };
    // The sizes sit around the chunk limit: 2499 fits in one short chunk, 2500 fills one and needs
    // a second, empty one to show the end, and 7777 is three full chunks (7500) plus 277 bytes.
    const Case cases[] = {{5000, 3}, {0, 1}, {2499, 1}, {2500, 2}, {7777, 4}};
    auto server = start();
    auto ftp = connect(*server);
    ASSERT_TRUE(ftp->FTPCREATEDIR(QStringLiteral("/in")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes = randomBytes(c.size);
        const QString name = QStringLiteral("f%1.bin").arg(c.size);
        writeLocal(m_local + name, bytes);

        m_steps = 0;
        ASSERT_TRUE(ftp->FTPUPLOADFILE(name, QStringLiteral("/in"), m_local))
            << ftp->GETERRORINFO().toStdString();
        // The server's read takes a path relative to its root, without the leading slash that the
        // client's folder has.
        EXPECT_EQ(server->read(QStringLiteral("in/") + name), bytes);
        EXPECT_EQ(m_steps, c.steps);

        // The source is removed so that the comparison below can succeed only with bytes that came
        // back from the server.
        QFile::remove(m_local + name);
        m_steps = 0;
        // The folder has a closing slash here and none in the upload; both forms must lead to the
        // same place.
        ASSERT_TRUE(ftp->FTPDOWNLOADFILE(name, QStringLiteral("/in/"), m_local));
        EXPECT_EQ(readLocal(m_local + name), bytes);
        EXPECT_EQ(m_steps, c.steps);
        // Integer division gives the full chunks and the 1 is the closing one: 7777 / 2500 + 1 =
        // 4, and 2500 / 2500 + 1 = 2, the same numbers as the steps.
        EXPECT_EQ(m_bar.NTOTAL, c.size / 2500 + 1);
        EXPECT_EQ(m_bar.value(), m_bar.maximum()) << "the bar ends full";

        QByteArray text;
        ASSERT_TRUE(ftp->FTPDOWNLOADFILE_TOVARIABLE(name, QStringLiteral("/in"), text));
        EXPECT_EQ(text, bytes);
        m_steps = 0;
        // The last argument is the name on the server, so the copy lands beside the first upload
        // and does not replace it.
        ASSERT_TRUE(ftp->FTPUPLOADFILE_FROMVARIABLE(name, QStringLiteral("/in"), bytes,
                                                    QStringLiteral("copy-") + name));
        EXPECT_EQ(server->read(QStringLiteral("in/copy-") + name), bytes);
        EXPECT_EQ(m_steps, 1) << "a text goes in one write";
    }
    // The loop left this file in the local folder, so this download has to write over an existing
    // one.
    EXPECT_EQ(ftp->FTPDOWNLOADFILE(QStringLiteral("f5000.bin"), QStringLiteral("/in"), m_local), true);
    EXPECT_TRUE(ftp->FTPDISCONNECT());
    EXPECT_FALSE(ftp->LCONNECTED);
    for (const QString& line : server->commands())
        EXPECT_FALSE(line.contains(server->options().password)) << line.toStdString();
}

TEST_F(VeltoFtpTest, ABreakStopsBeforeTheNextChunkAndKeepsWhatArrived) {
    // A busy server reads an upload's bytes late: a client that hangs up
    // before the server confirmed the transfer loses them.
    FakeFtpServer::Options options;
    // The delay makes the upload check below depend on waiting for the server's confirmation; with
    // a quick server the bytes might be there by luck.
    options.slowUploadsMs = 300;
    auto server = start(options);
    // 12000 bytes are four full chunks and one of 2000, so a break after the first or the second
    // leaves plenty untransferred.
    const QByteArray bytes = randomBytes(12000);
    server->put(QStringLiteral("Download/big.bin"), bytes);
    auto ftp = connect(*server);
    // The user presses Break while the second chunk is being shown.
    ftp->afterStep = [](int step) {
        // The step is reported after its chunk was written, so lowering the flag at step 2 keeps 2
        // * 2500 = 5000 bytes and the third chunk is never written.
        if (step == 2)
            GLCONTINUE = false;
    };
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE(QStringLiteral("big.bin"), QStringLiteral("/Download"), m_local));
    EXPECT_FALSE(GLCONTINUE) << "the caller tells a break from a failure by the flag";
    EXPECT_EQ(readLocal(m_local + QStringLiteral("big.bin")), bytes.left(5000));
    EXPECT_EQ(testenv::shownModals(), QStringList()) << "a break shows no box";

    // The connection serves the next transfer, which starts with the flag set again.
    ftp->afterStep = nullptr;
    // The test does not raise the flag itself: the transfer must do so at its start, or it would
    // break off at once.
    EXPECT_TRUE(ftp->FTPDOWNLOADFILE(QStringLiteral("big.bin"), QStringLiteral("/Download"), m_local));
    EXPECT_TRUE(GLCONTINUE);
    EXPECT_EQ(readLocal(m_local + QStringLiteral("big.bin")), bytes);

    // An upload broken off after its first chunk has that chunk on the server,
    // confirmed, when the call returns; the session goes on without a new log-in.
    const auto logins = [&] { return server->commands().filter(QStringLiteral("USER ")).size(); };
    const qsizetype loginsBefore = logins();
    writeLocal(m_local + QStringLiteral("up.bin"), bytes);
    // Lowers the flag at whatever step comes first, which leaves one chunk of 2500 bytes sent.
    ftp->afterStep = [](int) { GLCONTINUE = false; };
    EXPECT_FALSE(ftp->FTPUPLOADFILE(QStringLiteral("up.bin"), QStringLiteral("/Download"), m_local));
    EXPECT_FALSE(GLCONTINUE);
    // A break is reported with libcurl's code for a transfer ended by a callback, which together
    // with the lowered flag tells it from a network error.
    EXPECT_EQ(ftp->Error, CURLE_ABORTED_BY_CALLBACK);
    // Read at once, without waiting: with the server's delay the bytes are there only if the call
    // itself waited for the confirmation.
    EXPECT_EQ(server->read(QStringLiteral("Download/up.bin")), bytes.left(2500));
    EXPECT_EQ(testenv::shownModals(), QStringList());

    ftp->afterStep = nullptr;
    // The whole file must replace the 2500 bytes left by the break; appending to them would give
    // 14500.
    EXPECT_TRUE(ftp->FTPUPLOADFILE(QStringLiteral("up.bin"), QStringLiteral("/Download"), m_local));
    EXPECT_EQ(server->read(QStringLiteral("Download/up.bin")), bytes);
    EXPECT_EQ(logins(), loginsBefore);
}

TEST_F(VeltoFtpTest, CreatesEveryLevelOfAPathAndStopsAtTheFirstRefusal) {
    FakeFtpServer::Options options;
    options.readOnly = {QStringLiteral("locked")};
    auto server = start(options);
    auto ftp = connect(*server);
    // The second path repeats three existing levels and adds one, so a level that is already there
    // must not count as a failure. The third needs trimming, and the empty one succeeds without
    // creating anything.
    for (const QString& path : {QStringLiteral("a/b/c"), QStringLiteral("/a/b/c/d/"), QStringLiteral("  /x/y  "),
                                QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(ftp->FTPCREATEDIR(path));
        const QString relative = path.trimmed();
        // For the empty path this checks the server's root itself. A leading slash gives a double
        // one in the local path, which the file system treats as one.
        EXPECT_TRUE(QFileInfo(server->root() + QLatin1Char('/') + relative).isDir());
        EXPECT_TRUE(ftp->FTPISDIRECTORYEXISTS(relative.isEmpty() ? QStringLiteral("/") : relative));
    }
    // The refusal comes at the level "inner", so nothing below it can be made and the call reports
    // failure for the path as a whole.
    EXPECT_FALSE(ftp->FTPCREATEDIR(QStringLiteral("/locked/inner/deeper")));
    EXPECT_FALSE(QFileInfo::exists(server->root() + QStringLiteral("/locked/inner")));
    EXPECT_TRUE(ftp->GETERRORINFO().startsWith(QStringLiteral("\r\nFtp Error #")));
    // A missing folder is a plain false, also when its parent is missing too.
    EXPECT_FALSE(ftp->FTPISDIRECTORYEXISTS(QStringLiteral("/no/such")));
}

TEST_F(VeltoFtpTest, AFolderThatCannotBeEnteredFailsTheTransfer) {
    auto server = start();
    // The file of the same name in the root is the bait: a client that ignored the failed change
    // of folder would fetch it and report success.
    server->put(QStringLiteral("same.bin"), "root copy");
    auto ftp = connect(*server);
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE(QStringLiteral("same.bin"), QStringLiteral("/missing"), m_local));
    EXPECT_FALSE(QFile::exists(m_local + QStringLiteral("same.bin"))) << "not taken from the current folder";
    EXPECT_FALSE(ftp->GETERRORINFO().isEmpty());

    writeLocal(m_local + QStringLiteral("up.bin"), "abc");
    // A failed upload shows a box, unlike the failed download above, so its answer is queued
    // first.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(ftp->FTPUPLOADFILE(QStringLiteral("up.bin"), QStringLiteral("/missing"), m_local));
    EXPECT_FALSE(QFile::exists(server->root() + QStringLiteral("/up.bin")));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("remote")));

    // The session's current folder is where it was before each call.
    EXPECT_TRUE(ftp->FTPDOWNLOADFILE(QStringLiteral("same.bin"), QString(), m_local));
    EXPECT_EQ(readLocal(m_local + QStringLiteral("same.bin")), "root copy");
}

TEST_F(VeltoFtpTest, AppendSendsAppeAndReportsARefusal) {
    FakeFtpServer::Options options;
    options.readOnly = {QStringLiteral("locked")};
    auto server = start(options);
    server->put(QStringLiteral("logs/day.txt"), "first;");
    server->put(QStringLiteral("locked/day.txt"), "kept;");
    auto ftp = connect(*server);
    writeLocal(m_local + QStringLiteral("day.txt"), "second;");
    EXPECT_TRUE(ftp->FTPUPLOADFILEAPPEND(QStringLiteral("day.txt"), QStringLiteral("/logs"), m_local));
    EXPECT_EQ(server->read(QStringLiteral("logs/day.txt")), "first;second;");
    // Counted before the refused append below, which may add a command of its own. An upload that
    // fetched, joined and stored the file would give the same content but no APPE.
    EXPECT_TRUE(server->commands().filter(QStringLiteral("APPE ")).size() == 1);

    // The handler checks the text while the box is open and returns the button as the box's
    // result. The cast relies on the box being a QMessageBox.
    testenv::expectModal([](QDialog& box) {
        EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains(QStringLiteral("Πρόβλημα με την αποστολή")));
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(ftp->FTPUPLOADFILEAPPEND(QStringLiteral("day.txt"), QStringLiteral("/locked"), m_local));
    EXPECT_EQ(server->read(QStringLiteral("locked/day.txt")), "kept;");
}

TEST_F(VeltoFtpTest, DownloadFailuresLeaveTheConnectionUsable) {
    auto server = start();
    server->put(QStringLiteral("d/a.bin"), "abc");
    // One client serves the whole test, so each later call also shows that the failures before it
    // left the session working.
    auto ftp = connect(*server);

    // Not on the server: no box, the error text tells.
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE(QStringLiteral("nope.bin"), QStringLiteral("/d"), m_local));
    EXPECT_FALSE(ftp->GETERRORINFO().isEmpty());
    EXPECT_FALSE(QFile::exists(m_local + QStringLiteral("nope.bin")));

    // A local folder that does not exist: the creation box and error 12016.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // The remote file exists, so the failure can come only from the local side, and the error is
    // the client's own code, not one from libcurl.
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE(QStringLiteral("a.bin"), QStringLiteral("/d"), m_local + QStringLiteral("no/")));
    EXPECT_EQ(ftp->Error, kFtpLocalFileError);

    EXPECT_TRUE(ftp->FTPDOWNLOADFILE(QStringLiteral("a.bin"), QStringLiteral("/d"), m_local));
    // A success must clear the code and the text left by the failure before it.
    EXPECT_EQ(ftp->Error, 0);
    EXPECT_EQ(ftp->GETERRORINFO(), QString());

    // An empty file name transfers nothing.
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE(QString(), QStringLiteral("/d"), m_local));
}

TEST_F(VeltoFtpTest, ListsNamesAndSizesWithOrWithoutMlsd) {
    for (const bool mlsd : {true, false}) {
        SCOPED_TRACE(mlsd);
        FakeFtpServer::Options options;
        // Both rounds expect the same results, so a server without MLSD has to yield the same
        // names and sizes by another listing command.
        options.withoutMlsd = !mlsd;
        auto server = start(options);
        server->put(QStringLiteral("Download/Xy_118.Zip"), QByteArray(118, 'a'));
        // The sizes equal the numbers in the names, which makes a size paired with the wrong name
        // easy to spot.
        server->put(QStringLiteral("Download/Xy_120.Zip"), QByteArray(120, 'b'));
        server->put(QStringLiteral("Download/notes.txt"), "n");
        QDir().mkpath(server->root() + QStringLiteral("/Download/sub.Zip"));
        auto ftp = connect(*server);
        QList<FtpEntry> listing = ftp->FTPGETFILESLIST(QStringLiteral("/Download/Xy_*.Zip"));
        EXPECT_EQ(ftp->Error, 0);
        // The order of a listing is up to the server, so it is sorted before entries are checked
        // by index.
        std::sort(listing.begin(), listing.end(), [](const FtpEntry& a, const FtpEntry& b) { return a.name < b.name; });
        ASSERT_EQ(listing.size(), 2);
        EXPECT_EQ(listing[0].name, QStringLiteral("Xy_118.Zip"));
        EXPECT_EQ(listing[1].size, 120);
        // The size lookup ignores case and gives 0 for a name that is not listed, so 0 alone does
        // not tell an absent file from an empty one.
        EXPECT_EQ(VELTOFTP::GETFILESIZE(listing, QStringLiteral("xy_120.zip")), 120);
        EXPECT_EQ(VELTOFTP::GETFILESIZE({}, QStringLiteral("xy_120.zip")), 0);
        // This lookup is the stricter one on case but accepts part of a name: "Xy_12" finds
        // "Xy_120.Zip" and "xy_12" finds nothing. An empty text matches as long as there are
        // entries.
        EXPECT_TRUE(VELTOFTP::ARRAYISFILEEXISTS(listing, QStringLiteral("Xy_12")));
        EXPECT_FALSE(VELTOFTP::ARRAYISFILEEXISTS(listing, QStringLiteral("xy_12")));
        EXPECT_TRUE(VELTOFTP::ARRAYISFILEEXISTS(listing, QString()));
        EXPECT_TRUE(ftp->FTPGETFILESLIST(QStringLiteral("/Download/Zz_*.Zip")).isEmpty());
        EXPECT_EQ(ftp->Error, 0) << "no match is an empty listing, not an error";
        // The returned list is ignored here; callers have to look at Error to tell a missing
        // folder from one without matches.
        ftp->FTPGETFILESLIST(QStringLiteral("/Nowhere/*.Zip"));
        EXPECT_NE(ftp->Error, 0);
        EXPECT_TRUE(ftp->FTPISFILEEXISTS(QStringLiteral("/Download/notes.txt")));
        EXPECT_TRUE(ftp->FTPDELETEFILE(QStringLiteral("/Download/notes.txt")));
        EXPECT_FALSE(QFile::exists(server->root() + QStringLiteral("/Download/notes.txt")));
    }
}

TEST_F(VeltoFtpTest, TheConnectionAsksToRetryAndTheUnattendedModeTriesThreeTimes) {
    auto server = start();
    // The log covers the server's whole life, so the counts in the blocks below add up.
    const auto attempts = [&] { return server->commands().filter(QStringLiteral("USER ")).size(); };
    {
        VELTOFTP ftp(nullptr, server->port(), false);
        // Yes to the first question causes a second attempt and No to the next one ends the call,
        // hence two USER commands.
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        testenv::expectModal(testenv::clickButton(QMessageBox::No));
        EXPECT_FALSE(ftp.FTPCONNECT(QStringLiteral("127.0.0.1"), QStringLiteral("update"),
                                    QStringLiteral("wrong"), false));
        EXPECT_EQ(attempts(), 2);
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Η προσπάθεια FTP σύνδεσης απέτυχε")));
        EXPECT_FALSE(ftp.GETERRORINFO().contains(QStringLiteral("wrong")));
        // Disconnecting a client whose log-in never succeeded counts as a success.
        EXPECT_TRUE(ftp.FTPDISCONNECT());
    }
    {
        VELTOFTP ftp(nullptr, server->port(), false);
        // With these two flags set no answer is queued: the client retries by itself and puts the
        // outcome in the global record, which is cleared first so that an older result cannot pass
        // for this one.
        ftp.LEXPORTMULTIPORTALMODE = true;
        ftp.LCALLEDFROMDOMERIKOEXPORT = true;
        UNATTENDEDFAILURE = {};
        EXPECT_FALSE(ftp.FTPCONNECT(QStringLiteral("127.0.0.1"), QStringLiteral("update"),
                                    QStringLiteral("wrong"), false));
        // Two attempts from the block above and three from this one.
        EXPECT_EQ(attempts(), 5);
        EXPECT_EQ(UNATTENDEDFAILURE.status, kUnattendedFailed);
        EXPECT_EQ(UNATTENDEDFAILURE.message, QStringLiteral("Η προσπάθεια FTP σύνδεσης απέτυχε"));
    }
    {
        // Not connected: every transfer says so.
        VELTOFTP ftp(nullptr, server->port(), false);
        // One box for each of the two calls below.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(ftp.FTPDOWNLOADFILE(QStringLiteral("a"), QStringLiteral("/"), m_local));
        EXPECT_FALSE(ftp.FTPUPLOADFILEAPPEND(QStringLiteral("a"), QStringLiteral("/"), m_local));
        EXPECT_TRUE(testenv::shownModals().last().endsWith(QStringLiteral("Δεν υπάρχει σύνδεση με τον Ftp Server")));
    }
}

TEST_F(VeltoFtpTest, TheLogInGoesOverTlsOrWithTheAdministratorsLeaveInClear) {
    // Counts the commands that carry the log-in: 0 means no name or password reached the server, 2
    // means one complete log-in.
    const auto clear = [](const FakeFtpServer& server) {
        return server.commands().filter(QRegularExpression(QStringLiteral("^(USER|PASS) "))).size();
    };
    // Over TLS the data is protected too.
    auto tls = start();
    tls->put(QStringLiteral("a.bin"), "passive");
    VELTOFTP passive(nullptr, tls->port(), false);
    ASSERT_TRUE(passive.FTPCONNECT(QStringLiteral("127.0.0.1"), QStringLiteral("update"), QStringLiteral("s3cret"), false));
    QByteArray text;
    EXPECT_TRUE(passive.FTPDOWNLOADFILE_TOVARIABLE(QStringLiteral("a.bin"), QStringLiteral("/"), text));
    EXPECT_EQ(text, "passive");
    const QStringList commands = tls->commands();
    // AUTH TLS has to come before anything else, or the user name would travel unencrypted.
    EXPECT_EQ(commands.first(), QStringLiteral("AUTH TLS"));
    EXPECT_TRUE(commands.contains(QStringLiteral("PROT P")));

    // A server that answers AUTH TLS with 500 (or anyone in the path who
    // does) never sees the user or the password.
    FakeFtpServer::Options withoutTls;
    withoutTls.tls = false;
    FakeFtpServer plain(testenv::root() + QStringLiteral("/plain"), withoutTls);
    ASSERT_TRUE(plain.running());
    VELTOFTP refused(nullptr, plain.port(), false);
    // The failed connection asks whether to retry; No keeps it to a single attempt.
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    EXPECT_FALSE(refused.FTPCONNECT(QStringLiteral("127.0.0.1"), QStringLiteral("update"), QStringLiteral("s3cret"), false));
    EXPECT_TRUE(plain.commands().contains(QStringLiteral("AUTH TLS")));
    EXPECT_EQ(clear(plain), 0);
    EXPECT_TRUE(refused.GETERRORINFO().contains(QStringLiteral("δεν δέχτηκε κρυπτογραφημένη σύνδεση (TLS)")))
        << refused.GETERRORINFO().toStdString();

    // A server that takes AUTH TLS but refuses PROT P has had the log-in over
    // TLS, and never the data: the message says so.
    FakeFtpServer::Options withoutProt;
    withoutProt.refusesDataProtection = true;
    FakeFtpServer noProt(testenv::root() + QStringLiteral("/noprot"), withoutProt);
    ASSERT_TRUE(noProt.running());
    noProt.put(QStringLiteral("a.bin"), "data");
    VELTOFTP protRefused(nullptr, noProt.port(), false);
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    EXPECT_FALSE(protRefused.FTPCONNECT(QStringLiteral("127.0.0.1"), QStringLiteral("update"), QStringLiteral("s3cret"), false));
    EXPECT_EQ(clear(noProt), 2) << "USER and PASS, after AUTH TLS";
    // No command that would open a data transfer may follow the refusal of PROT P.
    EXPECT_TRUE(noProt.commands().filter(QRegularExpression(QStringLiteral("^(RETR|LIST|MLSD|STOR)"))).isEmpty());
    EXPECT_TRUE(protRefused.GETERRORINFO().contains(
        QStringLiteral("το όνομα χρήστη και ο κωδικός στάλθηκαν κρυπτογραφημένα (TLS), αρχεία δεν στάλθηκαν")))
        << protRefused.GETERRORINFO().toStdString();

    // Plain FTP only where the administrator allowed it for the server; in
    // active mode the server connects back for the data.
    plain.put(QStringLiteral("a.bin"), "active");
    VELTOFTP allowed(nullptr, plain.port(), false);
    allowed.allowPlainFtp = true;
    // The last argument chooses active mode. The server is the one that refused TLS above, where
    // the count stayed 0, so the 2 below belongs to this log-in alone.
    EXPECT_TRUE(allowed.FTPCONNECT(QStringLiteral("127.0.0.1"), QStringLiteral("update"), QStringLiteral("s3cret"), true));
    EXPECT_EQ(clear(plain), 2);
    EXPECT_TRUE(allowed.FTPDOWNLOADFILE_TOVARIABLE(QStringLiteral("a.bin"), QStringLiteral("/"), text));
    EXPECT_EQ(text, "active");
    // In active mode the client names its own address and port with one of these commands, so
    // finding one proves the mode was really used.
    EXPECT_FALSE(plain.commands().filter(QRegularExpression(QStringLiteral("^(E?PRT|PORT) "))).isEmpty());

    // A certificate nobody vouches for is refused before the password is sent.
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(FTP_CA_FILE_VALUE), QString());
    // The first client of this test already logged in to this server, so the check compares with
    // the count taken here, not with 0.
    const qsizetype before = clear(*tls);
    VELTOFTP untrusted(nullptr, tls->port(), false);
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    EXPECT_FALSE(untrusted.FTPCONNECT(QStringLiteral("127.0.0.1"), QStringLiteral("update"), QStringLiteral("s3cret"), false));
    EXPECT_EQ(clear(*tls), before);
}

TEST_F(VeltoFtpTest, ADownloadStopsAtItsBoundWhateverTheServerAnnounces) {
    FakeFtpServer::Options options;
    // The server gives 100 bytes as the size of a file that holds 40000, so a check of the
    // announced size alone would let it through.
    options.announced = {{QStringLiteral("lies.bin"), 100}};
    auto server = start(options);
    const QByteArray bytes = randomBytes(40000);
    server->put(QStringLiteral("d/big.bin"), bytes);
    server->put(QStringLiteral("d/lies.bin"), bytes);
    auto ftp = connect(*server);
    // Counts RETR commands, which shows whether a download was asked for at all, as opposed to
    // started and then cut off.
    const auto fetched = [&] { return server->commands().filter(QStringLiteral("RETR ")).size(); };

    ftp->maxDownloadBytes = 40000;
    ASSERT_TRUE(ftp->FTPDOWNLOADFILE(QStringLiteral("big.bin"), QStringLiteral("/d"), m_local));
    EXPECT_EQ(readLocal(m_local + QStringLiteral("big.bin")), bytes) << "a file of exactly the bound";

    // Listed larger than the bound: not fetched at all.
    ftp->maxDownloadBytes = 39999;
    // Without removing the earlier copy, the check that no file was written would find that one.
    QFile::remove(m_local + QStringLiteral("big.bin"));
    const qsizetype before = fetched();
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE(QStringLiteral("big.bin"), QStringLiteral("/d"), m_local));
    EXPECT_EQ(ftp->Error, CURLE_FILESIZE_EXCEEDED);
    EXPECT_EQ(fetched(), before);
    EXPECT_FALSE(QFile::exists(m_local + QStringLiteral("big.bin")));

    // Announced small, sending more: the transfer stops once the bytes pass
    // the bound, without the connection box.
    ftp->maxDownloadBytes = 20000;
    // The announced 100 bytes pass the first check against 20000, so it is the count of bytes
    // received that has to stop this one.
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE(QStringLiteral("lies.bin"), QStringLiteral("/d"), m_local));
    EXPECT_EQ(ftp->Error, CURLE_FILESIZE_EXCEEDED);
    // A cut-off part may remain on disk, but it must not be larger than the bound.
    EXPECT_LE(QFileInfo(m_local + QStringLiteral("lies.bin")).size(), 20000);
    QByteArray text;
    ftp->maxDownloadBytes = 1000;
    EXPECT_FALSE(ftp->FTPDOWNLOADFILE_TOVARIABLE(QStringLiteral("lies.bin"), QStringLiteral("/d"), text));
    EXPECT_EQ(ftp->Error, CURLE_FILESIZE_EXCEEDED);
    // A download into memory hands back nothing when it is cut off, not the part that arrived.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(testenv::shownModals(), QStringList());

    // The connection serves the next transfer.
    ftp->maxDownloadBytes = -1;
    // A bound of -1 lifts the limit, so the 40000 bytes refused at 39999 now arrive.
    EXPECT_TRUE(ftp->FTPDOWNLOADFILE_TOVARIABLE(QStringLiteral("big.bin"), QStringLiteral("/d"), text));
    EXPECT_EQ(text, bytes);
}

} // namespace
