#include <gtest/gtest.h>

#include "gl/GlCalls.h"
#include "gl/GlImageDevice.h"
#include "gl/GlShaderDevice.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "support/GlShaderTarget.h"
#include "support/ShaderFiles.h"
#include "support/StrText.h"

using namespace XN;

namespace {
constexpr char RegsVertex[] =
    "#version 330 core\n"
    "layout(std140) uniform VS_Regs { vec4 vr[256]; };\n"
    "layout(location = 0) in vec2 pos;\n"
    "void main() { gl_Position = vec4(pos * vr[0].xy, 0.0, 1.0); }\n";
constexpr char RegsPixel[] =
    "#version 330 core\n"
    "layout(std140) uniform PS_Regs { vec4 pr[224]; };\n"
    "out vec4 color;\n"
    "void main() { color = pr[3]; }\n";
}  // namespace

class GlShaderTest : public XNTest::GlShaderTargetTest {
 protected:
  static constexpr Int W = 4, H = 4;
  GlShaderTest() : GlShaderTargetTest(W, H) {}
  void SetUp() override {
    GlShaderTargetTest::SetUp();
    XNTest::ForgetShaderParams({"Color[0]", "GlScale"});
  }
  void TearDown() override {
    GlShaderTargetTest::TearDown();
    XNTest::ForgetShaderParams({"Color[0]", "GlScale"});
  }
  // A shader file whose "Fill" technique reads "GlScale" in the vertex stage and "Color[0]" in
  // the pixel stage, loaded; fill is its technique.
  void loadFill(ShaderTech *&fill) {
    XNTest::ShaderTables tables;
    tables.param("Color[0]", 16, 16, 0, {{0, 0, 16}});
    tables.param("GlScale", 8, 16, 0, {{0, 0, 8}});
    ASSERT_TRUE(tables.save("GlFile", {RegsVertex}, {RegsPixel}, {{"Fill", 0, 0, {}, {{"GlScale", 0, 1, 0}}, {{"Color[0]", 3, 1, 0}}}}));
    ASSERT_TRUE(ShaderFile::load(shader_, u"GlFile"));
    fill = shader_.findTech(Str8("Fill"));
    ASSERT_NE(fill, nullptr);
  }
};

TEST_F(GlShaderTest, ParametersReachTheProgramThroughTheRegisterBlocks) {
  ShaderTech *fill = nullptr;
  ASSERT_NO_FATAL_FAILURE(loadFill(fill));
  EXPECT_NE(fill->program, 0u);
  ShaderParam *color = ShaderParams.find(Str8("Color[0]")), *scale = ShaderParams.find(Str8("GlScale"));
  GlBuffer quad;
  ASSERT_TRUE(quad.create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad));

  scale->set(Vec2(1, 1));
  color->set(Vec4(1, 0, 0, 1));
  fill->begin();
  drawTriangles(quad, 6);
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({255, 0, 0, 255}));
  EXPECT_EQ(pixel(W - 1, H - 1), std::vector<Byte>({255, 0, 0, 255}));

  // A second set and a commit send only the changed register.
  Long before = shaders_->uploadedBytes;
  color->set(Vec4(0, 0, 1, 1));
  fill->commit();
  EXPECT_EQ(shaders_->uploadedBytes - before, 16);
  drawTriangles(quad, 6);
  EXPECT_EQ(pixel(1, 2), std::vector<Byte>({0, 0, 255, 255}));

  // The vertex stage's block: the quad shrunk to the middle leaves the corners as they were.
  Gl->ClearColor(0, 0, 0, 0);
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  scale->set(Vec2(0.5f, 0.5f));
  fill->commit();
  drawTriangles(quad, 6);
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({0, 0, 0, 0}));
  EXPECT_EQ(pixel(1, 1), std::vector<Byte>({0, 0, 255, 255}));
}

// Every draw reads the registers set before it, with no wait in between: the quad shrunk to
// the middle over a full one, and more changed blocks than one stream buffer holds.
TEST_F(GlShaderTest, EachDrawKeepsTheRegistersSetBeforeIt) {
  ShaderTech *fill = nullptr;
  ASSERT_NO_FATAL_FAILURE(loadFill(fill));
  ShaderParam *color = ShaderParams.find(Str8("Color[0]")), *scale = ShaderParams.find(Str8("GlScale"));
  GlBuffer quad;
  ASSERT_TRUE(quad.create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad));
  for (Int i = 0; i < 600; i++) {
    const Bool inner = i % 2;
    scale->set(inner ? Vec2(0.5f, 0.5f) : Vec2(1, 1));
    color->set(inner ? Vec4(0, 0, 1, 1) : Vec4(Flt(i % 256) / 255, 1, 0, 1));
    fill->begin();
    drawTriangles(quad, 6);
  }
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({86, 255, 0, 255}));  // the last outer quad, i = 598
  EXPECT_EQ(pixel(1, 2), std::vector<Byte>({0, 0, 255, 255}));
}

// A block of more registers than the file holds would read past what an apply sends.
TEST_F(GlShaderTest, BlocksLargerThanTheirRegisterFileAreRefused) {
  constexpr char huge[] =
      "#version 330 core\n"
      "layout(std140) uniform VS_Regs { vec4 vr[1100]; };\n"
      "layout(location = 0) in vec2 pos;\n"
      "void main() { gl_Position = vec4(pos * vr[1099].xy, 0.0, 1.0); }\n";
  Str8 log;
  EXPECT_EQ(shaders_->program(huge, RegsPixel, nullptr, 0, log), 0u);
  EXPECT_EQ(XNTest::Chars(log), "VS_Regs holds 17600 bytes, more than the 16384 of its registers");
}

TEST_F(GlShaderTest, StagesMapToTextureUnits) {
  const Int units[][2] = {{0, 0}, {15, 15}, {256, -1}, {257, 16}, {260, 19}, {261, -1}, {-1, -1}};
  for (const auto &u : units) EXPECT_EQ(GlStageUnit(u[0]), u[1]) << u[0];
}
