/*
 * Checks techniques against a recording device that logs its calls as short texts, which take()
 * hands over and clears. The fixture saves a small file, loads it through the Shaders cache and
 * keeps the two parameters its techniques read; the tests then call begin, commit or draw and
 * compare the log. Texture stages, sampler restores, the current technique and the display D are
 * global state, so the tests reset or restore much of it themselves. The last part covers how
 * technique names are composed and how the forward and blend light sets pick techniques by shader
 * model.
 */
#include "shader/ShaderTech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "shader/MainShader.h"
#include "shader/ShaderSets.h"
#include "shader/TechNames.h"
#include "support/ExactText.h"
#include "support/ShaderFiles.h"

using namespace XN;
using XNTest::ShaderTables;

namespace {
// Techniques in stored order "A", "B", "a": A reads StBoth in both stages and StOne in the pixel
// stage and samples three images; B reads StOne; a reads nothing.
class ShaderTechTest : public testing::Test {
 protected:
  void SetUp() override {
    XNTest::ForgetShaderParams({"StBoth", "StOne"});
    // 32 bytes fill two registers, so in A's pixel stage StBoth takes registers 0 and 1 and StOne
    // follows at 2.
    tables.param("StBoth", 32, 32, 0, {{0, 0, 16}, {16, 16, 16}});
    tables.param("StOne", 16, 16, 0, {{0, 0, 16}});
    ASSERT_TRUE(tables.save("StFile", {"v"}, {"p"},
                            {{"A", 0, 0, {{0, "StImg0"}, {5, "StImg1"}, {257, "StImg2"}}, {{"StBoth", 0, 2, 0}}, {{"StBoth", 0, 2, 0}, {"StOne", 2, 1, 0}}},
                             {"B", 0, 0, {}, {}, {{"StOne", 0, 1, 0}}},
                             {"a", 0, 0, {}, {}, {}}}));
    shader = Shaders.require(u"StFile");
    ASSERT_NE(shader, nullptr);
    both = ShaderParams.find(Str8("StBoth"));
    one = ShaderParams.find(Str8("StOne"));
    // The stage cache is global: a texture remembered from an earlier test would make begin skip a
    // bind that the expected logs contain.
    InvalidateTextureBindings();
  }
  void TearDown() override {
    // The sampler test points these images at a preset on its own stack, so the pointers must be
    // cleared once the test body has ended.
    for (const char *name : {"StImg0", "StImg1", "StImg2"}) ShaderImages.get(Str8(name))->sampler = nullptr;
    SamplerRestoreStack.count = 0;
    // The shaders go before the parameters, because technique bindings point into them.
    Shaders.del();
    XNTest::ForgetShaderParams({"StBoth", "StOne"});
  }

  XNTest::RecordingShaderDevice device;
  ShaderTables tables;
  Shader *shader = nullptr;
  ShaderParam *both = nullptr, *one = nullptr;
};
using Calls = std::vector<std::string>;
}  // namespace

TEST_F(ShaderTechTest, FindTechSearchesCaseSensitively) {
  Str message;
  EXPECT_EQ(shader->findTech(Str8("a"), &message), &shader->techs[2]);
  EXPECT_EQ(shader->findTech(Str8("A")), &shader->techs[0]);
  EXPECT_EQ(shader->findTech(Str8("B")), &shader->techs[1]);
  // Names on different sides of the stored ones: "b" sorts after the last, the empty name before
  // the first, "AA" between "A" and "B". The message is emptied each round so that an old text
  // can't pass for a new one.
  for (CChar8 *absent : {"b", "", "AA"}) {
    message = "";
    EXPECT_EQ(shader->findTech(Str8(absent), &message), nullptr) << absent;
    EXPECT_EQ(XNTest::Chars(message), u"Technique not found in shader.") << absent;
  }
  // An empty name yields null here, whereas getTech ends the process for a name that is merely
  // absent.
  EXPECT_EQ(shader->getTech(Str8("")), nullptr);
  EXPECT_EQ(shader->getTech(Str8("B")), &shader->techs[1]);
  EXPECT_EQ(shader->firstTech(), &shader->techs[0]);
  // One program per vertex and pixel pair.
  EXPECT_EQ(shader->techs[0].program, shader->techs[2].program);
  EXPECT_EQ(device.programs, 1u);
}

