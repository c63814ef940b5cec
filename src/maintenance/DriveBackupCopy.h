// The copy of a backup's zip into the user's Google Drive, in the editions
// with Google support: the folder "Velto" found among the resources the
// program may see (or made in the root when there is none), the zip uploaded
// into it under its own name, its transfer followed on a progress bar, and
// what the user is told when the copy did not complete. Only the encrypted
// zip of a backup goes up, never the backup file itself.
#pragma once

#include <QString>

class QProgressBar;
class VELTOGOOGLEINTEGRATORDRIVE;

namespace drivebackup {

// The folder of the user's Drive that backup zips go into.
inline const QString kFolder = QStringLiteral("Velto");

// `zip` into the folder through `drive`, signed in with `authorization`; the
// new file's id, or empty with Drive's words in `error`. A listing that fails
// makes no folder (one may be there already).
QString copyZip(VELTOGOOGLEINTEGRATORDRIVE& drive, const QString& authorization, const QString& zip,
                QString* error);

// A transfer report followed on `bar`: only an upload's count; its 1 % shows
// the bar from 0 and marks the transfer as followed (`following`), and while
// it is followed a greater percentage moves the bar to that percentage plus
// 1. True for the report that Drive holds the whole file (99 %).
bool followTransfer(QProgressBar* bar, bool& following, int direction, int percent);

// The message of a copy that did not complete, with Drive's words.
void showCopyFailure(const QString& reason);

} // namespace drivebackup
