// The editor's compression front-end: its stream header, the dispatch to the methods, the
// fall-back to None for a payload size that does not fit its field, and the archive streams it
// also reads.
#include "file/EditorCompress.h"

#include "file/Compress.h"
#include "file/CompressMethods.h"
#include "file/File.h"
#include "file/StreamDecoder.h"

namespace XN {
// Bytes needed to hold u without leading zero bytes: 0 gives 0, 255 gives 1, 256 gives 2. Writer
// and reader both derive the width of the payload size field from the data size this way, so the
// width itself is never stored.
Int EditorSizeBytes(ULong u) {
  Int k = 0;
  for (; u; u >>= 8) k++;
  return k;
}

// For Snappy and LZ4 the data size alone decides between a single block and frames. Nothing in the
// stream records the choice, so the decoding side must split at the same FrameData limit.
static Bool EditorPayload(File &src, File &dest, UInt method, Int level, Bool multi_threaded, ULong size) {
  switch (method) {
    case EDITOR_COMPRESS_ZLIB: return ZlibCompress(src, dest, level);
    case EDITOR_COMPRESS_LZMA: return LZMACompress(src, dest, level, multi_threaded, false);
    case EDITOR_COMPRESS_SNAPPY: return size <= FrameData ? SnappyCompress(src, dest) : SnappyFramesCompress(src, dest);
    case EDITOR_COMPRESS_RLE: return RLECompress(src, dest, true);
    case EDITOR_COMPRESS_LZ4:
      return size <= FrameData ? LZ4Compress(src, dest, level >= 1, level) : LZ4FramesCompress(src, dest, level);
    case EDITOR_COMPRESS_LZHAM: return LZHAMCompress(src, dest, level, multi_threaded);
    default: return false;
  }
}

// Writes method + 1, the data size, the payload size in k bytes, then the payload; a stored stream
// has no payload size field. The payload size is filled in afterwards, so dest must allow seeking
// back. A failure can leave a partial stream in dest.
Bool EditorCompress(File &src, File &dest, UInt method, Int level, Bool multi_threaded) {
  if (method >= EDITOR_COMPRESS_NUM) return false;
  Long src_start = src.pos(), dest_start = dest.pos();
  ULong u = ULong(src.left() > 0 ? src.left() : 0);
  // Tiny data is stored whatever method was asked for, so k below is at least 1.
  if (u <= 3) method = EDITOR_COMPRESS_NONE;
  // The + 1 keeps a first byte of 0 free, by which ReadEditorStreamHeader recognises an archive
  // stream.
  dest.putByte(Byte(method + 1)).putVarUInt64(u);
  if (method == EDITOR_COMPRESS_NONE) return src.copyTo(dest) && dest.ok();
  Int k = EditorSizeBytes(u);
  Long field = dest.pos();
  // Reserves the payload size field, as the size is known only once the payload is written.
  if (!dest.put(nullptr, k) || !EditorPayload(src, dest, method, level, multi_threaded, u)) return false;
  Long end = dest.pos();
  ULong c = ULong(end - field - k);
  // A payload of 256^k bytes or more is larger than the data: the stream is stored instead.
  if (EditorSizeBytes(c) > k)
    return src.pos(src_start) && dest.pos(dest_start) && dest.truncate() && EditorCompress(src, dest, EDITOR_COMPRESS_NONE);
  Byte size[8];
  // Lowest byte first, padded with zeros up to k bytes: 0x1234 with k = 3 becomes 34 12 00.
  for (Int i = 0; i < k; i++) size[i] = Byte(c >> (8 * i));
  // Going back to end lets the caller's next write follow the payload instead of overwriting it.
  return dest.pos(field) && dest.put(size, k) && dest.pos(end) && dest.ok();
}

// Null for LZHAM as well as for unknown methods: EditorDecodePayload handles LZHAM by a direct
// call before it asks for a decoder.
std::unique_ptr<StreamDecoder> NewEditorStreamDecoder(UInt method, Long size) {
  switch (method) {
    case EDITOR_COMPRESS_NONE: return NewStreamDecoder(COMPRESS_NONE);
    case EDITOR_COMPRESS_ZLIB: return NewZlibDecoder();
    case EDITOR_COMPRESS_LZMA: return NewLZMADecoder(false);
    case EDITOR_COMPRESS_SNAPPY: return size <= FrameData ? NewSnappyDecoder() : NewSnappyFramesDecoder();
    case EDITOR_COMPRESS_RLE: return NewRLEDecoder();
    case EDITOR_COMPRESS_LZ4: return size <= FrameData ? NewLZ4Decoder() : NewLZ4FramesDecoder();
    default: return nullptr;
  }
}

// Whether payload bytes can make size bytes by the method's form: stored data is itself, and
// frames take two bytes at least for each 64 KiB. The other methods' claims are checked as
// their data is made.
static Bool EditorPayloadCanMake(UInt method, ULong size, ULong payload) {
  if (method == EDITOR_COMPRESS_NONE) return payload == size;
  // With 64 KiB frames, 200000 bytes need 4 frames, so a payload under 8 bytes is refused.
  if ((method == EDITOR_COMPRESS_SNAPPY || method == EDITOR_COMPRESS_LZ4) && size > FrameData)
    return payload / 2 >= (size + FrameData - 1) / FrameData;
  return true;
}

static Bool EditorDecodePayload(File &src, File &dest, UInt method, Long payload, Long size) {
  if (method == EDITOR_COMPRESS_LZHAM) return LZHAMDecompress(src, dest, payload, size);
  // A single block is read whole by the library.
  if (method == EDITOR_COMPRESS_SNAPPY && size <= FrameData) return SnappyDecompress(src, dest, payload, size);
  if (method == EDITOR_COMPRESS_LZ4 && size <= FrameData) return LZ4Decompress(src, dest, payload, size);
  std::unique_ptr<StreamDecoder> decoder = NewEditorStreamDecoder(method, size);
  return decoder && DecodeWhole(*decoder, src, dest, payload, size);
}

Bool ReadEditorStreamHeader(File &f, StreamHeader &header) {
  Long start = f.pos();
  UInt first = f.getVarUInt();
  if (!f.ok()) return false;
  // Rewinds first, because ReadStreamHeader has to read the header from its own beginning.
  if (!first) return f.pos(start) && ReadStreamHeader(f, header);
  if (first > EDITOR_COMPRESS_NUM) return false;
  header = StreamHeader{.editor = true, .method = Byte(first - 1)};
  ULong u = f.getVarUInt64(), c = u;
  if (header.method != EDITOR_COMPRESS_NONE) {
    Byte size[8];
    // At most 8, since u has 64 bits, so the field always fits the array.
    Int k = EditorSizeBytes(u);
    if (!f.getRaw(size, k)) return false;
    c = 0;
    for (Int i = 0; i < k; i++) c |= ULong(size[i]) << (8 * i);
  }
  // Sizes with the top bit set would turn negative as Long and slip past later upper-limit checks.
  if (Long(u) < 0 || Long(c) < 0) return false;
  header.size = Long(u);
  header.payload = Long(c);
  return f.ok();
}

std::unique_ptr<StreamDecoder> NewStreamDecoder(const StreamHeader &header) {
  return header.editor ? NewEditorStreamDecoder(header.method, header.size) : NewStreamDecoder(header.method);
}

// Archive methods keep their own numbers and editor ones start at COMPRESS_NUM, with a second
// range for data above FrameData, where Snappy and LZ4 need their frames decoder. Streams of equal
// kind thus get the same type of decoder.
Int StreamDecoderKind(const StreamHeader &header) {
  if (!header.editor) return header.method;
  return COMPRESS_NUM + header.method + (header.size > FrameData ? EDITOR_COMPRESS_NUM : 0);
}

Bool EditorDecompress(File &src, File &dest, Bool memory, Long max_size) {
  Long start = src.pos();
  StreamHeader header;
  if (!ReadEditorStreamHeader(src, header)) return false;
  if (!header.editor) return src.pos(start) && ArchiveDecompress(src, dest, memory, max_size);
  UInt method = header.method;
  Long u = header.size, c = header.payload;
  // The claimed sizes are checked before DecompressIntoMemory is given them, so a damaged header
  // is refused early.
  if (u > max_size || c > src.left() || !EditorPayloadCanMake(method, ULong(u), ULong(c))) return false;
  if (memory && !DecompressIntoMemory(dest, u, c)) return false;
  Long payload_start = src.pos(), dest_start = dest.pos();
  if (!EditorDecodePayload(src, dest, method, c, u) || dest.pos() - dest_start != u) return false;
  // Leaves src right after the payload, however much of it the decoder consumed.
  return src.pos(payload_start + c);
}
}  // namespace XN
