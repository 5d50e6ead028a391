#pragma once
// The methods behind the compression front-end (Compress.h). Each works on Files: a compressor
// reads the rest of src and writes the payload at dest's position; a decompressor reads a
// payload of payload_size bytes at src's position and writes exactly size bytes at dest's
// position (false as soon as the data would make more, or when it makes fewer). Each runs on
// the calling thread and frees what it took on every path. The library of each method is
// called only from its own unit, so no library header reaches the engine's headers.
//
// The streaming methods (zlib, LZMA, RLE) work through fixed pieces and never hold the whole
// data; their decompressors are the incremental decoders of StreamDecoder.h run to the end,
// writing straight into dest when it is an owned memory block. Snappy compression reads its
// source 64 KiB at a time and writes the block as the library makes it. The block methods
// (Snappy and LZ4 decompression, LZ4 compression) hold their input and output whole (the
// incremental decoders, for reading archive entries, do not); they read a memory block in place
// and, when dest is an owned memory block with room at its position, write straight into it. They refuse a payload that runs past
// src's size and an output that would not fit one allocation before taking room for the
// output; a size above DecompressRoomPerByte bytes per payload byte is taken only once the
// payload's tokens are seen to make exactly it. RLE compression holds its input and output
// whole too.
//
// Run-length tokens, until the payload ends: a variable-length unsigned e; an odd e is a run,
// the next byte repeated (e >> 1) + 3 times; an even e is a literal, the next (e >> 1) + 1 bytes.
#include <memory>

#include "base/Types.h"

namespace XN {
class File;
class StreamDecoder;

// The header fields of one stream (Compress.h). ReadStreamHeader reads an archive stream's at
// f's position: false for an unknown kind or a header cut short. ReadEditorStreamHeader reads
// an editor stream's (EditorCompress.h) or an archive stream's of kind 0; false for an unknown
// method too. StreamMethodKnown: whether the method is one the stream's form may name (the
// older archive form names 0-2 only).
struct StreamHeader {
  Bool legacy = false, editor = false;
  Byte method = 0;
  Long size = 0, payload = 0;
};
Bool ReadStreamHeader(File &f, StreamHeader &header);
Bool ReadEditorStreamHeader(File &f, StreamHeader &header);
Bool StreamMethodKnown(const StreamHeader &header);

// The incremental decoders of the methods (StreamDecoder.h).
std::unique_ptr<StreamDecoder> NewZlibDecoder();
std::unique_ptr<StreamDecoder> NewLZMADecoder(Bool end_marker = true);
std::unique_ptr<StreamDecoder> NewSnappyDecoder();
std::unique_ptr<StreamDecoder> NewRLEDecoder();
std::unique_ptr<StreamDecoder> NewLZ4Decoder();

// The output bytes per payload byte that decompression takes room for without proof: the
// payload's bytes are there, a recorded size is only claimed. Common data stays below it;
// beyond it (long runs, say) the payload must first show that it makes the size.
constexpr Long DecompressRoomPerByte = 8;

// zlib stream (deflate with its header and checksum); the level is clamped to 1-9. Compression
// takes 32 KiB pieces in and out; decompression reads 64 KiB pieces, those of a memory block in
// place.
Bool ZlibCompress(File &src, File &dest, Int level);
Bool ZlibDecompress(File &src, File &dest, Long payload_size, Long size);

// The 5 LZMA property bytes (the literal, position and context bits, then the dictionary size
// as UInt32), then raw LZMA data ended by the end marker. The level is clamped to 0-9 and sets
// the dictionary to 2^(2 level + 14) bytes for levels 0-5, 2^25 for 6 and 2^26 for 7-9.
// Compression uses one thread: multi_threaded is accepted and changes nothing. Decompression
// reads 64 KiB pieces; its dictionary is cut to what the data can
// make (size, and 16384 bytes for each byte of payload at most). Without end_marker (the
// editor's form) the data ends at its size, which the decoder is told, and no marker is written
// nor allowed.
Bool LZMACompress(File &src, File &dest, Int level, Bool multi_threaded, Bool end_marker = true);
Bool LZMADecompress(File &src, File &dest, Long payload_size, Long size);

// One Snappy block of the whole data, made through bounded pieces; its own length field must
// equal size.
Bool SnappyCompress(File &src, File &dest);
Bool SnappyDecompress(File &src, File &dest, Long payload_size, Long size);

// The archive's encoder ends the literals before every run of three or more. With
// spare_literals (the editor's) a run after more than 64 literals, whose token would then take
// two bytes or more, is taken only when it is longer by the bytes of that token: shorter ones
// stay literals.
Bool RLECompress(File &src, File &dest, Bool spare_literals = false);
Bool RLEDecompress(File &src, File &dest, Long payload_size, Long size);

// One LZ4 block of the whole data. high_compression uses the HC encoder at the level clamped
// to 1-16 (the encoder itself caps it at its maximum); the fast encoder ignores the level.
// Decoding uses the bounds-checking decoder only.
Bool LZ4Compress(File &src, File &dest, Bool high_compression, Int level);
Bool LZ4Decompress(File &src, File &dest, Long payload_size, Long size);

// The frames of the editor's Snappy and LZ4 (EditorCompress.h), written from src's rest in
// 64 KiB pieces and read block by block: each block's length must be within the method's bound
// and the payload, and every block but the last must make 65536 bytes.
constexpr Int FrameData = 65536;
constexpr Long SnappyFrameMost = 76490, LZ4FrameMost = 65809;
Bool SnappyFramesCompress(File &src, File &dest);
Bool LZ4FramesCompress(File &src, File &dest, Int level);  // the fast encoder below level 1
std::unique_ptr<StreamDecoder> NewSnappyFramesDecoder();
std::unique_ptr<StreamDecoder> NewLZ4FramesDecoder();

// The decoder of an editor stream's method for data of size bytes: the frame decoders for
// Snappy and LZ4 above FrameData; null for LZHAM and unknown methods.
std::unique_ptr<StreamDecoder> NewEditorStreamDecoder(UInt method, Long size);
// The decoder of a stream of either front-end (null where there is none), and a number that
// differs between headers that need different decoders.
std::unique_ptr<StreamDecoder> NewStreamDecoder(const StreamHeader &header);
Int StreamDecoderKind(const StreamHeader &header);

// Makes dest the owned memory block the memory form of decompression writes into: it takes up
// to size bytes and grows as the payload makes them (DecompressRoomPerByte). False for a size
// one block cannot hold.
Bool DecompressIntoMemory(File &dest, Long size, Long payload_size);

// LZHAM through the codec set with LZHAMCodecSet (LZHAMCodec.h); without one (this build)
// both log "LZHAM is not available in this build" and return false.
Bool LZHAMCompress(File &src, File &dest, Int level, Bool multi_threaded);
Bool LZHAMDecompress(File &src, File &dest, Long payload_size, Long size);
}  // namespace XN
