/*
 * Decides whether a downloaded archive may become the new build, and unpacks it. The steps have a
 * fixed order: chooseArchive picks a name from the listing, verifyManifest checks the signature
 * before the manifest is parsed, verifyArchive compares the file with the signed size and hash,
 * unpack checks the entries before it writes, and stagedBuildComplete looks at the result on disk.
 * unpack does not look at the signature, so verifyArchive must have succeeded before it. No state
 * is kept between calls; a refusal comes back as false or nothing, with its text in the optional
 * `reason`.
 */
#include "update/UpdatePackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

#include "platform/crypto/SignatureCheck.h"
#include "platform/zip/ZipArchive.h"

namespace updatepackage {

namespace {

// Returns false in every case, so a check can store its text and refuse in one return statement. A
// null `reason` is allowed.
bool setReason(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return false;
}

// Every part of an entry's path is a safe name; a folder entry ends with "/".
bool safeEntry(const QString& entry) {
    QString path = entry;
    // Without this a folder entry such as "lib/" would split into "lib" and an empty part, and the
    // empty part would be refused.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return false;
    // An absolute path is refused by the same test: "/etc/x" splits into "", "etc" and "x", and
    // the empty part does not match. "lib/../x" fails on its "..".
    for (const QString& part : path.split(QLatin1Char('/')))
        if (!safeName(part))
            return false;
    return true;
}

} // namespace

bool safeName(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // "." and ".." consist of allowed characters and would match the pattern, so they are ruled
    // out by name.
    return name != QLatin1String(".") && name != QLatin1String("..") && allowed.match(name).hasMatch();
}

std::optional<Manifest> parseManifest(const QByteArray& bytes) {
    // Lines are split at LF and trimmed, so a manifest with CR LF line ends is read the same way.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kManifestHeader)
        return std::nullopt;
    Manifest manifest;
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // The digit limits keep the conversions below from overflowing: 9 digits give at most
    // 999,999,999, which fits an int, and 18 digits fit a qint64.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    static const QRegularExpression bigDigits(QStringLiteral("^[0-9]{1,18}$"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i)).trimmed();
        if (line.isEmpty())
            continue;
        // "build 120" has its blank at 5, which gives the key "build" and the value "120". A line
        // without a blank refuses the manifest.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank <= 0)
            return std::nullopt;
        const QString key = line.left(blank);
        const QString value = line.mid(blank + 1).trimmed();
        // A known key with a bad value falls through to the last branch, just as an unknown key
        // does, and refuses the whole manifest. The lines may come in any order; of a repeated key
        // the last value counts.
        if (key == QLatin1String("file") && safeName(value))
            manifest.file = value;
        else if (key == QLatin1String("build") && digits.match(value).hasMatch())
            manifest.build = value.toInt();
        else if (key == QLatin1String("size") && bigDigits.match(value).hasMatch())
            manifest.size = value.toLongLong();
        else if (key == QLatin1String("sha256") && hex.match(value.toLower()).hasMatch())
            manifest.sha256 = value.toLower();
        else
            return std::nullopt;
    }
    // The defaults of Manifest (-1 and empty) are values no accepted line can give, so they show
    // which line was missing.
    if (manifest.file.isEmpty() || manifest.build < 0 || manifest.size < 0 || manifest.sha256.isEmpty())
        return std::nullopt;
    return manifest;
}

// The fields are written unchecked; a value that parseManifest would refuse gives a manifest that
// cannot be read back. A signature covers exactly these bytes, so a change to the layout makes
// existing signatures fail.
QByteArray writeManifest(const Manifest& manifest) {
    return QByteArray(kManifestHeader) + "\nfile " + manifest.file.toUtf8() + "\nbuild " +
           QByteArray::number(manifest.build) + "\nsize " + QByteArray::number(manifest.size) + "\nsha256 " +
           manifest.sha256.toLatin1() + "\n";
}

std::optional<Choice> chooseArchive(const QList<FtpEntry>& listing, const QString& prefix,
                                    const QString& extension) {
    std::optional<Choice> best;
    for (const FtpEntry& entry : listing) {
        const QString& name = entry.name;
        // The length test demands at least one character between prefix and extension, and it
        // keeps the length passed to mid() above zero when the two would overlap in a short name.
        if (entry.directory || !name.startsWith(prefix) || !name.endsWith(extension, Qt::CaseInsensitive) ||
            name.size() <= prefix.size() + extension.size())
            continue;
        const QString middle = name.mid(prefix.size(), name.size() - prefix.size() - extension.size());
        // With prefix "Xy_" and extension ".Zip", "Xy_0120.Zip" leaves "0120", which is build 120.
        // More than 9 digits are refused, so toInt cannot overflow. The comparison with '0' and
        // '9' leaves out the digits of other scripts, which QChar::isDigit would accept.
        bool digitsOnly = middle.size() <= 9;
        for (const QChar c : middle)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digitsOnly || !safeName(name))
            continue;
        const int build = middle.toInt();
        // Only a strictly higher build replaces the best one, which keeps the first listed of
        // equal builds.
        if (!best || build > best->build)
            best = Choice{name, build};
    }
    return best;
}

