// Whether a settings file can be taken as it stands, looked at before the
// program writes into it. QSettings drops what it cannot parse at its next
// save, and its "format error" is not to be trusted for that: it reaches only
// the object that first parsed the file (the next one, sharing Qt's cache of
// the file, sees none and saves). So the file is read here, line by line the
// way QSettings reads it, and a damaged one is found with the line it stops
// at, to be set aside whole.
#pragma once

#include <QDateTime>
#include <QString>

#include "platform/system/PracticeTime.h"

namespace settingsfile {

// Larger than any file the program writes by far (values are at most 2 KB);
// a larger one is not read: every save rewrites the whole file.
inline constexpr qint64 kMaxSize = 2 * 1024 * 1024;

struct Check {
    // Serialized: a value QSettings would decode as a Qt type of its own
    // ("@Variant(...)", "@ByteArray(...)" ...). The program's settings are
    // texts and numbers, and such a value is never read: Qt decodes every
    // value of the file when it first reads it, and one short line can make
    // it build a region of a billion rectangles or ask for gigabytes.
    // NotRegular: a FIFO, a device or a folder in the file's place.
    enum class Result { Sound, Missing, TooLarge, Damaged, Serialized, NotRegular };
    Result result = Result::Sound;
    qint64 size = 0;
    int line = 0;     // the first line QSettings cannot take (or would decode), 1-based
    QString lineText; // that line, cut to a length a message can show
    bool usable() const { return result == Result::Sound || result == Result::Missing; }
};

Check inspect(const QString& path);
// inspect() is usable, remembered while the file keeps its size and time
// (every write asks).
bool soundForWriting(const QString& path);

// The line of an ini text where QSettings' reader stops taking it (a line
// that is neither a [section], a name=value nor a ; comment, a section
// without its ']'); 0 when every line reads.
int firstBadLine(const QByteArray& text, QByteArray* line = nullptr);
// The line of an ini text whose value QSettings would decode as a serialized
// Qt type: a value, or an item of a comma-separated list, that once
// unescaped as QSettings unescapes it begins with '@' (not "@@") and ends
// with ')'; 0 when there is none.
int firstSerializedLine(const QByteArray& text, QByteArray* line = nullptr);

// Renames the file to "<path>.damaged-<yyyyMMdd-HHmmss>" beside it; the new
// name, empty when it could not be renamed.
QString setAside(const QString& path, const QDateTime& when = practiceNow());

} // namespace settingsfile
