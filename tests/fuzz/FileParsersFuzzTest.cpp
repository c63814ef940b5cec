// The readers of files and replies from outside, each fed a fixed-seed run of
// damaged copies of a sound input: every copy is read or refused, none crashes
// or hangs, reads stay within the file and the memory within its bound. Built
// with the sanitizers (README) the same runs check memory and undefined
// behaviour. The index files, memo headers, RTF and the report language have
// runs of their own beside their tests (test_platform: DbfIndexFuzz,
// DbfMemoHeaderFuzz, RtfReader.SurvivesMutatedFiles,
// ReportExpression.RandomExpressionsAndDefinitionsNeitherCrashNorGrow).
#include <QBuffer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>

#include "Mutation.h"
#include "common/TestEnv.h"
#include "common/WatchedBuffer.h"
#include "gsync/GoogleEventTexts.h"
#include "media/AnnotationView.h"
#include "office/OpenDocumentsPicker.h"
#include "office/OutlookMail.h"
#include "platform/audio/WavFile.h"
#include "platform/dbf/DbfTable.h"
#include "platform/google/GoogleCalendarClient.h"
#include "platform/zip/ZipArchive.h"
#include "sms/SmsProvider.h"
#include "update/UpdatePackage.h"

namespace {

using fuzz::kRounds;
using fuzz::mutate;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rounds reuse the same paths, so the file is truncated first; otherwise a shorter damaged copy
// would keep the tail of the one before. The file closes when the function returns, before a
// reader opens it. A failed check ends this helper only and marks the test as failed.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Everything below `folder`, files and folders, relative.
QStringList contentsOf(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    // Hidden entries count as left-overs too. The dot entries are excluded, for the recursion
    // would otherwise enter the same folder without end. A folder that does not exist gives an
    // empty list.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        names << info.fileName();
        if (info.isDir())
            for (const QString& inner : contentsOf(info.filePath()))
                names << info.fileName() + QLatin1Char('/') + inner;
    }
    return names;
}

// A harness's bounds: its peak memory growth and a deadline that ends a run
// gone slow (a hang shows as the rounds left undone).
class Bounds {
public:
    // Harnesses that write files and open windows' worth of objects run fewer rounds.
    explicit Bounds(int rounds = kRounds) : m_rounds(rounds), m_before(fuzz::peakKilobytes()), m_deadline(120000) {}
    // Asked before each round, so the time limit of 120000 ms is looked at between rounds and the
    // round under way finishes first.
    bool running(int round) const { return round < m_rounds && !m_deadline.hasExpired(); }
    // Takes the number of rounds the loop reached. Fewer than planned means the deadline ended it,
    // as the loops advance their counter on a refused copy too.
    void check(int rounds) const {
        EXPECT_EQ(rounds, m_rounds) << "the run did not finish in its time";
        EXPECT_LT(fuzz::peakKilobytes() - m_before, 256 * 1024) << "peak memory grew by more than 256 MB";
    }

private:
    int m_rounds;
    // Peak memory in kilobytes when the object is made, after the seed has been built, so only
    // growth during the rounds counts. A peak does not fall again, so one greedy round shows even
    // after its memory is freed.
    long m_before;
    QDeadlineTimer m_deadline;
};

} // namespace

