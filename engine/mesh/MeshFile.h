#pragma once
// What the mesh file forms share: the magics of the forms that stand alone in a file (four ASCII
// letters read and written as one little-endian 32-bit value), the safe save by name and the
// load-or-stop message. Every stored object starts its own body with a version (a var-uint); the
// readers accept every older version. Used by the mesh file sources and by other bodies that
// embed mesh bodies (physics parts).
//
// Failure: readers empty their object before reading and again on any failure and return false;
// the save by name writes the whole file to memory first, then a sibling "name@new" that is
// renamed over name only when every byte was written, so a failure keeps the previous file.
#include "math/Vec4.h"

namespace XN {
class File;
class Str;

constexpr UInt MeshMagicMESH = 0x4853454D;  // "MESH": a whole mesh
constexpr UInt MeshMagicMSHB = 0x4248534D;  // "MSHB": one geometry record
constexpr UInt MeshMagicMSHR = 0x5248534D;  // "MSHR": one set of GPU buffers
constexpr UInt MeshMagicMSHL = 0x4C48534D;  // "MSHL": one level of detail
constexpr UInt MeshMagicMSHP = 0x5048534D;  // "MSHP": one part
constexpr UInt MeshMagicMSHG = 0x4748534D;  // "MSHG": a group of meshes

// The saving half of every "save by name": write (File &f, CChar *path) fills a memory file with
// the magic and the body, path being name's folder; then the safe replace above.
Bool SaveMeshFile(const Str &name, Bool (*write)(File &f, CPtr object, CChar *path), CPtr object);

// A bone weight stored by old versions as one Flt (the first bone's) as the packed pair
// (b, 255 - b, 0, 0): b = w * 255 rounded half away from zero, its low 8 bits (0 for values
// beyond any integer).
VecB4 PackedWeightFromFlt(Flt w);

// Stops the program with "Can't load mesh \"name\"" (in Polish when the interface language is).
[[noreturn]] void MeshLoadStop(const Str &name);
}  // namespace XN
