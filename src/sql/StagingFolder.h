// A hidden, owner-only folder where a file is written (or opened) before it
// gets its final name: "<prefix><pid>-XXXXXX" inside the folder the file
// belongs in, so the final step is one rename(2) on the same disk. A file
// therefore carries its final name only when complete and on the disk, and is owner-only
// (0600). The folder goes, with whatever is left in it, with the object;
// folders that a program which died left behind go when the next one is made
// (findRestoreLeftovers reports the restore's).
#pragma once

#include <QString>
#include <functional>

class StagingFolder {
public:
    StagingFolder(const QString& folder, const QString& prefix);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    // Where a file of that name is written first.
    QString filePath(const QString& name) const;
    // Gives the staged file its final name (replacing a file there),
    // owner-only: the file is synced to the disk before the rename, its
    // folder after it. False when any of it failed.
    bool publish(const QString& name, const QString& finalPath, QString* error);

    static const QString kBackupPrefix;  // ".tolvarin-backup-"
    static const QString kRestorePrefix; // ".tolvarin-restore-"

    // The staging folders of `prefix` in `folder` whose program is gone.
    static QStringList abandoned(const QString& folder, const QString& prefix);

private:
    QString m_path;
    QString m_error;
};

// fsync of a file or a folder; false (with errno) when it could not be done.
bool syncToDisk(const QString& path);
// Why a file could not be written, in the user's language, from the system's
// error number (0: not known): no room on the disk, a file too large for it,
// a disk that may not be written, else the disk's failure with the system's
// words. Names `file` when one is given.
QString diskWriteFailure(int osError, const QString& file = {});
// Tests put their own in place of fsync (to see what is synced when, or to
// fail it); an empty function puts fsync back.
void setDiskSync(std::function<bool(const QString&)> sync);