TEST(FuzzDbfTable, DamagedTablesAndMemosOpenAsDataOrAsAnError) {
    const QString seedPath = testenv::root() + QStringLiteral("/seed.dbf");
    const DbfStructure fields = {{"NAME", u'C', 12, 0}, {"CODE", u'N', 7, 2}, {"BIRTH", u'D', 8, 0},
                                 {"ACTIVE", u'L', 1, 0}, {"NOTES", u'M', 10, 0}};
    ASSERT_TRUE(DbfTable::create(seedPath, fields, DbfFormat::FoxPro));
    {
        DbfTable table;
        ASSERT_TRUE(table.open(seedPath, DbfTable::OpenMode::Exclusive));
        // Every field declared above gets a value, and the memo grows by 40 characters a record,
        // from empty at i = 0 to 200 at i = 5.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(table.appendRow({QStringLiteral("Όνομα %1").arg(i), i * 1.25, QDate(1950 + i, 1, 2), i % 2 == 0,
                                         QString(40 * i, QLatin1Char('m'))}));
        ASSERT_TRUE(table.close());
    }
    const QByteArray table = readAll(seedPath);
    const QByteArray memo = readAll(DbfTable::memoPathFor(seedPath, DbfFormat::FoxPro));
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds(kRounds / 3);
    int round = 0;
    for (; bounds.running(round); ++round) {
        const QString path = testenv::root() + QStringLiteral("/f%1.dbf").arg(round % 8);
        const QString memoPath = DbfTable::memoPathFor(path, DbfFormat::FoxPro);
        // One file of the pair is damaged and the other stays sound, so the memo reader is also
        // reached through a good table, and a bad memo does not hide behind a table already
        // refused.
        const bool damageTable = random.bounded(2) == 0;
        writeAll(path, damageTable ? mutate(table, random) : table);
        writeAll(memoPath, damageTable ? memo : mutate(memo, random));
        DbfTable damaged;
        if (!damaged.open(path, DbfTable::OpenMode::Default, true)) {
            EXPECT_NE(damaged.status(), DbfStatus::Ok);
            continue;
        }
        int records = 0;
        // A damaged header may state far more records than the six written, so the walk stops at
        // 100. Every field, numbered from one, is read and its value dropped: the point is that
        // reading returns.
        for (damaged.goTop(); !damaged.eof() && records < 100; damaged.skip(), ++records)
            for (int f = 1; f <= damaged.fieldCount(); ++f)
                damaged.fieldGet(f);
        damaged.close();
    }
    bounds.check(round);
}

TEST(FuzzWav, DamagedSoundFilesAreReadWithinTheFile) {
    QByteArray file;
    QBuffer out(&file);
    out.open(QIODevice::WriteOnly);
    WavWriter writer;
    ASSERT_TRUE(writer.begin(&out, WavFormat{11025, 16, 2}));
    ASSERT_TRUE(writer.write(QByteArray(4000, '\x11')));
    ASSERT_TRUE(writer.finish());
    out.close();
    // Chunk names offered to the mutation can make chunks appear where none belong; four bytes of
    // ff read as a chunk size give 4294967295 unsigned, far beyond the file.
    const QList<QByteArray> words = {"RIFF", "WAVE", "fmt ", "data", "LIST", QByteArray(4, '\xff')};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds;
    int round = 0;
    for (; bounds.running(round); ++round) {
        // The buffer records the largest single read asked of it, so a request for a stated size
        // shows even when the read itself comes back short.
        WatchedBuffer device(mutate(file, random, words));
        const std::optional<WavInfo> info = readWavInfo(device);
        // The reader asks for its fixed headers (at most 16 bytes at a time)
        // or for what the file holds, never for a size the file states: a
        // header asked of a file cut shorter than it is a short read, no fault.
        EXPECT_LE(device.largestRead, qMax<qint64>(device.size(), 16));
        if (info) {
            EXPECT_TRUE(info->format.isValid());
            // The sound must lie inside the file: offset plus length at most its size. The length
            // is checked against zero separately, because a negative one could pass the sum.
            EXPECT_LE(info->dataOffset + info->dataBytes, device.size());
            EXPECT_GE(info->dataBytes, 0);
        }
    }
    bounds.check(round);
}

