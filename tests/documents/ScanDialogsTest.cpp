// The two scanning windows driven as a user against SANE's test scanner:
// pages scanned one by one and saved as one PDF, a JPEG, the scanner list,
// the folder, no-page and overwrite messages, two scans for one record that
// end in two files, the manual scan's page browsing and its four formats,
// and a window that will not close while the scanner works.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <tiffio.h>

#include "common/TestEnv.h"
#include "core/RegistrySettings.h"
#include "documents/DocumentPaths.h"
#include "documents/DocumentScanDialog.h"
#include "fixtures/SaneTestDevice.h"
#include "grid/VeltoBBrowser.h"
#include "scanning/ManualScanning.h"
#include "scanning/SelectScanner.h"
#include "scanning/VeltoScanner.h"

namespace {

using testenv::expectModal;

// Clicks through real scan windows by the object names of their widgets, while SANE's test device
// supplies the pages. SetUp gives each test the same stored settings and a temporary folder of its
// own, which is what makes the expected file names predictable. The saved files are judged from
// outside the program, by pdfinfo, libtiff or their first bytes. Messages and save windows are
// modal, so their answer is queued with expectModal before the click that brings them up.
class ScanDialogs : public testing::Test {
protected:
    void SetUp() override {
        testenv::useSaneTestDevices();
        // The canonical path has symbolic links resolved, so comparing paths as text still works
        // where the temporary folder is reached through a link.
        folder = QDir(dir.path()).canonicalPath();
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerScanType"), 0);
        // Must be set again for each test: the overwrite test below unticks the automatic name and
        // leaves a 0 stored.
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerAutoFileName"), 1);
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerShowSaveDialog"), 0);
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerCurrentDevice"), 0);
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerFilePrefix"), QStringLiteral("Scan"));
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerScanFolder"), folder);
        AppDocumentFolders().documents = folder;
    }
    // The folders are shared by the whole program, and the temporary one is deleted with the
    // fixture, so no later test may find it here.
    void TearDown() override { AppDocumentFolders() = {}; }

