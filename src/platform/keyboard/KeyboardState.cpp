/*
 * Reads which lock keys are on and words them for display. currentKeyboardLocks asks the reader
 * set by setKeyboardLocksReader, or readLeds when there is none, and keyboardLocksText turns the
 * answer into text. The reader slot is shared by the whole process.
 */
#include "platform/keyboard/KeyboardState.h"

#include <QDir>
#include <QFile>

namespace {

std::function<KeyboardLocks()>& readerSlot()
{
    static std::function<KeyboardLocks()> reader;
    return reader;
}

// True when any LED whose name ends with the suffix is lit.
bool ledLit(const QStringList& leds, const QString& suffix)
{
    for (const QString& led : leds) {
        // Names carry a device prefix, for example "input3::capslock", so only the end is
        // compared.
        if (!led.endsWith(suffix))
            continue;
        // An LED that cannot be opened, or whose text is no number, counts as unlit and the search
        // goes on.
        QFile file(QStringLiteral("/sys/class/leds/") + led + QStringLiteral("/brightness"));
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

KeyboardLocks readLeds()
{
    const QStringList leds = QDir(QStringLiteral("/sys/class/leds")).entryList(QDir::Dirs |
                                                                               QDir::NoDotAndDotDot);
    return {ledLit(leds, QStringLiteral("::capslock")), ledLit(leds, QStringLiteral("::numlock")),
            ledLit(leds, QStringLiteral("::scrolllock"))};
}

} // namespace

KeyboardLocks currentKeyboardLocks()
{
    return readerSlot() ? readerSlot()() : readLeds();
}

void setKeyboardLocksReader(std::function<KeyboardLocks()> reader)
{
    readerSlot() = std::move(reader);
}

QString keyboardLocksText(const KeyboardLocks& locks)
{
    QStringList parts;
    if (locks.caps)
        parts << QStringLiteral("CAPS");
    if (locks.num)
        parts << QStringLiteral("NUM");
    if (locks.scroll)
        parts << QStringLiteral("SCRL");
    return parts.join(QLatin1Char(' '));
}
