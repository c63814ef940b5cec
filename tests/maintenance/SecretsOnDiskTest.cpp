// The secrets the database tools handle (the server password typed at the
// gate, the archive password of the backup zips, a doctor's code) are never
// in the clear in any file the program writes, and its settings are
// readable by their owner alone.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "maintenance/AdministratorLogin.h"
#include "maintenance/ArchivePasswordDialog.h"
#include "maintenance/BackupRunDialog.h"
#include "maintenance/DatabaseMaintenanceWindow.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "maintenance/VeltoZip.h"
#include "core/RegistrySettings.h"
#include "platform/settings/AppPaths.h"
#include "platform/settings/SecretStore.h"

using testenv::expectModal;

namespace {

// Types the archive password twice into its dialog and presses OK.
std::function<int(QDialog&)> typeArchivePassword(const QString& first, const QString& second, QString* state = nullptr)
{
    return [=](QDialog& dialog) {
        if (state)
            *state = dialog.findChild<QLabel*>(QStringLiteral("STATE"))->text();
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("NEWPASSWORD")), first);
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("REPEATPASSWORD")), second);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    };
}

class SecretsOnDiskTest : public MaintenanceTest {};

TEST_P(SecretsOnDiskTest, NoPasswordOrCodeInTheClearInAnyFileTheProgramWrites)
{
    const testenv::Administrator admin = testenv::makeAdministrator(app);
    const QString archive = QStringLiteral("archive-pass-77");
    VELTOSQLREINDEX window;
    window.show();
    // The gate, then the archive password, refused twice and then set.
    {
        DDUPDATESECURITY gate(nullptr, -1000, 0);
        gate.show();
        testenv::typeLogin(admin.user, admin.password)(gate);
        ASSERT_TRUE(gate.LOKPRESSED);
    }
    QString state;
    expectModal(typeArchivePassword(QStringLiteral("short"), QStringLiteral("short"), &state));
    expectModal(testenv::clickButton(QMessageBox::Ok)); // too short
    clickLink(&window, "ARCHIVEPASSWORD");
    EXPECT_TRUE(state.contains(QStringLiteral("Δεν έχει οριστεί κωδικός"))) << state.toStdString();
    expectModal(typeArchivePassword(archive, archive + QStringLiteral("x")));
    expectModal(testenv::clickButton(QMessageBox::Ok)); // not the same
    clickLink(&window, "ARCHIVEPASSWORD");
    EXPECT_TRUE(archivePassword().isEmpty());
    expectModal(typeArchivePassword(archive, archive));
    expectModal(testenv::clickButton(QMessageBox::Ok)); // kept
    clickLink(&window, "ARCHIVEPASSWORD");
    EXPECT_EQ(archivePassword(), archive);
    // Never shown back: a new opening holds nothing of it.
    expectModal([&](QDialog& dialog) {
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("STATE"))->text().contains(archive));
        dialog.reject();
        return dialog.result();
    });
    clickLink(&window, "ARCHIVEPASSWORD");

    // A backup with its zip, and a restore of it.
    int sqlState = -1, zipState = -1;
    expectModal([](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    expectModal([&](QDialog& dialog) {
        auto& run = static_cast<DLGSQLBACKUP&>(dialog);
        auto* exit = dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return exit->isVisible() && run.sqlBackupState() >= DLGSQLBACKUP::Done; },
                                    120000));
        sqlState = run.sqlBackupState();
        zipState = run.zipState();
        exit->click();
        return dialog.result();
    });
    expectModal(testenv::clickButton(QMessageBox::Ok));
    clickLink(&window, "BACKUP");
    ASSERT_EQ(sqlState, DLGSQLBACKUP::Done);
    ASSERT_EQ(zipState, DLGSQLBACKUP::Done);
    expectModal([](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    expectModal(testenv::clickButton(QMessageBox::Yes));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    clickLink(&window, "RESTORE");

    // Nothing of the secrets in the clear (this test's own ~/.pgpass aside,
    // where the README has the administrator put the server's password).
    QStringList secrets{archive, admin.password};
    EXPECT_EQ(filesHoldingInClear(testenv::root(), secrets, testenv::root() + QStringLiteral("/.pgpass")),
              QStringList());
    // Owner-only settings: the folder 0700, every file in it 0600.
    const QString settings = AppPaths::configDir() + QStringLiteral("/VeltoSW");
    EXPECT_EQ(int(QFileInfo(settings).permissions() & 0x0077), 0);
    const QFileInfoList files = QDir(settings).entryInfoList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files)
        EXPECT_EQ(int(file.permissions() & 0x0077), 0) << file.fileName().toStdString();
    EXPECT_EQ(int(QFileInfo(secretstore::keyFile()).permissions() & 0x0077), 0);
}

TEST(SecretStore, AValueIsSealedAndAPasswordInTheSettingsFileMovesIntoIt)
{
    // An installation that wrote the password into the settings file in the clear.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("ArchivePassword"), QStringLiteral("plain-κωδικός"));
    EXPECT_EQ(archivePassword(), QStringLiteral("plain-κωδικός"));
    REGISTRYLOCALMACHINE registry;
    registry.GETSTRING(applicationRegistryKeyPath(), QStringLiteral("ArchivePassword"));
    EXPECT_EQ(registry.LASTERROR(), REGISTRY_NOT_FOUND) << "the clear value is gone from the settings";
    EXPECT_EQ(archivePassword(), QStringLiteral("plain-κωδικός"));

    // A store whose key is gone or whose value was altered gives nothing, not garbage.
    QFile store(secretstore::storeFile());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    QByteArray sealed = store.readAll();
    store.close();
    EXPECT_FALSE(sealed.contains("plain"));
    sealed[sealed.indexOf('=') + 5] = sealed[sealed.indexOf('=') + 5] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    store.write(sealed);
    store.close();
    EXPECT_EQ(secretstore::read(QStringLiteral("ArchivePassword")), QString());
    ASSERT_TRUE(secretstore::write(QStringLiteral("ArchivePassword"), QStringLiteral("again")));
    ASSERT_TRUE(QFile::remove(secretstore::keyFile()));
    EXPECT_EQ(secretstore::read(QStringLiteral("ArchivePassword")), QString());
}

// On the server a database of the test's own (the fixture's): the restore
// finds no session of another test program there.
INSTANTIATE_TEST_SUITE_P(Servers, SecretsOnDiskTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
