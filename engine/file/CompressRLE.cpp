// The run-length method (token form in CompressMethods.h).
#include "file/Compress.h"
#include "file/CompressBlock.h"
#include "file/CompressMethods.h"
#include "file/StreamDecoder.h"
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

static Long RLEEncodeRuns(const Byte *in, Long n, Byte *out, Bool spare_literals) {
  Int at = 0;
  Long literal = 0;  // start of the pending literals
  for (Long j = 0; j < n - 2;) {
    if (in[j] != in[j + 1] || in[j] != in[j + 2]) {
      j++;
      continue;
    }
    Long count = j - literal;
    if (spare_literals && count > 64) {  // the literal's token takes m >= 2 bytes
      Long last = j + VarUIntSize(UInt(2 * (count - 1))) + 2;  // the run must reach it
      if (last >= n) break;
      Long k = j + RLEShortestRun;
      while (k <= last && in[k] == in[j]) k++;
      if (k <= last) {
        j = k;
        continue;
      }
    }
    if (count) RLEPutLiteral(in + literal, count, out, at);
    Long end = j + RLEShortestRun;
    while (end < n && in[end] == in[j]) end++;
    PutVarUIntMem(UInt(2 * (end - j - RLEShortestRun) + 1), out, at);
    out[at++] = in[j];
    literal = j = end;
  }
  if (n > literal) RLEPutLiteral(in + literal, n - literal, out, at);
  return at;
}

static Long RLEEncode(const Byte *in, Long n, Byte *out, Long, Int) { return RLEEncodeRuns(in, n, out, false); }
static Long RLESparingEncode(const Byte *in, Long n, Byte *out, Long, Int) { return RLEEncodeRuns(in, n, out, true); }

namespace {
// A literal token is literals; a run is its byte as a literal, then a copy from 1 byte back.
class RLEDecoder final : public CopyDecoder {
 private:
  Bool next() override {
    UInt e;
    if (!piece_.varUInt(e)) return false;
    literal_ = e & 1 ? 1 : Long(e >> 1) + 1;
    run_ = e & 1 ? Long(e >> 1) + RLEShortestRun - 1 : 0;
    return true;
  }
  Bool literalsDone() override {
    match_ = run_;
    offset_ = 1;
    run_ = 0;
    return true;
  }

  Long run_ = 0;  // the copy that follows a run's byte
};
}  // namespace

std::unique_ptr<StreamDecoder> NewRLEDecoder() { return std::make_unique<RLEDecoder>(); }

Bool RLECompress(File &src, File &dest, Bool spare_literals) {
  return BlockEncode(src, dest, RLEBound, spare_literals ? RLESparingEncode : RLEEncode, 0);
}

Bool RLEDecompress(File &src, File &dest, Long payload_size, Long size) {
  RLEDecoder decoder;
  return DecodeWhole(decoder, src, dest, payload_size, size);
}
}  // namespace XN
