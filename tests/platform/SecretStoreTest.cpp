// The workstation's key of the secret store: made once, where nothing was
// sealed, never over a key file; a key that is missing, cut short, cannot be
// read or is another workstation's is told as such, seals nothing, and is
// replaced only when the user starts afresh, which keeps the old key file and
// the old store aside, side by side.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

#include "platform/settings/SecretStore.h"

namespace {

using secretstore::KeyState;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void rewrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(SecretStoreKey, AMissingOrDamagedKeyIsToldAndNeverReplacedSilently) {
    const QString key = secretstore::keyFile();
    struct Case {
        const char* what;
        std::function<void()> damage;
        KeyState state;
    };
    const Case cases[] = {
        {"missing", [&] { QFile::remove(key); }, KeyState::Missing},
        {"cut short", [&] { rewrite(key, fileBytes(key).left(16)); }, KeyState::Damaged},
        {"emptied", [&] { rewrite(key, QByteArray()); }, KeyState::Damaged},
        // A key that cannot be read (a folder in its place: the tests may run as root).
        {"unreadable", [&] { QFile::remove(key); QDir().mkdir(key); }, KeyState::Damaged},
        // A whole key, but another workstation's, copied over this one's.
        {"another workstation's", [&] { rewrite(key, QByteArray(32, 'k')); }, KeyState::Foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(secretstore::storeFile());
        QDir().rmdir(key);
        QFile::remove(key);
        EXPECT_EQ(secretstore::keyState(), KeyState::None);
        ASSERT_TRUE(secretstore::write(QStringLiteral("ArchivePassword"), QStringLiteral("one")));
        EXPECT_EQ(secretstore::keyState(), KeyState::Ready);

        const QString keyName = secretstore::recordedKeyName();
        c.damage();
        const QByteArray damaged = fileBytes(key);
        const QByteArray store = fileBytes(secretstore::storeFile());
        EXPECT_EQ(secretstore::keyState(), c.state);
        EXPECT_EQ(secretstore::read(QStringLiteral("ArchivePassword")), QString());
        EXPECT_FALSE(secretstore::write(QStringLiteral("SmsProviderPassword"), QStringLiteral("two")))
            << "no new key under the sealed values";
        EXPECT_TRUE(secretstore::seal(QStringLiteral("token/1"), "refresh").isEmpty());
        EXPECT_EQ(fileBytes(key), damaged) << "the key file is left as it was";
        EXPECT_EQ(fileBytes(secretstore::storeFile()), store) << "the store is left as it was";
        EXPECT_EQ(secretstore::recordedKeyName(), keyName) << "the name of the key the values need";
        EXPECT_EQ(secretstore::keptNames(), QStringList{QStringLiteral("ArchivePassword")});

        // Starting afresh keeps the old key and the old store aside, side by
        // side; new secrets can then be kept.
        QString aside, storeAside;
        ASSERT_TRUE(secretstore::startAfresh(&aside, &storeAside));
        EXPECT_EQ(aside.isEmpty(), c.state == KeyState::Missing);
        if (!aside.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(aside));
            if (QFileInfo(aside).isFile()) {
                EXPECT_EQ(fileBytes(aside), damaged);
            }
            QFile::remove(aside);
            QDir().rmdir(aside);
        }
        EXPECT_EQ(QFileInfo(storeAside).absolutePath(), QFileInfo(key).absolutePath());
        EXPECT_EQ(fileBytes(storeAside), store);
        EXPECT_EQ(QFileInfo(storeAside).permissions() & 0077, 0) << "the copy is its owner's alone";
        QFile::remove(storeAside);
        EXPECT_EQ(secretstore::keyState(), KeyState::None);
        EXPECT_TRUE(secretstore::keptNames().isEmpty());
        ASSERT_TRUE(secretstore::write(QStringLiteral("ArchivePassword"), QStringLiteral("three")));
        EXPECT_EQ(secretstore::read(QStringLiteral("ArchivePassword")), QStringLiteral("three"));
        EXPECT_EQ(secretstore::keyState(), KeyState::Ready);
    }
}

TEST(SecretStoreKey, ValuesSealedForTheDatabaseAlsoKeepTheKeyFromBeingMadeAgain) {
    // Only a calendar token, sealed for the database: the store keeps no value
    // of its own, yet the key it was sealed under is recorded.
    const QByteArray sealed = secretstore::seal(QStringLiteral("token/7"), "refresh-token");
    ASSERT_FALSE(sealed.isEmpty());
    const QString name = secretstore::keyName();
    EXPECT_EQ(secretstore::recordedKeyName(), name);
    EXPECT_EQ(secretstore::open(QStringLiteral("token/7"), sealed), "refresh-token");

    ASSERT_TRUE(QFile::remove(secretstore::keyFile()));
    EXPECT_EQ(secretstore::keyState(), KeyState::Missing);
    EXPECT_TRUE(secretstore::seal(QStringLiteral("token/7"), "new").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(secretstore::keyFile()));
    EXPECT_EQ(secretstore::recordedKeyName(), name) << "which key the lost values need";
}

TEST(SecretStoreKey, StartingAfreshTwiceInOneSecondKeepsBothOldKeys) {
    QStringList kept;
    for (char fill : {'a', 'b'}) {
        ASSERT_TRUE(secretstore::write(QStringLiteral("ArchivePassword"), QStringLiteral("one")));
        rewrite(secretstore::keyFile(), QByteArray(32, fill));
        ASSERT_EQ(secretstore::keyState(), KeyState::Foreign);
        QString aside, storeAside;
        ASSERT_TRUE(secretstore::startAfresh(&aside, &storeAside));
        kept << aside << storeAside;
    }
    EXPECT_EQ(QSet<QString>(kept.begin(), kept.end()).size(), 4) << kept.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(fileBytes(kept.at(0)), QByteArray(32, 'a'));
    EXPECT_EQ(fileBytes(kept.at(2)), QByteArray(32, 'b'));
}
