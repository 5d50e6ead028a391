// The drawing side of the draw lists on the memory device, counted through a recording
// DrawListCalls: grouping, clearing, blended order and batching, forward sets, the skinned lists
// and the linked shader-parameter changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "animation/AnimatedSkeleton.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/ShaderParamChanges.h"
#include "mesh/DrawListCloth.h"
#include "mesh/DrawLists.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/ShaderSets.h"
#include "support/ExactText.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
ShaderTech *DlTech(Int n) { return reinterpret_cast<ShaderTech *>(uintptr_t(0x100 * n)); }

// Records each call as text: "material <name>", "multi", "begin <n>", "commit", "draw <part>".
struct DlRecorder : DrawListCalls {
  DlRecorder() { DrawListDevice.use(this); }
  ~DlRecorder() override { DrawListDevice.use(nullptr); }
  void material(const Material &m, DRAW_MATERIAL_PASS) override { calls.push_back("material " + std::to_string(Int(m.technique))); }
  void multiMaterials(const Material *const (&)[3]) override { calls.push_back("multi"); }
  void begin(ShaderTech &t) override { calls.push_back("begin " + std::to_string(uintptr_t(&t) / 0x100)); }
  void commit(ShaderTech &) override { calls.push_back("commit"); }
  void draw(const MeshRender &r) override { calls.push_back("draw " + std::to_string(Int(r.triCount))); }
  Int count(const std::string &prefix) const {
    Int n = 0;
    for (const std::string &c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

// Parts told apart by their triangle counts (the recorder's draw text).
class DrawListsFixture : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    for (Int i = 0; i < 3; i++) {
      MeshPart &p = lod.New();
      p.base.create(3 + i, 0, 1 + i, 0, VERTEX_POSITION);
      for (Int t = 0; t <= i; t++) p.base.triVertices[t] = VecI(0, 1, 2);
      p.setRender(false, true);
    }
    for (Int i = 0; i < 3; i++) materials[i].technique = i;  // the recorder names materials by technique
  }
  void TearDown() override {
    DrawListsClear();
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    ApplyShaderParamChanges(nullptr);
    lod.del();  // its buffers go while the display exists
    XNTest::MemoryDisplay::TearDown();
  }
  DrawInstance &solid(Int part, Int material, Int tech) {
    DrawInstance &i = DrawListAdd(materials[material], DRAW_LIST_SOLID, DlTech(tech));
    i = DrawInstance{0, Color(0, 0, 0, 0), &lod.parts[size_t(part)], identity, Vec(0, 0, 0), Vec(0, 0, 0), nullptr};
    return i;
  }
  BlendRecord &blend(Int kind, Int part, Int material, const void *tech, Flt key) {
    BlendRecord &r = DrawListAddBlend(kind, &materials[material]);
    r.part = &lod.parts[size_t(part)];
    r.tech = tech;
    r.key = key;
    r.matrix = identity;
    return r;
  }
  MeshLod lod;
  Material materials[3];
  Matrix identity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
  DlRecorder rec;
};
}  // namespace

