#include "import/ImportB3D.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "import/B3DModel.h"
#include "import/Import.h"
#include "import/ImportBytes.h"
#include "import/ImportSkinned.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr Int B3DMaxBones = 254;  // bone bytes hold the bone + 1, and 255 stands for none

// Gives every bone node its index in its mesh's bone list, depth first (the mesh takes the node's
// weights). A node's first mesh becomes the mesh of the node and of its children; without one
// the caller's stays. False when a mesh would get too many bones.
Bool SetB3DBones(B3DNodes &nodes, Byte parent_bone, B3DMesh *mesh) {
  for (auto &entry : nodes) {
    B3DNode &node = *entry;
    B3DMesh *current = node.meshes.empty() ? mesh : &node.meshes[0];
    node.bone = parent_bone;
    if (current && node.is_bone) {
      if (Int(current->bones.size()) >= B3DMaxBones) return false;
      node.bone = Byte(current->bones.size());
      current->bones.emplace_back(parent_bone, &node);
    }
    if (!SetB3DBones(node.children, node.bone, current)) return false;
  }
  return true;
}

// The first node's first mesh with bones, depth first.
const B3DMesh *FindB3DSkinMesh(const B3DNodes &nodes) {
  for (const auto &node : nodes) {
    if (!node->meshes.empty() && !node->meshes[0].bones.empty()) return &node->meshes[0];
    if (const B3DMesh *mesh = FindB3DSkinMesh(node->children)) return mesh;
  }
  return nullptr;
}

void CreateB3DSkeleton(const B3DMesh &mesh, Skeleton &skeleton) {
  skeleton.bones.setNum(Int(mesh.bones.size()));
  for (size_t k = 0; k < mesh.bones.size(); k++) {
    const auto &[parent, node] = mesh.bones[k];
    SkelBone &bone = skeleton.bones[Int(k)];
    bone.setName(node->name);
    bone.parent = parent;
    bone.pos = node->world.pos;
    bone.dir = node->world.y;
    bone.dir.normalize();
    bone.perp = -node->world.z;
    bone.perp.normalize();
  }
  skeleton.setBoneLengths();
}

// The keys of one bone: orientations from the node's last key list with rotations, positions
// from its first with positions, both relative to the parent bone. Returns the last frame.
Flt CreateB3DKeys(const B3DNode &node, Byte parent_bone, const Skeleton &skeleton, const SkelBone &bone, AnimKeys &keys) {
  const B3DKeys *rotations = nullptr, *positions = nullptr;
  for (const B3DKeys &k : node.keys) {
    if (k.has_rot) rotations = &k;
    if (k.has_pos && !positions) positions = &k;
  }
  Matrix3 parent_inverse = Matrix3().identity(), parent_axes = Matrix3().identity(), parent_bone_axes = Matrix3().identity();
  if (node.parent) {
    parent_axes = node.parent->world;
    parent_axes.inverseNonOrthogonal(parent_inverse);
    parent_axes.normalize();
  }
  Bool has_parent_bone = parent_bone < skeleton.bones.elms();
  if (has_parent_bone) parent_bone_axes = Matrix3(static_cast<const Orient &>(skeleton.bones[parent_bone]));
  Flt last = 0;
  if (rotations) {
    Matrix3 local_axes = node.local, local_inverse;
    local_axes.normalize();
    local_axes.inverse(local_inverse, true);
    keys.orns.setNum(Int(rotations->keys.size()));
    for (size_t i = 0; i < rotations->keys.size(); i++) {
      const B3DKey &key = rotations->keys[i];
      Matrix3 turn;
      local_inverse.mul(Matrix3(key.rot), turn);
      Orient o(bone.dir, bone.perp);
      if (node.parent) o.mul(parent_inverse, false);
      o.mul(turn, false);
      if (node.parent) o.mul(parent_axes, false);
      if (has_parent_bone) o.div(parent_bone_axes);
      keys.orns[Int(i)] = AnimKeys::Orn{Flt(key.frame), o};
      last = std::max(last, Flt(key.frame));
    }
  }
  if (positions) {
    keys.poss.setNum(Int(positions->keys.size()));
    for (size_t i = 0; i < positions->keys.size(); i++) {
      const B3DKey &key = positions->keys[i];
      Vec offset = key.pos - node.local.pos;
      if (node.parent) offset *= parent_axes;
      if (has_parent_bone) offset.div(parent_bone_axes, true);
      keys.poss[Int(i)] = AnimKeys::Pos{Flt(key.frame), offset};
      last = std::max(last, Flt(key.frame));
    }
  }
  keys.sort();
  return last;
}

