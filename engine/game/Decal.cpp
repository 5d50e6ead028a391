/*
 * Changes, saves and loads the state of a decal. The methods here that change material_ call
 * chooseTechniques afterwards, so the cached technique pointers match the material held. load
 * reads the whole record into locals and assigns the members together, and every failure ends in
 * del.
 */
#include "game/Decal.h"

#include "file/File.h"

namespace XN {
namespace {
constexpr Int DecalFloats = 4 + 12;  // colour, matrix
}  // namespace

Decal &Decal::material(const MaterialPtr &material) {
  material_ = material;
  chooseTechniques();
  return *this;
}

Decal &Decal::reset() {
  stencil = false;
  color = Vec4(1, 1, 1, 1);
  matrix.identity();
  return *this;
}

Decal &Decal::del() {
  material_ = nullptr;
  chooseTechniques();
  return reset();
}

Decal &Decal::setMatrix(const Matrix &object_matrix, const Matrix &world_matrix) {
  world_matrix.div(object_matrix, matrix, false);
  return *this;
}

Bool Decal::save(File &f, CChar *path) const {
  f.putVarUInt(0);
  f.putByte(stencil);
  // The order here is the one load indexes: colour in 0..3, the three axes from 4, 7 and 10, the
  // position in 13..15. Changing one side alone breaks stored decals.
  const Flt values[DecalFloats] = {color.x,    color.y,    color.z,    color.w,    matrix.x.x,   matrix.x.y,   matrix.x.z,  matrix.y.x,
                                   matrix.y.y, matrix.y.z, matrix.z.x, matrix.z.y, matrix.z.z, matrix.pos.x, matrix.pos.y, matrix.pos.z};
  f.put(values, Int(sizeof(values)));
  return material_.save(f, path) && f.ok();
}

Bool Decal::load(File &f, CChar *path) {
  if (f.getVarUInt() == 0) {
    const Byte s = f.getByte();
    Flt v[DecalFloats];
    if (f.get(v, Int(sizeof(v))) && f.ok()) {
      MaterialPtr m;
      if (m.load(f, path) && f.ok()) {
        stencil = s != 0;
        color = Vec4(v[0], v[1], v[2], v[3]);
        matrix = Matrix(Vec(v[4], v[5], v[6]), Vec(v[7], v[8], v[9]), Vec(v[10], v[11], v[12]), Vec(v[13], v[14], v[15]));
        material_ = m;
        chooseTechniques();
        return true;
      }
    }
  }
  del();
  return false;
}
}  // namespace XN