    // A failed ASSERT leaves only this helper, not the test that called it. It names the missing
    // button and avoids a click on a null pointer.
    static void click(QWidget* window, const char* name) {
        auto* button = window->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A click on a disabled radio button would do nothing, so that is checked first. The point
    // lies near the left edge, on the indicator, because the middle of a wide button can be empty
    // space that does not react.
    static void press(QWidget* window, const char* radio) {
        auto* button = window->findChild<QRadioButton*>(QLatin1String(radio));
        ASSERT_TRUE(button && button->isEnabled()) << radio;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Chooses a scan type in the list as the user does.
    static void chooseType(QWidget* window, int type) {
        auto* list = window->findChild<QComboBox*>(QStringLiteral("SCANTYPE"));
        list->setFocus();
        list->setCurrentIndex(type);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
        // helper sends the signal itself.
        Q_EMIT list->activated(type);
    }
    // Scan, and wait for the scanner to bring the page.
    static void scanPage(QWidget* window) {
        // The wait runs an event loop for up to 20 seconds and counts only signals that arrive
        // during it. A finish already signalled inside the click would not satisfy it.
        auto* scanner = window->findChild<VELTOSCANNER*>(QStringLiteral("SCANNER"));
        QSignalSpy done(scanner, &VELTOSCANNER::SCANNERONFINISH);
        click(window, "SCANBUTTON");
        ASSERT_TRUE(done.wait(20000));
    }
    static QString pageText(QWidget* window) {
        return window->findChild<QLabel*>(QStringLiteral("IMAGEINFO"))->text();
    }
    // Cuts the six characters of "Pages:" off that line of pdfinfo's output and reads the rest as
    // a number. Gives -1 when there is no such line, as for a file that is missing or is no PDF.
    static int pdfPages(const QString& path) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished(30000);
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        return -1;
    }
    // Each page of a TIFF is a directory of its own, so their number is the page count; -1 when
    // the file cannot be opened.
    static int tiffPages(const QString& path) {
        TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
        if (!tiff)
            return -1;
        const int pages = TIFFNumberOfDirectories(tiff);
        TIFFClose(tiff);
        return pages;
    }
    // Gives an empty array for a file that cannot be opened, so the comparison with a signature
    // fails rather than crashes.
    static QByteArray head(const QString& path, int bytes) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
    }
    // Only builds the path; nothing is created.
    QString file(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(ScanDialogs, PagesOneByOneBecomeOnePdfAndASinglePageAJpeg)
{
    DDDOCUMENTSCAN pages(nullptr, {QStringLiteral("Contact"), 7});
    pages.show();
    chooseType(&pages, DDDOCUMENTSCAN::kPageByPage);
    // A JPEG holds a single image, so it is not offered for a series of pages.
    EXPECT_FALSE(pages.findChild<QRadioButton*>(QStringLiteral("RADIOJPG"))->isEnabled());
    scanPage(&pages);
    EXPECT_EQ(pageText(&pages), QStringLiteral("Σελίδα 1/1"));
    scanPage(&pages);
    EXPECT_EQ(pageText(&pages), QStringLiteral("Σελίδα 2/2"));
    click(&pages, "PREVIOUSIMAGEBUTTON");
    EXPECT_EQ(pageText(&pages), QStringLiteral("Σελίδα 1/2"));
    click(&pages, "OKBUTTON");
    EXPECT_TRUE(pages.LOKPRESSED);
    // The name is made of the stored prefix, the record's name, its number in six digits and a
    // serial in six digits: record 7 and serial 1 give 000007_000001.
    EXPECT_EQ(pages.CSCANNEDFILE, file("Scan_Contact_000007_000001.PDF"));
    EXPECT_EQ(pdfPages(pages.CSCANNEDFILE), 2);

    DDDOCUMENTSCAN single(nullptr, {QStringLiteral("Contact"), 7});
    single.show();
    chooseType(&single, DDDOCUMENTSCAN::kSinglePage);
    press(&single, "RADIOJPG");
    scanPage(&single);
    click(&single, "OKBUTTON");
    EXPECT_TRUE(single.LOKPRESSED);
    // The serial is 1 again although the PDF of this record already has 1, so files with another
    // extension do not push it up.
    EXPECT_EQ(single.CSCANNEDFILE, file("Scan_Contact_000007_000001.JPG"));
    // The three bytes that open a JPEG file, so the content is checked and not just the extension.
    EXPECT_EQ(head(single.CSCANNEDFILE, 3), QByteArray("\xFF\xD8\xFF", 3));
}

TEST_F(ScanDialogs, TwoScansForOneRecordEndInTwoFiles)
{
    DDDOCUMENTSCAN first(nullptr, {QStringLiteral("Contact"), 9});
    DDDOCUMENTSCAN second(nullptr, {QStringLiteral("Contact"), 9});
    first.show();
    second.show();
    // Both pages are scanned before either window is confirmed. At this point the folder is the
    // same for both, so a name settled now would be the same twice; the second must take account
    // of what the first has saved.
    scanPage(&first);
    scanPage(&second);
    click(&first, "OKBUTTON");
    click(&second, "OKBUTTON");
    EXPECT_EQ(first.CSCANNEDFILE, file("Scan_Contact_000009_000001.PDF"));
    EXPECT_EQ(second.CSCANNEDFILE, file("Scan_Contact_000009_000002.PDF"));
    EXPECT_EQ(pdfPages(first.CSCANNEDFILE), 1);
    EXPECT_EQ(pdfPages(second.CSCANNEDFILE), 1);
}

TEST_F(ScanDialogs, TheFolderThePageAndTheOverwriteAreAsked)
{
    DDDOCUMENTSCAN scan(nullptr, {QStringLiteral("Contact"), 7});
    scan.show();
    // The first OK comes before any scan and must be refused with a message.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(&scan, "OKBUTTON");
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Προσοχή!: Δεν έχετε κάνει scan."));
    scanPage(&scan);
    struct Case {
        QString folder;
        QString message;
    };
    // One round without a folder and one with a folder that does not exist. The scanned page stays
    // in the window through both refusals and is the one saved at the end.
    for (const Case& c : {Case{QString(), QStringLiteral("Προσοχή!: Πρέπει πρώτα να επιλέξετε φάκελο, για την "
                                                         "αποθήκευση της σάρωσης.")},
                          Case{folder + QStringLiteral("/gone"),
                               QStringLiteral("Προσοχή!: Ο φάκελος που επιλέξατε για την αποθήκευση της σάρωσης δεν "
                                              "υπάρχει. Παρακαλώ επιλέξτε έναν νέο φάκελο.")}}) {
        scan.setSCANFOLDER(c.folder);
        expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&scan, "OKBUTTON");
        EXPECT_EQ(testenv::shownModals().last(), c.message);
        // A refused folder is dropped, so each round, and the saving after the loop, has to set
        // one again.
        EXPECT_TRUE(scan.SCANFOLDER().isEmpty());
        EXPECT_FALSE(scan.LOKPRESSED);
    }

    // A name of the user's own that exists: overwritten only after Yes.
    scan.setSCANFOLDER(folder);
    const QString existing = file("mine.PDF");
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    // SetUp stored the automatic name as on, so a single click turns it off, and OK then asks for
    // a name in a save window.
    QTest::mouseClick(scan.findChild<QCheckBox*>(QStringLiteral("CHECKAUTONAME")), Qt::LeftButton, {}, QPoint(6, 6));
    // No comes first because it must leave the window open with its page, ready for the second
    // round. Each round queues two answers in the order the windows appear: the save window, then
    // the overwrite question.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        expectModal(testenv::acceptSaveAs(nullptr, existing));
        expectModal(testenv::clickButton(answer));
        click(&scan, "OKBUTTON");
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("υπάρχει ήδη")));
        EXPECT_EQ(scan.LOKPRESSED, answer == QMessageBox::Yes);
    }
    // The word "kept" was no PDF, so a count of 1 shows that the page replaced it.
    EXPECT_EQ(pdfPages(existing), 1);
    // The fallback passed is 1, so a 0 can only be the stored value.
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerAutoFileName"), 1), 0); // a 0 is kept as 0
}

