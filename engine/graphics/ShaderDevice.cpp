/*
 * Holds the pointer to the installed graphics device and hands out a do-nothing device while that
 * pointer is null, so callers of ShaderDev need no null test.
 */
#include "graphics/ShaderDevice.h"

namespace XN {
namespace {
NullShaderDevice NoDevice;
ShaderDevice *InstalledDevice = nullptr;
}  // namespace

UInt NullShaderDevice::program(CChar8 *, CChar8 *, const ProgramSampler *, Int, Str8 &log) {
  if (succeed_) return 1;
  log = "no graphics device";
  return 0;
}

void ShaderDeviceUse(ShaderDevice *device) { InstalledDevice = device; }
ShaderDevice &ShaderDev() { return InstalledDevice ? *InstalledDevice : NoDevice; }
Bool ShaderDeviceInstalled() { return InstalledDevice != nullptr; }
}  // namespace XN
