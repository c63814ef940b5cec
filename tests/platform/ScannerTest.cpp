// The scanner layer against SANE's own "test" device: the devices found, one
// flatbed page and a feeder's pages as pictures, a scan off the GUI thread
// that refuses a second one and can be cancelled, and the pages written as
// PDF, TIFF, JPEG and BMP, each read back in its own format.
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <tiffio.h>

#include "common/TestEnv.h"
#include "fixtures/SaneTestDevice.h"
#include "platform/scanner/PageFiles.h"
#include "platform/scanner/SaneScanner.h"

namespace {

QString pdfInfo(const QString& path, const QString& field)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

QByteArray head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

TEST(Scanner, FindsTheDevicesAndScansFromFlatbedAndFeeder)
{
    testenv::useSaneTestDevices();
    scanner::Session session;
    ASSERT_TRUE(session.ok()) << session.error().toStdString();
    QStringList names;
    for (const scanner::Device& device : session.devices())
        names << device.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("test:0"), QStringLiteral("test:1")}));

    // 80 x 100 mm at 50 dpi, in colour, with its resolution.
    const scanner::Acquisition flatbed = scanner::acquire(QStringLiteral("test:1"), scanner::Source::Flatbed);
    ASSERT_EQ(flatbed.outcome, scanner::Outcome::Scanned) << flatbed.error.toStdString();
    ASSERT_EQ(flatbed.pages.size(), 1);
    EXPECT_NEAR(flatbed.pages[0].width(), 157, 2);
    EXPECT_NEAR(flatbed.pages[0].height(), 196, 2);
    EXPECT_FALSE(flatbed.pages[0].isGrayscale());
    EXPECT_NEAR(flatbed.pages[0].dotsPerMeterX() * 0.0254, 50, 0.5);

    // The feeder gives every page it holds (the test device: ten).
    const scanner::Acquisition feeder = scanner::acquire(QStringLiteral("test:0"), scanner::Source::Feeder);
    ASSERT_EQ(feeder.outcome, scanner::Outcome::Scanned) << feeder.error.toStdString();
    EXPECT_EQ(feeder.pages.size(), 10);

    const scanner::Acquisition missing = scanner::acquire(QStringLiteral("test:7"), scanner::Source::Flatbed);
    EXPECT_EQ(missing.outcome, scanner::Outcome::Failed);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_TRUE(missing.pages.isEmpty());
}

TEST(Scanner, GrayPagesStayGray)
{
    testenv::useSaneTestDevices({QStringLiteral("mode Gray"), QStringLiteral("depth 16")});
    const scanner::Acquisition scan = scanner::acquire(QStringLiteral("test:0"), scanner::Source::Default);
    ASSERT_EQ(scan.outcome, scanner::Outcome::Scanned) << scan.error.toStdString();
    ASSERT_EQ(scan.pages.size(), 1);
    EXPECT_EQ(scan.pages[0].format(), QImage::Format_Grayscale8);
}

TEST(Scanner, AScanRunsBesideTheWindowsAndCanBeCancelled)
{
    testenv::useSaneTestDevices(testenv::slowSaneScans());
    scanner::Acquirer acquirer;
    QSignalSpy finished(&acquirer, &scanner::Acquirer::finished);
    ASSERT_TRUE(acquirer.start(QStringLiteral("test:0"), scanner::Source::Flatbed));
    EXPECT_TRUE(acquirer.busy());
    // A second scan is refused while the first one runs.
    EXPECT_FALSE(acquirer.start(QStringLiteral("test:1"), scanner::Source::Flatbed));
    acquirer.cancel();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(acquirer.busy());
    const auto result = finished.at(0).at(0).value<scanner::Acquisition>();
    EXPECT_EQ(result.outcome, scanner::Outcome::Cancelled);
    EXPECT_TRUE(result.pages.isEmpty());
}

// Stops asked for at every moment of a scan (before it starts, while the
// device sets up, while the page comes, after it came) end it cancelled
// without pages or, when the page was whole first, scanned; either way SANE
// stays fit for the next scan: a stop that reached the device's reader at a
// bad moment left the heap locked and the next scan hung.
TEST(Scanner, AStopAtAnyMomentLeavesTheScannerUsable)
{
    testenv::useSaneTestDevices();
    scanner::Acquirer acquirer;
    QSignalSpy finished(&acquirer, &scanner::Acquirer::finished);
    int cancelled = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(acquirer.start(QStringLiteral("test:0"), scanner::Source::Flatbed));
        for (int spin = 0; spin < round * 300; ++spin)
            std::this_thread::yield();
        acquirer.cancel();
        ASSERT_TRUE(finished.wait(20000));
        const auto result = finished.last().at(0).value<scanner::Acquisition>();
        if (result.outcome == scanner::Outcome::Cancelled) {
            ++cancelled;
            EXPECT_TRUE(result.pages.isEmpty());
        } else {
            EXPECT_EQ(result.outcome, scanner::Outcome::Scanned);
            EXPECT_EQ(result.pages.size(), 1);
        }
    }
    EXPECT_GT(cancelled, 0);
    ASSERT_TRUE(acquirer.start(QStringLiteral("test:1"), scanner::Source::Feeder));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.last().at(0).value<scanner::Acquisition>().pages.size(), 10);
}

