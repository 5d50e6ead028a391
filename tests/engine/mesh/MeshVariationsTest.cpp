// Part materials, the technique choice through a recording hook, variations of parts and of
// meshes, material order, and material references in files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file/File.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderChoice.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDrawChoice.h"
#include "mesh/MeshPtr.h"
#include "support/MemoryDisplay.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
// The choices made through the hooks: one entry per call, the technique returned encodes the
// mode and the vertex flags so that a test can read them back from the part.
struct ChoiceLog {
  std::vector<UInt> formats;
  std::vector<Bool> allows;
  std::vector<const Material *> firstMaterials;
  Int forward = 0, blendLight = 0;
};
ChoiceLog *Log = nullptr;

ShaderTech *RecordShader(Int mode, const MaterialList &list, UInt flags, Int lod, Bool allow) {
  Log->formats.push_back(flags);
  Log->allows.push_back(allow);
  Log->firstMaterials.push_back(list.m[0]);
  return reinterpret_cast<ShaderTech *>(uintptr_t(0x1000 * (lod + 1) + mode + 1));
}
ForwardSet *RecordForward(const MaterialList &, UInt, Int, Bool) {
  Log->forward++;
  return reinterpret_cast<ForwardSet *>(uintptr_t(0x77));
}
BlendLightSet *RecordBlendLight(const MaterialList &, UInt, Int, Bool) {
  Log->blendLight++;
  return reinterpret_cast<BlendLightSet *>(uintptr_t(0x88));
}

// Installs the recording hooks for a test's life.
struct RecordedChoices {
  ChoiceLog log;
  RecordedChoices() {
    Log = &log;
    ShaderChoice.shaderHook = RecordShader;
    ShaderChoice.forwardShaderHook = RecordForward;
    ShaderChoice.blendLightShaderHook = RecordBlendLight;
  }
  ~RecordedChoices() {
    ShaderChoice = ShaderChoiceHooks();
    Log = nullptr;
  }
};

// A part of one triangle with material weights (10, 20, 30, 40) on every vertex.
MeshPart &WeightedPart(MeshLod &lod) {
  MeshPart &p = lod.New();
  p.base.create(3, 0, 1, 0, VERTEX_POSITION | VERTEX_MATERIAL);
  p.base.position[0] = Vec(0, 0, 0);
  p.base.position[1] = Vec(1, 0, 0);
  p.base.position[2] = Vec(0, 1, 0);
  for (Int i = 0; i < 3; i++) p.base.material[i] = VecB4(10, 20, 30, 40);
  p.base.triVertices[0] = VecI(0, 1, 2);
  return p;
}

std::vector<Int> Bytes4(const Byte *b) { return {b[0], b[1], b[2], b[3]}; }

// The mesh's variation names from 1 on, ";"-separated.
std::string Names(const Mesh &m) {
  std::string s;
  for (Int i = 1; i < m.variations(); i++) s += std::string(m.variationName(i)) + ";";
  return s;
}

// The materials of variations 0 .. n-1 of a part as letters of the given table (- for null).
std::string VariationLetters(const MeshPart &p, const Material *const (&table)[4]) {
  std::string s;
  for (Int i = 0; i < p.variations(); i++) {
    const Material *m = p.variation(i).material;
    char c = '-';
    for (Int t = 0; t < 4; t++)
      if (m == table[t]) c = char('A' + t);
    s += c;
  }
  return s;
}

// Materials named after their cache names, loaded from nothing.
Bool LoadNothing(Material &, const Str &, Ptr) { return true; }
struct NamedMaterials : testing::Test {
  NamedMaterials() {
    Materials.del();
    Materials.setLoadUser(LoadNothing, nullptr);
  }
  ~NamedMaterials() override {
    Materials.del();
    Materials.setLoadUser(nullptr, nullptr);
  }
};
}  // namespace

