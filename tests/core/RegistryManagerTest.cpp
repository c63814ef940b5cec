// The registry class over settings files: paths, typed values, read-back and
// the result codes of failed writes.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/RegistrySettings.h"
#include "platform/settings/AppPaths.h"
#include "platform/settings/RegistryManager.h"

namespace {

// Checks the registry class that keeps Windows-style keys in INI files: how a key becomes a file
// and a group, how texts and numbers are stored, and what failed writes and deletes return. Calls
// go through the fixture's registry object, and the results are compared with the file itself,
// read by QSettings or as raw bytes. A failure shows a modal message unless GLREGISTRYQUIET is
// set, so a test registers the expected box before the call that fails. Inside a
// RegistryWriteBatch the saving, and with it the message, waits until the batch object is
// destroyed.
const QString kAppKey = QStringLiteral("SOFTWARE\\VeltoSW\\TolvarinikoSQL");

// The quiet flag is global and some tests turn it on, so it is cleared both before and after each
// test. The message function is installed first because the tests of failures count the boxes it
// shows.
class RegistryManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        installRegistryErrorMessage();
        GLREGISTRYQUIET = false;
    }
    void TearDown() override { GLREGISTRYQUIET = false; }

    // A settings folder below a regular file: nothing can be created there, root or not.
    void makeSettingsUnwritable()
    {
        const QString blocker = testenv::root() + QStringLiteral("/not-a-folder");
        QFile file(blocker);
        // An ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Takes effect for the next write even when the registry object has already written to the
        // former folder; the damaged-file test relies on that.
        qputenv("TOLVARIN_CONFIG_HOME", (blocker + QStringLiteral("/config")).toLocal8Bit());
    }

    // Presses Ok in the message box. Hand it to expectModal before the failing call, since a modal
    // box holds that call until it is closed.
    static auto registryMessage()
    {
        return testenv::clickButton(QMessageBox::Ok);
    }

    // LASTERROR tells of the latest call on this object, so it has to be read before the next one.
    REGISTRYLOCALMACHINE registry;
};

// The working subkey, the path given on top of it, and the full path they should make.
struct SubkeyCase {
    const char* working;
    const char* given;
    const char* expected;
};

TEST_F(RegistryManagerTest, BuildsFullSubkeys)
{
    // Blanks and backslashes at the ends are dropped, and a lone backslash or an empty path means
    // the working key itself. In the last row the doubled backslashes around SOFTWARE go as well,
    // giving SOFTWARE\A\B.
    const SubkeyCase cases[] = {
        {"", " \\SOFTWARE\\VeltoSW\\ ", "SOFTWARE\\VeltoSW"},
        {"", "\\", ""},
        {"SOFTWARE\\VeltoSW", "\\", "SOFTWARE\\VeltoSW"},
        {"SOFTWARE\\VeltoSW", "Tolvarin", "SOFTWARE\\VeltoSW\\Tolvarin"},
        {"SOFTWARE\\VeltoSW", "", "SOFTWARE\\VeltoSW"},
        {"\\\\SOFTWARE\\\\", "A\\B\\", "SOFTWARE\\A\\B"},
    };
    for (const auto& c : cases) {
        // A new manager for each row, so that no working subkey is carried over from the row
        // before.
        REGISTRYMANAGER manager;
        manager.WORKING_SUBKEY(QString::fromUtf8(c.working));
        EXPECT_EQ(manager.BUILD_FULL_SUBKEY(QString::fromUtf8(c.given)),
                  QString::fromUtf8(c.expected))
            << c.working << " + " << c.given;
    }
}

TEST_F(RegistryManagerTest, ApplicationKeyIsItsOwnSettingsFileWithGroups)
{
    // The third part of the key names the file; what follows becomes the group, with slashes for
    // backslashes: WindowsData\DWASTHEN turns into WindowsData/DWASTHEN.
    const auto where = registry.locate(kAppKey + QStringLiteral("\\WindowsData\\DWASTHEN"));
    EXPECT_EQ(where.file, AppPaths::settingsFile(QStringLiteral("TolvarinikoSQL")));
    EXPECT_EQ(where.group, QStringLiteral("WindowsData/DWASTHEN"));

    ASSERT_EQ(registry.WRITEINT(kAppKey + QStringLiteral("\\WindowsData\\DWASTHEN"),
                                QStringLiteral("Left"), 40),
              REGISTRY_SUCCESS);
    // A separate QSettings object shows that the value had reached the file when WRITEINT
    // returned.
    QSettings file(where.file, QSettings::IniFormat);
    EXPECT_TRUE(file.contains(QStringLiteral("WindowsData/DWASTHEN/Left")));
}

