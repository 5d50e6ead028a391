/*
 * Keeps one callback for device changes; installing another replaces it, and with none a run does
 * nothing.
 */
#include "input/DeviceChange.h"

namespace XN {
namespace {
DeviceChangeCall DeviceChanged = nullptr;
}  // namespace

DeviceChangeCall DeviceChangeSet(DeviceChangeCall call) {
  DeviceChangeCall before = DeviceChanged;
  DeviceChanged = call;
  return before;
}

void DeviceChangeRun() {
  if (DeviceChanged) DeviceChanged();
}
}  // namespace XN
