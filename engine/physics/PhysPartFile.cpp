// The physics part's file form: "PHSP" (and the read-only "PHSB") with the part body, versions 0
// to 4 read and 4 written, and "PHYS" bodies read as their first part. Cooked and bvh sizes are
// checked against the bytes left before allocating; the MeshBase body checks its own counts.
#include <climits>
#include <cstring>
#include <utility>

#include "file/File.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshFile.h"
#include "physics/PhysBody.h"
#include "physics/PhysFileMagic.h"
#include "physics/PhysPart.h"

namespace XN {
namespace {
constexpr UInt PhysPartVersion = 4;
constexpr Int PhysShapeAreaV0 = 72;  // version 0 keeps every shape in an area of this size

// A u32 size and that many bytes, the size checked against the bytes left first.
Bool PhysReadSize(File &f, UInt &size) {
  size = f.getUInt();
  return f.ok() && size <= UInt(INT_MAX) && Long(size) <= f.left();
}

Bool PhysReadCooked(File &f, Mems<Byte> &cooked) {
  UInt size;
  if (!PhysReadSize(f, size)) return false;
  cooked.setNum(Int(size));
  return f.get(cooked.data(), Int(size));
}

// The bvh kind and its blob: kind 1 kept as bytes, other kinds skipped.
Bool PhysReadBvh(File &f, PhysMesh &mesh) {
  UInt kind = f.getVarUInt();
  if (!f.ok()) return false;
  if (kind == PHYS_BVH_NONE) return true;
  UInt size;
  if (!PhysReadSize(f, size)) return false;
  if (kind != PHYS_BVH_READ) return f.pos(f.pos() + size);
  Mems<Byte> blob;
  blob.setNum(Int(size));
  if (!f.get(blob.data(), Int(size))) return false;
  mesh.setBvh(blob.data(), Int(size), PHYS_BVH_READ);
  return true;
}

// Version 0's shape: a u32 kind (its low byte) and the area whose first bytes are the shape.
Bool PhysReadShapeV0(File &f, Shape &shape) {
  Byte kind = Byte(f.getUInt());
  Byte area[PhysShapeAreaV0];
  if (!f.ok() || kind >= SHAPE_NUM || !f.get(area, PhysShapeAreaV0)) return false;
  shape.type = SHAPE_TYPE(kind);
  std::memcpy(shape.bytes, area, ShapeTypeBytes(shape.type));
  return true;
}

// A hull or mesh of the given body version into a new mesh of the part.
Bool PhysReadMesh(File &f, PhysPart &part, UInt version) {
  PhysMesh *mesh = part.mesh = PhysMesh::New();
  mesh->type = part.type;
  if (version >= 4 && !f.get(mesh->box)) return false;
  if (version >= 2) {
    Byte has_base = f.getByte();
    if (!f.ok()) return false;
    if (has_base == 1) {
      mesh->base = new MeshBase;
      if (!mesh->base->load(f)) return false;
    }
  }
  if (!PhysReadCooked(f, mesh->cooked)) return false;
  if (version >= 3 && !PhysReadBvh(f, *mesh)) return false;
  mesh->convertOld();
  if (version < 4) mesh->setBox();
  return true;
}

Bool PhysReadBody(File &f, PhysPart &part) {
  UInt version = f.getVarUInt();
  if (!f.ok() || version > PhysPartVersion) return false;
  if (version == 0) f.getByte();
  Byte type = f.getByte();
  Flt density = 0;
  if (!f.get(density) || type > PHYS_MESH) return false;
  part.type = PHYS_TYPE(type);
  part.density = density;
  if (type == PHYS_SHAPE) return version == 0 ? PhysReadShapeV0(f, part.shape) : part.shape.load(f);
  if (type == PHYS_CONVEX || type == PHYS_MESH) return PhysReadMesh(f, part, version);
  return true;
}

}  // namespace

Bool PhysPart::saveData(File &f) const {
  f.putByte(Byte(PhysPartVersion)).putByte(Byte(type));
  f.put(density);
  if (type == PHYS_SHAPE) return shape.save(f);
  if (type == PHYS_CONVEX || type == PHYS_MESH) {
    Box box = mesh ? mesh->box : Box(Vec(0, 0, 0), Vec(0, 0, 0));
    f.put(box);
    f.putByte(mesh && mesh->base ? 1 : 0);
    if (mesh && mesh->base && !mesh->base->save(f)) return false;
    Int cooked = mesh ? mesh->cooked.elms() : 0;
    f.putUInt(UInt(cooked));
    if (cooked) f.put(mesh->cooked.data(), cooked);
    Byte kind = mesh && mesh->bvh ? mesh->bvh_kind : Byte(PHYS_BVH_NONE);
    f.putVarUInt(kind);
    if (kind != PHYS_BVH_NONE) f.putUInt(UInt(mesh->bvh_size)).put(mesh->bvh, mesh->bvh_size);
  }
  return f.ok();
}

Bool PhysPart::loadData(File &f) {
  del();
  if (PhysReadBody(f, *this) && f.ok()) return true;
  del();
  return false;
}

Bool PhysPart::save(File &f) const {
  f.putUInt(PhysMagicPHSP);
  return saveData(f);
}

Bool PhysPart::load(File &f) {
  UInt magic = f.getUInt();
  if (f.ok() && (magic == PhysMagicPHSP || magic == PhysMagicPHSB)) return loadData(f);
  del();
  PhysBody body;
  if (!f.ok() || magic != PhysMagicPHYS || !body.loadData(f)) return false;
  if (body.parts.elms()) swap(body.parts[0]);
  return true;
}

Bool PhysPart::save(const Str &name) const {
  return SaveMeshFile(name, [](File &f, CPtr part, CChar *) { return static_cast<const PhysPart *>(part)->save(f); }, this);
}

Bool PhysPart::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

void PhysPart::loadOrExit(const Str &name) {
  if (!load(name)) PhysBodyLoadStop(name);
}

PhysPart &PhysPart::swap(PhysPart &other) {
  std::swap(density, other.density);
  std::swap(shape, other.shape);
  std::swap(type, other.type);
  std::swap(mesh, other.mesh);
  return *this;
}
}  // namespace XN
