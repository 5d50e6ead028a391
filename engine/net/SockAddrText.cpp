// The text forms of SockAddr: dotted IPv4, IPv6 text, host and port.
#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

#include "calc/CalcValue.h"
#include "calc/TextValue.h"
#include "net/SockAddr.h"
#include "string/Concat.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// The port text after ':' read by the engine's number reader; false unless 0-65535.
Bool PortText(CChar8 *text, Int &port) {
  port = TextInt(text);
  // The unsigned view turns a negative number into a huge one, so one comparison checks both ends
  // of the range. port is written even when the answer is false.
  return UInt(port) <= 0xFFFF;
}

// The count of decimal digits at the start of text.
Int Digits(CChar8 *text) {
  Int n = 0;
  while (text[n] >= '0' && text[n] <= '9') n++;
  return n;
}

// The 16 bytes of an IPv6 address text, with an optional numeric "%scope" and optionally in
// brackets followed by ":port" (both dropped; the port at most 5 digits up to 65535).
Bool IP6Bytes(CChar8 *text, Byte (&bytes)[16]) {
  if (!text) return false;
  Int length = Int(std::strlen(text));
  if (text[0] == '[') {
    CChar8 *close = std::strchr(text, ']');
    if (!close) return false;
    if (close[1]) {
      // close[1] is not the terminator here, so close + 2 is at worst the end of the text and can
      // be read.
      CChar8 *port = close + 2;
      const Int digits = Digits(port);
      // The digit count is tested before atoi runs, so atoi sees at most 99999 and cannot
      // overflow. "[::1]:80" passes; "[::1]:", "[::1]:80x" and "[::1]:65536" fail.
      if (close[1] != ':' || !digits || digits > 5 || port[digits] || std::atoi(port) > 0xFFFF) return false;
    }
    text++;
    length = Int(close - text);
  }
  Char8 address[64];
  // One byte is needed for the terminator, so 63 characters is the longest address text accepted.
  if (length >= Int(sizeof address)) return false;
  std::memcpy(address, text, length);
  address[length] = 0;
  if (Char8 *scope = std::strchr(address, '%')) {
    // inet_pton takes no scope, so it is cut off after this check: "::1%2" is read as "::1", while
    // "::1%" and "::1%eth0" fail.
    const Int digits = Digits(scope + 1);
    if (!digits || scope[1 + digits]) return false;
    *scope = 0;
  }
  return inet_pton(AF_INET6, address, bytes) == 1;
}
}  // namespace

Bool ParseIP4(CChar8 *text, UInt &out) {
  out = 0;
  if (!text) return false;
  Byte bytes[4];
  for (Int i = 0; i < 4; i++) {
    CalcValue value;
    text = TextValue(text, value, false);
    if (value.type != CVAL_INT || value.i < 0 || value.i > 255) return false;
    bytes[i] = Byte(value.i);
    // A dot must follow the first three numbers and the end of the text the fourth: "1.2.3" fails
    // at i = 2, where the terminator stands in place of a dot.
    if (*text != (i < 3 ? '.' : '\0')) return false;
    text++;
  }
  // The first number of the text lands in the lowest byte in memory; ipText copies the value back
  // out in the same order.
  std::memcpy(&out, bytes, 4);
  return true;
}

Bool SockAddr::setIP4Text(CChar8 *text) {
  UInt ip;
  const Bool ok = ParseIP4(text, ip);
  if (ok) {
    setIP4(ip);
  } else {
    // The port is read before zero() clears it, so a failed parse loses the address but not the
    // port.
    const Int kept = port();
    zero().port(kept);
  }
  return ok;
}
Bool SockAddr::withPort(Bool ok, Int port) {
  // Unlike the setters without a port argument, a failure here clears the port as well.
  if (ok) this->port(port);
  else zero();
  return ok;
}

Bool SockAddr::setIP4Text(CChar8 *text, Int port) { return withPort(setIP4Text(text), port); }

Bool SockAddr::fromText(CChar8 *text) {
  Byte bytes[16];
  const Bool ok = IP6Bytes(text, bytes);
  const Int kept = port();
  zero().port(kept);
  if (ok) {
    family(FAMILY_IP6);
    std::memcpy(raw_ + IP6, bytes, 16);
  }
  return ok;
}
Bool SockAddr::setIP6Text(CChar8 *text, Int port) { return withPort(fromText(text), port); }

// The failed IPv4 attempt leaves the port in place, so fromText can still carry it over to the
// IPv6 address.
Bool SockAddr::setIPText(CChar8 *text) { return setIP4Text(text) || fromText(text); }
Bool SockAddr::setIPText(CChar8 *text, Int port) { return withPort(setIPText(text), port); }

Bool SockAddr::setHostPort(const Str8 &text) {
  CChar8 *rest = text.length() ? static_cast<CChar8 *>(text) : "";
  // The scheme has to go first, or its own colon would be taken below for the one before the port.
  for (CChar8 *scheme : {"http://", "https://"})
    if (Starts(rest, scheme)) rest += std::strlen(scheme);
  Int port;
  if (rest[0] == '[') {
    CChar8 *close = std::strchr(rest, ']');
    if (close && close[1] == ':' && PortText(close + 2, port))
      return setIP6Text(Str8(rest + 1).clip(Int(close - rest - 1)), port);
  } else if (CChar8 *colon = std::strchr(rest, ':')) {
    if (PortText(colon + 1, port)) {
      const Str8 host = Str8(rest).clip(Int(colon - rest));
      // The host is tried as a dotted address first and goes to setHost only when that fails.
      return setIP4Text(host, port) || setHost(host, port);
    }
  }
  zero();
  return false;
}

Str8 SockAddr::ipText() const {
  const UInt ip = ip4Value();
  if (family() != FAMILY_IP4 && !mapped() && !loopback6() && !unspecified6()) return Str8();
  Byte b[4];
  std::memcpy(b, &ip, 4);
  return Str8() + Int(b[0]) + '.' + Int(b[1]) + '.' + Int(b[2]) + '.' + Int(b[3]);
}

Str8 SockAddr::ipTextSystem() const {
  if (family() == FAMILY_IP4) return Str8("::ffff:") + ipText();
  if (family() != FAMILY_IP6) return Str8();
  Char8 text[65];
  return inet_ntop(AF_INET6, raw_ + IP6, text, sizeof text) ? Str8(text) : Str8();
}

Str8 SockAddr::ipTextAny() const { return needsV6() ? ipTextSystem() : ipText(); }

Str SockAddr::asText() const {
  // The brackets keep the colons of the address apart from the one before the port, which is the
  // form setHostPort reads.
  if (needsV6()) return Str(Str8("[") + ipTextSystem() + "]:" + port());
  if (!valid()) return Str();
  return Str(ipText() + ':' + port());
}
}  // namespace XN
