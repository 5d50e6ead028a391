#pragma once
// SockAddr: one network address with its port, in a 28-byte record laid out as the engine has
// always stored it (the layout of a Windows sockaddr_in6), family numbers included:
//
//   bytes 0-1   family, 16-bit host order: 0 no address, 2 IPv4, 23 IPv6
//   bytes 2-3   port, network order
//   bytes 4-7   IPv4: the address, network order; IPv6: the flow information
//   bytes 8-23  IPv6: the address, network order
//   bytes 24-27 IPv6: the scope id
//
// An IPv4 record leaves bytes 8-27 zero. The record never holds the system's own family
// numbers: the socket calls translate it (SystemAddress.h) on the way in and out.
//
// IPv6 addresses fall in four classes: mapped (::ffff:a.b.c.d, an IPv4 address in bytes 20-23),
// loopback (::1), unspecified (::), and pure (all others). Only a pure address cannot be
// written as IPv4. The layer prefers IPv6: every IPv4 address set from text or read from a file
// is held in its mapped form.
//
// A new record is all zero (not valid). Setters that fail leave the record all zero (or zero
// but for the kept port where they say so), never half-written. No locks: a record belongs to
// the thread using it.
#include "base/Types.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class File;
class Socket;

class SockAddr {
 public:
  static constexpr UShort FAMILY_NONE = 0, FAMILY_IP4 = 2, FAMILY_IP6 = 23;
  static constexpr Int SIZE = 28;

  SockAddr() = default;
  SockAddr &zero();

  UShort family() const;
  // Family 2 or 23.
  Bool valid() const;
  // The port in host order; the setter takes its low 16 bits.
  Int port() const;
  SockAddr &port(Int port);

  // The IPv6 classes; each is false for a record of another family.
  Bool mapped() const;
  Bool loopback6() const;
  Bool unspecified6() const;
  // IPv6 and pure: the address has no IPv4 form.
  Bool needsV6() const;
  // The IPv4 address in network order: an IPv4 record's address, a mapped one's bytes 20-23,
  // 127.0.0.1 for IPv6 loopback; 0 for anything else (unspecified and pure included).
  UInt ip4Value() const;
  // The 16 IPv6 address bytes (meaningful for family 23).
  const Byte *ip6() const { return raw_ + IP6; }

  // This record becomes src's address in the other family, src's port kept. From IPv4:
  // 0.0.0.0 becomes ::, 127.0.0.1 ::1, any other the mapped form. From IPv6: mapped gives its
  // IPv4 address, ::1 127.0.0.1, :: 0.0.0.0. False, the record unchanged, for a pure IPv6
  // address and for other families.
  Bool convert(const SockAddr &src);

  // The mapped form of ip (network order); the first keeps the port, the second sets it.
  SockAddr &setIP4(UInt ip);
  SockAddr &setIP4(UInt ip, Int port);
  // Dotted IPv4 text (ParseIP4) in mapped form. The first keeps the port (also on failure, the
  // address zero); the second sets it, or zeroes the whole record on failure.
  Bool setIP4Text(CChar8 *text);
  Bool setIP4Text(CChar8 *text, Int port);
  // IPv6 text: an address, optionally "%scope" after it and optionally in brackets followed by
  // ":port" ("[fe80::1%2]:80"). Only the address bytes are taken (family 23); the port, flow
  // and scope of the text are dropped. fromText keeps the record's port (zero address on
  // failure); setIP6Text sets the port, or zeroes the record on failure.
  Bool fromText(CChar8 *text);
  Bool setIP6Text(CChar8 *text, Int port);
  // Dotted IPv4 (mapped form) first, else IPv6 text. The first keeps the port; the second sets
  // it, or zeroes the record on failure.
  Bool setIPText(CChar8 *text);
  Bool setIPText(CChar8 *text, Int port);
  // The first address ResolveHost finds for host, with the port; false and all zero when none.
  Bool setHost(const Str &host, Int port);
  // "host:port" or "[ipv6]:port", optionally behind "http://" or "https://" (any case). A
  // bracketed address is never looked up; any other host is tried as dotted IPv4, then looked
  // up by name. The port is required and must be 0-65535. False with the record all zero for
  // any other shape.
  Bool setHostPort(const Str8 &text);
  // The first IPv4-family address of this computer (GetLocalAddresses), else its first
  // address, else all zero; with the port.
  SockAddr &setLocal(Int port);
  // ::1 with the port.
  SockAddr &setLocalhost(Int port);
  // :: with the port: the address to bind a server to.
  SockAddr &setAny(Int port);
  // The local address of the socket (not zeroed first); false when the system call fails.
  Bool setFrom(const Socket &socket);
  // The machine's address as the internet sees it, with the port: when none is known yet, a
  // lookup is started and waited for (IPLookup.h). False with the record all zero when none is
  // found (also when no lookup service is set).
  Bool setPublic(Int port);