TEST(FuzzZip, DamagedArchivesExtractWhollyOrLeaveNothing) {
    const QString source = testenv::root() + QStringLiteral("/source");
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/sub")));
    // The entries unpack to 12 * 50 = 600 and 3000 bytes, far below the limit of 8388608 set
    // further down, so the sound archive does not come near it.
    writeAll(source + QStringLiteral("/a.txt"), QByteArray("first entry ").repeated(50));
    writeAll(source + QStringLiteral("/b.bin"), QByteArray(3000, '\0'));
    const QString seed = testenv::root() + QStringLiteral("/seed.zip");
    {
        ZipArchive zip;
        ASSERT_EQ(zip.create(seed, QStringLiteral("comment")), 0);
        ASSERT_EQ(zip.addFiles(source + QStringLiteral("/*.txt | ") + source + QStringLiteral("/*.bin")), 0);
        ASSERT_EQ(zip.close(), 0);
    }
    const QByteArray archive = readAll(seed);
    // The first three are the signatures of a local file header, a central directory entry and the
    // end of the central directory; the path pieces can turn entry names into ones that climb out
    // of the folder.
    const QList<QByteArray> words = {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "../", "/", QByteArray(4, '\xff')};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds;
    int round = 0;
    for (; bounds.running(round); ++round) {
        const QString path = testenv::root() + QStringLiteral("/damaged.zip");
        writeAll(path, mutate(archive, random, words));
        const QString out = testenv::root() + QStringLiteral("/out");
        // The folder is emptied each round, so what is found in it afterwards comes from this
        // archive alone.
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        ZipArchive zip;
        zip.basePath = out;
        // Even rounds keep the folders in entry names and odd rounds do not, so both ways of
        // forming a target path are run.
        zip.preservePaths = round % 2 == 0;
        zip.extractLimit = 8 << 20;
        if (zip.open(path) == 0) {
            const int result = zip.extract();
            // Codes other than 0 are failures. An extraction that fails half-way has to take back
            // what it had already written, hidden files and folders included.
            if (result != 0) {
                EXPECT_EQ(contentsOf(out), QStringList()) << "a failed extraction left files, code " << result;
            }
            zip.close();
        }
        // The update's own unpacking refuses or unpacks below its folder.
        const QString staged = testenv::root() + QStringLiteral("/staged");
        QDir(staged).removeRecursively();
        QString reason;
        updatepackage::unpack(path, staged, &reason);
        QDir(staged).removeRecursively();
        // An entry named ../a.txt would land here, one level above both target folders. The sound
        // a.txt lies under source, so a file found here can only come from a climb.
        EXPECT_FALSE(QFile::exists(testenv::root() + QStringLiteral("/a.txt")));
    }
    bounds.check(round);
}

TEST(FuzzUpdateManifest, DamagedManifestsParseWhollyOrNotAtAll) {
    updatepackage::Manifest sound;
    sound.file = QStringLiteral("Tolvarin_0120.Zip");
    sound.build = 120;
    sound.size = 123456;
    sound.sha256 = QString::fromLatin1(QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex());
    const QByteArray manifest = updatepackage::writeManifest(sound);
    const QList<QByteArray> words = {"file ", "build ", "size ", "sha256 ", "\n", "-1", "../x"};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds;
    int round = 0;
    for (; bounds.running(round); ++round) {
        const std::optional<updatepackage::Manifest> parsed = updatepackage::parseManifest(mutate(manifest, random, words));
        if (!parsed)
            continue;
        // What the parser lets through must already be usable: a name that safeName accepts, no
        // negative build or size, and a digest of 64 characters, the length of a SHA-256 in
        // hexadecimal.
        EXPECT_TRUE(updatepackage::safeName(parsed->file)) << parsed->file.toStdString();
        EXPECT_GE(parsed->build, 0);
        EXPECT_GE(parsed->size, 0);
        EXPECT_EQ(parsed->sha256.size(), 64);
        // A parsed manifest is written and parsed again: whatever was accepted must survive its
        // own writer. The assert guards the dereference after it.
        const std::optional<updatepackage::Manifest> again = updatepackage::parseManifest(updatepackage::writeManifest(*parsed));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->file, parsed->file);
    }
    bounds.check(round);
}

