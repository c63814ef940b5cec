#include "platform/crypto/Pbkdf2.h"

#include "platform/crypto/CryptoLibrary.h"

#include <openssl/sha.h>

#include <QtEndian>
#include <array>
#include <cstring>

namespace cryptoapi {

namespace {

constexpr int kBlock = 64;
constexpr int kDigest = 32;
using State = std::array<quint32, 8>;

// SHA-256's starting state (FIPS 180-4, 5.3.3).
constexpr State kInitial{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// One 64-byte block hashed into `state` by libcrypto's block function.
void compress(const Sha256Block& block, State& state, const unsigned char* data)
{
    SHA256_CTX context{};
    std::memcpy(context.h, state.data(), sizeof context.h);
    block.transform(&context, data);
    std::memcpy(state.data(), context.h, sizeof context.h);
}

void storeDigest(const State& state, unsigned char* out)
{
    for (int i = 0; i < 8; ++i)
        qToBigEndian(state[i], out + 4 * i);
}

// The block that ends a message of one pad block and one digest: the digest,
// the closing bit and the message's length in bits (96 bytes).
void paddedDigestBlock(unsigned char* block)
{
    std::memset(block + kDigest, 0, kBlock - kDigest);
    block[kDigest] = 0x80;
    qToBigEndian(quint64((kBlock + kDigest) * 8), block + kBlock - 8);
}

// SHA-256 of a message of any length, through the digest of the table.
bool digest(const Functions& c, const QByteArray& first, const QByteArray& second, unsigned char* out)
{
    EVP_MD_CTX* context = c.EVP_MD_CTX_new();
    unsigned int size = 0;
    const bool ok = context && c.EVP_DigestInit_ex(context, c.EVP_sha256(), nullptr) == 1 &&
                    c.EVP_DigestUpdate(context, first.constData(), size_t(first.size())) == 1 &&
                    c.EVP_DigestUpdate(context, second.constData(), size_t(second.size())) == 1 &&
                    c.EVP_DigestFinal_ex(context, out, &size) == 1 && size == kDigest;
    c.EVP_MD_CTX_free(context);
    return ok;
}

} // namespace

std::optional<QByteArray> pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int rounds,
                                           int length)
{
    const Functions* c = load();
    const Sha256Block* block = sha256Block();
    if (!c || !block || rounds < 1 || length < 1)
        return std::nullopt;

    // HMAC's key: the password, or its digest when longer than a block.
    QByteArray key = password;
    if (key.size() > kBlock) {
        key.resize(kDigest);
        if (!digest(*c, password, {}, reinterpret_cast<unsigned char*>(key.data())))
            return std::nullopt;
    }
    QByteArray innerPad(kBlock, '\x36'), outerPad(kBlock, '\x5c');
    for (qsizetype i = 0; i < key.size(); ++i) {
        innerPad[i] = char(innerPad[i] ^ key[i]);
        outerPad[i] = char(outerPad[i] ^ key[i]);
    }
    State innerStart = kInitial, outerStart = kInitial;
    compress(*block, innerStart, reinterpret_cast<const unsigned char*>(innerPad.constData()));
    compress(*block, outerStart, reinterpret_cast<const unsigned char*>(outerPad.constData()));

    QByteArray derived;
    derived.reserve(length + kDigest);
    unsigned char inner[kBlock], outer[kBlock], t[kDigest];
    paddedDigestBlock(inner);
    paddedDigestBlock(outer);
    for (quint32 index = 1; derived.size() < length; ++index) {
        // U1 = HMAC(password, salt || index), through the whole digest.
        QByteArray message = salt;
        message.resize(salt.size() + 4);
        qToBigEndian(index, message.data() + salt.size());
        if (!digest(*c, innerPad, message, outer))
            return std::nullopt;
        if (!digest(*c, outerPad, QByteArray(reinterpret_cast<const char*>(outer), kDigest), inner))
            return std::nullopt;
        std::memcpy(t, inner, kDigest);
        // U2 ... Uc: two padded blocks a round from the pad states.
        for (int round = 1; round < rounds; ++round) {
            State state = innerStart;
            compress(*block, state, inner);
            storeDigest(state, outer);
            state = outerStart;
            compress(*block, state, outer);
            storeDigest(state, inner);
            for (int i = 0; i < kDigest; ++i)
                t[i] ^= inner[i];
        }
        derived.append(reinterpret_cast<const char*>(t), kDigest);
    }
    derived.truncate(length);
    return derived;
}

} // namespace cryptoapi
