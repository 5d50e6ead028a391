#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ImportFiles.h"
#include "geometry/Tri.h"
#include "import/Import.h"
#include "import/ImportOBJ.h"
#include "memory/Memc.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"

using namespace XN;
using XNTest::Narrow;

namespace {
// An OBJ text (and optionally "lib.mtl") written into a folder and imported.
struct ObjImport {
  XNTest::TempFolder dir;
  Mesh mesh;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  Bool ok = false;

  explicit ObjImport(const std::string &obj, const std::string &mtl = "") {
    if (!mtl.empty()) XNTest::WriteText(dir, "lib.mtl", mtl);
    ok = ImportOBJ(XNTest::WriteText(dir, "model.obj", obj), &mesh, materials, parts);
  }
  std::vector<Int> partMaterials() const {
    std::vector<Int> out;
    for (Int i = 0; i < parts.elms(); i++) out.push_back(parts[i]);
    return out;
  }
};

constexpr char ObjSquare[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

// The triangles' areas added, and whether each faces along n (the mirror negates x and reverses
// the windings, so the file's counter-clockwise polygons in the xy plane still face +z).
Flt ObjTriArea(const MeshBase &b, const Vec &n, Bool &all_along) {
  Flt area = 0;
  for (Int t = 0; t < b.triCount; t++) {
    const VecI &v = b.triVertices[t];
    Vec u = GetNormalU(b.position[v.x], b.position[v.y], b.position[v.z]);
    area += u.length() / 2;
    if (Dot(u, n) <= 0) all_along = false;
  }
  return area;
}
}  // namespace

TEST(ImportOBJ, QuadsStayWhenConvex) {
  ObjImport convex(std::string(ObjSquare) + "f 1 2 3 4\n");
  ASSERT_TRUE(convex.ok);
  EXPECT_EQ(XNTest::MeshQuads(convex.mesh), 1);
  EXPECT_EQ(XNTest::MeshTris(convex.mesh), 0);
  EXPECT_EQ(convex.mesh.parts[0].base.vertexCount, 4);  // welded back to the four corners

  ObjImport dart("v 0 0 0\nv 2 0 0\nv 0.5 0.5 0\nv 0 2 0\nf 1 2 3 4\n");
  EXPECT_EQ(XNTest::MeshQuads(dart.mesh), 0);
  ASSERT_EQ(XNTest::MeshTris(dart.mesh), 2);
  Bool along = true;
  EXPECT_FLOAT_EQ(ObjTriArea(dart.mesh.parts[0].base, Vec(0, 0, 1), along), 1);
  EXPECT_TRUE(along);
}

TEST(ImportOBJ, PolygonsAreCutWithoutOverlapOrLoss) {
  struct Case {
    const char *what;
    std::vector<Vec2> corners;  // counter-clockwise
    Flt area;
  } cases[] = {
      {"convex pentagon", {{0, 0}, {2, 0}, {3, 1}, {1, 2}, {-1, 1}}, 5},
      {"L hexagon", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
      {"comb", {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 8},
      {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 3}}, 4},
      {"star", {{0, -3}, {1, -1}, {3, -1}, {1.5f, 0.5f}, {2, 3}, {0, 1.5f}, {-2, 3}, {-1.5f, 0.5f}, {-3, -1}, {-1, -1}}, 0},
  };
  for (const Case &c : cases) {
    std::string obj, face = "f";
    for (size_t i = 0; i < c.corners.size(); i++) {
      obj += "v " + std::to_string(c.corners[i].x) + " " + std::to_string(c.corners[i].y) + " 0\n";
      face += " " + std::to_string(i + 1);
    }
    ObjImport imp(obj + face + "\n");
    ASSERT_EQ(imp.mesh.parts.size(), 1u) << c.what;
    const MeshBase &b = imp.mesh.parts[0].base;
    EXPECT_EQ(b.triCount, Int(c.corners.size()) - 2) << c.what;
    Flt area = 0;  // the shoelace area of the polygon
    for (size_t i = 0; i < c.corners.size(); i++) {
      const Vec2 &p = c.corners[i], &q = c.corners[(i + 1) % c.corners.size()];
      area += (p.x * q.y - q.x * p.y) / 2;
    }
    if (c.area) {
      EXPECT_NEAR(area, c.area, 1e-4) << c.what;
    }
    Bool along = true;
    EXPECT_NEAR(ObjTriArea(b, Vec(0, 0, 1), along), area, 1e-4) << c.what;
    EXPECT_TRUE(along) << c.what;
  }
}

TEST(ImportOBJ, CornerForms) {
  // Position and normal with nothing between the slashes: normals, and zero coordinates.
  ObjImport normals("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.25\nvn 0 0 2\nf 1//1 2//1 3//1\n");
  const MeshBase &n = normals.mesh.parts[0].base;
  ASSERT_TRUE(n.normal && n.uv0);
  for (Int v = 0; v < n.vertexCount; v++) {
    EXPECT_TRUE(n.normal[v] == Vec(0, 0, 1)) << v;  // normalised on reading
    EXPECT_TRUE(n.uv0[v] == Vec2(0, 0)) << v;
  }
  // Texture coordinates keep u and turn v over; x is negated by the mirror.
  ObjImport uvs("v 2 0 0\nv 3 0 0\nv 2 1 0\nvt 0.5 0.25\nf 1/1 2/1 3/1\n");
  const MeshBase &u = uvs.mesh.parts[0].base;
  ASSERT_TRUE(u.uv0 && u.normal);  // normals made for a file without "vn"
  EXPECT_TRUE(u.uv0[0] == Vec2(0.5f, 0.75f));
  EXPECT_EQ(uvs.mesh.box.min.x, -3);
  EXPECT_EQ(uvs.mesh.box.max.x, -2);
  for (Int v = 0; v < u.vertexCount; v++) EXPECT_LE(u.position[v].x, -2);
}

TEST(ImportOBJ, BadIndexesDropTheFaceOrGiveZeros) {
  // Each face line on its own after three positions, one vt and one vn: the faces made.
  struct Case {
    const char *face;
    Int tris;
  } cases[] = {
      {"f 1 2 3", 1},
      {"f 1 2 4", 0},                           // a later line
      {"f -1 -2 -3", 0},                        // negative
      {"f 0 1 2", 0},
      {"f 1 2 99999999999999999999999", 0},     // beyond any Int
      {"f 1 2 2147483648", 0},
      {"f 1 2", 0},                             // too few corners
      {"f", 0},
      {"f 1/", 0},
      {"f 1/9/9 2/-5/0 3/99999999999/2147483647", 1},  // texture and normal indexes: zeros
      {"f 1/1/1 2/1/1 3/1/1 x", 1},             // a word that is no number ends the corners
      {"f 1 2 3 4 5 6 7 8", 0},
  };
  for (const Case &c : cases) {
    ObjImport imp(std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nvn 0 0 1\n") + c.face + "\n");
    ASSERT_TRUE(imp.ok);
    EXPECT_EQ(XNTest::MeshTris(imp.mesh), c.tris) << c.face;
  }
  ObjImport zeros("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nvn 0 0 1\nf 1/9/9 2/-5/0 3/99999999999/2147483647\n");
  const MeshBase &b = zeros.mesh.parts[0].base;
  for (Int v = 0; v < b.vertexCount; v++) {
    EXPECT_TRUE(b.uv0[v] == Vec2(0, 0));
    EXPECT_TRUE(b.normal[v] == Vec(0, 0, 0));
  }
}

TEST(ImportOBJ, TruncatedAndOddLinesReadNothingOutside) {
  for (const char *text : {"v", "v 1", "vt", "vn 0 0", "f 1/", "f 1//", "v 1 2 3\nf 1/2/", "usemtl", "usemtl ", "mtllib ", "g", "#",
                           "v 1e999 nan inf\nv 0 0 0\nv 1 1 1\nf 1 2 3", "\r\n\r\n", "v\t1\t2\t3\r\nf 1 1 1\r"}) {
    ObjImport imp(text);
    EXPECT_TRUE(imp.ok) << text;
  }
  XNTest::TempFolder dir;
  Mesh mesh;
  Memc<Int> parts;
  parts.New() = 5;
  EXPECT_FALSE(ImportOBJ(XNTest::Name(dir / "missing.obj"), &mesh, {}, parts));
  EXPECT_EQ(parts.elms(), 0);  // emptied
}

TEST(ImportOBJ, GroupsAndMaterialsMakeParts) {
  const std::string mtl = "newmtl Red\nKd 1 0 0\nnewmtl Blue\nKd 0 0 1\n";
  const std::string tri = "f 1 2 3\n";
  struct Case {
    const char *what;
    std::string obj;
    std::vector<Int> parts;
  } cases[] = {
      {"no g, no usemtl", tri + tri, {-1}},
      {"unknown material", "usemtl Green\n" + tri, {-1}},
      {"two usemtl without faces", "usemtl Red\nusemtl blue\n" + tri, {1}},
      {"usemtl after faces", tri + "usemtl Red\n" + tri + "usemtl Blue\n" + tri, {-1, 0, 1}},
      {"g splits, keeping the material", "usemtl Blue\n" + tri + "g two\n" + tri + "g three\ng four\n" + tri, {1, 1, 1}},
      {"g before any face", "g one\n" + tri, {-1}},
      {"indented commands are ignored", " usemtl Red\n\tg x\n" + tri, {-1}},
  };
  for (const Case &c : cases) {
    ObjImport imp("mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n" + c.obj, mtl);
    EXPECT_EQ(imp.partMaterials(), c.parts) << c.what;
    EXPECT_EQ(Int(imp.mesh.parts.size()), Int(c.parts.size())) << c.what;
    EXPECT_EQ(imp.materials.elms(), 2) << c.what;
  }
  // An indented "v" is not a position: the face naming a fourth one is dropped.
  ObjImport indented(std::string(" v 5 5 5\n") + "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n");
  EXPECT_EQ(XNTest::MeshTris(indented.mesh), 0);
  // Without materials wanted, usemtl changes nothing and the library is not read.
  XNTest::TempFolder dir;
  XNTest::WriteText(dir, "lib.mtl", mtl);
  Memc<Int> parts;
  ASSERT_TRUE(ImportOBJ(XNTest::WriteText(dir, "m.obj", "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Red\n" + tri), nullptr, {}, parts));
  ASSERT_EQ(parts.elms(), 1);
  EXPECT_EQ(parts[0], -1);
}

TEST(ImportOBJ, MaterialLibraries) {
  const std::string mtl =
      "Kd 9 9 9\n"  // before any material: ignored
      "newmtl Wood\n"
      "KD 0.5 0.25 1\n"
      "Ks 0.1 0.2 0.3\n"
      "Ke 1 0 0\n"
      "Ns 10\n"
      "map_Kd wood.png\n"
      "map_Ks spec map.png\n"
      "map_Ke glow.png\n"
      "MAP_BUMP -bm 0.5 bump.png\n"
      "newmtl \n"  // a name left out

      "  map_bump plain.png\n";
  ObjImport imp("# exported by LUXOLOGY Modo 401\nmtllib lib.mtl\n", mtl);
  ASSERT_EQ(imp.materials.elms(), 2);
  const ImportMaterial &w = imp.materials[0];
  EXPECT_EQ(Narrow(w.texts[IMPORT_NAME]), "Wood");
  EXPECT_TRUE(w.color == Vec4(0.5f, 0.25f, 1, 1));
  EXPECT_TRUE(w.specular == Vec(0.1f, 0.2f, 0.3f));
  EXPECT_TRUE(w.ambient == Vec(1, 0, 0));
  EXPECT_EQ(Narrow(w.texts[IMPORT_COLOR_MAP]), "wood.png");  // found nowhere: as written
  EXPECT_EQ(Narrow(w.texts[IMPORT_SPECULAR_MAP]), "spec map.png");
  EXPECT_EQ(Narrow(w.texts[IMPORT_LIGHT_MAP]), "glow.png");
  EXPECT_EQ(Narrow(w.texts[IMPORT_NORMAL_MAP]), "bump.png");
  EXPECT_EQ(Narrow(imp.materials[1].texts[IMPORT_NAME]), "");
  EXPECT_EQ(Narrow(imp.materials[1].texts[IMPORT_NORMAL_MAP]), "plain.png");
  // The exporter comment marks every material, also those read after it.
  EXPECT_EQ(w.flags, 1);
  EXPECT_EQ(imp.materials[1].flags, 1);

  ObjImport plain("mtllib lib.mtl\n", mtl);
  EXPECT_EQ(plain.materials[0].flags, 0);
}

TEST(ImportOBJ, LibrariesAndTexturesAreFoundAsTheModelMeantThem) {
  XNTest::TempFolder dir;
  std::filesystem::create_directories(dir / "mats");
  XNTest::WriteText(dir, "mats/Lib.mtl", "newmtl A\nmap_Kd C:\\Art\\Wood.PNG\n");
  XNTest::WriteBytes(dir / "mats/wood.png", {1});
  Memc<ImportMaterial> materials;
  // A Windows separator and another letter case in the library's name.
  ASSERT_TRUE(ImportOBJ(XNTest::WriteText(dir, "m.obj", "mtllib mats\\LIB.MTL\r\n"), nullptr, materials, {}));
  ASSERT_EQ(materials.elms(), 1);
  EXPECT_EQ(Narrow(materials[0].texts[IMPORT_COLOR_MAP]), dir / "mats/wood.png");

  // An OBJ named without a folder reads its library beside the working directory.
  XNTest::InFolder here(dir / "mats");
  XNTest::WriteText(dir, "mats/m.obj", "mtllib lib.mtl\n");
  ASSERT_TRUE(ImportOBJ(u"m.obj", nullptr, materials, {}));
  ASSERT_EQ(materials.elms(), 1);
  EXPECT_EQ(Narrow(materials[0].texts[IMPORT_COLOR_MAP]), "wood.png");
}

TEST(ImportOBJ, ReachedThroughImport) {
  XNTest::TempFolder dir;
  Mesh mesh;
  Memc<Int> parts;
  ASSERT_TRUE(Import(XNTest::WriteText(dir, "m.OBJ", std::string(ObjSquare) + "f 1 2 3\n"), &mesh, nullptr, {}, {}, parts));
  EXPECT_EQ(XNTest::MeshTris(mesh), 1);
  EXPECT_EQ(parts.elms(), 1);
}