TEST(MeshVariations, ListIdsNamesAndFind) {
  Mesh m;
  m.create(1);
  m.variations(3);
  ASSERT_EQ(m.variations(), 3);
  EXPECT_NE(m.variationID(1), 0u);
  EXPECT_NE(m.variationID(2), 0u);
  EXPECT_STREQ(m.variationName(1), "");
  EXPECT_EQ(m.parts[0].variations(), 1);  // parts are not extended
  m.variationName(1, "red").variationName(3, "ignored");
  m.variations(4).variationName(3, "Red");
  EXPECT_EQ(Names(m), "red;;Red;");
  const struct {
    CChar8 *name;
    Int index;
  } finds[] = {{"", 0}, {nullptr, 0}, {"RED", 3}, {"blue", -1}};
  for (const auto &f : finds) EXPECT_EQ(m.variationFind(f.name), f.index) << (f.name ? f.name : "null");
  EXPECT_EQ(m.variationFind(m.variationID(2)), 2);
  EXPECT_EQ(m.variationFind(0u), 0);
  // Out of range: 0 and null.
  for (Int i : {0, -1, 4, 100}) {
    EXPECT_EQ(m.variationID(i), 0u) << i;
    EXPECT_EQ(m.variationName(i), nullptr) << i;
  }
  EXPECT_EQ(m.variationList.namesSize(), 4 + 1 + 4);
  // Shrinking cuts the parts that have more.
  m.parts[0].variations(4);
  m.variations(2);
  EXPECT_EQ(m.parts[0].variations(), 2);
  m.variations(0);
  EXPECT_EQ(m.variations(), 1);
  EXPECT_EQ(m.variationList.namesSize(), 0);
}

TEST(MeshVariations, RemoveMoveKeepOnMeshAndParts) {
  Material a, b, c;
  const Material *const table[4] = {&a, &b, &c, nullptr};
  Mesh m;
  m.create(2);
  m.variations(3).variationName(1, "A").variationName(2, "B");
  for (MeshPart &p : m.parts) {
    p.variations(3);
    p.variation(0, MaterialPtr(&a));
    p.variation(1, MaterialPtr(&b));
    p.variation(2, MaterialPtr(&c));
  }
  UInt id_b = m.variationID(2);
  m.variationRemove(0);
  EXPECT_EQ(Names(m), "B;");
  EXPECT_EQ(m.variationID(1), id_b);
  EXPECT_EQ(VariationLetters(m.parts[1], table), "BC");

  // Move the default after variation 1: the moved default gets a new id, variation 1 becomes
  // the default and loses its name.
  m.variationMove(0, 5);
  EXPECT_EQ(m.variations(), 2);
  EXPECT_STREQ(m.variationName(1), "");
  EXPECT_NE(m.variationID(1), 0u);
  EXPECT_EQ(VariationLetters(m.parts[0], table), "CB");

  m.variationKeep(1);
  EXPECT_EQ(m.variations(), 1);
  EXPECT_EQ(VariationLetters(m.parts[0], table), "B");
  // Out-of-range edits change nothing.
  m.variations(2);
  m.variationRemove(2).variationRemove(-1).variationMove(7, 0);
  EXPECT_EQ(m.variations(), 2);
}

TEST(MeshVariations, PartVariationRules) {
  Material a, b, c;
  const Material *const table[4] = {&a, &b, &c, nullptr};
  MeshPart p;
  p.setMaterial(MaterialPtr(&a));
  p.variations(3);
  EXPECT_EQ(VariationLetters(p, table), "AAA");  // added slots take the default's material
  p.variation(2, MaterialPtr(&c));
  p.variation(3, MaterialPtr(&b));  // out of range: nothing
  EXPECT_EQ(VariationLetters(p, table), "AAC");
  EXPECT_EQ(p.variation(7).material, nullptr);
  EXPECT_EQ(p.variation(-1).material, nullptr);

  // The drawn variation: the renderer's index when below the count, else the default.
  const struct {
    Int index;
    const Material *drawn;
  } draws[] = {{0, &a}, {2, &c}, {3, &a}, {-5, &a}};
  for (const auto &d : draws) {
    SetVariation(d.index);
    EXPECT_EQ(p.drawVariation().material, d.drawn) << d.index;
  }
  SetVariation(0);

  p.variationMove(2, 0);
  EXPECT_EQ(VariationLetters(p, table), "CAA");
  p.variation(1, MaterialPtr(&b));
  p.variationRemove(0);
  EXPECT_EQ(VariationLetters(p, table), "BA");
  p.variationRemove(5);
  p.variationKeep(9);  // out of range: only the default stays
  EXPECT_EQ(VariationLetters(p, table), "B");
  p.variationRemove(0);  // one variation: unchanged
  EXPECT_EQ(VariationLetters(p, table), "B");
}

