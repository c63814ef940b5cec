/*
 * Holds the SHA-256 code to two independent references: whole digests against Qt's, and the two
 * block-compression functions against each other on random states and blocks.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/crypto/Sha256.h"

namespace {

// The bytes come from the caller's generator, whose fixed seed makes a failing length or block
// come up again on the next run.
QByteArray randomBytes(QRandomGenerator& random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

TEST(Sha256, DigestsEveryLengthAsQtDoes)
{
    // Every length round the one- and two-block tails (55, 56, 63, 64, ...),
    // checked against Qt's own SHA-256.
    QRandomGenerator random(7);
    for (qsizetype size = 0; size <= 300; ++size) {
        const QByteArray message = randomBytes(random, size);
        ASSERT_EQ(sha256::digest(message).toHex(), QCryptographicHash::hash(message, QCryptographicHash::Sha256).toHex())
            << size << " bytes";
    }
    EXPECT_EQ(sha256::digest("abc").toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(Sha256, TheProcessorsBlockFunctionAgreesWithThePlainOne)
{
    // This must come before any call of compressShaInstructions, since a processor without those
    // instructions cannot execute it.
    if (!sha256::detail::hasShaInstructions())
        GTEST_SKIP() << "no SHA instructions on this processor";
    QRandomGenerator random(11);
    for (int i = 0; i < 1000; ++i) {
        sha256::State plain;
        for (auto& word : plain)
            word = random.generate();
        // Both functions update the state in place, so each needs its own copy of the same start.
        sha256::State fast = plain;
        const QByteArray block = randomBytes(random, sha256::kBlockBytes);
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
        sha256::detail::compressPortable(plain, bytes);
        sha256::detail::compressShaInstructions(fast, bytes);
        ASSERT_EQ(plain, fast) << "block " << i;
    }
}

} // namespace
