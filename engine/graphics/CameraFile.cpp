// The camera block: version 0 and 25 floats, written and read field by field.
#include <cstring>

#include "file/File.h"
#include "graphics/Camera.h"

namespace XN {
namespace {
constexpr Int CameraBlockFloats = 25;
// The stored fields in block order.
template <typename C, typename F> void CameraFields(C &cam, F &&each) {
  each(cam.yaw);
  each(cam.pitch);
  each(cam.roll);
  each(cam.dist);
  for (auto *v : {&cam.at, &cam.matrix.x, &cam.matrix.y, &cam.matrix.z, &cam.matrix.pos, &cam.vel, &cam.angVel}) {
    each(v->x);
    each(v->y);
    each(v->z);
  }
}
}  // namespace

Bool Camera::save(File &f) const {
  Byte block[1 + CameraBlockFloats * 4] = {0};
  Int at_byte = 1;
  CameraFields(*this, [&](const Flt &v) {
    std::memcpy(block + at_byte, &v, 4);
    at_byte += 4;
  });
  return f.put(block, Int(sizeof(block)));
}

Bool Camera::load(File &f) {
  if (f.getVarUInt() != 0) return false;
  Byte block[CameraBlockFloats * 4];
  if (!f.get(block, Int(sizeof(block)))) return false;
  Int at_byte = 0;
  CameraFields(*this, [&](Flt &v) {
    std::memcpy(&v, block + at_byte, 4);
    at_byte += 4;
  });
  matrixPrev = matrix;
  return f.ok();
}
}  // namespace XN
