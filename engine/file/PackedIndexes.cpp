/*
 * Packs 32-bit indexes into one to four bytes each, chosen by the element count, and widens them
 * again. SaveIndexes writes the width ahead of the data, so LoadIndexes needs only the index count
 * from its caller.
 */
#include "file/PackedIndexes.h"

#include "file/File.h"
#include "memory/Memt.h"

namespace XN {
static Int IndexBytes(Int elms) {
  if (elms <= 0) return 4;
  // The highest index is elms - 1: 256 elements end at 255, which still fits one byte, while 257
  // need two.
  if (elms <= 256) return 1;
  if (elms <= 65536) return 2;
  if (elms <= 16777216) return 3;
  return 4;
}

Bool SaveIndexes(File &f, const UInt *index, Int count, Int elms) {
  Int bytes = IndexBytes(elms);
  f.putByte(Byte(bytes * 8));
  Int size = Int(CheckedBytes(count, bytes));
  if (bytes == 4) {
    f.put(index, size);
    return f.ok();
  }
  Memt<Byte> packed;
  packed.setNum(size);
  switch (bytes) {
    case 1: Copy32To8(packed.data(), index, count); break;
    case 2: Copy32To16(packed.data(), index, count); break;
    case 3: Copy32To24(packed.data(), index, count); break;
  }
  f.put(packed.data(), size);
  return f.ok();
}

Bool LoadIndexes(File &f, UInt *index, Int count) {
  Byte width = f.getByte();
  if (!f.ok() || width % 8 || width < 8 || width > 32) return false;
  Int bytes = width / 8;
  if (count < 0) count = 0;
  // Computed in Long so a large count cannot overflow: 1,000,000,000 indexes of 3 bytes give
  // 3,000,000,000, which the check below refuses.
  Long size = Long(count) * bytes;
  if (size > f.left() || size > 0x7FFFFFFF) return false;  // truncated: nothing is read
  if (bytes == 4) return f.getRaw(index, Int(size)) && f.ok();
  Memt<Byte> packed;
  packed.setNum(Int(size));
  if (!f.getRaw(packed.data(), Int(size))) return false;
  switch (bytes) {
    case 1: Copy8To32(index, packed.data(), count); break;
    case 2: Copy16To32(index, packed.data(), count); break;
    case 3: Copy24To32(index, packed.data(), count); break;
  }
  return f.ok();
}
}  // namespace XN
