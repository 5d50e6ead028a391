#pragma once
// MemoryGl: the memory device of the GL layer. While it lives its table is the one in use: a
// GL table whose calls act on objects in memory and are recorded in order, so the device layer
// (buffers, caches, the upload queue, programs, fences) runs without any GL for headless tests
// and tools, and tests read the call sequence of a draw. Textures are not its business: the
// image device to install with it is MemoryImageDevice (image/MemoryImageDevice.h).
//
// What its calls do: names come from one counter; buffers keep their bytes (data, sub-data,
// mapped ranges); framebuffers are complete, shaders compile, programs link, fences are
// signalled; queries answer zero; draws (DrawArrays, DrawElementsBaseVertex) are kept with the
// values each drawn vertex gives the enabled attributes (vertex attribute pointers and the
// element buffer are read at the draw, one vertex array for all); every other call only
// records. GlDev.caps is set to the fixed
// set below (a test may change it afterwards to reach fallbacks).
//
// One memory device at a time, main thread only; the destructor puts the previous table and
// capabilities back. GL names queued for deletion belong to the table they were made in: the
// names queued before it stay set aside for the previous table, and the ones queued while it
// lives are deleted in its own table when it goes, so no later table deletes an object of the
// same name that is not theirs.
#include "gl/GlCalls.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"
#include "math/Vec4.h"
#include "memory/Memc.h"

namespace XN {
// One recorded draw: its GL mode, its index buffer, the component counts of the attributes and, per drawn vertex in draw order, 16 values (attribute
// locations 0-15, each as four floats: bytes 0..255, normalised bytes 0..1, halves and floats
// as they are; absent components 0, w 1; disabled locations all 0).
struct MemoryDraw {
  UInt mode;
  UInt elementBuffer;  // the index buffer of an indexed draw, 0 for DrawArrays
  Int vertices;
  Byte sizes[16];      // components of each location, 0 when disabled
  Memc<Vec4> values;  // vertices x 16
  // Of an indexed draw: the first index's offset in bytes; of a range draw its index range.
  Long indexOffset = 0;
  UInt rangeStart = 0, rangeEnd = 0;
  const Vec4 &value(Int vertex, Int location) const { return values[vertex * 16 + location]; }
};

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
  // The draws since it started (or since clearCalls), in order.
  const Memc<MemoryDraw> &draws() const;
  // Calls watch with each draw as it is recorded (null: none).
  void watchDraws(void (*watch)(const MemoryDraw &draw, Ptr user), Ptr user);

 private:
  const GlCalls *previous_;
  GlCaps previous_caps_;
  // The framebuffer bindings and the active unit known before (GlDev.framebuffers, GlSamplerUnits).
  UInt previous_draw_ = 0, previous_read_ = 0;
  Int previous_unit_ = 0;
  Memc<GlUploadLists::DeadName> previous_dead_;  // the previous table's names queued for deletion
};
}  // namespace XN