// The next serial follows the last name in name order; a last name whose
// serial is no number starts again at 1, and the name there is written over
// only after the user's Yes.
TEST_F(ScanDialogs, TheNextSerialFollowsTheLastNameAndAnExistingNameIsAsked)
{
    // The content is no PDF, so pdfPages gives -1 for such a file until a scan is saved over it.
    const auto touch = [this](const char* name, const QByteArray& content = "old") {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    const auto scanAndOk = [](DDDOCUMENTSCAN& scan) {
        scan.show();
        scanPage(&scan);
        click(&scan, "OKBUTTON");
    };
    touch("Scan_Contact_000004_000001.PDF");
    touch("Scan_Contact_000004_000007.PDF");
    // With case ignored this one sorts between 1 and 7, so the last serial is 7 and the next 8.
    // Were case to count, the small "s" would put it last and the next serial would be 4.
    touch("scan_contact_000004_000003.pdf"); // letter case aside, one of them
    DDDOCUMENTSCAN next(nullptr, {QStringLiteral("Contact"), 4});
    scanAndOk(next);
    EXPECT_EQ(next.CSCANNEDFILE, file("Scan_Contact_000004_000008.PDF"));

    touch("Scan_Contact_000004_000009a.PDF"); // sorts after ..._000009: its digits are 9
    // Serial 8, saved by the window before, is in the folder too. The digits are read up to the
    // letter, so 9 leads to 10.
    DDDOCUMENTSCAN after(nullptr, {QStringLiteral("Contact"), 4});
    scanAndOk(after);
    EXPECT_EQ(after.CSCANNEDFILE, file("Scan_Contact_000004_000010.PDF"));

    // The letter x sorts after the digits, which makes this the last name. It yields serial 1,
    // whose file has been there since the start of the test.
    touch("Scan_Contact_000004_x00099.PDF"); // last in name order, no digits where the serial stands
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // A new window each round, so the name is worked out afresh. After No nothing has been
        // saved, and the second round meets the same folder.
        DDDOCUMENTSCAN again(nullptr, {QStringLiteral("Contact"), 4});
        expectModal(testenv::clickButton(answer));
        scanAndOk(again);
        const QString asked = testenv::shownModals().last();
        EXPECT_TRUE(asked.contains(QStringLiteral("Scan_Contact_000004_000001.PDF")) &&
                    asked.contains(QStringLiteral("υπάρχει ήδη")))
            << asked.toStdString();
        EXPECT_EQ(again.LOKPRESSED, answer == QMessageBox::Yes);
        // After No the old text is still there and pdfinfo finds no pages (-1); after Yes the file
        // holds the one scanned page.
        EXPECT_EQ(pdfPages(file("Scan_Contact_000004_000001.PDF")), answer == QMessageBox::Yes ? 1 : -1);
    }
}

