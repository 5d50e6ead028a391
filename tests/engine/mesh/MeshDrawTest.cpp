// Mesh drawing on the memory device: the draw calls of buffers with and without bone splits,
// what each render phase queues into the draw lists, shadows, and the immediate draws' states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "animation/AnimatedSkeleton.h"
#include "graphics/Camera.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "mesh/DrawLists.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "support/MemoryDisplay.h"
#include "support/ShaderFiles.h"

using namespace XN;

namespace {
ShaderTech *FakeTech(Int n) { return reinterpret_cast<ShaderTech *>(uintptr_t(0x100 * n)); }

// A part of tris triangles over vtxs vertices (a fan), its buffers built.
MeshPart &FanPart(MeshLod &lod, Int vtxs, Int tris) {
  MeshPart &p = lod.New();
  p.base.create(vtxs, 0, tris, 0, VERTEX_POSITION);
  for (Int i = 0; i < vtxs; i++) p.base.position[i] = Vec(Flt(i), Flt(i % 7), 0);
  for (Int t = 0; t < tris; t++) p.base.triVertices[t] = VecI(0, (t + 1) % vtxs, (t + 2) % vtxs);
  p.setRender(false, true);
  return p;
}

// Renderer drawing state and lists put back after each test.
class MeshDrawing : public XNTest::MemoryDisplay {
 protected:
  // No technique is current: split draws commit the current one. The drawing state from its
  // defaults, whatever earlier tests left: a frame leaves the technique slot of its own pipeline
  // (after a simple frame the deferred phase would queue from slot 0).
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    CurrentShaderTech = nullptr;
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
  }
  void TearDown() override {
    DrawListsClear();
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    Renderer.mode = RM_NONE;
    XNTest::MemoryDisplay::TearDown();
  }
  Int instancesIn(const Memc<MaterialGroup> &list, const Material &m) const {
    DrawListsGroup();
    Int n = 0;
    for (const MaterialGroup &g : list)
      if (g.material == &m)
        for (Int t = g.techs.first; t >= 0; t = DrawTechGroups[t].next) n += DrawTechGroups[t].count;
    return n;
  }
  Matrix identity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
};
}  // namespace

TEST_F(MeshDrawing, SplitRangesAndWholeDraws) {
  MeshLod lod;
  MeshPart &p = FanPart(lod, 170, 70);
  ASSERT_TRUE(p.hasRender());
  p.render.set();
  gl.clearCalls();
  p.render.draw();  // no splits: one draw of everything
  ASSERT_EQ(gl.draws().elms(), 1);
  EXPECT_EQ(gl.draws()[0].vertices, 210);
  EXPECT_EQ(gl.draws()[0].rangeStart, 0u);
  EXPECT_EQ(gl.draws()[0].rangeEnd, 169u);

  // Splits of (100, 50, 20) vertices and (40, 20, 10) triangles.
  const Int vtxs[3] = {100, 50, 20}, tris[3] = {40, 20, 10};
  p.render.splitCount = 3;
  p.render.splits = Alloc<BoneSplit>(3);
  for (Int i = 0; i < 3; i++) {
    p.render.splits[i] = BoneSplit{};
    p.render.splits[i].vertexCount = vtxs[i];
    p.render.splits[i].triCount = tris[i];
    p.render.splits[i].boneCount = 1;
  }
  gl.clearCalls();
  p.render.draw();
  const struct {
    UInt min, vertices;
    Long start;
    Int primitives;
  } expected[] = {{0, 100, 0, 40}, {100, 50, 120, 20}, {150, 20, 180, 10}};
  ASSERT_EQ(gl.draws().elms(), 3);
  for (Int i = 0; i < 3; i++) {
    const MemoryDraw &d = gl.draws()[i];
    EXPECT_EQ(d.rangeStart, expected[i].min) << i;
    EXPECT_EQ(d.rangeEnd - d.rangeStart + 1, expected[i].vertices) << i;
    EXPECT_EQ(d.indexOffset, expected[i].start * (p.render.is16() ? 2 : 4)) << i;
    EXPECT_EQ(d.vertices, expected[i].primitives * 3) << i;
  }
}

