// The file form of SockAddr: a tag, then what the tag needs.
#include <cstring>

#include "file/File.h"
#include "net/SockAddr.h"

namespace XN {
namespace {
enum AddressTag : Byte { TAG_NONE = 0, TAG_IP4 = 1, TAG_IP6 = 2 };

// The low byte goes first whatever the machine's byte order: port 8080 (0x1F90) is stored as 0x90,
// 0x1F, and GetPort puts the two back together.
void PutPort(File &f, Int port) { f.putByte(Byte(port)).putByte(Byte(port >> 8)); }
Int GetPort(const Byte *b) { return Int(b[0]) | Int(b[1]) << 8; }
}  // namespace

Bool SockAddr::save(File &f) const {
  if (!valid()) {
    f.putByte(TAG_NONE);
  } else if (needsV6()) {
    f.putByte(TAG_IP6);
    PutPort(f, port());
    f.put(ip6(), 16);
  } else {
    const UInt ip = ip4Value();
    f.putByte(TAG_IP4);
    // Here the address precedes the port, while the IPv6 form has the port first; load's offsets b
    // + 4 and b + 2 rely on these orders.
    f.put(&ip, 4);
    PutPort(f, port());
  }
  return f.ok();
}

Bool SockAddr::load(File &f) {
  zero();
  Byte b[18];
  switch (f.getVarUInt()) {
    case TAG_NONE: return f.ok();
    case TAG_IP4:
      if (f.get(b, 6) && f.ok()) {
        UInt ip;
        std::memcpy(&ip, b, 4);
        setIP4(ip, GetPort(b + 4));
        return true;
      }
      break;
    case TAG_IP6:
      if (f.get(b, 18) && f.ok()) {
        family(FAMILY_IP6).port(GetPort(b));
        std::memcpy(raw_ + IP6, b + 2, 16);
        return true;
      }
      break;
  }
  // An unknown tag and a short read both end here, with the address left zero.
  zero();
  return false;
}
}  // namespace XN
