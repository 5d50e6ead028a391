/*
 * Checks that the main shader and the effect shaders find their techniques, parameters and images,
 * and that the main techniques draw the right pixels. The lookup and loading tests use a
 * RecordingShaderDevice with shader files that are either compiled on the spot into a temporary
 * folder or taken from the build; the drawing tests render into a small target and read it back.
 * Parameters, the main shader and the effect records are program-wide, so tests clear what they
 * leave there. An effect is loaded from MainShader.path, which has to be set first, by
 * MainShader.create or by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "platform/DataPath.h"
#include "gl/GlBuffer.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/VtxDecl.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "math/Color.h"
#include "math/Vec4.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderCompile.h"
#include "support/BuiltData.h"
#include "support/ExactText.h"
#include "support/MainShaderTarget.h"
#include "support/ShaderFiles.h"
#include "support/StrText.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
void MsWrite(const std::string &path, const std::string &text) {
  // An ofstream creates no folders and would fail without a word, so the parents are made first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string MsRead(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data folder holding the build's shader files while it lives; the main shader and every
// loaded shader file are forgotten at its end.
struct MsBuiltData : XNTest::BuiltData {
  using BuiltData::BuiltData;
  // Runs before the destructor of BuiltData, so the shader goes while the data folder is still
  // set. The path is cleared as well, so that no later load uses the folder of a finished test.
  ~MsBuiltData() {
    MainShader.del();
    MainShader.path = Str();
  }
};

// Compiles manifest text (with an optional source) into folder/name; placeholders need no source.
void MsCompile(const XNTest::TempFolder &folder, const std::string &name, const std::string &manifest, const std::string &source = {}) {
  // Manifest, source and result share one name, as in "Water.tech", "Water.glsl" and "Water". A
  // failed ASSERT in here ends only this helper, and the calling test goes on.
  MsWrite(folder / (name + ".tech"), manifest);
  if (!source.empty()) MsWrite(folder / (name + ".glsl"), source);
  Str messages;
  ASSERT_TRUE(ShaderCompile(XNTest::Name(folder / (name + ".tech")), XNTest::Name(folder / name), SM_GL, {}, &messages)) << XNTest::Narrow(messages);
}
}  // namespace

TEST(MainShaderLookupTest, ParametersImagesAndElementViews) {
  XNTest::RecordingShaderDevice device;
  // The parameter table outlives each test, so entries left by an earlier one would be found
  // instead of those of the file below.
  XNTest::ForgetShaderParams({"MsArr", "MsArr[1]", "MsArr[2]", "MsArr[9]", "MsNone[0]"});
  XNTest::ShaderTables tables;
  // An array of four elements of 16 bytes each. Its element 1 also gets an entry of its own, to
  // show that a lookup prefers such an entry to a view into the array.
  tables.param("MsArr", 64, 64, 4, {{0, 0, 16}, {16, 16, 16}, {32, 32, 16}, {48, 48, 16}});
  tables.param("MsArr[1]", 4, 16, 0, {{0, 0, 4}});
  ASSERT_TRUE(tables.save("File", {"v"}, {"p"}, {{"A", 0, 0, {}, {}, {}}}));
  Shader shader;
  ASSERT_TRUE(ShaderFile::load(shader, u"File"));

  ShaderParam *base = FindShaderParam("MsArr"), *own = FindShaderParam("MsArr[1]"), *view = FindShaderParam("MsArr[2]");
  ASSERT_TRUE(base && own && view);
  EXPECT_EQ(own, ShaderParams.find(Str8("MsArr[1]")));  // the file's own entry, not a view
  EXPECT_FALSE(own->elementView);
  EXPECT_TRUE(view->elementView);
  // Element 2 starts at 2 * 16 = 32 bytes and shares the array's memory, so a write through the
  // view changes the array itself.
  EXPECT_EQ(view->data, base->data + 32);
  // A repeated lookup returns the view made by the first one.
  EXPECT_EQ(FindShaderParam("MsArr[2]"), view);
  // Index 9 lies outside the four elements and "MsNone" has no array at all. Both give null, and
  // the failed lookup leaves no entry in the table.
  EXPECT_EQ(FindShaderParam("MsArr[9]"), nullptr);
  EXPECT_EQ(FindShaderParam("MsNone[0]"), nullptr);
  EXPECT_EQ(ShaderParams.find(Str8("MsArr[9]")), nullptr);
  std::string long_name(1024, 'L');
  EXPECT_EQ(FindShaderParam((long_name + "[0]").c_str()), nullptr);
  EXPECT_EQ(FindShaderParam(nullptr), nullptr);

  EXPECT_EQ(FindShaderImage("MsNoImage"), nullptr);
  EXPECT_EQ(ShaderImages.find(Str8("MsNoImage")), nullptr);  // nothing was created
  // The Find functions answer null for an unknown name, while the Get functions end the process,
  // which is why these calls run in a child.
  EXPECT_EXIT(GetShaderParam("MsAbsent"), testing::ExitedWithCode(255), XNTest::ExactLine("Shader Param \"MsAbsent\" not found."));
  EXPECT_EXIT(GetShaderImage("MsNoImage"), testing::ExitedWithCode(255), XNTest::ExactLine("Shader Image \"MsNoImage\" not found."));
  shader.del();
  XNTest::ForgetShaderParams({"MsArr", "MsArr[1]", "MsArr[2]"});
}

TEST(MainShaderTest, TablesOfTheBuiltMainFile) {
  XNTest::RecordingShaderDevice device;
  MsBuiltData data;
  MainShader.create();
  // No test code sets the path here: create does it, and the effect loads depend on it.
  EXPECT_EQ(XNTest::Narrow(MainShader.path), "Shader\\GL\\");
  ASSERT_NE(MainShader.shader, nullptr);
  // x * 2 - 1 takes the range 0..1 to -1..1: 0 gives -1 and 1 gives 1.
  const Flt *nrm = reinterpret_cast<const Flt *>(MainShader.vtxNrmMulAdd->data);
  EXPECT_EQ(nrm[0], 2.0f);
  EXPECT_EQ(nrm[1], -1.0f);
  EXPECT_EQ(MainShader.shdMap->sampler, &SamplerPresetShadow);
  EXPECT_EQ(MainShader.pos->sampler, &SamplerPresetPoint);
  EXPECT_EQ(SamplerPresetWrapU.addressV, 3);
  EXPECT_TRUE(MainShader.shdStep[5] && MainShader.shdMatrix4[5] && MainShader.color[3]);
  EXPECT_TRUE(MainShader.shdMatrix4[5]->elementView);
  // In these tables both values of the last index have to lead to the same technique.
  for (Int n = 0; n < 6; n++)
    for (Int c = 0; c < 2; c++) EXPECT_EQ(MainShader.shdDir[n][c][0], MainShader.shdDir[n][c][1]);
  EXPECT_EQ(MainShader.shdPnt[0], MainShader.shdPnt[1]);
  EXPECT_EQ(MainShader.shdCone[0], MainShader.shdCone[1]);
  for (Int s = 0; s < 2; s++) {
    EXPECT_EQ(MainShader.lightDir[s][1][0], MainShader.lightDir[s][1][1]);
    EXPECT_EQ(MainShader.lightPnt[s][1][0], MainShader.lightPnt[s][1][1]);
    EXPECT_EQ(MainShader.lightSqr[s][1][0], MainShader.lightSqr[s][1][1]);
    for (Int i = 0; i < 2; i++) EXPECT_EQ(MainShader.lightCone[s][i][1][0], MainShader.lightCone[s][i][1][1]);
  }
  EXPECT_NE(MainShader.draw3DTex[1][1], MainShader.draw3DTex[0][0]);
  // Comparing the name shows that the indexes were turned into the right technique, which a check
  // against null could not tell.
  EXPECT_EQ(XNTest::Chars(MainShader.particleTex[1][1][2][1]->name), "ParticleTexPSAAM");
  EXPECT_EQ(XNTest::Chars(MainShader.bloomDS[1][0][1]->name), "BloomGDSH");
  for (CChar8 *name : {"SunRaysSoft", "RadialBlur", "Wave", "DrawPos", "YUV", "BoneHighlight"}) EXPECT_NE(MainShader.get(Str8(name)), nullptr);

  // At a simulated shader model 2 the anti-aliasing techniques are not taken.
  ShaderTech *marker = MainShader.draw;
  // Filled with an unrelated technique first, so that null afterwards proves that getTechniques
  // cleared these slots and did not merely leave them alone.
  MainShader.fxaa = MainShader.smaa = marker;
  D.shaderModel = SM_2;
  MainShader.getTechniques();
  // The display is shared with the other tests, so the model is put back before anything is
  // checked.
  D.shaderModel = SM_UNKNOWN;
  for (ShaderTech *t : {MainShader.fxaa, MainShader.mlaaEdge, MainShader.mlaaBlend, MainShader.mlaa, MainShader.smaaEdgeColor, MainShader.smaaBlend,
                        MainShader.smaa})
    EXPECT_EQ(t, nullptr);
}

TEST(MainShaderDeathTest, MissingRequiredTechniqueStops) {
  XNTest::RecordingShaderDevice device;
  XNTest::TempFolder folder;
  // The real manifest's source and the two techniques the create asks for before Draw2DCol:
  // compiling all of them took most of the test's time.
  std::string manifest;
  std::istringstream lines(MsRead(std::string(XNTest::ShaderSources) + "/Main.tech"));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("source ", 0) == 0 || line.rfind("tech Draw2DFlat ", 0) == 0 || line.rfind("tech Draw3DFlat ", 0) == 0) manifest += line + '\n';
  // Stops the test when the manifest no longer has exactly these lines; otherwise a renamed
  // technique would change which one is reported as not found.
  ASSERT_EQ(std::count(manifest.begin(), manifest.end(), '\n'), 3) << manifest;
  // The sources with everything Main.glsl includes.
  for (const auto &source : std::filesystem::directory_iterator(XNTest::ShaderSources))
    if (source.path().extension() != ".tech") std::filesystem::copy(source.path(), folder / source.path().filename());
  // Same layout as the path that create sets, "Shader\GL\", so the small file is found in place of
  // the built "Main".
  std::filesystem::create_directories(folder / "Shader/GL");
  MsWrite(folder / "Main.tech", manifest);
  Str messages;
  std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  Bool built = ShaderCompile(XNTest::Name(folder / "Main.tech"), XNTest::Name(folder / "Shader/GL/Main"), SM_GL, {}, &messages);
  // Put back before the assertion, which could leave the test with the working folder changed for
  // all later ones.
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(built) << XNTest::Narrow(messages);
  MsBuiltData data(folder.path);
  // Draw2DFlat and Draw3DFlat are in the file, so the lookups pass them and stop at Draw2DCol.
  // That happens in the child; the parent's main shader stays as it was.
  EXPECT_EXIT(MainShader.create(), testing::ExitedWithCode(255),
              XNTest::ExactLine("Error accessing ShaderTech \"Draw2DCol\" in Shader \"Main\".\nTechnique not found in shader."));
}

TEST(EffectShadersTest, LoadRulesOnFixtureFiles) {
  XNTest::RecordingShaderDevice device;
  XNTest::ForgetShaderParams({"Light_point_range", "CL", "CL[0]", "CL[1]", "CL[2]", "CL[3]"});
  XNTest::TempFolder folder;
  // A part in parentheses is optional and a range stands for each of its numbers, so
  // "LakeL<0-6>(S)(F)" gives 7 * 2 * 2 = 28 names, from "LakeL0" to "LakeL6SF".
  MsCompile(folder, "Water", "placeholder Lake(F) River(F) LakeL<0-6>(S)(F) RiverL<0-6>(S)(F) Apply(R)(D)\n");
  MsCompile(folder, "Motion Blur", "placeholder MtnExplosion LeakRemove LeakRemoveC LeakRemoveH MBlur(H)(C)(D)\n");
  MsCompile(folder, "Volumetric Clouds", "placeholder Anything\n");
  MsCompile(folder, "Volumetric Lights", "source Volumetric Lights.glsl\nplaceholder VolDir<1-6>(C) VolPnt VolSqr VolCone Volumetric VolumetricA\n",
            "PARAM float Light_point_range;\n");
  MsCompile(folder, "Layered Clouds", "source Layered Clouds.glsl\nplaceholder Clouds<1-4>(B)(M)\n", "PARAM float4 CL[4];\n");
  MsBuiltData data(folder.path);
  // MainShader.create is not called in this test, so the folder of the effect files is set by
  // hand.
  MainShader.path = XNTest::Name(folder.path + "/");

  // Water at shader model 2: no "Ocean" names are looked up, and n does not change the names.
  D.shaderModel = SM_2;
  ShaderWater.load();
  D.shaderModel = SM_UNKNOWN;
  ASSERT_NE(ShaderWater.shader, nullptr);
  for (Int f = 0; f < 2; f++) {
    // The file has no "Ocean" technique; at this shader model the ocean slots take the lake
    // techniques instead of stopping the program.
    EXPECT_EQ(ShaderWater.ocean[f], ShaderWater.lake[f]);
    EXPECT_NE(ShaderWater.lake[f], nullptr);
    for (Int s = 0; s < 2; s++) {
      EXPECT_EQ(ShaderWater.lakeL[f][0][s], ShaderWater.lakeL[f][6][s]);
      EXPECT_EQ(ShaderWater.oceanL[f][3][s], ShaderWater.lakeL[f][3][s]);
    }
  }
  // The middle index is 4, yet the name has 0. The first index adds the "F" and the last one the
  // "S".
  EXPECT_EQ(XNTest::Chars(ShaderWater.riverL[1][4][1]->name), "RiverL0SF");
  EXPECT_NE(ShaderWater.apply[1][1], nullptr);
  // "Under" is not in the manifest either, but it is optional: its slot stays null and the load
  // goes on.
  EXPECT_EQ(ShaderWater.under[0], nullptr);
  // A second load looks nothing up.
  ShaderWater.lake[0] = nullptr;
  ShaderWater.load();
  EXPECT_EQ(ShaderWater.lake[0], nullptr);

  ShaderMotionBlur.load();
  EXPECT_NE(ShaderMotionBlur.leakRemoveH, nullptr);
  // The manifest has "LeakRemoveC" and "LeakRemoveH" but not both letters together, so this
  // optional slot stays null while its neighbours are filled.
  EXPECT_EQ(ShaderMotionBlur.leakRemoveHC, nullptr);
  EXPECT_NE(ShaderMotionBlur.mblur[1][1][1], nullptr);
  ShaderVolumetricClouds.load();
  EXPECT_NE(ShaderVolumetricClouds.shader, nullptr);
  ShaderVolumetricLights.load();
  EXPECT_EQ(ShaderVolumetricLights.lightPointRange, ShaderParams.find(Str8("Light_point_range")));
  // The names count from 1 and the slots from 0, so slot 5 holds "VolDir6" and the second index
  // adds the "C".
  EXPECT_EQ(XNTest::Chars(ShaderVolumetricLights.volDir[5][1]->name), "VolDir6C");
  ShaderLayeredClouds.load();
  ASSERT_NE(ShaderLayeredClouds.cl[3], nullptr);
  // The source declares CL as one array, so its elements are reached through views and not through
  // entries of their own.
  EXPECT_TRUE(ShaderLayeredClouds.cl[3]->elementView);
  EXPECT_EQ(XNTest::Chars(ShaderLayeredClouds.clouds[3][1][0]->name), "Clouds4B");

  // The display's deletion forgets every record.
  MainShader.del();
  EXPECT_EQ(ShaderWater.shader, nullptr);
  EXPECT_EQ(ShaderMotionBlur.mblur[1][1][1], nullptr);
  EXPECT_EQ(ShaderLayeredClouds.cl[3], nullptr);
  XNTest::ForgetShaderParams({"Light_point_range", "CL", "CL[0]", "CL[1]", "CL[2]", "CL[3]"});
}

// The built "Water" file holds every required technique (its load would stop otherwise), the
// optional ones, and the parameters the water code writes.
TEST(EffectShadersTest, WaterOfTheBuiltData) {
  XNTest::RecordingShaderDevice device;
  MsBuiltData data;
  // Sets the path that the water load below reads from.
  MainShader.create();
  ShaderWater.load();
  ASSERT_NE(ShaderWater.shader, nullptr);
  EXPECT_EQ(XNTest::Chars(ShaderWater.ocean[1]->name), "OceanF");
  EXPECT_EQ(XNTest::Chars(ShaderWater.river[0]->name), "River");
  // Here, unlike at shader model 2, the middle index goes into the name: 6 gives "L6", and the
  // ocean has techniques of its own.
  EXPECT_EQ(XNTest::Chars(ShaderWater.oceanL[1][6][1]->name), "OceanL6SF");
  EXPECT_EQ(XNTest::Chars(ShaderWater.lakeL[0][0][0]->name), "LakeL0");
  EXPECT_EQ(XNTest::Chars(ShaderWater.riverL[0][3][1]->name), "RiverL3S");
  ASSERT_NE(ShaderWater.apply[1][1], nullptr);
  EXPECT_EQ(XNTest::Chars(ShaderWater.apply[1][1]->name), "ApplyRD");
  ASSERT_NE(ShaderWater.under[1], nullptr);
  EXPECT_EQ(XNTest::Chars(ShaderWater.under[1]->name), "UnderR");
  for (CChar8 *name : {"WaterDns", "WaterScaleDif", "WaterScaleNrm", "WaterScaleBump", "WaterRgh_2", "WaterRflFake", "WaterRfl", "WaterRfr",
                       "WaterRfrRfl", "WaterSpc", "WaterWave", "WaterFresnelPow", "WaterFresnelRough", "WaterFresnelColor", "WaterCol",
                       "WaterUnderCol0", "WaterUnderCol1", "WaterBumpDot", "WaterMaps", "WaterFlow", "WaterOfs", "WaterYMulAdd", "WaterPlnPos",
                       "WaterPlnNrm", "WaterClamp", "WaterRflMulAdd", "WaterUnder"})
    EXPECT_NE(FindShaderParam(name), nullptr) << name;
}

TEST(EffectShadersDeathTest, MissingRequiredTechniqueStops) {
  XNTest::RecordingShaderDevice device;
  XNTest::TempFolder folder;
  // Lake and River are complete and Ocean is left out. As the shader model is not set to SM_2
  // here, the lake techniques do not step in and the load has to stop. The message also pins down
  // the order, with "OceanF" being the first ocean name asked for.
  MsCompile(folder, "Water", "placeholder Lake(F) River(F) LakeL<0-6>(S)(F) RiverL<0-6>(S)(F)\n");
  MsBuiltData data(folder.path);
  MainShader.path = XNTest::Name(folder.path + "/");
  EXPECT_EXIT(ShaderWater.load(), testing::ExitedWithCode(255),
              XNTest::ExactLine("Error accessing ShaderTech \"OceanF\" in Shader \"Water\".\nTechnique not found in shader."));
}

// The real techniques of the built "Main" on llvmpipe, drawn into an 8 x 8 target.
class MainShaderGlTest : public XNTest::MainShaderTargetTest {
 protected:
  // "Col" keeps no image nor preset of these tests (the slot is program-wide).
  void TearDown() override {
    // The image points at the fixture's own texture and would dangle once the fixture is gone. A
    // skipped test may not have a "Col" slot at all, hence the two conditions.
    if (!IsSkipped() && MainShader.col) MainShader.col->image = nullptr, MainShader.col->sampler = nullptr;
    MainShaderTargetTest::TearDown();
  }
  // One input of a vertex layout, with its offset in bytes from the start of the vertex.
  // Normalized bytes reach the shader as 0..1, so 255 becomes 1.
  struct Attrib {
    Byte usage, index;
    Int components;
    UInt type;
    Bool normalized;
    Int offset;
  };
  // Draws vertices (stride bytes each) with tech as triangles.
  void drawWith(ShaderTech &tech, const void *vertices, Int bytes, Int stride, std::initializer_list<Attrib> attribs) {
    GlBuffer buffer;
    ASSERT_TRUE(buffer.create(GPU_BUFFER_VERTEX, bytes, vertices));
    tech.begin();
    if (!vao_) Gl->GenVertexArrays(1, &vao_);
    Gl->BindVertexArray(vao_);
    // VertexAttribPointer remembers the buffer bound at the time of the call, so the bind has to
    // come before the loop over the inputs.
    buffer.bind();
    // The vertex array is kept between draws, so inputs enabled by an earlier layout would
    // otherwise stay on and still point at its buffer.
    for (UInt i = 0; i < 16; i++) Gl->DisableVertexAttribArray(i);
    for (const Attrib &a : attribs) {
      UInt location = UInt(VtxAttribLocation(a.usage, a.index));
      Gl->EnableVertexAttribArray(location);
      Gl->VertexAttribPointer(location, a.components, a.type, a.normalized, stride, reinterpret_cast<void *>(intptr_t(a.offset)));
    }
    // The vertex count follows from the sizes: 96 bytes at a stride of 16 are 6 vertices, or two
    // triangles.
    Gl->DrawArrays(GL_TRIANGLES, 0, bytes / stride);
    RestoreSamplerStates();
  }
  // The fixture's 2 x 2 texture in "Col", point sampled.
  void makeColTexture() {
    makeTexture();
    MainShader.col->image = &texture_;
    MainShader.col->sampler = &SamplerPresetPoint;
  }
};

namespace {
struct MsVtx2DTex {
  Flt x, y, u, v;
};
// Two floats and four bytes: the colour is at offset 8 and the stride is 12, which the draw call
// has to repeat.
struct MsVtx2DCol {
  Flt x, y;
  Byte c[4];
};
// Two triangles over the whole target.
const MsVtx2DTex MsQuadTex[6] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}};
}  // namespace

TEST_F(MainShaderGlTest, TwoDimensionalTechniquesDrawTheirColours) {
  const Attrib pos2 = {USAGE_POSITION, 0, 2, GL_FLOAT, false, 0}, tex = {USAGE_TEXCOORD, 0, 2, GL_FLOAT, false, 8};
  MainShader.color[0]->set(Vec4(0.2f, 0.4f, 1, 1));
  drawWith(*MainShader.draw2DFlat, MsQuadTex, sizeof(MsQuadTex), 16, {pos2});
  // 0.2 * 255 = 51 and 0.4 * 255 = 102.
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({51, 102, 255, 255}));
  EXPECT_EQ(pixel(7, 7), std::vector<Byte>({51, 102, 255, 255}));

  // Per-vertex colours: a triangle list of one colour per triangle.
  const MsVtx2DCol col[6] = {{-1, 1, {255, 0, 0, 255}}, {1, 1, {255, 0, 0, 255}},    {-1, -1, {255, 0, 0, 255}},
                             {-1, -1, {0, 0, 255, 255}}, {1, 1, {0, 0, 255, 255}}, {1, -1, {0, 0, 255, 255}}};
  drawWith(*MainShader.draw2DCol, col, sizeof(col), 12, {pos2, {USAGE_COLOR, 1, 4, GL_UNSIGNED_BYTE, true, 8}});
  // The diagonal runs from the top right to the bottom left, so these two corners lie deep inside
  // one triangle each.
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({255, 0, 0, 255}));
  EXPECT_EQ(pixel(7, 7), std::vector<Byte>({0, 0, 255, 255}));

  // The 2 x 2 texture, point sampled: each quarter of the target one texel.
  makeColTexture();
  drawWith(*MainShader.draw2DTex, MsQuadTex, sizeof(MsQuadTex), 16, {pos2, tex});
  // Each texel covers 4 x 4 pixels, so 1 and 6 fall well inside the quarters. Point sampling keeps
  // neighbouring texels from blending in.
  EXPECT_EQ(pixel(1, 1), std::vector<Byte>({255, 0, 0, 255}));
  EXPECT_EQ(pixel(6, 1), std::vector<Byte>({0, 255, 0, 255}));
  EXPECT_EQ(pixel(1, 6), std::vector<Byte>({0, 0, 255, 255}));
  EXPECT_EQ(pixel(6, 6), std::vector<Byte>({255, 255, 255, 128}));

  // texture * Color[0] + Color[1].
  MainShader.color[0]->set(Vec4(0.2f, 1, 1, 1));
  MainShader.color[1]->set(Vec4(0, 0, 0.2f, 0));
  drawWith(*MainShader.draw2DTexC, MsQuadTex, sizeof(MsQuadTex), 16, {pos2, tex});
  // The red texel gives 1 * 0.2 = 0.2, or 51, in red, and the added 0.2 gives another 51 in blue.
  EXPECT_EQ(pixel(1, 1), std::vector<Byte>({51, 0, 51, 255}));
  EXPECT_EQ(pixel(6, 1), std::vector<Byte>({0, 255, 51, 255}));

  // texture * vertex colour.
  struct {
    Flt x, y, u, v;
    Byte c[4];
  } tc[6];
  for (Int i = 0; i < 6; i++) tc[i] = {MsQuadTex[i].x, MsQuadTex[i].y, MsQuadTex[i].u, MsQuadTex[i].v, {255, 255, 0, 255}};
  // Four floats take 16 bytes, so the colour is at offset 16 and the stride is 20.
  drawWith(*MainShader.draw2DTexCol, tc, sizeof(tc), 20, {pos2, tex, {USAGE_COLOR, 1, 4, GL_UNSIGNED_BYTE, true, 16}});
  // White times yellow is yellow with the texel's own alpha of 128; below, blue times yellow
  // leaves nothing but the alpha.
  EXPECT_EQ(pixel(6, 6), std::vector<Byte>({255, 255, 0, 128}));
  EXPECT_EQ(pixel(1, 6), std::vector<Byte>({0, 0, 0, 255}));

  // The full-target pass techniques read clip-space positions.
  MainShader.color[0]->set(Vec4(1, 0, 1, 1));
  drawWith(*MainShader.setCol, MsQuadTex, sizeof(MsQuadTex), 16, {pos2, tex});
  EXPECT_EQ(pixel(3, 3), std::vector<Byte>({255, 0, 255, 255}));
  drawWith(*MainShader.draw, MsQuadTex, sizeof(MsQuadTex), 16, {pos2, tex});
  EXPECT_EQ(pixel(6, 1), std::vector<Byte>({0, 255, 0, 255}));
}

TEST_F(MainShaderGlTest, Draw3DFlatPutsAVertexThroughCameraAndProjection) {
  // Camera: moved 1 right (the world's x = 1 is the camera's 0); projection: x and y halved, w = 1.
  const Flt cam[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, 0, 0};
  MainShader.matrixCam->setStruct(cam);
  const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  MainShader.matrixProj->setStruct(proj);
  MainShader.color[0]->set(Vec4(1, 1, 0, 1));
  // A world square around (1.75, 0.75) of half-size 0.25 lands on clip (0.25..0.5, 0.25..0.5):
  // pixels x 5, y 2 (y = 0 the top row).
  const Flt v[6][3] = {{1.5f, 1, 0.5f}, {2, 1, 0.5f}, {1.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {2, 1, 0.5f}, {2, 0.5f, 0.5f}};
  drawWith(*MainShader.draw3DFlat, v, sizeof(v), 12, {{USAGE_POSITION, 0, 3, GL_FLOAT, false, 0}});
  // The left edge goes from 1.5 to 0.5 by the camera and to 0.25 by the projection, and (0.25 + 1)
  // / 2 * 8 = 5. The top edge goes from 1 to 0.5, and (1 - 0.5) / 2 * 8 = 2 rows from the top.
  EXPECT_EQ(pixel(5, 2), std::vector<Byte>({255, 255, 0, 255}));
  // Counts the pixels with any alpha over the whole target: exactly one means the square is
  // neither larger than expected nor drawn somewhere else too.
  Int lit = 0;
  for (Int y = 0; y < H; y++)
    for (Int x = 0; x < W; x++) lit += pixel(x, y)[3] != 0;
  EXPECT_EQ(lit, 1);
}

TEST_F(MainShaderGlTest, Draw3DColObjPlacesItsVerticesByTheObjectMatrix) {
  ShaderTech *tech = MainShader.get(Str8("Draw3DColObj"));
  ASSERT_NE(tech, nullptr);
  // The camera's matrix would put the square far off the target: only the object matrix counts.
  const Flt cam[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -100, 0, 0};
  MainShader.matrixCam->setStruct(cam);
  const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  MainShader.matrixProj->setStruct(proj);
  // The object matrix is set while the view is the identity, so that it goes in unchanged, and the
  // saved view is put back right after that call.
  const Matrix view = ViewMatrix;
  ViewMatrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  // Object positions around (0.75, -0.25) moved up by 1: the view square around (0.75, 0.75),
  // clip (0.25..0.5, 0.25..0.5), pixel x 5, y 2.
  SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 1, 0)));
  ViewMatrix = view;
  struct {
    Flt x, y, z;
    Byte c[4];
  } v[6] = {{0.5f, 0, 0.5f, {0, 255, 0, 255}},     {1, 0, 0.5f, {0, 255, 0, 255}}, {0.5f, -0.5f, 0.5f, {0, 255, 0, 255}},
            {0.5f, -0.5f, 0.5f, {0, 255, 0, 255}}, {1, 0, 0.5f, {0, 255, 0, 255}}, {1, -0.5f, 0.5f, {0, 255, 0, 255}}};
  drawWith(*tech, v, sizeof(v), 16, {{USAGE_POSITION, 0, 3, GL_FLOAT, false, 0}, {USAGE_COLOR, 1, 4, GL_UNSIGNED_BYTE, true, 12}});
  // The vertices span -0.5..0 in y. The object's shift of 1 makes that 0.5..1 and the projection
  // 0.25..0.5, which is row 2; without the shift the square would land in the lower half.
  EXPECT_EQ(pixel(5, 2), std::vector<Byte>({0, 255, 0, 255}));
  Int lit = 0;
  for (Int y = 0; y < H; y++)
    for (Int x = 0; x < W; x++) lit += pixel(x, y)[3] != 0;
  EXPECT_EQ(lit, 1);
  // The object matrix is shared as well, so an unmoved object is left for the tests that follow.
  SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
}
