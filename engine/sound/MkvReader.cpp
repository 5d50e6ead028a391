/*
 * Feeds libwebm's parser from a window of the File held in buffer_, and the decoders' frame
 * fetches straight from the File. Both sides move the one File position, so the sequential side
 * keeps its own pos_ and sets the File to it before each refill. A frame fetched between two
 * parser reads therefore leaves the parser's place intact.
 */
#include "sound/MkvReader.h"

#include <algorithm>
#include <cstring>

#include "file/File.h"

namespace XN {
Int MkvReader::Read(Long position, Int length, Ptr buffer) {
  if (!length) return 0;
  // Subtracting length from the size avoids an overflowing sum: with 100 bytes and length 20,
  // position 80 is the last accepted.
  if (length < 0 || position < 0 || position > file_.size() - length || !file_.pos(position)) return -1;
  return file_.getRaw(buffer, length) ? 0 : -1;
}

Int MkvReader::Length(Long *total, Long *available) const {
  if (total) *total = file_.size();
  if (available) *available = file_.size();
  return 0;
}

webm::Status MkvReader::Read(std::size_t num_to_read, std::uint8_t *buffer, std::uint64_t *num_actually_read) {
  *num_actually_read = 0;
  if (pos_ < buffer_pos_ || pos_ >= buffer_pos_ + buffer_len_) {
    buffer_pos_ = pos_;
    buffer_len_ = 0;
    if (pos_ < file_.size() && file_.pos(pos_)) buffer_len_ = std::max(0, file_.getBytes(buffer_, BufferSize));
    if (!buffer_len_) return webm::Status(webm::Status::kEndOfFile);
  }
  const Int at = Int(pos_ - buffer_pos_);
  const Int n = Int(std::min<std::size_t>(num_to_read, std::size_t(buffer_len_ - at)));
  std::memcpy(buffer, buffer_ + at, std::size_t(n));
  pos_ += n;
  *num_actually_read = std::uint64_t(n);
  // A request crossing the window's end comes back partial: 10 bytes wanted at 4090 of a 4096-byte
  // window give 6.
  return webm::Status(std::size_t(n) == num_to_read ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status MkvReader::Skip(std::uint64_t num_to_skip, std::uint64_t *num_actually_skipped) {
  *num_actually_skipped = 0;
  Long left = file_.size() - pos_;
  if (left <= 0) return webm::Status(webm::Status::kEndOfFile);
  Long n = num_to_skip < std::uint64_t(left) ? Long(num_to_skip) : left;
  pos_ += n;
  *num_actually_skipped = std::uint64_t(n);
  return webm::Status(std::uint64_t(n) == num_to_skip ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

std::uint64_t MkvReader::Position() const { return std::uint64_t(pos_); }
}  // namespace XN
