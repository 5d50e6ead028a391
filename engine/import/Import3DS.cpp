#include "import/Import3DS.h"

#include <cstring>
#include <memory>
#include <vector>

#include "file/File.h"
#include "import/Import.h"
#include "math/Matrix.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"
#include "string/CharHelpers.h"
#include "string/Str8.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// One triangle object as read; the geometry is made from it when the walk is done.
struct Object3DS {
  Str8 name;
  Matrix matrix = Matrix().identity();
  std::vector<Vec> positions;
  std::vector<Vec2> uvs;
  std::vector<VecI> tris;
  std::vector<Int> tri_of_face;  // per face of the file, its triangle, -1 for a dropped face
  std::vector<Int> ids;          // per triangle its material, empty while no face has a group
  std::vector<UInt> smooth;      // per face of the file its smoothing bits
  Bool faces_read = false;
  MeshBase base;
};
struct Node3DS {
  Str8 name;
  Vec pivot = Vec(0, 0, 0);
};

// The whole file and the walk over it.
struct Walk3DS {
  std::vector<Byte> bytes;
  Long pos = 0;
  Bool stop = false;  // a short read: nothing more is read
  std::vector<std::unique_ptr<Object3DS>> objects;
  std::vector<Node3DS> nodes;
  Str8 object_name;
  UInt map_kind = 0;
  Memp<ImportMaterial> materials;
  Bool want_materials = false;

