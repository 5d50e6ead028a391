// zlib: a deflate stream with the zlib header and checksum, streamed through fixed pieces.
#define ZLIB_CONST  // the input pointer may then point into a read-only memory block
#include <zlib.h>

#include "file/CompressMethods.h"
#include "file/File.h"
#include "file/StreamDecoder.h"

namespace XN {
constexpr Int ZlibPiece = 32768;

static Int ZlibPieceOf(const File &src, Int piece) { return Int(src.left() < piece ? (src.left() > 0 ? src.left() : 0) : piece); }

static Bool ZlibDeflate(z_stream &stream, File &src, File &dest) {
  Byte in[ZlibPiece], out[ZlibPiece];
  for (;;) {
    Int n = ZlibPieceOf(src, ZlibPiece);
    if (!src.getRaw(in, n)) return false;
    Bool last = src.end();
    stream.next_in = in;
    stream.avail_in = UInt(n);
    int result;
    do {
      stream.next_out = out;
      stream.avail_out = ZlibPiece;
      result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR || !dest.put(out, ZlibPiece - Int(stream.avail_out))) return false;
    } while (!stream.avail_out);
    if (stream.avail_in) return false;
    if (last) return result == Z_STREAM_END;
  }
}

namespace {
// A thread's deflate state, kept from one compression to the next at the same level: an archive
// of many small entries then allocates zlib's working memory (about 268 KiB, which the allocator
// would give back and take again, page by page) once per worker instead of once per entry.
// deflateReset leaves the state as deflateInit makes it, so the bytes are the same.
class ZlibEncoder {
 public:
  ~ZlibEncoder() {
    if (level_) deflateEnd(&stream_);
  }
  // The state ready for a new stream at the level (1-9), or null when zlib cannot make one.
  z_stream *ready(Int level) {
    if (level_ == level && deflateReset(&stream_) == Z_OK) return &stream_;
    if (level_) deflateEnd(&stream_);
    stream_ = z_stream{};
    level_ = deflateInit(&stream_, level) == Z_OK ? level : 0;
    return level_ ? &stream_ : nullptr;
  }

 private:
  z_stream stream_{};
  Int level_ = 0;  // 0: no state
};
thread_local ZlibEncoder ThreadEncoder;
}  // namespace

Bool ZlibCompress(File &src, File &dest, Int level) {
  z_stream *stream = ThreadEncoder.ready(level < 1 ? 1 : level > 9 ? 9 : level);
  return stream && ZlibDeflate(*stream, src, dest);
}

constexpr Int ZlibInPiece = 65536;
constexpr Long ZlibMostOut = 0x40000000;  // the most output asked of one inflate call

namespace {
// inflate over the payload at a source File's position. The stream state is kept between
// payloads and reset for the next, so decoding many small entries allocates once.
class ZlibDecoder final : public StreamDecoder {
 public:
  ~ZlibDecoder() override {
    if (ready_) inflateEnd(&stream_);
  }

  Bool start(File &src, Long) override {
    src_ = &src;
    ended_ = false;
    if (ready_ && inflateReset(&stream_) != Z_OK) {
      inflateEnd(&stream_);
      ready_ = false;
    }
    if (!ready_) {
      stream_ = z_stream{};
      ready_ = inflateInit(&stream_) == Z_OK;
    }
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    return ready_;
  }

  Long decode(Byte *out, Long n) override {
    Long made = 0;
    while (made < n && !ended_) {
      Bool more = stream_.avail_in || takeInput();  // without more, inflate may still hold output
      Long room = n - made < ZlibMostOut ? n - made : ZlibMostOut;
      stream_.next_out = out + made;
      stream_.avail_out = uInt(room);
      int result = inflate(&stream_, Z_NO_FLUSH);
      Long got = room - Long(stream_.avail_out);
      made += got;
      if (result == Z_STREAM_END) ended_ = true;
      else if (result != Z_OK && result != Z_BUF_ERROR) return -1;  // bad data, a dictionary asked for
      else if (!got && !more) break;  // the payload ended before the stream did
    }
    return made;
  }

  Bool ended() const override { return ended_; }

 private:
  // The next input piece: read in place from a memory block, otherwise into in_; false at the
  // payload's end or when it cannot be read.
  Bool takeInput() {
    Int n = ZlibPieceOf(*src_, ZlibInPiece);
    if (!n) return false;
    const Byte *run = src_->memRun(n);
    if (run ? !src_->pos(src_->pos() + n) : !src_->getRaw(in_, n)) return false;
    stream_.next_in = run ? run : in_;
    stream_.avail_in = UInt(n);
    return true;
  }

  z_stream stream_{};
  File *src_ = nullptr;
  Bool ready_ = false, ended_ = false;
  Byte in_[ZlibInPiece];
};
}  // namespace

std::unique_ptr<StreamDecoder> NewZlibDecoder() { return std::make_unique<ZlibDecoder>(); }

Bool ZlibDecompress(File &src, File &dest, Long payload_size, Long size) {
  ZlibDecoder decoder;
  return DecodeWhole(decoder, src, dest, payload_size, size);
}
}  // namespace XN
