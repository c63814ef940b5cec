/*
 * Matches port names against the current list of ports and loads the serial module on first need.
 * Both lookups go through available(), which asks the function given to setLister when one is set
 * and the module otherwise, so a replaced list decides everywhere which ports count as listed.
 */
#include "platform/serial/SerialPorts.h"

#include <QFileInfo>

#include "platform/serial/SerialDevice.h"
#include "platform/system/LoadedLibrary.h"

namespace serialports {
namespace {

std::function<QStringList()>& listerSlot() {
    static std::function<QStringList()> lister;
    return lister;
}

LoadedLibrary& moduleLibrary() {
    static LoadedLibrary module(LoadedLibrary::besideProgram("tolvarin_serial.so"));
    return module;
}

// Without the module the system lists no port.
QStringList systemPorts() {
    const SerialModule* module = serialModule();
    return module ? module->devicePaths() : QStringList();
}

} // namespace

QStringList available() {
    return listerSlot() ? listerSlot()() : systemPorts();
}

QString devicePath(const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return {};
    const QStringList paths = available();
    // The first match wins. QFileInfo takes the last path part, so "ttyS0" finds "/dev/ttyS0".
    for (const QString& path : paths)
        if (path == wanted || QFileInfo(path).fileName() == wanted)
            return path;
    return {};
}

bool isListed(const QString& name) {
    return !devicePath(name).isEmpty();
}

void setLister(std::function<QStringList()> lister) {
    listerSlot() = std::move(lister);
}

} // namespace serialports

const SerialModule* serialModule() {
    // Initialised once: a failed load stays nullptr for the whole run and is not tried again.
    static const SerialModule* const module = []() -> const SerialModule* {
        SerialModuleEntry entry = nullptr;
        return serialports::moduleLibrary().resolve(kSerialModuleEntry, entry) ? entry() : nullptr;
    }();
    return module;
}

QString serialModuleError() {
    return serialports::moduleLibrary().error();
}
