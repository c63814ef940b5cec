/*
 * Checks that the zip component packs a program folder's data files into an encrypted archive and
 * reports failures in a message box. The fixture fills a fresh source folder and points the
 * component's folder and mask fields at it. One test reads the archive back with a separate
 * reader, first without and then with the password. The other runs a table of failing setups
 * through the same call and compares the box text and what is left on disk.
 */
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/RegistrySettings.h"
#include "maintenance/VeltoZip.h"

// A program folder with data files and the component aimed at it.
class VeltoZipTest : public testing::Test {
protected:
    void SetUp() override
    {
        source = testenv::root() + QStringLiteral("/program/");
        ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("Zip Files")));
        // readme.txt matches none of the three masks set below, so a correct archive holds three
        // entries, not four.
        for (const char* name : {"ASTHEN.Dbf", "ASTHEN.Fpt", "LOGIN.Log", "readme.txt"}) {
            QFile file(source + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("patient data of " + QByteArray(name));
        }
        zip.VELTOZIPINIT();
        // The trailing slash matters: archive() joins folder and file name by plain concatenation.
        zip.CZIPFOLDER = source + QStringLiteral("Zip Files/");
        zip.CSOURCEFOLDER = source;
        zip.CFILESTOZIP = source + QStringLiteral("*.Dbf | ") + source + QStringLiteral("*.Fpt | ") + source +
                          QStringLiteral("*.Log");
    }

    QString archive() const { return zip.CZIPFOLDER + zip.CZIPFILE; }

    QString source;
    VELTOZIP zip;
};

TEST_F(VeltoZipTest, DataFilesAreArchivedEncryptedWithTheArchivePassword)
{
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("ArchivePassword"), QStringLiteral("archive-κωδικός"));
    // Called after the registry write, so that CPASSWORD can come from the stored value. Folder
    // and masks are assigned again afterwards, so the run does not depend on what the defaults put
    // there.
    zip.VELTODEFAULTSETTINGS();
    zip.CZIPFOLDER = source + QStringLiteral("Zip Files/");
    zip.CFILESTOZIP = source + QStringLiteral("*.Dbf | ") + source + QStringLiteral("*.Fpt | ") + source +
                      QStringLiteral("*.Log");
    EXPECT_EQ(zip.CPASSWORD, QStringLiteral("archive-κωδικός"));
    ASSERT_TRUE(zip.AUTODATAZIP(false));

    ZipArchive reader;
    ASSERT_EQ(reader.open(archive()), 0);
    QStringList names = reader.entryNames();
    // Sorted because the order of entries inside the archive is not part of the check.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("ASTHEN.Dbf"), QStringLiteral("ASTHEN.Fpt"),
                                  QStringLiteral("LOGIN.Log")}));
    reader.basePath = testenv::root() + QStringLiteral("/out");
    EXPECT_EQ(reader.extract(), ZipArchive::WrongPassword) << "no password, no data";
    reader.password = QStringLiteral("archive-κωδικός");
    EXPECT_EQ(reader.extract(), 0);
}

TEST_F(VeltoZipTest, FailuresShowTheZipMessage)
{
    struct Case {
        const char* what;
        const char* password;
        bool missingFolder;
        bool selfExtracting;
        // Whether a file is expected at archive() after the failed call.
        bool archiveLeft;
    } cases[] = {
        {"no archive password set", "", false, false, false},
        {"missing zip folder", "pw", true, false, false},
        {"self-extracting program", "pw", false, true, true},
    };
    for (const Case& c : cases) {
        // Runs before CZIPFOLDER changes, so it clears the folder the previous case used.
        QFile::remove(archive());
        zip.CPASSWORD = QLatin1String(c.password);
        zip.CZIPFOLDER = c.missingFolder ? source + QStringLiteral("nowhere/") : source + QStringLiteral("Zip Files/");
        QString text;
        // Queued before the call because the box is modal; its text is copied while the dialog
        // still exists.
        testenv::expectModal([&](QDialog& dialog) {
            text = static_cast<QMessageBox&>(dialog).text();
            return testenv::clickButton(QMessageBox::Ok)(dialog);
        });
        EXPECT_FALSE(zip.AUTODATAZIP(c.selfExtracting)) << c.what;
        EXPECT_EQ(text, QString::fromUtf8("Εμφανίστηκε κάποιο πρόβλημα με τη δημιουργία του αρχείου Zip.")) << c.what;
        EXPECT_EQ(QFile::exists(archive()), c.archiveLeft) << c.what;
    }
}
