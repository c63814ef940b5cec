// File and folder functions: name parts, document types and icons, unique and
// numbered names, text files, opening files, the temporary-file clean-up, the
// pickers and the folder-tree search.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "core/ProgressSteps.h"
#include "platform/dbf/DbfFile.h"
#include "platform/process/DesktopOpen.h"
#include "platform/settings/AppPaths.h"

namespace {

// Gives the path of a name in the tests' work folder, or the folder itself, with its slash, when
// no name is given. The folder is created when needed but not emptied here.
QString work(const QString& name = QString()) {
    const QString dir = testenv::root() + QStringLiteral("/work/");
    QDir().mkpath(dir);
    return dir + name;
}

// Replaces whatever the file held. The default content is one byte long, which the folder search
// test relies on for its size check. A failed ASSERT leaves only this helper, not the calling
// test.
void touch(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // The marker text keeps a file that cannot be read apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// `when` as the practice's clock reads it, whatever zone the computer is set to.
void setChanged(const QString& path, const QDateTime& when) {
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file. Qt sets a file time
    // only on an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(practiceTimeOf(when), QFileDevice::FileModificationTime));
}

// Holds a file the way another program keeps it open: a write lock on all of it.
struct Holder {
    // The lock lasts as long as this member, so the end of the Holder's scope makes the file free
    // again.
    DbfFile file;
    explicit Holder(const QString& path) {
        // A constructor cannot use ASSERT, which returns from the function it stands in, so
        // failures are recorded with EXPECT.
        EXPECT_TRUE(file.open(path, true));
        EXPECT_TRUE(file.tryLock(0, 0, DbfFile::Lock::Write));
    }
};

TEST(FileNames, PartsOfPathsAndNames) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* folder;
        const char* extension;
        const char* withoutExtension;
    };
    // Both kinds of slash divide a path, and the last dot begins the extension. A bare name such
    // as B.TXT has no separator and so gives no file name, though its extension and stem are still
    // found. Blanks around a path are dropped from the file name but stay in the extension, hence
    // "pdf  ".
    const Case cases[] = {
        {"C:\\A\\B.TXT", "B.TXT", "C:\\A", "TXT", "B"},
        {"C:\\", "", "C:", "", ""},
        {"B.TXT", "", "", "TXT", "B"},
        {"  /home/anna/scan.2024.pdf  ", "scan.2024.pdf", "/home/anna", "pdf  ", "scan.2024"},
        {"/data/notes", "notes", "/data", "", "notes"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(VELTOEXTRACTFILENAME(path), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(VELTOEXTRACTPATHNAME(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(VELTOGETFILEEXTENSION(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(VELTOEXTRACTFILENAMENOEXTENSION(path.trimmed()),
                  QString::fromUtf8(c.withoutExtension))
            << c.path;
    }
    // Blanks are trimmed and a slash is added only if neither kind is there yet. A blank name
    // stays empty, since a slash alone would mean the root folder.
    EXPECT_EQ(VELTOADDBACKSLASHTOPATHNAME(" /tmp/a "), "/tmp/a/");
    EXPECT_EQ(VELTOADDBACKSLASHTOPATHNAME("/tmp/a/"), "/tmp/a/");
    EXPECT_EQ(VELTOADDBACKSLASHTOPATHNAME("C:\\A\\"), "C:\\A\\");
    EXPECT_EQ(VELTOADDBACKSLASHTOPATHNAME("  "), "");
}

TEST(FileNames, DocumentTypesAndIcons) {
    struct Case {
        const char* file;
        bool word, excel, powerPoint, publisher, outlook;
        const char* icon;
    };
    // The type checks are narrower than the icons: RTF and PPTX get the icon of their program but
    // are not counted as its documents. Upper and lower case are alike. None of these files exist,
    // so a path without an extension is taken for a folder by its name alone.
    const Case cases[] = {
        {"a.docx", true, false, false, false, false, "ICON_WORD"},
        {"A.RTF", false, false, false, false, false, "ICON_WORD"},
        {"b.Xls", false, true, false, false, false, "ICON_EXCEL"},
        {"A.PPTX", false, false, false, false, false, "ICON_POWERPOINT"},
        {"A.PPT", false, false, true, false, false, "ICON_POWERPOINT"},
        {"x.pub", false, false, false, true, false, "ICON_PUBLISHER"},
        {"m.msg", false, false, false, false, true, "ICON_OUTLOOK"},
        {"m.eml", false, false, false, false, false, "ICON_OUTLOOK_EXPRESS"},
        {"p.jpeg", false, false, false, false, false, "ICON_IMAGE"},
        {"s.wav", false, false, false, false, false, "ICON_MEDIA"},
        {"C:\\Data\\Folder", false, false, false, false, false, "ICON_FOLDER"},
        // A dot in a folder above names no type: a folder, and a file by its own extension.
        {"/home/anna/my.docs/Scans", false, false, false, false, false, "ICON_FOLDER"},
        {"/srv/v1.2/letter", false, false, false, false, false, "ICON_FOLDER"},
        {"/srv/v1.2/report.pdf", false, false, false, false, false, "ICON_PDF"},
        {"A.CSV", false, false, false, false, false, ""},
        {"", false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(VELTOISWORDDOCUMENT(file), c.word) << c.file;
        EXPECT_EQ(VELTOISEXCELDOCUMENT(file), c.excel) << c.file;
        EXPECT_EQ(VELTOISPOWERPOINTDOCUMENT(file), c.powerPoint) << c.file;
        EXPECT_EQ(VELTOISPUBLISHERDOCUMENT(file), c.publisher) << c.file;
        EXPECT_EQ(VELTOISOUTLOOKMAILDOCUMENT(file), c.outlook) << c.file;
        EXPECT_EQ(fileIconName(file), QString::fromUtf8(c.icon)) << c.file;
    }
    EXPECT_TRUE(VELTOGETFILEICON("A.CSV").isNull());
    // value(0) gives an invalid size if the icon has none, so a missing picture fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(VELTOGETFILEICON("a.docx").availableSizes().value(0), QSize(16, 16));
}

// The number at the end of the last file's name is raised by one and put behind the given stem,
// starting at 1 if there is none. In the third case the 2 that belongs to the stem is counted as
// well: 2 + 1 = 3 behind SCAN2 gives SCAN23.
TEST(FileNames, NextNumberedName) {
    EXPECT_EQ(VELTOGETNEXTFILENAME("/t/", "REPORT", "/t/REPORT.DOC"), "/t/REPORT1.DOC");
    EXPECT_EQ(VELTOGETNEXTFILENAME("/t/", "REPORT", "/t/REPORT1.DOC"), "/t/REPORT2.DOC");
    EXPECT_EQ(VELTOGETNEXTFILENAME("/t/", "SCAN2", "/t/SCAN2.PDF"), "/t/SCAN23.PDF");
}

class UniqueName : public testing::Test {
protected:
    // The path ends in a slash, so the tests can put names straight behind it.
    QString folder = work();
};

TEST_F(UniqueName, CreatesThePlainNameExclusivelyAndReusesItOnceFree) {
    const QString first = VELTOGETUNIQUETEMPFILENAME(folder, "REPORT", "DOC");
    EXPECT_EQ(first, folder + "REPORT.DOC");
    ASSERT_TRUE(QFileInfo(first).isFile()) << "the name is taken by creating it";
    // Neither the group nor other users may read the new file.
    EXPECT_EQ(QFileInfo(first).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_EQ(VELTOGETUNIQUETEMPFILENAME(folder, "REPORT", "DOC"), first)
        << "a file this program made and nobody holds is reused";
}

TEST_F(UniqueName, SkipsNamesThatAreHeldOrNotOurs) {
    // The plain name is taken by a file the program did not make, so numbering starts at LIST1.
    // While that one is held the next call gives LIST2, and with both held LIST3.
    touch(folder + "LIST.PDF", "another program's file");
    const QString own = VELTOGETUNIQUETEMPFILENAME(folder, "LIST", "PDF");
    EXPECT_EQ(own, folder + "LIST1.PDF") << "a file the program did not make is never handed out";
    EXPECT_EQ(contents(folder + "LIST.PDF"), "another program's file");
    {
        Holder held(own);
        EXPECT_EQ(VELTOGETUNIQUETEMPFILENAME(folder, "LIST", "PDF"), folder + "LIST2.PDF");
        // This takes the file the call above has just created, so both of the program's own names
        // are now in use.
        Holder second(folder + "LIST2.PDF");
        EXPECT_EQ(VELTOGETUNIQUETEMPFILENAME(folder, "LIST", "PDF"), folder + "LIST3.PDF");
    }
    // Both locks ended with the block, so the lowest of the program's own names is given out
    // again.
    EXPECT_EQ(VELTOGETUNIQUETEMPFILENAME(folder, "LIST", "PDF"), own) << "free again";
}

TEST_F(UniqueName, NeverFollowsALinkPlantedUnderTheName) {
    const QString target = work("victim.txt");
    touch(target, "keep me");
    // The wanted name exists as a link to another file. Opening it would write into the target, so
    // the name must be passed over and the target keep its content.
    ASSERT_TRUE(QFile::link(target, folder + "OUT.TMP"));
    EXPECT_EQ(VELTOGETUNIQUETEMPFILENAME(folder, "OUT", "TMP"), folder + "OUT1.TMP");
    EXPECT_EQ(contents(target), "keep me");
}

TEST_F(UniqueName, EmptyFolderMeansThePrivateTemporaryFolder) {
    const QString name = VELTOGETUNIQUETEMPFILENAME(QString(), "PRN", "TMP");
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(AppPaths::tempDir()).absoluteFilePath());
    // In Qt's permission bits 0x0077 covers read, write and execute for the group and for others,
    // so only the owner may enter the folder.
    EXPECT_EQ(QFileInfo(AppPaths::tempDir()).permissions() & 0x0077, 0);
}

TEST(FileUse, CanUseFileByModeAndLock) {
    const QString file = work("use.txt");
    EXPECT_FALSE(VELTOCANUSEFILE(file)) << "missing";
    touch(file);
    EXPECT_TRUE(VELTOCANUSEFILE(file));
    {
        Holder held(file);
        EXPECT_FALSE(VELTOCANUSEFILE(file)) << "held by another";
        // Mode 0 is refused as well while another holds the file, so the lock counts whichever of
        // these modes is asked for.
        EXPECT_FALSE(VELTOCANUSEFILE(file, 0));
    }
    EXPECT_TRUE(VELTODIREXISTS(work()));
    EXPECT_FALSE(VELTODIREXISTS(work("none")));
    EXPECT_TRUE(VELTODIRCREATE(work("new")));
    // Only the last folder of the path is created, so a missing parent makes the call fail.
    EXPECT_FALSE(VELTODIRCREATE(work("no/parent")));
}

// Records what a reading function reports and can play a user who cancels. advance() clears the
// global GLCONTINUE at the chosen step. With cancelAt at -1 this never happens, because steps
// counts up from 1.
class Progress : public ProgressSteps {
public:
    qint64 total = -1;
    int steps = 0;
    int cancelAt = -1;
    void setTotalSteps(qint64 t) override { total = t; }
    void showBarAndCancel() override {}
    void advance() override {
        if (++steps == cancelAt)
            GLCONTINUE = false;
    }
};

TEST(TextFiles, ReadBackWhatWasWrittenWithBlanksAtBlockEdges) {
    const QString file = work("text.txt");
    const QString text = QStringLiteral("  Άλφα   \r\nβήτα    γ  ");
    ASSERT_TRUE(VELTOWRITETOTEXTFILE(file, text));
    // Blocks this small begin and end on blanks, and a block of 1 falls between the two characters
    // of the line break. Trimming at a block's edge would lose text, while the last size takes
    // everything in one read.
    for (qint64 block : {1, 3, 4, 100000}) {
        QString read;
        ASSERT_TRUE(VELTOREADFROMTXTFILEBLOCK(file, read, nullptr, block));
        EXPECT_EQ(read, text) << "block " << block;
    }
    QString whole;
    ASSERT_TRUE(VELTOREADFROMTXTFILE(file, whole));
    EXPECT_EQ(whole, text);
    // The new text is shorter than the old one, so anything left of the old would show up behind
    // it.
    ASSERT_TRUE(OFC(file, "short"));
    ASSERT_TRUE(VELTOREADFROMTXTFILE(file, whole));
    EXPECT_EQ(whole, "short") << "an existing file is emptied first";
}

TEST(TextFiles, CancelGivesFalseAndWhatWasReadSoFar) {
    const QString file = work("long.txt");
    ASSERT_TRUE(VELTOWRITETOTEXTFILE(file, QString(10, u'a')));
    Progress progress;
    // Ten characters in blocks of 2 make 5 steps. Cancelling at the third leaves the three blocks
    // read by then, which is six letters.
    progress.cancelAt = 3;
    QString read;
    EXPECT_FALSE(VELTOREADFROMTXTFILEBLOCK(file, read, &progress, 2));
    EXPECT_EQ(progress.total, 5);
    EXPECT_EQ(read, "aaaaaa");
    // The flag is global and still false from the cancel, so it is set again for whatever reads
    // next.
    GLCONTINUE = true;
}

TEST(TextFiles, FailuresAreShownAndReported) {
    QString read = "old";
    // The answer has to be prepared before the call, because a modal message box does not return
    // until it is answered.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOREADFROMTXTFILE(work("missing.txt"), read));
    // A failed read empties the target, so a caller cannot take the old text for the file's
    // content.
    EXPECT_TRUE(read.isEmpty());

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOWRITETOTEXTFILE(work("no/such/folder.txt"), "x"));

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk. The failure
    // therefore comes after a successful opening, unlike the missing folder above.
    EXPECT_FALSE(VELTOWRITETOTEXTFILE("/dev/full", QString(70000, u'x')))
        << "a short write is a failure";
    const QStringList shown = testenv::shownModals();
    // The count is asserted first, because the lines below reach into the list by index.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].contains("δεν άνοιξε")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("δεν δημιουργήθηκε")) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].contains("/dev/full")) << shown[2].toStdString();
}

TEST(TextFiles, UnicodeMarkGoesInFrontEachTime) {
    const QString file = work("mark.txt");
    touch(file, "ab");
    ASSERT_TRUE(VELTOMARKTEXTFILEASUNICODE(file));
    ASSERT_TRUE(VELTOMARKTEXTFILEASUNICODE(file));
    // Two calls put the bytes FF FE in front twice, so with "ab" there are 6 bytes. The literal is
    // split because a and b are hex digits and would otherwise be read as part of the \xFE escape.
    EXPECT_EQ(contents(file), QByteArray("\xFF\xFE\xFF\xFE"
                                         "ab",
                                         6));
}

TEST(TempFiles, ClearsOnlyOldTmpFilesOfTheProgramsOwnFolder) {
    const QString temp = AppPaths::tempDir() + u'/';
    ASSERT_TRUE(AppPaths::ensurePrivateDir(AppPaths::tempDir()));
    // A fixed day is passed in, so the result does not depend on when the test runs. The two times
    // are two minutes apart across midnight: the calendar day decides, not an age of 24 hours.
    const QDate today(2026, 12, 16);
    const QDateTime yesterday(today.addDays(-1), QTime(23, 59));
    touch(temp + "old.tmp");
    setChanged(temp + "old.tmp", yesterday);
    touch(temp + "new.tmp");
    setChanged(temp + "new.tmp", QDateTime(today, QTime(0, 1)));
    touch(temp + "old.pdf");
    setChanged(temp + "old.pdf", yesterday);
    const QString outside = work("foreign.tmp");
    touch(outside);
    setChanged(outside, yesterday);
    // The link ends in .tmp and leads to an old file outside the folder. Neither the link nor the
    // file behind it may be removed.
    ASSERT_TRUE(QFile::link(outside, temp + "link.tmp"));

    // The result counts the files deleted: of the four entries only old.tmp is a plain .tmp file
    // from before the given day.
    EXPECT_EQ(VELTOCLEARTEMPFILES(today), 1);
    EXPECT_FALSE(QFileInfo::exists(temp + "old.tmp"));
    EXPECT_TRUE(QFileInfo::exists(temp + "new.tmp"));
    EXPECT_TRUE(QFileInfo::exists(temp + "old.pdf"));
    EXPECT_TRUE(QFileInfo(temp + "link.tmp").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// Puts two functions in place of the desktop, so nothing is really started. One answers which
// program opens a type and notes what was asked, the other notes the addresses that would be
// opened.
class OpenFile : public testing::Test {
protected:
    QStringList mimeAsked;
    QList<QUrl> opened;
    // Set to false, it plays a desktop on which no program is set for any type.
    bool hasProgram = true;
    void SetUp() override {
        desktopopen::setBackend({[this](const QString& mime) {
                                     mimeAsked << mime;
                                     return hasProgram ? QStringLiteral("viewer.desktop")
                                                       : QString();
                                 },
                                 [this](const QUrl& url) {
                                     opened << url;
                                     return true;
                                 }});
    }
    // Both functions refer to this fixture object, so they must be taken out before it is
    // destroyed.
    void TearDown() override { desktopopen::setBackend({}); }
};

TEST_F(OpenFile, OpensDocumentsFoldersAndWebAddresses) {
    const QString pdf = work("letter.pdf");
    touch(pdf, "%PDF-1.4\n");
    // Blanks around the path are dropped, so the address noted below is that of the file itself.
    EXPECT_TRUE(VELTOOPENFILE("  " + pdf + " "));
    EXPECT_TRUE(VELTOOPENFILE(work(), "explore"));
    EXPECT_TRUE(VELTOOPENWEB("https://example.org/a?b=1"));
    EXPECT_TRUE(VELTOOPENFILE("mailto:anna@example.org"));
    // All four calls have to reach the backend, and the indexes below need the entries to exist.
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(pdf));
    EXPECT_EQ(opened[2], QUrl("https://example.org/a?b=1"));
    EXPECT_TRUE(mimeAsked.contains("application/pdf"));
    EXPECT_TRUE(mimeAsked.contains("inode/directory"));
}

TEST_F(OpenFile, FailuresCarryTheNearestMeaning) {
    const QString script = work("run.sh");
    touch(script, "#!/bin/sh\n");
    // The script has its executable bit set, while the launcher and the .exe below do not. All
    // three are refused alike.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString odd = work("data.xyz");
    touch(odd, "?");
    // Launchers start a program when opened, executable bit or not.
    const QString launcher = work("viewer.desktop");
    touch(launcher, "[Desktop Entry]\nType=Application\nExec=xterm\n");
    const QString program = work("setup.exe");
    touch(program, "MZ");

    struct Case {
        QString target;
        QString verb;
        QString shown;
    };
    // Each row names a target and the part of the message it must give. A missing folder is told
    // apart from a missing file, and a local file given as a file: address is refused although its
    // path exists on most systems. Printing finds no program even though the backend has one for
    // opening.
    const QList<Case> cases = {
        {work("missing.doc"), "open", "The file ( " + work("missing.doc") + " ) was not found"},
        {work("nofolder/a.doc"), "open", "Path not found"},
        {script, "open", "The program does not open ( " + script + " ): it opens only files and folders"},
        {launcher, "open", "The program does not open ( " + launcher + " ): it opens only files and folders"},
        {program, "open", "The program does not open ( " + program + " ): it opens only files and folders"},
        {"file:///etc/passwd", "open", "The program does not open ( file:///etc/passwd ): it opens only"},
        {odd, "print", "There is no application associated with the *.xyz filename extension"},
    };
    // The expected texts are the English ones, so the language is forced for the whole run of
    // cases and set back further down.
    GLFORCEENGLISH = true;
    for (const Case& c : cases) {
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOOPENFILE(c.target, c.verb)) << c.target.toStdString();
        ASSERT_FALSE(testenv::shownModals().isEmpty());
        EXPECT_TRUE(testenv::shownModals().last().contains(c.shown))
            << testenv::shownModals().last().toStdString();
    }
    hasProgram = false;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOOPENFILE(odd));
    // Said as this desktop works: no "Open With" of another system.
    EXPECT_TRUE(testenv::shownModals().last().contains(
        "There is no application associated with the *.xyz filename extension\n"
        "The file was not opened: set in the desktop's default applications which program opens such files."))
        << testenv::shownModals().last().toStdString();
    EXPECT_FALSE(testenv::shownModals().last().contains("Open With"));
    // A web address without a browser names its scheme, not the end of its query.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // The query ends in "23.80668600", so taking what follows the last dot would name 80668600 as
    // the extension.
    EXPECT_FALSE(VELTOOPENFILE("https://maps.example/maps?q=38.04836100,23.80668600"));
    EXPECT_TRUE(testenv::shownModals().last().contains("associated with the https: filename extension"))
        << testenv::shownModals().last().toStdString();
    GLFORCEENGLISH = false;
    EXPECT_TRUE(opened.isEmpty()) << "nothing was handed to the desktop";

    // The boxes shown so far are counted first. No answer is prepared for the next two calls
    // because they may not show any.
    const int before = testenv::shownModals().size();
    EXPECT_FALSE(VELTOOPENFILE(work("missing.doc"), "open", false));
    EXPECT_FALSE(VELTOOPENFILE("   "));
    EXPECT_EQ(testenv::shownModals().size(), before) << "no message when told so, none for empty";
}

TEST_F(OpenFile, WebAddressWithoutBrowserSaysSo) {
    hasProgram = false;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOOPENWEB(""));
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals().first().contains("Internet Browser"));
    // The browser is looked for by asking which program handles the http scheme, under the type
    // name that Linux desktops use for it.
    EXPECT_TRUE(mimeAsked.contains("x-scheme-handler/http"));
}

TEST(FolderSearch, FindsFilesInTheTreeButNotInHiddenFolders) {
    const QString root = work("tree/");
    QDir().mkpath(root + "2023/Scans");
    QDir().mkpath(root + ".hidden");
    touch(root + "a.pdf");
    touch(root + "b.txt");
    touch(root + "2023/Scans/c.PDF");
    touch(root + ".hidden/d.pdf");
    // The link leads back to the top of the tree. A search that followed it would meet a.pdf
    // again, or not end at all, so the count of 2 below shows that links are passed over.
    ASSERT_TRUE(QFile::link(root, root + "2023/loop"));
    // The two files are an hour apart, so the expected order does not hang on how fast the test
    // made them.
    setChanged(root + "a.pdf", QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    setChanged(root + "2023/Scans/c.PDF", QDateTime(QDate(2024, 1, 1), QTime(9, 0)));

    // The pattern is matched without regard to case, since c.PDF is found by *.pdf.
    const DirectoryEntries found = VELTODIRECTORYLOAD(root, "*.pdf", true);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, root + "2023/Scans/c.PDF") << "newest first";
    EXPECT_EQ(found[1].name, root + "a.pdf");
    EXPECT_EQ(found[1].time, "08:00:00");
    EXPECT_EQ(found[1].size, 1);
}

TEST(Pickers, FileAndFolderDialogs) {
    const QString file = work("pick.pdf");
    touch(file);
    // Patterns and names belong together by position, and the picker changes both: it adds the
    // entry for all files at the end of each list.
    QStringList patterns{"*.pdf"}, names{"PDF"};
    QStringList filtersShown;
    testenv::expectModal([&](QDialog& dialog) {
        // The cast to a reference throws if another kind of dialog comes up, so a wrong dialog
        // cannot pass unnoticed.
        auto& picker = dynamic_cast<QFileDialog&>(dialog);
        filtersShown = picker.nameFilters();
        EXPECT_EQ(picker.selectedNameFilter(), filtersShown.first());
        picker.selectFile(file);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    // The filter number counts from 1, so 1 selects the first filter, as checked inside the
    // dialog.
    EXPECT_EQ(VELTOSELECTFILE(nullptr, "Pick", work(), 1, patterns, names), file);
    EXPECT_EQ(patterns, (QStringList{"*.pdf", "*.*"}));
    EXPECT_EQ(names.last(), "Ολα Τα Αρχεία");
    EXPECT_EQ(filtersShown.size(), 2);

    // An empty pair is replaced by the entry for all files instead of being kept beside it. The
    // filter number 3 then lies beyond the single filter and does no harm.
    QStringList emptyPatterns{""}, emptyNames{""};
    testenv::expectModal([&](QDialog& dialog) {
        filtersShown = dynamic_cast<QFileDialog&>(dialog).nameFilters();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(VELTOSELECTFILE(nullptr, "Pick", work(), 3, emptyPatterns, emptyNames), "");
    EXPECT_EQ(emptyPatterns, QStringList{"*.*"});
    EXPECT_EQ(filtersShown.size(), 1);

    testenv::expectModal([&](QDialog& dialog) {
        auto& picker = dynamic_cast<QFileDialog&>(dialog);
        // The folder is chosen without its closing slash, and the function gives it back with one.
        picker.selectFile(work().chopped(1));
        dialog.accept();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(VELTOSELECTDIR(nullptr, "", work()), work());
    testenv::expectModal(testenv::closeBox());
    EXPECT_EQ(VELTOSELECTDIR(nullptr), "");
}

// Given no folder, or one that is gone, the file and folder dialogs open
// where the user last chose something, else in the home folder: never in
// the program's working folder.
TEST(Pickers, WithoutAFolderTheyOpenWhereTheUserLastChose) {
    QStringList patterns{"*.pdf"}, names{"PDF"};
    QString shown;
    // Prepares the next dialog: it notes the folder the dialog opens in, then cancels, or picks
    // the given file. The name is captured by copy because the dialog runs after this function has
    // returned.
    const auto answer = [&shown](const QString& choose) {
        testenv::expectModal([&shown, choose](QDialog& dialog) {
            auto& picker = dynamic_cast<QFileDialog&>(dialog);
            shown = picker.directory().absolutePath();
            if (choose.isEmpty())
                return int(QDialog::Rejected);
            picker.selectFile(choose);
            dialog.accept();
            return int(QDialog::Accepted);
        });
    };
    // If the home folder were the working folder, the checks that the dialog does not open in the
    // working folder would fail for the wrong reason, so this is made sure of first.
    ASSERT_NE(QDir::homePath(), QDir::currentPath());
    answer({});
    VELTOSELECTFILE(nullptr, "Pick", QString(), 1, patterns, names);
    EXPECT_NE(shown, QDir::currentPath());
    QDir().mkpath(work("letters"));
    const QString chosen = work("letters/pick.pdf");
    touch(chosen);
    answer(chosen);
    // The folder asked for does not exist, yet the pick goes through, and it is this choice that
    // the next two dialogs start from.
    EXPECT_EQ(VELTOSELECTFILE(nullptr, "Pick", QStringLiteral("/no/such/folder"), 1, patterns, names), chosen);
    EXPECT_NE(shown, QDir::currentPath());
    answer({});
    VELTOSELECTFILE(nullptr, "Pick", QString(), 1, patterns, names);
    EXPECT_EQ(shown, QFileInfo(chosen).absolutePath()) << "the folder of the file last chosen";
    answer({});
    // The folder picker shares the memory of the file picker: it opens in the folder of the file
    // chosen above, though no folder was ever picked here.
    VELTOSELECTDIR(nullptr, "", QString());
    EXPECT_EQ(shown, QFileInfo(chosen).absolutePath());
    // A folder given that is there is where it opens.
    answer({});
    // The remembered folder is still work/letters, so opening in work itself shows that a given
    // folder comes before the remembered one.
    VELTOSELECTFILE(nullptr, "Pick", work(), 1, patterns, names);
    EXPECT_EQ(shown, QDir(work()).absolutePath());
}

} // namespace
