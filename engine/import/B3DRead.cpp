/*
 * Decodes the chunk tree of a "BB3D" file into a B3DModel. ReadB3D walks the top chunks; each
 * chunk is read with the byte reader's end narrowed to it, so its reader can loop until nothing is
 * left, and nested nodes recurse the same way. The readers share one position and the stop flag.
 * Brushes keep only texture indexes valid at that moment, so a texture chunk has to come before
 * the brushes that use it.
 */
#include "import/B3DModel.h"
#include "import/ImportBytes.h"
#include "string/TextSearch.h"

namespace XN {
namespace {
constexpr UInt B3DTag(const char (&t)[5]) { return UInt(Byte(t[0])) | UInt(Byte(t[1])) << 8 | UInt(Byte(t[2])) << 16 | UInt(Byte(t[3])) << 24; }
constexpr Int B3DNodeDepth = 128;  // every level costs stack; real files nest a few dozen

struct B3DReader {
  ImportBytes &b;
  B3DModel &model;
  Bool stop = false;  // a chunk length went backwards or past its parent: nothing more is read

  // The next chunk's tag and the end of its data; false at the end of the current chunk.
  Bool chunk(UInt &tag, Long &chunk_end) {
    // Fewer than 8 bytes cannot hold a tag and a length; such a tail ends the chunk without
    // setting stop.
    if (stop || b.left() < 8) return false;
    tag = b.u32();
    Int length = b.i32();
    if (length < 0 || length > b.left()) {
      stop = true;
      return false;
    }
    chunk_end = b.pos + length;
    return true;
  }
  // The whole records of that size left in the chunk, passed over.
  B3DRecords records(Long size) {
    // size must be above 0. With 50 bytes left and a size of 12 this gives 4 records; inside skips
    // the 2 bytes over.
    B3DRecords r{b.data.get() + b.pos, Int(b.left() / size)};
    b.pos += r.count * size;
    return r;
  }
  // read over the chunk's data alone; then on after the chunk, whatever read left.
  template <typename Read> void inside(Long chunk_end, Read read) {
    Long parent_end = b.end;
    b.end = chunk_end;
    read();
    // A short read in this chunk must not stop the parent, which goes on with its next chunk. stop
    // is left alone, so a bad length ends every level.
    b.shortRead = false;
    b.end = parent_end;
    b.pos = chunk_end;
  }

