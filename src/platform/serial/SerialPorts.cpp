#include "platform/serial/SerialPorts.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace serialports {
namespace {

std::function<QStringList()>& listerSlot() {
    static std::function<QStringList()> lister;
    return lister;
}

QStringList systemPorts() {
    QStringList paths;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        paths << port.systemLocation();
    return paths;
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
