// Where the program keeps its settings, data and temporary files.
// XDG locations by default; each can be moved by an environment variable so
// tests and second workstations run side by side:
//   TOLVARIN_CONFIG_HOME  settings folder (the program's key lives below it)
//   TOLVARIN_DATA_HOME    data folder (embedded database, backups)
//   TOLVARIN_TMPDIR       per-user temporary folder (created 0700); without
//                         it "tolvarin" in the session's private runtime
//                         folder (XDG_RUNTIME_DIR), else in the user's cache
//                         folder (XDG_CACHE_HOME, ~/.cache): never a name in
//                         the shared temporary folder, which another user
//                         could take first
//   ODBCINI               the user's ODBC data sources (read by unixODBC itself)
#pragma once

#include <QString>

namespace AppPaths {
QString configDir();
QString dataDir();
QString tempDir();
// The settings file that holds the program's key (organisation "VeltoSW").
QString settingsFile(const QString& applicationKey);
// What a folder the program keeps to its user is found to be.
enum class PrivateDir {
    Ready,         // the user's own, owner-only (0700)
    NotMade,       // missing and not made, or not read
    NotADirectory, // a file stands there
    Link,          // a link in a folder others may write
    OtherOwner,    // another user's
    OpenToOthers,  // others may write into it, or it lies in a folder others
                   // may write that does not keep their hands off it (no sticky bit)
};
// Makes the folder (and parents) owner-only when missing. An existing one is
// taken only when it is the user's own: a folder owned by this user, never
// a link where others may write (the system's temporary folder), nobody
// else allowed to write into it; it is then made owner-only.
PrivateDir preparePrivateDir(const QString& path);
// The same, Ready or not.
bool ensurePrivateDir(const QString& path);
// Removes the folder when it is empty and the user's own (never a link, never
// another user's folder that took the program's name).
void removeOwnDirIfEmpty(const QString& path);
// Who besides the user (and the system's administrator) may write into a
// folder or into a folder above it, and so make, replace or take away names
// in it: another user who owns one of them, every user, or the members of a
// group where the sticky bit does not keep each name to its owner.
struct FolderExposure {
    enum class Kind { Sound, Missing, OtherOwner, WritableByAll, GroupWithoutSticky };
    Kind kind = Kind::Missing;
    QString folder; // the folder found so (the one asked about, or one above it)
    QString who;    // OtherOwner: the owner's name; GroupWithoutSticky: the group's
};
// Of the folder as it resolves (links followed: it is where the files go).
FolderExposure exposureOf(const QString& folder);
// The name of a user (or the number, when the system knows none).
QString userName(uint uid);

// Makes a settings file ready to hold secrets: its folder owner-only (0700),
// the file itself made owner-only (0600) before anything is written into it.
bool preparePrivateFile(const QString& file);
} // namespace AppPaths
