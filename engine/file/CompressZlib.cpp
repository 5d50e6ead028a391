// zlib: a deflate stream with the zlib header and checksum, streamed through 32 KiB pieces.
#define ZLIB_CONST  // the input pointer may then point into a read-only memory block
#include <zlib.h>

#include "file/CompressMethods.h"
#include "file/File.h"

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

Bool ZlibCompress(File &src, File &dest, Int level) {
  z_stream stream{};
  if (deflateInit(&stream, level < 1 ? 1 : level > 9 ? 9 : level) != Z_OK) return false;
  Bool done = ZlibDeflate(stream, src, dest);
  deflateEnd(&stream);
  return done;
}

// The next input piece: read in place from a memory block, otherwise into hold.
static Bool ZlibTakeInput(z_stream &stream, File &src, Byte *hold) {
  Int n = ZlibPieceOf(src, ZlibPiece);
  if (!n) return false;  // the input ended before the stream did
  if (const Byte *run = src.memRun(n)) {
    stream.next_in = run;
    stream.avail_in = UInt(n);
    return src.pos(src.pos() + n);
  }
  stream.next_in = hold;
  stream.avail_in = UInt(n);
  return src.getRaw(hold, n);
}

// Each output piece goes straight into dest's memory when dest is an owned memory block with a
// whole piece of room left, so those bytes are not copied again; the rest goes through out.
static Bool ZlibInflate(z_stream &stream, File &src, File &dest, Long size) {
  Byte in[ZlibPiece], out[ZlibPiece];
  Long made = 0;
  for (;;) {
    if (!stream.avail_in && !ZlibTakeInput(stream, src, in)) return false;
    Byte *in_place = dest.memRoom(ZlibPiece);
    stream.next_out = in_place ? in_place : out;
    stream.avail_out = ZlibPiece;
    int result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_NEED_DICT || result == Z_STREAM_ERROR || result == Z_DATA_ERROR || result == Z_MEM_ERROR) return false;
    Int produced = ZlibPiece - Int(stream.avail_out);
    made += produced;
    if (made > size || !(in_place ? dest.memFilled(produced) : dest.put(out, produced))) return false;
    if (result == Z_STREAM_END) return true;
  }
}

Bool ZlibDecompress(File &src, File &dest, Long payload_size, Long size) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  Long old_size, old_pos;
  src.limit(old_size, old_pos, payload_size);
  Bool done = ZlibInflate(stream, src, dest, size);
  src.unlimit(old_size, old_pos);
  inflateEnd(&stream);
  return done;
}
}  // namespace XN
