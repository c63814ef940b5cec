#include "core/CodeHash.h"

#include "platform/crypto/CryptoLibrary.h"
#include "platform/crypto/Pbkdf2.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>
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
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    ParsedHash parsed;
    parsed.rounds = parts.at(0).toInt(&ok);
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), kBase64);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), kBase64);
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
    unsigned difference = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? uchar(a.at(i)) : 0;
        const unsigned char y = i < b.size() ? uchar(b.at(i)) : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

namespace {

// The same derivation through Qt's HMAC, for a machine where libcrypto cannot
// be loaded: about six times slower than OpenSSL's for the same rounds.
QByteArray pbkdf2Sha256Qt(const QByteArray& password, const QByteArray& salt, int rounds, int length)
{
    QByteArray key;
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; key.size() < length; ++block) {
        QByteArray index(4, Qt::Uninitialized);
        qToBigEndian(block, index.data());
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index);
        QByteArray u = hmac.result();
        QByteArray t = u;
        for (int round = 1; round < rounds; ++round) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype i = 0; i < t.size(); ++i)
                t[i] = char(t[i] ^ u[i]);
        }
        key += t;
    }
    return key.left(length);
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds, int length)
{
    // On libcrypto's block function: a log-in's check costs the practice no
    // more than it costs an attacker's optimised code.
    if (auto key = cryptoapi::pbkdf2HmacSha256(password, salt, rounds, length))
        return *key;
    if (length > 0 && rounds > 0 && cryptoapi::load()) {
        const cryptoapi::Functions& c = cryptoapi::fn();
        QByteArray key(length, Qt::Uninitialized);
        if (c.PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), rounds,
                                c.EVP_sha256(), length, reinterpret_cast<unsigned char*>(key.data())) == 1)
            return key;
    }
    return pbkdf2Sha256Qt(password, salt, rounds, length);
}

} // namespace codehash
