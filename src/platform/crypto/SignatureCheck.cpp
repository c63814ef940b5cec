/*
 * Hashes files with Qt's SHA-256 and checks detached signatures with OpenSSL functions reached
 * through CryptoLibrary. verify() refuses a blank key or an empty signature before it loads the
 * library, then parses the PEM key, picks the digest by the key's type and checks the signature in
 * one call. A step that fails returns false and fills `reason` if the caller gave one; success
 * leaves `reason` untouched.
 */
#include "platform/crypto/SignatureCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>

#include "platform/crypto/CryptoLibrary.h"

namespace signaturecheck {

QString sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem,
            QString* reason)
{
    const auto fail = [reason](const char* why) {
        if (reason)
            *reason = QString::fromLatin1(why);
        return false;
    };
    if (publicKeyPem.trimmed().isEmpty())
        return fail("no trusted public key is set");
    if (signature.isEmpty())
        return fail("no signature");
    if (!cryptoapi::load()) {
        if (reason)
            *reason = cryptoapi::loadError();
        return false;
    }
    const cryptoapi::Functions& c = cryptoapi::fn();
    // The BIO reads the PEM text in place, so `publicKeyPem` must outlive it. The deleters come
    // from the loaded function table, like the calls that make the objects.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(c.BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                  c.BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? c.PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, c.EVP_PKEY_free);
    if (!key)
        return fail("the trusted public key cannot be read");
    const int type = c.EVP_PKEY_get_base_id(key.get());
    // Ed25519 and Ed448 sign the message itself; the others its SHA-256 digest.
    const EVP_MD* digest = type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448 ? nullptr : c.EVP_sha256();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(c.EVP_MD_CTX_new(), c.EVP_MD_CTX_free);
    if (!context || c.EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) != 1)
        return fail("the signature cannot be checked with this key");
    // Only 1 means a match: OpenSSL returns 0 or a negative number for a mismatch or an error, and
    // a plain truth test would take the negative ones as success.
    const int verdict = c.EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                         size_t(signature.size()),
                                         reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    if (verdict != 1)
        return fail("the signature does not verify");
    return true;
}

} // namespace signaturecheck
