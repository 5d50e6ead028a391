#pragma once
// The physical address of the machine's network adapter, recorded at socket start-up
// (InitSocket) for the device identifier: the last Ethernet or wireless adapter that the system
// lists (its 6 address bytes, then 2 zero bytes); all zero when there is none. Main thread.
#include "base/Types.h"

namespace XN {
struct NetworkAdapterAddress {
  Byte b[8] = {};
};

// Reads the adapters again and records the address; false (all zero recorded) when there is no
// Ethernet or wireless adapter.
Bool NetworkAdapterRecord();
// The recorded address (zero before the first record).
const NetworkAdapterAddress &NetworkAdapter();
}  // namespace XN
