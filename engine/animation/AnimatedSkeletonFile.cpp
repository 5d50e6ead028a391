// The animated skeleton's saved state: its setup (scale, root matrix, skeleton reference and fur
// settings), written field by field.
#include <cstring>

#include "animation/AnimatedSkeleton.h"
#include "animation/SkeletonCache.h"
#include "file/File.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
namespace {
constexpr Int StateBlock = 53;  // version byte, scale, root matrix

void PutFlts(Byte *&at, const Flt *values, Int n) {
  std::memcpy(at, values, size_t(n) * sizeof(Flt));  // little-endian, as the file
  at += n * Int(sizeof(Flt));
}
void GetFlts(const Byte *&at, Flt *values, Int n) {
  std::memcpy(values, at, size_t(n) * sizeof(Flt));
  at += n * Int(sizeof(Flt));
}
}  // namespace

Bool AnimatedSkeleton::save(File &f) const {
  Byte block[StateBlock], *at = block;
  *at++ = 0;  // version 0 as a variable-length number
  PutFlts(at, &scale, 1);
  for (const Vec *v : {&root.matrix.x, &root.matrix.y, &root.matrix.z, &root.matrix.pos}) PutFlts(at, &v->x, 3);  // a Vec is three packed floats
  f.put(block, StateBlock);
  // The cache's name of the skeleton: a UID file name in its compact form, any other name as text.
  const CChar *name = skeleton ? Skeletons.name(skeleton) : nullptr;
  f.putNameOrIDCompact(name ? name : u"");
  for (const Flt *v : {&furRetain, &furGravity, &furVelFactor}) f.put(v, Int(sizeof(Flt)));
  return f.ok();
}

Bool AnimatedSkeleton::load(File &f) {
  Byte block[StateBlock - 1];
  Flt s, fur[3];
  Matrix m;
  Str name;
  if (f.getVarUInt() == 0 && f.ok() && f.get(block, StateBlock - 1)) {
    const Byte *at = block;
    GetFlts(at, &s, 1);
    for (Vec *v : {&m.x, &m.y, &m.z, &m.pos}) GetFlts(at, &v->x, 3);
    f.getRefCompact(name);
    if (f.ok()) {
      create(name.length() ? Skeletons.require(name) : nullptr, s, m);
      if (f.getN(fur, 3)) {
        furRetain = fur[0];
        furGravity = fur[1];
        furVelFactor = fur[2];
        return true;
      }
    }
  }
  del();
  return false;
}
}  // namespace XN