void CreateB3DAnimation(const B3DMesh &mesh, const Skeleton &skeleton, ImportAnimation &out) {
  Animation &animation = out.animation;
  animation.bones.setNum(Int(mesh.bones.size()));
  Flt length = 0;
  for (size_t k = 0; k < mesh.bones.size(); k++) {
    const SkelBone &bone = skeleton.bones[Int(k)];
    AnimBone &track = animation.bones[Int(k)];
    track.set(bone.name);
    length = std::max(length, CreateB3DKeys(*mesh.bones[k].second, mesh.bones[k].first, skeleton, bone, track.keys));
  }
  const B3DAnim *timing = nullptr;
  for (const B3DNode *node = mesh.bones[0].second; node && !timing; node = node->parent)
    if (!node->anims.empty()) timing = &node->anims[0];
  if (timing) {
    length = std::max(length, Flt(timing->frames));
    out.fps = timing->fps > 0 ? timing->fps : 60;
    ImportFramesToSeconds(animation, length, out.fps);
  } else {
    animation.length = length;
  }
  animation.removeUnusedBones();
}

// The bone weights of a mesh's vertices (those of its bones in bone order, each bone's in file
// order; weights of missing vertices dropped), grouped by vertex: vertex v's from start[v] to
// start[v + 1].
struct B3DVertexSkin {
  std::unique_ptr<BoneWeight[]> weights;
  std::vector<Int> start;

  explicit B3DVertexSkin(const B3DMesh &mesh) : start(size_t(mesh.vertices.count()) + 2, 0) {
    const UInt vertices = UInt(mesh.vertices.count());
    auto each = [&](auto take) {
      for (size_t k = 0; k < mesh.bones.size(); k++)
        for (const B3DRecords &list : mesh.bones[k].second->weights)
          for (const Byte *p = list.data, *end = p + Long(list.count) * 8; p < end; p += 8)
            if (UInt v = ImportU32(p); v < vertices) take(v, BoneWeight{Int(k) + 1, ImportF32(p + 4)});
    };
    // Counted into start[v + 2], summed, then each vertex's filled from start[v + 1], which then
    // ends at the next vertex's start.
    each([&](UInt v, const BoneWeight &) { start[size_t(v) + 2]++; });
    for (size_t v = 2; v < start.size(); v++) start[v] += start[v - 1];
    weights.reset(new BoneWeight[size_t(start.back())]);
    each([&](UInt v, const BoneWeight &w) { weights[size_t(start[size_t(v) + 1]++)] = w; });
    start.pop_back();
  }
};

// Whether a part with two coordinate sets takes the second as its first: its group's brush's
// first texture uses the second set and the brush's second texture (if any) does not.
Bool B3DSwapsSets(const B3DModel &model, Int brush) {
  if (UInt(brush) >= model.brushes.size()) return false;
  const std::vector<Int> &textures = model.brushes[size_t(brush)].textures;
  if (textures.empty() || !model.textures[size_t(textures[0])].second_uv) return false;
  return textures.size() < 2 || !model.textures[size_t(textures[1])].second_uv;
}

// Whether a triangle's three vertex indexes name vertices of a mesh of that many.
Bool B3DTriFits(const VecI &t, Int vertices) { return std::max({UInt(t.x), UInt(t.y), UInt(t.z)}) < UInt(vertices); }

struct B3DPartMaker {
  const B3DModel &model;
  const Skeleton &skeleton;         // the bones as built, which the weights name
  const ImportBoneBytes &renumber;  // their bytes into the sorted skeleton's
  Mesh &mesh;
  Memp<Int> part_materials;
  Bool want_part_materials;

