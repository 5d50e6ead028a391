/*
 * Checks how a material, a vertex format and a level of detail decide which shader technique is
 * drawn with. The lower layer is tested as text: technique names per slot, bump levels, and the
 * digit keys of the blended-light and forward sets. The upper layer looks up techniques in shader
 * files written by the test, lets a hook replace the choice, and expects the program to exit when
 * a needed technique is absent. Shaders and ShaderChoice are global, so the tests that touch them
 * clear them before they end.
 */
#include <gtest/gtest.h>

#include "base/Variant.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderChoice.h"
#include "image/Image.h"
#include "mesh/DefaultShader.h"
#include "mesh/Material.h"
#include "mesh/MeshBase.h"
#include "shader/ShaderSets.h"
#include "shader/ShaderTech.h"
#include "support/ExactText.h"
#include "support/ShaderFiles.h"

using namespace XN;

namespace {
// Short names for building vertex formats; DsSkin sets the bone and weight bits together.
constexpr UInt DsPos = VERTEX_POSITION, DsNrm = VERTEX_NORMAL, DsTan = VERTEX_TANGENT, DsUv = VERTEX_UV0, DsSkin = VERTEX_BONES | VERTEX_WEIGHTS;

// The technique name of slot for the list, "-" when the slot has none, "file:name" otherwise.
std::string DsName(Int slot, const MaterialList *list, UInt vtx, Int lod = 0, const MaterialShaderSettings &s = {}) {
  TechChoice c;
  if (!DefaultShaderName(slot, list, vtx, lod, true, s, c)) return "-";
  return std::string(c.file) + ":" + static_cast<CChar8 *>(c.name);
}

// Writes each byte of a key as one character, so a key reads like the digits in a technique name.
// This holds for bytes from 0 to 9.
template <typename Key> std::string DsDigits(const Key &k) {
  std::string s;
  for (Byte b : k.b) s += char('0' + b);
  return s;
}

// Two materials alike in color map, normal map and a bump of 0.05; the detail, macro and
// reflection images stay unattached until a test sets them. The list and materials point into this
// same object, so a copy would still refer to the first one. The images are declared first and so
// outlive the materials on destruction.
struct DsMaterials {
  Image color, normal, detail, macro, reflect;
  Material a, b;
  MaterialList list;
  DsMaterials() {
    for (Material *m : {&a, &b}) {
      m->color_map = &color;
      m->normal_map = &normal;
      m->bump = 0.05f;
    }
    list.m[0] = &a;
    list.m[1] = &b;
  }
};
}  // namespace

