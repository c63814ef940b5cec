// The serial ports the system lists (Qt Serial Port's port information), in
// place of the Windows COM port names. Only a listed port may be opened.
// Tests list their pseudo-terminals here.
#pragma once

#include <QStringList>
#include <functional>

namespace serialports {

// The listed ports: each by its name ("ttyS0") and its device path ("/dev/ttyS0").
QStringList available();
// Whether `name` is a listed port, by name or by device path.
bool isListed(const QString& name);
// The device path of a listed port; empty when the port is not listed.
QString devicePath(const QString& name);

// Replaces the system's list (device paths); an empty function restores it.
void setLister(std::function<QStringList()> lister);

} // namespace serialports