  void textures();
  void brushes();
  void node(B3DNodes &list, const B3DNode *parent, Int depth);
  void mesh(B3DNode &node);
  void vertices(B3DMesh &mesh);
  void triangles(B3DMesh &mesh);
  void keys(B3DNode &node);
};

// The lower score is taken for the colour map. "lightmap" scores 10 + 2 + 1 + 1 = 14, as it also
// holds "light", "li" and "map"; "wall" scores 0.
Int B3DTextureKind(const Str8 &name) {
  return 10 * Contains(name, "lightmap") + 2 * Contains(name, "light") + Contains(name, "lm") + Contains(name, "li") + Contains(name, "map");
}
}  // namespace

void B3DReader::textures() {
  while (b.left() > 0) {
    B3DTexture t;
    t.name = b.text();
    UInt flags = b.u32();
    b.skip(24);  // blend, position, scale, rotation
    if (b.shortRead) return;
    t.alpha = flags & 2;
    t.second_uv = flags & 0x10000;
    t.kind = B3DTextureKind(t.name);
    model.textures.push_back(std::move(t));
  }
}

void B3DReader::brushes() {
  Int count = b.i32();
  if (b.shortRead || count < 0) return;
  while (b.left() > 0) {
    B3DBrush r;
    r.name = b.text();
    // Read into names first, since C++ leaves the order of argument evaluation open.
    Flt red = b.f32(), green = b.f32(), blue = b.f32();
    r.color = Vec4(red, green, blue, b.f32());
    r.shininess = b.f32();
    b.skip(4);  // blend
    Int fx = b.i32();
    // Checked before the loop so that a large count cannot run it past the data; Long keeps the
    // product from overflowing.
    if (!b.fits(Long(count) * 4)) return;
    // Indexes outside the texture list, -1 included, are dropped, so a place in textures is not a
    // slot number.
    for (Int i = 0; i < count; i++)
      if (Int id = b.i32(); UInt(id) < model.textures.size()) r.textures.push_back(id);
    if (r.textures.size() >= 2 && model.textures[size_t(r.textures[1])].kind < model.textures[size_t(r.textures[0])].kind)
      std::swap(r.textures[0], r.textures[1]);
    r.cull = !(fx & 16);
    r.full_bright = fx & 1;
    model.brushes.push_back(std::move(r));
  }
}

void B3DReader::node(B3DNodes &list, const B3DNode *parent, Int depth) {
  Str8 name = b.text();
  Vec pos = b.vec(), scale = b.vec();
  Flt w = b.f32(), x = b.f32(), y = b.f32(), z = b.f32();
  if (b.shortRead) return;
  // Each node is allocated on its own, so n and the children's parent pointers stay valid while
  // list grows.
  list.push_back(std::make_unique<B3DNode>());
  B3DNode &n = *list.back();
  n.name = name;
  n.parent = parent;
  Matrix3 axes(Quaternion(x, y, z, w));
  axes.scale(scale);
  n.local = Matrix(axes);
  n.local.pos = pos;
  if (parent)
    n.local.mul(parent->world, n.world);
  else
    n.world = n.local;
  UInt tag;
  Long end;
  while (chunk(tag, end)) inside(end, [&] {
      if (tag == B3DTag("MESH")) {
        mesh(n);
      } else if (tag == B3DTag("BONE")) {
        n.is_bone = true;
        n.weights.push_back(records(8));
      } else if (tag == B3DTag("KEYS")) {
        keys(n);
      } else if (tag == B3DTag("ANIM")) {
        B3DAnim a;
        a.flags = b.i32();
        a.frames = b.i32();
        a.fps = b.f32();
        if (!b.shortRead) n.anims.push_back(a);
      } else if (tag == B3DTag("NODE") && depth < B3DNodeDepth) {
        node(n.children, &n, depth + 1);
      }
    });
}

void B3DReader::mesh(B3DNode &node) {
  Int brush = b.i32();
  if (b.shortRead) return;
  B3DMesh &m = node.meshes.emplace_back();
  m.brush = brush;
  Bool vertices_read = false;  // a second vertex list is passed over
  UInt tag;
  Long end;
  while (chunk(tag, end)) inside(end, [&] {
      if (tag == B3DTag("VRTS") && !vertices_read) {
        vertices_read = true;
        vertices(m);
      } else if (tag == B3DTag("TRIS")) {
        triangles(m);
      }
    });
}

void B3DReader::vertices(B3DMesh &m) {
  Int flags = b.i32(), sets = b.i32(), size = b.i32();
  if (b.shortRead || sets < 0 || size < 0 || Long(sets) * size > b.left() / 4) return;
  Bool normals = flags & 1, colors = flags & 2;
  // With normals, no colours and two sets of 2 values, first_set is 24, set_bytes 8 and stride 40,
  // the sets lying at 24 and 32. The position's 12 bytes keep the stride above 0 for the division
  // in records.
  Long first_set = 12 + (normals ? 12 : 0) + (colors ? 16 : 0), set_bytes = Long(size) * 4;
  B3DVertices &v = m.vertices;
  v.stride = first_set + sets * set_bytes;
  v.records = records(v.stride);
  v.normal = normals ? 12 : -1;
  for (Int s = 0; s < sets && s < 2; s++) v.uv[s] = first_set + s * set_bytes;
  v.uv_values = size < 2 ? size : 2;
  m.has_normals = normals;
  m.uv_sets = sets < 8 ? sets : 8;
}

void B3DReader::triangles(B3DMesh &m) {
  B3DTris &t = m.groups.emplace_back();
  t.brush = b.i32();
  t.tris = records(12);
}

void B3DReader::keys(B3DNode &node) {
  Int flags = b.i32();
  if (b.shortRead) return;
  B3DKeys &k = node.keys.emplace_back();
  k.has_pos = flags & 1;
  k.has_scale = flags & 2;
  k.has_rot = flags & 4;
  // Flags 5 (position and rotation) give 32 bytes a key, so 100 bytes left make 3 keys. Counting
  // from the bytes present keeps the reads below inside the chunk.
  Long bytes = 4 + (k.has_pos ? 12 : 0) + (k.has_scale ? 12 : 0) + (k.has_rot ? 16 : 0);
  k.keys.resize(size_t(b.left() / bytes));
  for (B3DKey &key : k.keys) {
    key.frame = b.i32();
    if (k.has_pos) key.pos = b.vec();
    if (k.has_scale) b.skip(12);
    if (k.has_rot) {
      Flt w = b.f32(), x = b.f32(), y = b.f32();
      key.rot = Quaternion(x, y, b.f32(), w);
    }
  }
}

Bool ReadB3D(ImportBytes &b, B3DModel &model) {
  if (b.u32() != B3DTag("BB3D") || b.shortRead) return false;
  b.skip(8);  // the length (the chunks are read to the end of the file) and the version
  B3DReader reader{b, model};
  UInt tag;
  Long end;
  while (reader.chunk(tag, end)) reader.inside(end, [&] {
      if (tag == B3DTag("TEXS"))
        reader.textures();
      else if (tag == B3DTag("BRUS"))
        reader.brushes();
      else if (tag == B3DTag("NODE"))
        reader.node(model.roots, nullptr, 1);
    });
  // True also when a bad length ended the reading early.
  return true;
}
}  // namespace XN