TEST_F(ShaderTechTest, WithoutADeviceNoTechniqueIsUsable) {
  ShaderDeviceUse(nullptr);
  EXPECT_EQ(shader->findTech(Str8("A")), nullptr);
  // Put back before TearDown deletes the shaders.
  ShaderDeviceUse(&device);
}

TEST_F(ShaderTechTest, GetTechOfAnAbsentNameStops) {
  // The text names the technique and the shader file and ends with the reason that findTech
  // reports.
  EXPECT_EXIT(shader->getTech(Str8("b")), testing::ExitedWithCode(255),
              XNTest::ExactLine("Error accessing ShaderTech \"b\" in Shader \"StFile\".\nTechnique not found in shader."));
}

TEST_F(ShaderTechTest, BeginUploadsEveryBindingAndCommitOnlyWhatChanged) {
  ShaderTech &a = *shader->findTech(Str8("A")), &b = *shader->findTech(Str8("B"));
  *both->changed = *one->changed = 0;
  // Empties the log, so the program made while finding the techniques doesn't count below.
  device.take();
  a.begin();
  // Both changed flags are clear, yet begin sends each binding, since the registers may hold
  // another technique's values. Images and pixel bindings go out in the reverse of their listed
  // order. "ps 2 1" means one register from register 2 of the pixel stage.
  EXPECT_EQ(device.take(), (Calls{"use 1", "texture 257", "texture 5", "texture 0", "vs 0 2", "ps 2 1", "ps 0 2", "apply"}));
  EXPECT_EQ(CurrentShaderTech, &a);
  a.commit();
  // With nothing changed, a commit uploads no registers but still applies.
  EXPECT_EQ(device.take(), (Calls{"apply"}));
  // Index 1 selects the second register of StBoth, which is floats 4 to 7; the checks below read
  // the first of them in the vertex stage and the last in the pixel stage.
  both->set(Vec4(1, 2, 3, 4), 1);
  a.commit();  // read by both stages: uploaded to both, clear afterwards
  EXPECT_EQ(device.take(), (Calls{"vs 0 2", "ps 0 2", "apply"}));
  EXPECT_EQ(*both->changed, 0);
  EXPECT_EQ(device.regs[SHADER_VS][4], 1);
  EXPECT_EQ(device.regs[SHADER_PS][7], 4);
  // The flag is the parameter's: committed by A, B's commit skips it, B's begin still sends it.
  one->set(Vec4(5, 6, 7, 8));
  a.commit();
  b.commit();
  // The upload and the first apply come from A, the second apply from B, which finds the flag
  // already cleared.
  EXPECT_EQ(device.take(), (Calls{"ps 2 1", "apply", "apply"}));
  b.begin();
  // StOne sits at register 2 in A but at 0 in B, so B needs its own upload even though the value
  // hasn't changed since A's commit.
  EXPECT_EQ(device.take(), (Calls{"use 1", "ps 0 1", "apply"}));
  EXPECT_EQ(device.regs[SHADER_PS][0], 5);
}

TEST_F(ShaderTechTest, CountPtrFollowsTheParametersVec4s) {
  ShaderTech &a = *shader->findTech(Str8("A"));
  both->vec4s = 1;  // shortened: the bindings covering it all send one register
  device.take();
  a.begin();
  Calls calls = device.take();
  // The binding was saved with two registers, but its count is read through the parameter's vec4s
  // at upload time.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "vs 0 1"), calls.end());
  both->vec4s = 2;
}

