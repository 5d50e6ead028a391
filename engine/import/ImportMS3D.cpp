#include "import/ImportMS3D.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "animation/Skeleton.h"
#include "import/Import.h"
#include "import/ImportSkinned.h"
#include "import/MS3DModel.h"
#include "import/RemoveNubBones.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "mesh/MeshShrink.h"
#include "mesh/MeshVertexMatch.h"
#include "platform/PathSplit.h"

namespace XN {
using MS3D::msModel;
using MS3D::MS3DJoint;
using MS3D::MS3DMatrix;
using MS3D::MS3DVertex;

namespace {
constexpr Int MS3DMaxJoints = 254;  // bone bytes hold the bone + 1, and 255 stands for none

void CreateMS3DMaterials(const msModel &model, const Str &name, Memp<ImportMaterial> materials) {
  Str folder = PathParent(name, 1);
  for (const MS3D::MS3DMaterial &source : model.materials) {
    ImportMaterial &m = materials.New();
    m.texts[IMPORT_NAME] = source.name;
    m.color = Vec4(source.diffuse.x, source.diffuse.y, source.diffuse.z, source.transparency);
    m.specular = Vec(source.specular.x, source.specular.y, source.specular.z);
    m.ambient = Vec(source.emissive.x, source.emissive.y, source.emissive.z);
    m.texts[IMPORT_COLOR_MAP] = source.texture;
    m.texts[IMPORT_ALPHA_MAP] = source.alpha_map;
    m.fixPaths(folder);
  }
}

// The key orientation of a joint whose local frame (in its parent's frame) is l: its x and y
// axes; under a parent, written in the parent bone's axes (the bone's dir is the joint's x, its
// up the joint's y, its right the joint's -z).
Orient MS3DKeyOrient(const MS3DMatrix &l, Bool has_parent) {
  Vec x = l.column(0), y = l.column(1);
  if (has_parent) {
    x = Vec(-x.z, x.y, x.x);
    y = Vec(-y.z, y.y, y.x);
  }
  return Orient(x, y);
}

// One bone per joint (in joint order), and the animation's keys when one is wanted.
void CreateMS3DSkeleton(Skeleton &skeleton, const msModel &model, Int joints, ImportAnimation *animation) {
  skeleton.bones.setNum(joints);
  for (Int i = 0; i < joints; i++) {
    const MS3DJoint &joint = model.joints[size_t(i)];
    SkelBone &bone = skeleton.bones[i];
    bone.setName(joint.name);
    bone.parent = UInt(joint.parent) < UInt(joints) ? Byte(joint.parent) : SkelNoBone;
    bone.dir = joint.absolute.column(0);
    bone.perp = joint.absolute.column(1);
    bone.pos = joint.absolute.column(3);
  }
  skeleton.setBoneLengths();
  if (!animation) return;
  Animation &anim = animation->animation;
  animation->fps = model.fps;
  anim.bones.setNum(joints);
  for (Int i = 0; i < joints; i++) {
    const MS3DJoint &joint = model.joints[size_t(i)];
    AnimBone &track = anim.bones[i];
    track.set(skeleton.bones[i].name);
    Bool has_parent = joint.parent >= 0;
    track.keys.orns.setNum(Int(joint.rotation_keys.size()));
    for (Int k = 0; k < track.keys.orns.elms(); k++) {
      const MS3D::MS3DKey &key = joint.rotation_keys[size_t(k)];
      // The key's rotation is that of its Euler angles, as the rest pose's.
      MS3DMatrix local = joint.relative * MS3DMatrix::Rotation(key.value, Vec(0, 0, 0));
      track.keys.orns[k] = AnimKeys::Orn{key.time, MS3DKeyOrient(local, has_parent)};
    }
    track.keys.poss.setNum(Int(joint.position_keys.size()));
    for (Int k = 0; k < track.keys.poss.elms(); k++) {
      const MS3D::MS3DKey &key = joint.position_keys[size_t(k)];
      Vec offset = joint.relative.turn(key.value);
      if (has_parent) {
        offset = model.joints[size_t(joint.parent)].absolute.turn(offset);
        offset.div(Matrix3(static_cast<const Orient &>(skeleton.bones[joint.parent])), true);
      }
      track.keys.poss[k] = AnimKeys::Pos{key.time, offset};
    }
    track.keys.sort();
  }
  ImportFramesToSeconds(anim, Flt(model.total_frames), model.fps);
  anim.removeUnusedBones();
}

// The bone indexes and weights of a vertex: its bone id fully, or with stored weights its four
// ids by (w1, w2, w3, 100 - w1 - w2 - w3) percent; ids outside the joints are dropped.
void SetMS3DVertexSkin(VecB4 &bones, VecB4 &weights, const MS3DVertex &v, Int joints, ImportWeightPacker &packer) {
  const SByte ids[4] = {v.bone, v.extra_bones[0], v.extra_bones[1], v.extra_bones[2]};
  Int percent[4] = {100, 0, 0, 0};
  if (v.weights[0] || v.weights[1] || v.weights[2]) percent[0] = v.weights[0], percent[1] = v.weights[1], percent[2] = v.weights[2],
                                                    percent[3] = 100 - v.weights[0] - v.weights[1] - v.weights[2];
  BoneWeight list[4];
  Int n = 0;
  for (Int i = 0; i < 4; i++)
    if (percent[i] > 0 && ids[i] >= 0 && ids[i] < joints) list[n++] = BoneWeight{ids[i] + 1, Flt(percent[i]) * 0.01f};
  packer.pack(list, n, bones, weights);
}

// The weld's tolerances: positions (and coordinates, VertexMatch's own) and normals.
constexpr Flt MS3DWeldPosEps = 3.5e-5f, MS3DWeldNormalCos = 0.999f;

// The corners of a group's triangles, those equal in vertex, normal and coordinates made one
// where the weld would merge them anyway (its normal test needs normals near unit length), so
// that it compares a third as many. The model vertices the group uses are its places (numbered in
// the order of first use). While a corner's vertex list is walked it is also matched as the weld
// matches the vertices of a place with no other place near: with the last earlier corner of its
// vertex, itself matched to none, whose normal and coordinates match (a vertex's corners share
// its position, bones and weights). Made in two passes: number gives each triangle corner its
// corner (its walk reads and writes only the small corner records and each vertex's last one),
// then write copies the corners into the part's vertex arrays in order.
struct MS3DCorners {
  struct Corner {  // one record, so a vertex's chain is read a record at a time
    Flt values[5];  // the normal's x, y and z, then the coordinates' s and t: compared four at once
    Int next;       // the corner before it of the same vertex (-1 for the vertex's first)
    Int match;      // the corner it welds to, or itself
    Int vertex;     // its model vertex

