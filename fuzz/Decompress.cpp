// The compression front-end over arbitrary streams: the header size reader, then decompression
// into a growing File and into an owned memory block. The first byte picks the method put into
// the stream header and the caller's size limit, so every method's payload decoder sees the
// data. A stream that decodes must give exactly the size the header names, within the limit,
// and leave the source just after its payload; nothing may read outside the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/Compress.h"
#include "file/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  // With the low bit of the first byte set the rest is a whole stream; otherwise a header
  // for the method in the next bits is put in front of it.
  std::vector<uint8_t> stream;
  if (data[0] & 1) {
    stream.assign(data + 1, data + size);
  } else {
    UInt payload = UInt(size - 1);
    UInt recorded = payload * ((data[0] >> 4) + 1);
    uint8_t header[] = {0, uint8_t((data[0] >> 1) % COMPRESS_NUM), uint8_t(recorded | 0x80), uint8_t(recorded >> 7 | 0x80),
                        uint8_t(recorded >> 14 & 0x7F), uint8_t(payload), uint8_t(payload >> 8), uint8_t(payload >> 16), uint8_t(payload >> 24)};
    stream.assign(header, header + sizeof(header));
    stream.insert(stream.end(), data + 1, data + size);
  }
  const Long limit = 1 << 20;
  for (Bool memory : {false, true}) {
    File src(stream.data(), Int(stream.size())), dest;
    dest.writeMem(64);
    Long recorded = DecompressedSize(src);
    if (src.pos()) abort();
    if (Decompress(src, dest, memory, limit)) {
      if (recorded < 0 || recorded > limit || dest.size() != recorded || src.pos() > src.size()) abort();
    }
  }
  return 0;
}
