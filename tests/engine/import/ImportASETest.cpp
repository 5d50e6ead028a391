#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImportFiles.h"
#include "geometry/Tri.h"
#include "import/Import.h"
#include "import/ImportASE.h"
#include "memory/Memc.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/AseText.h"

using namespace XN;
using XNTest::Narrow;

namespace {
// An ASE text written into a folder and imported, with or without the material list.
struct AseRun {
  XNTest::TempFolder dir;
  Mesh mesh;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  Bool ok = false;

  // files: written into the folder (one byte each) before the import.
  explicit AseRun(const std::string &text, Bool want_materials = true, const std::vector<std::string> &files = {}) {
    for (const std::string &f : files) dir.file(f, XNTest::Bytes{1});
    Str name = XNTest::WriteText(dir, "model.ase", text);
    ok = want_materials ? ImportASE(name, &mesh, materials, parts) : ImportASE(name, &mesh, {}, parts);
  }
  std::vector<Int> partMaterials() const {
    std::vector<Int> out;
    for (Int i = 0; i < parts.elms(); i++) out.push_back(parts[i]);
    return out;
  }
  std::vector<std::string> materialNames() const {
    std::vector<std::string> out;
    for (Int i = 0; i < materials.elms(); i++) out.push_back(Narrow(materials[i].texts[IMPORT_NAME]));
    return out;
  }
};

// A strip of faces side by side in z = 0, face f over vertices (f, f + 1, f + 2)-like corners,
// each face with the material id given.
XNTest::AseObjectText AseStrip(const std::vector<int> &ids, int material) {
  XNTest::AseObjectText o;
  o.material = material;
  for (size_t f = 0; f < ids.size(); f++) {
    Flt x = Flt(f) * 2;
    int v = int(o.vertices.size());
    o.vertices.insert(o.vertices.end(), {Vec(x, 0, 0), Vec(x + 1, 0, 0), Vec(x, 1, 0)});
    o.faces.push_back({v, v + 1, v + 2, ids[f]});
  }
  return o;
}

}  // namespace

TEST(ImportASE, SubMaterialIdsSplitPartsAndMaterialsComeFlattened) {
  std::string list = XNTest::AseMaterialList({XNTest::AseMaterial(0, "A", "", {XNTest::AseSubMaterial("A1"), XNTest::AseSubMaterial("A2")}),
                                              XNTest::AseMaterial(1, "B")});
  std::string objects = AseStrip({5, 0, 1, 0}, 0).text() + AseStrip({3}, 1).text() + AseStrip({0, 1}, 7).text();
  for (Bool want_materials : {true, false}) {
    AseRun run(XNTest::AseFile(list + objects), want_materials);
    ASSERT_TRUE(run.ok);
    // Ids 0, 1 and 5 of A: A1, A2 and A itself; B has no sub-materials (no split); the reference
    // 7 names nothing: -1, one part. The indexes are the same without the list.
    EXPECT_EQ(run.partMaterials(), (std::vector<Int>{1, 2, 0, 3, -1})) << want_materials;
    ASSERT_EQ(run.mesh.partCount(), 5);
    std::vector<Int> tris;
    for (const MeshPart &p : run.mesh.parts) tris.push_back(p.base.triCount);
    EXPECT_EQ(tris, (std::vector<Int>{2, 1, 1, 1, 2}));
    EXPECT_STREQ(run.mesh.parts[0].name, "");
    EXPECT_STREQ(run.mesh.parts[3].name, "Box01");
    for (const MeshPart &p : run.mesh.parts) EXPECT_EQ(p.base.triId, nullptr);
    if (want_materials) {
      EXPECT_EQ(run.materialNames(), (std::vector<std::string>{"A", "A1", "A2", "B"}));
    }
  }

  // Sub-materials of sub-materials come depth first; a negative id takes the material itself.
  std::string nested = XNTest::AseMaterialList(
      {XNTest::AseMaterial(0, "A", "", {XNTest::AseSubMaterial("A1", XNTest::AseBlock("*SUBMATERIAL 0", XNTest::AseSubMaterial("A1a"))), XNTest::AseSubMaterial("A2")})});
  AseRun deep(XNTest::AseFile(nested + AseStrip({-1, 1}, 0).text()));
  EXPECT_EQ(deep.materialNames(), (std::vector<std::string>{"A", "A1", "A1a", "A2"}));
  EXPECT_EQ(deep.partMaterials(), (std::vector<Int>{0, 3}));
}

