/*
 * Implements the address record as plain bytes with fixed offsets, read and written through small
 * accessors that the conversions, lookups and comparisons build on. Setters generally zero the
 * record and then fill it in, so a port that must survive is read first. Host names go through
 * ResolveHost and the public address through IPLookup, and both can block the calling thread.
 */
#include "net/SockAddr.h"

#include <cstring>

#include "memory/Memc.h"
#include "net/IPLookup.h"
#include "net/ResolveHost.h"
#include "net/Socket.h"
#include "net/SocketStart.h"

namespace XN {
namespace {
constexpr Byte LOOPBACK4[4] = {127, 0, 0, 1};

// The bytes are copied as they lie, so the result stays in network order and is meant for equality
// tests and copying, not for ordering.
UInt IP4Of(const Byte *bytes) {
  UInt ip;
  std::memcpy(&ip, bytes, 4);
  return ip;
}
// Bytes read as a little-endian word, the order Compare sorts by.
UInt LittleWord(const Byte *b) { return UInt(b[0]) | UInt(b[1]) << 8 | UInt(b[2]) << 16 | UInt(b[3]) << 24; }
}  // namespace

SockAddr &SockAddr::zero() {
  std::memset(raw_, 0, SIZE);
  return *this;
}

UShort SockAddr::family() const {
  UShort f;
  std::memcpy(&f, raw_ + FAMILY, 2);
  return f;
}
SockAddr &SockAddr::family(UShort family) {
  std::memcpy(raw_ + FAMILY, &family, 2);
  return *this;
}
Bool SockAddr::valid() const { return family() == FAMILY_IP4 || family() == FAMILY_IP6; }

Int SockAddr::port() const { return Int(raw_[PORT]) << 8 | raw_[PORT + 1]; }
// Stored high byte first: 8080 is 0x1F90 and becomes 1F, 90. Higher bits are dropped, so 70000 is
// kept as 4464.
SockAddr &SockAddr::port(Int port) {
  raw_[PORT] = Byte(port >> 8);
  raw_[PORT + 1] = Byte(port);
  return *this;
}

Bool SockAddr::ip6Prefix(Int zero_bytes) const {
  if (family() != FAMILY_IP6) return false;
  for (Int i = 0; i < zero_bytes; i++)
    if (raw_[IP6 + i]) return false;
  return true;
}
Bool SockAddr::mapped() const { return ip6Prefix(10) && raw_[IP6 + 10] == 0xFF && raw_[IP6 + 11] == 0xFF; }
Bool SockAddr::loopback6() const { return ip6Prefix(15) && raw_[IP6 + 15] == 1; }
Bool SockAddr::unspecified6() const { return ip6Prefix(16); }
Bool SockAddr::needsV6() const { return family() == FAMILY_IP6 && !mapped() && !loopback6() && !unspecified6(); }

UInt SockAddr::ip4Value() const {
  if (family() == FAMILY_IP4) return IP4Of(raw_ + IP4);
  if (mapped()) return IP4Of(raw_ + IP6 + 12);
  if (loopback6()) return IP4Of(LOOPBACK4);
  return 0;
}

Bool SockAddr::convert(const SockAddr &src) {
  // src may be this very record, so its port and address are read before zero() wipes them.
  const Int port = src.port();
  if (src.family() == FAMILY_IP4) {
    const UInt ip = src.ip4Value();
    zero().family(FAMILY_IP6).port(port);
    if (ip == IP4Of(LOOPBACK4)) raw_[IP6 + 15] = 1;
    else if (ip) setIP4(ip);
    return true;
  }
  if (src.family() != FAMILY_IP6 || src.needsV6()) return false;
  const UInt ip = src.ip4Value();  // mapped, loopback and unspecified all have one
  zero().family(FAMILY_IP4).port(port);
  std::memcpy(raw_ + IP4, &ip, 4);
  return true;
}

SockAddr &SockAddr::setIP4(UInt ip) {
  const Int kept = port();
  zero().family(FAMILY_IP6).port(kept);
  raw_[IP6 + 10] = raw_[IP6 + 11] = 0xFF;
  std::memcpy(raw_ + IP6 + 12, &ip, 4);
  return *this;
}
SockAddr &SockAddr::setIP4(UInt ip, Int port) { return zero().setIP4(ip).port(port); }

Bool SockAddr::setHost(const Str &host, Int port) {
  Memc<SockAddr> found;
  ResolveHost(found, host, port);
  if (!found.elms()) {
    zero();
    return false;
  }
  *this = found[0];
  return true;
}

// Only records of the IPv4 family are preferred here; a mapped address counts as IPv6. The port
// arrives with the addresses found, so an empty list leaves it zero as well.
SockAddr &SockAddr::setLocal(Int port) {
  Memc<SockAddr> found;
  GetLocalAddresses(found, port);
  zero();
  for (Int i = 0; i < found.elms(); i++)
    if (found[i].family() == FAMILY_IP4) return *this = found[i];
  if (found.elms()) *this = found[0];
  return *this;
}
SockAddr &SockAddr::setLocalhost(Int port) {
  zero().family(FAMILY_IP6).port(port);
  raw_[IP6 + 15] = 1;
  return *this;
}
SockAddr &SockAddr::setAny(Int port) { return zero().family(FAMILY_IP6).port(port); }

Bool SockAddr::setFrom(const Socket &socket) {
  // Read into a copy first, so a failed call leaves this record as it was.
  const SockAddr local = socket.addr();
  if (!local.valid()) return false;
  *this = local;
  return true;
}

Bool SockAddr::setPublic(Int port) {
  if (!PublicAddressKnown()) {
    // start does nothing when a lookup is already running, and wait then follows that one to its
    // end.
    IPLookup.start();
    IPLookup.wait();
  }
  const SockAddr found = IPLookup.address();
  if (!found.valid()) {
    zero();
    return false;
  }
  *this = found;
  this->port(port);
  return true;
}

Bool SockAddr::isLocal() const {
  if (!valid()) return false;
  if (ip4Value() == IP4Of(LOOPBACK4)) return true;  // 127.0.0.1, ::1 or mapped 127.0.0.1
  Memc<SockAddr> mine;
  // The port passed is irrelevant, since EqualAddress ignores ports.
  GetLocalAddresses(mine, 0);
  for (Int i = mine.elms() - 1; i >= 0; i--)
    if (EqualAddress(*this, mine[i])) return true;
  return false;
}

Int Compare(const SockAddr &a, const SockAddr &b) {
  if (a.family() != b.family()) return a.family() < b.family() ? -1 : 1;
  auto words = [](const SockAddr &s, Int w) {
    return LittleWord(s.family() == SockAddr::FAMILY_IP4 ? s.raw() + 4 : s.ip6() + w * 4);
  };
  // Other families get no words to compare, so the port alone decides.
  const Int count = a.family() == SockAddr::FAMILY_IP4 ? 1 : a.family() == SockAddr::FAMILY_IP6 ? 4 : 0;
  for (Int w = 0; w < count; w++) {
    const UInt x = words(a, w), y = words(b, w);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.port() < b.port() ? -1 : a.port() > b.port() ? 1 : 0;
}

Bool EqualAddress(const SockAddr &a, const SockAddr &b) {
  if (a.family() == b.family()) {
    if (a.family() == SockAddr::FAMILY_IP4) return a.ip4Value() == b.ip4Value();
    if (a.family() == SockAddr::FAMILY_IP6) return std::memcmp(a.ip6(), b.ip6(), 16) == 0;
    return true;
  }
  const SockAddr *v4 = a.family() == SockAddr::FAMILY_IP4 ? &a : b.family() == SockAddr::FAMILY_IP4 ? &b : nullptr;
  const SockAddr *v6 = v4 == &a ? &b : &a;
  return v4 && v6->mapped() && v6->ip4Value() == v4->ip4Value();
}
}  // namespace XN