TEST_F(DrawListsFixture, SolidSetsEachMaterialAndBeginsEachTechniqueOncePerGroup) {
  // Interleaved adds: material 0 with techniques 1 and 2, material 1 with technique 1.
  solid(0, 0, 1);
  solid(1, 1, 1);
  solid(1, 0, 2);
  solid(2, 0, 1);
  solid(0, 1, 1);
  solid(2, 0, 2);
  const std::vector<std::string> expected = {"material 0", "begin 1", "commit", "draw 1",    "commit",  "draw 3", "begin 2", "commit", "draw 2",
                                             "commit",     "draw 3",  "material 1", "begin 1", "commit", "draw 2", "commit",  "draw 1"};
  // clear = false keeps the lists and the kept indices: the same again.
  DrawListSolid(false);
  EXPECT_EQ(rec.take(), expected);
  EXPECT_EQ(materials[1].draw_list[DRAW_LIST_SOLID], 1);
  DrawListSolid(true);
  EXPECT_EQ(rec.take(), expected);
  EXPECT_EQ(SolidList.elms(), 0);
  EXPECT_EQ(DrawInstances.elms(), 0);
  EXPECT_EQ(materials[0].draw_list[DRAW_LIST_SOLID], -1);
  EXPECT_EQ(materials[1].draw_list[DRAW_LIST_SOLID], -1);
  DrawListSolid(true);
  EXPECT_TRUE(rec.take().empty());

  // Ambient and shadow group the same way; the shadow list always empties.
  DrawListAdd(materials[2], DRAW_LIST_AMBIENT, DlTech(4)) = DrawInstance{0, Color(0, 0, 0, 0), &lod.parts[0], identity, {}, {}, nullptr};
  DrawListAmbient(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 2", "begin 4", "commit", "draw 1"}));
  EXPECT_EQ(materials[2].draw_list[DRAW_LIST_AMBIENT], -1);
  for (Int i = 0; i < 2; i++) DrawListAddShadow(materials[0], DlTech(10)) = ShadowItem{&lod.parts[size_t(i)].render, identity};
  DrawListShadow();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0", "begin 10", "commit", "draw 1", "commit", "draw 2"}));
  EXPECT_EQ(ShadowList.elms(), 0);
  EXPECT_EQ(materials[0].draw_list[DRAW_LIST_SHADOW], -1);
}

// The solid and ambient lists share one pool: instances added after the solid list was drawn and
// emptied (the ambient ones still waiting) are grouped anew, the drawn ones never again.
TEST_F(DrawListsFixture, InstancesAddedBetweenTheStagesAreGroupedWithoutTheDrawnOnes) {
  auto ambient = [&](Int part, Int material) {
    DrawListAdd(materials[material], DRAW_LIST_AMBIENT, DlTech(4)) = DrawInstance{0, Color(0, 0, 0, 0), &lod.parts[size_t(part)], identity, {}, {}, nullptr};
  };
  solid(0, 0, 1);
  ambient(1, 1);
  solid(2, 1, 2);
  DrawListSolid(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0", "begin 1", "commit", "draw 1", "material 1", "begin 2", "commit", "draw 3"}));
  EXPECT_EQ(DrawInstances.elms(), 3);  // the ambient instance keeps the pool
  solid(1, 1, 1);
  ambient(2, 1);
  ambient(0, 2);
  solid(0, 1, 1);
  DrawListSolid(false);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 1", "begin 1", "commit", "draw 2", "commit", "draw 1"}));
  DrawListAmbient(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 1", "begin 4", "commit", "draw 2", "commit", "draw 3", "material 2", "begin 4", "commit",
                                                  "draw 1"}));
  EXPECT_EQ(DrawInstances.elms(), 7);  // the solid list still holds its instances
  DrawListSolid(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 1", "begin 1", "commit", "draw 2", "commit", "draw 1"}));
  EXPECT_EQ(DrawInstances.elms(), 0);
  EXPECT_EQ(materials[1].draw_list[DRAW_LIST_SOLID], -1);
  EXPECT_EQ(materials[1].draw_list[DRAW_LIST_AMBIENT], -1);
}

TEST_F(DrawListsFixture, ManyTechniquesOfOneMaterialEachBeginOnceInFirstUseOrder) {
  // Six techniques, more than a group holds at hand, added twice in a scrambled order.
  const Int order[] = {5, 1, 3, 2, 6, 4, 4, 6, 1, 5, 2, 3};
  for (Int n = 0; n < 12; n++) solid(n % 3, 0, order[n]);
  std::vector<std::string> expected = {"material 0"};
  for (Int tech : {5, 1, 3, 2, 6, 4}) {
    expected.push_back("begin " + std::to_string(tech));
    for (Int n = 0; n < 12; n++)
      if (order[n] == tech) expected.insert(expected.end(), {"commit", "draw " + std::to_string(n % 3 + 1)});
  }
  DrawListSolid(true);
  EXPECT_EQ(rec.take(), expected);
}

TEST_F(DrawListsFixture, ForwardSetsBeginTheCurrentLightsEntry) {
  ForwardSet set{};
  set.techs[1] = DlTech(7);  // directional
  DrawListAdd(materials[0], DRAW_LIST_SOLID, &set) = DrawInstance{0, Color(0, 0, 0, 0), &lod.parts[0], identity, {}, {}, nullptr};
  Renderer.phase = RT_FORWARD;
  Renderer.forwardLight = 1;
  DrawListSolid(false);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0", "begin 7", "commit", "draw 1"}));
  Renderer.forwardLight = 8;  // point light: no technique, the group is skipped
  DrawListSolid(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0"}));
}

TEST_F(DrawListsFixture, BlendFarToNearBatchedUntilSomethingDiffers) {
  // Sorted ascending by key and drawn from the last record: far to near.
  blend(0, 0, 0, DlTech(1), 5);
  blend(0, 1, 0, DlTech(1), 9);
  blend(0, 2, 0, DlTech(1), 1);
  DrawListBlendSort();
  DrawListBlend(false);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0", "begin 1", "draw 2", "material 0", "begin 1", "draw 1", "material 0",
                                                  "begin 1", "draw 3"}));
  EXPECT_EQ(materials[0].draw_uses, 3);
  DrawListBlend(true);
  rec.take();
  EXPECT_EQ(materials[0].draw_uses, 0);
  EXPECT_EQ(BlendList.elms(), 0);

  // Equal consecutive kind-0 records: one begin, then only a matrix and a commit each; a
  // highlight change starts a new batch.
  for (Int i = 0; i < 4; i++) blend(0, 0, 0, DlTech(1), 0).highlight = i == 1 ? Color(255, 0, 0, 255) : Color(0, 0, 0, 0);
  DrawListBlend(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0", "begin 1", "draw 1", "commit", "draw 1", "material 0", "begin 1", "draw 1",
                                                  "material 0", "begin 1", "draw 1"}));

  // Blended light: the entry of the current light; none for it draws nothing.
  BlendLightSet set{};
  set.techs[2] = DlTech(3);
  blend(1, 0, 1, &set, 0);
  Renderer.blendLightOffset = 2;
  DrawListBlend(false);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 1", "begin 3", "draw 1"}));
  Renderer.blendLightOffset = 0;
  DrawListBlend(true);
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(DrawListsFixture, BlendSortKeepsTheAddedOrderOfEqualKeysAndPutsNaNLast) {
  // Parts added against their address order at one key, NaN keys among ordinary ones.
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  const struct {
    Int part;
    Flt key;
  } added[] = {{2, 4}, {1, nan}, {0, 4}, {2, 7}, {1, 4}, {0, nan}, {2, -1}, {0, 4}};
  for (const auto &a : added) blend(0, a.part, 0, DlTech(1), a.key);
  DrawListBlendSort();
  std::vector<std::string> order;
  for (const BlendRecord &r : BlendList) order.push_back(std::to_string(r.part - &lod.parts[0]) + "@" + std::to_string(r.key));
  EXPECT_EQ(order, (std::vector<std::string>{"2@-1.000000", "2@4.000000", "0@4.000000", "1@4.000000", "0@4.000000", "2@7.000000",
                                             "1@nan", "0@nan"}));
  DrawListBlend(true);
}

