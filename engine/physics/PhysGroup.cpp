// PhysGroup: bodies made from a mesh group and the "PHSG" file.
#include "physics/PhysGroup.h"

#include "file/File.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshFile.h"
#include "mesh/MeshGroup.h"
#include "physics/PhysFileMagic.h"

namespace XN {
namespace {
// Builds physical bodies from render meshes and stores them as one stream. Creation merges a level
// into a bare position and face mesh, welds it and cooks it into a single-part body, while loading
// fills the same array from a file. Bodies are written and read through their magic-less forms
// without a folder path, so both directions must keep treating material names alike.
constexpr UInt PhysGroupVersion = 0;
// Version 1 byte, a skipped byte, count 4, another skipped byte, density 4: 11 in all.
constexpr Int PhysBodyMinBytes = 11;  // the smallest body: version 0 without parts

Bool PhysReadGroup(File &f, PhysGroup &group) {
  if (f.getUInt() != PhysMagicPHSG || !f.ok() || f.getVarUInt() != PhysGroupVersion || !f.ok()) return false;
  UInt count = f.getVarUInt();
  if (!f.ok() || Long(count) * PhysBodyMinBytes > f.left()) return false;
  group.bodies.setNum(Int(count));
  for (PhysBody &body : group.bodies)
    if (!body.loadData(f)) return false;
  return f.ok();
}
}  // namespace

PhysGroup &PhysGroup::del() {
  bodies.del();
  return *this;
}

PhysGroup &PhysGroup::create(const MeshGroup &group) {
  del();
  // A mesh that has no vertices or faces adds no body, so body indexes can fall behind mesh
  // indexes.
  for (const Mesh &mesh : group.meshes) create(static_cast<const MeshLod &>(mesh));
  return *this;
}

PhysGroup &PhysGroup::create(const MeshLod &lod) {
  MeshBase mesh;
  PhysCookMerge(mesh, lod);
  if (mesh.vertexCount <= 0 || mesh.triCount + mesh.quadCount <= 0) return *this;
  mesh.weldVtx(0, 2e-4f, 0.999f, true);
  // Tested again because welding can collapse the last faces, as with a lone triangle whose
  // corners lie within the weld distance.
  if (mesh.vertexCount <= 0 || mesh.triCount + mesh.quadCount <= 0) return *this;
  PhysBody &body = bodies.New();
  // density() multiplies by this value, so mass() is 0 whatever the material.
  body.density_value = 0;
  body.parts.New().createMesh(mesh, false);
  // Comes after createMesh, since it reads the box that the part was given.
  body.setBox();
  return *this;
}

Bool PhysGroup::save(File &f) const {
  f.putUInt(PhysMagicPHSG);
  f.putVarUInt(PhysGroupVersion);
  f.putVarUInt(UInt(bodies.elms()));
  for (const PhysBody &body : bodies)
    if (!body.saveData(f)) return false;
  return f.ok();
}

Bool PhysGroup::load(File &f) {
  del();
  if (PhysReadGroup(f, *this)) return true;
  del();
  return false;
}

Bool PhysGroup::save(const Str &name) const {
  return SaveMeshFile(name, [](File &f, CPtr group, CChar *) { return static_cast<const PhysGroup *>(group)->save(f); }, this);
}

Bool PhysGroup::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

void PhysGroup::loadOrExit(const Str &name) {
  if (!load(name)) PhysBodyLoadStop(name);
}
}  // namespace XN
