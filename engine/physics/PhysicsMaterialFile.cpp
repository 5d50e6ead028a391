// The "PHMT" file of a PhysicsMaterial and the "Physics Material" cache that loads it by path.
#include <cmath>

#include "cache/GlobalCaches.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "physics/PhysicsMaterial.h"

namespace XN {
namespace {
constexpr UInt PhysMtrlMagic = 0x544D4850;  // "PHMT"
constexpr Int PhysMtrlAnisotropicBytes = 20;  // two floats and a vector, skipped

Bool LoadPhysMtrl(PhysicsMaterial &m, const Str &file) { return m.load(file); }
}  // namespace

// The priority fixes when this global is constructed among the other prioritised ones, instead of
// leaving it to link order.
__attribute__((init_priority(InitCache(CACHE_PHYS_MATERIAL)))) Cache<PhysicsMaterial> PhysMtrls = GlobalCache<PhysicsMaterial>(CACHE_PHYS_MATERIAL, LoadPhysMtrl);

// Reads into locals and assigns only after the last check, so a refused file changes no setting.
Bool PhysicsMaterial::loadFields(File &f) {
  // ok is asked after each read, so whatever a failed read returns is not taken for a valid
  // version 0.
  if (f.getUInt() != PhysMtrlMagic || !f.ok() || f.getVarUInt() != 0 || !f.ok()) return false;
  Flt v[6];
  if (!f.get(v)) return false;
  for (Flt x : v)
    if (!std::isfinite(x)) return false;
  Byte bmode = f.getByte(), fmode = f.getByte();
  Byte anisotropic[PhysMtrlAnisotropicBytes];
  if (f.getByte() && !f.get(anisotropic, PhysMtrlAnisotropicBytes)) return false;
  if (!f.ok()) return false;
  // The setters clamp as usual: a stored bounciness of 1.5 becomes 1, and a mode code above 3
  // leaves the 0 set by reset.
  bounciness(v[0]).frictionStatic(v[1]).frictionDynamic(v[2]).density(v[3]).damping(v[4]).adamping(v[5]);
  bouncinessMode(bmode).frictionMode(fmode);
  return true;
}

Bool PhysicsMaterial::load(File &f) {
  reset();
  if (loadFields(f)) return true;
  reset();
  return false;
}

Bool PhysicsMaterial::load(const Str &path) {
  File f;
  if (f.read(path)) return load(f);
  reset();
  return false;
}

Bool PhysicsMaterial::save(File &f) const {
  f.putUInt(PhysMtrlMagic);
  f.putVarUInt(0);
  const Flt v[6] = {bounciness_, friction_static_, friction_dynamic_, density_, damping_, adamping_};
  f.put(v);
  // The last byte says that no anisotropic block follows.
  f.putByte(Byte(bouncinessMode())).putByte(Byte(frictionMode())).putByte(0);
  return f.ok();
}

Bool PhysicsMaterial::save(const Str &path) const {
  File data;
  // Rewound so that the copy starts at the first byte written.
  if (!data.writeMem() || !save(data) || !data.pos(0)) return false;
  return SafeOverwrite(data, path, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
