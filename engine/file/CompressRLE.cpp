// The run-length method (token form in CompressMethods.h).
#include "file/Compress.h"
#include "file/CompressBlock.h"
#include "file/CompressMethods.h"
#include "memory/Memory.h"

namespace XN {
constexpr Long RLEShortestRun = 3;

// Every token costs at most its own bytes plus five, and a literal token is only written
// before a run of three or at the end, so the output stays below this.
static Long RLEBound(Long n) { return n <= 0x7FFFFFFF ? Long(Dbl(n) * 1.1 + 0.5) + 32 : -1; }

static void RLEPutLiteral(const Byte *in, Long count, Byte *out, Int &at) {
  PutVarUIntMem(UInt(2 * (count - 1)), out, at);
  Copy(out + at, in, Int(count));
  at += Int(count);
}

static Long RLEEncode(const Byte *in, Long n, Byte *out, Long, Int) {
  Int at = 0;
  Long literal = 0;  // start of the pending literals
  for (Long j = 0; j < n - 2;) {
    if (in[j] != in[j + 1] || in[j] != in[j + 2]) {
      j++;
      continue;
    }
    if (j > literal) RLEPutLiteral(in + literal, j - literal, out, at);
    Long end = j + RLEShortestRun;
    while (end < n && in[end] == in[j]) end++;
    PutVarUIntMem(UInt(2 * (end - j - RLEShortestRun) + 1), out, at);
    out[at++] = in[j];
    literal = j = end;
  }
  if (n > literal) RLEPutLiteral(in + literal, n - literal, out, at);
  return at;
}

// Walks the tokens: the bytes they make, or -1 when one runs past the payload. With out, the
// bytes of every token that ends within room are written there.
static Long RLETokens(const Byte *in, Long n, Byte *out, Long room) {
  Int at = 0;
  Long made = 0;
  while (at < n) {
    UInt e;
    if (!GetVarUIntMem(e, in, Int(n), at)) return -1;
    Bool run = e & 1;
    Long length = run ? Long(e >> 1) + RLEShortestRun : Long(e >> 1) + 1;
    if (run ? at >= n : length > n - at) return -1;
    if (out && length <= room - made) {
      if (run) SetMem(out + made, in[at], Int(length));
      else Copy(out + made, in + at, Int(length));
    }
    at += run ? 1 : Int(length);
    made += length;
  }
  return made;
}

static Long RLEMeasure(const Byte *in, Long n) { return RLETokens(in, n, nullptr, 0); }

// Every token must fit both the payload and the output; the output must come out full.
static Bool RLEDecode(const Byte *in, Long n, Byte *out, Long size) { return RLETokens(in, n, out, size) == size; }

Bool RLECompress(File &src, File &dest) { return BlockEncode(src, dest, RLEBound, RLEEncode, 0); }

Bool RLEDecompress(File &src, File &dest, Long payload_size, Long size) {
  return BlockDecode(src, dest, payload_size, size, RLEMeasure, RLEDecode);
}
}  // namespace XN