namespace {
struct DlSelfDrawing : DrawObject {
  std::vector<std::string> *log;
  void drawStage(Int list) override { log->push_back("stage " + std::to_string(list)); }
  void drawBlend1() override { log->push_back("blend 1"); }
};
}  // namespace

TEST_F(DrawListsFixture, SelfDrawingObjects) {
  DlSelfDrawing o;
  o.log = &rec.calls;
  DrawObjectLists[DRAW_OBJECT_SOLID].add(&o);
  DrawObjectLists[DRAW_OBJECT_AMBIENT].add(&o);
  DrawObjectLists[2].add(&o);
  DrawListSolid(false);
  DrawListAmbient(true);
  DrawListObjects(2, true);
  DrawListObjects(99, true);
  DrawListAddObject(5, o, Vec(0, 0, 0));
  DrawListBlend(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"stage 7", "stage 8", "stage 2", "blend 1"}));
  EXPECT_EQ(DrawObjectLists[DRAW_OBJECT_SOLID].elms(), 1);
  EXPECT_EQ(DrawObjectLists[DRAW_OBJECT_AMBIENT].elms() + DrawObjectLists[2].elms(), 0);
}

TEST_F(DrawListsFixture, LinkedChangesTravelWithNewRecords) {
  ShaderParamChanges set;
  LinkShaderParamChanges(&set);
  lod.parts[0].defaultVariation.technique[2] = DlTech(2);
  lod.parts[0].draw(identity);
  UnlinkShaderParamChanges(&set);
  lod.parts[0].draw(identity);
  ASSERT_EQ(DrawInstances.elms(), 2);
  EXPECT_EQ(DrawInstances[0].changes, &set);
  EXPECT_EQ(DrawInstances[1].changes, nullptr);
  EXPECT_EQ(Renderer.linkedChanges, nullptr);
}

