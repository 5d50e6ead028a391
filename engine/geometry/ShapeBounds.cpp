// Box::from of the capsule and the other shapes built on a centre or an apex.
#include "geometry/Box.h"
#include "geometry/Capsule.h"

namespace XN {
Box &Box::from(const Capsule &capsule) { return from(capsule.segmentStart(), capsule.segmentEnd()).extend(capsule.r); }
}  // namespace XN
