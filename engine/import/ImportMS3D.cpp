#include "import/ImportMS3D.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "animation/Skeleton.h"
#include "import/Import.h"
#include "import/ImportBytes.h"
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
// then write copies the corners into the part's vertex arrays in order. Each pass is a function
// of its own that keeps what it reads and writes in registers.
struct MS3DCorners {
  using Record = MS3D::MS3DTriangles;
  struct Corner {  // one record, so a vertex's chain is read a record at a time
    Flt values[5];  // the coordinates t and s, then the normal's x, y and z (s and the normal compared four at once)
    Int next;       // the corner before it of the same vertex (-1 for the vertex's first)
    Int match;      // the corner it welds to, or itself
    Int vertex;     // its model vertex

    Vec normal() const { return Vec(values[2], values[3], values[4]); }
  };
  std::vector<Int> head;           // per model vertex, its last corner (-1 for none)
  std::unique_ptr<Corner[]> list;  // per corner (left unset until it is made: no fill)
  std::unique_ptr<Int[]> place;    // per corner, its place (made by write)
  std::unique_ptr<Vec[]> place_at; // per place, its position (made by write), and one more
  size_t room = 0;                 // the corners list and place hold
  Int made = 0, places = 0;        // the corners made, the places written

  explicit MS3DCorners(size_t vertices) : head(vertices, -1) {}
  // A group of at most corners corners.
  void start(size_t corners) {
    if (corners > room) {
      list.reset(new Corner[corners]);
      place.reset(new Int[corners]);
      place_at.reset(new Vec[corners + 1]);  // write stores 16 bytes at the next place
      room = corners;
    }
    made = 0;
  }
  // The first pass: the corners of the triangles of a group (at most as many as start was given)
  // that name triangles of list and vertices below vertices, each triangle's three corner
  // numbers into faces; returns how many triangles it gave.
  Int number(const MS3D::MS3DTriangles &list, const std::vector<UInt> &triangles, UInt vertices, VecI *faces) {
    const Numbered got = Number(this->list.get(), head.data(), list, triangles, vertices, faces);
    made = got.corners;
    return got.tris;
  }
  // The corners made into b's vertex arrays (room for them), the bones and weights from those of
  // every model vertex when b has them, their matches into b's duplicate map; each corner's
  // place into place, each place's position into place_at, and the vertices' lists emptied for
  // the next group. A vertex's first corner starts its place: the places come in the order of
  // first use.
  [[gnu::noinline]] void write(MeshBase &b, const std::vector<MS3DVertex> &vertices, const VecB4 *bones, const VecB4 *weights) {
    // Locals, so that the stores are not taken for changes of what they are read from.
    const Corner *const k = list.get();
    const MS3DVertex *const from = vertices.data();
    const Int n = made;
    // Positions and normals are stored 16 bytes at a time, the last 4 on the next corner's (written
    // after): all corners but the last so. Two loops, each with few arrays.
    auto each = [n](auto put) {
      for (Int c = 0; c + 1 < n; c++) put(c, std::true_type());
      if (n) put(n - 1, std::false_type());
    };
    Vec *const position = b.position;
    VecB4 *const bone = b.bones, *const weight = b.weights;
    Int *const last = head.data();
    each([&](Int c, auto wide) {
      const Int v = k[c].vertex;
      if constexpr (wide) {
        _mm_storeu_ps(&position[c].x, _mm_loadu_ps(&from[v].pos.x));
      } else {
        position[c] = from[v].pos;
      }
      last[v] = -1;
      if (bones) {
        bone[c] = bones[v];
        weight[c] = weights[v];
      }
    });
    Vec *const normal = b.normal, *const at = place_at.get();
    Vec2 *const uv = b.uv0;
    Int *const duplicate = b.duplicate, *const own = place.get();
    Int p = 0;
    each([&](Int c, auto wide) {
      const Corner &r = k[c];
      if constexpr (wide) {
        _mm_storeu_ps(&normal[c].x, _mm_loadu_ps(r.values + 2));
      } else {
        normal[c] = r.normal();
      }
      uv[c] = Vec2(r.values[1], r.values[0]);
      duplicate[c] = r.match;
      const Int first = r.next < 0;
      own[c] = first ? p : own[r.next];
      _mm_storeu_ps(&at[p].x, _mm_loadu_ps(&from[r.vertex].pos.x));  // kept only by a vertex's first corner
      p += first;
    });
    places = p;
  }

