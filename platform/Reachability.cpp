/*
 * Walks the getifaddrs list and stops at the first interface that has an address and is up,
 * running and not loopback. A failed listing counts as unreachable.
 */
#include "Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {

bool isNetworkReachable() {
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (struct ifaddrs* it = list; it && !reachable; it = it->ifa_next) {
        if (!it->ifa_addr) continue;
        unsigned flags = it->ifa_flags;
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return reachable;
}

}  // namespace platform
