// Opening a file the program reads: only a regular file is read. A FIFO, a
// device or a socket put in a file's place would hold its reader for good (a
// FIFO's open waits for a writer, its read for data): the file is opened
// without waiting (O_NONBLOCK), looked at through that very descriptor
// (fstat), and handed on only when it is a regular file, so nothing can be
// swapped in between the look and the read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace regularfile {

enum class Refusal {
    None,
    Missing,    // no such file
    NotRegular, // a FIFO, a device, a socket or a folder in its place
    Unreadable, // the system refused it (errorNumber says why)
    TooLarge,   // larger than the reader's bound
};

// Opens `file` (its fileName() set) for reading when it names a regular
// file; `refusal` says why not. A link is followed, as any open follows it.
// The file reads the descriptor that was looked at: its fileName() is empty
// from then on (Qt keeps no name for a descriptor), so the caller names the
// path it gave.
bool open(QFile& file, Refusal* refusal = nullptr, int* errorNumber = nullptr);

// The whole file when it is a regular file of at most `limit` bytes.
struct Contents {
    QByteArray data;
    Refusal refusal = Refusal::None;
    int errorNumber = 0;
    bool ok() const { return refusal == Refusal::None; }
};
Contents read(const QString& path, qint64 limit);

// Whether the path names a regular file (through links), asked without
// opening it: for a library that opens the path itself.
bool isRegular(const QString& path);

// Why the file was not read, in the user's language ({Greek, English, Turkish}).
QStringList refusalTexts(const QString& path, Refusal refusal, int errorNumber = 0);

} // namespace regularfile