    Vec normal() const { return Vec(values[0], values[1], values[2]); }
  };
  std::vector<Int> head;           // per model vertex, its last corner (-1 for none)
  std::unique_ptr<Corner[]> list;  // per corner (left unset until it is made: no fill)
  std::unique_ptr<Int[]> place;    // per corner, its place (made by write)
  std::unique_ptr<Vec[]> place_at; // per place, its position (made by write)
  size_t room = 0;                 // the corners list, place and place_at hold
  Int made = 0, places = 0;        // the corners made, the places written

  explicit MS3DCorners(size_t vertices) : head(vertices, -1) {}
  // A group of at most corners corners.
  void start(size_t corners) {
    if (corners > room) {
      list.reset(new Corner[corners]);
      place.reset(new Int[corners]);
      place_at.reset(new Vec[corners]);
      room = corners;
    }
    made = 0;
  }
  // The first pass: the corners of the triangles of a group (at most as many as start was given)
  // that name triangles of list and vertices below vertices, each triangle's three corner
  // numbers into faces; returns how many triangles it gave.
  Int number(const MS3D::MS3DTriangles &list, const std::vector<UInt> &triangles, UInt vertices, VecI *faces) {
    // Locals, so that the records written are not taken for changes of them.
    Corner *const records = this->list.get();
    Int *const last = head.data();
    Int n = 0, tris = 0;
    for (UInt t : triangles) {
      if (t >= list.size()) continue;
      const UInt v[3] = {list.vertex(t, 0), list.vertex(t, 1), list.vertex(t, 2)};
      if (v[0] >= vertices || v[1] >= vertices || v[2] >= vertices) continue;
      Int *const out = &faces[tris++].x;
      for (Int k = 0; k < 3; k++) {
        const Vec2 uv = list.uv(t, k);
        Int &h = last[v[k]], match = -1, c = h;
        for (; c >= 0; c = records[c].next) {
          const Corner &r = records[c];
          // Corners whose coordinates are apart (a difference above the weld's tolerance, the same
          // for coordinates as for positions, rules out both the weld and equality) are passed
          // over at once, and most corners of a vertex differ there: the normal is read only for
          // the others. A difference that is not a number (equal infinities give one) is looked
          // at closer.
          if ((std::fabs(uv.x - r.values[3]) > MS3DWeldPosEps) | (std::fabs(uv.y - r.values[4]) > MS3DWeldPosEps)) continue;
          const Bool near_s = VertexMatch::ValuesNear(uv.x, r.values[3]), near_t = VertexMatch::ValuesNear(uv.y, r.values[4]);
          const Vec normal = list.normal(t, k);
          const Bool unit = Dot(normal, normal) >= MS3DWeldNormalCos;
          // The first four values in one comparison (equal as floats: -0 equals 0, NaN nothing).
          const __m128 key = _mm_setr_ps(normal.x, normal.y, normal.z, uv.x);
          if (unit & (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(r.values), key)) == 15) & (r.values[4] == uv.y)) break;
          if ((match < 0) & (r.match == c) & near_s & near_t & VertexMatch::DirectionsMatch(normal, r.normal(), MS3DWeldNormalCos)) {
            match = c;
            if (!unit) {
              c = -1;
              break;
            }
          }
        }
        if (c < 0) {
          c = n++;
          const Vec normal = list.normal(t, k);
          records[c] = Corner{{normal.x, normal.y, normal.z, uv.x, uv.y}, h, match < 0 ? c : match, Int(v[k])};
          h = c;
        }
        out[k] = c;
      }
    }
    made = n;
    return tris;
  }
  // The corners made into b's vertex arrays (room for them), the bones and weights from those of
  // every model vertex when b has them, their matches into b's duplicate map; each corner's
  // place into place, each place's position into place_at, and the vertices' lists emptied for
  // the next group. A vertex's first corner starts its place: the places come in the order of
  // first use.
  void write(MeshBase &b, const std::vector<MS3DVertex> &vertices, const VecB4 *bones, const VecB4 *weights) {
    // Locals, so that the stores are not taken for changes of what they are read from.
    const Corner *k = list.get();
    const MS3DVertex *from = vertices.data();
    Vec *position = b.position, *normal = b.normal, *at = place_at.get();
    Vec2 *uv = b.uv0;
    Int *duplicate = b.duplicate, *own = place.get(), *last = head.data();
    const Int n = made;
    Int p = 0;
    for (Int c = 0; c < n; c++, k++) {
      const Vec pos = from[k->vertex].pos;
      position[c] = pos;
      normal[c] = k->normal();
      uv[c] = Vec2(k->values[3], k->values[4]);
      duplicate[c] = k->match;
      const Int first = k->next < 0, o = first ? p : own[k->next];
      own[c] = o;
      at[o] = pos;
      p += first;
      last[k->vertex] = -1;
    }
    places = p;
    if (bones)
      for (Int c = 0; c < n; c++) {
        const Int v = list[size_t(c)].vertex;
        b.bones[c] = bones[v];
        b.weights[c] = weights[v];
      }
  }
};

