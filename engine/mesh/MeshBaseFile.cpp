// The MeshBase body of the mesh files ("MSHB" alone in a file): versions 0 to 3 read, 3 written.
// Counts and array sizes are checked against the bytes left before anything is allocated, and
// every loaded index against the group it names, so damaged data gives an empty record and false.
#include <climits>
#include <bit>

#include "file/File.h"
#include "file/PackedIndexes.h"
#include "mesh/Mesh.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshFile.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr UInt MeshBaseVersion = 3;

// Raw arrays in file order, then the index arrays with the maximum the writer packs them for
// (true: vertexCount; false: -1, full width).
constexpr UInt RawArrayOrder[] = {VERTEX_POSITION, VERTEX_NORMAL, VERTEX_TANGENT, VERTEX_BINORMAL, VERTEX_POSITION2, VERTEX_UV0,
                                  VERTEX_UV1,      VERTEX_UV2,    VERTEX_BONES,   VERTEX_WEIGHTS,  VERTEX_SIZE,      VERTEX_MATERIAL,
                                  VERTEX_COLOR,    VERTEX_FLAG,   EDGE_NORMAL,    TRI_NORMAL,      QUAD_NORMAL,      EDGE_FLAG,
                                  TRI_FLAG,        QUAD_FLAG,     EDGE_ID,        TRI_ID,          QUAD_ID};
struct IndexArray {
  UInt flag;
  Bool vertices;
};
constexpr IndexArray IndexArrayOrder[] = {{EDGE_VERTICES, true}, {TRI_VERTICES, true},   {QUAD_VERTICES, true},  {EDGE_FACES, false},
                                          {TRI_ADJ_FACES, false}, {QUAD_ADJ_FACES, false}, {TRI_ADJ_EDGES, false}, {QUAD_ADJ_EDGES, false}};
constexpr UInt OldIdBits = EDGE_ID | TRI_ID | QUAD_ID;  // 8 bytes each in versions 0 to 2, skipped

const MeshArray &ArrayOf(UInt flag) {
  for (const MeshArray &a : MeshArrays)
    if (a.flag == flag) return a;
  return MeshArrays[0];
}

// An element of an index array is valid when it names something there: a vertex, a face (a
// triangle, or a quad with bit 31 set) or an edge; adjacency arrays may also hold -1.
Bool IndexValid(UInt flag, UInt value, const MeshBase &m) {
  switch (flag) {
    case EDGE_VERTICES:
    case TRI_VERTICES:
    case QUAD_VERTICES: return value < UInt(m.vertexCount);
    case TRI_ADJ_EDGES:
    case QUAD_ADJ_EDGES: return value == 0xFFFFFFFF || value < UInt(m.edgeCount);
    default:
      if (value == 0xFFFFFFFF) return true;
      return value & 0x80000000 ? (value & 0x7FFFFFFF) < UInt(m.quadCount) : value < UInt(m.triCount);
  }
}