TEST(DefaultShader, SlotNamesFromMaterialsVertexFormatAndLevel) {
  DsMaterials t;
  MaterialList one;
  one.m[0] = &t.a;
  const UInt full = DsPos | DsNrm | DsTan | DsUv;
  // An empty vertex format gives no name in any slot, including the out-of-range slots -1 and 11.
  for (Int slot = -1; slot <= 11; slot++) EXPECT_EQ(DsName(slot, &one, 0), "-") << slot;
  EXPECT_EQ(DsName(11, &one, full), "-");

  // Skinned, group A (technique 3 with a base image): skin digit 0, group digit 1; no early Z.
  Material group_a;
  group_a.color_map = &t.color;
  group_a.technique = MT_ALPHA_TEST_NRM;
  MaterialList ga;
  ga.m[0] = &group_a;
  EXPECT_EQ(DsName(2, &ga, DsPos | DsNrm | DsUv | DsSkin), "Deferred:T011110000010");
  EXPECT_EQ(DsName(1, &ga, DsPos | DsNrm | DsUv | DsSkin), "-");
  EXPECT_EQ(DsName(0, &ga, DsPos | DsNrm | DsUv | DsSkin), "Simple:T01111000110");
  // Without a group the same format is skinned.
  EXPECT_EQ(DsName(1, &one, DsPos | DsNrm | DsUv | DsSkin), "Early Z:T1");

  // Two materials blended per vertex: count 2, no reflection, bump 4 becomes 3.
  t.a.reflection_map = &t.reflect;
  EXPECT_EQ(DsName(2, &t.list, full | VERTEX_MATERIAL), "Deferred:T022300000000");
  EXPECT_EQ(DsName(2, &t.list, full), "Deferred:T012400001000");  // without blend weights: one material
  EXPECT_EQ(DsName(4, &t.list, full | VERTEX_MATERIAL), "-");
  // Taken off again so that the names below do not carry the reflection digit seen above.
  t.a.reflection_map = nullptr;

  // Level 1: macro on, detail and the high bump levels off; slot 3 likewise at level 0.
  t.a.detail_map = &t.detail;
  t.a.macro_map = &t.macro;
  // Counting after the T, the fourth digit is the bump level, the seventh detail and the eighth
  // macro. They read 4, 1, 0 at level 0 and 2, 0, 1 at level 1, although both maps are attached
  // throughout.
  EXPECT_EQ(DsName(2, &one, full, 0), "Deferred:T012400100000");
  EXPECT_EQ(DsName(2, &one, full, 1), "Deferred:T012200010000");
  EXPECT_EQ(DsName(3, &one, full, 0), "Deferred:T012200000000");
  MaterialShaderSettings no_macro;
  no_macro.macroEnabled = false;
  EXPECT_EQ(DsName(2, &one, full, 1, no_macro), "Deferred:T012200000000");

  // The other slots of a plain lit part.
  Material plain;
  MaterialList p;
  p.m[0] = &plain;
  const char *expected[11] = {"Simple:T01010000010", "Early Z:T0", "Deferred:T010100000000", "Deferred:T010100000000", "-",
                              "Tattoo:T00",          "Set Color:T000", "Behind:T00",        "-",                      "-", "Position:T00000"};
  // Without maps, tangents or texture coordinates most slots still get a name; the dashes at 4, 8
  // and 9 are for the ambient, fur and blend cases set up next.
  for (Int slot = 0; slot <= 10; slot++) EXPECT_EQ(DsName(slot, &p, DsPos | DsNrm), expected[slot]) << slot;
  // One nonzero component is enough to give slot 4 a technique.
  plain.ambient = Vec(0, 0.5f, 0);
  EXPECT_EQ(DsName(4, &p, DsPos | DsNrm), "Ambient:T00");
  // Blending moves the part to slot 9: it gains a name there and loses those in slots 0 and 10.
  plain.technique = MT_BLEND;
  EXPECT_EQ(DsName(9, &p, DsPos | DsNrm | DsUv), "Blend:T00000");
  EXPECT_EQ(DsName(0, &p, DsPos | DsNrm), "-");
  EXPECT_EQ(DsName(10, &p, DsPos | DsNrm), "-");
  plain.technique = MT_FUR;
  plain.color_map = &t.color;
  EXPECT_EQ(DsName(8, &p, DsPos | DsNrm | DsUv | VERTEX_SIZE), "Fur:Soft011");
  EXPECT_EQ(DsName(2, &p, DsPos | DsNrm | DsUv), "Fur:Base01");
  MaterialShaderSettings forward;
  // The fur base in slot 2 counts as a deferred technique, so it goes away when those are not
  // needed.
  forward.needDeferred = false;
  EXPECT_EQ(DsName(2, &p, DsPos | DsNrm | DsUv, 0, forward), "-");

  // The renderer's own requests: no list, level 0, allow false.
  EXPECT_EQ(DsName(1, nullptr, DsPos), "Early Z:T0");
  EXPECT_EQ(DsName(10, nullptr, DsPos), "Position:T00000");
  EXPECT_EQ(DsName(10, nullptr, DsPos | DsSkin), "Position:T10000");
}

