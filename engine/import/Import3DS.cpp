#include "import/Import3DS.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "file/File.h"
#include "import/Import.h"
#include "math/Matrix.h"
#include "math/VecArrays.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"
#include "string/CharHelpers.h"
#include "string/Str8.h"
#include "string/TextCompare.h"

namespace XN {
static UInt Get3DS16(const Byte *b) { return UInt(b[0]) | UInt(b[1]) << 8; }

namespace {
// One triangle object as read straight into its geometry: positions, triangles (the faces
// that name vertices), mapping and material ids.
struct Object3DS {
  Str8 name;
  Matrix matrix = Matrix().identity();
  MeshBase base;
  Int faces = -1;                // faces of the file, -1 before the face list
  std::vector<Int> tri_of_face;  // per face its triangle, -1 for a dropped face; empty when none was dropped
  std::vector<UInt> smooth;      // per face of the file its smoothing bits
  Int users = 0;                 // nodes naming it
  Int moved_users = 0;           // of those, nodes that move it
  Bool engine_axes = false;      // turned into the engine's axes once finished (every node leaves it where it is)

  Int triOfFace(UInt face) const {
    if (faces < 0 || face >= UInt(faces)) return -1;
    return tri_of_face.empty() ? Int(face) : tri_of_face[face];
  }
};
struct Node3DS {
  Str8 name;
  Vec pivot = Vec(0, 0, 0);
};

// The walk over the file. Fields are read where the walk needs them, big arrays straight into
// the geometry, so the file is never held whole.
struct Walk3DS {
  File &file;
  Long size = 0;
  Long pos = 0;       // the walk's position; the File's follows it when read
  Bool stop = false;  // a short read: nothing more is read
  std::vector<Byte> scratch;
  std::vector<std::unique_ptr<Object3DS>> objects;
  std::vector<Node3DS> nodes;
  Str8 object_name;
  UInt map_kind = 0;
  Memp<ImportMaterial> materials;
  Bool want_materials = false;

  explicit Walk3DS(File &f) : file(f), size(f.left()) {}

  // Whether n more bytes lie before end; a field that does not is a short read.
  Bool fits(Long n, Long end) {
    if (n < 0 || pos + n > end) stop = true;
    return !stop;
  }
  // n bytes from the position into out (the caller made sure they fit); a failing read ends
  // the walk, the rest of out zeroed.
  void read(Ptr out, Long n) {
    if (file.pos() != pos && !file.pos(pos)) stop = true;
    Long got = 0;
    for (Int piece; !stop && got < n; got += piece)
      if ((piece = file.getBytes(static_cast<Byte *>(out) + got, Int(std::min<Long>(n - got, Long(1) << 30)))) <= 0) stop = true;
    if (got < n) std::memset(static_cast<Byte *>(out) + got, 0, size_t(n - got));
    pos += n;
  }
  // n bytes from the position, valid until the next take.
  const Byte *take(Long n) {
    scratch.resize(size_t(n));
    read(scratch.data(), n);
    return scratch.data();
  }
  UInt u16() { return Get3DS16(take(2)); }
  UInt u32() {
    const Byte *b = take(4);
    return Get3DS16(b) | Get3DS16(b + 2) << 16;
  }
  Vec vec() {
    Vec v;
    floats(&v.x, 3);
    return v;
  }
  // n little-endian 32-bit floats (the caller made sure they fit).
  void floats(Flt *out, Long n) {
    if constexpr (std::endian::native == std::endian::little) {
      read(out, n * 4);
    } else {
      const Byte *b = take(n * 4);
      for (Long i = 0; i < n; i++, b += 4) {
        UInt u = Get3DS16(b) | Get3DS16(b + 2) << 16;
        std::memcpy(&out[i], &u, 4);
      }
    }
  }
  // A 0-terminated text ending before end (cut there when it has no terminator).
  Str8 text(Long end) {
    Str8 s;
    while (!stop && pos < end) {
      Byte c = *take(1);
      if (!c) break;
      s += Char8(c);
    }
    return s;
  }
  Object3DS *last() { return objects.empty() ? nullptr : objects.back().get(); }
  ImportMaterial *lastMaterial() { return materials.elms() ? materials[materials.elms() - 1] : nullptr; }