Bool ReadMeshBaseBody(MeshBase &m, File &f) {
  UInt version = f.getVarUInt();
  if (!f.ok() || version > MeshBaseVersion) return false;
  if (version == 0) f.getByte();
  UInt flag = f.getUInt();
  Long counts[4];
  for (Long &c : counts) c = version == MeshBaseVersion ? Long(f.getVarUInt()) : Long(f.getInt());
  if (!f.ok()) return false;
  for (Long c : counts)
    if (c < 0 || c > INT_MAX) return false;
  UInt create_flag = flag & ~VERTEX_DUPLICATE;
  if (version < MeshBaseVersion) create_flag &= ~OldIdBits;
  auto count = [&](MeshElementGroup g) { return counts[Int(g)]; };

  // A group with elements must store its core index array (or positions); then every byte of
  // every array must be there (index arrays at their narrowest) and each array must fit in memory.
  const UInt core[4] = {VERTEX_POSITION, EDGE_VERTICES, TRI_VERTICES, QUAD_VERTICES};
  for (Int g = 0; g < 4; g++)
    if (counts[g] && !(flag & core[g])) return false;
  Long need = 0;
  for (UInt bit : RawArrayOrder) {
    if (!(flag & bit)) continue;
    const MeshArray &a = ArrayOf(bit);
    Long bytes = count(a.group) * ((version < MeshBaseVersion && (bit & OldIdBits)) ? 8 : a.elm_size);
    if (Long(count(a.group)) * a.elm_size > INT_MAX) return false;
    need += bytes;
  }
  for (const IndexArray &ia : IndexArrayOrder) {
    if (!(flag & ia.flag)) continue;
    const MeshArray &a = ArrayOf(ia.flag);
    if (count(a.group) * a.elm_size > INT_MAX) return false;
    need += 1 + count(a.group) * (a.elm_size / 4);
  }
  if (need > f.left()) return false;

  m.create(Int(counts[0]), Int(counts[1]), Int(counts[2]), Int(counts[3]), create_flag);
  for (UInt bit : RawArrayOrder) {
    if (!(flag & bit)) continue;
    const MeshArray &a = ArrayOf(bit);
    Long n = count(a.group);
    if (!(create_flag & bit)) {
      f.pos(f.pos() + n * 8);  // an old id array
      continue;
    }
    if (Ptr data = a.in(m)) f.get(data, Int(n * a.elm_size));
  }
  if (version <= 1 && m.weights)
    for (Int i = m.vertexCount - 1; i >= 0; i--) m.weights[i] = PackedWeightFromFlt(std::bit_cast<Flt>(m.weights[i]));
  if (version == 0 && m.color)
    for (Int i = 0; i < m.vertexCount; i++) std::swap(m.color[i].r, m.color[i].b);

  for (const IndexArray &ia : IndexArrayOrder) {
    if (!(flag & ia.flag)) continue;
    const MeshArray &a = ArrayOf(ia.flag);
    Int n = Int(count(a.group) * (a.elm_size / 4));
    UInt *values = static_cast<UInt *>(a.in(m));
    if (!values) {  // an empty group: the block holds only its width byte
      if (!LoadIndexes(f, nullptr, 0)) return false;
      continue;
    }
    if (!LoadIndexes(f, values, n)) return false;
    for (Int i = 0; i < n; i++)
      if (!IndexValid(ia.flag, values[i], m)) return false;
  }
  return f.ok();
}
}  // namespace

Bool MeshBase::load(File &f) {
  del();
  if (ReadMeshBaseBody(*this, f)) return true;
  del();
  return false;
}

Bool MeshBase::save(File &f) const {
  f.putVarUInt(MeshBaseVersion);
  f.putUInt(flag());
  for (Int c : {vertexCount, edgeCount, triCount, quadCount}) f.putVarUInt(UInt(c));
  for (UInt bit : RawArrayOrder) {
    const MeshArray &a = ArrayOf(bit);
    if (CPtr data = a.in(*this)) f.put(data, Int(CheckedBytes(MeshElementCount(*this, a.group), a.elm_size)));
  }
  for (const IndexArray &ia : IndexArrayOrder) {
    const MeshArray &a = ArrayOf(ia.flag);
    if (CPtr data = a.in(*this))
      SaveIndexes(f, static_cast<const UInt *>(data), Int(CheckedBytes(MeshElementCount(*this, a.group), a.elm_size / 4)), ia.vertices ? vertexCount : -1);
  }
  return f.ok();
}

Bool MeshBase::saveFile(File &f) const {
  f.putUInt(MeshMagicMSHB);
  return save(f);
}

Bool MeshBase::saveFile(const Str &name) const {
  return SaveMeshFile(name, [](File &f, CPtr mesh, CChar *) { return static_cast<const MeshBase *>(mesh)->saveFile(f); }, this);
}

Bool MeshBase::loadFile(File &f, CChar *path) {
  UInt magic = f.getUInt();
  if (f.ok() && magic == MeshMagicMSHB) return load(f);
  if (f.ok() && magic == MeshMagicMESH) {
    Mesh mesh;
    if (mesh.loadData(f, path)) {
      createAllParts(mesh, 0xFFFFFFFF, false);
      return true;
    }
  }
  del();
  return false;
}

Bool MeshBase::loadFile(const Str &name) {
  File f;
  if (f.read(name)) return loadFile(f, PathParent(name));
  del();
  return false;
}

Bool MeshBase::loadOrExit(const Str &name) {
  if (!loadFile(name)) MeshLoadStop(name);
  return true;
}
}  // namespace XN
