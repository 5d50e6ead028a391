#pragma once
// GlStreamBuffer: one GL buffer that takes data written anew for every draw (immediate
// vertices through VtxInd's dynamic buffer, shader register blocks). Each append maps just the
// range it writes, unsynchronised,
// after the ranges already written; when the buffer is full its storage is orphaned (given new
// storage by glBufferData without data, which a driver never makes wait for draws still reading
// the old one) and writing starts again at 0. Nothing ever waits on the GPU. A growing buffer
// starts smaller than its capacity and doubles its storage at each orphaning until it holds the
// capacity: a user that writes little (a short-lived device, a tool) never has the whole capacity
// made and cleared by the driver, and one that writes much reaches it within a few orphanings,
// each of which gives new storage anyway.
//
// Main thread only. Failure: append refuses 0 bytes, more than the capacity and a failed map
// (-1, nothing written).
#include "base/Types.h"

namespace XN {
class GlStreamBuffer {
 public:
  GlStreamBuffer() = default;
  ~GlStreamBuffer() { del(); }
  GlStreamBuffer(const GlStreamBuffer &) = delete;
  GlStreamBuffer &operator=(const GlStreamBuffer &) = delete;

  // A buffer of capacity bytes (1 to 2^31 - 1), filled from data when given (else undefined);
  // false and empty otherwise.
  Bool create(Long capacity, CPtr data = nullptr);
  // A growing buffer of capacity bytes (as create) whose storage starts at first bytes (1 to
  // capacity); false and empty otherwise.
  Bool createGrowing(Long first, Long capacity);
  void del();
  // Empty, without deleting the GL buffer: its name, which the caller deletes (or queues).
  UInt release();
  // Copies size bytes from data after what was written, at the next multiple of align (1 or
  // more: a vertex size places whole vertices, so the offset divided by it is the first
  // vertex), and gives their offset in the buffer; the buffer is left bound to GL_ARRAY_BUFFER.
  Long append(CPtr data, Long size, Long align = 1);
  UInt glName() const { return name_; }
  Long capacity() const { return capacity_; }
  // Bytes of the storage now (the capacity once a growing buffer has grown to it).
  Long storage() const { return storage_; }
  // Times the storage was orphaned.
  Int orphans() const { return orphans_; }

 private:
  UInt name_ = 0;
  Long capacity_ = 0, storage_ = 0, offset_ = 0;
  Int orphans_ = 0;
};
}  // namespace XN
