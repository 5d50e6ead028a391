#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ImportFiles.h"
#include "animation/Skeleton.h"
#include "import/Import.h"
#include "import/ImportMS3D.h"
#include "import/MS3DModel.h"
#include "math/Random.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/FileMS3D.h"

using namespace XN;
using XNTest::Narrow;

namespace {
// An MS3D file written into a folder and imported with every output.
struct ImportMS3DRun : XNTest::ImportSkinnedRun {
  explicit ImportMS3DRun(const XNTest::Bytes &file) : ImportSkinnedRun(ImportMS3D, "ms3d", file) {}
  ImportMS3DRun(const XNTest::Bytes &file, const XNTest::TempFolder &folder) : ImportSkinnedRun(ImportMS3D, "ms3d", file, folder) {}
  // The first corner of any part at p, and its part.
  const MeshBase *corner(const Vec &p, Int &v) const {
    for (const MeshPart &part : mesh.parts)
      for (v = 0; v < part.base.vertexCount; v++)
        if ((part.base.position[v] - p).length() < 1e-5f) return &part.base;
    return nullptr;
  }
  Int bone(const char *name) const { return skeleton.findBoneI(name) + 1; }  // as in the bone bytes
};

std::vector<Int> MS3DByteList(const VecB4 &v) { return {v.x, v.y, v.z, v.w}; }

// A model without joints of edge-case corners: vertices at exact copies of earlier places, within
// the weld's tolerance of them, exactly at it and one float past it, at -0 beside 0, NaN and
// infinite; corner normals of unit length or not quite (the corners made one only at unit
// length), apart by less than the weld's angle, zero or NaN; coordinates equal, within the
// tolerance, past it, -0 or NaN; groups naming triangles and vertices the model lacks.
XNTest::FileMS3D RandomCornersMS3D(Random &random) {
  XNTest::FileMS3D f;
  const Flt nan = std::nanf(""), inf = INFINITY, eps = 3.5e-5f;
  const UInt vertices = 20 + random.below(40);
  for (UInt v = 0; v < vertices; v++) {
    Vec p(Flt(random.below(4)), Flt(random.below(4)), random.flt(2));
    if (v && random.below(2)) {
      const Vec o = f.vertices[random.below(v)].pos;
      const Vec choices[] = {o, o + Vec(eps * random.flt(), 0, 0), Vec(o.x + eps, o.y, o.z), Vec(std::nextafter(o.x + eps, inf), o.y, o.z),
                             Vec(o.x, o.y == 0 ? -0.0f : o.y, o.z), Vec(o.x, o.y, nan), Vec(o.x, inf, o.z)};
      p = choices[random.below(7)];
    }
    f.vertices.push_back({p});
  }
  const Vec normals[] = {Vec(0, 0, 1), Vec(0, 0.01f, 1), Vec(0, 1, 0), Vec(0, 0, 0), Vec(0.7071068f, 0, 0.7071068f), Vec(-0.0f, 0, 1),
                         Vec(nan, 0, 1), Vec(0, 0, 0.9994f), Vec(0, 0, 1.0005f)};
  const Flt coords[] = {0, -0.0f, 1e-5f, eps, 4e-5f, 1, nan};
  const UInt triangles = 60 + random.below(120);
  for (UInt t = 0; t < triangles; t++) {
    XNTest::FileMS3D::Triangle tri;
    for (size_t k = 0; k < 3; k++) {
      tri.vertices[k] = random.below(8) ? random.below(vertices) : (random.below(2) ? vertices : 65535);
      tri.uvs[k] = Vec2(coords[random.below(7)], coords[random.below(3)]);
      tri.normals.push_back(normals[random.below(9)]);
    }
    if (random.below(6) == 0) tri.vertices[1] = tri.vertices[0];
    f.triangles.push_back(tri);
  }
  for (Int g = 0; g < 2; g++) {
    XNTest::FileMS3D::Group group{"group" + std::to_string(g), {}, -1};
    for (UInt k = 0, n = random.below(triangles + 10); k < n; k++) group.triangles.push_back(random.below(triangles + 3));
    f.groups.push_back(group);
  }
  return f;
}

// Every byte of a part's arrays (NaN bits as they are) and triangles.
std::vector<Byte> PartBytesMS3D(const MeshBase &b) {
  std::vector<Byte> out;
  auto add = [&](const void *p, size_t n) {
    if (p) out.insert(out.end(), static_cast<const Byte *>(p), static_cast<const Byte *>(p) + n);
  };
  const UInt flag = b.flag();
  add(&flag, 4);
  add(&b.vertexCount, 4);
  add(&b.triCount, 4);
  add(b.position, size_t(b.vertexCount) * sizeof(Vec));
  add(b.normal, size_t(b.vertexCount) * sizeof(Vec));
  add(b.uv0, size_t(b.vertexCount) * sizeof(Vec2));
  add(b.triVertices, size_t(b.triCount) * sizeof(VecI));
  return out;
}

// The bytes of what the import makes of a group: its triangles' corners, those of one vertex with
// the same normal (near unit length) and coordinates as an earlier one (the last such) made one,
// welded by the general search, then mirrored.
std::vector<Byte> CornersWeldedMS3D(const XNTest::FileMS3D &f, const XNTest::FileMS3D::Group &group) {
  std::vector<UInt> vertex;
  std::vector<Vec> normal;
  std::vector<Vec2> uv;
  std::vector<VecI> faces;
  for (UInt t : group.triangles) {
    if (t >= f.triangles.size()) continue;
    const XNTest::FileMS3D::Triangle &tri = f.triangles[t];
    if (tri.vertices[0] >= f.vertices.size() || tri.vertices[1] >= f.vertices.size() || tri.vertices[2] >= f.vertices.size()) continue;
    Int c[3];
    for (size_t k = 0; k < 3; k++) {
      const Vec &n = tri.normals[k];
      c[k] = -1;
      if (Dot(n, n) >= 0.999f)
        for (size_t j = vertex.size(); j-- > 0 && c[k] < 0;)
          if (vertex[j] == tri.vertices[k] && normal[j] == n && uv[j] == tri.uvs[k]) c[k] = Int(j);
      if (c[k] < 0) {
        c[k] = Int(vertex.size());
        vertex.push_back(tri.vertices[k]);
        normal.push_back(n);
        uv.push_back(tri.uvs[k]);
      }
    }
    faces.push_back(VecI(c[0], c[1], c[2]));
  }
  MeshBase b;
  if (faces.empty()) return PartBytesMS3D(b);
  b.create(Int(vertex.size()), 0, Int(faces.size()), 0, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0);
  for (size_t c = 0; c < vertex.size(); c++) {
    b.position[c] = f.vertices[vertex[c]].pos;
    b.normal[c] = normal[c];
    b.uv0[c] = uv[c];
  }
  std::copy(faces.begin(), faces.end(), b.triVertices);
  b.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
  b.mirrorX();
  return PartBytesMS3D(b);
}


// Four vertices at x 2 and 3 and two triangles; five joints: root, j1 and j3 under it, j2 under
// j1, j4 under j3. Vertex 0 is bound to joint 2 alone, vertex 1 to joints 1, 2, 3, 4 by
// (50, 30, 0) percent, vertex 2 to joint 0, vertex 3 to joint 7, which the model lacks.
XNTest::FileMS3D SkinnedMS3D() {
  XNTest::FileMS3D f;
  f.vertices = {{Vec(2, 0, 0), 2}, {Vec(3, 0, 0), 1, {2, 3, 4}, {50, 30, 0}}, {Vec(2, 1, 0), 0}, {Vec(3, 1, 0), 7}};
  f.triangles = {{{0, 1, 2}}, {{1, 3, 2}}};
  f.groups = {{"body", {0, 1}, 0}, {"rest", {0, 9}, 5}};
  f.materials = {{"skin", Vec4(1, 0.5f, 0.25f, 1), Vec4(0.1f, 0.2f, 0.3f, 1), Vec4(0.4f, 0.5f, 0.6f, 1), 0.5f, "skin.png", "skin_alpha.png"}};
  f.joints = {{"root", "", Vec(0, 0, 0), Vec(0, 0, 0), {{0.5f, Vec(0, 0, 0)}}, {}},
              {"j1", "root", Vec(0, 0, 0.5f), Vec(0, 1, 0), {{0, Vec(0, 0, 0)}, {1, Vec(0.5f, 0, 0)}}, {{0, Vec(0, 0, 0)}, {1, Vec(1, 0, 0)}}},
              {"j2", "j1", Vec(0.3f, 0, 0), Vec(0, 1, 0), {}, {}},
              {"j3", "root", Vec(0, 0, 0), Vec(1, 0, 0), {}, {}},
              {"j4", "j3", Vec(0, 0.2f, 0), Vec(1, 0, 0), {}, {}}};
  f.comments = true;
  f.vertex_extras = 1;
  f.joint_extras = f.model_extras = true;
  return f;
}
}  // namespace