TEST(FuzzAnnotation, DamagedAnnotationFilesLoadWithinTheirBounds) {
    const QString folder = testenv::root() + QStringLiteral("/notes");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The stamp is 12 by 10 and the image item below states a frame of 24 by 20, exactly twice its
    // size, the largest scale allowed.
    QImage stamp(12, 10, QImage::Format_RGB32);
    stamp.fill(Qt::green);
    ASSERT_TRUE(stamp.save(folder + QStringLiteral("/stamp.png")));
    const auto points = [](std::initializer_list<std::pair<double, double>> list) {
        QJsonArray array;
        for (const auto& [x, y] : list)
            array.append(QJsonArray{x, y});
        return array;
    };
    QJsonArray items;
    for (const char* kind : {"rect", "ellipse", "line", "ruler", "button", "polygon", "polyline", "path"})
        items.append(QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)},
                                 {QStringLiteral("points"), points({{10, 10}, {60, 40}, {30, 70}})},
                                 {QStringLiteral("pen"), QStringLiteral("#00ff00")},
                                 {QStringLiteral("width"), 3},
                                 {QStringLiteral("dx"), 2},
                                 {QStringLiteral("dy"), 1},
                                 {QStringLiteral("text"), QStringLiteral("σημείωση")}});
    items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("text")}, {QStringLiteral("points"), points({{5, 5}})},
                             {QStringLiteral("text"), QStringLiteral("Οίδημα")}, {QStringLiteral("size"), 14}});
    items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("stamp")}, {QStringLiteral("points"), points({{50, 5}})},
                             {QStringLiteral("text"), QStringLiteral("01-02-2026")}});
    items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("image")}, {QStringLiteral("file"), QStringLiteral("stamp.png")},
                             {QStringLiteral("points"), points({{0, 0}, {24, 20}})}});
    const QByteArray seed = QJsonDocument(QJsonObject{{QStringLiteral("format"), QString::fromLatin1(AnnotationFile::kFormat)},
                                                      {QStringLiteral("version"), 1},
                                                      {QStringLiteral("items"), items}})
                                .toJson(QJsonDocument::Compact);
    // The huge numbers try the bounds on coordinates, the quoted paths a picture outside the
    // annotation's own folder, and the open brackets broken nesting.
    const QList<QByteArray> words = {"1e308", "-1e308", "\"../outside.png\"", "\"/etc/passwd\"", "99999999", "[", "{"};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds(kRounds / 3);
    int round = 0;
    const QString path = folder + QStringLiteral("/scan.ann");
    for (; bounds.running(round); ++round) {
        const QByteArray damaged = mutate(seed, random, words);
        writeAll(path, damaged);
        VELTONOTATE view;
        if (!view.RetrieveAnnotation(path))
            continue;
        // A mutation may copy an item: the file's own items are the bound.
        const qsizetype stored =
            QJsonDocument::fromJson(damaged).object().value(QLatin1String("items")).toArray().size();
        EXPECT_LE(view.annotationCount(), stored);
        for (const QJsonValue& item : view.toJson().value(QLatin1String("items")).toArray()) {
            // Every point within the empty layer (400 x 300) grown by its size each way.
            const QJsonArray corners = item.toObject().value(QLatin1String("points")).toArray();
            for (const QJsonValue& corner : corners) {
                // The layer's centre is (200, 150). A width of 400 to each side lets x run from
                // -400 to 800, thus 600 from the centre; a height of 300 lets y run from -300 to
                // 600, thus 450.
                EXPECT_LE(std::fabs(corner.toArray().at(0).toDouble() - 200), 600);
                EXPECT_LE(std::fabs(corner.toArray().at(1).toDouble() - 150), 450);
            }
        }
        // A picture drawn is drawn at most twice its size. One not drawn (not
        // there, or past the bound of pixels when a mutation names it many
        // times) keeps the frame its file states, whatever its size.
        for (const QGraphicsItem* item : view.scene()->items()) {
            // The cast gives null for items that are not pixmaps, which are passed over. With the
            // 12 pixel wide stamp the bound is 24.
            if (const auto* picture = dynamic_cast<const QGraphicsPixmapItem*>(item)) {
                EXPECT_LE(picture->pixmap().width(), stamp.width() * VELTONOTATE::kMaxPictureScale);
            }
        }
    }
    bounds.check(round);
}

