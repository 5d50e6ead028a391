#pragma once
// ChunkWriter: writes a chunked file, a sequence of named, versioned and sized sections, so
// that a loader can pick the sections it knows and step over the others (ChunkReader.h).
//
// File form (little-endian): the magic "CHNK", then per chunk the header 2 (variable-length
// unsigned), the name (variable-length string), the version (variable-length unsigned) and the
// body size (UInt32, the bytes after the size field), then the body; at the end the
// terminator 0 (variable-length unsigned). Readers also take an older chunk header: 1, the
// name in the 32-bit length string form and a UInt32 version.
//
// The writer does not test the File's ok flag: the saver tests it (or File::flushOK) at the end.
#include "base/Types.h"

namespace XN {
class File;
class Str;

// "CHNK" as a little-endian 32-bit value.
constexpr UInt ChunkMagic = 0x4B4E4843;
constexpr UInt ChunkHeaderLegacy = 1;  // header: name in the 32-bit length form, UInt32 version
constexpr UInt ChunkHeader = 2;        // header: name and version in the variable-length forms (written)
constexpr UInt ChunkEnd = 0;           // the terminator

class ChunkWriter {
 public:
  ChunkWriter() = default;
  // Binds f and writes the magic at its position.
  explicit ChunkWriter(File &f);
  // Ends the open chunk; writes no terminator (readers accept a file without one).
  ~ChunkWriter();
  ChunkWriter(const ChunkWriter &) = delete;
  ChunkWriter &operator=(const ChunkWriter &) = delete;

  // Ends the open chunk of the previous file and binds f; the magic is written only when f's
  // position is 0, so chunks can be appended after earlier ones.
  void init(File &f);
  // Ends the open chunk, terminates the previous file, binds f and always writes the magic.
  void restart(File &f);

  // Ends the open chunk and starts a new one: its header with a size placeholder. The File to
  // write the body into; null, with nothing written, when no file is bound.
  File *beginChunk(const Str &name, UInt version);
  // Patches the open chunk's size (the bytes written after its size field) and returns to the
  // position after the body; the result of that move. False without an open chunk, and for a
  // body over 4 GiB, which the size field cannot hold (its size is then left 0).
  Bool endChunk();
  // Ends the open chunk, writes the terminator and unbinds. Nothing without a file.
  void end();

 private:
  Long size_field_ = 0;  // position of the open chunk's size field; 0: none (the magic is first)
  File *file_ = nullptr;  // not owned
};
}  // namespace XN
