/*
 * Passes name queries to the system's resolver through an installable object, so that an installed
 * replacement receives every call made through HostLookupUsed.
 */
#include "net/HostLookup.h"

#include <netdb.h>
#include <unistd.h>

#include "base/Installed.h"

namespace XN {
namespace {
constinit Installed<HostLookup> LookupInstalled;
}  // namespace

int HostLookup::lookup(CChar8 *host, const addrinfo &hints, addrinfo *&results) {
  results = nullptr;
  return getaddrinfo(host, nullptr, &hints, &results);
}

void HostLookup::free(addrinfo *results) {
  if (results) freeaddrinfo(results);
}

Str8 HostLookup::hostName() {
  Char8 name[1025];
  if (gethostname(name, sizeof name)) return Str8();
  // gethostname may leave a name that was cut off without a terminator, so the last byte is set to
  // zero before the text is read.
  name[sizeof name - 1] = 0;
  return Str8(name);
}

void HostLookupSet(HostLookup *calls) { LookupInstalled.use(calls); }
HostLookup &HostLookupUsed() { return LookupInstalled.used(); }
}  // namespace XN