TEST(FuzzEml, DamagedTemplatesAreReadAndWrittenBack) {
    // A letter with text and HTML alternatives inside a mixed message and a PDF attached, in two
    // character sets and two transfer encodings. The mark @@1 stands in the subject and in both
    // bodies, two of them in base64, where it is found only after decoding.
    const QByteArray seed =
        "From: iatreio@example.gr\r\n"
        "Subject: =?UTF-8?B?" + QStringLiteral("Αποτελέσματα @@1").toUtf8().toBase64() + "?= =?iso-8859-7?Q?=C1=E3?=\r\n"
        "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
        "preamble\r\n--outer\r\n"
        "Content-Type: multipart/alternative; boundary=inner\r\n\r\n"
        "--inner\r\n"
        "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        QStringLiteral("Αγαπητέ/ή @@1").toUtf8().toBase64() + "\r\n"
        "--inner\r\n"
        "Content-Type: text/html; charset=iso-8859-7\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        "<p>=C1=E3=E1=F0=E7=F4=DD @@1,=\r\n</p>\r\n"
        "--inner--\r\n"
        "--outer\r\n"
        "Content-Type: application/pdf; name=\"a.pdf\"\r\nContent-Disposition: attachment\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        QByteArray("%PDF-1.4").toBase64() + "\r\n--outer--\r\nepilogue\r\n";
    const QList<QByteArray> words = {"--outer", "--inner", "--outer--", "\r\n\r\n", "\n\n", "=?", "?=", "=\r\n", "boundary="};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds(kRounds / 3);
    int round = 0;
    const QString path = testenv::root() + QStringLiteral("/template.eml");
    const QString merged = testenv::root() + QStringLiteral("/merged.eml");
    for (; bounds.running(round); ++round) {
        writeAll(path, mutate(seed, random, words));
        VELTOOUTLOOK outlook;
        // A template is not refused here, whatever its damage: each copy has to load, be changed
        // and be saved.
        ASSERT_TRUE(outlook.CREATEMERGEMAILITEMFROMFILE(path));
        // The replacement holds angle brackets and an ampersand, which have a meaning of their own
        // in the HTML body but not in the plain text.
        outlook.SEARCHANDREPLACETEXT(QStringLiteral("@@1"), QStringLiteral("<Παπάς & Υιοί>"));
        outlook.SUBJECT();
        outlook.BODY();
        outlook.HTMLBODY();
        ASSERT_TRUE(outlook.SAVEAS(merged));
        // A fresh object reads the saved file, so the check rests on what was written and not on
        // what the first one still holds.
        VELTOOUTLOOK reread;
        EXPECT_TRUE(reread.CREATEMERGEMAILITEMFROMFILE(merged));
    }
    bounds.check(round);
}

TEST(FuzzRecentlyUsed, DamagedDesktopListsGiveOnlyExistingDocuments) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QString home = testenv::root() + QStringLiteral("/xdg");
    ASSERT_TRUE(QDir().mkpath(home));
    // The desktop's list of recent files is looked up below XDG_DATA_HOME, so the variable leads
    // the reader to the damaged copies. It is put back after the loop, since the environment
    // belongs to the whole process.
    qputenv("XDG_DATA_HOME", home.toUtf8());
    QByteArray entries;
    for (const char* name : {"letter.docx", "sheet.xlsx", "deck.pptx", "notes.odt"}) {
        const QString file = testenv::root() + QLatin1Char('/') + QLatin1String(name);
        writeAll(file, "x");
        entries += "<bookmark href=\"" + QUrl::fromLocalFile(file).toEncoded() +
                   "\" added=\"2026-01-01T08:00:00Z\" modified=\"2026-01-02T08:00:00Z\" visited=\"2026-01-03T08:00:00Z\">"
                   "<info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/x\"/>"
                   "</metadata></info></bookmark>";
    }
    const QByteArray seed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                            "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
                            "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">" +
                            entries + "</xbel>";
    const QList<QByteArray> words = {"<bookmark href=\"file:///etc/passwd\">", "<!DOCTYPE x [<!ENTITY e \"aaaa\">]>", "&e;",
                                     "</bookmark>", "%2e%2e/", "modified=\"9999-99-99\""};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds(kRounds / 3);
    int round = 0;
    for (; bounds.running(round); ++round) {
        writeAll(home + QStringLiteral("/recently-used.xbel"), mutate(seed, random, words));
        for (const RecentDocument& document : recentOfficeDocuments())
            EXPECT_TRUE(QFileInfo(document.path).isFile()) << document.path.toStdString();
    }
    qputenv("XDG_DATA_HOME", saved);
    bounds.check(round);
}

