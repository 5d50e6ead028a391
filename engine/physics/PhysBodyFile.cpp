// The physical body's file form ("PHYS" and the body, part files read as one-part bodies) and the
// "PhysBody" cache that loads it by path.
#include "cache/GlobalCaches.h"
#include "file/File.h"
#include "mesh/MeshFile.h"
#include "physics/PhysBody.h"
#include "physics/PhysFileMagic.h"
#include "physics/PhysicsMaterial.h"
#include "platform/PathSplit.h"
#include "services/ErrorExit.h"

namespace XN {
namespace {
// Moves a body to and from a stream in two layers: save and load deal with the magic, saveData and
// loadData with the fields behind it, so PhysGroup can embed bodies without one. The name forms
// hand the file's parent folder down, and material names are resolved against it. Reading starts
// from del and goes through PhysReadBodyFields and PhysReadParts; a failure there ends in del
// again, which drops the parts already read.
constexpr UInt PhysBodyVersion = 1;
constexpr Int PhysPartMinBytes = 6;  // the smallest part body: version, type and density

Bool LoadPhysBody(PhysBody &body, const Str &file) { return body.load(file); }

// The parts after their count, the count checked against the bytes left first.
Bool PhysReadParts(File &f, PhysBody &body, UInt count) {
  // Multiplied as Long so that a huge count cannot wrap: with 60 bytes left, 10 parts pass and 11
  // (66 bytes) fail.
  if (!f.ok() || Long(count) * PhysPartMinBytes > f.left()) return false;
  body.parts.setNum(Int(count));
  for (PhysPart &part : body.parts)
    if (!part.loadData(f)) return false;
  return true;
}

Bool PhysReadBodyFields(File &f, PhysBody &body, CChar *path) {
  UInt version = f.getVarUInt();
  if (!f.ok()) return false;
  if (version == 0) {
    f.getByte();
    // Version 0 stores a fixed 32-bit count ahead of the density, so it is held here until the
    // parts are reached.
    UInt count = f.getUInt();
    f.getByte();
    if (!f.get(body.density_value) || !PhysReadParts(f, body, count)) return false;
    body.setBox();
    return true;
  }
  if (version != PhysBodyVersion || !f.get(body.density_value) || !f.get(body.box)) return false;
  Str material = f.getStr32();
  UInt count = f.getVarUInt();
  if (!PhysReadParts(f, body, count)) return false;
  // Looked up after the parts are in, so a body whose parts fail never asks the cache for a
  // material.
  body.material = material.length() ? PhysMtrls.get(material, path) : nullptr;
  return true;
}
}  // namespace

// The priority fixes when this cache is built relative to static objects of other translation
// units, an order C++ otherwise leaves open.
__attribute__((init_priority(InitCache(CACHE_PHYS_BODY)))) Cache<PhysBody> PhysBodies = GlobalCache<PhysBody>(CACHE_PHYS_BODY, LoadPhysBody);

Bool PhysBody::saveData(File &f, CChar *path) const {
  f.putVarUInt(PhysBodyVersion);
  f.put(density_value);
  f.put(box);
  f.putStr32(Str(material ? PhysMtrls.name(material, path) : nullptr));
  f.putVarUInt(UInt(parts.elms()));
  for (const PhysPart &part : parts)
    if (!part.saveData(f)) return false;
  return f.ok();
}

Bool PhysBody::loadData(File &f, CChar *path) {
  del();
  if (PhysReadBodyFields(f, *this, path) && f.ok()) return true;
  del();
  return false;
}

Bool PhysBody::save(File &f, CChar *path) const {
  f.putUInt(PhysMagicPHYS);
  return saveData(f, path);
}

Bool PhysBody::load(File &f, CChar *path) {
  UInt magic = f.getUInt();
  if (f.ok() && magic == PhysMagicPHYS) return loadData(f, path);
  del();
  // The magic is tested before New adds the part, and density 1 comes from the del above.
  if (f.ok() && (magic == PhysMagicPHSP || magic == PhysMagicPHSB) && parts.New().loadData(f) && f.ok()) {
    setBox();
    return true;
  }
  del();
  return false;
}

Bool PhysBody::loadAdd(File &f, CChar *path) {
  if (!parts.elms()) return load(f, path);
  PhysBody add;
  if (!add.load(f, path)) return false;
  // A plain mean, not weighted by size: 1 and 3 give 2. The material stays this body's own.
  density_value = (density_value + add.density_value) / 2;
  box.include(add.box);
  Int first = parts.addNum(add.parts.elms());
  // Swapped, because assigning a part would deep-copy its mesh.
  for (Int i = 0; i < add.parts.elms(); i++) parts[first + i].swap(add.parts[i]);
  return true;
}

Bool PhysBody::save(const Str &name) const {
  return SaveMeshFile(name, [](File &f, CPtr body, CChar *path) { return static_cast<const PhysBody *>(body)->save(f, path); }, this);
}

Bool PhysBody::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  del();
  return false;
}

void PhysBody::loadOrExit(const Str &name) {
  if (!load(name)) PhysBodyLoadStop(name);
}

void PhysBodyLoadStop(const Str &name) { ErrorExit(Str("Can't load Physical Body \"") + name + "\""); }
}  // namespace XN
