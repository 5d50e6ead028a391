#pragma once
// The boundary between SockAddr and the system's socket calls: the engine's family numbers 2
// and 23 become AF_INET and AF_INET6 on the way in and come back on the way out. Every socket
// call that takes or gives an address goes through these two, and nothing else translates.
#include <netinet/in.h>
#include <sys/socket.h>

#include "net/SockAddr.h"

namespace XN {
// The length every address is handed to the system with: an IPv4 address is a sockaddr_in
// followed by zeros.
inline constexpr socklen_t SYSTEM_ADDRESS_LENGTH = sizeof(sockaddr_in6);
static_assert(SYSTEM_ADDRESS_LENGTH == SockAddr::SIZE);

// a in the system's form (the first SYSTEM_ADDRESS_LENGTH bytes of out, the rest zero); false,
// with errno EAFNOSUPPORT, for a record of neither family.
Bool ToSystem(const SockAddr &a, sockaddr_storage &out);
// The record of a system address of length bytes: an AF_INET address of at least 16 bytes, an
// AF_INET6 one of at least 28; all zero for anything else (other families, short or null).
SockAddr FromSystem(const sockaddr *a, socklen_t length);
}  // namespace XN
