#pragma once
// The memory streams the physics parts hand to the backend: InputStream reads a caller's bytes
// (not owned), OutputStream collects written bytes in a block it owns and frees. Growth: when
// the block is too small it is reallocated to the needed size + 8192 bytes, keeping its bytes.
// A write that would pass 2 GiB in total writes nothing and returns 0. One thread at a time.
#include "physics/backend/Streams.h"

namespace XN {
class InputStream : public Backend::InputStream {
 public:
  Long position = 0, size = 0;
  const Byte *data = nullptr;

  InputStream(CPtr data, Long size) : size(size > 0 ? size : 0), data(static_cast<const Byte *>(data)) {}
  // Copies min(count, size - position) bytes and advances.
  UInt read(Ptr dest, UInt count) override;
  // The bytes from position to size, all counted as read.
  Bool readInPlace(const Byte *&data, Long &size) override;
};

class OutputStream : public Backend::OutputStream {
 public:
  Int size = 0, capacity = 0;
  Byte *data = nullptr;

  OutputStream() = default;
  OutputStream(const OutputStream &) = delete;
  OutputStream &operator=(const OutputStream &) = delete;
  ~OutputStream() override;
  UInt write(CPtr src, UInt count) override;
};
}  // namespace XN
