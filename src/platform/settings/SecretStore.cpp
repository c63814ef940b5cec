#include "platform/settings/SecretStore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>

#include "platform/crypto/CryptoLibrary.h"
#include "platform/settings/AppPaths.h"

namespace secretstore {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

// Writes the whole file under a temporary name of its folder (created 0600)
// and renames it over the old one, so a reader never sees half of it.
bool writePrivate(const QString& path, const QByteArray& bytes)
{
    if (!AppPaths::ensurePrivateDir(QFileInfo(path).absolutePath()))
        return false;
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(path);
    if (!file.rename(path))
        return false;
    file.setAutoRemove(false);
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The workstation's key, made on first use.
QByteArray workstationKey(bool create)
{
    QByteArray key = readAll(keyFile());
    if (key.size() == kKeyBytes || !create)
        return key.size() == kKeyBytes ? key : QByteArray();
    if (!cryptoapi::load())
        return {};
    key.resize(kKeyBytes);
    if (cryptoapi::fn().RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1 ||
        !writePrivate(keyFile(), key))
        return {};
    return key;
}

QMap<QString, QByteArray> readStore()
{
    QMap<QString, QByteArray> values;
    for (const QByteArray& line : readAll(storeFile()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QByteArray::fromBase64(line.mid(eq + 1)));
    }
    return values;
}

bool writeStore(const QMap<QString, QByteArray>& values)
{
    QByteArray text;
    for (auto it = values.begin(); it != values.end(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toBase64() + '\n';
    return writePrivate(storeFile(), text);
}

// Only once libcrypto is loaded.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = cryptoapi::fn().EVP_CIPHER_CTX_new();
    ~CipherContext() { cryptoapi::fn().EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// nonce | ciphertext | tag
QByteArray sealWith(const QByteArray& key, const QString& name, const QByteArray& plain)
{
    if (!cryptoapi::load())
        return {};
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    if (cryptoapi::fn().RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) != 1)
        return {};
    const QByteArray aad = name.toUtf8();
    CipherContext c;
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    QByteArray tag(kTagBytes, Qt::Uninitialized);
    int length = 0, final = 0;
    if (!c.ctx || cryptoapi::fn().EVP_EncryptInit_ex(c.ctx, cryptoapi::fn().EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        cryptoapi::fn().EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        cryptoapi::fn().EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        cryptoapi::fn().EVP_EncryptUpdate(c.ctx, nullptr, &length, bytes(aad), int(aad.size())) != 1 ||
        cryptoapi::fn().EVP_EncryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(out.data()), &length, bytes(plain),
                          int(plain.size())) != 1 ||
        cryptoapi::fn().EVP_EncryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &final) != 1 ||
        cryptoapi::fn().EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1)
        return {};
    out.resize(length + final);
    return nonce + out + tag;
}

QByteArray openWith(const QByteArray& key, const QString& name, const QByteArray& sealed)
{
    if (sealed.size() < kNonceBytes + kTagBytes || !cryptoapi::load())
        return {};
    const QByteArray nonce = sealed.left(kNonceBytes);
    const QByteArray body = sealed.mid(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
    QByteArray tag = sealed.right(kTagBytes);
    const QByteArray aad = name.toUtf8();
    CipherContext c;
    QByteArray out(body.size() + 16, Qt::Uninitialized);
    int length = 0, final = 0;
    if (!c.ctx || cryptoapi::fn().EVP_DecryptInit_ex(c.ctx, cryptoapi::fn().EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        cryptoapi::fn().EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        cryptoapi::fn().EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        cryptoapi::fn().EVP_DecryptUpdate(c.ctx, nullptr, &length, bytes(aad), int(aad.size())) != 1 ||
        cryptoapi::fn().EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(out.data()), &length, bytes(body),
                          int(body.size())) != 1 ||
        cryptoapi::fn().EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
        cryptoapi::fn().EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &final) != 1)
        return {};
    out.resize(length + final);
    return out;
}

} // namespace

QString storeFile()
{
    return AppPaths::configDir() + QStringLiteral("/VeltoSW/Secrets.conf");
}

QString keyFile()
{
    return AppPaths::dataDir() + QStringLiteral("/secret.key");
}

QString read(const QString& name)
{
    const QByteArray sealed = readStore().value(name);
    const QByteArray key = sealed.isEmpty() ? QByteArray() : workstationKey(false);
    return key.isEmpty() ? QString() : QString::fromUtf8(openWith(key, name, sealed));
}

bool has(const QString& name)
{
    return !read(name).isEmpty();
}

bool write(const QString& name, const QString& value)
{
    QMap<QString, QByteArray> values = readStore();
    if (value.isEmpty()) {
        if (!values.contains(name))
            return true;
        values.remove(name);
        return writeStore(values);
    }
    const QByteArray key = workstationKey(true);
    const QByteArray sealed = key.isEmpty() ? QByteArray() : sealWith(key, name, value.toUtf8());
    if (sealed.isEmpty())
        return false;
    values.insert(name, sealed);
    return writeStore(values);
}

QByteArray seal(const QString& context, const QByteArray& plain)
{
    const QByteArray key = workstationKey(true);
    return key.isEmpty() ? QByteArray() : sealWith(key, QStringLiteral("sealed:") + context, plain);
}

QByteArray open(const QString& context, const QByteArray& sealed)
{
    const QByteArray key = workstationKey(false);
    return key.isEmpty() ? QByteArray() : openWith(key, QStringLiteral("sealed:") + context, sealed);
}

QString keyName()
{
    const QByteArray key = workstationKey(false);
    return key.isEmpty() ? QString()
                         : QString::fromLatin1(
                               QCryptographicHash::hash("tolvarin key name:" + key, QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(16));
}

} // namespace secretstore
