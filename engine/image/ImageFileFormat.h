#pragma once
// The layout of the engine image file, for its reader and writer (ImageFileRead.cpp,
// ImageFileWrite.cpp). Little-endian:
//   "GFX\0" (the u32 5785159), version (variable-length unsigned; written as the byte 4),
//   then by version:
//     4 and 3: width, height, depth (i32), type, mode, mip count (u8)
//     2 and 1: one ignored byte, width, height, depth, one ignored byte, type, mode, mip count
//              (a cube of depth 6 means depth 1)
//     0:       one ignored byte, width, height, one ignored byte, type, mip count, mode (depth 1;
//              mode 1 means software, 3 now)
//   in versions 0 to 2 a stored type byte of 6 (a paletted picture: 1024 bytes of palette
//   follow the header) has no current type, and such files are refused; then every level from the largest, every face (6 for cubes) and depth slice of it, its
//   stored rows back to back.
// Versions 3 and below number the types differently (ImageFileType). Versions 2 to 4 store
// tight rows of the logical size (ImagePitch and ImageRowsOfMip, ImageType.h); versions 0 and 1
// store bitPP x width / 8 bytes in each of height rows (block types: bitPP x max(16, 4 x width) / 8
// bytes in each of (height + 3) / 4 block rows). Versions 0 to 2 keep software R8G8B8 pixels
// with their first and third bytes exchanged.
//
// Pure functions; no state.
#include "image/ImageHeader.h"

namespace XN {
class File;

inline constexpr UInt ImageFileMagic = 0x00584647;  // "GFX\0"
inline constexpr Byte ImageFileVersion = 4;

// A header as read: the picture in current numbering and the version that lays out its body.
struct ImageFileHeader {
  ImageHeader header;
  Int version = 0;
};

// Whether the header describes a picture the engine makes: sizes 1 to ImageFileMaxSide (all
// three 0 only with no levels), a type with a format, a mode of 0 to 3 and 1 to a full chain of
// mip levels.
Bool ImageHeaderInRange(const ImageHeader &header);

// The current type of a stored type byte of version (0 for none).
Int ImageFileType(Int version, Int stored);

// Reads the version and the header of that version at the File's position, renumbering the
// type. False for a version above 4, a short read, or a header out of range (above).
Bool ReadImageFileHeader(File &f, ImageFileHeader &out);

// The stored row length and row count of one face and slice of level l under the version's
// rule, and the bytes of the whole level (every face and slice) and of the whole body, in 64
// bits.
Long ImageFileRowBytes(const ImageHeader &header, Int version, Int l);
Int ImageFileRows(const ImageHeader &header, Int version, Int l);
Long ImageFileLevelBytes(const ImageHeader &header, Int version, Int l);
Long ImageFileBodyBytes(const ImageHeader &header, Int version);
}  // namespace XN
