/*
 * Decodes a chunked body as a state machine over size line, data and line end, its place kept in
 * members between calls. feed hands data to the sink in runs and takes other bytes singly, while
 * sizeLineEnded turns a finished size into data or the end. Once result_ leaves MORE, feed
 * consumes nothing.
 */
#include "net/ChunkedDecoder.h"

namespace XN {
static Int HexDigit(Byte b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  return -1;
}

Bool ChunkedDecoder::sizeLineEnded() {
  // With limit 100 and 90 decoded, a chunk of 11 is refused before its data reaches the sink.
  if (!digits_ || left_ > ULong(limit_ - decoded_)) return false;
  stage_ = left_ ? Stage::DATA : Stage::SIZE;
  if (!left_) result_ = Result::END;
  digits_ = 0;
  line_ = 0;
  extension_ = false;
  return true;
}

ChunkedDecoder::Result ChunkedDecoder::feed(const Byte *data, Int size, Sink sink, Ptr user) {
  for (Int i = 0; i < size && result_ == Result::MORE;) {
    if (stage_ == Stage::DATA) {
      const Int n = Int(ULong(size - i) < left_ ? size - i : left_);
      if (!sink(user, data + i, n)) return result_ = Result::BAD;
      i += n;
      decoded_ += n;
      left_ -= ULong(n);
      if (!left_) stage_ = Stage::DATA_END;
      continue;
    }
    const Byte b = data[i++];
    if (++line_ > MAX_LINE) return result_ = Result::BAD;
    if (b == '\n') {
      if (stage_ == Stage::DATA_END) {
        stage_ = Stage::SIZE;
        line_ = 0;
      } else if (!sizeLineEnded()) {
        return result_ = Result::BAD;
      }
      continue;
    }
    if (stage_ == Stage::DATA_END || extension_ || b == '\r') continue;
    const Int digit = HexDigit(b);
    if (digit < 0) {
      extension_ = true;  // ';' and extensions, or blanks, after the size
      continue;
    }
    if (++digits_ > MAX_DIGITS) return result_ = Result::BAD;
    // Digits 1 and a give 1, then 26; 16 digits just fill the 64 bits.
    left_ = left_ * 16 + ULong(digit);
  }
  return result_;
}
}  // namespace XN
