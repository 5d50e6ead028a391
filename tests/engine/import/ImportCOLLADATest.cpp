#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ImportFiles.h"
#include "animation/AnimatedSkeleton.h"
#include "animation/SkelAnim.h"
#include "animation/Skeleton.h"
#include "geometry/Tri.h"
#include "import/Import.h"
#include "import/ImportCOLLADA.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/ColladaWriter.h"
#include "support/VecClose.h"
#include "support/VecInts.h"

using namespace XN;
using namespace XNTest;
using XNTest::Narrow;

namespace {
// A document written into a folder and imported with every output.
struct DaeImport {
  TempFolder dir;
  Mesh mesh;
  Skeleton skeleton;
  ImportAnimation animation;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  Bool ok = false;

  explicit DaeImport(const std::string &text) { ok = ImportCOLLADA(WriteText(dir, "model.dae", text), &mesh, &skeleton, &animation, materials, parts); }
  std::vector<Int> partMaterials() const { return std::vector<Int>(parts.begin(), parts.end()); }
  Bool hasPosition(Int part, const Vec &p) const {
    const MeshBase &b = mesh.parts[size_t(part)].base;
    for (Int v = 0; v < b.vertexCount; v++)
      if (Dist(b.position[v], p) < 1e-4f) return true;
    return false;
  }
};

// A quad and a triangle's positions, normals and texture coordinates; p lists of (VERTEX,
// NORMAL, TEXCOORD) indexes.
const std::string DaeShapeSources = DaeSource("shape-positions", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0}, 3) +
                                    DaeSource("shape-normals", {0, 0, 1}, 3) + DaeSource("shape-uv", {0.25f, 0.75f, 1, 0}, 2);
const std::string DaeShapeInputs =
    DaeInput("VERTEX", "shape-vertices", 0) + DaeInput("NORMAL", "shape-normals", 1) + DaeInput("TEXCOORD", "shape-uv", 2, 0);

DaeLibraries DaeXUp() {
  DaeLibraries l;
  l.asset = DaeUpAxis("X_UP");  // the axes stay as written
  return l;
}

}  // namespace

