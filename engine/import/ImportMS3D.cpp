#include "import/ImportMS3D.h"

#include <immintrin.h>

#include <algorithm>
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
// that it compares a third as many; each new corner is written straight into the part's vertex
// arrays. The model vertices the group uses are its places (numbered in the order of first use).
// While a corner's vertex list is walked it is also matched as the weld matches the vertices of
// a place with no other place near: with the last earlier corner of its vertex, itself matched to
// none, whose normal and coordinates match (a vertex's corners share its position, bones and
// weights); the match goes into the part's duplicate map.
struct MS3DCorners {
  struct Corner {  // one record, so a vertex's chain is read a record at a time
    Flt values[5];  // the normal's x, y and z, then the coordinates' s and t: compared four at once
    Int next;       // the corner before it of the same vertex
    Int match;      // the corner it welds to, or itself

    Vec normal() const { return Vec(values[0], values[1], values[2]); }
  };
  std::vector<Int> head;     // per model vertex, its last corner (-1 for none)
  std::vector<Int> touched;  // the model vertices used, in the order of first use
  std::unique_ptr<Corner[]> list;  // per corner (left unset until it is made: no fill)
  std::unique_ptr<Int[]> place;    // per corner, its model vertex as its entry in touched
  size_t room = 0;                 // the corners list and place hold
  Int made = 0;              // the corners written

  explicit MS3DCorners(size_t vertices) : head(vertices, -1) {}
  // A group of at most corners corners.
  void start(size_t corners) {
    for (Int v : touched) head[size_t(v)] = -1;
    touched.clear();
    if (corners > room) {
      list.reset(new Corner[corners]);
      place.reset(new Int[corners]);
      room = corners;
    }
    made = 0;
  }
  // Whether corner c (k) welds to a corner of its vertex with normal n and coordinates uv: it
  // welds to no other, and its values match. The tests joined without branches: which of them
  // fail follows no pattern.
  static Bool Welds(Int c, const Corner &k, const Vec &n, const Vec2 &uv) {
    return (k.match == c) & VertexMatch::DirectionsMatch(n, k.normal(), MS3DWeldNormalCos) & VertexMatch::ValuesNear(uv.x, k.values[3]) &
           VertexMatch::ValuesNear(uv.y, k.values[4]);
  }
  // The corner of model vertex v (position at; bones and weights, the skin of every model vertex,
  // when b has them) with normal and uv: an earlier one, or a new one written into b (made with
  // room for every corner).
  Int corner(MeshBase &b, Int v, const Vec &at, const VecB4 *bones, const VecB4 *weights, const Vec &normal, const Vec2 &uv) {
    Int &h = head[size_t(v)], match = -1;
    if (Dot(normal, normal) >= MS3DWeldNormalCos) {
      // The first four values in one comparison (equal as floats: -0 equals 0, NaN nothing).
      const __m128 key = _mm_setr_ps(normal.x, normal.y, normal.z, uv.x);
      for (Int c = h; c >= 0;) {
        const Corner &k = list[size_t(c)];
        if ((_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(k.values), key)) == 15) & (k.values[4] == uv.y)) return c;
        match = (match < 0) & Welds(c, k, normal, uv) ? c : match;
        c = k.next;
      }
    } else {
      for (Int c = h; c >= 0 && match < 0; c = list[size_t(c)].next)
        if (Welds(c, list[size_t(c)], normal, uv)) match = c;
    }
    const Int c = made++;
    if (h < 0) touched.push_back(v);
    place[size_t(c)] = h < 0 ? Int(touched.size()) - 1 : place[size_t(h)];
    list[size_t(c)] = Corner{{normal.x, normal.y, normal.z, uv.x, uv.y}, h, match < 0 ? c : match};
    b.position[c] = at;
    b.normal[c] = normal;
    b.uv0[c] = uv;
    b.duplicate[c] = match < 0 ? c : match;
    if (bones) {
      b.bones[c] = bones[v];
      b.weights[c] = weights[v];
    }
    h = c;
    return c;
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
  std::vector<Vec> place_at;
  for (const MS3D::MS3DGroup &group : model.groups) {
    if (want_materials) part_materials.New() = Byte(group.material) < model.materials.size() ? Int(Byte(group.material)) : -1;
    MeshPart &part = mesh.parts.emplace_back();
    part.setName(group.name);
    if (group.triangles.empty()) continue;
    MeshBase &b = part.base;
    const Int most = Int(group.triangles.size());
    b.create(most * 3, 0, most, 0, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0 | VERTEX_DUPLICATE | (joints ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u));
    corners.start(size_t(most) * 3);
    Int faces = 0;
    for (UInt t : group.triangles) {
      if (t >= list.size()) continue;
      const UInt v[3] = {list.vertex(t, 0), list.vertex(t, 1), list.vertex(t, 2)};
      if (v[0] >= vertices || v[1] >= vertices || v[2] >= vertices) continue;
      Int c[3];
      for (Int k = 0; k < 3; k++) c[k] = corners.corner(b, Int(v[k]), model.vertices[v[k]].pos, bones, weights, list.normal(t, k), list.uv(t, k));
      b.triVertices[faces++] = VecI(c[0], c[1], c[2]);
    }
    if (!faces) {
      b.del();
      continue;
    }
    ShrinkMesh(b, corners.made, faces);
    place_at.resize(corners.touched.size());
    for (size_t p = 0; p < place_at.size(); p++) place_at[p] = model.vertices[size_t(corners.touched[p])].pos;
    b.setDuplicatesPlacesMatched(corners.place.get(), place_at.data(), Int(place_at.size()), VERTEX_ALL, MS3DWeldPosEps, MS3DWeldNormalCos).weldDuplicates(true);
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