TEST(ShaderParamChangesTest, ApplyingRestoresTheMarkedValuesOfTheSetBefore) {
  ShaderParam p, q;
  p.define(16, 16, 1);
  q.define(16, 16, 1);
  p.set(Vec4(1, 1, 1, 1));
  q.set(Vec4(2, 2, 2, 2));
  auto value = [](const ShaderParam &x) {
    Vec4 v;
    std::memcpy(&v, x.data, sizeof(v));
    return v;
  };
  ShaderParamChanges a, b;
  a.add({&p, Vec4(5, 5, 5, 5), true});
  a.add({&q, Vec4(6, 6, 6, 6), false});
  a.add({nullptr, Vec4(7, 7, 7, 7), true});  // skipped
  b.add({&q, Vec4(8, 8, 8, 8), true});
  EXPECT_TRUE(ApplyShaderParamChanges(&a));
  EXPECT_EQ(value(p), Vec4(5, 5, 5, 5));
  EXPECT_EQ(value(q), Vec4(6, 6, 6, 6));
  EXPECT_EQ(ShaderParamRestoreList.elms(), 1);
  // The same set again writes nothing.
  *p.changed = *q.changed = 0;
  EXPECT_FALSE(ApplyShaderParamChanges(&a));
  EXPECT_EQ(*p.changed + *q.changed, 0);
  // B: A's marked parameter back first, then B's value (q had no restore mark in A).
  EXPECT_TRUE(ApplyShaderParamChanges(&b));
  EXPECT_EQ(value(p), Vec4(1, 1, 1, 1));
  EXPECT_NE(*p.changed, 0);
  EXPECT_EQ(value(q), Vec4(8, 8, 8, 8));
  EXPECT_TRUE(ApplyShaderParamChanges(nullptr));
  EXPECT_EQ(value(q), Vec4(6, 6, 6, 6));
  EXPECT_EQ(ShaderParamRestoreList.elms(), 0);
  EXPECT_EQ(AppliedShaderParamChanges, nullptr);
}

