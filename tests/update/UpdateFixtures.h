// What the update tests make: a signing key pair (made here, never stored),
// zip archives with any entries, builds of a stand-in program, and the
// archives published on the test's FTP server with their signed manifests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <zip.h>

#include "fixtures/FakeFtpServer.h"
#include "platform/crypto/SignatureCheck.h"
#include "update/UpdatePackage.h"

namespace updatetest {

// An Ed25519 key pair made for one test.
class SigningKey {
public:
    SigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        m_publicPem = QByteArray(data, int(size));
        BIO_free(bio);
    }
    QByteArray publicPem() const { return m_publicPem; }
    // The signature of the bytes, base64 as the update reads it.
    QByteArray sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        size_t length = 0;
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size()));
        QByteArray signature(qsizetype(length), Qt::Uninitialized);
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return signature.left(qsizetype(length)).toBase64();
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
    QByteArray m_publicPem;
};

struct ZipEntry {
    QString name;
    QByteArray bytes;
    quint32 mode = S_IFREG | 0644; // S_IFLNK for a link, S_IFDIR for a folder ("name/")
};

inline QByteArray makeZip(const QList<ZipEntry>& entries) {
    QTemporaryFile file;
    file.open();
    const QString path = file.fileName() + QStringLiteral(".zip");
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    std::vector<QByteArray> keep;
    for (const ZipEntry& entry : entries) {
        keep.push_back(entry.bytes);
        zip_int64_t index = -1;
        if ((entry.mode & S_IFMT) == S_IFDIR) {
            index = zip_dir_add(archive, entry.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
            index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        EXPECT_GE(index, 0) << entry.name.toStdString();
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(entry.mode) << 16);
    }
    EXPECT_EQ(zip_close(archive), 0);
    QFile zipped(path);
    zipped.open(QIODevice::ReadOnly);
    const QByteArray bytes = zipped.readAll();
    zipped.remove();
    return bytes;
}

// The stand-in program of a build: it answers "build N" and notes each start
// (its arguments) in $TOLVARIN_STARTED_LOG when that is set.
inline QByteArray programScript(int build) {
    return "#!/bin/sh\necho \"build " + QByteArray::number(build) +
           "\"\n[ -n \"$TOLVARIN_STARTED_LOG\" ] && printf '%s|' \"$0\" \"$@\" >> \"$TOLVARIN_STARTED_LOG\" && echo >> "
           "\"$TOLVARIN_STARTED_LOG\"\nexit 0\n";
}

inline const QString kProgramName = QStringLiteral("tolvarin");

// A whole build: program, library, installer version and, when given, a
// folder of schema scripts (dialect folders of numbered scripts).
inline QList<ZipEntry> buildEntries(int build, const QString& installer = QStringLiteral("RT-1"),
                                    const QString& schemaRoot = QString()) {
    QList<ZipEntry> entries{
        {kProgramName, programScript(build), S_IFREG | 0755},
        {QStringLiteral("tolvarin_greek_upper.so"), "library of build " + QByteArray::number(build)},
        {QStringLiteral("Install.Ver"), installer.toUtf8()},
    };
    if (!schemaRoot.isEmpty()) {
        for (const QString& dialect : QDir(schemaRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir folder(schemaRoot + QLatin1Char('/') + dialect);
            for (const QString& script : folder.entryList(QDir::Files, QDir::Name)) {
                QFile file(folder.filePath(script));
                file.open(QIODevice::ReadOnly);
                entries << ZipEntry{QStringLiteral("schema/") + dialect + QLatin1Char('/') + script, file.readAll()};
            }
        }
    }
    return entries;
}

// Writes the entries into a folder (an installed build).
inline void install(const QString& folder, const QList<ZipEntry>& entries) {
    QDir().mkpath(folder);
    for (const ZipEntry& entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry.bytes);
        file.close();
        QFile::setPermissions(path, (entry.mode & 0100) ? QFileDevice::Permissions(0x7755)
                                                        : QFileDevice::Permissions(0x6644));
    }
}

// Runs the program file of a folder; its first output line ("build N"), or
// an empty text when it does not start.
inline QString startProgram(const QString& folder) {
    QProcess process;
    process.start(folder + QLatin1Char('/') + kProgramName, {});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

enum class Tamper { None, ArchiveChanged, OtherKey, OtherFile };

// Puts the archive, its manifest and the signature into /Download.
inline void publish(FakeFtpServer& server, const QString& name, const QByteArray& zip, int build,
                    const SigningKey& key, Tamper tamper = Tamper::None) {
    updatepackage::Manifest manifest;
    manifest.file = tamper == Tamper::OtherFile ? QStringLiteral("Other_1.Zip") : name;
    manifest.build = build;
    manifest.size = zip.size();
    QTemporaryFile temp;
    temp.open();
    temp.write(zip);
    temp.flush();
    manifest.sha256 = signaturecheck::sha256OfFile(temp.fileName());
    const QByteArray text = updatepackage::writeManifest(manifest);
    QByteArray archive = zip;
    if (tamper == Tamper::ArchiveChanged)
        archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0x5a);
    server.put(QStringLiteral("Download/") + name, archive);
    server.put(QStringLiteral("Download/") + name + QLatin1String(updatepackage::kManifestSuffix), text);
    server.put(QStringLiteral("Download/") + name + QLatin1String(updatepackage::kSignatureSuffix),
               tamper == Tamper::OtherKey ? SigningKey().sign(text) : key.sign(text));
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace updatetest
