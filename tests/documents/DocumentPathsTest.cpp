// The path rules every document link passes: the length in characters, the
// edition's rules (none here), the stored form of a chosen path, the folder
// explanations and the numbering of the ways that need a folder.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "documents/DocumentPaths.h"

namespace {

// Exercises the free functions that check, normalise and explain document paths, by calling them
// directly and comparing results. Both the application id and the path rules are process-wide
// values, so SetUp starts from id 14 and TearDown puts back that id and empty rules; a test may
// change either without affecting the next. Where a call is expected to show a message box, the
// answer has to be queued with expectModal beforehand, because the box blocks inside the call. The
// texts shown are then read from shownModals.
class DocumentPaths : public testing::Test {
protected:
    void SetUp() override { AppSettings.applicationId = 14; }
    void TearDown() override {
        AppDocumentPathRules() = {};
        AppSettings.applicationId = 14;
    }
};

TEST_F(DocumentPaths, TheLengthIsCountedInCharactersAfterTrimming)
{
    struct Case {
        QString path;
        bool passes;
    };
    // One slash and 199 letters make exactly 200 characters but 399 bytes in UTF-8, so a limit
    // measured in bytes would refuse this path.
    const QString greek200 = QStringLiteral("/") + QString(199, QChar(0x03A3)); // Σ: two bytes in UTF-8
    // The third path has 205 characters as given and 200 once its five outer spaces are trimmed,
    // so it still passes.
    const QList<Case> cases = {
        {greek200, true},
        {greek200 + QStringLiteral("Σ"), false},
        {QStringLiteral("   ") + greek200 + QStringLiteral("  "), true},
        {QString(), true},
        {QStringLiteral("\\\\SERVER\\SHARE\\A.PDF"), true}, // no rules in this edition
        {QStringLiteral("relative/a.doc"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.size());
        // An answer is queued just for the refused path; the others must pass without showing a
        // box.
        if (!c.passes)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_EQ(VELTOVALIDATEDOCUMENTPATH(c.path, true, false), c.passes);
    }
    // Six paths with one refusal must leave one message, so a passing path that also showed a box
    // would be noticed here.
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals().first().startsWith(QStringLiteral("Προσοχή: Το έγγραφο \"/ΣΣ")));
    EXPECT_TRUE(testenv::shownModals().first().endsWith(QStringLiteral("υπερβαίνει το επιτρεπτό όριο των 200 χαρακτήρων.")));
    // A folder is never refused for its length.
    EXPECT_TRUE(VELTOVALIDATEPATH(greek200 + QStringLiteral("ΣΣΣ"), true));
}

TEST_F(DocumentPaths, TheRulesOfTheEditionsThatHaveThem)
{
    AppSettings.applicationId = 1;
    DocumentPathRules& rules = AppDocumentPathRules();
    rules.folderRestriction = true;
    rules.allowedFolders = {QStringLiteral("c:\\docs")};
    rules.allowedFoldersText = QStringLiteral("c:\\docs");
    struct Case {
        QString path;
        bool passes;
    };
    // The allowed folder is compared without regard to letter case and as a whole folder name:
    // "C:\Docs2\x.doc" starts with the text "c:\docs" but lies outside that folder.
    const QList<Case> cases = {{QStringLiteral("C:\\Docs\\x.doc"), true},
                               {QStringLiteral("C:\\DOCS\\SUB\\A.DOC"), true},
                               {QStringLiteral("C:\\Docs2\\x.doc"), false},
                               {QStringLiteral("C:\\docs\\\\x.doc"), false}}; // universal paths not allowed
    for (const Case& c : cases)
        EXPECT_EQ(VELTOVALIDATEDOCUMENTPATH(c.path, false, false), c.passes) << c.path.toStdString();
    // With the restriction still on, an empty list allows nothing, not everything.
    rules.allowedFolders.clear();
    EXPECT_FALSE(VELTOVALIDATEDOCUMENTPATH(QStringLiteral("C:\\docs\\x.doc"), false, false));
}

TEST_F(DocumentPaths, AChosenPathIsStoredCanonical)
{
    const QDir root(testenv::root());
    root.mkpath(QStringLiteral("real/sub"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. The file has to exist, as a missing one gives an empty result below.
    QFile(root.filePath(QStringLiteral("real/sub/a.pdf"))).open(QIODevice::WriteOnly);
    QFile::link(root.filePath(QStringLiteral("real")), root.filePath(QStringLiteral("alias")));
    // The expected prefix is made canonical too, since the test's root may itself be reached
    // through a link.
    const QString real = QDir(root.filePath(QStringLiteral("real"))).canonicalPath();
    EXPECT_EQ(canonicalDocumentPath(root.filePath(QStringLiteral("alias/sub/../sub/a.pdf"))),
              real + QStringLiteral("/sub/a.pdf"));
    // A folder is stored with a closing slash, a file without one.
    EXPECT_EQ(canonicalDocumentPath(root.filePath(QStringLiteral("alias/sub"))), real + QStringLiteral("/sub/"));
    EXPECT_EQ(canonicalDocumentPath(root.filePath(QStringLiteral("none.pdf"))), QString());
    EXPECT_EQ(canonicalDocumentPath(QString()), QString());
}

TEST_F(DocumentPaths, FolderExplanationsAndKinds)
{
    // The explanation text and linkKindNeedsFolder must agree: these five kinds have neither, the
    // seven in the next loop have both.
    for (int kind : {LINK_ACTIVE_WORD, LINK_OPEN_OFFICE, LINK_DISK_FILE, LINK_DISK_FOLDER, LINK_TYPED}) {
        EXPECT_TRUE(PREPAREFOLDERSELECTIONMESSAGE(kind).isEmpty()) << kind;
        EXPECT_FALSE(linkKindNeedsFolder(kind)) << kind;
    }
    for (int kind : {LINK_EMAIL_MSG, LINK_EMAIL_EML, LINK_IMAGE, LINK_VIDEO, LINK_PDF, LINK_OTHER, LINK_SCANNER}) {
        EXPECT_FALSE(PREPAREFOLDERSELECTIONMESSAGE(kind).isEmpty()) << kind;
        EXPECT_TRUE(linkKindNeedsFolder(kind)) << kind;
    }
    EXPECT_TRUE(PREPAREFOLDERSELECTIONMESSAGE(LINK_EMAIL_MSG).contains(QStringLiteral(".msg ή .eml")));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    VELTOSHOWNODOCMASTERIDMESSAGE(QStringLiteral("Contact"));
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή: Δεν έχει επιλεχθεί εγγραφή για την ενότητα \"Contact\"."));
}

} // namespace