// Whether two vertices name the same bone ids and weights (then their skins are the same).
Bool SameMS3DBones(const MS3DVertex &a, const MS3DVertex &b) {
  return a.bone == b.bone && !std::memcmp(a.extra_bones, b.extra_bones, sizeof(a.extra_bones)) && !std::memcmp(a.weights, b.weights, sizeof(a.weights));
}

// The packed bone bytes and weights of every model vertex (none without joints): packed against
// skeleton as built, then its bones sorted and the bytes renumbered to match. A vertex naming the
// bones and weights of the one before it (neighbours mostly do) takes its bytes.
struct MS3DSkin {
  std::vector<VecB4> bones, weights;

  MS3DSkin(const msModel &model, Int joints, Skeleton &skeleton) {
    if (joints) {
      bones.resize(model.vertices.size());
      weights.resize(model.vertices.size());
      ImportWeightPacker packer(skeleton);
      for (size_t v = 0; v < model.vertices.size(); v++)
        if (v && SameMS3DBones(model.vertices[v], model.vertices[v - 1])) {
          bones[v] = bones[v - 1];
          weights[v] = weights[v - 1];
        } else {
          SetMS3DVertexSkin(bones[v], weights[v], model.vertices[v], joints, packer);
        }
    }
    Memc<Byte> old_to_new;
    skeleton.sortBones(old_to_new);
    const ImportBoneBytes renumber(old_to_new);
    for (VecB4 &b : bones) renumber.apply(b);
  }
};

