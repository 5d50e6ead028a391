#pragma once
// An identifier of this machine (and, when asked, of its user) that stays the same across runs:
// the MD5 digest of the display adapter's name, the system's name, optionally the user's name
// (as 16-bit little-endian characters), and the network adapter's address recorded at socket
// start-up (NetworkAdapter.h). Main thread (it takes the display lock).
#include "base/Types.h"

namespace XN {
struct UID;

// A display without an adapter name gets one first: the first DRM card's vendor and device ids
// ("0x1234 0x5678"), else "None".
UID DeviceID(Bool per_user);
}  // namespace XN