TEST(ImportASE, MaterialKeywords) {
  struct Case {
    const char *body;
    Int text;  // the ImportMaterial text checked
    const char *expected;
  };
  const Case cases[] = {
      {"*MAP_DIFFUSE {\n*BITMAP \"d.png\"\n}\n*MAP_GENERIC {\n*BITMAP \"g.png\"\n}\n", IMPORT_COLOR_MAP, "d.png"},
      {"*MAP_GENERIC {\n*BITMAP \"g.png\"\n}\n*MAP_DIFFUSE {\n*BITMAP \"d.png\"\n}\n", IMPORT_COLOR_MAP, "d.png"},
      {"*MAP_GENERIC {\n*MAP_NAME \"Map #1\"\n*BITMAP \"g.png\"\n}\n", IMPORT_COLOR_MAP, "g.png"},
      {"*map_diffuse {\n*bitmap \"lower case.png\"\n}\n", IMPORT_COLOR_MAP, "lower case.png"},
      {"*MAP_SHINE {\n*BITMAP \"s.png\"\n}\n", IMPORT_SPECULAR_MAP, "s.png"},
      {"*MAP_OPACITY {\n*BITMAP \"o.png\"\n}\n", IMPORT_ALPHA_MAP, "o.png"},
      {"*MAP_BUMP {\n*MAP_GENERIC {\n*BITMAP \"g.png\"\n}\n*BITMAP \"b.png\"\n}\n", IMPORT_NORMAL_MAP, "b.png"},
      {"*MAP_BUMP {\n*BITMAP \"b.png\"\n*MAP_GENERIC {\n*BITMAP \"g.png\"\n}\n}\n", IMPORT_NORMAL_MAP, "b.png"},
      {"*MAP_BUMP {\n*MAP_GENERIC {\n*BITMAP \"g.png\"\n}\n}\n", IMPORT_NORMAL_MAP, "g.png"},
      {"*MAP_REFLECT {\n*BITMAP \"r.png\"\n}\n", IMPORT_REFLECTION_MAP, ""},
      {"*MAP_DIFFUSE {\n*MAP_GENERIC {\n*BITMAP \"inner.png\"\n}\n}\n", IMPORT_COLOR_MAP, ""},
  };
  for (const Case &c : cases) {
    AseRun run(XNTest::AseFile(XNTest::AseMaterialList({XNTest::AseMaterial(0, "M", c.body)})));
    ASSERT_EQ(run.materials.elms(), 1) << c.body;
    EXPECT_EQ(Narrow(run.materials[0].texts[c.text]), c.expected) << c.body;
  }

  AseRun run(XNTest::AseFile(XNTest::AseMaterialList({XNTest::AseMaterial(
      0, "Glass #1", "*MATERIAL_DIFFUSE 0.5 0.25 1\n*MATERIAL_SHINE 0.7\n*MATERIAL_TRANSPARENCY 0.25\n*MATERIAL_TWOSIDED\n*MATERIAL_AMBIENT 9 9 9\n")})));
  ASSERT_EQ(run.materials.elms(), 1);
  const ImportMaterial &m = run.materials[0];
  EXPECT_EQ(Narrow(m.texts[IMPORT_NAME]), "Glass #1");
  EXPECT_TRUE(m.color == Vec4(0.5f, 0.25f, 1, 0.75f));
  EXPECT_TRUE(m.specular == Vec(0.7f, 0.7f, 0.7f));
  EXPECT_EQ(m.cull, 0);
  EXPECT_TRUE(m.ambient == Vec(0, 0, 0));

  // A full path that does not exist finds the map beside the file.
  AseRun found(XNTest::AseFile(XNTest::AseMaterialList({XNTest::AseMaterial(0, "W", "*MAP_DIFFUSE {\n*BITMAP \"C:\\Art\\wood.png\"\n}\n")})), true,
               {"wood.png"});
  ASSERT_EQ(found.materials.elms(), 1);
  EXPECT_EQ(Narrow(found.materials[0].texts[IMPORT_COLOR_MAP]), Narrow(found.dir.file("wood.png", XNTest::Bytes{1})));
}