TEST(ImportMS3D, PartsSkinsAndMaterials) {
  ImportMS3DRun run(SkinnedMS3D().bytes());
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.mesh.partCount(), 2);
  EXPECT_STREQ(run.mesh.parts[0].name, "body");
  EXPECT_EQ(run.partMaterials(), (std::vector<Int>{0, -1}));  // material 5 is not there
  EXPECT_EQ(run.mesh.parts[0].base.triCount, 2);
  EXPECT_EQ(run.mesh.parts[1].base.triCount, 1);  // triangle 9 is not there
  Int v;
  // x = 2 ends at -2; bone id 2 with weights (0, 0, 0): joint 2 alone.
  const MeshBase *b = run.corner(Vec(-2, 0, 0), v);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->bones && b->weights && b->normal && b->uv0);
  EXPECT_EQ(MS3DByteList(b->bones[v]), (std::vector<Int>{run.bone("j2"), 0, 0, 0}));
  EXPECT_EQ(MS3DByteList(b->weights[v]), (std::vector<Int>{255, 0, 0, 0}));
  // Bone id 1, extra ids (2, 3, 4), weights (50, 30, 0): 50 % joint 1, 30 % joint 2, 20 % joint 4.
  b = run.corner(Vec(-3, 0, 0), v);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MS3DByteList(b->bones[v]), (std::vector<Int>{run.bone("j1"), run.bone("j2"), run.bone("j4"), 0}));
  EXPECT_EQ(MS3DByteList(b->weights[v]), (std::vector<Int>{128, 77, 50, 0}));
  // A bone id the joints lack is dropped: no bone.
  b = run.corner(Vec(-3, 1, 0), v);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MS3DByteList(b->bones[v]), (std::vector<Int>{0, 0, 0, 0}));

  ASSERT_EQ(run.materials.elms(), 1);
  const ImportMaterial &m = run.materials[0];
  EXPECT_EQ(Narrow(m.texts[IMPORT_NAME]), "skin");
  EXPECT_TRUE(m.color == Vec4(1, 0.5f, 0.25f, 0.5f));  // transparency 0.5 as alpha
  EXPECT_TRUE(m.specular == Vec(0.1f, 0.2f, 0.3f));
  EXPECT_TRUE(m.ambient == Vec(0.4f, 0.5f, 0.6f));
  EXPECT_EQ(Narrow(m.texts[IMPORT_COLOR_MAP]), "skin.png");
  EXPECT_EQ(Narrow(m.texts[IMPORT_ALPHA_MAP]), "skin_alpha.png");

  // Without joints: no bone data, an empty skeleton and animation.
  XNTest::FileMS3D still = SkinnedMS3D();
  still.joints.clear();
  ImportMS3DRun plain(still.bytes());
  ASSERT_TRUE(plain.ok);
  EXPECT_EQ(plain.mesh.parts[0].base.bones, nullptr);
  EXPECT_EQ(plain.mesh.parts[0].base.weights, nullptr);
  EXPECT_EQ(plain.skeleton.bones.elms(), 0);
  EXPECT_EQ(plain.animation.animation.bones.elms(), 0);
}

