#pragma once
// The editor program's compression front-end; Compress and Decompress (Compress.h) are these
// functions in the editor.
//
// Stream (little-endian): the method + 1 as one byte (1-7, EDITOR_COMPRESS_TYPE); the
// uncompressed size u (File::putVarUInt64); for every method but None the payload size in
// EditorSizeBytes(u) bytes; the payload (for None the u bytes themselves). A first byte 0
// starts an archive stream (Compress.h), which EditorDecompress reads too.
//
// Payloads: None the bytes; Zlib one zlib stream; LZMA the 5 property bytes and raw LZMA data
// without an end marker (u tells where it ends); RLE the run-length tokens (CompressMethods.h);
// Snappy and LZ4 one block for u up to 65536, else frames: the data cut into pieces of 65536
// bytes (the last shorter), each written as its block's length - 1 (File::putVarUInt) and the
// block. Snappy blocks stand alone (at most 76490 bytes each); an LZ4 block (at most 65809
// bytes) may copy from the 64 KiB of data before it. LZHAM fails with a log line, as in the
// archive front-end.
#include "base/Types.h"

namespace XN {
class File;

// Compresses the rest of src and writes the stream at dest's position. Sources of 3 bytes or
// fewer are stored with None. A payload whose size needs more bytes than its field has is
// written again as None (dest cut back to where the stream began). False for an unknown method
// or a failed method; else dest's ok flag. Zlib takes levels 1-9 (below 1 is 1), LZMA 0-9, LZ4
// the fast encoder below 1 and the high-compression one at 1-16. multi_threaded never changes
// the bytes written.
Bool EditorCompress(File &src, File &dest, UInt method, Int level = 0, Bool multi_threaded = false);

// Reads one stream, of the editor's form or the archive front-end's, at src's position and
// writes the data at dest's position; with memory, dest is first made an owned memory block
// that grows up to the recorded size as the payload makes bytes and holds exactly that size on
// success. A recorded size above max_size, or above what the payload's bytes could make, is
// refused before anything is allocated. True only when the payload made exactly the recorded
// size; src is then just after the stream. False for a cut or damaged stream, an unknown
// method, LZHAM, a frame block longer than its method's bound; dest may then hold part of the
// data.
Bool EditorDecompress(File &src, File &dest, Bool memory, Long max_size);

// The bytes of the payload size field for u bytes of data: 0 for 0, 1 up to 255, 2 up to
// 65535, ... 8.
Int EditorSizeBytes(ULong u);
}  // namespace XN
