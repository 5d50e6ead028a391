#pragma once
// Host names to addresses, through the system's lookup (HostLookup.h). Any thread: a lookup
// holds LibraryLoadLock for reading, so lookups run side by side but never while libraries are
// being loaded.
#include "base/Types.h"
#include "memory/Memp.h"
#include "net/SockAddr.h"

namespace XN {
// Clears addresses, then appends every address the system gives for host (TCP results, in the
// system's order), each with port, leaving out 127.0.0.1 and ::1. When nothing is left and
// host is the computer's name (SocketComputerName, case-sensitive), appends ::1 alone. A host
// the system does not know gives an empty list.
void ResolveHost(Memp<SockAddr> addresses, const Str &host, Int port);
// ResolveHost of the computer's name.
void GetLocalAddresses(Memp<SockAddr> addresses, Int port);
}  // namespace XN