TEST_F(RegistryManagerTest, KeepsTextsAndNumbersApart)
{
    EXPECT_EQ(registry.WRITESTRING(kAppKey, QStringLiteral("Text"), QStringLiteral("Αθήνα  ")), 0);
    EXPECT_EQ(registry.WRITEINT(kAppKey, QStringLiteral("Number"), -7), 0);
    // This text looks just like the stored form of a number, dword: and digits. It must come back
    // as text, and GETINT further down must not take it for 5.
    EXPECT_EQ(registry.WRITESTRING(kAppKey, QStringLiteral("Tricky"), QStringLiteral("dword:5")), 0);

    // The two trailing blanks of the written text are gone when it is read.
    EXPECT_EQ(registry.GETSTRING(kAppKey, QStringLiteral("Text")), QStringLiteral("Αθήνα"));
    EXPECT_EQ(registry.GETINT(kAppKey, QStringLiteral("Number")), -7);
    EXPECT_EQ(registry.GETSTRING(kAppKey, QStringLiteral("Tricky")), QStringLiteral("dword:5"));

    // Value names ignore case; a write keeps the first spelling.
    EXPECT_EQ(registry.WRITEINT(kAppKey, QStringLiteral("NUMBER"), 8), 0);
    EXPECT_EQ(registry.GETINT(kAppKey, QStringLiteral("number")), 8);
    QSettings file(AppPaths::settingsFile(QStringLiteral("TolvarinikoSQL")), QSettings::IniFormat);
    // The value was first written as Number, and the write to NUMBER changed that entry instead of
    // adding a second one.
    EXPECT_FALSE(file.contains(QStringLiteral("NUMBER")));

    // The wrong type reads as empty / 0 with no error; a missing value reports 2.
    EXPECT_EQ(registry.GETINT(kAppKey, QStringLiteral("Tricky")), 0);
    // A result of 0 or an empty text does not tell a wrong type from a missing value; LASTERROR
    // does, with success for the first and 2 for the second.
    EXPECT_EQ(registry.LASTERROR(), REGISTRY_SUCCESS);
    EXPECT_EQ(registry.GETSTRING(kAppKey, QStringLiteral("Number")), QString());
    EXPECT_EQ(registry.LASTERROR(), REGISTRY_SUCCESS);
    EXPECT_EQ(registry.GETINT(kAppKey, QStringLiteral("Missing")), 0);
    EXPECT_EQ(registry.LASTERROR(), REGISTRY_NOT_FOUND);
}

TEST_F(RegistryManagerTest, LongTextIsCutWithoutAMessage)
{
    const QString longText(3000, QLatin1Char('x'));
    EXPECT_EQ(registry.WRITESTRING(kAppKey, QStringLiteral("Long"), longText), 0);
    // The write of 3000 characters reports success, yet 2046 come back, so a caller gets no sign
    // of the loss.
    EXPECT_EQ(registry.GETSTRING(kAppKey, QStringLiteral("Long")).size(), 2046);
    EXPECT_TRUE(testenv::shownModals().isEmpty());
}

