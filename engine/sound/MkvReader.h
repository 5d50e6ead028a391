#pragma once
// MkvReader: the engine File as the byte source of libwebm's WebM parser. The parser reads on
// from its own position (0 at first, kept by the reader, through a small read-ahead buffer: the
// parser reads element headers a byte at a time) and skips over what it does not need (frame
// data), so opening a file reads its headers and the element headers of the clusters the caller
// walks, never the frames. Read and Length are the random-access form the decoders use to fetch
// a frame; they move the File's position, not the parser's.
//
// Sizes are checked against the File: a skip or read past its end is the parser's end of file,
// never a read out of bounds. The File is borrowed and must outlive the reader; one thread.
#include <webm/reader.h>

#include "base/Types.h"

namespace XN {
class File;

class MkvReader : public webm::Reader {
 public:
  explicit MkvReader(File &f) : file_(f) {}

  // The length bytes at position into buffer: 0 for a length of 0 or a full read, -1 when the
  // position cannot be reached or fewer than length bytes are there.
  Int Read(Long position, Int length, Ptr buffer);
  // Both set (each when given) to the File's size; 0.
  Int Length(Long *total, Long *available) const;

  // The parser's sequential reads from the File's position.
  webm::Status Read(std::size_t num_to_read, std::uint8_t *buffer, std::uint64_t *num_actually_read) override;
  webm::Status Skip(std::uint64_t num_to_skip, std::uint64_t *num_actually_skipped) override;
  std::uint64_t Position() const override;

  File &file() const { return file_; }

 private:
  static constexpr Int BufferSize = 4096;

  File &file_;
  Long pos_ = 0;         // the parser's position
  Long buffer_pos_ = 0;  // file position of buffer_[0]
  Int buffer_len_ = 0;
  Byte buffer_[BufferSize];
};
}  // namespace XN
