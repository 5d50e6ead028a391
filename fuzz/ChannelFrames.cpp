// The channel's frame reader over arbitrary bytes, fed in pieces whose sizes come from the
// input. A first byte from 0x80 up makes a stream of mostly well-formed frames from the input
// (kinds 0 to 4, short payloads, now and then a wrong version) so that the paths past the magic
// are reached. Every frame handed out must be a frame of the stream read so far: its payload
// within the limit and equal to the bytes that followed its header; a stream that went bad takes
// nothing more; it ends well only between frames.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "application/ChannelFrame.h"

namespace {
std::vector<uint8_t> Plausible(const uint8_t *data, size_t size) {
  std::vector<uint8_t> out;
  for (size_t at = 1; at + 2 <= size;) {
    uint8_t kind = data[at] % 5, version = data[at] >= 0xF0 ? 2 : 1;
    size_t length = data[at + 1] % 48;
    at += 2;
    if (length > size - at) length = size - at;
    out.insert(out.end(), {'X', 'N', 'I', 'P', version, kind});
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(length >> (8 * i)));
    out.insert(out.end(), data + at, data + at + length);
    at += length;
  }
  if (size > 3 && data[size - 1] & 1) out.resize(out.size() - data[size - 2] % 8 % (out.size() + 1));  // cut
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t input_size) {
  if (!input_size) return 0;
  std::vector<uint8_t> bytes = input[0] >= 0x80 ? Plausible(input, input_size) : std::vector<uint8_t>(input + 1, input + input_size);
  const uint8_t *data = bytes.data();
  size_t size = bytes.size(), step = input[0] % 17 + 1, at = 0, consumed = 0;
  XN::ChannelReader reader;
  XN::CHANNEL_KIND kind;
  XN::Memc<XN::Byte> payload;
  while (at < size) {
    size_t n = size - at < step ? size - at : step;
    bool good = reader.feed(data + at, XN::Int(n));
    at += n;
    if (!good) {
      if (!reader.error() || reader.next(kind, payload)) abort();
      return 0;
    }
    while (reader.next(kind, payload)) {
      if (kind < XN::CHANNEL_DATA || kind > XN::CHANNEL_CLOSE) abort();
      if (XN::UInt(payload.elms()) > XN::ChannelMaxPayload) abort();
      size_t length = size_t(payload.elms());
      if (consumed + XN::ChannelHeaderSize + length > at) abort();
      if (std::memcmp(data + consumed, "XNIP", 4) ||
          (length && std::memcmp(payload.data(), data + consumed + XN::ChannelHeaderSize, length)))
        abort();
      consumed += XN::ChannelHeaderSize + length;
    }
  }
  bool ended = reader.end();
  if (ended != (!reader.error() && consumed == size)) abort();
  return 0;
}
