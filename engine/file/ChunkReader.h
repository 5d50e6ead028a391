#pragma once
// ChunkReader: walks a chunked file (ChunkWriter.h) and hands the caller the File narrowed to
// one chunk body at a time (File::limit), so the code that reads a section needs no knowledge
// of the surrounding file. The caller reads the returned File from position 0 to its size as
// if it were a whole file, deciding by name() and version() how; whatever it leaves unread is
// skipped by the next call.
//
// The walk ends at the terminator, at any other header value, at a short header and at the end
// of the file (a file that ends right after its last chunk is read completely); damaged() tells
// the first two kinds of end apart from the damaged ones. A size from a damaged file never
// widens the window past the bytes there are (File::limit): cut() tells so before the body is
// read, and the body's reads come short and clear the ok flag, which the section's loader sees.
// A cleared ok flag also ends the walk at the next call.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
class File;

class ChunkReader {
 public:
  ChunkReader() = default;
  // init, then read(f).
  explicit ChunkReader(File &f) { read(f); }
  // Restores the bound File's size and position.
  ~ChunkReader() { restore(); }
  ChunkReader(const ChunkReader &) = delete;
  ChunkReader &operator=(const ChunkReader &) = delete;

  // An empty reader: no file, no chunk.
  void init();
  // Gives a previously bound File back its size and position, forgets everything, reads 4
  // bytes of f and binds f when they are the magic; false (and unbound) otherwise.
  Bool read(File &f);
  // The File narrowed to the next chunk's body; null at the end (name and version cleared,
  // the File no longer narrowed) and when no file is bound.
  File *next();
  // Gives the bound File back its size and position.
  void restore();

  // The current chunk's name and version (empty and 0 when there is none).
  const Str &name() const { return name_; }
  UInt version() const { return version_; }
  // Whether the current chunk's stored size reaches past the end of the file (its window then
  // holds only the bytes there are); false without a chunk.
  Bool cut() const { return cut_; }
  // Whether the walk ended at a header that is neither a chunk's nor the terminator, or that
  // the file or a cleared ok flag cut short (false while it goes on, and after a clean end).
  Bool damaged() const { return damaged_; }

 private:
  File *finish(Bool damaged = false);

  UInt version_ = 0;
  Bool cut_ = false, damaged_ = false;
  Long chunk_end_ = 0;   // just after the current body in the whole File; first, after the magic
  Long saved_size_ = 0;  // the File's size before it was narrowed
  Long saved_pos_ = 0;   // its position before it was narrowed (0 when it is not)
  Str name_;
  File *file_ = nullptr;  // not owned
};
}  // namespace XN
