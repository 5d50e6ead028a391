// Fur shells over the main shader on llvmpipe, counted through a recording DrawListCalls: the
// shells' count and "Step" by the view's detail, the layer images loaded on first use, and the
// renderer's light buffer reaching "FurLight", and a lit fur sphere in a deferred frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "math/Matrix.h"
#include "mesh/DrawLists.h"
#include "mesh/Fur.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshRender.h"
#include "renderer/Lights.h"
#include "renderer/RendererPartsEngine.h"
#include "renderer/Sky.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
constexpr Flt FurNaN = std::numeric_limits<Flt>::quiet_NaN(), FurInf = std::numeric_limits<Flt>::infinity();

// Per draw: "Step" and the image bound to "FurLayer".
struct FurRecorder : DrawListCalls {
  FurRecorder() { DrawListDevice.use(this); }
  ~FurRecorder() override { DrawListDevice.use(nullptr); }
  void commit(ShaderTech &) override {}
  void commitImages(ShaderTech &) override {}
  void draw(const MeshRender &) override {
    steps.push_back(*reinterpret_cast<const Flt *>(MainShader.step->data));
    layers.push_back(ShaderImages.get(Str8("FurLayer"))->image);
  }
  std::vector<Flt> steps;
  std::vector<const Image *> layers;
};

class FurGl : public XNTest::RendererGlDisplay {
 protected:
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = std::make_unique<XNTest::SavedView>(w_, h_);
    SetCamera(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)), false);  // at the origin, looking along +z
  }
  void TearDown() override {
    if (!IsSkipped()) view_.reset();
    RendererGlDisplay::TearDown();
  }
  // The shells of one draw of an object at pos with axes of length scale.
  FurRecorder shells(const Vec &pos, Flt scale = 1) {
    FurRecorder rec;
    FurDraw(mesh_, tech_, Matrix(Vec(scale, 0, 0), Vec(0, scale, 0), Vec(0, 0, scale), pos));
    return rec;
  }
  std::unique_ptr<XNTest::SavedView> view_;
  MeshRender mesh_;
  ShaderTech tech_;
};

TEST_F(FurGl, FullDetailDrawsFortySevenShellsWithGrowingSteps) {
  FurRecorder rec = shells(Vec(3, 0, 0));  // on the camera plane
  ASSERT_EQ(rec.steps.size(), 47u);
  for (Int k = 1; k <= 47; k++) {
    EXPECT_FLOAT_EQ(rec.steps[k - 1], Flt(k) * 0.15f / 47) << k;
    EXPECT_EQ(rec.layers[k - 1], FurImages[k].get()) << k;
  }
}

// The shell count by the view: half detail, far away, behind the camera, orthographic, and
// fields of view or matrices that are not finite (one shell, never a loop without end).
TEST_F(FurGl, DetailSetsTheShellCount) {
  const Flt fov = D.viewFovValue;
  struct Case {
    const char *name;
    Vec pos;
    Flt scale, fov;
    Int mode;
    size_t shells;
  };
  const Case cases[] = {
      {"half detail", Vec(0, 0, 10 / fov), 1, fov, FOV_Y, 24},
      {"half detail, scaled", Vec(0, 2, 20 / fov), 2, fov, FOV_Y, 24},
      {"near", Vec(0, 0, 1), 1, fov, FOV_Y, 47},
      {"far", Vec(0, 0, 1e6f), 1, fov, FOV_Y, 1},
      {"behind", Vec(0, 0, -40), 1, fov, FOV_Y, 47},
      {"orthographic far", Vec(0, 0, 1e6f), 1, 10, FOV_ORTHO_Y, 47},
      {"NaN field of view", Vec(0, 0, 5), 1, FurNaN, FOV_Y, 1},
      {"infinite field of view", Vec(0, 0, 5), 1, FurInf, FOV_Y, 1},
      {"NaN position", Vec(0, 0, FurNaN), 1, fov, FOV_Y, 1},
      {"infinite position", Vec(0, 0, FurInf), 1, fov, FOV_Y, 1},
      {"no scale", Vec(0, 0, 5), 0, fov, FOV_Y, 1},
      {"NaN scale", Vec(0, 0, 5), FurNaN, fov, FOV_Y, 1},
  };
  for (const Case &c : cases) {
    D.viewFovValue = c.fov;
    D.view.fovMode = c.mode;
    FurRecorder rec = shells(c.pos, c.scale);
    EXPECT_EQ(rec.steps.size(), c.shells) << c.name;
    if (c.shells == 24 && rec.steps.size() == 24) {
      EXPECT_FLOAT_EQ(rec.steps[1], (1 + 47.0f / 24) * 0.15f / 47) << c.name;
    }
  }
}