  void walk(Long end, Int depth);
  void chunk(UInt id, Long end, Int depth);
  void faces(Object3DS &o, UInt count);
};
}  // namespace

static Str Text3DS(const Str8 &s) {
  Str out;
  for (Int i = 0; i < s.length(); i++) out += Char8To16(s[i]);
  return out;
}

// The index of the last material of that name, or -1.
static Int Find3DSMaterial(const Memp<ImportMaterial> &materials, const Str &name) {
  for (Int i = materials.elms() - 1; i >= 0; i--)
    if (!Compare(materials[i]->texts[IMPORT_NAME], name)) return i;
  return -1;
}

// Faces and mapping coordinates read at a time (64 KB of either, which the file reads straight in,
// worked on while in the cache).
constexpr UInt Piece3DS = 8192;

// Deeper chunks than this are passed over: every level costs stack, and real files nest a few.
constexpr Int Depth3DS = 32;

// Widens count faces (four little-endian words each, the fourth edge flags) into triangles in
// reversed winding, (z, y, x); gives the largest index met (0 for none).
static UInt Widen3DSFaces(const Byte *data, UInt count, VecI *out) {
  UInt largest = 0, f = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Two faces a step: their words reordered and widened to Ints and stored 16 bytes a face, the
    // flags' lane zeroed and landing on the next triangle's first index, which its own store then
    // writes (so the last face is left to the loop below). The largest index is kept in 16-bit
    // lanes, whose signed comparison sees the words with their top bit flipped.
    const __m128i indexes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0), flip = _mm_set1_epi16(Short(0x8000));
    __m128i top = _mm_set1_epi16(Short(0x8000));
    for (; f + 3 <= count; f += 2) {
      __m128i two = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + f * 8)), indexes);
      top = _mm_max_epi16(top, _mm_xor_si128(two, flip));
      two = _mm_shufflehi_epi16(_mm_shufflelo_epi16(two, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(&out[f]), _mm_unpacklo_epi16(two, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(&out[f + 1]), _mm_unpackhi_epi16(two, _mm_setzero_si128()));
    }
    alignas(16) UShort lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), _mm_xor_si128(top, flip));
    for (UShort lane : lanes) largest = std::max(largest, UInt(lane));
  }
  for (; f < count; f++) {
    const Byte *face = data + f * 8;
    UInt x = Get3DS16(face), y = Get3DS16(face + 2), z = Get3DS16(face + 4);
    largest = std::max(largest, std::max(x, std::max(y, z)));
    out[f] = VecI(Int(z), Int(y), Int(x));
  }
  return largest;
}

// The face list's triangles: those naming vertices, in file order (the data fits), each in
// reversed winding, the one they keep once the mesh is turned into the engine's mirrored axes.
// The list is read a piece at a time into a buffer that stays in the cache and widened from
// there while the largest index is kept; only a list naming a missing vertex is gone through
// again to drop those faces.
void Walk3DS::faces(Object3DS &o, UInt count) {
  UInt vertices = UInt(o.base.vertexCount);
  MeshBase &b = o.base;
  o.faces = Int(count);
  b.triCount = Int(count);
  b.include(TRI_VERTICES);
  UInt largest = 0;
  for (UInt first = 0; first < count; first += Piece3DS) {
    UInt n = std::min(Piece3DS, count - first);
    largest = std::max(largest, Widen3DSFaces(take(Long(n) * 8), n, b.triVertices + first));
  }
  if (!count || largest < vertices) return;
  o.tri_of_face.assign(count, -1);
  std::vector<VecI> kept;
  for (UInt f = 0; f < count; f++)
    if (const VecI &v = b.triVertices[f]; UInt(v.x) < vertices && UInt(v.y) < vertices && UInt(v.z) < vertices) {
      o.tri_of_face[f] = Int(kept.size());
      kept.push_back(v);
    }
  b.exclude(TRI_VERTICES);
  b.triCount = Int(kept.size());
  b.include(TRI_VERTICES);
  std::copy(kept.begin(), kept.end(), b.triVertices);
}

