#pragma once
// HostLookup: the system's name services as the network layer calls them, installable so that
// tests can give names their own addresses without the machine's hosts file or a network. The
// base calls the system. Install before the calls are used (tests: on the main thread, with no
// lookup running); the lookups themselves may run on any thread.
#include "base/Types.h"
#include "string/Str8.h"

struct addrinfo;

namespace XN {
struct HostLookup {
  virtual ~HostLookup() = default;
  // getaddrinfo of host (UTF-8) with no service: 0 and the list in results, or an error code.
  virtual int lookup(CChar8 *host, const addrinfo &hints, addrinfo *&results);
  // Frees a list lookup gave.
  virtual void free(addrinfo *results);
  // The computer's name (gethostname, UTF-8); empty when the system gives none.
  virtual Str8 hostName();
};

// Installs the calls (null: the system's again); the caller keeps them alive while installed.
void HostLookupSet(HostLookup *calls);
HostLookup &HostLookupUsed();
}  // namespace XN