  void nodes(const B3DNodes &list) {
    for (const auto &node : list) {
      for (const B3DMesh &m : node->meshes)
        if (m.vertices.count()) {
          std::optional<B3DVertexSkin> skin;  // made for the first part
          for (const B3DTris &group : m.groups)
            if (group.tris.count) part(*node, m, group, skin);
        }
      nodes(node->children);
    }
  }

  // One part of the group's triangles (those naming vertices the mesh has) and the vertices
  // they use, in the mesh's order.
  void part(const B3DNode &node, const B3DMesh &m, const B3DTris &group, std::optional<B3DVertexSkin> &skin) {
    const B3DVertices &vertex = m.vertices;
    const Int vertices = vertex.count();
    MeshPart &p = mesh.parts.emplace_back();
    MeshBase &b = p.base;
    // The triangles are copied as they are while the vertices they use are marked in remap
    // (indexes beyond the vertices mark its spare last entry); only when some triangle names a
    // missing vertex are both made again, keeping the triangles that fit.
    b.create(0, 0, group.tris.count, 0, TRI_VERTICES);
    std::vector<Int> remap(size_t(vertices) + 1, 0);
    UInt largest = 0;
    for (Int i = 0; i < group.tris.count; i++) {
      VecI t = group.tri(i);
      b.triVertices[i] = t;
      largest = std::max({largest, UInt(t.x), UInt(t.y), UInt(t.z)});
      remap[std::min(UInt(t.x), UInt(vertices))] = remap[std::min(UInt(t.y), UInt(vertices))] = remap[std::min(UInt(t.z), UInt(vertices))] = 1;
    }
    if (largest >= UInt(vertices)) {
      std::fill(remap.begin(), remap.end(), 0);
      Int tris = 0;
      for (Int i = 0; i < group.tris.count; i++)
        if (VecI t = group.tri(i); B3DTriFits(t, vertices)) {
          remap[size_t(t.x)] = remap[size_t(t.y)] = remap[size_t(t.z)] = 1;
          tris++;
        }
      if (!tris) {
        mesh.parts.pop_back();
        return;
      }
      b.create(0, 0, tris, 0, TRI_VERTICES);
      Int t = 0;
      for (Int i = 0; i < group.tris.count; i++)
        if (VecI tri = group.tri(i); B3DTriFits(tri, vertices)) b.triVertices[t++] = tri;
    }
    // The marked vertices numbered in the mesh's order: remap[v] becomes vertex v's number in
    // the part (-1 unused), source[n] the mesh's vertex numbered n.
    std::vector<Int> source(remap.size());
    Int used = 0;
    for (Int v = 0; v < vertices; v++) {
      Int mark = remap[size_t(v)];
      remap[size_t(v)] = mark ? used : -1;
      source[size_t(used)] = v;
      used += mark;
    }
    if (used < vertices)
      for (Int i = 0; i < b.triCount; i++) {
        VecI &t = b.triVertices[i];
        t = VecI(remap[size_t(t.x)], remap[size_t(t.y)], remap[size_t(t.z)]);
      }

    Bool skinned = !m.bones.empty();
    UInt flag = VERTEX_POSITION | (m.has_normals ? UInt(VERTEX_NORMAL) : 0u) | (m.uv_sets >= 1 ? UInt(VERTEX_UV0) : 0u) |
                (m.uv_sets >= 2 ? UInt(VERTEX_UV1) : 0u) | (skinned ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u);
    p.setName(node.name);
    b.vertexCount = used;
    b.include(flag);
    vertexValues(node, vertex, source.data(), b);
    if (skinned) {
      if (!skin) skin.emplace(m);
      ImportWeightPacker packer(skeleton, &renumber);
      for (Int n = 0; n < used; n++) {
        const Int *start = &skin->start[size_t(source[size_t(n)])];
        packer.pack(skin->weights.get() + start[0], start[1] - start[0], b.bones[n], b.weights[n]);
      }
    }
    if (!b.normal) b.setNormals();
    if (b.uv0 && b.uv1 && B3DSwapsSets(model, group.brush)) std::swap(b.uv0, b.uv1);
    if (want_part_materials) part_materials.New() = UInt(group.brush) < model.brushes.size() ? group.brush : -1;
  }