TEST(FuzzSmsReplies, DamagedProviderRepliesParseOrAreRefused) {
    const QList<QByteArray> seeds = {"OK;Message id=1234;Sent;Cost=1.50;", "ERA05;", "DLR=5;Last Check=21/05/2013 10:22;",
                                     "Credits=1234.50;", "ERA02 OK;Message id=5;"};
    const QList<QByteArray> words = {"OK;", "Message id=", "Cost=", "DLR=", "Last Check=", "ERA", ";", "=", "1e308", "-"};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds;
    int round = 0;
    for (; bounds.running(round); ++round) {
        // The five seeds take turns by round number, and each damaged reply goes to every parser,
        // so a delivery report is also read as a send reply and as a credit reply.
        const QByteArray reply = mutate(seeds.at(round % seeds.size()), random, words);
        const SmsSendReply sent = parseSmsSendReply(reply);
        EXPECT_GE(sent.messageId, 0);
        const SmsDeliveryReply delivery = parseSmsDeliveryReply(reply);
        if (!delivery.readable) {
            // An unreadable reply must leave the code at 0 and not at some half-read number.
            EXPECT_EQ(delivery.code, 0);
        }
        parseSmsCreditsReply(reply);
        VELTOSMSGETERRORDESCR(reply);
    }
    bounds.check(round);
}

TEST(FuzzGoogleJson, DamagedCalendarRepliesAreReadAsTheyStand) {
    // One event has times, private and shared properties and a CDATA description; the other is
    // cancelled, covers whole days and lacks the title, description and properties, so the readers
    // meet missing fields even undamaged.
    const QByteArray seed = R"j({"kind": "calendar#events", "nextPageToken": "abc", "items": [
        {"id": "e1", "status": "confirmed", "summary": "ΠΑΠΑΣ 2101234567", "description": "<![CDATA[σχόλιο]]>",
         "start": {"dateTime": "2026-03-07T10:30:00+02:00"}, "end": {"dateTime": "2026-03-07T11:00:00+02:00"},
         "extendedProperties": {"private": {"VeltoID": "17", "C1": "x"}, "shared": {"S": "y"}}},
        {"id": "e2", "status": "cancelled", "start": {"date": "2026-03-08"}, "end": {"date": "2026-03-09"}}]})j";
    const QList<QByteArray> words = {"{", "}", "[", "]", "\"dateTime\": ", "\"date\": ", "null", "1e400", "\"\\ud800\"", ","};
    QRandomGenerator random(fuzz::seed());
    const Bounds bounds;
    int round = 0;
    for (; bounds.running(round); ++round) {
        // Text that is no longer JSON gives a null document, whose object and items are empty, so
        // the loop below does not run.
        const QJsonDocument document = QJsonDocument::fromJson(mutate(seed, random, words));
        for (const QJsonValue& value : document.object().value(QLatin1String("items")).toArray()) {
            // An item that is not an object becomes an empty one, and the readers must cope with
            // every field missing. Their results are dropped: what counts is that each returns.
            const QJsonObject event = value.toObject();
            calendarevent::status(event);
            calendarevent::isAllDay(event);
            calendarevent::startDate(event);
            calendarevent::endDate(event);
            calendarevent::startDateTime(event);
            calendarevent::endDateTime(event);
            calendarevent::privateProperty(event, QStringLiteral("VeltoID"));
            calendarevent::sharedProperty(event, QStringLiteral("S"));
            QString title, description;
            googlesync::GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(googlesync::CONVERTFROMCDATA(event.value(QLatin1String("description")).toString()), title,
                                           description);
        }
    }
    bounds.check(round);
}
