// PhysMesh: the shared cooked geometry, its cooking and its representations.
#include "physics/PhysMesh.h"

#include "services/ProcessCalls.h"
#include "services/ErrorExit.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"
#include "physics/CookedStream.h"
#include "physics/Physics.h"
#include "physics/PhysStreams.h"
#include "physics/backend/CookedMeshes.h"
#include "physics/backend/Cooking.h"
#include "base/Atomic.h"

namespace XN {
namespace {
// Carries one geometry through its forms: cook turns a MeshBase into a stream, createSdkObjects
// parses that stream into a backend mesh, and toMesh leads back from the backend. setData,
// freeHelperData and convertOld decide which forms stay, dropping one only while another still
// holds the geometry. The type must be set before cooking, because it selects hull or mesh. New
// and release keep this count, which PhysMeshes reads.
Int PhysMeshLive = 0;
// The application flag that makes meshes free their helper data once their backend mesh exists.
constexpr APP_FLAG AppPhysFreeHelperData = APP_FLAG(0x80000);

// Write access to the physics lock for one scope.
struct PhysWriteLock {
  PhysWriteLock() { Physics.lock.enterWrite(); }
  ~PhysWriteLock() { Physics.lock.leaveWrite(); }
};

// The triangles, then the quads split in two, as 16-bit indices up to 65536 vertices, else 32.
Bool CookIndices(const MeshBase &mesh, Memc<Byte> &out) {
  // A null array counts as no faces, whatever its count says.
  Int tris = mesh.triVertices ? mesh.triCount : 0, quads = mesh.quadVertices ? mesh.quadCount : 0;
  // 65536 vertices have 65535 as their highest index, which still fits 16 bits.
  Bool bits16 = mesh.vertexCount <= 0x10000;
  // 10 triangles and 4 quads give (10 + 8) * 3 = 54 indices: 108 bytes at 16 bits, 216 at 32.
  Long count = (Long(tris) + Long(quads) * 2) * 3;
  out.setNum(Int(CheckedBytes(count, bits16 ? 2 : 4)));
  Long k = 0;
  auto put = [&](Int a, Int b, Int c) {
    if (bits16) {
      UShort *d = reinterpret_cast<UShort *>(out.data()) + k;
      d[0] = UShort(a), d[1] = UShort(b), d[2] = UShort(c);
    } else {
      Int *d = reinterpret_cast<Int *>(out.data()) + k;
      d[0] = a, d[1] = b, d[2] = c;
    }
    k += 3;
  };
  for (Int t = 0; t < tris; t++) put(mesh.triVertices[t].x, mesh.triVertices[t].y, mesh.triVertices[t].z);
  for (Int q = 0; q < quads; q++) {
    const VecI4 &v = mesh.quadVertices[q];
    // Both halves keep the quad's winding: 0,1,2,3 becomes 0,1,3 and 3,1,2. setData splits quads
    // the same way for the Bullet tree, so triangle numbers agree between the two.
    put(v.x, v.y, v.w);
    put(v.w, v.y, v.z);
  }
  return bits16;
}
}  // namespace

Int PhysMeshes() { return AtomicGet(PhysMeshLive); }

PhysMesh *PhysMesh::New() {
  PhysMesh *mesh = new PhysMesh;
  mesh->refs = 1;
  AtomicInc(PhysMeshLive);
  return mesh;
}

void PhysMesh::release() {
  // The result of the atomic step is kept in a local; reading refs again could see another
  // thread's change or a mesh already deleted.
  Int left = AtomicDec(refs) - 1;
  if (left < 0) ErrorExit(u"PhysMesh has <0 references");
  if (left) return;
  AtomicDec(PhysMeshLive);
  delete this;
}

void PhysMesh::del() {
  // The lock is taken only when there is a backend mesh to release.
  if (convex || tri_mesh) {
    PhysWriteLock lock;
    if (convex) convex->release();
    if (tri_mesh) tri_mesh->release();
    convex = nullptr;
    tri_mesh = nullptr;
  }
  delete base;
  base = nullptr;
  cooked.del();
  FreeAlign16(bvh);
  bvh_size = 0;
  bvh_kind = PHYS_BVH_NONE;
  type = 0;
  box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
}

void PhysMesh::setBox() {
  if (base) {
    base->getBox(box);
    return;
  }
  const CookedData *data = convex ? &convex->data() : tri_mesh ? &tri_mesh->data() : nullptr;
  box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  if (data && data->positions.elms()) {
    // Starts from the first point, not the zero box, which would pull the origin in: points from 5
    // to 7 would give 0 to 7.
    box = Box(data->positions[0], data->positions[0]);
    for (const Vec &p : data->positions) box.include(p);
  }
}

Bool PhysMesh::cook(const MeshBase &src, Bool mesh_is_hull, Bool keep_face_remap) {
  (void)keep_face_remap;  // the triangle order is always kept
  // An existing stream wins even when src differs, so a caller that wants new geometry cooked must
  // empty cooked first.
  if (cooked.elms()) return true;
  if (src.vertexCount <= 0 || !src.position) return false;
  if (!Physics.created())
    ErrorExit(type == PHYS_CONVEX ? u"PhysPart.createConvex\nPhysics hasn't been created" : u"PhysPart.createMesh\nPhysics hasn't been created");
  Memc<Byte> indices;
  Bool bits16 = CookIndices(src, indices);
  Backend::CookDesc desc;
  // The descriptor only borrows the positions and the index buffer, so both must outlive the
  // cooking calls.
  desc.points = src.position;
  desc.point_count = src.vertexCount;
  desc.triangles = indices.data();
  // A triangle is three indices, 6 bytes or 12: the 108 bytes of 18 short-indexed triangles divide
  // back to 18.
  desc.triangle_count = indices.elms() / (bits16 ? 6 : 12);
  desc.triangle_stride = bits16 ? 6 : 12;
  desc.flags = bits16 ? UInt(Backend::COOK_16BIT_INDICES) : 0u;
  OutputStream out;
  if (type == PHYS_CONVEX) {
    if (!mesh_is_hull || !desc.triangle_count) {
      desc.triangles = nullptr;
      desc.triangle_count = 0;
      // Replaces the flags instead of adding to them, because no indices are left for the 16-bit
      // flag to describe.
      desc.flags = Backend::COOK_COMPUTE_HULL;
    }
    // Faces that do not cook as a hull get a second try from the points alone; a failed point-only
    // attempt is not repeated.
    if (!Backend::CookConvex(desc, out) && !(desc.flags & Backend::COOK_COMPUTE_HULL)) {
      desc.triangles = nullptr;
      desc.triangle_count = 0;
      desc.flags = Backend::COOK_COMPUTE_HULL;
      Backend::CookConvex(desc, out);
    }
  } else if (desc.triangle_count) {
    Backend::CookTriangleMesh(desc, out);
  }
  // Failure shows as an empty stream, including a triangle mesh without triangles, which never
  // reaches the cooker.
  cooked.setNum(out.size);
  Copy(cooked.data(), out.data, out.size);
  return cooked.elms() > 0;
}

Bool PhysMesh::createSdkObjects() {
  // Returning here also keeps the cook below from stopping the program for want of physics.
  if (!Physics.created()) return false;
  // The fields change under the physics lock; the backend mesh (a triangle mesh's tree is the
  // costly part) is made outside it from a parsed copy of the stream, so several are made at
  // once. When another thread gave this record its backend mesh meanwhile, that one stays.
  CookedData data;
  Int kind;
  {
    PhysWriteLock lock;
    // Copied under the lock because the creation below runs without it.
    kind = type;
    if (!convex && !tri_mesh && (kind == PHYS_CONVEX || kind == PHYS_MESH)) {
      if (!cooked.elms() && base) cook(*base, true);
      if (cooked.elms()) ParseCooked(cooked.data(), cooked.elms(), data);
    }
  }
  // The casts move data out, which works for both lines because kind can match only one of them.
  Backend::ConvexMesh *made_convex = kind == PHYS_CONVEX ? Backend::ConvexMesh::Create(static_cast<CookedData &&>(data)) : nullptr;
  Backend::TriangleMesh *made_mesh = kind == PHYS_MESH ? Backend::TriangleMesh::Create(static_cast<CookedData &&>(data)) : nullptr;
  PhysWriteLock lock;
  if (!convex && !tri_mesh) {
    convex = made_convex;
    tri_mesh = made_mesh;
  } else {
    if (made_convex) made_convex->release();
    if (made_mesh) made_mesh->release();
  }
  // Still under the write lock; freeHelperData takes no lock itself and leaves base alone when it
  // is the only form.
  if (ProcessServices.used().flagged(AppPhysFreeHelperData)) freeHelperData();
  return convex || tri_mesh;
}

Bool PhysMesh::toMesh(MeshBase &mesh) const {
  if (base)
    mesh.create(*base, 0xFFFFFFFF);
  else if (convex)
    mesh.create(*convex);
  else if (tri_mesh)
    mesh.create(*tri_mesh);
  else
    return mesh.del(), false;
  return true;
}

Bool PhysMesh::setData(Bool keep_base, Bool keep_cooked, Bool bullet, Bool *changed) {
  Bool change = false;
  if (type == PHYS_CONVEX || type == PHYS_MESH) {
    // The Bullet tree is built from base, and without the stream base is the form that remains.
    // Asking for nothing, with all three false, therefore keeps base and drops cooked.
    if (bullet || !keep_cooked) keep_base = true;
    if (!base) {
      // Base is read back from the backend mesh, so that mesh has to be made first if it can be.
      createSdkObjects();
      MeshBase read;
      if ((convex || tri_mesh) && toMesh(read)) {
        base = new MeshBase;
        base->create(read, 0xFFFFFFFF).include(VERTEX_NORMAL).setNormals();
        change = true;
      }
    }
    // Also restores a stream that createSdkObjects has just freed under the application flag.
    if (keep_cooked && !cooked.elms() && base) change |= cook(*base, true);
    if (bullet && type == PHYS_MESH && bvh_kind != PHYS_BVH_NATIVE && base) {
      Memc<VecI> tris;
      Int count = (base->triVertices ? base->triCount : 0) + (base->quadVertices ? base->quadCount : 0) * 2;
      tris.setNum(count);
      for (Int t = 0; t < base->triCount && base->triVertices; t++) tris[t] = base->triVertices[t];
      // t carries on where the triangles ended, two entries per quad.
      for (Int q = 0, t = base->triVertices ? base->triCount : 0; q < base->quadCount && base->quadVertices; q++) {
        const VecI4 &v = base->quadVertices[q];
        tris[t++] = VecI(v.x, v.y, v.w);
        tris[t++] = VecI(v.w, v.y, v.z);
      }
      Ptr block;
      Int size;
      if (Backend::SerializeBvh(base->position, base->vertexCount, tris.data(), tris.elms(), block, size)) {
        // The old tree goes only once the new one exists, and bvh takes over the returned block
        // without copying it.
        FreeAlign16(bvh);
        bvh = block;
        bvh_size = size;
        bvh_kind = PHYS_BVH_NATIVE;
        change = true;
      }
    }
    // This drop and the next exclude each other, since dropping cooked has forced keep_base above.
    if (!keep_base && base && cooked.elms()) {
      delete base;
      base = nullptr;
      change = true;
    }
    if (!keep_cooked && cooked.elms() && base) {
      cooked.del();
      change = true;
    }
    if (!bullet && bvh) {
      setBvh(nullptr, 0, PHYS_BVH_NONE);
      change = true;
    }
  }
  if (changed) *changed = change;
  if (type != PHYS_CONVEX && type != PHYS_MESH) return true;
  // A hull never needs a tree, so bullet does not count against it.
  return (!keep_base || base) && (!keep_cooked || cooked.elms()) && (!bullet || type != PHYS_MESH || bvh);
}

void PhysMesh::freeHelperData() {
  setBvh(nullptr, 0, PHYS_BVH_NONE);
  // With a backend mesh the geometry survives there, so stream and base can both go. With only a
  // stream, base goes; with neither, base is the last form and stays.
  if (convex || tri_mesh) {
    cooked.del();
  } else if (!cooked.elms()) {
    return;
  }
  delete base;
  base = nullptr;
}

void PhysMesh::copy(const PhysMesh &src) {
  del();
  type = src.type;
  box = src.box;
  if (src.base) {
    base = new MeshBase;
    base->create(*src.base, 0xFFFFFFFF);
  }
  cooked = src.cooked;
  setBvh(src.bvh, src.bvh_size, src.bvh_kind);
  // Backend meshes are not shared with the copy, so a source that has nothing else is read back
  // and cooked again.
  if (!src.base && !src.cooked.elms() && (src.convex || src.tri_mesh)) {
    base = new MeshBase;
    src.toMesh(*base);
    cook(*base, true);
  }
}

void PhysMesh::setBvh(CPtr data, Int size, Byte kind) {
  // The old block is freed before the copy, so data must not point into this mesh's own bvh.
  FreeAlign16(bvh);
  bvh_size = 0;
  bvh_kind = PHYS_BVH_NONE;
  if (!data || size <= 0 || (kind != PHYS_BVH_READ && kind != PHYS_BVH_NATIVE)) return;
  bvh = AllocAlign16(size);
  Copy(bvh, data, size);
  bvh_size = size;
  bvh_kind = kind;
}

void PhysMesh::convertOld() {
  if (cooked.elms() && !CookedCurrentType(cooked.data(), cooked.elms())) {
    CookedData data;
    if (base) {
      cooked.del();
    } else if (ParseCooked(cooked.data(), cooked.elms(), data) && data.type == type) {
      base = new MeshBase;
      data.toMesh(*base);
      // Emptied before createSdkObjects, because cook would otherwise accept the old stream as
      // done.
      cooked.del();
      // Without a backend mesh the new base stays, as it then holds the geometry.
      if (createSdkObjects()) {
        delete base;
        base = nullptr;
      }
    }
  }
  createSdkObjects();
}
}  // namespace XN
