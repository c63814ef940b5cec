// The start-up's check of the workstation's secret key, on both servers: a key
// lost, damaged or another workstation's under sealed passwords and a
// doctor's calendar sign-in is told with what was lost and how to set it
// again; No changes nothing, Yes keeps the old key and the old store aside
// and lets new passwords be kept.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "app/AppDatabaseFixture.h"
#include "app/SecretKeyCheck.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/MessageBox.h"
#include "core/SystemFunctions.h"
#include "gsync/GoogleSyncUsers.h"
#include "maintenance/VeltoZip.h"
#include "platform/settings/SecretStore.h"
#include "sms/SmsSettings.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

using testenv::expectModal;

namespace {

// Runs against the database of AppDatabaseFixture, once for each data source. The settings are
// filled in only after the base's SetUp and reset as a whole before its TearDown, so the values of
// one run don't reach the next.
class SecretKeyCheck : public AppDatabaseFixture {
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        AppSettings.sqlStorage = true;
        AppSettings.applicationId = 14;
    }
    void TearDown() override
    {
        AppSettings = ApplicationSettings{};
        AppDatabaseFixture::TearDown();
    }
    // A doctor whose calendar sign-in this workstation sealed.
    void doctorSignedIn(const QString& name)
    {
        // The row has to exist before the token can be sealed, because sealRefreshToken takes the
        // doctor's BaId. So the name goes in first, the id is read back by that name and only then
        // is the sealed text stored.
        SQLStatement insert(QStringLiteral("INSERT INTO Doctor (BaName, S_Level) VALUES (?, 0)"), nullptr, {name});
        ASSERT_TRUE(insert.Execute());
        SQLSelect select(QStringLiteral("SELECT BaId FROM Doctor WHERE BaName = ?"), nullptr, {name});
        ASSERT_TRUE(select.Execute() && !select.Eof());
        const qint64 id = select.GETSQLDATA(1, 0).toLongLong();
        const QString sealed = googlesync::sealRefreshToken(QString(), id, QStringLiteral("refresh-token"));
        ASSERT_FALSE(sealed.isEmpty());
        SQLStatement update(QStringLiteral("UPDATE Doctor SET GoogleSyncRefreshToken = ? WHERE BaId = ?"), nullptr,
                            {sealed, id});
        ASSERT_TRUE(update.Execute());
        // Without the commit the row would stay in an open transaction and could be lost by a
        // rollback.
        ASSERT_TRUE(appSqlConnection()->commit());
    }
};

// A message box whose text holds every part; answered with `button`.
std::function<int(QDialog&)> boxHolding(const QStringList& parts, QMessageBox::StandardButton button)
{
    // Captured by value: the lambda runs when the box opens, long after this function's arguments
    // are gone.
    return [parts, button](QDialog& dialog) {
        const QString text = static_cast<QMessageBox&>(dialog).text();
        // Each part goes through messageTextForScreen, so that it is compared in the form the box
        // displays. EXPECT rather than ASSERT lets every absent part be reported and the box still
        // be answered.
        for (const QString& part : parts)
            EXPECT_TRUE(text.contains(messageTextForScreen(part))) << "expected «" << part.toStdString()
                                                                    << "» in: " << text.toStdString();
        return testenv::clickButton(button)(dialog);
    };
}