TEST(ShaderParamChangesDeathTest, LinkingTwiceAndUnlinkingAnotherSetStop) {
  ShaderParamChanges a, b;
  EXPECT_EXIT(
      {
        LinkShaderParamChanges(&a);
        LinkShaderParamChanges(&b);
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Trying to 'LinkShaderParamChanges' while there are other changes that weren't unlinked."));
  EXPECT_EXIT(
      {
        LinkShaderParamChanges(&a);
        UnlinkShaderParamChanges(&b);
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Trying to 'UnlinkShaderParamChanges' that weren't linked."));
  EXPECT_EXIT(UnlinkShaderParamChanges(&a), testing::ExitedWithCode(255), XNTest::ExactLine("Trying to 'UnlinkShaderParamChanges' that weren't linked."));
}

TEST_F(DrawListsFixture, HighlightWrittenOnlyWhenItChanges) {
  ForgetDrawParams();
  EXPECT_TRUE(SetHighlightParam(Color(1, 2, 3, 4)));
  EXPECT_FALSE(SetHighlightParam(Color(1, 2, 3, 4)));
  EXPECT_TRUE(SetHighlightParam(Color(0, 0, 0, 0)));
  SetDrawStencilSolid(true);
  SetDrawStencilBlend(true);
  SetDrawMask(6);
  EXPECT_EQ(Renderer.solidStencil, 128);
  EXPECT_EQ(Renderer.blendStencil, 2);
  EXPECT_EQ(Renderer.drawMask, 6u);
}

TEST_F(DrawListsFixture, SkinnedListsDrawPerSkeletonMaterialAndTechnique) {
  AnimatedSkeleton a, b;
  a.create(nullptr, 1, identity);
  b.create(nullptr, 1, identity);
  auto add = [&](const AnimatedSkeleton &s, Int slot, Int part, Int material, Int tech) {
    DrawListAddSkin(s, slot, materials[material], DlTech(tech)).render = &lod.parts[size_t(part)].render;
  };
  add(a, DRAW_LIST_SOLID, 0, 0, 1);
  add(a, DRAW_LIST_SOLID, 1, 1, 2);
  add(b, DRAW_LIST_SOLID, 2, 0, 1);
  add(a, DRAW_LIST_SOLID, 1, 0, 1);
  add(b, DRAW_LIST_AMBIENT, 0, 2, 3);
  const std::vector<std::string> solid = {"material 0", "begin 1", "draw 1", "draw 2", "material 1", "begin 2", "draw 2", "material 0", "begin 1", "draw 3"};
  // Without clear the lists and the skeletons' kept indices stay for another pass.
  for (Bool clear : {false, true}) {
    DrawListSolid(clear);
    std::vector<std::string> calls;
    for (const std::string &c : rec.take())
      if (c != "commit") calls.push_back(c);
    EXPECT_EQ(calls, solid) << clear;
    EXPECT_EQ(a.drawList[DRAW_LIST_SOLID], clear ? -1 : 0);
    EXPECT_EQ(b.drawList[DRAW_LIST_SOLID], clear ? -1 : 1);
  }
  EXPECT_EQ(DrawListSkinSolid.elms(), 0);
  EXPECT_EQ(b.drawList[DRAW_LIST_AMBIENT], 0);
  DrawListAmbient(true);
  EXPECT_EQ(rec.count("material 2"), 1);
  EXPECT_EQ(rec.count("draw 1"), 1);
  EXPECT_EQ(b.drawList[DRAW_LIST_AMBIENT], -1);
}

TEST_F(DrawListsFixture, SkinnedBlendRecordDrawsItsSubRecordsAndGivesBackMaterialUses) {
  AnimatedSkeleton a;
  a.create(nullptr, 1, identity);
  BlendLightSet light{};  // no entry for the current light: skipped
  DrawListAddSkinBlend(a, 0, materials[1], DlTech(4)).part = &lod.parts[0];
  DrawListAddSkinBlend(a, 1, materials[2], &light).part = &lod.parts[1];
  DrawListAddSkinBlend(a, 0, materials[0], DlTech(5)).part = &lod.parts[2];
  ASSERT_EQ(BlendList.elms(), 1);
  EXPECT_EQ(materials[1].draw_uses, 1);
  DrawListBlend(true);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 1", "begin 4", "draw 1", "material 0", "begin 5", "draw 3"}));
  for (const Material &m : materials) EXPECT_EQ(m.draw_uses, 0);
  EXPECT_EQ(DrawSkinBlendItems.elms(), 0);
  EXPECT_EQ(a.drawBlend, -1);
}

// Cloths queue on the cloth list and are drawn in the solid stage after the unskinned groups:
// each with its material and technique (in the forward pipeline its set's entry of the current
// light, none skipping it), one more user of its material until the lists are cleared.
TEST_F(DrawListsFixture, ClothListDrawsEachClothWithItsMaterialAndTechnique) {
  struct RecordedCloth : DrawCloth {
    RecordedCloth(DlRecorder &rec, Int id) : rec(rec), id(id) {}
    void drawClothBuffers() const override { rec.calls.push_back("cloth " + std::to_string(id)); }
    DlRecorder &rec;
    Int id;
  } first(rec, 1), second(rec, 2);
  solid(0, 0, 1);
  DrawListAddCloth(first, materials[1], DlTech(5), Vec(0, 0, 0));
  DrawListAddCloth(second, materials[2], DlTech(6), Vec(1, 0, 0));
  EXPECT_EQ(materials[1].draw_uses, 1);
  DrawListSolid(false);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0", "begin 1", "commit", "draw 1", "material 1", "begin 5", "cloth 1", "material 2",
                                                  "begin 6", "cloth 2"}));
  DrawListsClear();
  EXPECT_EQ(materials[1].draw_uses, 0);
  EXPECT_EQ(DrawClothList.elms(), 0);

  ForwardSet set{};
  set.techs[1] = DlTech(7);
  DrawListAddCloth(first, materials[0], &set, Vec(0, 0, 0));
  Renderer.phase = RT_FORWARD;
  Renderer.forwardLight = 1;
  DrawListSolid(false);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"material 0", "begin 7", "cloth 1"}));
  Renderer.forwardLight = 8;  // no technique for this light: the cloth is skipped
  DrawListSolid(true);
  EXPECT_EQ(rec.take(), std::vector<std::string>{});
  EXPECT_EQ(materials[0].draw_uses, 0);
}