TEST_F(ShaderTechTest, StageCacheSkipsRedundantBinds) {
  ShaderTech &a = *shader->findTech(Str8("A"));
  a.begin();
  EXPECT_EQ(device.textures, 3);
  a.begin();
  a.commitImages();
  // Still 3: neither the second begin nor commitImages binds a texture that its stage already
  // holds.
  EXPECT_EQ(device.textures, 3);
  // A texture bound at stages 0 and 5 is forgotten at both by UnbindTexture.
  ImageHw *texture = reinterpret_cast<ImageHw *>(&device);
  StageTexture(0, texture);
  StageTexture(5, texture);
  EXPECT_EQ(device.textures, 5);
  // Clears the cache entries without a bind of its own: the count goes from 5 to 6 only with the
  // StageTexture that follows. The null call adds nothing either.
  UnbindTexture(texture);
  UnbindTexture(nullptr);
  EXPECT_EQ(StageTextures[0], nullptr);
  EXPECT_EQ(StageTextures[5], nullptr);
  StageTexture(0, texture);
  EXPECT_EQ(device.textures, 6);
  InvalidateTextureBindings();
  a.commitImages();
  // After the invalidation the three images are bound again, 6 + 3, even where the stage had the
  // same texture.
  EXPECT_EQ(device.textures, 9);
}

TEST_F(ShaderTechTest, SamplerPresetsAreRestoredAfterTheDraw) {
  const SamplerPreset point{SAMPLE_POINT, SAMPLE_POINT, ADDRESS_CLAMP, ADDRESS_CLAMP, ADDRESS_CLAMP};
  for (const char *name : {"StImg0", "StImg1", "StImg2"}) ShaderImages.get(Str8(name))->sampler = &point;
  ShaderTech &a = *shader->findTech(Str8("A"));
  device.take();
  a.begin();
  // One entry for each image that carries a preset.
  EXPECT_EQ(SamplerRestoreStack.count, 3);
  Calls calls = device.take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sampler 0 13"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sampler 257 13"), 1);
  // Set after begin, so the restore must take the display's sampler as it is at that moment and
  // not a copy made when the preset was applied.
  D.sampler = {SAMPLE_LINEAR, SAMPLE_LINEAR, SAMPLE_LINEAR, ADDRESS_WRAP, 1};
  RestoreSamplerStates();
  EXPECT_EQ(SamplerRestoreStack.count, 0);
  // The stages come back as 0, 5, 257, the reverse of the order in which begin binds the textures.
  EXPECT_EQ(device.take(), (Calls{"sampler 0 21", "sampler 5 21", "sampler 257 21"}));
  // The stack is empty by now, so a second restore makes no device calls.
  RestoreSamplerStates();
  EXPECT_TRUE(device.take().empty());
}