TEST(ImportMS3D, SkeletonAndAnimationInTheEnginesSpace) {
  ImportMS3DRun run(SkinnedMS3D().bytes());
  ASSERT_EQ(run.skeleton.bones.elms(), 5);
  EXPECT_TRUE(run.skeleton.bonesOrdered());
  const SkelBone &j3 = run.skeleton.bones[run.bone("j3") - 1], &j1 = run.skeleton.bones[run.bone("j1") - 1];
  EXPECT_EQ(j3.parent, run.bone("root") - 1);
  EXPECT_TRUE(j3.pos == Vec(-1, 0, 0));  // mirrored in x
  EXPECT_TRUE(j3.dir == Vec(-1, 0, 0));
  EXPECT_NEAR(j1.dir.x, -std::cos(0.5f), 1e-6f);  // turned 0.5 about z, then mirrored
  EXPECT_NEAR(j1.dir.y, std::sin(0.5f), 1e-6f);
  // Shapes are made after the mirror: each bone's capsule lies along the bone.
  for (const SkelBone &bone : run.skeleton.bones)
    if (bone.pos.x < -0.5f) {
      EXPECT_LT(bone.shape.pos.x, 0) << bone.name;
    }
  // A key at 0.5 s with fps 24 is read at frame 12 and ends at 0.5 s.
  const Animation &a = run.animation.animation;
  EXPECT_FLOAT_EQ(run.animation.fps, 24);
  EXPECT_FLOAT_EQ(a.length, 30 / 24.0f);
  ASSERT_EQ(a.bones.elms(), 2);  // joints without keys are left out
  const AnimBone *root = nullptr, *j1_keys = nullptr;
  for (const AnimBone &bone : a.bones) (std::string(bone.name) == "root" ? root : j1_keys) = &bone;
  ASSERT_TRUE(root && j1_keys);
  ASSERT_EQ(root->keys.orns.elms(), 1);
  EXPECT_FLOAT_EQ(root->keys.orns[0].time, 0.5f);
  // The rest key of a root is the bone's own orientation (x axis forward, y up).
  EXPECT_TRUE(root->keys.orns[0].orn.dir == Vec(-1, 0, 0));
  EXPECT_TRUE(root->keys.orns[0].orn.perp == Vec(0, 1, 0));
  // Under a parent the rest key is the joint's turn written in the parent bone's axes.
  EXPECT_NEAR(j1_keys->keys.orns[0].orn.dir.z, std::cos(0.5f), 1e-6f);
  EXPECT_TRUE(j1_keys->keys.poss[0].pos == Vec(0, 0, 0));
  EXPECT_NEAR(j1_keys->keys.poss[1].pos.length(), 1, 1e-6f);
  EXPECT_FLOAT_EQ(j1_keys->keys.poss[1].time, 1);

  MS3D::msModel model;
  ASSERT_TRUE(model.load(run.dir.file("again.ms3d", SkinnedMS3D().bytes())));
  EXPECT_FLOAT_EQ(model.joints[0].rotation_keys[0].time, 12);
  EXPECT_EQ(Narrow(Str(model.groups[0].comment)), "group comment");
  EXPECT_EQ(Narrow(Str(model.comment)), "model comment");
  EXPECT_FLOAT_EQ(model.alpha_ref, 0.25f);
  EXPECT_EQ(model.vertices[1].weights[0], 50);

  // An fps of 0 is read as 1.
  XNTest::FileMS3D slow = SkinnedMS3D();
  slow.fps = 0;
  ImportMS3DRun one(slow.bytes());
  EXPECT_FLOAT_EQ(one.animation.fps, 1);
  EXPECT_FLOAT_EQ(one.animation.animation.length, 30);

  // Through Import: the animation in its slot.
  Memc<ImportAnimation> animations;
  EXPECT_TRUE(Import(run.dir.file("m.MS3D", SkinnedMS3D().bytes()), nullptr, nullptr, animations, {}, {}));
  EXPECT_EQ(animations.elms(), 1);
}

