#pragma once
// The system address of ip:port for the network tests' servers and probes: IPv6 when ip holds a
// ':', else IPv4.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>

namespace XNTest {
struct LoopbackAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;  // 0 when ip is no address

  LoopbackAddress(const char *ip, int port) {
    if (std::strchr(ip, ':')) {
      auto &a = reinterpret_cast<sockaddr_in6 &>(storage);
      a.sin6_family = AF_INET6;
      a.sin6_port = htons(uint16_t(port));
      if (inet_pton(AF_INET6, ip, &a.sin6_addr) == 1) length = sizeof a;
    } else {
      auto &a = reinterpret_cast<sockaddr_in &>(storage);
      a.sin_family = AF_INET;
      a.sin_port = htons(uint16_t(port));
      if (inet_pton(AF_INET, ip, &a.sin_addr) == 1) length = sizeof a;
    }
  }
  int family() const { return storage.ss_family; }
  const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&storage); }
};
}  // namespace XNTest
