/*
 * Runs timed waits on a replaceable clock and wraps small clipboard, widget, DBF and picture
 * calls. Both delays go through waitFor, which reads the clock before each pass and differs only
 * in what a pass does.
 */
#include "core/WaitFunctions.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QTime>
#include <QWidget>

#include "core/PracticeTime.h"
#include "core/SystemFunctions.h"
#include "platform/files/RegularFile.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr int kClipboardLine = 60;

std::function<double()>& installedClock() {
    static std::function<double()> clock;
    return clock;
}

double readClock() {
    // An installed clock wins on each reading; the monotonic one counts from its first use, so
    // only differences between readings mean anything.
    if (installedClock())
        return installedClock()();
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.nsecsElapsed() / 1e9;
}

template <typename Pass> void waitFor(double seconds, Pass pass) {
    const double start = readClock();
    while (waitclock::elapsedSeconds(start, readClock()) <= seconds)
        pass();
}
} // namespace

namespace waitclock {
void setClock(std::function<double()> clock) {
    installedClock() = std::move(clock);
}

double elapsedSeconds(double start, double now) {
    double elapsed = now - start;
    // A negative difference means the clock passed midnight: from 86390 to 5 gives -86385 + 86400
    // = 15 seconds.
    if (elapsed < 0)
        elapsed += kSecondsPerDay;
    return elapsed;
}
} // namespace waitclock

double VELTOSECONDS() {
    // The integer division drops the thousandths instead of rounding: 1239 ms becomes 123, then
    // 1.23.
    return (practiceNow().time().msecsSinceStartOfDay() / 10) / 100.0;
}

void VELTODELAY(double seconds) {
    waitFor(seconds, [] {});
}

void VELTODELAYEWE(double seconds) {
    waitFor(seconds, [] { VELTOEXECWHILEEVENT(); });
}

bool ISCONTROLDISABLED(const QWidget* control) {
    // This attribute marks a widget disabled in its own right, not one greyed out through its
    // parent.
    return control && control->testAttribute(Qt::WA_ForceDisabled);
}

QString VELTOCLIPBOARDGETTEXT() {
    return QGuiApplication::clipboard()->text();
}

bool VELTOCLIPBOARDCOPY(const QString& text, bool split) {
    QString content = text;
    if (split) {
        const QString trimmed = text.trimmed();
        content.clear();
        // 130 characters give lines of 60, 60 and 10; blank text leaves the content empty.
        for (int at = 0; at < trimmed.size(); at += kClipboardLine)
            content += trimmed.mid(at, kClipboardLine) + u'\r';
    }
    QGuiApplication::clipboard()->setText(content);
    return true;
}

bool VELTODBFISOEM(const QString& path) {
    QFile file(path);
    if (!regularfile::open(file) || !file.seek(29))
        return true;
    char marker = 0;
    if (file.read(&marker, 1) != 1)
        return true;
    // The cast matters where char is signed, since 0xCB would otherwise compare as a negative
    // number.
    return static_cast<unsigned char>(marker) != 0xCB;
}

QPixmap VELTOOLEIMAGE(QWidget*, const QString& path) {
    QPixmap picture;
    if (!path.isEmpty())
        picture.load(path);
    return picture;
}
