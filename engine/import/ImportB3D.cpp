#include "import/ImportB3D.h"

#include <algorithm>
#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "file/TexturePath.h"
#include "import/B3DModel.h"
#include "import/B3DParts.h"
#include "import/Import.h"
#include "import/ImportBytes.h"
#include "import/ImportSkinned.h"
#include "memory/Memc.h"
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

// The materials' texture names are resolved as ImportMaterial::fixPaths resolves them, each
// texture once however many brushes use it (a light map is often shared by all of them).
void CreateB3DMaterials(const B3DModel &model, const Str &name, Memp<ImportMaterial> materials) {
  Str folder = PathParent(name, 1);
  folder.tailSlash(true);
  std::vector<Str> files(model.textures.size());
  std::vector<Bool> resolved(model.textures.size(), false);
  auto file = [&](Int texture) -> const Str & {
    const size_t t = size_t(texture);
    if (!resolved[t]) {
      files[t] = model.textures[t].name;
      ResolveTexturePath(files[t], folder);
      resolved[t] = true;
    }
    return files[t];
  };
  for (const B3DBrush &brush : model.brushes) {
    ImportMaterial &m = materials.New();
    m.texts[IMPORT_NAME] = brush.name;
    m.cull = brush.cull;
    m.color = brush.color;
    m.specular = Vec(brush.shininess, brush.shininess, brush.shininess);
    m.ambient = brush.full_bright ? Vec(1, 1, 1) : Vec(0, 0, 0);
    if (!brush.textures.empty()) {
      m.texts[IMPORT_COLOR_MAP] = file(brush.textures[0]);
      if (brush.textures.size() >= 2) m.texts[IMPORT_LIGHT_MAP] = file(brush.textures[1]);
      if (model.textures[size_t(brush.textures[0])].alpha) {
        m.technique = 1;
        m.color.w = 0.9f;
      }
    }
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
    CreateB3DParts(model, built, renumber, *mesh, part_materials, ImportWanted(part_materials));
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
