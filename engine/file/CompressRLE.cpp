// The run-length method (token form in CompressMethods.h).
#include "file/Compress.h"
#include "file/CompressMethods.h"
#include "file/StreamDecoder.h"
#include "file/File.h"
#include "memory/Memory.h"
#include "memory/TempBuffer.h"

namespace XN {
constexpr Long RLEShortestRun = 3;

namespace {
// The tokens gathered 64 KiB at a time before they go to dest: most take a few bytes.
class RLEOutput {
 public:
  explicit RLEOutput(File &dest) : dest_(dest) {}
  Bool varUInt(UInt value) {
    if (at_ + 5 > Size && !flush()) return false;
    PutVarUIntMem(value, out_, at_);
    return true;
  }
  Bool bytes(const Byte *data, Long n) {
    if (at_ + n > Size && !flush()) return false;
    if (n >= Size) return dest_.put(data, Int(n));
    Copy(out_ + at_, data, Int(n));
    at_ += Int(n);
    return true;
  }
  // n bytes from src's position.
  Bool copy(File &src, Long n) { return flush() && src.copyTo(dest_, n); }
  Bool flush() {
    Int n = at_;
    at_ = 0;
    return dest_.put(out_, n);
  }

 private:
  static constexpr Int Size = 65536;
  File &dest_;
  Int at_ = 0;
  Byte out_[Size];
};

// The data being encoded, seen through a window of the source: bytes [base_, base_ + count_) of
// the data (byte 0 at the source's position when started). The encoder keeps the pending
// literals in the window while they fit; a literal longer than the window is read from the
// source again when its token is written, so memory stays bounded whatever the data.
class RLEWindow {
 public:
  static constexpr Long Most = 1 << 20;

  Bool start(File &src) {
    src_ = &src;
    origin_ = src.pos();
    size_ = src.left() > 0 ? src.left() : 0;
    base_ = count_ = 0;
    data_ = buffer_.get(size_ < Most ? size_ : Most);
    return data_ || !size_;
  }
  Long size() const { return size_; }
  Long end() const { return base_ + count_; }  // one past the last byte in the window
  Byte operator[](Long at) const { return data_[at - base_]; }
  // Makes the bytes from from to to (or the data's last) visible, and those from keep (<= from)
  // too when the window can hold them all; false when the source cannot be read.
  Bool reach(Long from, Long to, Long keep) {
    if (to >= size_) to = size_ - 1;
    if (to < end()) return true;
    Long room = size_ < Most ? size_ : Most;
    if (to - keep >= room) keep = from;
    if (keep < base_) keep = base_;
    count_ -= keep - base_;
    Copy(data_, data_ + (keep - base_), Int(count_));
    base_ = keep;
    Long n = room - count_ < size_ - end() ? room - count_ : size_ - end();
    if (!src_->getRaw(data_ + count_, Int(n))) return false;
    count_ += n;
    return true;
  }
  // Writes the literal token of the bytes from from to to, which must not lie past the window:
  // those that left it are read from the source again.
  Bool putLiteral(RLEOutput &out, Long from, Long to) {
    if (!out.varUInt(UInt(2 * (to - from - 1)))) return false;
    if (from < base_) {
      Long back = to < base_ ? to : base_;
      if (!src_->pos(origin_ + from) || !out.copy(*src_, back - from) || !src_->pos(origin_ + end())) return false;
      from = back;
    }
    return out.bytes(data_ + (from - base_), to - from);
  }

 private:
  File *src_ = nullptr;
  Long origin_ = 0, size_ = 0, base_ = 0, count_ = 0;
  TempBuffer buffer_;
  Byte *data_ = nullptr;  // buffer_'s bytes
};
}  // namespace

// The spared rule looks at most this far past a run's first byte: the longest literal token is
// five bytes, plus two.
constexpr Long RLELookAhead = 7;

static Bool RLEEncodeRuns(File &src, File &dest, Bool spare_literals) {
  RLEWindow in;
  RLEOutput out(dest);
  if (!in.start(src)) return false;
  Long n = in.size(), literal = 0;  // start of the pending literals
  for (Long j = 0; j < n - 2;) {
    if (j + RLELookAhead >= in.end() && !in.reach(j, j + RLELookAhead, literal)) return false;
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
    if (count && !in.putLiteral(out, literal, j)) return false;
    Byte b = in[j];
    Long end = j + RLEShortestRun;
    for (; end < n; end++)
      if ((end >= in.end() && !in.reach(end, end, end)) || in[end] != b) break;
    if (!out.varUInt(UInt(2 * (end - j - RLEShortestRun) + 1)) || !out.bytes(&b, 1)) return false;
    literal = j = end;
  }
  return (n <= literal || (in.reach(n - 1, n - 1, literal) && in.putLiteral(out, literal, n))) && out.flush();
}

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

Bool RLECompress(File &src, File &dest, Bool spare_literals) { return RLEEncodeRuns(src, dest, spare_literals); }

Bool RLEDecompress(File &src, File &dest, Long payload_size, Long size) {
  RLEDecoder decoder;
  return DecodeWhole(decoder, src, dest, payload_size, size);
}
}  // namespace XN
