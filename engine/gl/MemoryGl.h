#pragma once
// MemoryGl: the memory device of the GL layer. While it lives its table is the one in use: a
// GL table whose calls act on objects in memory and are recorded in order, so the device layer
// (buffers, caches, the upload queue, programs, fences) runs without any GL for headless tests
// and tools, and tests read the call sequence of a draw. Textures are not its business: the
// image device to install with it is MemoryImageDevice (image/MemoryImageDevice.h).
//
// What its calls do: names come from one counter; buffers keep their bytes (data, sub-data,
// mapped ranges); framebuffers are complete, shaders compile, programs link, fences are
// signalled; queries answer zero; every other call only records. GlCap is set to the fixed
// set below (a test may change it afterwards to reach fallbacks).
//
// One memory device at a time, main thread only; the destructor puts the previous table and
// capabilities back.
#include "gl/GlCalls.h"
#include "gl/GlStart.h"
#include "memory/Memc.h"

namespace XN {
class MemoryGl {
 public:
  MemoryGl();
  ~MemoryGl();
  MemoryGl(const MemoryGl &) = delete;
  MemoryGl &operator=(const MemoryGl &) = delete;

  // The capabilities it reports: 3.3, textures up to 16384, 8 samples, 8 draw buffers, S3TC,
  // no anisotropy, renderer "Memory".
  static GlCaps Caps();

  // The calls made since it started (or since clearCalls), in order.
  const Memc<GL_FUNCTION> &calls() const;
  void clearCalls();
  // The bytes of buffer name; null when there is no such buffer.
  const Memc<Byte> *buffer(UInt name) const;
  // Buffers alive.
  Int buffers() const;

 private:
  const GlCalls *previous_;
  GlCaps previous_caps_;
};
}  // namespace XN
