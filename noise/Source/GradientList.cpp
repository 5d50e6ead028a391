/*
 * Writes a gradient's points as a count followed by one record per point, and reads them back.
 * Every record opens with a zero marker, ahead of the position and the four colour channels.
 */
#include "GradientList.h"

#include "file/File.h"

namespace noise {
using namespace XN;

Bool GradientList::save(const Memb<Gradient> &points, File &f) {
  f.putVarUInt(UInt(points.elms()));
  for (Int i = 0; i < points.elms(); i++) {
    const Gradient &p = points[i];
    f.putPacked(Int(0), p.position, p.color.r, p.color.g, p.color.b, p.color.a);
  }
  return f.ok();
}

Bool GradientList::load(Memb<Gradient> &points, File &f, Bool strict) {
  points.clear();
  const ULong count = f.getVarUInt();
  if (!f.ok() || Long(count) * PointBytes > f.left()) {
    // As a reading of that many points would end: at the end, with the ok flag clear.
    f.pos(f.size());
    Byte past;
    f.get(past);
    return false;
  }
  points.setNumZero(Int(count));
  Int i = 0;
  for (; i < Int(count); i++) {
    // After a nonzero marker a strict load fails; otherwise the point stays zeroed and reading
    // goes on right behind the marker.
    if (f.getInt() != 0) {
      if (strict) break;
      continue;
    }
    Gradient &p = points[i];
    f.get(p.position);
    f.get(p.color.r);
    f.get(p.color.g);
    f.get(p.color.b);
    f.get(p.color.a);
  }
  if (f.ok() && i == Int(count)) return true;
  // No partly read points are left after a failure.
  points.clear();
  return false;
}
}  // namespace noise
