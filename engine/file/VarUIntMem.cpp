// The variable-length unsigned form of File::putVarUInt over byte arrays, for the run-length
// method's tokens.
#include "file/Compress.h"
#include "file/VarEncode.h"

namespace XN {
void PutVarUIntMem(UInt value, Byte *data, Int &position) { position += EncodeVar(data + position, value, 7, 0, 4); }

Bool GetVarUIntMem(UInt &value, const Byte *data, Int count, Int &position) {
  value = 0;
  for (Int n = 0, shift = 0;; n++, shift += 7) {
    if (position >= count) return false;
    Byte b = data[position++];
    if (n == 4) {  // the fifth byte holds the top bits whole; what does not fit falls off
      value |= UInt(b) << 28;
      return true;
    }
    value |= UInt(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
}

Int VarUIntSize(UInt value) {
  Int size = 1;
  for (; value >= 128 && size < 5; value >>= 7) size++;
  return size;
}
}  // namespace XN
