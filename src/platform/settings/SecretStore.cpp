#include "platform/settings/SecretStore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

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

// The store's entry that records the name of the key its values are sealed
// under (no value of the program has a name that starts so).
const QString kKeyNameEntry = QStringLiteral("~key");

QMap<QString, QByteArray> readStore();
bool writeStore(const QMap<QString, QByteArray>& values);

QString nameOfKey(const QByteArray& key)
{
    return QString::fromLatin1(
        QCryptographicHash::hash("tolvarin key name:" + key, QCryptographicHash::Sha256).toHex().left(16));
}

// The key when it is there and whole; empty otherwise (keyState() says why).
QByteArray existingKey()
{
    QFile file(keyFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.read(kKeyBytes + 1);
    return key.size() == kKeyBytes ? key : QByteArray();
}

// A new key file, created where none exists: written whole under a temporary
// name, then linked to its place, which fails when any file is there.
QByteArray createKey()
{
    if (!cryptoapi::load() || !AppPaths::ensurePrivateDir(QFileInfo(keyFile()).absolutePath()))
        return {};
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (cryptoapi::fn().RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1)
        return {};
    QTemporaryFile file(keyFile() + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(key) != key.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return {};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (::link(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(keyFile()).constData()) != 0)
        return {};
    return key;
}

// The workstation's key; made when `create` and nothing was sealed before.
// The store records the key's name, so a key file lost later is told from a
// workstation that never had one.
QByteArray workstationKey(bool create)
{
    QByteArray key = existingKey();
    if (key.isEmpty() && create && keyState() == KeyState::None)
        key = createKey();
    if (!key.isEmpty() && create) {
        QMap<QString, QByteArray> values = readStore();
        const QByteArray name = nameOfKey(key).toLatin1();
        if (values.value(kKeyNameEntry) != name) {
            values.insert(kKeyNameEntry, name);
            if (!writeStore(values))
                return {};
        }
    }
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

KeyState keyState()
{
    const QFileInfo file(keyFile());
    if (file.exists() || file.isSymLink())
        return existingKey().isEmpty() ? KeyState::Damaged : KeyState::Ready;
    return readStore().isEmpty() ? KeyState::None : KeyState::Missing;
}

QStringList keptNames()
{
    QStringList names = readStore().keys();
    names.removeAll(kKeyNameEntry);
    return names;
}

QString recordedKeyName()
{
    return QString::fromLatin1(readStore().value(kKeyNameEntry));
}

bool startAfresh(QString* keptAs)
{
    const KeyState state = keyState();
    if (state == KeyState::Ready || state == KeyState::None)
        return true;
    if (state == KeyState::Damaged) {
        // Kept beside, never deleted: a copy of the old key would open the values again.
        const QString aside = keyFile() + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (::rename(QFile::encodeName(keyFile()).constData(), QFile::encodeName(aside).constData()) != 0)
            return false;
        if (keptAs)
            *keptAs = aside;
    }
    return writeStore({});
}

QString read(const QString& name)
{
    const QByteArray sealed = readStore().value(name);
    const QByteArray key = sealed.isEmpty() ? QByteArray() : existingKey();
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
    values = readStore();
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
    const QByteArray key = existingKey();
    return key.isEmpty() ? QByteArray() : openWith(key, QStringLiteral("sealed:") + context, sealed);
}

QString keyName()
{
    const QByteArray key = existingKey();
    return key.isEmpty() ? QString() : nameOfKey(key);
}

} // namespace secretstore