TEST_F(ScanDialogs, TheScannerListNamesBothTestScanners)
{
    {
        // The block destroys this window before the devices are taken away below.
        DDSELECTSCANNER choice;
        choice.show();
        VELTOBBROWSER* list = choice.findChild<VELTOBBROWSER*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->knownRows(true), 2);
        EXPECT_TRUE(list->cellValue(0, 1).toString().contains(QStringLiteral("test:0")));
        EXPECT_TRUE(list->cellValue(1, 1).toString().contains(QStringLiteral("test:1")));
        // Records count from 0 here, as the device number does: record 1 is the second scanner,
        // and NCURRENTDEVICE must be 1.
        list->setCurrentRecord(1);
        click(&choice, "OKBUTTON");
        EXPECT_TRUE(choice.LOKPRESSED);
        EXPECT_EQ(choice.NCURRENTDEVICE, 1);
    }
    testenv::useNoSaneDevices();
    DDSELECTSCANNER none;
    none.show();
    click(&none, "OKBUTTON");
    EXPECT_FALSE(none.LOKPRESSED); // no scanner, no choice
    // The set of devices outlasts the window, so the test puts the usual ones back.
    testenv::useSaneTestDevices();
}

TEST_F(ScanDialogs, TheManualScanBrowsesPagesAndSavesEachFormat)
{
    struct Case {
        int type;
        const char* radio;
        const char* name;
        int pages;
    };
    // The two formats that can hold several pages are tried with a series of two, the two that
    // hold one image with a single page.
    const QList<Case> cases = {{DDMANUALSCANNING::kPageByPage, "RADIOPDF", "series.pdf", 2},
                               {DDMANUALSCANNING::kPageByPage, "RADIOTIFF", "series.tiff", 2},
                               {DDMANUALSCANNING::kSinglePage, "RADIOBMP", "page.bmp", 1},
                               {DDMANUALSCANNING::kSinglePage, "RADIOJPG", "page.jpg", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDMANUALSCANNING scan;
        scan.show();
        EXPECT_EQ(scan.SCANFOLDER(), folder);
        chooseType(&scan, c.type);
        press(&scan, c.radio);
        for (int page = 0; page < c.pages; ++page)
            scanPage(&scan);
        // Browsing needs more than one page, so only the series go through it.
        if (c.pages == 2) {
            EXPECT_EQ(pageText(&scan), QStringLiteral("Σελίδα 2/2"));
            click(&scan, "NEXTIMAGEBUTTON"); // past the last page: the first
            EXPECT_EQ(pageText(&scan), QStringLiteral("Σελίδα 1/2"));
            click(&scan, "PREVIOUSIMAGEBUTTON");
            EXPECT_EQ(pageText(&scan), QStringLiteral("Σελίδα 2/2"));
            EXPECT_FALSE(scan.findChild<QRadioButton*>(QStringLiteral("RADIOBMP"))->isEnabled());
        }
        // The manual scan asks for the name at each save, and the name given must come back
        // unchanged in CSCANNEDFILE.
        expectModal(testenv::acceptSaveAs(nullptr, file(c.name)));
        click(&scan, "OKBUTTON");
        EXPECT_TRUE(scan.LOKPRESSED);
        EXPECT_EQ(scan.CSCANNEDFILE, file(c.name));
    }
    EXPECT_EQ(pdfPages(file("series.pdf")), 2);
    EXPECT_EQ(tiffPages(file("series.tiff")), 2);
    EXPECT_EQ(head(file("page.bmp"), 2), QByteArray("BM"));
    EXPECT_EQ(head(file("page.jpg"), 3), QByteArray("\xFF\xD8\xFF", 3));
}

TEST_F(ScanDialogs, AWindowDoesNotCloseWhileTheScannerWorks)
{
    // The slow scans have to be chosen before the window starts one; they keep the scanner busy
    // long enough for the click on Cancel to fall inside the scan.
    testenv::useSaneTestDevices(testenv::slowSaneScans());
    DDMANUALSCANNING scan;
    scan.show();
    auto* scanner = scan.findChild<VELTOSCANNER*>(QStringLiteral("SCANNER"));
    QSignalSpy done(scanner, &VELTOSCANNER::SCANNERONFINISH);
    click(&scan, "SCANBUTTON");
    // Stops the test here if the scanner is already idle, since Cancel would then simply close the
    // window and the queued answer would find no message.
    ASSERT_TRUE(scanner->Busy());
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(&scan, "CANCELBUTTON");
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή!: Υπάρχει διαδικασία σάρωσης σε εξέλιξη. Το παράθυρο δεν μπορεί να κλείσει."));
    EXPECT_TRUE(scan.isVisible());
    // Waits up to 60 seconds, three times what scanPage allows, because these scans are slow.
    ASSERT_TRUE(done.wait(60000));
    // No answer is queued this time: with the scanner idle, Cancel closes the window without a
    // message.
    click(&scan, "CANCELBUTTON");
    EXPECT_FALSE(scan.isVisible());
    testenv::useSaneTestDevices();
}

} // namespace