// The triangles read in place from the file, their corners made one within each vertex and the
// weld told the vertices' places give the parts of the plain way, bit for bit: every corner its
// own vertex but the exact copies, welded by the general search.
TEST(ImportMS3D, PartsAreTheCornersWeldedBitForBit) {
  Random random(169, 134);
  const XNTest::TempFolder models;
  for (Int model = 0; model < 150; model++) {
    const XNTest::FileMS3D f = RandomCornersMS3D(random);
    ImportMS3DRun run(f.bytes(), models);
    ASSERT_TRUE(run.ok) << model;
    ASSERT_EQ(run.mesh.parts.size(), f.groups.size()) << model;
    for (size_t g = 0; g < f.groups.size(); g++) EXPECT_EQ(PartBytesMS3D(run.mesh.parts[g].base), CornersWeldedMS3D(f, f.groups[g])) << model << " group " << g;
  }
}

TEST(ImportMS3D, JointsBeforeTheirParentsGiveTheSameModel) {
  XNTest::FileMS3D in_order = SkinnedMS3D(), reordered = in_order;
  std::reverse(reordered.joints.begin(), reordered.joints.end());  // every child before its parent
  for (auto &v : reordered.vertices) {
    auto flip = [](Int id) { return id >= 0 && id < 5 ? 4 - id : id; };
    v.bone = flip(v.bone);
    for (Int &id : v.extra_bones) id = flip(id);
  }
  ImportMS3DRun a(in_order.bytes()), b(reordered.bytes());
  ASSERT_TRUE(a.ok && b.ok);
  ASSERT_EQ(a.skeleton.bones.elms(), b.skeleton.bones.elms());
  for (const SkelBone &bone : a.skeleton.bones) {
    const SkelBone *other = b.skeleton.findBone(bone.name);
    ASSERT_NE(other, nullptr) << bone.name;
    EXPECT_LT((bone.pos - other->pos).length(), 1e-6f) << bone.name;
    EXPECT_LT((bone.dir - other->dir).length(), 1e-6f) << bone.name;
    EXPECT_LT((bone.perp - other->perp).length(), 1e-6f) << bone.name;
    EXPECT_EQ(bone.parent == SkelNoBone, other->parent == SkelNoBone) << bone.name;
    if (bone.parent != SkelNoBone) {
      EXPECT_STREQ(a.skeleton.bones[bone.parent].name, b.skeleton.bones[other->parent].name);
    }
  }
  Int v;
  const MeshBase *ca = a.corner(Vec(-3, 0, 0), v);
  Int w;
  const MeshBase *cb = b.corner(Vec(-3, 0, 0), w);
  ASSERT_TRUE(ca && cb);
  const Byte ba[3] = {ca->bones[v].x, ca->bones[v].y, ca->bones[v].z}, bb[3] = {cb->bones[w].x, cb->bones[w].y, cb->bones[w].z};
  for (Int k = 0; k < 3; k++) EXPECT_STREQ(a.skeleton.bones[ba[k] - 1].name, b.skeleton.bones[bb[k] - 1].name);
  EXPECT_EQ(a.animation.animation.bones.elms(), b.animation.animation.bones.elms());
}