TEST_F(RegistryManagerTest, ListsSubkeysAndDeletes)
{
    registry.WRITEINT(kAppKey + QStringLiteral("\\WindowsData\\A"), QStringLiteral("X"), 1);
    registry.WRITEINT(kAppKey + QStringLiteral("\\WindowsData\\B"), QStringLiteral("X"), 1);
    // A value directly in WindowsData, which must not show up among its subkeys.
    registry.WRITEINT(kAppKey + QStringLiteral("\\WindowsData"), QStringLiteral("Value"), 1);
    // Lists the subkeys, not the values, in spite of its name: A and B are there, Value is not.
    EXPECT_EQ(registry.GET_SUBKEY_VALUENAMES(kAppKey + QStringLiteral("\\WindowsData")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(registry.LASTERROR(), 0);
    // The key A holds the value X but no subkeys: an empty list with code 0, so emptiness is no
    // error.
    EXPECT_TRUE(registry.GET_SUBKEY_VALUENAMES(kAppKey + QStringLiteral("\\WindowsData\\A"))
                    .isEmpty());
    EXPECT_EQ(registry.LASTERROR(), 0);

    // The subkey goes although it still holds a value, and its neighbour B stays.
    EXPECT_EQ(registry.DELETESUBKEY(kAppKey + QStringLiteral("\\WindowsData\\A")), 0);
    EXPECT_EQ(registry.GET_SUBKEY_VALUENAMES(kAppKey + QStringLiteral("\\WindowsData")),
              QStringList{QStringLiteral("B")});
    EXPECT_EQ(registry.DELETEVALUE(kAppKey + QStringLiteral("\\WindowsData"),
                                   QStringLiteral("Value")),
              0);

    // Deleting what is not there is a failure with its message.
    testenv::expectModal(registryMessage());
    EXPECT_EQ(registry.DELETEVALUE(kAppKey, QStringLiteral("Nothing")), REGISTRY_NOT_FOUND);
}

TEST_F(RegistryManagerTest, FixedRootIgnoresHkeyWrites)
{
    // The setter returns the root in force after the call, so a refused change shows in its
    // result.
    EXPECT_EQ(registry.HKEY(HKEY_CURRENT_USER), HKEY_LOCAL_MACHINE);
    REGISTRYMANAGER free;
    EXPECT_EQ(free.HKEY(HKEY_CURRENT_USER), HKEY_CURRENT_USER);
    // A root that is not accepted falls back to HKEY_LOCAL_MACHINE; the HKEY_CURRENT_USER set just
    // before is not kept.
    EXPECT_EQ(free.HKEY(HKEY_PERFORMANCE_DATA), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(REGISTRYCLASSESROOT().HKEY(), HKEY_CLASSES_ROOT);
}

TEST_F(RegistryManagerTest, UnwritableSettingsGiveAccessDeniedAndOneMessage)
{
    makeSettingsUnwritable();
    testenv::expectModal(registryMessage());
    EXPECT_EQ(registry.WRITESTRING(kAppKey, QStringLiteral("Value"), QStringLiteral("x")),
              REGISTRY_ACCESS_DENIED);
    EXPECT_EQ(registry.LASTERROR(), REGISTRY_ACCESS_DENIED);
    // Stops the test here when no box came, because first() on an empty list is not allowed.
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals().first().startsWith(
        QStringLiteral("Προσοχή: Δεν ήταν εφικτό να γίνει εγγραφή στη Registry!")));

    // The failed value is not read back as if it had been stored.
    EXPECT_EQ(registry.GETSTRING(kAppKey, QStringLiteral("Value")), QString());
    // The read reports a missing value, not the denied access of the write before it.
    EXPECT_EQ(registry.LASTERROR(), REGISTRY_NOT_FOUND);

    // Quiet mode holds back the box but not the result code, so the count of boxes stays at 1.
    GLREGISTRYQUIET = true;
    EXPECT_EQ(registry.WRITEINT(kAppKey, QStringLiteral("Number"), 1), REGISTRY_ACCESS_DENIED);
    EXPECT_EQ(registry.CREATEKEY(kAppKey), REGISTRY_ACCESS_DENIED);
    EXPECT_EQ(testenv::shownModals().size(), 1);
}

// What is on disk of the application key's file.
QByteArray fileText()
{
    QFile file(AppPaths::settingsFile(QStringLiteral("TolvarinikoSQL")));
    // A file that cannot be opened reads as empty, the same as a file with nothing in it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(RegistryManagerTest, AnUnchangedValueLeavesTheFileAloneAndABatchSavesOnce)
{
    const QString file = AppPaths::settingsFile(QStringLiteral("TolvarinikoSQL"));
    ASSERT_EQ(registry.WRITEINT(kAppKey, QStringLiteral("Kept"), 7), REGISTRY_SUCCESS);
    // Any real write would set today's time, so a file still dated 2001 was not written. This
    // needs no pause between the two writes.
    const QDateTime past(QDate(2001, 1, 1), QTime(0, 0));
    {
        QFile stamp(file);
        // ReadWrite keeps the content, where WriteOnly alone would empty the file before its time
        // is set.
        ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stamp.setFileTime(past, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(registry.WRITEINT(kAppKey, QStringLiteral("Kept"), 7), REGISTRY_SUCCESS);
    EXPECT_EQ(QFileInfo(file).lastModified(), past) << "the same value again writes nothing";

    {
        // The batch ends with the closing brace. It needs a name: an unnamed temporary would be
        // destroyed at the end of its own statement, before the first write.
        const RegistryWriteBatch batch;
        EXPECT_EQ(registry.WRITEINT(kAppKey + QStringLiteral("\\WindowsData\\DWASTHEN"), QStringLiteral("Height"), 300),
                  REGISTRY_SUCCESS);
        EXPECT_EQ(registry.WRITESTRING(kAppKey, QStringLiteral("Caption"), QStringLiteral("Ασθενείς")), REGISTRY_SUCCESS);
        EXPECT_EQ(registry.GETINT(kAppKey + QStringLiteral("\\WindowsData\\DWASTHEN"), QStringLiteral("Height")), 300)
            << "the batch's values are read back";
        EXPECT_FALSE(fileText().contains("Caption")) << "nothing is on disk before the batch ends";
        EXPECT_EQ(QFileInfo(file).lastModified(), past);
    }
    // A number is stored as dword: followed by its decimal digits, and a text without that mark.
    EXPECT_TRUE(fileText().contains("Height=dword:300"));
    EXPECT_TRUE(fileText().contains("Caption="));
    // A new object reads the caption, so the answer cannot come from anything the fixture's
    // registry object holds.
    EXPECT_EQ(REGISTRYLOCALMACHINE().GETSTRING(kAppKey, QStringLiteral("Caption")), QStringLiteral("Ασθενείς"));
}

TEST_F(RegistryManagerTest, ABatchThatCannotBeSavedShowsTheMessageOnce)
{
    makeSettingsUnwritable();
    testenv::expectModal(registryMessage());
    {
        const RegistryWriteBatch batch;
        registry.WRITEINT(kAppKey, QStringLiteral("A"), 1);
        registry.WRITEINT(kAppKey, QStringLiteral("B"), 2);
        // The writes inside the batch stay silent; the failure comes out at the closing brace, as
        // one box for both values.
        EXPECT_TRUE(testenv::shownModals().isEmpty());
    }
    EXPECT_EQ(testenv::shownModals().size(), 1);
}

// A file QSettings cannot parse would lose its unread lines at the next save:
// writes and deletes leave it as it is, and the message names the file, not
// the user's rights.
TEST_F(RegistryManagerTest, ADamagedFileIsNotWrittenAndItsMessageNamesIt)
{
    const QString file = AppPaths::settingsFile(QStringLiteral("TolvarinikoSQL"));
    ASSERT_EQ(registry.WRITEINT(kAppKey, QStringLiteral("Kept"), 7), REGISTRY_SUCCESS);
    // The added line has no equals sign, so QSettings cannot parse it. It is the third line of the
    // file, after the group heading and Kept, and the message is expected to give that number.
    QByteArray damaged = fileText() + "SmsProviderCaFile /home/a/ca.crt\n";
    {
        // The block closes the file, so the damaged text is on disk before the registry reads it
        // again.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
    }
    testenv::expectModal(registryMessage());
    EXPECT_EQ(registry.WRITESTRING(kAppKey, QStringLiteral("Value"), QStringLiteral("x")), REGISTRY_CORRUPT);
    ASSERT_EQ(testenv::shownModals().size(), 1);
    const QString shown = testenv::shownModals().first();
    EXPECT_TRUE(shown.contains(file)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("γραμμή 3"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("δικαιώματα"))) << shown.toStdString();

    GLREGISTRYQUIET = true;
    EXPECT_EQ(registry.DELETEVALUE(kAppKey, QStringLiteral("Kept")), REGISTRY_CORRUPT);
    EXPECT_EQ(registry.GETINT(kAppKey, QStringLiteral("Kept")), 7) << "what reads is still read";
    // Compared byte by byte: neither the refused write nor the refused delete changed the file,
    // the bad line included.
    EXPECT_EQ(fileText(), damaged);

    // Told to nobody while silent, the damaged file is not told for a later fault of rights.
    GLREGISTRYQUIET = false;
    makeSettingsUnwritable();
    testenv::expectModal(registryMessage());
    EXPECT_EQ(registry.WRITESTRING(kAppKey, QStringLiteral("Value"), QStringLiteral("x")), REGISTRY_ACCESS_DENIED);
    // Looks at the last box, since the first one, about the damaged file, is still in the list.
    EXPECT_TRUE(testenv::shownModals().last().startsWith(
        QStringLiteral("Προσοχή: Δεν ήταν εφικτό να γίνει εγγραφή στη Registry!")))
        << testenv::shownModals().last().toStdString();
}

} // namespace
