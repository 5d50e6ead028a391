#pragma once
// GlBuffer: a GL buffer object with its processor-side copy. Any thread may create it and
// write its copy (holding D.lock); the copy goes to GL when the main thread binds the buffer
// or runs the upload step (GlUploads.h), as one upload of the whole copy after each change.
// For vertices written every frame use GlStreamBuffer instead.
//
// The copy is one block of exactly the buffer's size (a buffer never changes size), written
// once at creation, or not at all without zero: blocks of several megabytes rounded up to a
// power of two can leave the freed heap past the C library's trim threshold, and the next
// buffers would then start on fresh pages that the system must map and clear.
//
// Ownership: the buffer owns its copy and its GL name; deleting it on any thread queues the
// name for the main thread. Failure: create refuses sizes of 0 or less and above 2^31 - 1
// (false, the buffer left empty).
#include "gl/GlUploads.h"
#include "memory/Mems.h"

namespace XN {
enum GPU_BUFFER : Int { GPU_BUFFER_VERTEX, GPU_BUFFER_INDEX, GPU_BUFFER_UNIFORM };

class GlBuffer : GlPending {
 public:
  GlBuffer() = default;
  ~GlBuffer() { del(); }
  GlBuffer(const GlBuffer &) = delete;
  GlBuffer &operator=(const GlBuffer &) = delete;

  // Any thread, D.lock held by the caller or taken here. size bytes, filled from data, else
  // with zeros, or left unfilled without zero (for a creator that writes every byte first).
  Bool create(GPU_BUFFER kind, Long size, CPtr data = nullptr, Bool zero = true);
  void del();
  Bool is() const { return size_ > 0; }
  Long size() const { return size_; }
  GPU_BUFFER kind() const { return kind_; }

  // The copy to write (null for an empty buffer); unlock marks it changed and queues it.
  // unlockRead ends a lock that wrote nothing.
  Byte *lock();
  void unlock();
  void unlockRead();
  // Any thread: from now on the copy is freed once it is in GL (at once when it already is and
  // this is the GL thread). A lock then reads the data back from GL into a new copy, on the GL
  // thread only (elsewhere, or when GL cannot map the buffer, the lock gives null); the copy
  // goes again at unlockRead, or after the upload that follows a writing unlock.
  void releaseCopy();
  Long copyBytes() const { return copy_.elms(); }  // the bytes the processor copy holds now

  // Main thread: makes or updates the GL object, binds it to its target and gives its name
  // (0 for an empty buffer, nothing bound then).
  UInt bind();
  // The GL name (0 until the main thread made it).
  UInt glName() const { return name_; }

 private:
  Long upload() override;

  Bool readBack();

  Mems<Byte> copy_;
  Long size_ = 0;
  GPU_BUFFER kind_ = GPU_BUFFER_VERTEX;
  UInt name_ = 0;
  Bool changed_ = false;
  Bool drop_copy_ = false;  // releaseCopy was asked: the copy goes once uploaded
  Bool released_ = false;   // the copy is gone; GL holds the only data
  Bool restored_ = false;   // the copy was read back for the current lock
};

// The GL binding target of kind (GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_UNIFORM_BUFFER).
UInt GlBufferTarget(GPU_BUFFER kind);
}  // namespace XN
