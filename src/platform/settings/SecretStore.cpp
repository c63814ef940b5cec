#include "platform/settings/SecretStore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "platform/crypto/CryptoLibrary.h"
#include "platform/settings/AppPaths.h"
#include "platform/system/PracticeTime.h"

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

// The key file's bytes when they are a whole key; empty otherwise.
QByteArray wholeKey()
{
    QFile file(keyFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.read(kKeyBytes + 1);
    return key.size() == kKeyBytes ? key : QByteArray();
}

// Whether the values kept were sealed under `key`: the store records the
// name of its key (a store that records none predates the record).
bool belongsToStore(const QByteArray& key)
{
    const QByteArray recorded = readStore().value(kKeyNameEntry);
    return recorded.isEmpty() || recorded == nameOfKey(key).toLatin1();
}

// The key when it is there, whole and the store's own; empty otherwise
// (keyState() says why). A whole key of another workstation opens nothing
// here and must not be recorded over the name of the key the values need.
QByteArray existingKey()
{
    const QByteArray key = wholeKey();
    return key.isEmpty() || belongsToStore(key) ? key : QByteArray();
}

// The first of `base`, `base`-2, `base`-3 ... that `take` can claim (it
// fails with EEXIST on a name in use); empty when none could be claimed.
QString claimFreeName(const QString& base, const std::function<bool(const QString&)>& take)
{
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        errno = 0;
        if (take(name))
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Moves `path` (a file, or whatever lies in its place) to a free name made
// from `base`, never over anything there.
QString moveAside(const QString& path, const QString& base)
{
    const QByteArray from = QFile::encodeName(path);
    return claimFreeName(base, [&from](const QString& name) {
        const QByteArray to = QFile::encodeName(name);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL) // a file system without RENAME_NOREPLACE
            return false;
        if (QFileInfo(name).exists() || QFileInfo(name).isSymLink()) {
            errno = EEXIST;
            return false;
        }
        return ::rename(from.constData(), to.constData()) == 0;
    });
}

// A new owner-only file with `bytes` under a free name made from `base`.
QString copyAside(const QString& base, const QByteArray& bytes)
{
    return claimFreeName(base, [&bytes](const QString& name) {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (QFileInfo(name).exists() || QFileInfo(name).isSymLink())
                errno = EEXIST;
            return false;
        }
        if (file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0)
            return true;
        file.remove();
        errno = EIO;
        return false;
    });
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
    if (file.exists() || file.isSymLink()) {
        const QByteArray key = wholeKey();
        if (key.isEmpty())
            return KeyState::Damaged;
        return belongsToStore(key) ? KeyState::Ready : KeyState::Foreign;
    }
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

bool startAfresh(QString* keptAs, QString* storeKeptAs)
{
    const KeyState state = keyState();
    if (state == KeyState::Ready || state == KeyState::None)
        return true;
    if (!AppPaths::ensurePrivateDir(QFileInfo(keyFile()).absolutePath()))
        return false;
    // Both kept beside each other, never deleted: the old key with a copy of
    // the old store (or a copy of the key found later with that store) opens
    // the values again. The store is copied first, so a failure on the way
    // leaves everything where it was.
    const QString stamp = practiceNow().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QString folder = QFileInfo(keyFile()).absolutePath() + QLatin1Char('/');
    const QByteArray store = readAll(storeFile());
    QString storeCopy;
    if (!store.isEmpty()) {
        storeCopy = copyAside(folder + QFileInfo(storeFile()).fileName() + QStringLiteral(".damaged-") + stamp, store);
        if (storeCopy.isEmpty())
            return false;
    }
    QString keyAside;
    if (state != KeyState::Missing) {
        keyAside = moveAside(keyFile(), keyFile() + QStringLiteral(".damaged-") + stamp);
        if (keyAside.isEmpty())
            return false;
    }
    if (keptAs)
        *keptAs = keyAside;
    if (storeKeptAs)
        *storeKeptAs = storeCopy;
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
