/*
 * Turns a host name into socket addresses: the name is converted to UTF-8, looked up, and the
 * results are filtered and given the caller's port. If nothing remains, the computer's own name
 * still yields the loopback address.
 */
#include "net/ResolveHost.h"

#include <netdb.h>

#include "net/HostLookup.h"
#include "net/SocketStart.h"
#include "net/SystemAddress.h"
#include "platform/LibraryLoadLock.h"
#include "string/OsText.h"
#include "string/TextCompare.h"

namespace XN {
void ResolveHost(Memp<SockAddr> addresses, const Str &host, Int port) {
  addresses.clear();
  Char8 name[NI_MAXHOST];
  Int converted = 0;
  Utf16ToUtf8(host, name, Int(sizeof name), &converted);
  // converted falls short of the length when the UTF-8 form does not fit in name; the lookup is
  // then skipped, but the comparison with the computer's name below still runs.
  if (converted == host.length()) {  // a name too long for the system is no host it knows
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the system from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ReadLocker lock(LibraryLoadLock);
    // Fetched once, so the list is freed by the same object that produced it.
    HostLookup &system = HostLookupUsed();
    addrinfo *results = nullptr;
    if (system.lookup(name, hints, results) == 0) {
      for (const addrinfo *r = results; r; r = r->ai_next) {
        if (!r->ai_addr || r->ai_addrlen > socklen_t(SockAddr::SIZE)) continue;
        if (r->ai_family != AF_INET && r->ai_family != AF_INET6) continue;
        SockAddr a = FromSystem(r->ai_addr, r->ai_addrlen);
        const Bool loopback = a.family() == SockAddr::FAMILY_IP4 ? a.ip4Value() == htonl(INADDR_LOOPBACK) : a.loopback6();
        if (a.valid() && !loopback) addresses.New() = a.port(port);
      }
      system.free(results);
    }
  }
  if (!addresses.elms() && Compare(host, SocketComputerName(), true) == 0)
    addresses.New().setLocalhost(port);
}

void GetLocalAddresses(Memp<SockAddr> addresses, Int port) { ResolveHost(addresses, SocketComputerName(), port); }
}  // namespace XN
