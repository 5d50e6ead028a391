#pragma once
// The byte streams the backend's cooking writes to and its mesh makers read from: our own
// interfaces in the place of the SDK's stream classes. The engine's memory streams implement
// them (physics/PhysStreams.h). A stream is used by one thread at a time.
#include "base/Types.h"

namespace XN::Backend {
struct InputStream {
  virtual ~InputStream() = default;
  // Copies up to count bytes into dest; returns how many were copied (0 at the end).
  virtual UInt read(Ptr dest, UInt count) = 0;
  // For streams whose bytes already lie in memory: points data at the bytes left, gives their
  // count and counts them as read, so readers parse them where they are. False (nothing read)
  // for streams that can only copy, the default.
  virtual Bool readInPlace(const Byte *&data, Long &size) {
    (void)data;
    (void)size;
    return false;
  }
};

struct OutputStream {
  virtual ~OutputStream() = default;
  // Appends count bytes of src; returns how many were written.
  virtual UInt write(CPtr src, UInt count) = 0;
};
}  // namespace XN::Backend