TEST(ImportMS3D, BadFilesAreRefusedWhole) {
  std::vector<size_t> ends;
  const XNTest::Bytes whole = SkinnedMS3D().bytes(&ends);
  ASSERT_EQ(ends.size(), 5u);
  // Cut anywhere but at the end of a section: false, every output emptied.
  const XNTest::TempFolder cuts;
  for (size_t n = 0; n < whole.size(); n++) {
    ImportMS3DRun cut(XNTest::Bytes(whole.begin(), whole.begin() + long(n)), cuts);
    Bool at_end = std::find(ends.begin(), ends.end(), n) != ends.end();
    EXPECT_EQ(cut.ok, at_end) << n;
    if (!at_end) {
      EXPECT_TRUE(cut.empty()) << n;
    }
  }
  auto patched = [&](size_t at, const std::vector<Byte> &bytes) {
    XNTest::Bytes b = whole;
    std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
    return b;
  };
  // A wrong identifier or version; a vertex count larger than the bytes; a comment count of
  // 2^31 - 1.
  for (const XNTest::Bytes &bad : {patched(0, {'X'}), patched(10, {3}), patched(14, {0xFF, 0xFF}), patched(ends[0] + 4, {0xFF, 0xFF, 0xFF, 0x7F})}) {
    ImportMS3DRun run(bad);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(run.empty());
  }
  // Parents in a loop.
  XNTest::FileMS3D loop = SkinnedMS3D();
  loop.joints[0].parent = "j2";
  ImportMS3DRun looped(loop.bytes());
  EXPECT_FALSE(looped.ok);
  EXPECT_TRUE(looped.empty());
  // 254 joints are the most.
  XNTest::FileMS3D many = SkinnedMS3D();
  while (many.joints.size() < 254) many.joints.push_back({"x" + std::to_string(many.joints.size()), "root"});
  ImportMS3DRun most(many.bytes());
  EXPECT_TRUE(most.ok);
  EXPECT_EQ(most.skeleton.bones.elms(), 254);
  many.joints.push_back({"over", "root"});
  ImportMS3DRun over(many.bytes());
  EXPECT_FALSE(over.ok);
  EXPECT_TRUE(over.empty());
  // Triangles naming missing vertices are dropped at both ends of the index.
  XNTest::FileMS3D missing = SkinnedMS3D();
  missing.triangles.push_back({{0, 1, 4}});
  missing.triangles.push_back({{65535, 1, 2}});
  missing.groups[0].triangles = {2, 0, 3, 65535};
  ImportMS3DRun dropped(missing.bytes());
  ASSERT_TRUE(dropped.ok);
  EXPECT_EQ(dropped.mesh.parts[0].base.triCount, 1);
  // Key times that are not finite have no place in time order: those keys are dropped.
  XNTest::FileMS3D untimed = SkinnedMS3D();
  untimed.joints[1].rotation_keys.push_back({std::nanf(""), Vec(0, 0, 0)});
  untimed.joints[1].position_keys.push_back({1e38f, Vec(0, 0, 0)});  // infinite in frames
  ImportMS3DRun keys(untimed.bytes());
  const Animation &a = keys.animation.animation;
  ASSERT_GE(a.findBoneI("j1"), 0);
  EXPECT_EQ(a.bones[a.findBoneI("j1")].keys.orns.elms(), 2);
  EXPECT_EQ(a.bones[a.findBoneI("j1")].keys.poss.elms(), 2);
  // A missing file.
  EXPECT_FALSE(ImportMS3D(XNTest::Name(dropped.dir / "none.ms3d"), nullptr, nullptr, nullptr, {}, {}));
}