TEST(MeshVariations, RemapByNameBetweenMeshes) {
  Material d, red, blue;
  const Material *const table[4] = {&d, &red, &blue, nullptr};
  // A source mesh whose variations 1, 2 are red and blue, its part drawing D, red, blue.
  Mesh from;
  from.create(1);
  from.variations(3).variationName(1, "red").variationName(2, "blue");
  MeshPart &p = from.parts[0];
  p.variations(3);
  p.variation(0, MaterialPtr(&d));
  p.variation(1, MaterialPtr(&red));
  p.variation(2, MaterialPtr(&blue));

  Mesh to;
  to.variations(3).variationName(1, "blue").variationName(2, "green");
  MeshPart copy;
  copy.create(p);
  copy.variationsRemap(from, to);
  EXPECT_EQ(VariationLetters(copy, table), "ACA");  // default, old blue, default
  copy.variationsRemap(to, to);                      // same mesh: nothing
  EXPECT_EQ(VariationLetters(copy, table), "ACA");

  // Adding a mesh appends the names this one lacks and remaps the added parts by name.
  Mesh target;
  target.create(1);
  target.variations(2).variationName(1, "blue");
  target.add(from);
  EXPECT_EQ(Names(target), "blue;red;");
  ASSERT_EQ(target.partCount(), 2);
  EXPECT_EQ(VariationLetters(target.parts[1], table), "ACB");
}

TEST_F(NamedMaterials, SortByMaterialsChainsSharedMaterials) {
  MaterialPtr a(u"A"), b(u"B");
  ASSERT_TRUE(a && b);
  MeshLod lod;
  lod.New().setMaterial(a);
  lod.New().setMaterial(b);
  lod.New().setMaterials(a, b, nullptr, nullptr);
  lod.New().setMaterial(b);
  lod.parts[3].setName("last");
  lod.sortByMaterials();
  std::string order;
  for (const MeshPart &p : lod.parts) {
    for (Int i = 0; i < 4; i++) order += p.material(i) ? Chars(p.material(i).name()) == u"A" ? "A" : "B" : "";
    order += ";";
  }
  // The multi-material part's slots sort by name, descending: B then A.
  EXPECT_EQ(order, "A;BA;B;B;");
  EXPECT_STREQ(lod.parts[3].name, "last");
}

TEST(MeshPartMaterials, SlotsKeysAndSameMaterials) {
  Material a, b, c;
  MeshPart p;
  p.setMaterials(MaterialPtr(&a), MaterialPtr(&b), MaterialPtr(&c), nullptr);
  ASSERT_NE(p.multiKey, nullptr);
  EXPECT_EQ(p.multiKey->m[1], &b);
  EXPECT_EQ(p.material(4), nullptr);
  EXPECT_EQ(p.material(-1), nullptr);
  p.material(9) = MaterialPtr(&a);  // reaches nothing
  EXPECT_EQ(p.material(9), nullptr);

  MeshPart q;
  q.create(p);
  EXPECT_TRUE(p.sameMaterials(q));
  p.variations(3);
  q.variations(2);
  // The extra variation of p must draw with the default material (a).
  const struct {
    const Material *extra;
    Bool same;
  } cases[] = {{&a, true}, {&b, false}};
  for (const auto &k : cases) {
    p.variation(2, MaterialPtr(const_cast<Material *>(k.extra)));
    EXPECT_EQ(p.sameMaterials(q), k.same);
    EXPECT_EQ(q.sameMaterials(p), k.same);
  }
  q.material2 = nullptr;
  EXPECT_FALSE(p.sameMaterials(q));

  p.setMaterial(MaterialPtr(&c));
  EXPECT_EQ(p.multiKey, nullptr);
  EXPECT_EQ(p.material1, nullptr);
  EXPECT_EQ(p.material3, nullptr);
}

class MeshPartBuffers : public XNTest::MemoryDisplay {};

TEST_F(MeshPartBuffers, RemapMaterialsPermutesSlotsAndWeights) {
  Material a, b;
  MeshLod lod;
  MeshPart &p = WeightedPart(lod);
  p.setRender(false, true);
  ASSERT_TRUE(p.render.format & VERTEX_MATERIAL);
  p.setMaterials(MaterialPtr(&a), MaterialPtr(&b), nullptr, nullptr);
  const Byte order[4] = {1, 0, 2, 3};
  p.remapMaterials(order);
  EXPECT_EQ(p.material(0), &b);
  EXPECT_EQ(p.material(1), &a);
  EXPECT_EQ(p.multiKey->m[0], &b);
  for (Int i = 0; i < 3; i++) EXPECT_EQ(Bytes4(&p.base.material[i].x), (std::vector<Int>{20, 10, 30, 40})) << i;
  ASSERT_NE(p.render.vertexBuffer.lock(LOCK_READ), nullptr);
  for (Int i = 0; i < 3; i++) {
    const Byte *w = p.render.vtxLocked(VERTEX_MATERIAL) + i * p.render.vtxSize();
    EXPECT_EQ(Bytes4(w), (std::vector<Int>{20, 10, 30, 40})) << i;
  }
  p.render.vertexBuffer.unlock();
  const Byte identity[4] = {0, 1, 2, 3};
  p.remapMaterials(identity);
  EXPECT_EQ(Bytes4(&p.base.material[0].x), (std::vector<Int>{20, 10, 30, 40}));
}

