/*
 * Writes frame headers and turns a connection's byte stream back into frames. Received bytes
 * gather in one buffer that begins at a frame boundary: each feed judges the header at its front,
 * and taking a frame moves the rest forward so the next header is judged in turn. The first error
 * sticks and empties the buffer, after which nothing more is accepted or handed out.
 */
#include "application/ChannelFrame.h"

#include <cstring>

namespace XN {
namespace {
constexpr Byte Magic[4] = {'X', 'N', 'I', 'P'};

// Assembles the number byte by byte, so the host's byte order does not matter: 2C 01 00 00 gives
// 300.
UInt ReadLength(const Byte *header) {
  return UInt(header[6]) | UInt(header[7]) << 8 | UInt(header[8]) << 16 | UInt(header[9]) << 24;
}
}  // namespace

void ChannelHeader(Byte (&header)[ChannelHeaderSize], CHANNEL_KIND kind, UInt length) {
  std::memcpy(header, Magic, 4);
  header[4] = ChannelVersion;
  header[5] = kind;
  for (Int i = 0; i < 4; i++) header[6 + i] = Byte(length >> (8 * i));
}

Bool ChannelReader::feed(CPtr data, Int size) {
  if (error_) return false;
  if (size <= 0 || !data) return true;
  Int at = pending_.addNum(size);
  std::memcpy(pending_.data() + at, data, size_t(size));
  return check();
}

Bool ChannelReader::check() {
  // Fewer than ten bytes cannot be judged yet, which is no error.
  if (error_ || pending_.elms() < ChannelHeaderSize) return !error_;
  const Byte *h = pending_.data();
  UInt length = ReadLength(h);
  if (std::memcmp(h, Magic, 4)) error_ = "unknown magic";
  else if (h[4] != ChannelVersion) error_ = "unknown version";
  else if (h[5] < CHANNEL_DATA || h[5] > CHANNEL_CLOSE) error_ = "unknown kind";
  else if (length > ChannelMaxPayload) error_ = "block above 16 MiB";
  else if (h[5] != CHANNEL_DATA && length) error_ = "payload on a raise or close";
  if (error_) pending_.del();
  return !error_;
}

Bool ChannelReader::next(CHANNEL_KIND &kind, Memc<Byte> &payload) {
  if (!check() || pending_.elms() < ChannelHeaderSize) return false;
  Long length = ReadLength(pending_.data());
  Long total = ChannelHeaderSize + length;
  if (pending_.elms() < total) return false;
  kind = CHANNEL_KIND(pending_[5]);
  // check has bounded the length by 16 MiB, so the casts to Int lose nothing.
  payload.setNum(Int(length));
  if (length) std::memcpy(payload.data(), pending_.data() + ChannelHeaderSize, size_t(length));
  Int rest = pending_.elms() - Int(total);
  // Source and target may overlap, which memcpy does not allow.
  std::memmove(pending_.data(), pending_.data() + total, size_t(rest));
  pending_.setNum(rest);
  check();  // a following header is judged as soon as it is there
  return true;
}

Long ChannelReader::length() const {
  return error_ || pending_.elms() < ChannelHeaderSize ? -1 : Long(ReadLength(pending_.data()));
}

// With 4 bytes held the answer is 6; with a header announcing 300 and 110 bytes held it is 200.
Long ChannelReader::missing() const {
  if (error_) return 0;
  Long length = ChannelReader::length();
  Long total = length < 0 ? ChannelHeaderSize : ChannelHeaderSize + length;
  return total > pending_.elms() ? total - pending_.elms() : 0;
}

Bool ChannelReader::end() {
  if (!error_ && pending_.elms()) {
    error_ = "truncated frame";
    pending_.del();
  }
  return !error_;
}
}  // namespace XN