 private:
  struct Numbered {
    Int corners, tris;
  };
  struct Found {
    Int corner, match;  // the corner equal to one looked for, or -1 with the corner it welds to (-1 for none)
  };
  // number's pass. A vertex's corners whose coordinates are apart from the new one's are passed
  // over in the pass itself; at the first that is not, a corner equal to it (with a normal near
  // unit length) is the new one, which is how triangles side by side mostly share their corners,
  // and any other case goes on in Walk.
  [[gnu::noinline]] static Numbered Number(Corner *records, Int *last, const MS3D::MS3DTriangles &list, const std::vector<UInt> &triangles, UInt vertices,
                                           VecI *faces) {
    const UInt count = list.size();
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), eps = _mm_set1_ps(MS3DWeldPosEps);
    Int n = 0, tris = 0;
    for (UInt t : triangles) {
      if (t >= count) continue;
      const Byte *const p = list.record(t);
      const UInt v0 = ImportU16(p + Record::VertexAt(0)), v1 = ImportU16(p + Record::VertexAt(1)), v2 = ImportU16(p + Record::VertexAt(2));
      if ((v0 >= vertices) | (v1 >= vertices) | (v2 >= vertices)) continue;
      Int *const out = &faces[tris++].x;
      auto corner = [&](Int k, UInt v) __attribute__((always_inline)) {
        // s and the normal: the normal's 12 bytes with the 4 before them, those replaced by s.
        const __m128 key = _mm_move_ss(_mm_loadu_ps(reinterpret_cast<const Flt *>(p + Record::NormalAt(k) - 4)), _mm_set_ss(ImportF32(p + Record::SAt(k))));
        const __m128 t_k = _mm_set_ss(ImportF32(p + Record::TAt(k))), ts = _mm_unpacklo_ps(t_k, key);  // t, s
        Int &h = last[v];
        Found found{-1, -1};
        // Corners whose coordinates are apart (a difference above the weld's tolerance, the same
        // for coordinates as for positions, rules out both the weld and equality) are passed over
        // at once, and most corners of a vertex differ there; t and s are compared together. A
        // difference that is not a number (equal infinities give one) is looked at closer.
        for (Int c = h; c >= 0; c = records[c].next) {
          const Corner &r = records[c];
          const __m128 apart = _mm_cmpgt_ps(_mm_and_ps(_mm_sub_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(r.values))), ts), magnitude), eps);
          if (_mm_movemask_ps(apart) & 3) continue;
          found = Equal(r, key, _mm_cvtss_f32(t_k)) && Unit(r.normal()) ? Found{c, -1} : Walk(records, c, p, k);
          break;
        }
        if (found.corner < 0) {
          const Int c = n++;
          Corner &r = records[c];
          _mm_store_ss(r.values, t_k);
          _mm_storeu_ps(r.values + 1, key);
          r.next = h;
          r.match = found.match < 0 ? c : found.match;
          r.vertex = Int(v);
          h = found.corner = c;
        }
        out[k] = found.corner;
      };
      corner(0, v0);
      corner(1, v1);
      corner(2, v2);
    }
    return {n, tris};
  }
  // Whether corner r has the values t, s (first of key) and the normal (the rest of key), equal
  // as floats (-0 equals 0, NaN nothing).
  static Bool Equal(const Corner &r, __m128 key, Flt t) { return (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(r.values + 1), key)) == 15) & (r.values[0] == t); }
  // Whether a normal is near unit length, as corners made one need.
  static Bool Unit(const Vec &normal) { return Dot(normal, normal) >= MS3DWeldNormalCos; }
  // Corner k of the triangle record at p against its vertex's chain from corner c on, the first
  // whose coordinates are not apart. A corner is matched as the weld would match it: with the
  // last earlier corner of its vertex, itself matched to none, whose normal and coordinates match.
  [[gnu::noinline]] static Found Walk(const Corner *records, Int c, const Byte *p, Int k) {
    const Flt s = ImportF32(p + Record::SAt(k)), t = ImportF32(p + Record::TAt(k));
    const Vec normal = ImportVec(p + Record::NormalAt(k));
    const __m128 key = _mm_setr_ps(s, normal.x, normal.y, normal.z);
    const Bool unit = Unit(normal);
    Int match = -1;
    for (; c >= 0; c = records[c].next) {
      const Corner &r = records[c];
      if ((std::fabs(s - r.values[1]) > MS3DWeldPosEps) | (std::fabs(t - r.values[0]) > MS3DWeldPosEps)) continue;
      if (unit & Equal(r, key, t)) return {c, -1};
      if ((match < 0) & (r.match == c) & VertexMatch::ValuesNear(s, r.values[1]) & VertexMatch::ValuesNear(t, r.values[0]) &
          VertexMatch::DirectionsMatch(normal, r.normal(), MS3DWeldNormalCos)) {
        match = c;
        if (!unit) break;
      }
    }
    return {-1, match};
  }
};

// Whether two vertices name the same bone ids and weights (then their skins are the same).
Bool SameMS3DBones(const MS3DVertex &a, const MS3DVertex &b) {
  constexpr size_t From = offsetof(MS3DVertex, bone), To = offsetof(MS3DVertex, weights) + sizeof(a.weights);
  static_assert(To - From == 7, "bone, extra_bones and weights side by side");
  return !std::memcmp(&a.bone, &b.bone, To - From);
}

// The packed bone bytes and weights of every model vertex (none without joints): packed against
// skeleton as built, then its bones sorted and the bytes renumbered to match. A vertex naming the
// bones and weights of the one before it (neighbours mostly do) takes its bytes. The lists are
// left unset when made (no fill): every entry is written once.
struct MS3DSkin {
  std::unique_ptr<VecB4[]> bones, weights;

  MS3DSkin(const msModel &model, Int joints, Skeleton &skeleton) {
    const size_t n = joints ? model.vertices.size() : 0;
    if (joints) {
      bones.reset(new VecB4[n]);
      weights.reset(new VecB4[n]);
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
    // A vertex whose bytes are those of the one before it (runs are common) takes its result.
    VecB4 was{}, now{};
    for (size_t v = 0; v < n; v++)
      if (v && !std::memcmp(&bones[v], &was, sizeof(was))) {
        bones[v] = now;
      } else {
        was = bones[v];
        renumber.apply(bones[v]);
        now = bones[v];
      }
  }
};

// One part per group: every triangle it names (that names vertices the model has) with a
// vertex per corner, then welded. The part is made for three vertices a triangle and cut to those
// it got.
void CreateMS3DParts(Mesh &mesh, const msModel &model, Int joints, const MS3DSkin &skin, Memp<Int> part_materials) {
  const UInt vertices = UInt(model.vertices.size());
  const MS3D::MS3DTriangles &list = model.triangles;
  Bool want_materials = ImportWanted(part_materials);
  const VecB4 *bones = joints ? skin.bones.get() : nullptr, *weights = joints ? skin.weights.get() : nullptr;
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
