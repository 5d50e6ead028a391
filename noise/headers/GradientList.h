#pragma once
// The file form of a colour gradient, as ".modules" files keep two of them after the module
// graph (the colour gradient, then the height gradient) and before the plane scale: the point
// count (File::putVarUInt), then per point in list order a version (i32, always 0), the position
// (f64) and the colour's bytes r, g, b, a, all little-endian.
//
// load replaces the list's points with those read. A point whose version is not 0 is read no
// further (the next point's version follows at once) and stays as the list made it: position 0,
// colour (0, 0, 0, 0). A count of more points than the file can hold at 13 bytes a point is
// refused before anything is allocated; that, and any read past the end, leaves the list empty
// and gives false, with the file's ok flag clear (so the reads after it give zeros). With
// strict set, a point whose version is not 0 fails the reading as well (the list emptied, the
// file left behind that version): a reader that must not take a misaligned file, the editor's,
// asks for it.
//
// Plain functions over the caller's list and File; one thread per list and File.
#include "NoiseGradientRender.h"

namespace XN {
class File;
}

namespace noise {
struct GradientList {
  // The fewest bytes a point of a well-formed list is counted at when a count is checked.
  static constexpr XN::Int PointBytes = 13;

  // Writes the list; the File's ok flag.
  static XN::Bool save(const XN::Memb<Gradient> &points, XN::File &f);
  static XN::Bool load(XN::Memb<Gradient> &points, XN::File &f, XN::Bool strict = false);
};
}  // namespace noise