TEST(ImportCOLLADA, PrimitivesBecomeParts) {
  DaeLibraries l = DaeXUp();
  l.materials = DaeMaterial("red", "Red", "none") + DaeMaterial("blue", "Blue", "none");
  l.geometries =
      DaeGeometry("shape", "Shape", DaeShapeSources,
                  DaePolylist("A", DaeShapeInputs, {4, 3}, {0, 0, 0, 1, 0, 1, 2, 0, 1, 3, 0, 0, 1, 0, 0, 4, 0, 1, 2, 0, 1}) +
                      DaePolylist("B", DaeShapeInputs, {2}, {0, 0, 0, 1, 0, 0}) +
                      DaePolygons("", DaeShapeInputs, {{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {0, 0, 0, 1}}));
  l.scene = DaeNode("id=\"a\"", DaeInstanceGeometry("shape", {{"A", "blue"}, {"a", "red"}})) +
            DaeNode("id=\"b\"", DaeValues("translate", {0, 0, 5}) + DaeInstanceGeometry("shape"));
  DaeImport r(DaeDocument(l));
  ASSERT_TRUE(r.ok);
  // Three parts per instance: the polylist (vcount 4, 3: three triangles), the one of vcount 2
  // (no triangles), the polygons (a quad and a list of one corner: two triangles).
  ASSERT_EQ(r.mesh.partCount(), 6);
  EXPECT_EQ(r.partMaterials(), (std::vector<Int>{0, -1, -1, -1, -1, -1}));  // the last binding of "A", in any case
  std::vector<Int> tris;
  for (const MeshPart &p : r.mesh.parts) tris.push_back(p.base.triCount);
  EXPECT_EQ(tris, (std::vector<Int>{3, 0, 2, 3, 0, 2}));
  EXPECT_STREQ(r.mesh.parts[0].name, "Shape");
  // Each instance placed by its node; v negated.
  EXPECT_TRUE(r.hasPosition(0, Vec(2, 0, 0)));
  EXPECT_TRUE(r.hasPosition(3, Vec(2, 0, 5)));
  const MeshBase &b = r.mesh.parts[0].base;
  ASSERT_NE(b.uv0, nullptr);
  Bool turned = false;
  for (Int v = 0; v < b.vertexCount; v++) turned |= b.uv0[v] == Vec2(0.25f, -0.75f);
  EXPECT_TRUE(turned);
  XNTest::ExpectFaceNormals(b);
}

TEST(ImportCOLLADA, WindingTextureSetsAndBinding) {
  DaeLibraries l = DaeXUp();
  const std::string sets = DaeInput("VERTEX", "shape-vertices", 0) + DaeInput("TEXCOORD", "shape-uv", 1, 0) + DaeInput("TEXCOORD", "shape-uv", 1, 2);
  l.geometries = DaeGeometry("shape", "Shape", DaeShapeSources, DaeTriangles("", sets, {0, 0, 1, 1, 2, 0}));
  l.scene = DaeNode("id=\"mirror\"", DaeValues("scale", {-1, 1, 1}) + DaeInstanceGeometry("shape")) +
            DaeNode("id=\"bone\" type=\"JOINT\"", DaeNode("id=\"under\"", DaeInstanceGeometry("shape")));
  DaeImport r(DaeDocument(l));
  ASSERT_EQ(r.mesh.partCount(), 2);
  const MeshBase &mirrored = r.mesh.parts[0].base;
  EXPECT_TRUE(r.hasPosition(0, Vec(-1, 0, 0)));
  // Without normals in the file the normals are computed: the mirrored face keeps +z outward,
  // as the file's triangle faces +z.
  XNTest::ExpectFaceNormals(mirrored);
  const VecI &f = mirrored.triVertices[0];
  EXPECT_GT(GetNormal(mirrored.position[f.x], mirrored.position[f.y], mirrored.position[f.z]).z, 0.99f);
  // Sets 0 and 2 become UV sets 0 and 1.
  EXPECT_NE(mirrored.uv0, nullptr);
  EXPECT_NE(mirrored.uv1, nullptr);
  EXPECT_EQ(mirrored.uv2, nullptr);
  // Inside a joint without a skin: bound whole to it.
  const MeshBase &bound = r.mesh.parts[1].base;
  ASSERT_NE(bound.bones, nullptr);
  ASSERT_EQ(r.skeleton.bones.elms(), 1);
  for (Int v = 0; v < bound.vertexCount; v++) {
    EXPECT_EQ(ToInts(bound.bones[v]), (Ints{1, 0, 0, 0})) << v;
    EXPECT_EQ(ToInts(bound.weights[v]), (Ints{255, 0, 0, 0})) << v;
  }
}

TEST(ImportCOLLADA, SkinInfluencesReduceAsPackBoneWeightsDoes) {
  DaeLibraries l = DaeXUp();
  l.geometries = DaeGeometry("shape", "Shape", DaeShapeSources, DaeTriangles("", DaeInput("VERTEX", "shape-vertices", 0), {0, 1, 2}));
  std::vector<std::string> joints = {"j0", "j1", "j2", "j3", "j4"};
  std::vector<float> binds;
  for (int j = 0; j < 5; j++) binds.insert(binds.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // Vertex 0: five influences; vertex 1: an unmatched name (joint 0 in the end); vertex 2: j2.
  l.controllers = DaeSkin("skin", "shape", {"j0", "j1", "j2", "j3", "nobody"}, binds, {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 1},
                          {5, 1, 1}, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 2, 5});
  std::string chain;
  for (int j = 3; j >= 0; j--) chain = DaeNode("id=\"j" + std::to_string(j) + "\" sid=\"j" + std::to_string(j) + "\"", chain);
  l.scene = chain + DaeNode("id=\"skinned\"", DaeInstanceController("skin"));
  DaeImport r(DaeDocument(l));
  ASSERT_EQ(r.mesh.partCount(), 1);
  ASSERT_EQ(r.skeleton.bones.elms(), 4);
  const MeshBase &b = r.mesh.parts[0].base;
  ASSERT_NE(b.bones, nullptr);
  auto at = [&](const Vec &p) {
    for (Int v = 0; v < b.vertexCount; v++)
      if (Dist(b.position[v], p) < 1e-4f) return v;
    return -1;
  };
  // The expected bytes: PackBoneWeights over the same pairs (bone values joint name + 1), then
  // the names taken to their joints ("nobody" to joint 0).
  Memc<BoneWeight> five;
  for (Int j = 0; j < 5; j++) five.New() = BoneWeight{j + 1, 0.1f + 0.05f * Flt(j)};
  VecB4 bones, weights;
  PackBoneWeights(five, bones, weights, &r.skeleton);
  const Byte name_to_joint[] = {0, 1, 2, 3, 0};
  for (Byte *b : {&bones.x, &bones.y, &bones.z, &bones.w})
    if (*b) *b = Byte(name_to_joint[*b - 1] + 1);
  Int v0 = at(Vec(0, 0, 0)), v1 = at(Vec(1, 0, 0)), v2 = at(Vec(1, 1, 0));
  ASSERT_GE(v0, 0);
  ASSERT_GE(v1, 0);
  ASSERT_GE(v2, 0);
  EXPECT_EQ(ToInts(b.bones[v0]), ToInts(bones));
  EXPECT_EQ(ToInts(b.weights[v0]), ToInts(weights));
  EXPECT_EQ(ToInts(b.bones[v1]), (Ints{1, 0, 0, 0}));
  EXPECT_EQ(ToInts(b.bones[v2]), (Ints{3, 0, 0, 0}));
}

TEST(ImportCOLLADA, MaterialsUnitsAndAxes) {
  DaeLibraries l;  // no asset: the Z_UP change
  l.effects = DaeEffect("lit", "", "blinn", DaeElement("diffuse", "", DaeElement("color", "", "0.5 0.25 1 1")) +
                                                DaeElement("specular", "", DaeElement("color", "", "0.1 0.2 0.3 1")),
                        DaeElement("spec_level", "", DaeElement("float", "", "0.5"))) +
              DaeEffect("plain", "", "blinn", DaeElement("specular", "", DaeElement("color", "", "0.1 0.2 0.3 1")), {}, DaeElement("double_sided", "", "1"));
  l.materials = DaeMaterial("m1", "Lit", "lit") + DaeMaterial("m2", "Plain", "plain") + DaeMaterial("m3", "Lost", "missing");
  l.geometries = DaeGeometry("shape", "Shape", DaeShapeSources, DaeTriangles("", DaeInput("VERTEX", "shape-vertices", 0), {0, 1, 2}));
  l.scene = DaeNode("id=\"n\"", DaeValues("translate", {1, 2, 3}) + DaeInstanceGeometry("shape")) +
            DaeNode("id=\"Bip01\" name=\"Bip01\" type=\"JOINT\"", DaeNode("id=\"toe\" name=\"Bip01 L Toe0Nub\" type=\"JOINT\"", DaeValues("translate", {0, 1, 0})));
  DaeImport r(DaeDocument(l));
  ASSERT_EQ(r.materials.elms(), 3);
  EXPECT_TRUE(r.materials[0].specular == Vec(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(r.materials[0].color == Vec4(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(r.materials[0].cull, 1);
  EXPECT_TRUE(r.materials[1].specular == Vec(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(r.materials[1].cull, 0);
  EXPECT_EQ(Narrow(r.materials[1].texts[IMPORT_NAME]), "Plain");
  EXPECT_EQ(Narrow(r.materials[2].texts[IMPORT_NAME]), "");  // its effect is missing: all defaults
  EXPECT_TRUE(r.materials[2].color == Vec4(1, 1, 1, 1));
  // (x, y, z) becomes (-x, z, -y); the end bone is gone.
  EXPECT_TRUE(r.hasPosition(0, Vec(-2, 3, -2)));
  ASSERT_EQ(r.skeleton.bones.elms(), 1);
  EXPECT_STREQ(r.skeleton.bones[0].name, "Bip01");

  // A unit of 0.0254 scales mesh, skeleton and animation; 1 and 0.0005 scale nothing.
  l.animations = DaeAnimation("a", "Bip01/translation.X", {0, 1}, {0, 10}, 1);
  for (float meter : {0.0254f, 1.0f, 0.0005f}) {
    l.asset = DaeElement("unit", "meter=\"" + std::to_string(meter) + "\"") + DaeUpAxis("X_UP");
    l.scene = DaeNode("id=\"n\"", DaeValues("translate", {1, 2, 3}) + DaeInstanceGeometry("shape")) +
              DaeNode("id=\"Bip01\" name=\"Bip01\" type=\"JOINT\"", DaeValues("translate", {0, 4, 0}));
    DaeImport u(DaeDocument(l));
    Flt s = meter == 0.0254f ? meter : 1;
    EXPECT_TRUE(u.hasPosition(0, Vec(2, 2, 3) * s)) << meter;
    ExpectVecClose(u.skeleton.bones[0].pos, Vec(0, 4, 0) * s, "bone");
    ASSERT_EQ(u.animation.animation.bones.elms(), 1);
    EXPECT_NEAR(u.animation.animation.bones[0].keys.poss[1].pos.x, 10 * s, 1e-5f) << meter;
  }
}

TEST(ImportCOLLADA, PosedMeshMatchesTheDocumentsTransforms) {
  // root (joint) -> arm (joint, 1 along x, turning about z from 0 to 90 degrees over 1 s); the
  // triangle's corners bound whole to arm, root and arm.
  DaeLibraries l;
  l.geometries = DaeGeometry("tri", "tri", DaeSource("tri-positions", {2, 0, 0, 0, 1, 0, 3, 1, 0}, 3),
                             DaeTriangles("", DaeInput("VERTEX", "tri-vertices", 0), {0, 1, 2}));
  l.controllers = DaeSkin("skin", "tri", {"root", "arm"}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                          {1}, {1, 1, 1}, {1, 0, 0, 0, 1, 0});
  l.animations = DaeAnimation("turn", "arm/rotateZ.ANGLE", {0, 1}, {0, 90}, 1);
  l.scene = DaeNode("id=\"root\" sid=\"root\" type=\"JOINT\"",
                    DaeNode("id=\"arm\" sid=\"arm\" type=\"JOINT\"", DaeValues("translate", {1, 0, 0}) + DaeElement("rotate", "sid=\"rotateZ\"", "0 0 1 0"))) +
            DaeNode("id=\"skinned\"", DaeInstanceController("skin"));
  DaeImport r(DaeDocument(l));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.mesh.partCount(), 1);
  ASSERT_EQ(r.skeleton.bones.elms(), 2);

  AnimatedSkeleton pose;
  pose.create(&r.skeleton, 1, Matrix().identity());
  SkelAnim skel_anim(r.skeleton, r.animation.animation);
  pose.clear();
  pose.animate(skel_anim, 0.5f, 1);
  pose.updateMatrix(Matrix().identity());
  MeshBase posed(r.mesh.parts[0].base, 0xFFFFFFFF);
  posed.animate(pose);

  // The document's own transforms at 0.5 s, then (x, y, z) to (-x, z, -y).
  Flt c = std::sqrt(0.5f);
  const Vec bind[] = {Vec(2, 0, 0), Vec(0, 1, 0), Vec(3, 1, 0)};
  const Vec moved[] = {Vec(1 + c, c, 0), Vec(0, 1, 0), Vec(1 + c + c - c, c + c + c, 0)};
  const MeshBase &b = r.mesh.parts[0].base;
  for (Int i = 0; i < 3; i++) {
    Vec at = bind[i], want = moved[i];
    at.changeHandedness();
    want.changeHandedness();
    Int v = -1;
    for (Int k = 0; k < b.vertexCount; k++)
      if (Dist(b.position[k], at) < 1e-4f) v = k;
    ASSERT_GE(v, 0) << i;
    ExpectVecClose(posed.position[v], want, "posed", 1e-4f);
  }
}

TEST(ImportCOLLADA, BadIndexesReadNothingOutside) {
  DaeLibraries l = DaeXUp();
  const std::string inputs = DaeInput("VERTEX", "shape-vertices", 0) + DaeInput("NORMAL", "shape-normals", 1);
  l.geometries = DaeGeometry(
      "shape", "Shape", DaeShapeSources,
      DaeTriangles("", inputs, {0, 0, 1, -1, 2, 99999999999LL, -5, 0, 1, 0, 2, 99}) +  // outside at both ends: zeros
          DaePolylist("", inputs, {3, 3, 5}, {0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0, 0, 0}) +  // "vcount" beyond "p"
          DaePolylist("", inputs, {-2, 3}, {0, 0, 1, 0, 2, 0}) + DaeTriangles("", inputs, {}));
  l.controllers = DaeSkin("skin", "shape", {"j"}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1}, {2, -1, 7, 1},
                          {0, 0, 5, 0, -7, 0, 0, 99, 0});
  l.scene = DaeNode("id=\"j\" sid=\"j\"", DaeInstanceController("skin"));
  DaeImport r(DaeDocument(l));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.mesh.partCount(), 3);  // the empty element makes no part
  EXPECT_EQ(MeshTris(r.mesh), 2 + 2 + 1);
  for (const MeshPart &p : r.mesh.parts)
    for (Int v = 0; v < p.base.vertexCount; v++) EXPECT_LE(p.base.bones[v].x, 1);

  // A missing root is false with every output empty.
  DaeImport none("<?xml version=\"1.0\"?><asset/>");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.mesh.partCount(), 0);
  // 300 joints are refused, never wrapped into bytes.
  DaeLibraries many = DaeXUp();
  many.geometries = l.geometries;
  std::string chain = DaeInstanceGeometry("shape");
  for (int i = 0; i < 300; i++) chain = DaeNode("id=\"j" + std::to_string(i) + "\" type=\"JOINT\"", chain);
  many.scene = chain;
  DaeImport crowd(DaeDocument(many));
  EXPECT_FALSE(crowd.ok);
  EXPECT_EQ(crowd.mesh.partCount(), 0);
  EXPECT_EQ(crowd.skeleton.bones.elms(), 0);
  // Through Import: the "dae" row with its animation slot.
  TempFolder dir;
  Mesh mesh;
  Memc<ImportAnimation> animations;
  EXPECT_TRUE(Import(WriteText(dir, "m.DAE", DaeDocument(l)), &mesh, nullptr, animations, {}, {}));
  EXPECT_EQ(mesh.partCount(), 3);
  EXPECT_EQ(animations.elms(), 0);  // nothing animated: the slot goes
}

TEST(ImportCOLLADA, SharedOffsetsYUpAndSkinsWithoutWeights) {
  // VERTEX and TEXCOORD share offset 0: one index per corner.
  DaeLibraries l;
  l.asset = DaeUpAxis("Y_UP");
  l.geometries = DaeGeometry("shape", "Shape", DaeShapeSources,
                             DaeTriangles("", DaeInput("VERTEX", "shape-vertices", 0) + DaeInput("TEXCOORD", "shape-uv", 0, 0), {0, 1, 2}));
  l.scene = DaeNode("id=\"n\"", DaeValues("translate", {0, 0, 1}) + DaeInstanceGeometry("shape"));
  DaeImport r(DaeDocument(l));
  ASSERT_EQ(r.mesh.partCount(), 1);
  const MeshBase &b = r.mesh.parts[0].base;
  ASSERT_EQ(b.triCount, 1);
  ASSERT_NE(b.uv0, nullptr);
  // Y_UP mirrors x: (1, 0, 0) placed at (1, 0, 1) becomes (-1, 0, 1), with its texture
  // coordinate (1, 0).
  Int v = -1;
  for (Int k = 0; k < b.vertexCount; k++)
    if (Dist(b.position[k], Vec(-1, 0, 1)) < 1e-5f) v = k;
  ASSERT_GE(v, 0);
  EXPECT_TRUE(b.uv0[v] == Vec2(1, 0));
  XNTest::ExpectFaceNormals(b);

  // A skin without vertex weights inside a joint: bound whole to the joint, placed by its node.
  DaeLibraries s = DaeXUp();
  s.geometries = l.geometries;
  s.controllers = DaeElement("controller", "id=\"skin\"",
                             DaeElement("skin", "source=\"#shape\"",
                                        DaeNames("names", {"j"}) + DaeSource("binds", {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 16) +
                                            DaeElement("joints", "", DaeInput("JOINT", "names") + DaeInput("INV_BIND_MATRIX", "binds"))));
  s.scene = DaeNode("id=\"j\" sid=\"j\"", DaeValues("translate", {0, 0, 2}) + DaeInstanceController("skin"));
  DaeImport rigid(DaeDocument(s));
  ASSERT_EQ(rigid.mesh.partCount(), 1);
  const MeshBase &w = rigid.mesh.parts[0].base;
  EXPECT_TRUE(rigid.hasPosition(0, Vec(1, 0, 2)));
  ASSERT_NE(w.bones, nullptr);
  for (Int k = 0; k < w.vertexCount; k++) EXPECT_EQ(ToInts(w.bones[k]), (Ints{1, 0, 0, 0})) << k;
}
