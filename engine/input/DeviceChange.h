#pragma once
// What runs when input devices come or go (the joypads rebuild their list); none at first. The
// main window's events run it. Main thread.

namespace XN {
using DeviceChangeCall = void (*)();
// Installs call (null: none) and returns the one installed before.
DeviceChangeCall DeviceChangeSet(DeviceChangeCall call);
// A device came or went: runs the installed call, if any.
void DeviceChangeRun();
}  // namespace XN
