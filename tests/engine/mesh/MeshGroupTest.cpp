#include "mesh/MeshGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/CellGrid3D.h"
#include "graphics/Camera.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
// A part named name with one triangle at x (x, 0, 0), (x, 1, 0), (x + 1, 1, 0), normals -z and
// uv0 = (x, y) of the position.
MeshPart &GroupTriPart(MeshLod &lod, CChar8 *name, Flt x) {
  MeshPart &p = lod.New();
  p.setName(name);
  p.base.create(3, 0, 1, 0, VERTEX_NORMAL | VERTEX_UV0);
  const Vec c[3] = {Vec(x, 0, 0), Vec(x, 1, 0), Vec(x + 1, 1, 0)};
  for (Int k = 0; k < 3; k++) {
    p.base.position[k] = c[k];
    p.base.normal[k] = Vec(0, 0, -1);
    p.base.uv0[k] = Vec2(c[k].x, c[k].y);
  }
  p.base.triVertices[0] = VecI(0, 1, 2);
  return p;
}
// A group of n meshes, mesh i holding one triangle part named "m<i>" at x = 3i.
void GroupOf(MeshGroup &g, Int n) {
  g.del();
  g.meshes.resize(size_t(n));
  for (Int i = 0; i < n; i++) GroupTriPart(g.meshes[size_t(i)], ("m" + std::to_string(i)).c_str(), Flt(3 * i));
  g.setBox(true);
}
std::string MeshNames(const MeshGroup &g) {
  std::string s;
  for (const Mesh &m : g.meshes) s += std::string(m.partCount() ? m.parts[0].name : "-") + ";";
  return s;
}
}  // namespace

class MeshGroupOps : public XNTest::MemoryDisplay {};

TEST_F(MeshGroupOps, GridCut) {
  Material mat;
  Mesh src;
  src.create(0);
  GroupTriPart(src, "A", 0);
  GroupTriPart(src, "tmp", 3);
  src.join(0, 1, false);  // A: triangles at x = 0 and x = 3
  src.parts[0].setMaterial(MaterialPtr(&mat));
  src.parts[0].setRender();
  src.New().base.create(2, 0, 0, 0, 0);  // vertices only: no piece
  src.parts[1].base.position[0] = src.parts[1].base.position[1] = Vec(0, 0, 0);
  GroupTriPart(src, "C", 3.2f);
  src.setBox();  // x 0 .. 4.2

  MeshGroup g;
  g.create(src, VecI(0, 0, 0));  // counts below 2 as 1
  ASSERT_EQ(g.meshCount(), 1);
  EXPECT_EQ(MeshNames(g), "A;");
  ASSERT_EQ(g.meshes[0].partCount(), 2);  // A and C; the vertices-only part gives none
  EXPECT_EQ(g.meshes[0].parts[0].base.triCount, 2);
  EXPECT_EQ(g.meshes[0].parts[0].base.flag() & MESH_ADJACENCY, 0u);
  EXPECT_EQ(g.box.max.x, src.box.max.x);

  g.create(src, VecI(2, 1, 1));  // the cells split at x = 2.1
  ASSERT_EQ(g.meshCount(), 2);
  EXPECT_EQ(MeshNames(g), "A;A;");
  ASSERT_EQ(g.meshes[1].partCount(), 2);
  EXPECT_STREQ(g.meshes[1].parts[1].name, "C");
  for (const Mesh &m : g.meshes) {
    EXPECT_EQ(m.parts[0].base.triCount, 1);
    EXPECT_EQ(m.parts[0].material(0), &mat);
    EXPECT_FALSE(m.parts[0].hasRender());
  }
  EXPECT_EQ(g.meshes[1].box.min.x, 3);
  EXPECT_EQ(g.tris(), 3);
  EXPECT_EQ(g.vtxs(), 9);
  EXPECT_EQ(src.partCount(), 3);  // the source is unchanged
  EXPECT_TRUE(src.parts[0].hasRender());

  // A copy keeping positions and triangles only; on itself it drops the rest.
  MeshGroup copy;
  copy.create(g, VERTEX_POSITION | TRI_VERTICES);
  EXPECT_EQ(copy.flag(), UInt(VERTEX_POSITION | TRI_VERTICES));
  EXPECT_EQ(copy.box.max.x, g.box.max.x);
  g.create(g, ~UInt(VERTEX_UV0));
  EXPECT_FALSE(g.flag() & VERTEX_UV0);
  EXPECT_TRUE(g.flag() & VERTEX_NORMAL);
}