TEST_F(MeshDrawing, PhasesQueueUnderTheirKeys) {
  Material a;
  MeshLod lod;
  MeshPart &p = FanPart(lod, 3, 1);
  p.setMaterial(MaterialPtr(&a));
  Variation &v = p.defaultVariation;
  v.technique[2] = FakeTech(2);  // deferred
  v.technique[4] = FakeTech(4);  // ambient
  v.technique[8] = FakeTech(8);  // fur

  // A draw-mask mismatch queues nothing.
  Renderer.drawMask = 2;
  lod.draw(identity);
  EXPECT_EQ(DrawInstances.elms() + BlendList.elms(), 0);
  Renderer.drawMask = 1;

  Renderer.phase = RT_DEFERRED;
  lod.draw(identity, Vec(1, 0, 0), Vec(0, 0, 0));
  EXPECT_EQ(instancesIn(SolidList, a), 1);
  EXPECT_EQ(instancesIn(AmbientList, a), 1);
  ASSERT_EQ(BlendList.elms(), 1);  // the fur record
  EXPECT_EQ(BlendList[0].kind, 3);
  EXPECT_EQ(BlendList[0].vel, Vec(1, 0, 0));
  EXPECT_TRUE(Renderer.fur);
  EXPECT_TRUE(Renderer.blendNeedsLight);  // the shells read the light buffer
  EXPECT_EQ(a.draw_uses, 1);
  EXPECT_EQ(a.draw_list[DRAW_LIST_SOLID], 0);

  // Without the deferred technique: a blended record of kind 0, else 1 with a blend-light set.
  v.technique[2] = nullptr;
  v.technique[8] = nullptr;
  v.technique[9] = FakeTech(9);
  lod.draw(identity);
  EXPECT_EQ(BlendList.last().kind, 0);
  v.technique[9] = nullptr;
  v.blendLightSet = reinterpret_cast<BlendLightSet *>(uintptr_t(0x99));
  lod.draw(identity);
  EXPECT_EQ(BlendList.last().kind, 1);

  // A variation without a material queues under MaterialDefault (simple phase).
  p.variations(2);
  p.variationSlots[0].material = nullptr;
  p.variationSlots[0].technique[0] = FakeTech(1);
  SetVariation(1);
  Renderer.phase = RT_SIMPLE;
  lod.draw(identity);
  EXPECT_EQ(instancesIn(SolidList, MaterialDefault), 1);
  SetVariation(0);

  DrawListsClear();
  EXPECT_EQ(a.draw_uses, 0);
  EXPECT_EQ(a.draw_list[DRAW_LIST_SOLID], -1);
  EXPECT_EQ(MaterialDefault.draw_list[DRAW_LIST_SOLID], -1);
}