TEST(ImportASE, GeometryTurnsIntoTheEngineAxes) {
  // Two faces over the unit square sharing the edge (0, 2), with texture coordinates.
  XNTest::AseObjectText square;
  square.name = "Square";
  square.vertices = {Vec(1, 2, 3), Vec(2, 2, 3), Vec(2, 3, 3), Vec(1, 3, 3)};
  square.faces = {{0, 1, 2}, {0, 2, 3}};
  square.tverts = {Vec2(0, 0.25f), Vec2(1, 0.25f), Vec2(1, 1), Vec2(0, 1)};
  square.tfaces = {{0, 1, 2}, {0, 2, 3}};
  std::string text = XNTest::AseFile(XNTest::AseBlock("*GROUP \"G\"", XNTest::AseBlock("*GROUP \"inner\"", square.text())));
  AseRun grouped(text);
  ASSERT_TRUE(grouped.ok);
  ASSERT_EQ(grouped.mesh.partCount(), 1);
  EXPECT_EQ(grouped.partMaterials(), (std::vector<Int>{-1}));
  EXPECT_STREQ(grouped.mesh.parts[0].name, "Square");
  const MeshBase &b = grouped.mesh.parts[0].base;
  EXPECT_EQ(b.vertexCount, 4);  // corners welded
  ASSERT_NE(b.uv0, nullptr);
  Bool moved = false, turned = false;
  for (Int v = 0; v < b.vertexCount; v++) {
    moved |= b.position[v] == Vec(-1, 3, -2);  // (x, y, z) becomes (-x, z, -y)
    turned |= b.uv0[v] == Vec2(0, -0.25f);
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(turned);
  XNTest::ExpectFaceNormals(b);  // computed, as the file has none

  // The same object at the top level imports the same; also through Import.
  AseRun top(XNTest::AseFile(square.text()));
  ASSERT_EQ(top.mesh.partCount(), 1);
  const MeshBase &t = top.mesh.parts[0].base;
  ASSERT_EQ(t.vertexCount, b.vertexCount);
  for (Int v = 0; v < b.vertexCount; v++) EXPECT_TRUE(t.position[v] == b.position[v]);
  Mesh through;
  EXPECT_TRUE(Import(top.dir.file("m.ASE", XNTest::Bytes(text.begin(), text.end())), &through, nullptr, {}, {}, {}));
  EXPECT_EQ(through.partCount(), 1);

  // The file's normals are turned by the node's axes and normalised: these rows take the file's
  // z to -y, which the engine's axes make +z.
  XNTest::AseObjectText lit = square;
  lit.normals = {{Vec(0, 0, 2), Vec(0, 0, 2), Vec(0, 0, 2)}, {Vec(0, 0, 2), Vec(0, 0, 2), Vec(0, 0, 2)}};
  lit.rows = {Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, -1, 0), Vec(5, 5, 5)};
  AseRun normals(XNTest::AseFile(lit.text()));
  const MeshBase &n = normals.mesh.parts[0].base;
  ASSERT_NE(n.normal, nullptr);
  for (Int v = 0; v < n.vertexCount; v++) {
    EXPECT_NEAR(n.normal[v].x, 0, 1e-6f);
    EXPECT_NEAR(n.normal[v].y, 0, 1e-6f);  // file (0, -1, 0) becomes (0, 0, 1)
    EXPECT_NEAR(n.normal[v].z, 1, 1e-6f);
  }
  Bool stored = false;  // positions as stored: the node's position is not applied
  for (Int v = 0; v < n.vertexCount; v++) stored |= n.position[v] == Vec(-1, 3, -2);
  EXPECT_TRUE(stored);
}