TEST(DefaultShader, BumpLevelByHeightModeAndShaderModel) {
  DsMaterials t;
  const UInt full = DsPos | DsNrm | DsTan | DsUv;
  struct Case {
    Int mode;
    Byte model;
    Flt height;
    UInt vtx;
    // Whether parallax is allowed; false holds a material that would reach level 4 at 2.
    Bool e;
    Int level;
  };
  // In mode 2 a height of 0.03 gives level 3 and 0.0301 gives 4. Mode 3 gives 5 for either height,
  // except under SM_2, where the same split into 3 and 4 applies. A height as small as 0.0001
  // stays at 2, and a format without tangents or normals brings the level down to 1 or 0.
  const Case cases[] = {
      {2, SM_GL, 0.03f, full, true, 3},   {2, SM_GL, 0.0301f, full, true, 4}, {3, SM_GL, 0.03f, full, true, 5},
      {3, SM_3, 0.0301f, full, true, 5},  {3, SM_2, 0.03f, full, true, 3},    {3, SM_2, 0.0301f, full, true, 4},
      {2, SM_GL, 0.0301f, full, false, 2}, {1, SM_GL, 0.0301f, full, true, 2}, {0, SM_GL, 0.0301f, full, true, 1},
      {2, SM_GL, 0.0001f, full, true, 2}, {2, SM_GL, 0.05f, DsPos | DsNrm | DsUv, true, 1}, {2, SM_GL, 0.05f, DsPos | DsUv, true, 0},
  };
  for (const Case &c : cases) {
    MaterialShaderSettings s;
    s.bumpMode = c.mode;
    s.shaderModel = c.model;
    t.a.bump = c.height;
    EXPECT_EQ(MaterialBumpLevel(t.a, c.vtx, c.e, s), c.level) << c.mode << " " << Int(c.model) << " " << c.height;
  }
  t.a.bump = 0.05f;
  // With no normal strength, plain normal mapping is dropped too and the level falls from 2 to 1.
  t.a.normal = 0;
  MaterialShaderSettings s;
  EXPECT_EQ(MaterialBumpLevel(t.a, full, false, s), 1);
  // Without a normal map the level is 1 even with parallax allowed and a height of 0.05.
  t.a.normal_map = nullptr;
  EXPECT_EQ(MaterialBumpLevel(t.a, full, true, s), 1);
}

TEST(DefaultShader, SetKeys) {
  DsMaterials t;
  MaterialList one;
  one.m[0] = &t.a;
  const UInt full = DsPos | DsNrm | DsTan | DsUv;
  MaterialShaderSettings s;
  BlendLightKey bk;
  ForwardKey fk;
  // Without normals there is no key and the function returns false.
  EXPECT_FALSE(DefaultBlendLightKey(&one, DsPos | DsUv, s, bk));
  ASSERT_TRUE(DefaultBlendLightKey(&one, full, s, bk));
  EXPECT_EQ(DsDigits(bk), "0022000001");  // shadowed outside the simple pipeline
  s.typeRequested = RT_SIMPLE;
  s.defaultShaderFlag = false;
  // With both settings changed, the fourth digit drops from 2 to 1 and the last from 1 to 0.
  ASSERT_TRUE(DefaultBlendLightKey(&one, full, s, bk));
  EXPECT_EQ(DsDigits(bk), "0021000000");

  // Back to the defaults, so that the refusal below does not depend on the simple pipeline
  // settings just used.
  s = {};
  EXPECT_FALSE(DefaultForwardKey(&one, full, 0, true, s, fk));  // only when forward techniques are needed
  s.needForward = true;
  ASSERT_TRUE(DefaultForwardKey(&one, full, 0, true, s, fk));
  EXPECT_EQ(DsDigits(fk), "01220000000");  // bump capped at 2
  ASSERT_TRUE(DefaultForwardKey(&one, DsPos | DsSkin, 0, true, s, fk));
  EXPECT_EQ(DsDigits(fk), "11000000000");  // without normals: the bump digit 0, unlit
  t.a.technique = MT_BLEND;
  EXPECT_FALSE(DefaultForwardKey(&one, full, 0, true, s, fk));
}

namespace {
// Only its address matters: the hook returns it whatever the arguments, and the test recognises it
// by pointer.
ShaderTech DsHookTech;
ShaderTech *DsHook(Int, const MaterialList &, UInt, Int, Bool) { return &DsHookTech; }

// Writes one shader file whose techniques differ only by name, all using the first vertex and
// pixel shader. The assertion needs a void function, and on failure it leaves only this helper,
// not the calling test.
void DsSave(XNTest::ShaderTables &t, const std::string &file, std::vector<const char *> names) {
  std::vector<XNTest::TechRow> rows;
  for (const char *n : names) rows.push_back(XNTest::TechRow{n, 0, 0, {}, {}, {}});
  ASSERT_TRUE(t.save(file, {"v"}, {"p"}, rows));
}
}  // namespace

