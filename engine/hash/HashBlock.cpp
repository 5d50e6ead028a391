/*
 * Buffers a message into 64-byte blocks for a compression function passed in by the caller, then
 * pads and closes it. The low six bits of the running length tell how many bytes wait in the
 * buffer, so updating and finishing must be given the same true count.
 */
#include "hash/HashBlock.h"

#include <cstring>


namespace XN {
ULong HashBlockUpdate(UInt *state, HashBlocksFunc blocks, Byte (&buffer)[64], ULong done, CPtr data, Int size) {
  ULong added = 0;
  FeedHashBytes(data, size, [&](const Byte *p, size_t count) {
    added += count;
    size_t used = size_t(done & 63);
    done += count;
    if (used) {
      size_t fill = 64 - used;
      if (count < fill) {
        std::memcpy(buffer + used, p, count);
        return;
      }
      std::memcpy(buffer + used, p, fill);
      blocks(state, buffer, 1);
      p += fill;
      count -= fill;
    }
    if (size_t whole = count / 64) blocks(state, p, whole);
    std::memcpy(buffer, p + count / 64 * 64, count % 64);
  });
  return added;
}

void HashBlockFinish(UInt *state, Int words, HashBlocksFunc blocks, Byte (&buffer)[64], ULong total, Bool big_endian) {
  size_t used = size_t(total & 63);
  buffer[used++] = 0x80;
  // The length needs the last 8 bytes. A total of 55 just fits in one block, while 56 makes used
  // 57 and costs a second.
  if (used > 56) {
    std::memset(buffer + used, 0, 64 - used);
    blocks(state, buffer, 1);
    used = 0;
  }
  std::memset(buffer + used, 0, 56 - used);
  ULong bits = total << 3;
  if (big_endian) bits = __builtin_bswap64(bits);
  std::memcpy(buffer + 56, &bits, 8);
  blocks(state, buffer, 1);
  std::memset(buffer, 0, 64);
  if (big_endian)
    for (Int i = 0; i < words; i++) state[i] = __builtin_bswap32(state[i]);
}
}  // namespace XN