// One part per group: every triangle it names (that names vertices the model has) with a
// vertex per corner, then welded. The part is made for three vertices a triangle and cut to those
// it got.
void CreateMS3DParts(Mesh &mesh, const msModel &model, Int joints, const MS3DSkin &skin, Memp<Int> part_materials) {
  const UInt vertices = UInt(model.vertices.size());
  const MS3D::MS3DTriangles &list = model.triangles;
  Bool want_materials = ImportWanted(part_materials);
  const VecB4 *bones = joints ? skin.bones.data() : nullptr, *weights = joints ? skin.weights.data() : nullptr;
  MS3DCorners corners(model.vertices.size());
  for (const MS3D::MS3DGroup &group : model.groups) {
    if (want_materials) part_materials.New() = Byte(group.material) < model.materials.size() ? Int(Byte(group.material)) : -1;
    MeshPart &part = mesh.parts.emplace_back();
    part.setName(group.name);
    if (group.triangles.empty()) continue;
    MeshBase &b = part.base;
    const Int most = Int(group.triangles.size());
    b.create(most * 3, 0, most, 0, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0 | VERTEX_DUPLICATE | (joints ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u));
    corners.start(size_t(most) * 3);
    const Int faces = corners.number(list, group.triangles, vertices, b.triVertices);
    if (!faces) {
      b.del();
      continue;
    }
    corners.write(b, model.vertices, bones, weights);
    ShrinkMesh(b, corners.made, faces);
    b.setDuplicatesPlacesMatched(corners.place.get(), corners.place_at.get(), corners.places, VERTEX_ALL, MS3DWeldPosEps, MS3DWeldNormalCos).weldDuplicates(true);
  }
}
}  // namespace

Bool ImportMS3D(const Str &name, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  ImportSkinnedClear(mesh, skeleton, animation, materials, part_materials);

  msModel model;
  if (!model.load(name) || Int(model.joints.size()) > MS3DMaxJoints || !model.setupJoints()) return false;
  const Int joints = Int(model.joints.size());
  if (ImportWanted(materials)) CreateMS3DMaterials(model, name, materials);

  Skeleton built;
  CreateMS3DSkeleton(built, model, joints, animation);
  const MS3DSkin skin(model, mesh ? joints : 0, built);
  if (mesh) {
    CreateMS3DParts(*mesh, model, joints, skin, part_materials);
    mesh->setBox();
  }
  Animation *tracks = animation ? &animation->animation : nullptr;
  RemoveNubBones(mesh, built, Memp<Animation *>(tracks));
  // Into the engine's space before the bones are classified: their sides follow x.
  built.mirrorX();
  built.setBoneTypes();
  if (mesh) {
    mesh->excludeWhiteVtxColor();
    mesh->mirrorX();
  }
  if (tracks) tracks->mirrorX();
  ImportSkeletonOut(built, mesh, skeleton, animation);
  return true;
}
}  // namespace XN