TEST_F(MeshGroupOps, BoxRemoveJoinAndTransforms) {
  MeshGroup g;
  g.meshes.resize(2);
  g.box = Box(Vec(1, 1, 1), Vec(2, 2, 2));
  EXPECT_FALSE(g.setBox(true));
  EXPECT_EQ(g.box.min, Vec(0, 0, 0));
  EXPECT_EQ(g.box.max, Vec(0, 0, 0));

  GroupOf(g, 5);
  g.remove(5, true).remove(-1, true);
  EXPECT_EQ(MeshNames(g), "m0;m1;m2;m3;m4;");
  g.remove(4, true);
  EXPECT_EQ(MeshNames(g), "m0;m1;m2;m3;");
  EXPECT_EQ(g.box.max.x, 10);  // set again without m4
  g.join(3, 1).join(1, 1).join(0, 7);
  EXPECT_EQ(MeshNames(g), "m0;m1;m2;");
  ASSERT_EQ(g.meshes[1].partCount(), 2);
  EXPECT_STREQ(g.meshes[1].parts[1].name, "m3");

  g.scaleMove(Vec(2, 1, 1), Vec(0, 5, 0));
  EXPECT_EQ(g.box.max, Vec(20, 6, 0));
  EXPECT_EQ(g.meshes[2].parts[0].base.position[2], Vec(14, 6, 0));
  g.move(Vec(1, 0, 0)).scale(Vec(0.5f, 1, 1));
  EXPECT_EQ(g.box.min.x, 0.5f);
  EXPECT_EQ(g.meshes[0].box.min.x, 0.5f);
}

// Into another group: dest takes the source's mesh count and box (more meshes than the source's
// go, fewer are added), each of its meshes the simplified copy of the source's; the source stays.
TEST_F(MeshGroupOps, SimplifyIntoAnotherGroup) {
  MeshGroup src, dest;
  src.meshes.resize(3);
  for (Int i = 0; i < 3; i++) {
    MeshPart &p = src.meshes[size_t(i)].New();
    p.base.createGrid(9, 9, 0);  // flat: 128 triangles whose inner vertices all collapse
    p.base.move(Vec(Flt(3 * i), 0, 0));
  }
  src.setBox(true);
  for (Int count : {5, 1}) {
    SCOPED_TRACE(count);
    GroupOf(dest, count);
    MeshGroup &out = src.simplify(1, 0.01f, 1, 1, 1, PI, true, 0, SIMPLIFY_QUADRIC_SUM, &dest);
    EXPECT_EQ(&out, &dest);
    ASSERT_EQ(dest.meshCount(), 3);
    EXPECT_EQ(dest.box.min, src.box.min);
    EXPECT_EQ(dest.box.max, src.box.max);
    for (Int i = 0; i < 3; i++) {
      const MeshBase &was = src.meshes[size_t(i)].parts[0].base, &now = dest.meshes[size_t(i)].parts[0].base;
      EXPECT_EQ(was.quadCount, 64);  // the source untouched
      EXPECT_EQ(now.quadCount, 0);
      EXPECT_GT(now.triCount, 0);
      EXPECT_LT(now.triCount, 64);
      Box b;
      ASSERT_TRUE(now.getBox(b));
      EXPECT_NEAR(b.min.x, Flt(3 * i), 1e-5f);  // the border kept
      EXPECT_NEAR(b.max.x, Flt(3 * i) + 1, 1e-5f);
    }
  }
}