TEST_F(MeshPartBuffers, TechniquesChosenPerModeAndVariation) {
  RecordedChoices choices;
  Material a, b;
  MeshLod lod;
  MeshPart &p = WeightedPart(lod);
  // Without buffers the format is 0: every choice is null.
  p.setMaterial(MaterialPtr(&a));
  EXPECT_EQ(p.defaultVariation.technique[4], nullptr);
  EXPECT_EQ(choices.log.formats.size(), 0u);

  p.base.exclude(VERTEX_MATERIAL).include(VERTEX_NORMAL);
  p.setRender();  // chooses for level 0
  ASSERT_EQ(choices.log.formats.size(), size_t(RENDER_MODES));
  EXPECT_EQ(choices.log.formats[0], VERTEX_POSITION | VERTEX_NORMAL);
  EXPECT_EQ(p.defaultVariation.technique[10], reinterpret_cast<ShaderTech *>(uintptr_t(0x1000 + 11)));
  EXPECT_EQ(p.defaultVariation.forwardSet, reinterpret_cast<ForwardSet *>(uintptr_t(0x77)));
  EXPECT_EQ(p.defaultVariation.blendLightSet, reinterpret_cast<BlendLightSet *>(uintptr_t(0x88)));

  // A heightmap part chooses as if it had tangents and first texture coordinates, with the
  // display's heightmap technique flag as allow; a variation chooses with its own material.
  choices.log = ChoiceLog();
  p.vtxHeightmap = 0.5f;
  p.variations(2);
  p.variation(1, MaterialPtr(&b));
  choices.log = ChoiceLog();
  p.setShader(2);
  ASSERT_EQ(choices.log.formats.size(), size_t(2 * RENDER_MODES));
  EXPECT_EQ(choices.log.formats[0], VERTEX_POSITION | VERTEX_NORMAL | 0x14);
  EXPECT_FALSE(choices.log.allows[0]);
  EXPECT_EQ(choices.log.firstMaterials[0], &a);
  EXPECT_EQ(choices.log.firstMaterials[RENDER_MODES], &b);
  EXPECT_EQ(p.variationSlots[0].technique[0], reinterpret_cast<ShaderTech *>(uintptr_t(0x3000 + 1)));
  EXPECT_EQ(choices.log.forward, 2);

  // The refresh over the cached meshes with a material filter: only parts holding it choose.
  Meshes.setLoadUser([](Mesh &, const Str &, Ptr) { return true; }, nullptr);
  {
    MeshPtr cached = Meshes.get(u"refresh test");
    ASSERT_TRUE(cached);
    cached->add(p);
    choices.log = ChoiceLog();
    RefreshMeshShaders(&b);  // the part holds b only in a variation: it does not choose
    EXPECT_EQ(choices.log.formats.size(), 0u);
    RefreshMeshShaders(&a);
    EXPECT_EQ(choices.log.formats.size(), size_t(2 * RENDER_MODES));
    EXPECT_EQ(ShaderChoice.materialFilter, nullptr);
    RefreshMeshShaders(nullptr);
    EXPECT_EQ(choices.log.formats.size(), size_t(4 * RENDER_MODES));
  }
  Meshes.del();
  Meshes.setLoadUser(nullptr, nullptr);
}

TEST_F(NamedMaterials, MaterialReferencesInFiles) {
  UID id;
  id.zero().i[0] = 0x11223344;
  MaterialPtr plain(u"Mtrl/Stone.mtrl"), by_id(id), none;
  ASSERT_TRUE(plain && by_id);
  File f;
  f.writeMem();
  EXPECT_TRUE(plain.save(f, u"Mtrl/"));
  EXPECT_TRUE(by_id.save(f));
  EXPECT_TRUE(none.save(f));
  Material loose;  // not in the cache
  EXPECT_TRUE(MaterialPtr(&loose).save(f));
  f.pos(0);
  // A plain file name is written as byte 255 and the name relative to the path.
  EXPECT_EQ(f.getByte(), 255);
  Str name;
  f.getStr(name);
  EXPECT_EQ(Chars(name), u"Stone.mtrl");
  EXPECT_EQ(f.getByte(), 4);  // the identifier's first four bytes
  f.pos(0);
  MaterialPtr back[4];
  for (MaterialPtr &m : back) EXPECT_TRUE(m.load(f, u"Mtrl/"));
  EXPECT_EQ(back[0], plain);
  EXPECT_EQ(back[1], by_id);
  EXPECT_EQ(back[2], nullptr);
  EXPECT_EQ(back[3], nullptr);
}
