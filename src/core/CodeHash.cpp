/*
 * Makes and checks salted PBKDF2 hashes of codes. Making one draws a random salt and writes
 * rounds, salt and derived bytes into a single text; checking parses that text, derives again from
 * the typed code with the stored salt and rounds, and compares the results. Each text carries its
 * own rounds, so changing the default leaves stored hashes checkable. A stored text that does not
 * parse as a hash is compared as the code itself.
 */
#include "core/CodeHash.h"

#include "platform/crypto/Sha256.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <optional>

namespace codehash {

namespace {

const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString& code, const QByteArray& salt, int rounds)
{
    return pbkdf2Sha256(code.toUtf8(), salt, rounds, kHashBytes);
}

// Without the closing "=" signs 16 bytes of salt take 22 characters and 32 bytes of hash 43; with
// the 15 of the prefix, "60000" and two separators that makes 87.
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

struct ParsedHash {
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<ParsedHash> parseHash(const QString& stored)
{
    if (!stored.startsWith(kPrefix))
        return std::nullopt;
    const QStringList fields = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    // The prefix ends in its own "$", so what follows it splits into exactly rounds, salt and
    // hash.
    if (fields.size() != 3)
        return std::nullopt;
    bool ok = false;
    ParsedHash parsed;
    parsed.rounds = fields.at(0).toInt(&ok);
    const auto salt = QByteArray::fromBase64Encoding(fields.at(1).toLatin1(), kBase64);
    const auto hash = QByteArray::fromBase64Encoding(fields.at(2).toLatin1(), kBase64);
    // The upper limit on rounds bounds the time one check can take. The hash must have the length
    // derive gives, while a salt of another length than this code writes is still accepted.
    if (!ok || parsed.rounds < 1 || parsed.rounds > 10'000'000 || !salt || !hash ||
        hash.decoded.size() != kHashBytes || salt.decoded.isEmpty())
        return std::nullopt;
    parsed.salt = salt.decoded;
    parsed.hash = hash.decoded;
    return parsed;
}

} // namespace

QString hash(const QString& code, int rounds)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Random numbers come from the system's generator in 32-bit words, four for 16 bytes. The salt
    // size must stay a multiple of 4, or its last bytes would be left uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    return kPrefix + QString::number(rounds) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64(kBase64)) + QLatin1Char('$') +
           QString::fromLatin1(derive(code, salt, rounds).toBase64(kBase64));
}

bool isHash(const QString& stored)
{
    return parseHash(stored).has_value();
}

bool matchesHash(const QString& stored, const QString& typed)
{
    const auto parsed = parseHash(stored);
    return parsed && equalConstantTime(derive(typed, parsed->salt, parsed->rounds), parsed->hash);
}

bool matchesStored(const QString& stored, const QString& typed)
{
    return isHash(stored) ? matchesHash(stored, typed)
                          : equalConstantTime(stored.toUtf8(), typed.toUtf8());
}

bool equalConstantTime(const QByteArray& a, const QByteArray& b)
{
    // Every byte of the longer text is visited; a length difference alone fails.
    const qsizetype length = std::max(a.size(), b.size());
    // Starts non-zero when the lengths differ. The shorter text is read as if filled up with
    // zeros, so "a" and "a" plus a zero byte differ only here (1 ^ 2 = 3).
    unsigned difference = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? uchar(a.at(i)) : 0;
        const unsigned char y = i < b.size() ? uchar(b.at(i)) : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds, int length)
{
    using namespace sha256;
    if (rounds < 1 || length < 1)
        return {};
    // HMAC's key: the password, or its digest when longer than a block. The
    // inner and outer pad states are hashed once; every round after the first
    // is then two blocks, already padded: the check costs the practice what
    // it costs an attacker's optimised code.
    const QByteArray key = password.size() > kBlockBytes ? digest(password) : password;
    QByteArray innerPad(kBlockBytes, '\x36'), outerPad(kBlockBytes, '\x5c');
    for (qsizetype i = 0; i < key.size(); ++i) {
        innerPad[i] = char(innerPad[i] ^ key[i]);
        outerPad[i] = char(outerPad[i] ^ key[i]);
    }
    // Saved after the pad block alone; each round copies these states instead of hashing the pads
    // again.
    State innerStart = kInitial, outerStart = kInitial;
    compress(innerStart, reinterpret_cast<const unsigned char*>(innerPad.constData()));
    compress(outerStart, reinterpret_cast<const unsigned char*>(outerPad.constData()));

    // A block holding a digest after a pad block: the digest, the closing bit
    // and the message's length in bits (96 bytes).
    unsigned char inner[kBlockBytes] = {}, outer[kBlockBytes] = {};
    for (unsigned char* block : {inner, outer}) {
        // The digest fills bytes 0 to 31, the closing bit stands at 32 and the length, 96 * 8 =
        // 768, in the last eight bytes; the zeros between come from the initialisation.
        block[kDigestBytes] = 0x80;
        qToBigEndian(quint64((kBlockBytes + kDigestBytes) * 8), block + kBlockBytes - 8);
    }
    QByteArray derived;
    // Each pass gives 32 bytes and the block numbers start at 1: 40 bytes take two passes, and the
    // 64 derived are cut to 40 at the end.
    for (quint32 index = 1; derived.size() < length; ++index) {
        // U1 = HMAC(password, salt || index), hashed whole.
        QByteArray message = innerPad + salt;
        message.resize(message.size() + 4);
        qToBigEndian(index, message.data() + message.size() - 4);
        const QByteArray first = digest(outerPad + digest(message));
        std::memcpy(inner, first.constData(), kDigestBytes);
        unsigned char t[kDigestBytes];
        std::memcpy(t, inner, kDigestBytes);
        for (int round = 1; round < rounds; ++round) {
            State state = innerStart;
            compress(state, inner);
            // Inner digest into the outer block, then outer digest back into the inner one, where
            // it is the next round's message. Only the digest part is overwritten, so the padding
            // set above serves every round.
            storeDigest(state, outer);
            state = outerStart;
            compress(state, outer);
            storeDigest(state, inner);
            for (int i = 0; i < kDigestBytes; ++i)
                t[i] ^= inner[i];
        }
        derived.append(reinterpret_cast<const char*>(t), kDigestBytes);
    }
    derived.truncate(length);
    return derived;
}

} // namespace codehash