TEST(ImportASE, BadIndexesAndBracesReadNothingOutside) {
  // Faces naming missing vertices are dropped; texture faces naming missing texture vertices,
  // or beyond the faces, are ignored; normals of unknown faces or past the third are ignored.
  XNTest::AseObjectText o;
  o.vertices = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)};
  o.faces = {{0, 1, 3}, {0, 1, 2}, {-1, 0, 1}, {2147483647, 0, 1}};
  o.tverts = {Vec2(0.5f, 0.5f)};
  o.tfaces = {{0, 0, 0}, {0, 0, 9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  std::string text = o.text();
  text.insert(text.find("\t\t*MESH_FACE_LIST"), "\t\t*MESH_NORMALS {\n*MESH_FACENORMAL 9 0 0 1\n*MESH_VERTEXNORMAL 0 0 0 1\n}\n");
  AseRun bad(XNTest::AseFile(text));
  ASSERT_TRUE(bad.ok);
  EXPECT_EQ(XNTest::MeshTris(bad.mesh), 1);
  const MeshBase &b = bad.mesh.parts[0].base;
  ASSERT_NE(b.uv0, nullptr);
  for (Int v = 0; v < b.vertexCount; v++) EXPECT_TRUE(b.uv0[v] == Vec2(0, 0)) << v;  // its texture face names tvert 9

  // Every cut of a full file reads safely; unbalanced braces end blocks at the end of the file.
  std::string whole = XNTest::AseFile(XNTest::AseMaterialList({XNTest::AseMaterial(0, "A", "*MAP_DIFFUSE {\n*BITMAP \"a.png\"\n}\n", {XNTest::AseSubMaterial("A1")})}) +
                                      XNTest::AseBlock("*GROUP \"g\"", AseStrip({0, 1}, 0).text()));
  {
    AseRun full(whole);
    EXPECT_EQ(full.partMaterials(), (std::vector<Int>{1, 0}));
  }
  for (size_t n = 0; n < whole.size(); n += 3) {
    AseRun cut(whole.substr(0, n));
    EXPECT_TRUE(cut.ok) << n;
    EXPECT_LE(XNTest::MeshTris(cut.mesh), 2) << n;
    EXPECT_EQ(cut.parts.elms(), cut.mesh.partCount()) << n;
  }
  struct Case {
    std::string text;
    Int tris;
  };
  const Case cases[] = {
      {"}\n}\n" + AseStrip({0}, -1).text(), 1},                            // stray closing braces at the top
      {AseStrip({0}, -1).text() + "}\n" + AseStrip({0}, -1).text(), 2},    // one between objects
      {"*GEOMOBJECT {\n*MESH {\n*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 1 }\n}\n}\n", 0},  // numbers cut by a brace
      {"*COMMENT \"{ { {\"\n" + AseStrip({0}, -1).text(), 1},           // braces in a quoted text count for nothing
      {std::string(200, '{') + AseStrip({0}, -1).text(), 0},             // unclosed blocks hold everything after them
      {[] {
         std::string deep;
         for (int i = 0; i < 5000; i++) deep += "*GROUP {\n";
         return deep + AseStrip({0}, -1).text();
       }(),
       0},  // groups nested past the limit are passed over
      {"*MATERIAL_LIST {\n*MATERIAL 0 {\n" + [] {
         std::string deep;
         for (int i = 0; i < 5000; i++) deep += "*SUBMATERIAL 0 {\n";
         return deep;
       }() + "}}}\n",
       0},
      {"*GEOMOBJECT {\n*MESH {\n*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B: 1 C: 2 *MESH_MTLID 99999999999\n}\n*MESH_NORMALS {\n*MESH_FACENORMAL "
       "-5\n*MESH_VERTEXNORMAL 0 1 1 1\n*MESH_FACENORMAL 0\n*MESH_VERTEXNORMAL 0 1 0 0\n*MESH_VERTEXNORMAL 0 1 0 0\n*MESH_VERTEXNORMAL 0 1 0 0\n"
       "*MESH_VERTEXNORMAL 0 1 0 0\n}\n}\n}\n",
       0},
  };
  for (const Case &c : cases) {
    AseRun run(c.text);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(XNTest::MeshTris(run.mesh), c.tris) << c.text.substr(0, 200);
  }

  // A file that cannot be opened is false, with the outputs emptied.
  AseRun none("");
  Mesh mesh;
  mesh.create(2);
  Memc<ImportMaterial> materials;
  materials.New();
  EXPECT_FALSE(ImportASE(XNTest::Name(none.dir / "missing.ase"), &mesh, materials, {}));
  EXPECT_EQ(mesh.partCount(), 0);
  EXPECT_EQ(materials.elms(), 0);
}
