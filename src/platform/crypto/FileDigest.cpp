/*
 * Computes a file's SHA-256 with libcrypto, or with Qt's own hash when the library cannot be
 * loaded; both give the same 32 bytes. A failure at any step gives an empty array.
 */
#include "platform/crypto/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <vector>

#include "platform/crypto/CryptoLibrary.h"

namespace {

QByteArray qtDigest(QFile& file) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    return digest.addData(&file) ? digest.result() : QByteArray();
}

} // namespace

// `bytes` must not be null. It is set as soon as the file is open, so it can hold a size even when
// the digest comes back empty.
QByteArray sha256OfFile(const QString& path, qint64* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    *bytes = file.size();
    const cryptoapi::Functions* crypto = cryptoapi::load();
    if (!crypto)
        return qtDigest(file);
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(crypto->EVP_MD_CTX_new(),
                                                                     crypto->EVP_MD_CTX_free);
    if (!context || crypto->EVP_DigestInit_ex(context.get(), crypto->EVP_sha256(), nullptr) != 1)
        return {};
    // Reading in blocks of 1 MiB keeps memory use the same for files of any length.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const qint64 read = file.read(buffer.data(), qint64(buffer.size()));
        if (read < 0)
            return {};
        if (read == 0)
            break;
        if (crypto->EVP_DigestUpdate(context.get(), buffer.data(), size_t(read)) != 1)
            return {};
    }
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    if (crypto->EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()),
                                   &length) != 1)
        return {};
    digest.resize(int(length));
    return digest;
}
