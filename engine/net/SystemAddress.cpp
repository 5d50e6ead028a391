/*
 * Translates between the engine's address record and the system's sockaddr structures, field by
 * field at fixed offsets. Both directions share one layout: family at 0, port at 2, then the IPv4
 * address at 4, or the IPv6 flow information at 4, address at 8 and scope at 24. Ports and
 * addresses are copied unswapped, so the record holds them in network byte order; only the family
 * number is converted.
 */
#include "net/SystemAddress.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace XN {
Bool ToSystem(const SockAddr &a, sockaddr_storage &out) {
  std::memset(&out, 0, sizeof out);
  const Byte *raw = a.raw();
  switch (a.family()) {
    case SockAddr::FAMILY_IP4: {
      sockaddr_in in{};
      in.sin_family = AF_INET;
      std::memcpy(&in.sin_port, raw + 2, 2);
      std::memcpy(&in.sin_addr, raw + 4, 4);
      std::memcpy(&out, &in, sizeof in);
      return true;
    }
    case SockAddr::FAMILY_IP6: {
      sockaddr_in6 in{};
      in.sin6_family = AF_INET6;
      std::memcpy(&in.sin6_port, raw + 2, 2);
      std::memcpy(&in.sin6_flowinfo, raw + 4, 4);
      std::memcpy(&in.sin6_addr, raw + 8, 16);
      std::memcpy(&in.sin6_scope_id, raw + 24, 4);
      std::memcpy(&out, &in, sizeof in);
      return true;
    }
  }
  // No system call has failed here, so errno is set by hand; SocketLastError then reports
  // FAMILY_UNSUPPORTED, as for a refusal by the system.
  errno = EAFNOSUPPORT;
  return false;
}

SockAddr FromSystem(const sockaddr *a, socklen_t length) {
  SockAddr r;
  // The length must cover the family field before that field is read.
  if (!a || length < socklen_t(sizeof(sa_family_t))) return r;
  sa_family_t family;
  std::memcpy(&family, reinterpret_cast<const Byte *>(a) + offsetof(sockaddr, sa_family), sizeof family);
  Byte *raw = r.raw();
  UShort engine_family;
  if (family == AF_INET && length >= socklen_t(sizeof(sockaddr_in))) {
    sockaddr_in in;
    std::memcpy(&in, a, sizeof in);
    engine_family = SockAddr::FAMILY_IP4;
    std::memcpy(raw + 2, &in.sin_port, 2);
    std::memcpy(raw + 4, &in.sin_addr, 4);
  } else if (family == AF_INET6 && length >= socklen_t(sizeof(sockaddr_in6))) {
    sockaddr_in6 in;
    std::memcpy(&in, a, sizeof in);
    engine_family = SockAddr::FAMILY_IP6;
    std::memcpy(raw + 2, &in.sin6_port, 2);
    std::memcpy(raw + 4, &in.sin6_flowinfo, 4);
    std::memcpy(raw + 8, &in.sin6_addr, 16);
    std::memcpy(raw + 24, &in.sin6_scope_id, 4);
  } else {
    // Nothing has been written to the record yet, so it goes back as it was constructed.
    return r;
  }
  std::memcpy(raw, &engine_family, 2);
  return r;
}
}  // namespace XN
