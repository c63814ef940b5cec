// The backup a user chose for a restore, copied into the restore's staging
// folder before anything reads it: from one descriptor opened on it, so what
// is checked and restored is the file as it was opened, whoever may write,
// replace or re-point the name meanwhile (a backup in a folder others write).
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// What the copy was made from, as the opened descriptor tells it.
struct BackupSource {
    qint64 bytes = 0;
    QDateTime modified;
    uint owner = 0; // the file's owner (the summary names another user's)
};

// Copies `file` (a link to a backup is followed: the user chose it) into
// `staged`, a file made new and owner-only in the staging folder. Refused, in
// the user's language, before anything is copied: what is not a plain file (a
// FIFO, a device, a folder), and a backup larger than the room left on the
// staging folder's disk; after it: a file that changed while it was copied
// (grown, shrunk or written to) or whose name leads to another file since. `progress` gets the
// bytes copied so far. False with the reason; `staged` is then gone.
bool copyBackupFile(const QString& file, const QString& staged, BackupSource* source,
                    QString* reason,
                    const std::function<void(qint64 copied, qint64 total)>& progress = {});