  // The part's positions (placed by the node's world matrix), normals (turned by its axes) and
  // coordinate sets from the mesh's vertices source[0 .. b.vertexCount - 1], one pass over them.
  static void vertexValues(const B3DNode &node, const B3DVertices &vertex, const Int *source, MeshBase &b) {
    const Matrix world = node.world;
    Matrix3 turn = node.world;
    turn.normalize();
    const Bool plain_sets = vertex.uv_values == 2;  // the two coordinates read as they lie
    for (Int n = 0; n < b.vertexCount; n++) {
      const Int v = source[n];
      const Byte *record = vertex.at(v);
      Vec at = ImportVec(record);
      b.position[n] = world.x * at.x + world.y * at.y + world.z * at.z + world.pos;
      if (b.normal) {
        Vec dir = ImportVec(record + vertex.normal);
        b.normal[n] = turn.x * dir.x + turn.y * dir.y + turn.z * dir.z;
      }
      if (plain_sets) {
        if (b.uv0) b.uv0[n] = Vec2(ImportF32(record + vertex.uv[0]), ImportF32(record + vertex.uv[0] + 4));
        if (b.uv1) b.uv1[n] = Vec2(ImportF32(record + vertex.uv[1]), ImportF32(record + vertex.uv[1] + 4));
      } else {
        if (b.uv0) b.uv0[n] = vertex.coordinates(v, 0);
        if (b.uv1) b.uv1[n] = vertex.coordinates(v, 1);
      }
    }
  }
};

void CreateB3DMaterials(const B3DModel &model, const Str &name, Memp<ImportMaterial> materials) {
  Str folder = PathParent(name, 1);
  for (const B3DBrush &brush : model.brushes) {
    ImportMaterial &m = materials.New();
    m.texts[IMPORT_NAME] = brush.name;
    m.cull = brush.cull;
    m.color = brush.color;
    m.specular = Vec(brush.shininess, brush.shininess, brush.shininess);
    m.ambient = brush.full_bright ? Vec(1, 1, 1) : Vec(0, 0, 0);
    if (!brush.textures.empty()) {
      const B3DTexture &first = model.textures[size_t(brush.textures[0])];
      m.texts[IMPORT_COLOR_MAP] = first.name;
      if (brush.textures.size() >= 2) m.texts[IMPORT_LIGHT_MAP] = model.textures[size_t(brush.textures[1])].name;
      if (first.alpha) {
        m.technique = 1;
        m.color.w = 0.9f;
      }
    }
    m.fixPaths(folder);
  }
}
}  // namespace

Bool ImportB3D(const Str &name, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  ImportSkinnedClear(mesh, skeleton, animation, materials, part_materials);

  ImportBytes bytes;  // the model points into them
  B3DModel model;
  {
    File f;
    if (!f.read(name) || !bytes.read(f) || !ReadB3D(bytes, model)) return false;
  }
  if (!SetB3DBones(model.roots, SkelNoBone, nullptr)) return false;

  Skeleton built;
  const B3DMesh *skin_mesh = FindB3DSkinMesh(model.roots);
  if (skin_mesh) {
    CreateB3DSkeleton(*skin_mesh, built);
    if (animation) CreateB3DAnimation(*skin_mesh, built, *animation);
  }
  // The parts' weights are packed against the bones as built, their bytes then renumbered into
  // the sorted skeleton's.
  Skeleton sorted = built;
  Memc<Byte> old_to_new;
  sorted.sortBones(old_to_new);
  sorted.setBoneTypes();
  if (mesh) {
    const ImportBoneBytes renumber(old_to_new);
    B3DPartMaker maker{model, built, renumber, *mesh, part_materials, ImportWanted(part_materials)};
    maker.nodes(model.roots);
  }
  ImportSkeletonOut(sorted, mesh, skeleton, animation);
  if (mesh) {
    mesh->setBox();
    mesh->excludeWhiteVtxColor();
  }
  if (ImportWanted(materials)) CreateB3DMaterials(model, name, materials);
  return true;
}
}  // namespace XN
