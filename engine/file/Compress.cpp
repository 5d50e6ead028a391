// The archive compression front-end: the stream header and the dispatch to the methods; and
// the program's front-end.
#include "file/Compress.h"

#include "base/Variant.h"
#include "file/CompressMethods.h"
#include "file/EditorCompress.h"
#include "file/File.h"
#include "file/StreamDecoder.h"
#include "hash/XXHash.h"

namespace XN {
constexpr UInt StreamKind = 0;
constexpr UInt LegacyKind = 'C';
constexpr Int HashPiece = 65536;  // the data ArchiveDataHash decodes at a time

Bool ReadStreamHeader(File &f, StreamHeader &header) {
  UInt kind = f.getVarUInt();
  if (kind == StreamKind) {
    header.method = f.getByte();
    header.size = f.getVarUInt();
    header.payload = f.getUInt();
  } else if (kind == LegacyKind) {
    if (f.getBytes(nullptr, 4) != 4) return false;
    header.legacy = true;
    header.method = f.getByte();
    header.size = f.getUInt();
    header.payload = f.getUInt();
  } else {
    return false;
  }
  return f.ok();
}

// COMPRESS_SNAPPY serves as the count for the legacy form: methods 0, 1 and 2 pass, while 3, known
// in a current archive stream, is refused.
Bool StreamMethodKnown(const StreamHeader &header) {
  // The editor's methods are numbered apart from the archive's: the limits compare as counts.
  const Int count = header.legacy ? Int(COMPRESS_SNAPPY) : header.editor ? Int(EDITOR_COMPRESS_NUM) : Int(COMPRESS_NUM);
  return header.method < count;
}

static Bool CompressPayload(File &src, File &dest, UInt method, Int level, Bool multi_threaded) {
  switch (method) {
    case COMPRESS_NONE: return src.copyTo(dest);
    case COMPRESS_ZLIB: return ZlibCompress(src, dest, level);
    case COMPRESS_LZMA: return LZMACompress(src, dest, level, multi_threaded);
    case COMPRESS_SNAPPY: return SnappyCompress(src, dest);
    case COMPRESS_RLE: return RLECompress(src, dest);
    case COMPRESS_LZ4_HC: return LZ4Compress(src, dest, true, level);
    case COMPRESS_LZ4: return LZ4Compress(src, dest, false, level);
    case COMPRESS_LZHAM: return LZHAMCompress(src, dest, level, multi_threaded);
    default: return false;
  }
}

Bool ArchiveCompress(File &src, File &dest, UInt method, Int level, Bool multi_threaded) {
  // A position past the size counts as an empty source, not as a negative length.
  Long rest = src.left() > 0 ? src.left() : 0;
  if (rest > CompressMaxSize) return false;  // the format records 32-bit sizes
  // Decided before the header goes out, so that the method byte names the method that really made
  // the payload.
  if (rest <= 2) method = COMPRESS_NONE;
  dest.putVarUInt(StreamKind).putByte(Byte(method)).putVarUInt(UInt(rest));
  Long placeholder = dest.pos();
  dest.putUInt(0);
  if (!CompressPayload(src, dest, method, level, multi_threaded)) return false;
  // The payload size is known only now. With the placeholder at 4 and the end at 108 it is 108 - 4
  // - 4 = 100, the second 4 being the size field itself.
  Long end = dest.pos(), payload = end - placeholder - 4;
  if (payload > CompressMaxSize || !dest.pos(placeholder)) return false;
  dest.putUInt(UInt(payload));
  return dest.pos(end) && dest.ok();
}

static Bool DecompressPayload(File &src, File &dest, const StreamHeader &h) {
  switch (h.method) {
    // Stored bytes: the payload is the data, so its size must be the recorded one.
    case COMPRESS_NONE: return h.payload == h.size && src.copyTo(dest, h.size);
    case COMPRESS_ZLIB: return ZlibDecompress(src, dest, h.payload, h.size);
    case COMPRESS_LZMA: return LZMADecompress(src, dest, h.payload, h.size);
    case COMPRESS_SNAPPY: return SnappyDecompress(src, dest, h.payload, h.size);
    case COMPRESS_RLE: return RLEDecompress(src, dest, h.payload, h.size);
    case COMPRESS_LZ4_HC:
    case COMPRESS_LZ4: return LZ4Decompress(src, dest, h.payload, h.size);
    case COMPRESS_LZHAM: return LZHAMDecompress(src, dest, h.payload, h.size);
    default: return false;
  }
}

// The block grows as the payload makes bytes: the recorded size is only a claim until then.
// Room for what the payload's bytes commonly make is taken at once; its pages cost nothing
// until written.
Bool DecompressIntoMemory(File &dest, Long size, Long payload_size) {
  // At 8 bytes of room per payload byte, a payload of 100 claiming 10,000 starts with room for
  // 800, while one claiming 500 gets all 500. Dividing size in the test keeps the product from
  // being formed unless it is below size, so a huge payload size cannot overflow it.
  Long room = payload_size < size / DecompressRoomPerByte ? payload_size * DecompressRoomPerByte : size;
  return size <= 0x7FFFFFFF && dest.writeMemBlockUpTo(Int(size), Int(room));
}

Bool ArchiveDecompress(File &src, File &dest, Bool memory, Long max_size) {
  StreamHeader header;
  // The header is read first, so left() counts only what follows it and can be compared with the
  // payload size directly. All of these tests pass before dest is touched.
  if (!ReadStreamHeader(src, header) || !StreamMethodKnown(header) ||
      header.size > max_size || header.payload > src.left())
    return false;
  if (memory && !DecompressIntoMemory(dest, header.size, header.payload)) return false;
  Long payload_start = src.pos(), dest_start = dest.pos();
  // Counted from dest_start because dest may already hold data before this stream's.
  if (!DecompressPayload(src, dest, header) || dest.pos() - dest_start != header.size) return false;
  // Moves by the recorded payload size, wherever the method stopped reading, so that the caller
  // continues just after the stream.
  return src.pos(payload_start + header.payload);
}

UInt ArchiveDataHash(File &src, Long max_size) {
  StreamHeader header;
  if (!ReadStreamHeader(src, header) || !StreamMethodKnown(header) || header.size > max_size ||
      header.payload > src.left())
    return 0;
  std::unique_ptr<StreamDecoder> decoder = NewStreamDecoder(header);
  if (!decoder) return 0;
  Long old_size, old_pos;
  // Confines the decoder to this payload. Up to the matching unlimit a failure only clears whole,
  // because an early return would leave src narrowed.
  src.limit(old_size, old_pos, header.payload);
  xxHash32 hash;
  Bool whole = decoder->start(src, header.size);
  Byte piece[HashPiece];
  for (Long made = 0; whole && made < header.size;) {
    // Asks for no more than the data still due: for 100,000 bytes, 65,536 and then, if that came
    // in full, 34,464.
    Long got = decoder->decode(piece, header.size - made < HashPiece ? header.size - made : HashPiece);
    if (got <= 0) whole = false;
    else hash.update(piece, Int(got));
    made += got;
  }
  whole = whole && decoder->finish() > 0;
  src.unlimit(old_size, old_pos);
  return whole ? hash.hash() : 0;
}

// method is passed on unchanged, though the two numberings part after 4: 5 is LZ4 HC to the
// archive front-end and LZ4 to the editor's, 6 is LZ4 to one and LZHAM to the other.
Bool Compress(File &src, File &dest, UInt method, Int level, Bool multi_threaded) {
  return EditorBuild() ? EditorCompress(src, dest, method, level, multi_threaded)
                       : ArchiveCompress(src, dest, method, level, multi_threaded);
}

Bool Decompress(File &src, File &dest, Bool memory, Long max_size) {
  return EditorBuild() ? EditorDecompress(src, dest, memory, max_size) : ArchiveDecompress(src, dest, memory, max_size);
}

Long DecompressedSize(File &f) {
  Long start = f.pos();
  StreamHeader header;
  Bool read = ReadStreamHeader(f, header);
  // Goes back before the result is looked at, so a refused header restores the position too.
  f.pos(start);
  return read ? header.size : -1;
}
}  // namespace XN