  // Little-endian fields; a field that does not fit before end is a short read.
  Bool fits(Long n, Long end) {
    if (n < 0 || pos + n > end) stop = true;
    return !stop;
  }
  UInt u16() {
    UInt v = UInt(bytes[size_t(pos)]) | UInt(bytes[size_t(pos + 1)]) << 8;
    pos += 2;
    return v;
  }
  UInt u32() {
    UInt v = u16();
    return v | u16() << 16;
  }
  Flt f32() {
    UInt u = u32();
    Flt f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  Vec vec() {
    Flt x = f32(), y = f32();
    return Vec(x, y, f32());
  }
  // A 0-terminated text ending before end (cut there when it has no terminator).
  Str8 text(Long end) {
    Str8 s;
    while (pos < end && bytes[size_t(pos)]) s += Char8(bytes[size_t(pos++)]);
    if (pos < end) pos++;
    return s;
  }
  Object3DS *last() { return objects.empty() ? nullptr : objects.back().get(); }
  ImportMaterial *lastMaterial() { return materials.elms() ? materials[materials.elms() - 1] : nullptr; }

  void walk(Long end, Int depth);
  void chunk(UInt id, Long end, Int depth);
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

// Deeper chunks than this are passed over: every level costs stack, and real files nest a few.
constexpr Int Depth3DS = 32;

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
      if (!o || !o->positions.empty() || !fits(2, end)) return;
      UInt count = u16();
      if (!fits(Long(count) * 12, end)) return;
      o->positions.resize(count);
      for (Vec &p : o->positions) p = vec();
      return;
    }
    case 0x4120: {
      if (!o || !fits(2, end)) return;
      UInt count = u16();
      if (!fits(Long(count) * 8, end)) return;
      if (o->faces_read) {
        pos += Long(count) * 8;
      } else {
        o->faces_read = true;
        o->tri_of_face.assign(count, -1);
        UInt vertices = UInt(o->positions.size());
        for (UInt f = 0; f < count; f++) {
          UInt a = u16(), b = u16(), c = u16();
          u16();  // the edge flags
          if (a < vertices && b < vertices && c < vertices) {
            o->tri_of_face[f] = Int(o->tris.size());
            o->tris.push_back(VecI(Int(a), Int(b), Int(c)));
          }
        }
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
      for (UInt i = 0; i < count; i++) {
        UInt face = u16();
        if (face >= o->tri_of_face.size() || o->tri_of_face[face] < 0) continue;
        if (o->ids.empty()) o->ids.assign(o->tris.size(), -1);
        o->ids[size_t(o->tri_of_face[face])] = index;
      }
      return;
    }
    case 0x4140: {
      if (!o || !o->uvs.empty() || !fits(2, end)) return;
      UInt count = u16();
      if (count != o->positions.size() || !fits(Long(count) * 8, end)) return;
      o->uvs.resize(count);
      for (Vec2 &uv : o->uvs) {
        Flt u = f32();
        uv = Vec2(u, f32());
      }
      return;
    }
    case 0x4150: {
      if (!o || !o->smooth.empty() || !fits(Long(o->tri_of_face.size()) * 4, end)) return;
      o->smooth.resize(o->tri_of_face.size());
      for (UInt &s : o->smooth) s = u32();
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
      Byte r = bytes[size_t(pos)], g = bytes[size_t(pos + 1)], b = bytes[size_t(pos + 2)];
      pos += 3;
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

// The object's geometry with its normals: smooth across corners that share a position and a
// smoothing bit, flat elsewhere.
static void Finish3DS(Object3DS &o) {
  MeshBase &b = o.base;
  UInt flag = VERTEX_POSITION | (o.uvs.empty() ? 0u : UInt(VERTEX_UV0)) | (o.ids.empty() ? 0u : UInt(TRI_ID));
  b.create(Int(o.positions.size()), 0, Int(o.tris.size()), 0, flag);
  for (Int v = 0; v < b.vertexCount; v++) {
    b.position[v] = o.positions[size_t(v)];
    if (b.uv0) b.uv0[v] = o.uvs[size_t(v)];
  }
  for (Int t = 0; t < b.triCount; t++) {
    b.triVertices[t] = o.tris[size_t(t)];
    if (b.triId) b.triId[t] = o.ids[size_t(t)];
  }
  if (o.matrix.det() < 0) {  // mirrored: brought back so the faces keep pointing out
    Matrix mirrored = o.matrix, inverse = Matrix().identity(), undo;
    mirrored.x = -mirrored.x;
    o.matrix.inverseNonOrthogonal(inverse);
    inverse.mul(mirrored, undo);
    b.transform(undo);
    b.reverse();
  }
  Bool smooth = !o.smooth.empty();
  if (smooth) {
    b.unweldVtx();
    if (b.triCount) {
      // The smoothing bits ride in the material words, which setDuplicates can require to share a bit.
      b.include(VERTEX_MATERIAL);
      for (Int f = 0; f < Int(o.tri_of_face.size()); f++)
        if (Int t = o.tri_of_face[size_t(f)]; t >= 0) {
          UInt bits = o.smooth[size_t(f)];
          for (Int c = 0; c < 3; c++) std::memcpy(&b.material[t * 3 + c], &bits, 4);
        }
      b.setDuplicates(0, 3.5e-5f, 0.999f, true);
      b.exclude(VERTEX_MATERIAL);
    }
  }
  b.setNormals();
  if (b.duplicate) {
    b.exclude(VERTEX_DUPLICATE);
    b.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
  }
}

Bool Import3DS(const Str &name, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  materials.clear();
  part_materials.clear();
  File f;
  if (!f.read(name)) return false;
  Walk3DS w;
  w.bytes.resize(size_t(f.left()));
  for (size_t done = 0; done < w.bytes.size();) {
    Int n = f.getBytes(w.bytes.data() + done, Int(std::min<size_t>(w.bytes.size() - done, size_t(1) << 30)));
    if (n <= 0) {
      w.bytes.resize(done);
      break;
    }
    done += size_t(n);
  }
  w.materials = materials;
  w.want_materials = ImportWanted(materials);
  w.walk(Long(w.bytes.size()), 0);

  for (Int i = Int(w.objects.size()) - 1; i >= 0; i--) Finish3DS(*w.objects[size_t(i)]);

  if (mesh) {
    // Each node's object, the last of the node's name; nodes naming none make nothing.
    std::vector<std::pair<const Node3DS *, const Object3DS *>> used;
    for (const Node3DS &node : w.nodes)
      for (Int i = Int(w.objects.size()) - 1; i >= 0; i--)
        if (!Compare(w.objects[size_t(i)]->name, node.name, true)) {  // an empty name has no text at all
          used.emplace_back(&node, w.objects[size_t(i)].get());
          break;
        }
    // One part per object without material groups, else one per material present (-1 first).
    Int count = 0;
    for (const auto &[node, o] : used) {
      Int top = o->base.maxId();
      if (!o->base.triId) count++;
      for (Int id = -1; id <= top && o->base.triId; id++) count += o->base.hasId(id);
    }
    mesh->create(count);
    Bool want_parts = ImportWanted(part_materials);
    Int p = 0;
    for (const auto &entry : used) {
      const auto &node = entry.first;
      const auto &o = entry.second;  // a plain name: the lambda below captures it
      Matrix inverse = Matrix().identity(), moved;
      o->matrix.inverseNonOrthogonal(inverse);
      inverse.pos -= node->pivot;
      inverse.mul(o->matrix, moved);
      auto add = [&](Int id) {
        MeshPart &part = mesh->parts[size_t(p++)];
        if (o->base.triId)
          o->base.copyId(part.base, id, 0xFFFFFFFF);
        else
          part.base.create(o->base, 0xFFFFFFFF);
        part.base.transform(moved);
        part.setName(o->name);
        if (want_parts) part_materials.New() = id;
      };
      if (!o->base.triId) add(-1);
      for (Int id = -1, top = o->base.maxId(); id <= top && o->base.triId; id++)
        if (o->base.hasId(id)) add(id);
    }
    mesh->exclude(TRI_ID | QUAD_ID);
    mesh->mirrorXSwapYZ();
    mesh->texScale(Vec2(1, -1), 0);
    mesh->setBox();
    mesh->excludeWhiteVtxColor();
  }
  Str folder = PathParent(name, 1);
  for (Int i = materials.elms() - 1; i >= 0; i--) materials[i]->fixPaths(folder);
  return true;
}
}  // namespace XN