std::optional<Manifest> verifyManifest(const QByteArray& manifestBytes, const QByteArray& signature,
                                       const QByteArray& publicKeyPem, const QString& expectedFile,
                                       int expectedBuild, QString* reason) {
    QString why;
    // The signature comes as Base64 text, and trimming removes its line end. It is checked over
    // the raw bytes before any parsing, so parseManifest sees signed data only.
    if (!signaturecheck::verify(manifestBytes, QByteArray::fromBase64(signature.trimmed()), publicKeyPem, &why)) {
        setReason(reason, QStringLiteral("manifest signature: ") + why);
        return std::nullopt;
    }
    const std::optional<Manifest> manifest = parseManifest(manifestBytes);
    if (!manifest) {
        setReason(reason, QStringLiteral("the manifest cannot be read"));
        return std::nullopt;
    }
    // A manifest signed for another archive or build has a good signature too; only this
    // comparison ties it to the archive that was asked for.
    if (manifest->file != expectedFile || (expectedBuild >= 0 && manifest->build != expectedBuild)) {
        setReason(reason, QStringLiteral("the manifest is for ") + manifest->file + QStringLiteral(" build ") +
                              QString::number(manifest->build));
        return std::nullopt;
    }
    return manifest;
}

bool verifyArchive(const QString& archivePath, const QByteArray& manifestBytes, const QByteArray& signature,
                   const QByteArray& publicKeyPem, const QString& expectedFile, int expectedBuild,
                   QString* reason) {
    const std::optional<Manifest> manifest =
        verifyManifest(manifestBytes, signature, publicKeyPem, expectedFile, expectedBuild, reason);
    if (!manifest)
        return false;
    // The size is compared first because it needs no reading; the hash has to read the whole file.
    if (QFileInfo(archivePath).size() != manifest->size)
        return setReason(reason, QStringLiteral("the archive's size differs from the manifest's"));
    if (signaturecheck::sha256OfFile(archivePath) != manifest->sha256)
        return setReason(reason, QStringLiteral("the archive's SHA-256 differs from the manifest's"));
    return true;
}

bool unpack(const QString& archivePath, const QString& folder, QString* reason) {
    ZipArchive archive;
    if (archive.open(archivePath) != 0)
        return setReason(reason, archive.lastErrorText());
    if (archive.fileCount() > kMaxEntries)
        return setReason(reason, QStringLiteral("the archive holds more than %1 entries").arg(kMaxEntries));
    // The position in this list is also the index for entryUnixMode, here and in the permissions
    // loop below.
    const QStringList names = archive.entryNames();
    for (int i = 0; i < names.size(); ++i) {
        if (!safeEntry(names.at(i)))
            return setReason(reason, QStringLiteral("refused entry: ") + names.at(i));
        // The file type bits of the stored mode. 0 means that the archive recorded no type, which
        // is accepted; links, devices and pipes have other values and refuse the archive.
        const quint32 type = archive.entryUnixMode(i) & S_IFMT;
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return setReason(reason, QStringLiteral("refused entry (not a plain file): ") + names.at(i));
    }
    if (!QDir().mkpath(folder))
        return setReason(reason, QStringLiteral("the staging folder cannot be made"));
    archive.basePath = folder;
    archive.preservePaths = true;
    archive.processSubfolders = true;
    const int code = archive.extract(QStringLiteral("*"));
    if (code != 0)
        return setReason(reason, archive.lastErrorText().isEmpty() ? QStringLiteral("extraction failed (%1)").arg(code)
                                                                   : archive.lastErrorText());
    // Files take the read permissions of a program folder; those stored as
    // executable stay so.
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder + QLatin1Char('/') + names.at(i);
        const QFileInfo info(path);
        if (info.isDir()) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
            continue;
        }
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (archive.entryUnixMode(i) & S_IXUSR)
            permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QFile::setPermissions(path, permissions);
    }
    // Closing comes last because the loop above still reads the modes from the archive. A failed
    // close counts as a failed unpacking.
    const int closed = archive.close();
    if (closed != 0)
        return setReason(reason, QStringLiteral("the archive did not close (%1)").arg(closed));
    return true;
}

bool stagedBuildComplete(const QString& folder, const QString& programFile, QString* reason) {
    const QFileInfo program(folder + QLatin1Char('/') + programFile);
    // isFile() follows links, so a link to a regular file would pass it; isSymLink() refuses that
    // case.
    if (!program.isFile() || program.isSymLink() || program.size() == 0)
        return setReason(reason, QStringLiteral("the new build has no program file ") + programFile);
    if (!program.isExecutable()) {
        // An archive made on a system that keeps no permissions: the program
        // file is the one file that must run.
        QFile::setPermissions(program.filePath(), QFile::permissions(program.filePath()) | QFileDevice::ExeOwner |
                                                      QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }
    // Hidden and System are needed for names that start with a dot and for special files, which
    // the iterator would otherwise leave out unchecked.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink() || !safeName(it.fileName()))
            return setReason(reason, QStringLiteral("unexpected entry in the new build: ") + it.fileName());
    }
    return true;
}

QString installerVersion(const QString& folder) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(kInstallerVersionFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 256 bytes are read, so an oversized file cannot yield a long version text.
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace updatepackage
