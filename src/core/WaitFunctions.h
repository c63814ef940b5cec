// Small shared functions: timed waits (blocking, or letting events through),
// the clipboard as text, the disabled test of a control, the OEM test of a
// DBF file and loading a picture file.
//
// Waits measure elapsed time on a clock that wraps at midnight only when a
// test installs such a clock; the elapsed time is taken modulo one day, so a
// wait that crosses midnight still ends after the requested time.
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

class QWidget;

// Seconds since midnight, to the hundredth.
double VELTOSECONDS();
// Returns once more than `seconds` have passed; no events are processed.
void VELTODELAY(double seconds);
// The same, processing waiting events on every pass.
void VELTODELAYEWE(double seconds);

// True when the control itself has been disabled.
bool ISCONTROLDISABLED(const QWidget* control);

QString VELTOCLIPBOARDGETTEXT();
// With split, the trimmed text in lines of 60 characters, each ended by CR.
bool VELTOCLIPBOARDCOPY(const QString& text, bool split = false);

// True unless byte 29 of the file's header is 0xCB (Windows Greek); a file
// that cannot be read counts as OEM.
bool VELTODBFISOEM(const QString& path);

// The picture of a file; a null picture when nothing could be loaded. The
// owner is not needed on this platform.
QPixmap VELTOOLEIMAGE(QWidget* owner, const QString& path);

namespace waitclock {
// The clock the waits read, in seconds. The default is monotonic; tests install
// one that wraps at midnight. An empty function restores the default.
void setClock(std::function<double()> clock);
// Seconds from `start` to `now` on a clock that may have wrapped at midnight.
double elapsedSeconds(double start, double now);
} // namespace waitclock
