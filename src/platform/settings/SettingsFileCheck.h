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
    enum class Result { Sound, Missing, TooLarge, Damaged };
    Result result = Result::Sound;
    qint64 size = 0;
    int line = 0;     // the first line QSettings cannot take, 1-based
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

// Renames the file to "<path>.damaged-<yyyyMMdd-HHmmss>" beside it; the new
// name, empty when it could not be renamed.
QString setAside(const QString& path, const QDateTime& when = practiceNow());

} // namespace settingsfile