  // Whether the address is this computer: 127.0.0.1, ::1 and mapped 127.0.0.1 are; otherwise
  // the computer name is looked up and the record compared with each address (EqualAddress).
  Bool isLocal() const;

  // IPv4 dotted text: of an IPv4 record, and of a mapped, loopback (127.0.0.1) or unspecified
  // (0.0.0.0) IPv6 record; empty for a pure IPv6 address and other families.
  Str8 ipText() const;
  // IPv6 text: "::ffff:a.b.c.d" for IPv4; the system's text of the 16 address bytes for IPv6
  // (no port, scope or brackets); empty for other families.
  Str8 ipTextSystem() const;
  // ipTextSystem for a pure IPv6 address, else ipText.
  Str8 ipTextAny() const;
  // "a.b.c.d:port" for IPv4 and for IPv6 that is not pure, "[ipv6]:port" for a pure address,
  // empty for other families.
  Str asText() const;

  // File form, little-endian, a tag byte first: 0 (no valid family; 1 byte), 1 (IPv4 or
  // non-pure IPv6: ip4Value, then the port; 7 bytes), 2 (pure IPv6: port, then the 16 address
  // bytes; 19 bytes). Flow and scope are not stored. save returns the file's ok flag. load
  // gives tag 1 back in mapped form; an unknown tag or a short read give false with the record
  // all zero.
  Bool save(File &f) const;
  Bool load(File &f);

  // The 28 bytes as laid out above.
  const Byte *raw() const { return raw_; }
  Byte *raw() { return raw_; }

 private:
  static constexpr Int FAMILY = 0, PORT = 2, IP4 = 4, IP6 = 8, SCOPE = 24;

  SockAddr &family(UShort family);
  Bool withPort(Bool ok, Int port);  // the port when ok, else all zero; ok
  Bool ip6Prefix(Int zero_bytes) const;  // family 23 and the first zero_bytes address bytes 0

  Byte raw_[SIZE] = {};
};
static_assert(sizeof(SockAddr) == SockAddr::SIZE);

// The order of two addresses: by family number, then by address (IPv4 as one little-endian
// 32-bit word, IPv6 as four such words, first to last), then by port. Families other than 2 and
// 23 compare by port only. -1, 0 or 1.
Int Compare(const SockAddr &a, const SockAddr &b);
// Whether two records name the same host, ports ignored: the same family compares addresses
// (any other shared family counts as equal); an IPv4 record equals a mapped IPv6 record of the
// same address; every other mix is unequal.
Bool EqualAddress(const SockAddr &a, const SockAddr &b);
// Dotted IPv4 text to an address in network order: four integers 0-255 read by the engine's
// number reader (TextValue, no reals), the first three followed directly by '.', the fourth by
// the end of the text. False with out 0 for anything else.
Bool ParseIP4(CChar8 *text, UInt &out);
}  // namespace XN
