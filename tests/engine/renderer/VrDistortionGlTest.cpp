// The VR front-end's distortion output on llvmpipe at 256 x 128 with the simulated headset: a
// side-by-side source (eye 0 blue on the left, eye 1 orange on the right, a white column at
// nine tenths of each half) drawn through the lens meshes, and plainly without a headset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "application/Application.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "graphics/VrSimHeadset.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int SW = 256, SH = 128;
const Vec4 Eye0(0.2f, 0.4f, 0.8f, 1), Eye1(0.8f, 0.5f, 0.1f, 1);

class VrDistortionGl : public XNTest::RendererGlDisplay {
 protected:
  VrDistortionGl() : RendererGlDisplay(SW, SH) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    flags_ = App.flag;
    VrHeadset.use(&sim_);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      VR.shut();
      VrHeadset.use(nullptr);
      App.flag = flags_;
      D.stereoFovScale(1);
      source_.clear();
      if (MainShader.col) MainShader.col->image = nullptr;
    }
    RendererGlDisplay::TearDown();
  }
  void start(Bool plugged) {
    sim_.plugged = plugged;
    App.flag |= AppFlagBit(APP_VR);
    InitOculus();
  }
  // The source picture, and what the output shows of it.
  std::vector<Color> drawSource() {
    source_.get(SW, SH, RT_RGBA, 1);
    source_->clearHw(Vec4(0, 0, 0, 1), true);
    Renderer.set(source_.data(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(ALPHA_NONE);
    const Rect left(Vec2(-1, -1), Vec2(0, 1)), right(Vec2(0, -1), Vec2(1, 1));
    ShaderDrawColor(Eye0, &left);
    ShaderDrawColor(Eye1, &right);
    for (Flt x : {-0.1f, 0.9f}) {
      const Rect column(Vec2(x - 0.02f, -1), Vec2(x + 0.02f, 1));
      ShaderDrawColor(Vec4(1, 1, 1, 1), &column);
    }
    std::vector<Color> pixels = targetPixels(*source_);
    Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
    VR.setupDistortion(*source_);
    return pixels;
  }
  static Color at(const std::vector<Color> &p, Int x, Int y) { return p[size_t(y) * SW + x]; }
  static void expectNear(Color a, Color b, Int tolerance, const char *where) {
    EXPECT_NEAR(a.r, b.r, tolerance) << where;
    EXPECT_NEAR(a.g, b.g, tolerance) << where;
    EXPECT_NEAR(a.b, b.b, tolerance) << where;
  }
  // The middle of the white pixels of row y between x0 and x1 (-1 for none).
  static Flt whiteCentre(const std::vector<Color> &p, Int y, Int x0, Int x1) {
    Int sum = 0, n = 0;
    for (Int x = x0; x <= x1; x++) {
      Color c = at(p, x, y);
      if (c.r > 230 && c.g > 230 && c.b > 230) sum += x, n++;
    }
    return n ? Flt(sum) / n : -1;
  }

  VrSimHeadset sim_;
  ImageRTPtr source_;

 private:
  UInt flags_ = 0;
};

TEST_F(VrDistortionGl, TheLensesShowEachEyeInItsHalfWithBlackCornersAndThePictureDrawnIn) {
  ASSERT_TRUE(MainShader.find("OculusRift"));
  start(true);
  ASSERT_TRUE(VR.connected());
  const Int builds = VR.meshBuilds();
  std::vector<Color> source = drawSource();
  std::vector<Color> out = mainPixels();
  ASSERT_EQ(source.size(), size_t(SW * SH));
  ASSERT_EQ(out.size(), size_t(SW * SH));
  // One mesh per eye, its triangles a third of its indices (a 33 x 33 grid of two per cell).
  EXPECT_EQ(VR.meshBuilds(), builds + 1);
  for (Int eye : {0, 1}) EXPECT_EQ(VR.meshTriangles(eye), 32 * 32 * 2);
  // The centre of each half is the eye's own centre.
  expectNear(at(out, 64, 64), at(source, 64, 64), 2, "eye 0 centre");
  expectNear(at(out, 192, 64), at(source, 192, 64), 2, "eye 1 centre");
  expectNear(at(out, 64, 64), Color(Eye0), 2, "eye 0 colour");
  expectNear(at(out, 192, 64), Color(Eye1), 2, "eye 1 colour");
  // Beyond the lens's reach the screen stays black.
  for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {128, 0}, {255, 0}, {0, 127}, {127, 127}, {128, 127}, {255, 127}})
    expectNear(at(out, x, y), Color(0, 0, 0, 255), 0, "corner");
  // The barrel distortion draws the picture in towards each lens's centre: the white column at
  // 0.8 of the way from the half's middle to its side (pixel 114.7) shows where
  // s (1 + 0.22 s^2 + 0.24 s^4) = 0.8, at s = 0.690 (pixel 107.7), in both halves.
  EXPECT_NEAR(whiteCentre(source, 64, 65, 127), 114.7f, 1);
  Flt left = whiteCentre(out, 64, 65, 127), right = whiteCentre(out, 64, 193, 255);
  EXPECT_NEAR(left, 107.7f, 1.5f);
  EXPECT_NEAR(right, left + 128, 1);
  // The meshes are built again only for another stereo scale.
  VR.setupDistortion(*source_);
  EXPECT_EQ(VR.meshBuilds(), builds + 1);
  D.stereoFovScale(0.9f);
  VR.setupDistortion(*source_);
  EXPECT_EQ(VR.meshBuilds(), builds + 2);
}

TEST_F(VrDistortionGl, WithoutAHeadsetThePictureIsShownAsItIs) {
  start(false);
  const Int builds = VR.meshBuilds();
  std::vector<Color> source = drawSource();
  std::vector<Color> out = mainPixels();
  ASSERT_EQ(out.size(), source.size());
  EXPECT_EQ(VR.meshBuilds(), builds);
  for (Int y = 0; y < SH; y += 9)
    for (Int x = 0; x < SW; x += 7) expectNear(at(out, x, y), at(source, x, y), 0, "pixel");
}

// A headset whose mesh points one past its vertices.
struct BadMeshHeadset : VrSimHeadset {
  Bool distortionMesh(UInt hmd, Int eye, const VrFov &fov, UInt caps, Memc<VrDistortionVertex> &vertices, Memc<UShort> &indices) override {
    if (!VrSimHeadset::distortionMesh(hmd, eye, fov, caps, vertices, indices)) return false;
    indices[indices.elms() - 1] = UShort(vertices.elms());
    return true;
  }
};

TEST_F(VrDistortionGl, AMeshIndexingPastItsVerticesDropsTheHeadsetAndShowsThePictureAsItIs) {
  BadMeshHeadset bad;
  VrHeadset.use(&bad);
  start(true);
  ASSERT_TRUE(VR.connected());
  std::vector<Color> source = drawSource();
  std::vector<Color> out = mainPixels();
  ASSERT_EQ(out.size(), source.size());
  EXPECT_FALSE(VR.connected());
  EXPECT_EQ(bad.counts.destroy, 1);
  EXPECT_EQ(ProjMatrixEyeOffset[0], 0);
  for (Int eye : {0, 1}) EXPECT_EQ(VR.meshTriangles(eye), 0);
  for (Int y = 0; y < SH; y += 9)
    for (Int x = 0; x < SW; x += 7) expectNear(at(out, x, y), at(source, x, y), 0, "pixel");
  VR.shut();
}
}  // namespace