void Walk3DS::walk(Long end, Int depth) {
  while (!stop && pos + 6 <= end) {
    Long start = pos;
    UInt id = u16(), length = u32();
    if (length < 6 || start + Long(length) > end) return;  // ends this level's walk, never backwards
    Long chunk_end = start + Long(length);
    if (depth < Depth3DS) chunk(id, chunk_end, depth + 1);
    pos = chunk_end;
  }
}

void Walk3DS::chunk(UInt id, Long end, Int depth) {
  Object3DS *o = last();
  switch (id) {
    case 0x4D4D:
    case 0x3D3D:
    case 0xAFFF:
    case 0xA020:
    case 0xB000:
    case 0xB002: return walk(end, depth);
    case 0x4000:
      object_name = text(end);
      return walk(end, depth);
    case 0x4100:
      objects.push_back(std::make_unique<Object3DS>());
      objects.back()->name = object_name;
      return walk(end, depth);
    case 0x4110: {
      if (!o || o->base.vertexCount || !fits(2, end)) return;
      UInt count = u16();
      if (!fits(Long(count) * 12, end)) return;
      o->base.vertexCount = Int(count);
      o->base.include(VERTEX_POSITION);
      if (count) floats(&o->base.position[0].x, Long(count) * 3);  // an empty list has no array
      return;
    }
    case 0x4120: {
      if (!o || !fits(2, end)) return;
      UInt count = u16();
      if (!fits(Long(count) * 8, end)) return;
      if (o->faces >= 0) {
        pos += Long(count) * 8;
      } else {
        faces(*o, count);
      }
      return walk(end, depth);  // the groups, smoothing and mapping follow inside
    }
    case 0x4130: {
      if (!o) return;
      Str mtl = Text3DS(text(end));
      Int index = -1;
      if (want_materials) {
        index = Find3DSMaterial(materials, mtl);
        if (index < 0) {
          index = materials.elms();
          materials.New().texts[IMPORT_NAME] = mtl;
        }
      }
      if (!fits(2, end)) return;
      UInt count = u16();
      if (!fits(Long(count) * 2, end)) return;
      MeshBase &b = o->base;
      const Byte *faces = take(Long(count) * 2);
      for (UInt i = 0; i < count; i++) {
        Int t = o->triOfFace(Get3DS16(faces + i * 2));
        if (t < 0) continue;
        if (!b.triId) {
          b.include(TRI_ID);
          std::fill(b.triId, b.triId + b.triCount, -1);
        }
        b.triId[t] = index;
      }
      return;
    }
    case 0x4140: {
      if (!o || o->base.uv0 || !fits(2, end)) return;
      UInt count = u16();
      if (!count || Int(count) != o->base.vertexCount || !fits(Long(count) * 8, end)) return;
      o->base.include(VERTEX_UV0);
      // Read a piece at a time, v turned to the engine's direction (-v) while the piece is in
      // the cache.
      for (UInt first = 0; first < count; first += Piece3DS) {
        Vec2 *uv = o->base.uv0 + first;
        UInt n = std::min(Piece3DS, count - first);
        floats(&uv->x, Long(n) * 2);
        for (UInt i = 0; i < n; i++) uv[i] = uv[i] * Vec2(1, -1);
      }
      return;
    }
    case 0x4150: {
      if (!o || o->faces < 0 || !o->smooth.empty() || !fits(Long(o->faces) * 4, end)) return;
      o->smooth.resize(size_t(o->faces));
      const Byte *bits = take(Long(o->faces) * 4);
      for (UInt &s : o->smooth) s = Get3DS16(bits) | Get3DS16(bits + 2) << 16, bits += 4;
      return;
    }
    case 0x4160: {
      if (!o || !fits(48, end)) return;
      o->matrix.x = vec();
      o->matrix.y = vec();
      o->matrix.z = vec();
      o->matrix.pos = vec();
      return;
    }
    case 0xA000: {
      if (!want_materials) return;
      Str mtl = Text3DS(text(end));
      if (Find3DSMaterial(materials, mtl) < 0) materials.New().texts[IMPORT_NAME] = mtl;
      return;
    }
    case 0x0011: {
      if (!fits(3, end)) return;
      const Byte *rgb = take(3);
      Byte r = rgb[0], g = rgb[1], b = rgb[2];
      if (ImportMaterial *m = lastMaterial()) m->color = Vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1);
      return;
    }
    case 0xA200:
    case 0xA204:
    case 0xA210:
    case 0xA220:
    case 0xA230:
      map_kind = id;
      return walk(end, depth);
    case 0xA300: {
      Str file = Text3DS(text(end));
      ImportMaterial *m = lastMaterial();
      if (!m) return;
      switch (map_kind) {
        case 0xA200: m->texts[IMPORT_COLOR_MAP] = file; break;
        case 0xA204: m->texts[IMPORT_SPECULAR_MAP] = file; break;
        case 0xA210: m->texts[IMPORT_ALPHA_MAP] = file; break;
        case 0xA220: m->texts[IMPORT_REFLECTION_MAP] = file; break;
        case 0xA230: m->texts[IMPORT_SPARE_MAP0] = file; break;
        default: break;
      }
      return;
    }
    case 0xB010:
      nodes.push_back(Node3DS{text(end), Vec(0, 0, 0)});
      return;
    case 0xB013:
      if (!nodes.empty() && fits(12, end)) nodes.back().pivot = vec();
      return;
    default: return;
  }
}