// Image 0 is there from the renderer's creation, bound to "FurBase"; the first draw loads all
// 48 once.
TEST_F(FurGl, LayerImagesLoadOnceOnTheFirstDraw) {
  ASSERT_TRUE(FurImages[0]) << "the data tool's fur images";
  EXPECT_EQ(ShaderImages.get(Str8("FurBase"))->image, FurImages[0].get());
  EXPECT_FALSE(FurImagesLoaded);
  EXPECT_FALSE(FurImages[47]);
  shells(Vec(3, 0, 0));
  EXPECT_TRUE(FurImagesLoaded);
  for (Int i = 0; i < FurLayers; i++) EXPECT_TRUE(FurImages[i]) << i;
  EXPECT_EQ(FurImages[47]->size().x, FurImages[0]->size().x);
  FurImages[5].clear();
  shells(Vec(3, 0, 0));
  EXPECT_FALSE(FurImages[5]);  // not loaded again
}

// A sphere of radius 1 at the origin and one directional light, drawn in the prepare mode.
Mesh *FurSphere = nullptr;
void FurSceneDraw() {
  if (Renderer.modeGet() != RM_PREPARE) return;
  FurSphere->draw(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  LightDir(Vec(1, 0, 0), Vec(0.9f, 0.9f, 0.9f)).add(false);  // travelling right: the left side is lit
}

class FurFrameGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  FurFrameGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameViewAt(S, S, Vec(0, 0, -4));
    D.ambColor(Vec(0.1f, 0.1f, 0.1f));
    D.shadowMode(0);
    Sky.hide();  // the clear colour (black) where nothing is drawn
    Renderer.clearColor = Color(0, 0, 0, 0);
    for (Material *m : {&bare_, &fur_}) m->color = Vec4(0.8f, 0.6f, 0.4f, 1);
    fur_.technique = MT_FUR;
    bare_.validate();
    fur_.validate();
    sphere_.New().base.createSphere(Ball(1, Vec(0, 0, 0)), VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0, 32, 16);
    sphere_.parts[0].setRender();
    FurSphere = &sphere_;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      FurSphere = nullptr;
      sphere_.del();
      bare_.del();
      fur_.del();
      Sky.clear();
      view_.reset();
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
      D.shadowMode(1);
    }
    RendererGlDisplay::TearDown();
  }
  std::vector<Color> frame(Material &m) {
    Renderer.type(RT_DEFERRED);
    sphere_.parts[0].setMaterial(MaterialPtr(&m));
    Renderer(FurSceneDraw);
    return mainPixels();
  }
  // Pixels of row y brighter than the black background, and the summed brightness of the row's
  // left and right halves.
  static Int Covered(const std::vector<Color> &p, Int y) {
    Int n = 0;
    for (Int x = 0; x < S; x++) n += p[size_t(y) * S + x].r + p[size_t(y) * S + x].g + p[size_t(y) * S + x].b > 6;
    return n;
  }
  static Int Brightness(const std::vector<Color> &p, Int y, Int from, Int to) {
    Int sum = 0;
    for (Int x = from; x < to; x++) sum += p[size_t(y) * S + x].r + p[size_t(y) * S + x].g + p[size_t(y) * S + x].b;
    return sum;
  }

  Material bare_, fur_;
  Mesh sphere_;
  std::unique_ptr<XNTest::SavedView> view_;
};

TEST_F(FurFrameGl, ALitFurSphereIsBrighterOnTheLitSideAndWiderThanTheBareOne) {
  std::vector<Color> bare = frame(bare_), fur = frame(fur_);
  ASSERT_EQ(fur.size(), size_t(S) * S);
  Int y = S / 2;
  EXPECT_GT(Covered(bare, y), S / 4);  // the sphere is there
  EXPECT_GT(Covered(fur, y), Covered(bare, y) + 2) << "the shells reach past the bare silhouette";
  EXPECT_GT(Brightness(fur, y, 0, S / 2), Brightness(fur, y, S / 2, S) * 2);
}

TEST_F(FurGl, TheRenderersLightBufferReachesFurLight) {
  Image light;
  EngineRendererParts.furSetLight(&light);
  EXPECT_EQ(ShaderImages.get(Str8("FurLight"))->image, &light);
  EngineRendererParts.furSetLight(nullptr);
  EXPECT_EQ(ShaderImages.get(Str8("FurLight"))->image, nullptr);
}
}  // namespace
