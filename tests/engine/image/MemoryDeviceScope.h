#pragma once
// A memory image device installed for the life of a test, with the display's image
// capabilities restored to the memory device's set when it ends. Declare it before the test's
// images, so they are deleted while it is installed.
#include "graphics/Display.h"
#include "image/MemoryImageDevice.h"

namespace XNTest {
struct MemoryDeviceScope {
  XN::MemoryImageDevice device;

  MemoryDeviceScope() { XN::ImageDeviceUse(&device); }
  ~MemoryDeviceScope() {
    XN::ImageDeviceUse(nullptr);
    XN::D.texPow2 = XN::D.texPow2Volume = XN::D.texPow2Cube = false;
  }
};
}  // namespace XNTest