TEST(DefaultShader, TechniquesFromTheShaderFilesAndHooksOverride) {
  XNTest::RecordingShaderDevice device;
  XNTest::ShaderTables t;
  DsSave(t, "Early Z", {"T0", "T1"});
  DsSave(t, "Position", {"T00000", "T10000"});
  ShaderTech *early = DefaultShader(1, nullptr, DsPos, 0, false);
  ASSERT_NE(early, nullptr);
  EXPECT_STREQ(static_cast<CChar8 *>(early->name), "T0");
  EXPECT_STREQ(static_cast<CChar8 *>(DefaultShader(10, nullptr, DsPos | DsSkin, 0, false)->name), "T10000");
  EXPECT_EQ(DefaultShader(1, nullptr, 0, 0, false), nullptr);

  Material m;
  // The same pointer as before, so a material without maps and a null list lead to one shared
  // technique.
  EXPECT_EQ(GetShader(1, &m, DsPos, 0, true), early);
  EXPECT_EQ(GetShader(1, &m, 0, 0, true), nullptr);
  ShaderChoice.shaderHook = DsHook;
  EXPECT_EQ(GetShader(1, &m, DsPos, 0, true), &DsHookTech);
  // An empty vertex format gives null even with the hook in place.
  EXPECT_EQ(GetShader(1, &m, 0, 0, true), nullptr);
  // The hooks are global; left set, they would answer for later tests as well.
  ShaderChoice = ShaderChoiceHooks();
  // Forward sets only when the renderer needs forward techniques; none without normals for
  // blended light.
  EXPECT_EQ(GetForwardShader(&m, DsPos, 0, true), nullptr);
  EXPECT_EQ(GetBlendLightShader(&m, DsPos, 0, true), nullptr);

  // Runs while device and t are still alive, since locals are destroyed only when the test
  // returns.
  Shaders.del();
}

TEST(DefaultShaderDeathTest, AMissingCombinationStopsWithItsName) {
  XNTest::RecordingShaderDevice device;
  XNTest::ShaderTables t;
  // Leaves out T01000, the name that the color map, alpha test and texture coordinates below ask
  // for.
  DsSave(t, "Position", {"T00000"});
  Image color;
  Material m;
  m.color_map = &color;
  m.technique = MT_ALPHA_TEST;
  // The call runs in a child process, which must end with code 255 and print this message; the
  // test process itself carries on.
  EXPECT_EXIT(GetShader(10, &m, DsPos | DsUv, 0, true), testing::ExitedWithCode(255),
              "^" + XNTest::ExactText("Error accessing ShaderTech \"T01000\" in Shader \"Position\".") + "\n");
  Shaders.del();
}

// The relief level (5) needs a shader model above 2; the editor also keeps it from shader model 3.
// The rest of the rule is the same in both programs: no normals 0, no tangents 1, bump setting 0
// gives 1, without parallax the normal strength decides between 2 and 1.
TEST(DefaultShaderVariants, BumpModeTable) {
  DsMaterials t;
  const UInt full = DsPos | DsNrm | DsTan | DsUv;
  struct Case {
    Int mode;
    Byte model;
    Flt bump, normal;
    UInt vtx;
    Bool parallax;
    // The levels expected in the two programs; each row is checked against the one that
    // EditorBuild() selects.
    Int tutorial, editor;
  };
  // The programs differ only in the SM_3 rows: the editor falls back to the height split there, 3
  // for 0.02 and 4 for 0.05, where the other gives 5. The last two rows show the normal strength
  // at work without parallax: 0.001 keeps level 2 and 0.0001 gives 1.
  const Case cases[] = {
      {3, SM_GL, 0.02f, 1, DsPos | DsUv, true, 0, 0},         {3, SM_GL, 0.02f, 1, DsPos | DsNrm | DsUv, true, 1, 1},
      {0, SM_GL, 0.02f, 1, full, true, 1, 1},                 {3, SM_3, 0.02f, 1, full, true, 5, 3},
      {3, SM_GL_ES_3, 0.02f, 1, full, true, 5, 5},            {3, SM_2, 0.02f, 1, full, true, 3, 3},
      {3, SM_3, 0.05f, 1, full, true, 5, 4},                  {2, SM_GL, 0.05f, 1, full, true, 4, 4},
      {2, SM_GL, 0.05f, 0.001f, full, false, 2, 2},           {2, SM_GL, 0.05f, 0.0001f, full, false, 1, 1},
  };
  for (const Case &c : cases) {
    MaterialShaderSettings s;
    s.bumpMode = c.mode;
    s.shaderModel = c.model;
    t.a.bump = c.bump;
    t.a.normal = c.normal;
    EXPECT_EQ(MaterialBumpLevel(t.a, c.vtx, c.parallax, s), EditorBuild() ? c.editor : c.tutorial)
        << c.mode << " " << Int(c.model) << " " << c.bump << " " << c.normal;
  }
}