TEST_F(ShaderTechTest, ValidatedOffTheDeviceThreadLinksAtItsFirstBegin) {
  // The device now denies owning the calling thread, so findTech accepts the technique but leaves
  // its program at 0; linking waits for a begin on the owning thread.
  device.owns = false;
  ShaderTech *b = shader->findTech(Str8("B"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->program, 0u);
  device.owns = true;
  device.take();
  b->begin();
  EXPECT_EQ(device.take().front(), "program");
  EXPECT_NE(b->program, 0u);
}

TEST_F(ShaderTechTest, DrawCoversTheViewportOrTheRectWithinIt) {
  ShaderTech &a = *shader->findTech(Str8("A"));
  RectI viewport = D.viewport;
  VecI2 target = D.targetSize;
  // The viewport covers the middle of a 200 by 200 target, so its texture coordinates run from 50
  // / 200 = 0.25 to 150 / 200 = 0.75.
  D.viewport = RectI{{50, 50}, {150, 150}};
  D.targetSize = VecI2(200, 200);
  // Corner order is top left, top right, bottom left, bottom right, with y pointing up, while
  // texture y points down.
  const std::vector<Vec2> full = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  struct Case {
    const char *what;
    const Rect *rect;
    std::vector<Vec2> pos, tex;
  };
  // Rects are in target pixels. For the inside one, x from 100 to 150 in a viewport from 50 to 150
  // gives positions 0 to 1 and texture x 0.5 to 0.75. The inverted one swaps the x positions but
  // keeps the texture coordinates, which mirrors the picture.
  const Rect inverted{{150, 50}, {50, 150}}, inside{{100, 50}, {150, 100}}, outside{{0, 0}, {40, 40}};
  const Case cases[] = {
      {"no rect", nullptr, full, {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
      {"x inverted mirrors", &inverted, {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}, {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
      {"top-right quarter", &inside, {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, {{0.5f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.5f}}},
      {"outside", &outside, {}, {}},
  };
  for (const Case &c : cases) {
    XNTest::RecordingVtxInd layer;
    a.draw(nullptr, c.rect);
    EXPECT_EQ(layer.drawn, c.pos) << c.what;
    EXPECT_EQ(layer.texCoords, c.tex) << c.what;
    // A rect that misses the viewport produces no batch at all.
    if (c.pos.empty()) EXPECT_TRUE(layer.batches.empty()) << c.what;
    else EXPECT_EQ(CurrentShaderTech, &a) << c.what;
  }
  {
    XNTest::RecordingVtxInd layer;
    a.drawRT(nullptr, nullptr, Rect{{0.1f, 0.2f}, {0.3f, 0.4f}});
    EXPECT_EQ(layer.drawn, full);
    // An explicit texture rect is used as given, whatever the viewport.
    EXPECT_EQ(layer.texCoords, (std::vector<Vec2>{{0.1f, 0.2f}, {0.3f, 0.2f}, {0.1f, 0.4f}, {0.3f, 0.4f}}));
  }
  // With the viewport equal to the target, the texture coordinates span 0 to 1.
  D.viewport = RectI{{0, 0}, {200, 200}};
  {
    XNTest::RecordingVtxInd layer;
    a.draw();
    EXPECT_EQ(layer.texCoords, (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  }
  // D is global, so later tests would otherwise draw with these sizes.
  D.viewport = viewport;
  D.targetSize = target;
}

namespace {
// Saves "Forward" and "Blend Light" with every technique the sets of the keys below name.
void SaveSetFiles(ShaderTables &t, const ForwardKey &fk, const BlendLightKey &bk) {
  std::vector<std::string> names;
  Int f[20] = {};
  for (Int i = 0; i < 10; i++) f[i] = fk.b[i];
  const Int lights[][9] = {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1, 1},
                           {1, 1, 2, 0, 0, 0, 0, 0, 0}, {1, 1, 4, 0, 0, 0, 0, 0, 0}, {1, 1, 6, 0, 0, 0, 0, 0, 0}};
  for (const auto &l : lights) {
    std::copy(l, l + 9, f + 10);
    f[19] = fk.b[10];
    names.push_back(static_cast<CChar8 *>(TechNameForward(f)));
  }
  Int unlit[20] = {};
  for (Int i = 0; i < 10; i++) unlit[i] = fk.b[i];
  // The unlit name has 0 at index 3 and zeros for the last ten numbers, so the key's final number
  // is left out of it.
  unlit[3] = 0;
  names.push_back(static_cast<CChar8 *>(TechNameForward(unlit)));
  // The list is a copy, so sorting leaves the caller's names alone. The rows point into its
  // strings, which must stay unchanged until the save is done. A failed ASSERT_TRUE leaves just
  // this lambda, not the calling test.
  auto save = [&](const std::string &file, std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    std::vector<XNTest::TechRow> rows(list.size(), XNTest::TechRow{nullptr, 0, 0, {}, {}, {}});
    for (size_t i = 0; i < list.size(); i++) rows[i].name = list[i].c_str();
    ASSERT_TRUE(t.save(file, {"v"}, {"p"}, rows));
  };
  save("Forward", names);
  std::vector<std::string> blend;
  Int b[11];
  for (Int i = 0; i < 10; i++) b[i] = bk.b[i];
  // The blend light name ends in the plain count 0 to 6, one name per slot, with no steps of two.
  for (Int n = 0; n <= 6; n++) {
    b[10] = n;
    blend.push_back(static_cast<CChar8 *>(TechNameBlendLight(b)));
  }
  save("Blend Light", blend);
}
}  // namespace

// A name is its prefix followed by the decimal text of each number: the usual one-digit numbers,
// numbers of several digits, negative numbers with their sign, and names longer than the usual.
TEST(TechNames, PrefixThenTheDecimalTextOfEachNumber) {
  // The leading 10 takes two characters, so twenty numbers give 21 digits after the prefix.
  const Int many[20] = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  // The numbers are joined without separators, giving "012-3"; the count passed to TechName
  // decides how many are used.
  const Int mixed[3] = {0, 12, -3};
  const struct {
    Str8 name;
    CChar8 *expected;
  } cases[] = {
      {TechNameSimple({0, 1, 0, 1, 0, 0, 0, 0, 4, 1, 0}), "T01010000410"},
      {TechNameFurBase({1, 0}), "Base10"},
      {TechNameFurSoft({1, 1, 1}), "Soft111"},
      {TechNameForward({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}), "T12345678901234567890"},
      {TechNameForward(many), "T100123456789012345678"},
      {TechName("T", mixed, 3), "T012-3"},
      {TechName("LongerThanTheUsualNamePrefix____", mixed, 1), "LongerThanTheUsualNamePrefix____0"},
      {TechName("T", mixed, 0), "T"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(std::string(static_cast<CChar8 *>(c.name)), c.expected);
    // The first check reads up to the terminator, so the stored length is compared separately.
    EXPECT_EQ(c.name.length(), Int(std::strlen(c.expected))) << c.expected;
  }
}

TEST(ShaderSets, ForwardAndBlendLightSetsByShaderModel) {
  XNTest::RecordingShaderDevice device;
  ShaderTables t;
  // The two keys differ just at index 3, where 0 makes the set unlit.
  const ForwardKey lit{{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}}, unlit{{1, 2, 3, 0, 5, 6, 7, 8, 9, 1, 2}};
  const BlendLightKey shadows{{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
  SaveSetFiles(t, lit, shadows);
  Byte model = D.shaderModel;
  D.shaderModel = SM_GL;
  ForwardSet set;
  ASSERT_TRUE(ForwardShaderCreate(set, lit));
  EXPECT_FALSE(set.unlit);
  for (Int s = 1; s <= 14; s++) EXPECT_NE(set.techs[s - 1], nullptr) << s;
  // Slots 3 to 8 belong to the counts 1 to 6: count 6 gives the numbers 1, 1, 6, while count 1 in
  // the next check is raised to 2.
  EXPECT_STREQ(static_cast<CChar8 *>(set.techs[2 + 6 - 1]->name), "T1234567891" "11600000" "02");
  EXPECT_STREQ(static_cast<CChar8 *>(set.techs[2 + 1 - 1]->name), "T1234567891" "11200000" "02");
  BlendLightSet blend;
  ASSERT_TRUE(BlendLightShaderCreate(blend, shadows));
  EXPECT_STREQ(static_cast<CChar8 *>(blend.techs[6]->name), "T10000000016");
  EXPECT_STREQ(static_cast<CChar8 *>(blend.techs[0]->name), "T10000000010");

  D.shaderModel = SM_2;
  // The set still holds the fourteen pointers of the previous pass, so the nulls below also show
  // that a slot without a technique is cleared.
  ASSERT_TRUE(ForwardShaderCreate(set, lit));
  for (Int s = 1; s <= 14; s++) EXPECT_EQ(set.techs[s - 1] == nullptr, (s >= 3 && s <= 8) || s == 10 || s == 12 || s == 14) << s;
  ASSERT_TRUE(ForwardShaderCreate(set, unlit));
  EXPECT_TRUE(set.unlit);
  // An unlit set has a single technique, repeated in each slot so that any index finds it.
  for (ShaderTech *tech : set.techs) EXPECT_EQ(tech, set.techs[0]);
  EXPECT_STREQ(static_cast<CChar8 *>(set.techs[0]->name), "T1230567891" "0000000000");
  ASSERT_TRUE(BlendLightShaderCreate(blend, shadows));
  // Under SM_2 the shadow count makes no difference: the seven slots share one technique.
  for (ShaderTech *tech : blend.techs) EXPECT_EQ(tech, blend.techs[0]);

  // The kept sets point into the shader files: the main shader's deletion (the display's end)
  // forgets them with the files, so a later display makes them again from its own.
  ASSERT_NE(ForwardShaders.get(lit), nullptr);
  ASSERT_NE(BlendLightShaders.get(shadows), nullptr);
  MainShader.del();
  EXPECT_EQ(ForwardShaders.elms(), 0);
  EXPECT_EQ(BlendLightShaders.elms(), 0);
  D.shaderModel = model;
}