TEST_F(MeshGroupOps, WeldValuesAcrossMeshes) {
  MeshGroup g;
  GroupOf(g, 3);
  for (Int i = 0; i < 3; i++) {  // three coincident corners at (0, 0, 0), u 0, 0.3, 0.6
    MeshBase &b = g.meshes[size_t(i)].parts[0].base;
    b.move(Vec(Flt(-3 * i), 0, 0));
    b.uv0[0] = Vec2(0.3f * i, 0);
  }
  g.meshes[0].parts[0].base.normal[0] = Vec(1, 0, 0);
  g.meshes[1].parts[0].base.normal[0] = Vec(0, 1, 0);
  g.meshes[2].parts[0].base.exclude(VERTEX_NORMAL);  // neither gives nor takes normals
  g.setBox(true);
  g.weldVtxValues(VERTEX_NORMAL | VERTEX_UV0, 0.001f, 0, false);
  const Flt h = 1 / std::sqrt(2.0f);
  for (Int i = 0; i < 2; i++) {
    const Vec &n = g.meshes[size_t(i)].parts[0].base.normal[0];
    EXPECT_NEAR(n.x, h, 1e-6f);
    EXPECT_NEAR(n.y, h, 1e-6f);
    EXPECT_NEAR(n.z, 0, 1e-6f);
  }
  EXPECT_EQ(g.meshes[2].parts[0].base.normal, nullptr);
  for (const Mesh &m : g.meshes) EXPECT_NEAR(m.parts[0].base.uv0[0].x, 0.3f, 1e-6f);
}

// Draws counted through the early-Z pre-pass, which draws each visible part at once.
class MeshGroupDrawing : public XNTest::MemoryDisplay {
 protected:
  // The renderer's drawing state and the camera from their defaults, whatever earlier tests left:
  // stencil shadows take the light's kind from the drawing state, and a mesh whose box holds the
  // camera (at the origin it stands on the first mesh's corner) is drawn without its capping
  // triangles, none for a one-triangle part.
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    savedCamera_ = ActiveCamera;
    ActiveCamera = Camera();
    saved_ = Frustum;
    Frustum.setBox(Box(Vec(-1, -1, -1), Vec(2, 2, 1)), identity);
    Renderer.earlyZTech = &early_;
  }
  void TearDown() override {
    Frustum = saved_;
    ActiveCamera = savedCamera_;
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    CurrentShaderTech = nullptr;
    XNTest::MemoryDisplay::TearDown();
  }
  Int drawn(const MeshGroup &g) {
    for (const Mesh &m : g.meshes)
      for (const MeshPart &p : m.parts) const_cast<MeshPart &>(p).defaultVariation.technique[1] = &early_;
    gl.clearCalls();
    g.draw(identity, Vec(0, 0, 0), Vec(0, 0, 0), true);
    return gl.draws().elms();
  }
  Matrix identity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
  ShaderTech early_;
  FrustumClass saved_;
  Camera savedCamera_;
};

TEST_F(MeshGroupDrawing, GroupBoxFirstThenEachMesh) {
  MeshGroup g;
  GroupOf(g, 3);  // m0 in view, m1 and m2 beyond x = 2
  g.setRender();
  EXPECT_EQ(drawn(g), 1);
  g.box = Box(Vec(50, 0, 0), Vec(60, 1, 0));  // the group box out of view hides every mesh
  EXPECT_EQ(drawn(g), 0);
  g.remove(2, false).remove(1, false);  // one mesh: only its own box counts
  EXPECT_EQ(drawn(g), 1);
  g.meshes[0].box = Box(Vec(50, 0, 0), Vec(60, 1, 0));
  EXPECT_EQ(drawn(g), 0);
  MeshGroup empty;
  EXPECT_EQ(drawn(empty), 0);
}

TEST_F(MeshGroupDrawing, StencilShadowsTestTheGroupBoxAgainstTheLight) {
  MeshGroup g;
  GroupOf(g, 2);
  g.setRender();
  ShaderTech stencil;
  ShaderTech *saved = MainShader.shdStencilDir;
  MainShader.shdStencilDir = &stencil;
  FrustumClass light;
  light.setBox(Box(Vec(50, -1, -1), Vec(60, 1, 1)), identity);  // far from the group
  Renderer.lightFrustum = &light;
  gl.clearCalls();
  g.drawStencilShadow(identity);
  EXPECT_EQ(gl.draws().elms(), 0);
  light.setBox(Box(Vec(-1, -1, -1), Vec(2, 2, 1)), identity);  // over the first mesh only
  const Matrix moved(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  g.drawStencilShadow(moved);
  EXPECT_EQ(gl.draws().elms(), 1);
  EXPECT_EQ(ObjMatrix.pos, Vec(0, 0, 0));
  MainShader.shdStencilDir = saved;
  D.stencil(0);
}
