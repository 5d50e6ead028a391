// The stored method's decoder, the choice of a method's decoder, and the whole-stream loop.
#include "file/StreamDecoder.h"

#include "file/Compress.h"
#include "file/CompressMethods.h"
#include "file/File.h"
#include "memory/Memory.h"

namespace XN {
// The piece the whole-stream loop decodes at a time when it cannot write into dest's memory.
constexpr Int DecodePiece = 65536;
// The most it asks of dest's memory at a time: an owned block makes room only as the payload
// makes bytes, never for the rest of a size that is only claimed.
constexpr Long DecodeRoomStep = 1 << 20;
// The most bytes one File transfer moves.
constexpr Long FileStep = 0x40000000;

namespace {
// Method 0: the payload is the data, so it must hold exactly size bytes.
class StoredDecoder final : public StreamDecoder {
 public:
  Bool start(File &src, Long size) override {
    src_ = &src;
    return src.left() == size;
  }
  Long decode(Byte *out, Long n) override {
    Long made = 0;
    while (made < n) {
      Int got = src_->getBytes(out + made, Int(n - made < FileStep ? n - made : FileStep));
      if (got <= 0) break;
      made += got;
    }
    return made;
  }
  Bool ended() const override { return true; }

 private:
  File *src_ = nullptr;
};
}  // namespace

Bool PayloadPiece::fill(Int want) {
  if (count_ - at_ >= want) return true;
  Int keep = count_ - at_;
  Copy(in_, in_ + at_, keep);
  at_ = 0;
  count_ = keep;
  Long left = src_->left(), n = left < Size - keep ? left : Size - keep;
  if (n > 0 && src_->getRaw(in_ + keep, Int(n))) count_ += Int(n);
  return count_ >= want;
}

Bool PayloadPiece::byte(Byte &b) {
  if (!fill(1)) return false;
  b = in_[at_++];
  return true;
}

Bool PayloadPiece::varUInt(UInt &value) {
  fill(5);
  return GetVarUIntMem(value, in_, count_, at_);
}

Bool PayloadPiece::number(Int n, UInt &value) {
  if (!fill(n)) return false;
  value = 0;
  for (Int k = 0; k < n; k++) value |= UInt(in_[at_++]) << (8 * k);
  return true;
}

Bool PayloadPiece::end() const { return at_ == count_ && src_->left() <= 0; }

void MatchHistory::put(const Byte *data, Long n) {
  for (Long k = n > Size ? n - Size : 0; k < n;) {  // only the last Size bytes can be copied from
    Int at = Int((made_ + k) & (Size - 1)), run = Int(n - k < Size - at ? n - k : Size - at);
    Copy(ring_ + at, data + k, run);
    k += run;
  }
  made_ += n;
}

Bool MatchHistory::copy(Byte *out, Long offset, Long n) {
  if (offset <= 0 || offset > made_ || offset > Size) return false;
  for (Long k = 0; k < n; k++, made_++) out[k] = ring_[made_ & (Size - 1)] = ring_[(made_ - offset) & (Size - 1)];
  return true;
}

Bool CopyDecoder::start(File &src, Long size) {
  piece_.start(src);
  history_.start();
  literal_ = match_ = offset_ = 0;
  return begin(size);
}

Long CopyDecoder::decode(Byte *out, Long n) {
  Long made = 0;
  while (made < n) {
    Long want = n - made;
    if (literal_) {
      if (!piece_.fill(1)) return -1;  // literals past the payload's end
      Long k = literal_ < want ? literal_ : want;
      if (k > piece_.unread()) k = piece_.unread();
      Copy(out + made, piece_.data(), Int(k));
      history_.put(out + made, k);
      piece_.take(Int(k));
      made += k;
      literal_ -= k;
      if (!literal_ && !literalsDone()) return -1;
    } else if (match_) {
      Long k = match_ < want ? match_ : want;
      if (!history_.copy(out + made, offset_, k)) return -1;
      made += k;
      match_ -= k;
    } else {
      if (piece_.end()) break;  // between elements
      if (!next() || (!literal_ && !literalsDone())) return -1;
    }
  }
  return made;
}

Bool CopyDecoder::ended() const { return !literal_ && !match_ && piece_.end(); }

Int StreamDecoder::finish() {
  Byte probe;
  Long more = decode(&probe, 1);
  return more < 0 ? -1 : !more && ended() ? 1 : 0;
}

std::unique_ptr<StreamDecoder> NewStreamDecoder(UInt method) {
  switch (method) {
    case COMPRESS_NONE: return std::make_unique<StoredDecoder>();
    case COMPRESS_ZLIB: return NewZlibDecoder();
    case COMPRESS_LZMA: return NewLZMADecoder();
    case COMPRESS_SNAPPY: return NewSnappyDecoder();
    case COMPRESS_RLE: return NewRLEDecoder();
    case COMPRESS_LZ4_HC:
    case COMPRESS_LZ4: return NewLZ4Decoder();
    default: return nullptr;
  }
}

static Bool DecodeInto(StreamDecoder &decoder, File &dest, Long size) {
  Byte piece[DecodePiece];
  for (Long made = 0; made < size;) {
    Long want = size - made < DecodeRoomStep ? size - made : DecodeRoomStep;
    Byte *room = dest.memRoom(want);
    if (!room && want > DecodePiece) want = DecodePiece;
    Long got = decoder.decode(room ? room : piece, want);
    if (got <= 0 || !(room ? dest.memFilled(got) : dest.put(piece, Int(got)))) return false;
    made += got;
  }
  return decoder.finish() > 0;
}

Bool DecodeWhole(StreamDecoder &decoder, File &src, File &dest, Long payload_size, Long size) {
  Long old_size, old_pos;
  src.limit(old_size, old_pos, payload_size);
  Bool done = decoder.start(src, size) && DecodeInto(decoder, dest, size);
  src.unlimit(old_size, old_pos);
  return done;
}
}  // namespace XN
