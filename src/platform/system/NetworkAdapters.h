// The machine's network adapters with their hardware addresses, as the
// kernel lists its interfaces (getifaddrs, the link-layer entries); the
// loopback interface, which has no adapter, is not among them. A test puts
// adapters of its own in place of the machine's.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct NetworkAdapter {
    QString name;
    QByteArray hardwareAddress; // as many bytes as the address has; empty for none
};

QList<NetworkAdapter> networkAdapters();

// Replaces the machine's adapters (a test's own); an empty function restores them.
void setNetworkAdapterSource(std::function<QList<NetworkAdapter>()> source);