// A deferred instance carries the velocity, and the angular velocity in the matrix's own frame per
// unit of its scale (none for a matrix without scale).
TEST_F(MeshDrawing, DeferredInstancesCarryVelocities) {
  MeshLod lod;
  MeshPart &p = FanPart(lod, 3, 1);
  p.defaultVariation.technique[2] = FakeTech(2);
  Renderer.phase = RT_DEFERRED;
  const Matrix scaled(Vec(0, 2, 0), Vec(-2, 0, 0), Vec(0, 0, 2), Vec(1, 2, 3)), flat(Vec(0, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  lod.draw(scaled, Vec(1, 0, 0), Vec(4, 0, 8));
  lod.draw(flat, Vec(0, 0, 0), Vec(4, 0, 8));
  lod.draw(scaled);
  ASSERT_EQ(DrawInstances.elms(), 3);
  EXPECT_EQ(DrawInstances[0].vel, Vec(1, 0, 0));
  EXPECT_EQ(DrawInstances[0].angVel, Vec(0, -2, 4));
  EXPECT_EQ(DrawInstances[1].angVel, Vec(0, 0, 0));
  EXPECT_EQ(DrawInstances[2].vel, Vec(0, 0, 0));
  EXPECT_EQ(DrawInstances[2].angVel, Vec(0, 0, 0));
}

TEST_F(MeshDrawing, EarlyZMatrixOncePerCallAndSharedShadow) {
  Material a;
  MeshLod lod;
  for (Int i = 0; i < 2; i++) {
    MeshPart &p = FanPart(lod, 3, 1);
    p.setMaterial(MaterialPtr(&a));
    p.defaultVariation.technique[1] = FakeTech(1);
    p.defaultVariation.technique[10] = FakeTech(10);
  }
  ShaderTech early;
  Renderer.earlyZTech = &early;
  for (MeshPart &p : lod.parts) p.defaultVariation.technique[1] = &early;
  gl.clearCalls();
  lod.draw(Matrix(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(0, 0, 0)), Vec(0, 0, 0), Vec(0, 0, 0), true);
  EXPECT_EQ(gl.draws().elms(), 2);  // each part drawn at once
  // The shared shadow technique draws at once too; another one queues under the material.
  Renderer.shadowTech = &early;
  lod.parts[0].defaultVariation.technique[10] = &early;
  gl.clearCalls();
  lod.drawShadow(identity);
  EXPECT_EQ(gl.draws().elms(), 1);
  ASSERT_EQ(ShadowList.elms(), 1);
  EXPECT_EQ(ShadowList[0].material, &a);
  EXPECT_EQ(ShadowList[0].techs[0].items.elms(), 1);
}

// The early-Z pre-pass draws in the solid phase outside the reflection pass and in the forward
// phase without the forward lights' switch; never in the simple phase nor when the call asks none.
TEST_F(MeshDrawing, EarlyZByPhaseReflectionAndForwardSwitch) {
  MeshLod lod;
  ShaderTech early;
  Renderer.earlyZTech = &early;
  for (Int i = 0; i < 2; i++) FanPart(lod, 3, 1).defaultVariation.technique[1] = &early;
  struct Case {
    RENDER_PATH phase;
    Bool reflection, forward_switch, early_z;
    Int draws;
  };
  const Case cases[] = {{RT_DEFERRED, false, false, true, 2}, {RT_DEFERRED, true, false, true, 0}, {RT_DEFERRED, false, true, true, 2},
                        {RT_FORWARD, false, false, true, 2},  {RT_FORWARD, false, true, true, 0},  {RT_FORWARD, true, false, true, 0},
                        {RT_SIMPLE, false, false, true, 0},   {RT_DEFERRED, false, false, false, 0}};
  for (const Case &c : cases) {
    Renderer.phase = c.phase;
    Renderer.reflectionPass = c.reflection;
    Renderer.forwardSwitch = c.forward_switch;
    gl.clearCalls();
    lod.draw(identity, Vec(0, 0, 0), Vec(0, 0, 0), c.early_z);
    EXPECT_EQ(gl.draws().elms(), c.draws) << "phase " << Int(c.phase) << " reflection " << c.reflection << " switch " << c.forward_switch
                                          << " early-Z " << c.early_z;
    DrawListsClear();
  }
}

TEST_F(MeshDrawing, StencilShadowModesAndTattooMode) {
  MeshLod lod;
  MeshPart &p = FanPart(lod, 6, 4);
  // Camera inside and unskinned: mode 10, the first vertex-count (6) indices skipped, 4 - 6 / 3
  // triangles drawn; skinned or outside: mode 9 and the whole draw.
  const struct {
    Bool inside;
    UInt format_extra;
    Byte mode;
    Int indices;
    Long offset;
  } cases[] = {{true, 0, 10, 6, 6}, {false, 0, 9, 12, 0}, {true, VERTEX_BONES, 9, 12, 0}};
  // The main shader's four stencil techniques stand in as one empty technique.
  ShaderTech stencil;
  ShaderTech **techs[4] = {&MainShader.shdStencilDir, &MainShader.shdStencilDirS, &MainShader.shdStencilPnt, &MainShader.shdStencilPntS};
  ShaderTech *saved[4];
  for (Int i = 0; i < 4; i++) {
    saved[i] = *techs[i];
    *techs[i] = &stencil;
  }
  for (const auto &c : cases) {
    UInt keep = p.render.format;
    p.render.format |= c.format_extra;
    gl.clearCalls();
    p.drawStencilShadow(c.inside);
    EXPECT_EQ(D.stencilMode, c.mode) << c.inside << c.format_extra;
    ASSERT_EQ(gl.draws().elms(), 1);
    EXPECT_EQ(gl.draws()[0].vertices, c.indices) << c.inside << c.format_extra;
    EXPECT_EQ(gl.draws()[0].indexOffset, c.offset * (p.render.is16() ? 2 : 4)) << c.inside << c.format_extra;
    p.render.format = keep;
  }
  for (Int i = 0; i < 4; i++) *techs[i] = saved[i];
  CurrentShaderTech = nullptr;
  D.stencil(0);
  gl.clearCalls();
  // A tattoo outside render mode 5 does nothing.
  Image image;
  p.defaultVariation.technique[5] = FakeTech(5);
  Renderer.mode = RM_AMBIENT;
  p.drawTattoo(image, Color(1, 2, 3, 4));
  EXPECT_EQ(gl.draws().elms(), 0);
}

TEST_F(MeshDrawing, SkinnedPartsQueueUnderTheirSkeleton) {
  Material a, b;
  b.cull = false;
  Mesh mesh;
  mesh.create(0);
  for (Int i = 0; i < 2; i++) {
    MeshPart &p = FanPart(mesh, 3, 1);
    p.setMaterial(MaterialPtr(&a));
    p.defaultVariation.technique[2] = FakeTech(2);
    p.defaultVariation.technique[4] = FakeTech(4);
  }
  MeshPart &blended = FanPart(mesh, 3, 1);
  blended.setMaterial(MaterialPtr(&b));
  blended.defaultVariation.technique[9] = FakeTech(9);
  blended.defaultVariation.technique[8] = FakeTech(8);
  AnimatedSkeleton skel, other;
  skel.create(nullptr, 1, identity);
  other.create(nullptr, 1, identity);

  Renderer.phase = RT_DEFERRED;
  mesh.draw(skel);
  mesh.draw(other);
  // One group per skeleton, one material and technique in it, both solid parts' buffers.
  ASSERT_EQ(DrawListSkinSolid.elms(), 2);
  EXPECT_EQ(DrawListSkinSolid[skel.drawList[DRAW_LIST_SOLID]].skel, &skel);
  const SkinMaterialGroup &g = DrawListSkinSolid[skel.drawList[DRAW_LIST_SOLID]].materials[0];
  EXPECT_EQ(g.material, &a);
  ASSERT_EQ(g.techs.elms(), 1);
  EXPECT_EQ(g.techs[0].tech, FakeTech(2));
  ASSERT_EQ(g.techs[0].items.elms(), 2);
  EXPECT_EQ(g.techs[0].items[1].render, &mesh.parts[1].render);
  EXPECT_EQ(DrawListSkinAmbient.elms(), 2);
  // The blended part: one kind-2 record per skeleton, blend and fur sub-records chained.
  ASSERT_EQ(BlendList.elms(), 2);
  const BlendRecord &r = BlendList[skel.drawBlend];
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.skel, &skel);
  ASSERT_GE(r.first, 0);
  EXPECT_EQ(DrawSkinBlendItems[r.first].kind, 0);
  EXPECT_EQ(DrawSkinBlendItems[r.first].part, &blended);
  EXPECT_EQ(DrawSkinBlendItems[DrawSkinBlendItems[r.first].next].kind, 2);
  EXPECT_EQ(DrawSkinBlendItems[r.last].next, -1);
  EXPECT_TRUE(Renderer.fur);
  EXPECT_TRUE(Renderer.blendNeedsLight);
  EXPECT_EQ(b.draw_uses, 4);

  // Shadows: the shared default-shadow technique files a non-culling material's part under
  // MaterialDefaultNoCull, another technique under the part's material.
  ShaderTech shared;
  Renderer.defaultShadowTech = &shared;
  blended.defaultVariation.technique[10] = &shared;
  mesh.parts[0].defaultVariation.technique[10] = FakeTech(10);
  mesh.drawShadow(skel);
  ASSERT_EQ(DrawListSkinShadow.elms(), 1);
  const Memc<SkinMaterialGroup> &shadows = DrawListSkinShadow[0].materials;
  ASSERT_EQ(shadows.elms(), 2);
  EXPECT_EQ(shadows[0].material, &MaterialDefaultNoCull);  // the last part first
  EXPECT_EQ(shadows[1].material, &a);

  DrawListsClear();
  EXPECT_EQ(b.draw_uses, 0);
  EXPECT_EQ(skel.drawBlend, -1);
  EXPECT_EQ(skel.drawList[DRAW_LIST_SOLID], -1);
  EXPECT_EQ(other.drawList[DRAW_LIST_SHADOW], -1);
}

TEST_F(MeshDrawing, OutlineAndBoneHighlightStates) {
  Material a;
  a.cull = false;
  Mesh mesh;
  mesh.create(0);
  MeshPart &p = FanPart(mesh, 3, 1);
  p.setMaterial(MaterialPtr(&a));
  ShaderTech outline;
  p.defaultVariation.technique[6] = &outline;
  D.depth(false);
  D.cull(true);
  gl.clearCalls();
  const Matrix moved(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(3, 0, 0));
  mesh.drawOutline(Color(1, 2, 3, 4), moved);
  EXPECT_EQ(gl.draws().elms(), 1);
  EXPECT_TRUE(Renderer.outlineColor.r == 1 && Renderer.outlineColor.a == 4);
  EXPECT_EQ(ObjMatrix.pos, Vec(3, 0, 0));
  EXPECT_TRUE(D.depthOn);
  EXPECT_FALSE(D.cullOn);

  // The bone highlight draws with the simple shader's technique named by the skinning.
  ASSERT_FALSE(ShaderDeviceInstalled());  // the recording device below is the only one
  XNTest::RecordingShaderDevice device;
  XNTest::ShaderTables tables;
  ASSERT_TRUE(tables.save("Simple", {"v"}, {"p"}, {{"T01010000410", 0, 0, {}, {}, {}}, {"T11010000410", 0, 0, {}, {}, {}}}));
  Shaders.del();
  for (Bool skinned : {false, true}) {
    UInt keep = p.render.format;
    if (skinned) p.render.format |= VERTEX_BONES | VERTEX_WEIGHTS;
    gl.clearCalls();
    p.drawBoneHighlight(2);
    p.render.format = keep;
    EXPECT_EQ(gl.draws().elms(), 1);
    ASSERT_NE(CurrentShaderTech, nullptr);
    EXPECT_STREQ(CurrentShaderTech->name, skinned ? "T11010000410" : "T01010000410");
  }
  CurrentShaderTech = nullptr;
  Shaders.del();
}

TEST_F(MeshDrawing, MeshStencilShadowsByCameraAndMatrices) {
  Mesh mesh;
  mesh.create(0);
  FanPart(mesh, 6, 4);
  ASSERT_TRUE(mesh.setBox());  // (0, 0, 0) .. (5, 5, 0)
  ShaderTech stencil;
  ShaderTech **techs[4] = {&MainShader.shdStencilDir, &MainShader.shdStencilDirS, &MainShader.shdStencilPnt, &MainShader.shdStencilPntS};
  ShaderTech *saved[4];
  for (Int i = 0; i < 4; i++) {
    saved[i] = *techs[i];
    *techs[i] = &stencil;
  }
  Vec camera = ActiveCamera.matrix.pos;
  const Matrix moved(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(10, 0, 0));
  ActiveCamera.matrix.pos = Vec(12, 1, 0);  // inside the box placed by moved
  mesh.drawStencilShadow(moved);
  EXPECT_EQ(D.stencilMode, 10);
  EXPECT_EQ(ObjMatrix.pos, Vec(10, 0, 0));
  mesh.drawStencilShadow(identity);  // outside
  EXPECT_EQ(D.stencilMode, 9);
  // Without a matrix: the current object matrix, unless several are in use.
  SetOneMatrix(moved);
  mesh.drawStencilShadow();
  EXPECT_EQ(D.stencilMode, 10);
  SetMatrixCount(2);
  mesh.drawStencilShadow();
  EXPECT_EQ(D.stencilMode, 9);
  SetMatrixCount(1);
  ActiveCamera.matrix.pos = camera;
  for (Int i = 0; i < 4; i++) *techs[i] = saved[i];
  CurrentShaderTech = nullptr;
  D.stencil(0);
}

// A level of 20 parts (more than the parts fetched ahead) over three materials and two deferred
// techniques, every fifth part left out by its draw mask: the solid list holds the materials in
// the order their first queued parts come, each material its techniques in that order, and each
// technique its parts in level order.
TEST_F(MeshDrawing, LevelQueuesPartsInOrderUnderMaterialAndTechnique) {
  Material materials[3];
  MeshLod lod;
  for (Int i = 0; i < 20; i++) {
    MeshPart &p = FanPart(lod, 3, 1);
    p.setMaterial(MaterialPtr(&materials[(i / 2) % 3]));
    p.defaultVariation.technique[2] = FakeTech(2 + i % 2);
    p.drawMask = i % 5 == 4 ? 2 : 1;
  }
  Renderer.drawMask = 1;
  Renderer.phase = RT_DEFERRED;
  lod.draw(identity);
  // Per material group, per technique: the technique and its parts.
  using Chains = std::vector<std::pair<const void *, std::vector<Int>>>;
  std::vector<std::pair<const Material *, Chains>> got, expected;
  DrawListsGroup();
  for (const MaterialGroup &g : SolidList) {
    Chains &techs = got.emplace_back(g.material, Chains()).second;
    for (Int t = g.techs.first; t >= 0; t = DrawTechGroups[t].next) {
      const TechGroup &tg = DrawTechGroups[t];
      std::vector<Int> &parts = techs.emplace_back(tg.tech, std::vector<Int>()).second;
      for (Int n = 0; n < tg.count; n++) parts.push_back(Int(DrawInstances[DrawInstanceOrder[tg.start + n]].part - lod.parts.data()));
    }
  }
  for (Int i = 0; i < 20; i++) {
    if (i % 5 == 4) continue;
    const Material *m = &materials[(i / 2) % 3];
    const void *tech = FakeTech(2 + i % 2);
    auto g = std::find_if(expected.begin(), expected.end(), [&](const auto &e) { return e.first == m; });
    if (g == expected.end()) g = expected.insert(g, {m, Chains()});
    auto t = std::find_if(g->second.begin(), g->second.end(), [&](const auto &e) { return e.first == tech; });
    if (t == g->second.end()) t = g->second.insert(t, {tech, std::vector<Int>()});
    t->second.push_back(i);
  }
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(expected[2].second[0].second, (std::vector<Int>{5, 11, 17}));  // its first part is left out
  EXPECT_EQ(got, expected);
  DrawListsClear();
}