TEST(Scanner, ScansAfterEachOtherOnOneAcquirer)
{
    testenv::useSaneTestDevices();
    scanner::Acquirer acquirer;
    QSignalSpy finished(&acquirer, &scanner::Acquirer::finished);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(acquirer.start(QStringLiteral("test:0"), scanner::Source::Flatbed));
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_EQ(finished.last().at(0).value<scanner::Acquisition>().pages.size(), 1);
    }
}

TEST(PageFiles, EachFormatInItsOwnForm)
{
    QImage first(120, 200, QImage::Format_RGB888);
    first.fill(Qt::red);
    first.setDotsPerMeterX(qRound(100 / 0.0254));
    first.setDotsPerMeterY(qRound(100 / 0.0254));
    QImage second = first;
    second.fill(Qt::blue);
    const QList<QImage> pages{first, second};
    const QDir folder(testenv::root());

    const QString pdf = folder.filePath(QStringLiteral("two.PDF"));
    ASSERT_TRUE(scanner::writePages(pages, pdf, scanner::FileFormat::Pdf));
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    // 120 x 200 pixels at 100 dpi: 86.4 x 144 points (whole points in the file).
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^8[67](\\.\\d+)? x 144"))
                    .match(pdfInfo(pdf, QStringLiteral("Page size")))
                    .hasMatch())
        << pdfInfo(pdf, QStringLiteral("Page size")).toStdString();

    const QString tiff = folder.filePath(QStringLiteral("two.TIFF"));
    ASSERT_TRUE(scanner::writePages(pages, tiff, scanner::FileFormat::Tiff));
    TIFF* read = TIFFOpen(QFile::encodeName(tiff).constData(), "r");
    ASSERT_TRUE(read);
    EXPECT_EQ(TIFFNumberOfDirectories(read), 2);
    uint32_t width = 0;
    TIFFGetField(read, TIFFTAG_IMAGEWIDTH, &width);
    EXPECT_EQ(width, 120u);
    TIFFClose(read);

    struct Single {
        scanner::FileFormat format;
        const char* name;
        QByteArray magic;
    };
    for (const Single& s : {Single{scanner::FileFormat::Jpg, "one.JPG", QByteArray("\xFF\xD8\xFF", 3)},
                            Single{scanner::FileFormat::Bmp, "one.BMP", QByteArray("BM")}}) {
        SCOPED_TRACE(s.name);
        const QString path = folder.filePath(QLatin1String(s.name));
        ASSERT_TRUE(scanner::writePages(pages, path, s.format, 1));
        EXPECT_EQ(head(path, s.magic.size()), s.magic);
        QImage back(path);
        ASSERT_FALSE(back.isNull());
        EXPECT_GT(qBlue(back.pixel(10, 10)), 200); // the second page
    }
}

TEST(PageFiles, AFailedWriteLeavesWhatWasThere)
{
    QImage page(10, 10, QImage::Format_RGB888);
    page.fill(Qt::white);
    QString error;
    EXPECT_FALSE(scanner::writePages({page}, testenv::root() + QStringLiteral("/no/such/a.PDF"),
                                     scanner::FileFormat::Pdf, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(scanner::writePages({}, testenv::root() + QStringLiteral("/none.PDF"), scanner::FileFormat::Pdf));
    EXPECT_FALSE(QFile::exists(testenv::root() + QStringLiteral("/none.PDF")));
    // An existing file is replaced whole, and only then.
    const QString kept = testenv::root() + QStringLiteral("/kept.JPG");
    QFile(kept).open(QIODevice::WriteOnly);
    ASSERT_TRUE(scanner::writePages({page}, kept, scanner::FileFormat::Jpg));
    EXPECT_EQ(head(kept, 3), QByteArray("\xFF\xD8\xFF", 3));
    EXPECT_EQ(QDir(testenv::root()).entryList({QStringLiteral(".scan-*")}, QDir::Files | QDir::Hidden).size(), 0);
}

} // namespace
