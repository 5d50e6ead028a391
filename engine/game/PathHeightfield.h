#pragma once
// The compact heightfield's record and its packed form, for the path sources of this folder.
//
// Record, little-endian: version (variable-length unsigned, 0); width, height, span count,
// walkable height, walkable climb and border size (variable-length unsigned); max distance and
// max regions (16-bit); bmin, bmax (3 floats each), cs, ch (floats); the cells (width x height x
// 4 bytes: index in bits 0-23, count in bits 24-31), the spans (span count x 8 bytes: y, region
// (16-bit each), then the links in bits 0-23 and the height in bits 24-31), the areas (a byte
// each), a byte telling whether distances follow and then the distances (16-bit each). Cells and
// spans are written field by field with explicit shifts, never as Recast's bit-field structs.
//
// The packed form is the record compressed with LZMA at level 4 (file/Compress.h).
//
// Reading checks the record against itself before Recast ever indexes with it: the sizes
// against the bytes there (64-bit), a grid of at least one cell with room for its border, cell
// and height sizes above 0 and finite bounds, every cell's index + count within the span count,
// and every link either unconnected or pointing into a neighbour cell of the grid below that
// cell's count.
#include "memory/Mems.h"

struct rcCompactHeightfield;

namespace XN {
class File;

void SavePathHeightfield(const rcCompactHeightfield &chf, File &f);
// A new heightfield, or null (nothing allocated) for a bad or short record.
rcCompactHeightfield *LoadPathHeightfield(File &f);

// The packed form into dest; a failed compression stops the program with "SetChfCompressed".
void SetChfCompressed(const rcCompactHeightfield &chf, Mems<Byte> &dest);
// The heightfield of a packed form, or null when it does not unpack or read. Packed records of
// more than PathHeightfieldMaxBytes unpacked are refused before anything is allocated.
rcCompactHeightfield *UnpackPathHeightfield(const Mems<Byte> &packed);
constexpr Long PathHeightfieldMaxBytes = 1ll << 28;
}  // namespace XN