// Whether the matrix changes nothing (an object's own matrix undone with a zero pivot).
static Bool Identity3DS(const Matrix &m) {
  return m.x == Vec(1, 0, 0) && m.y == Vec(0, 1, 0) && m.z == Vec(0, 0, 1) && m.pos == Vec(0, 0, 0);
}

// The engine's axes, (x, y, z) to (-x, z, -y), a mirror: the triangles already wind as it needs,
// and v was turned as it was read.
static void ChangeHandedness3DS(MeshBase &b) {
  ChangeHandedness(b.position, b.vertexCount);
  ChangeHandedness(b.normal, b.vertexCount);
}

// Normals smooth across corners sharing a position and a smoothing bit: the corners split and
// welded back in the winding the normals take, which orders the vertices.
static void SmoothNormals3DS(Object3DS &o) {
  MeshBase &b = o.base;
  ReverseOrder(b.triVertices, b.triCount);
  b.unweldVtx();
  if (b.triCount) {
    // The smoothing bits ride in the material words, which setDuplicates can require to share a bit.
    b.include(VERTEX_MATERIAL);
    for (Int f = 0; f < o.faces; f++)
      if (Int t = o.triOfFace(UInt(f)); t >= 0) {
        UInt bits = o.smooth[size_t(f)];
        for (Int c = 0; c < 3; c++) std::memcpy(&b.material[t * 3 + c], &bits, 4);
      }
    b.setDuplicates(0, 3.5e-5f, 0.999f, true);
    b.exclude(VERTEX_MATERIAL);
  }
  b.setNormals();
  if (b.duplicate) {
    b.exclude(VERTEX_DUPLICATE);
    b.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
  }
  ReverseOrder(b.triVertices, b.triCount);
}

