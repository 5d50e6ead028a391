/*
 * Walks the system's interface list and keeps the hardware address of the last matching entry in
 * one shared record. NetworkAdapter returns a reference to it, so recording again changes what
 * earlier callers see.
 */
#include "net/NetworkAdapter.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <sys/socket.h>

#include <cstring>

namespace XN {
namespace {
NetworkAdapterAddress Recorded;
}  // namespace

Bool NetworkAdapterRecord() {
  // Cleared before the list is requested, so a failed call leaves zeros instead of the previous
  // address.
  Recorded = NetworkAdapterAddress();
  ifaddrs *list = nullptr;
  if (getifaddrs(&list)) return false;
  Bool found = false;
  // Ethernet and wireless adapters both report the Ethernet hardware type.
  for (ifaddrs *a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
    const sockaddr_ll *link = reinterpret_cast<const sockaddr_ll *>(a->ifa_addr);
    if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != 6) continue;
    Recorded = NetworkAdapterAddress();
    std::memcpy(Recorded.b, link->sll_addr, 6);
    found = true;
  }
  freeifaddrs(list);
  return found;
}

const NetworkAdapterAddress &NetworkAdapter() { return Recorded; }
}  // namespace XN
