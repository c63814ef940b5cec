// Free-space check of the folder that temporary print and report files go to.
#pragma once

#include <QString>
#include <functional>

// True when the program's temporary folder has more than 50000000 bytes free;
// otherwise warns (when asked to) and returns false.
bool VELTOCHECKTEMPSPACE(bool showWarning = true);

namespace tempspace {
inline constexpr qint64 MINIMUM_FREE_BYTES = 50000000;
// Bytes free on the file system of a folder; replaceable so tests can play a full disk.
using FreeSpaceProbe = std::function<qint64(const QString& folder)>;
void setFreeSpaceProbe(FreeSpaceProbe probe); // an empty probe restores the real one
qint64 freeBytes(const QString& folder);
} // namespace tempspace
