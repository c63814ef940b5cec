/*
 * Answers from the installed source function when there is one; otherwise it walks the kernel's
 * interface list again on each call, with nothing cached.
 */
#include "platform/system/NetworkAdapters.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace {

std::function<QList<NetworkAdapter>()>& adapterSource()
{
    static std::function<QList<NetworkAdapter>()> source;
    return source;
}

QList<NetworkAdapter> machineAdapters()
{
    QList<NetworkAdapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // The reported length is held to the 8 bytes sll_addr has; an Ethernet address gives 6.
        const int length = qBound(0, int(link->sll_halen), int(sizeof link->sll_addr));
        adapters.append({QString::fromLocal8Bit(entry->ifa_name),
                         QByteArray(reinterpret_cast<const char*>(link->sll_addr), length)});
    }
    freeifaddrs(list);
    return adapters;
}

} // namespace

QList<NetworkAdapter> networkAdapters()
{
    return adapterSource() ? adapterSource()() : machineAdapters();
}

void setNetworkAdapterSource(std::function<QList<NetworkAdapter>()> source)
{
    adapterSource() = std::move(source);
}