TEST_P(SecretKeyCheck, ALostKeyIsToldWithEverySecretItCostAndReplacedOnlyWhenTheUserSaysSo)
{
    // Truncate makes the file hold just the new bytes. The QFile closes at the end of the lambda,
    // so they are written out before the check reads them.
    const auto rewriteKey = [](const QByteArray& bytes) {
        QFile key(secretstore::keyFile());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(bytes);
    };
    // One round of the test: the bytes put in the key file, the cause the box must name and the
    // doctor signed in for that round. The names differ because both rounds share one database and
    // doctorSignedIn finds the id by name.
    struct Damage {
        const char* what;
        QByteArray key;
        QString told;
        QString doctor;
    };
    const Damage damages[] = {
        // The key file cut short, as a full disk or a bad copy leaves it.
        {"cut short", "short", QStringLiteral("έχει καταστραφεί ή δεν διαβάζεται"), QStringLiteral("ΑΛΦΑ")},
        // A whole key of another workstation copied over this one's.
        {"another workstation's", QByteArray(32, 'k'),
         QStringLiteral("δεν είναι το κλειδί με το οποίο φυλάχτηκαν οι κωδικοί"), QStringLiteral("ΒΗΤΑ")},
    };
    const QDir keyFolder(QFileInfo(secretstore::keyFile()).absolutePath());
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Everything is stored anew in each round, since the Yes of the round before moved the old
        // store aside. This also needs a working key at this point.
        ASSERT_TRUE(setArchivePassword(QStringLiteral("zip-pass")));
        ASSERT_TRUE(storeSmsAccountPassword(QStringLiteral("sms-pass")));
        ASSERT_TRUE(setUpdateServerPassword(QStringLiteral("update-pass")));
        doctorSignedIn(damage.doctor);
        // The boxes are compared with this count, as the list already holds those of an earlier
        // round.
        const qsizetype shown = testenv::shownModals().size();
        EXPECT_TRUE(checkWorkstationKey(nullptr)) << "a whole key asks nothing";
        EXPECT_EQ(testenv::shownModals().size(), shown);

        rewriteKey(damage.key);
        QFile storeFile(secretstore::storeFile());
        ASSERT_TRUE(storeFile.open(QIODevice::ReadOnly));
        // The store's bytes as they are before any answer, compared below with the copy kept
        // aside.
        const QByteArray store = storeFile.readAll();
        // Used for both questions: after No the second one must still name the same cause and the
        // same losses.
        const QStringList told{damage.told, secretstore::keyFile(),
                               QStringLiteral("ο κωδικός των αρχείων zip"), QStringLiteral("«Κωδικός αρχείων zip»"),
                               QStringLiteral("ο κωδικός του λογαριασμού SMS"), QStringLiteral("«Παράμετροι SMS»"),
                               QStringLiteral("ο κωδικός του λογαριασμού αναβαθμίσεων"), updateServerPasswordFile(),
                               QStringLiteral("Google Calendar του ιατρού ") + damage.doctor,
                               QStringLiteral("Να δημιουργηθεί νέο κλειδί;")};
        // The answer is queued before the call, because the box blocks until it is closed.
        expectModal(boxHolding(told, QMessageBox::No));
        EXPECT_FALSE(checkWorkstationKey(nullptr));
        EXPECT_NE(secretstore::keyState(), secretstore::KeyState::Ready) << "No changes nothing";
        // While the key isn't Ready a new password is refused, not stored.
        EXPECT_FALSE(setArchivePassword(QStringLiteral("new-zip")));

        // Yes keeps the old key and the old store side by side.
        expectModal(boxHolding(told, QMessageBox::Yes));
        // Yes leads to two boxes, so the answers are queued in the order shown: the question, then
        // the report of where the old files went.
        expectModal(boxHolding({QStringLiteral("Το παλιό κλειδί φυλάχτηκε ως ") + secretstore::keyFile(),
                                QStringLiteral("Οι παλιοί κωδικοί φυλάχτηκαν ως ") + keyFolder.path()},
                               QMessageBox::Ok));
        EXPECT_TRUE(checkWorkstationKey(nullptr));
        const QStringList keys = keyFolder.entryList({QStringLiteral("secret.key.damaged-*")}, QDir::Files);
        const QStringList stores = keyFolder.entryList({QStringLiteral("Secrets.conf.damaged-*")}, QDir::Files);
        // Exactly one of each, which holds in the second round only because the first removes its
        // copies at the end.
        ASSERT_EQ(keys.size(), 1);
        ASSERT_EQ(stores.size(), 1);
        QFile keptStore(keyFolder.filePath(stores.first()));
        ASSERT_TRUE(keptStore.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptStore.readAll(), store);
        // The new store starts empty: the old password is neither readable nor carried over, but a
        // new one can now be kept and read.
        EXPECT_TRUE(archivePassword().isEmpty());
        ASSERT_TRUE(setArchivePassword(QStringLiteral("new-zip")));
        EXPECT_EQ(archivePassword(), QStringLiteral("new-zip"));
        EXPECT_TRUE(checkWorkstationKey(nullptr));
        EXPECT_EQ(testenv::pendingModals(), 0);
        // Clears the folder for the next round's count of one.
        ASSERT_TRUE(QFile::remove(keyFolder.filePath(keys.first())));
        ASSERT_TRUE(keptStore.remove());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SecretKeyCheck, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