// The object's geometry with its normals: smooth across corners that share a position and a
// smoothing bit, flat elsewhere. The triangles are stored in reversed winding (Walk3DS::faces)
// and stay so. Positions and normals are then turned into the engine's axes if asked, while they
// are still in the cache (the normals as they are normalised, when nothing reads them before).
static void Finish3DS(Object3DS &o) {
  MeshBase &b = o.base;
  if (o.matrix.det() < 0) {  // mirrored: brought back so the faces keep pointing out
    Matrix mirrored = o.matrix, inverse = Matrix().identity(), undo;
    mirrored.x = -mirrored.x;
    o.matrix.inverseNonOrthogonal(inverse);
    inverse.mul(mirrored, undo);
    b.transform(undo);
    b.reverse();
  }
  if (o.smooth.empty()) {
    b.setNormals(true, o.engine_axes);
    if (o.engine_axes) ChangeHandedness(b.position, b.vertexCount);
  } else {
    SmoothNormals3DS(o);
    if (o.engine_axes) ChangeHandedness3DS(b);
  }
}

Bool Import3DS(const Str &name, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  materials.clear();
  part_materials.clear();
  File f;
  if (!f.read(name)) return false;
  Walk3DS w(f);
  w.materials = materials;
  w.want_materials = ImportWanted(materials);
  w.walk(w.size, 0);

  // Each node's object, the last of the node's name, and how the node moves it (the object's own
  // matrix undone, the pivot taken off); nodes naming none make nothing.
  struct Use3DS {
    Object3DS *object;
    Matrix moved;
  };
  std::vector<Use3DS> used;
  for (const Node3DS &node : w.nodes)
    for (Int i = Int(w.objects.size()) - 1; i >= 0 && mesh; i--)
      if (Object3DS &o = *w.objects[size_t(i)]; !Compare(o.name, node.name, true)) {  // an empty name has no text at all
        Matrix inverse = Matrix().identity(), moved;
        o.matrix.inverseNonOrthogonal(inverse);
        inverse.pos -= node.pivot;
        inverse.mul(o.matrix, moved);
        used.push_back({&o, moved});
        o.users++;
        o.moved_users += !Identity3DS(moved);
        break;
      }
  for (Int i = Int(w.objects.size()) - 1; i >= 0; i--) {
    Object3DS &o = *w.objects[size_t(i)];
    o.engine_axes = o.users && !o.moved_users;
    Finish3DS(o);
  }

  if (mesh) {
    // One part per object without material groups, else one per material present (-1 first).
    Int count = 0;
    for (const Use3DS &use : used) {
      const Object3DS *o = use.object;
      Int top = o->base.maxId();
      if (!o->base.triId) count++;
      for (Int id = -1; id <= top && o->base.triId; id++) count += o->base.hasId(id);
    }
    mesh->create(count);
    Bool want_parts = ImportWanted(part_materials);
    Int p = 0;
    for (const Use3DS &use : used) {
      Object3DS &o = *use.object;
      const Matrix &moved = use.moved;
      Bool last_user = !--o.users;
      auto add = [&](Int id) {
        MeshPart &part = mesh->parts[size_t(p++)];
        if (o.base.triId)
          o.base.copyId(part.base, id, 0xFFFFFFFF);
        else if (last_user)
          Swap(part.base, o.base);  // nothing reads the object after its last node
        else
          part.base.create(o.base, 0xFFFFFFFF);
        if (!o.engine_axes) {
          if (!Identity3DS(moved)) part.base.transform(moved);
          ChangeHandedness3DS(part.base);
        }
        part.setName(o.name);
        if (want_parts) part_materials.New() = id;
      };
      if (!o.base.triId) add(-1);
      for (Int id = -1, top = o.base.maxId(); id <= top && o.base.triId; id++)
        if (o.base.hasId(id)) add(id);
    }
    mesh->exclude(TRI_ID | QUAD_ID);
    mesh->setBox();
    mesh->excludeWhiteVtxColor();
  }
  Str folder = PathParent(name, 1);
  for (Int i = materials.elms() - 1; i >= 0; i--) materials[i]->fixPaths(folder);
  return true;
}
}  // namespace XN
