#pragma once
// The compression front-ends: each compresses the rest of a File into a stream that another
// File receives, and decompresses such a stream back. The engine carries two: the archive
// front-end, which archives store their compressed entries with in both programs, and the
// editor program's front-end. Compress and Decompress are the program's own: the archive
// front-end in the tutorial program; in the editor, the editor front-end, which also reads the
// archive front-end's streams.
//
// Archive stream (little-endian): the header kind 0 (variable-length unsigned), the method
// byte, the uncompressed size (variable-length unsigned), the payload size (UInt32), then the
// payload. Streams of an older form are read too: the byte 'C', four bytes that are not
// interpreted, the method byte (0-2 only), the uncompressed size and the payload size as UInt32
// each. Both sizes are 32-bit: sources of 4 GiB or more cannot be stored.
//
// Archive payloads (COMPRESS_TYPE): 0 the bytes; 1 a zlib stream; 2 the 5 LZMA property bytes
// and LZMA data ended by the end marker; 3 one Snappy block; 4 run-length tokens
// (CompressMethods.h); 5 and 6 one LZ4 block (5 made by the high-compression encoder); 7 an
// LZHAM stream, which this build can neither write nor read (LZHAMCodec.h).
//
// Editor stream (EditorCompress.h): the method + 1 as its first byte, so a first byte 0 is an
// archive stream, then 64-bit sizes and methods numbered by EDITOR_COMPRESS_TYPE.
//
// Every function runs on the calling thread, keeps no shared state and may run on several
// threads at once over different Files. Failures are a false result, never a stop: a failed
// Compress leaves a partial stream in dest, which the caller discards.
#include "base/Types.h"

namespace XN {
class File;
class Str;
struct VecI2;

enum COMPRESS_TYPE : Byte {
  COMPRESS_NONE,
  COMPRESS_ZLIB,
  COMPRESS_LZMA,
  COMPRESS_SNAPPY,
  COMPRESS_RLE,
  COMPRESS_LZ4_HC,
  COMPRESS_LZ4,
  COMPRESS_LZHAM,
  COMPRESS_NUM,
};

// The editor front-end's methods. LZ4 uses the high-compression encoder at levels 1 and up;
// LZHAM fails in this build as the archive front-end's does.
enum EDITOR_COMPRESS_TYPE : Byte {
  EDITOR_COMPRESS_NONE,
  EDITOR_COMPRESS_ZLIB,
  EDITOR_COMPRESS_LZMA,
  EDITOR_COMPRESS_SNAPPY,
  EDITOR_COMPRESS_RLE,
  EDITOR_COMPRESS_LZ4,
  EDITOR_COMPRESS_LZHAM,
  EDITOR_COMPRESS_NUM,
};

// The largest uncompressed size an archive stream can record.
constexpr Long CompressMaxSize = 0xFFFFFFFFll;

// The archive front-end. Compresses the rest of src (position to size) and writes the stream
// at dest's position.
// Sources of 2 bytes or fewer are stored with method 0. False, with nothing written, for a
// source of 4 GiB or more; false after the header for an unknown method, a failed method or
// a payload of 4 GiB or more; else dest's ok flag. multi_threaded may let the method use more
// threads; it never changes the bytes written.
Bool ArchiveCompress(File &src, File &dest, UInt method, Int level = 0, Bool multi_threaded = false);

// Reads one stream at src's position and writes the uncompressed bytes at dest's position;
// with memory, dest is first made an owned memory block that grows as the payload makes bytes,
// up to the recorded size (File::writeMemBlockUpTo), and holds exactly that size on success. A
// recorded size above max_size is refused before anything is allocated or written (archive
// entries pass the size they expect). No method takes memory for the recorded size beyond 8
// bytes per payload byte before its payload has shown that it makes it: the streaming ones
// (zlib, LZMA, run-length) write piece by piece, the block ones (Snappy, LZ4) first read the
// size their payload's tokens make when it is larger. True only when the payload made exactly
// the recorded size; src is then just after the stream. False for an unknown header kind or method, a
// payload that runs past src's size, bad payload data, LZHAM or a recorded size beyond
// max_size; dest may then hold part of the data.
Bool ArchiveDecompress(File &src, File &dest, Bool memory, Long max_size);
// The xxHash32 of the data ArchiveDecompress would make from the stream at src's position,
// decoded and hashed piece by piece, so that the data is never held whatever its size; 0 where
// ArchiveDecompress would fail. src's position is then somewhere inside the stream.
UInt ArchiveDataHash(File &src, Long max_size);

// The program's front-end: the archive front-end's functions in the tutorial program, the
// editor front-end's (EditorCompress.h) in the editor, where method is an
// EDITOR_COMPRESS_TYPE.
Bool Compress(File &src, File &dest, UInt method, Int level = 0, Bool multi_threaded = false);
Bool Decompress(File &src, File &dest, Bool memory, Long max_size);

// The uncompressed size recorded by the archive stream header at f's position, or -1 when the header
// kind is unknown or the header is cut short; f's position is the same afterwards.
Long DecompressedSize(File &f);

// The method's display name ("None", "Zlib", "LZMA", "Snappy", "RLE", "LZ4 HC", "LZ4",
// "LZHAM"); null for any other value.
CChar8 *CompressionName(UInt method);
// The method's level range as (min, max); (0, 0) for an unknown method.
VecI2 CompressionLevels(UInt method);
// The working memory the method needs at a level, in bytes (0 for an unknown method). LZMA
// clamps the level to 0-9 and grows with its dictionary.
UInt CompressionMemUsage(UInt method, Int level);
// False for the extensions of data that is already compressed (pictures, sound, video,
// archives), true for every other; case is ignored.
Bool ShouldCompressFileType(const Str &extension);

// The variable-length unsigned form of File::putVarUInt over a byte array. PutVarUIntMem writes
// value at data + position (the array must have room for VarUIntSize bytes) and advances the
// position. GetVarUIntMem reads one from an array of count bytes and advances the position;
// false when the array ends before the value does.
void PutVarUIntMem(UInt value, Byte *data, Int &position);
Bool GetVarUIntMem(UInt &value, const Byte *data, Int count, Int &position);
Int VarUIntSize(UInt value);  // 1 to 5
}  // namespace XN
