// What the online update trusts of the update server, and how a new build is
// laid out before it replaces the old one.
//
// An archive "<prefix><build>.Zip" comes with "<archive>.manifest" and
// "<archive>.manifest.sig": the manifest names the archive, its build, its
// size and its SHA-256; the signature over the manifest's exact bytes must
// verify with the public key the installation trusts (setting
// "UpdatePublicKey"). Only then is the archive opened. Its entries must be
// plain files and folders whose every name part holds only letters, digits,
// ".", "_" and "-" ("..", absolute paths, links and anything else refuse the
// whole archive); they are unpacked into a staging folder, which is checked
// before it takes the program folder's place.
//
//   manifest:   "Tolvarin update manifest 1" LF
//               "file <archive name>" LF "build <number>" LF
//               "size <bytes>" LF "sha256 <64 hex digits>" LF
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/ftp/FtpSession.h"

namespace updatepackage {

inline const char* const kManifestSuffix = ".manifest";
inline const char* const kSignatureSuffix = ".manifest.sig";
// The first line of a manifest.
inline const char* const kManifestHeader = "Tolvarin update manifest 1";

struct Manifest {
    QString file;
    int build = -1;
    qint64 size = -1;
    QString sha256;
};

// Nothing when any line is missing or malformed.
std::optional<Manifest> parseManifest(const QByteArray& bytes);
QByteArray writeManifest(const Manifest& manifest);

// A name that downloaded data may give a file: letters, digits, ".", "_"
// and "-" only, not "." or "..".
bool safeName(const QString& name);

// The archive to take among the listed ones: a name of exactly the prefix,
// digits and the extension (the extension's letter case ignored), the highest
// build by number ("Xy_0120" and "Xy_120" are both 120; the first listed of
// equal builds wins). Nothing when no name has that form.
struct Choice {
    QString name;
    int build = 0;
};
std::optional<Choice> chooseArchive(const QList<FtpEntry>& listing, const QString& prefix,
                                    const QString& extension);

// The most a manifest or its signature may hold.
inline constexpr qint64 kMaxManifestBytes = 64 * 1024;

// The manifest when its signature verifies with the trusted key and it names
// `expectedFile` and `expectedBuild` (-1: any build); nothing, with the
// reason, otherwise. Fetched and checked before the archive, it bounds the
// archive's download by its size.
std::optional<Manifest> verifyManifest(const QByteArray& manifest, const QByteArray& signature,
                                       const QByteArray& publicKeyPem, const QString& expectedFile,
                                       int expectedBuild, QString* reason);

// True when the manifest verifies (verifyManifest) and the archive has its
// size and SHA-256. `reason` says what failed.
bool verifyArchive(const QString& archivePath, const QByteArray& manifest, const QByteArray& signature,
                   const QByteArray& publicKeyPem, const QString& expectedFile, int expectedBuild,
                   QString* reason);

// A build's files, and far more: each entry is a file made, renamed and
// given its permissions (30,000 take some 6 s), so an archive of more is
// refused before anything is written. Only an archive whose signature
// verified (verifyArchive) comes this far.
inline constexpr int kMaxEntries = 5000;

// Unpacks every entry into `folder` (created when missing), keeping the
// entries' folders; program files keep their execute permission. Every entry
// is checked, and their count, before anything is written. False with the reason; a refused or
// failed unpacking leaves `folder` to be removed by the caller.
bool unpack(const QString& archivePath, const QString& folder, QString* reason);

// True when `folder` holds the program file (a non-empty regular file that may
// be executed) and every name in it is safe.
bool stagedBuildComplete(const QString& folder, const QString& programFile, QString* reason);

// The installer version a build records ("Install.Ver" in its folder,
// trimmed); empty when it records none.
QString installerVersion(const QString& folder);
inline const char* const kInstallerVersionFile = "Install.Ver";

} // namespace updatepackage
