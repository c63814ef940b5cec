#include <gtest/gtest.h>

#include "core/CodeHash.h"

namespace {

TEST(CodeHash, DerivesTheStandardPbkdf2Sha256Keys)
{
    // Published PBKDF2-HMAC-SHA-256 vectors: a hash stored by any earlier
    // version of the program still matches.
    const struct {
        const char* password;
        const char* salt;
        int rounds;
        int length;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        // A password longer than a block (hashed into the key), none at all,
        // no salt, and a key of a whole block with a key length past one digest.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "NaCl", 3, 32,
         "ae5697fa0045a3932b9655309583c32ab91ae3bb53ba31b77764d9f21e540899"},
        {"", "salt", 2, 32, "62384466264daadc4144018c6bd864648272b34da8980d31521ffcce92ae003b"},
        {"pass", "", 2, 32, "47cc9c00731f13bd40784e54fb7ac465b4137cfe9e00cc3211da1a2e380b75e0"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy", 5, 65,
         "437118fbaa65395481106c7e24bfbe41a47704d4aeb377d712b651ffc3f14a300c0e1491619fa8dd8bd440dfe23c675c09462898e1"
         "56998660cf7927aba3e12875"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codehash::pbkdf2Sha256(c.password, c.salt, c.rounds, c.length).toHex(), QByteArray(c.key))
            << c.password << " " << c.rounds;

    const QString stored = codehash::hash(QStringLiteral("Κωδικός 7"), 1000);
    EXPECT_TRUE(codehash::matchesHash(stored, QStringLiteral("Κωδικός 7")));
    EXPECT_FALSE(codehash::matchesHash(stored, QStringLiteral("Κωδικός 8")));
}

TEST(CodeHash, ACodeStoredByTheEarlierDerivationStillMatches)
{
    // Stored at the log-in's rounds by the build that derived through Qt's
    // HMAC; the derivation through libcrypto gives the same hash.
    const QString stored =
        QStringLiteral("$pbkdf2-sha256$60000$AAECAwQFBgcICQoLDA0ODw$mfsiauuj3r+DS4Xsj99YkD8dxDD0/nQn+HFl0urOdHg");
    EXPECT_TRUE(codehash::matchesStored(stored, QStringLiteral("Κωδικός 7")));
    EXPECT_FALSE(codehash::matchesStored(stored, QStringLiteral("κωδικός 7")));
    EXPECT_TRUE(codehash::matchesHash(codehash::hash(QStringLiteral("ΑΒΓ")), QStringLiteral("ΑΒΓ")));
}

} // namespace
