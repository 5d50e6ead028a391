/*
 * Builds a repeatable 16-byte identifier by feeding MD5 a text of names and then the network
 * adapter's address. When the display has no adapter name yet, one is made from the graphics card
 * ids in sysfs and stored in the shared display state, where later calls find it.
 */
#include "application/DeviceID.h"

#include "graphics/Display.h"
#include "hash/MD5.h"
#include "memory/Memc.h"
#include "net/NetworkAdapter.h"
#include "platform/OSInfo.h"
#include "platform/SystemFiles.h"
#include "platform/UID.h"
#include "string/Concat.h"

namespace XN {
namespace {
// The first line of a small system file, or empty.
Str8 FirstLine(const Str8 &path) {
  Memc<Byte> text;
  Str8 line;
  if (ReadSystemFile(path, text, 4096) != SYSTEM_READ_OK) return line;
  for (Byte b : text) {
    if (b == '\n') break;
    line += Char8(b);
  }
  return line;
}

// The vendor and device ids of the first DRM card that has both, or empty.
Str8 DrmCardIds() {
  for (Int card = 0; card < 8; card++) {
    Str8 folder = Str8("/sys/class/drm/card") + card + "/device/";
    Str8 vendor = FirstLine(folder + "vendor"), device = FirstLine(folder + "device");
    if (vendor.length() && device.length()) return vendor + " " + device;
  }
  return Str8();
}
}  // namespace

UID DeviceID(Bool per_user) {
  Str8 adapter;
  {
    // The lock covers both the test and the filling of the name; the copy lets the hashing run
    // without it.
    SyncLocker locker(D.lock);
    if (!D.deviceName.length()) D.deviceName = DrmCardIds();
    if (!D.deviceName.length()) D.deviceName = "None";
    adapter = D.deviceName;
  }
  Str text = Str(adapter) + OSName(OSVer());
  if (per_user) text += OSUserName();
  Memc<Byte> bytes;
  bytes.setNum(2 * text.length());
  for (Int i = 0; i < text.length(); i++) {
    // The low byte goes first whatever the host's order: 'A' gives 41 00.
    bytes[2 * i] = Byte(text[i]);
    bytes[2 * i + 1] = Byte(text[i] >> 8);
  }
  MD5 md5;
  md5.update(bytes.data(), bytes.elms());
  // Changing the order or length of the hashed parts would change the identifiers.
  md5.update(NetworkAdapter().b, 8);
  UID id;
  Copy(id.b, md5.hash(), 16);
  return id;
}
}  // namespace XN
