// The viewport and the custom object: the viewport's draw on the memory device (the program's
// function called only when the viewport shows, with the display's view over its rectangle, the
// view and the camera put back after it, the outline in any case), its pixels on llvmpipe, the
// custom object's focus, and both file forms.
#include "gui/Viewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Gui.h"
#include "gui/GuiCustom.h"
#include "gui/GuiSkin.h"
#include "support/GuiObjGl.h"
#include "support/SavedView.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;

namespace {
struct Seen {
  Int calls = 0;
  RenderViewport view;
};

void Record(Viewport &viewport) {
  Seen &seen = *reinterpret_cast<Seen *>(viewport.user);
  seen.calls++;
  seen.view = D.view;
}

GuiPC ClippedTo(const Rect &clip) {
  GuiPC gpc;
  gpc.visible = gpc.enabled = true;
  gpc.clip = gpc.client_rect = clip;
  return gpc;
}

// The display's pixel size for a square target of n pixels, while it lives (the tests' display
// keeps the size of the client it was created with).
struct PixelGrid {
  Vec2 before = D.pixelSize;
  explicit PixelGrid(Int n) { D.pixelSize = Vec2(2.0f / Flt(n), 2.0f / Flt(n)); }
  ~PixelGrid() { D.pixelSize = before; }
};

Bool SameView(const RenderViewport &a, const RenderViewport &b) {
  return a.rect.min.x == b.rect.min.x && a.rect.min.y == b.rect.min.y && a.rect.max.x == b.rect.max.x &&
         a.rect.max.y == b.rect.max.y && a.from == b.from && a.range == b.range && a.fov.x == b.fov.x &&
         a.fov.y == b.fov.y && a.fovMode == b.fovMode && a.full == b.full;
}
}  // namespace

// Inside the clip the function runs under the viewport's own view; outside it (or a clip that
// leaves less than a pixel's inset) it is not called; the outline is drawn either way, and
// without a function only the outline. The view and the active camera are put back.
TEST(Viewport, DrawCallsTheFunctionOnlyWhereItShows) {
  XNTest::RecordingVtxInd rec;
  const XNTest::SavedView saved_view(64, 64);
  const PixelGrid grid(64);
  Seen seen;
  Viewport viewport;
  viewport.create(Record, reinterpret_cast<std::uintptr_t>(&seen));
  viewport.rect = Rect(Vec2(-0.5f, -0.5f), Vec2(0, 0));
  viewport.rect_color = Color(0, 255, 0, 255);
  viewport.from = 0.25f, viewport.range = 40, viewport.fov = 0.75f, viewport.fov_mode = FOV_X;
  const RenderViewport before = D.view;
  Camera moved;
  moved.setAngle(Vec(1, 2, 3), 0.5f, 0.25f, 0);
  moved.set();
  struct Case {
    Rect clip;
    Bool func;
    Int calls;
  };
  const Case cases[] = {
      {Rect(Vec2(-1, -1), Vec2(1, 1)), true, 1},
      {Rect(Vec2(0.5f, 0.5f), Vec2(1, 1)), true, 0},          // wholly outside
      {Rect(Vec2(0, 0), Vec2(1, 1)), true, 0},                // touching its corner only
      {Rect(Vec2(-1, -1), Vec2(1, 1)), false, 0},             // no function
  };
  for (const Case &c : cases) {
    seen = Seen();
    rec.batches.clear();
    viewport.func = c.func ? Record : nullptr;
    viewport.draw(ClippedTo(c.clip));
    EXPECT_EQ(seen.calls, c.calls) << c.clip.min.x;
    ASSERT_EQ(rec.batches.size(), 1u) << "the outline";
    EXPECT_NE(rec.batches[0].find("0,255,0,255"), std::string::npos) << rec.batches[0];
    EXPECT_TRUE(SameView(D.view, before));
    EXPECT_EQ(ActiveCamera.matrix.pos, moved.matrix.pos);
  }
  // The view the function saw: the viewport's rectangle in pixels and its parameters.
  seen = Seen();
  viewport.func = Record;
  viewport.draw(ClippedTo(Rect(Vec2(-1, -1), Vec2(1, 1))));
  const RectI pixels = D.screenToPixelI(viewport.rect);
  EXPECT_EQ(seen.view.rect.min.x, pixels.min.x);
  EXPECT_EQ(seen.view.rect.max.y, pixels.max.y);
  EXPECT_EQ(seen.view.from, 0.25f);
  EXPECT_EQ(seen.view.range, 40);
  EXPECT_EQ(seen.view.fov.x, 0.75f);
  EXPECT_EQ(seen.view.fovMode, FOV_X);
  D.clip(nullptr);
}

// create takes the display's view parameters; a copy takes every field.
TEST(Viewport, CreateAndCopy) {
  Viewport viewport;
  viewport.create();
  EXPECT_EQ(viewport.type, GO_VIEWPORT);
  EXPECT_EQ(viewport.from, D.view.from);
  EXPECT_EQ(viewport.range, D.view.range);
  EXPECT_EQ(viewport.fov, D.view.fov.y);
  EXPECT_EQ(viewport.rect_color, GuiSkin::borderColor());
  viewport.func = Record, viewport.fov = 2;
  Viewport copy;
  copy = viewport;
  EXPECT_EQ(copy.type, GO_VIEWPORT);
  EXPECT_EQ(copy.func, &Record);
  EXPECT_EQ(copy.fov, 2);
  GuiObj &as_obj = copy;
  as_obj = Viewport();
  EXPECT_EQ(copy.type, GO_NONE);
  EXPECT_EQ(copy.func, nullptr);
}

// Version 1 stores the colour r, g, b, a, version 0 b, g, r, a; 2 is refused.
TEST(Viewport, SavedForms) {
  Viewport saved, loaded;
  saved.create();
  saved.rect_color = Color(1, 2, 3, 4);
  XNTest::CheckSavedForm(saved, loaded, 2);
  EXPECT_EQ(loaded.rect_color, saved.rect_color);
  EXPECT_EQ(loaded.from, D.view.from);
  for (UInt version : {0u, 1u}) {
    ByteWriter w = XNTest::GuiObjBlockBytes().varuint(version).byte(10).byte(20).byte(30).byte(40);
    Viewport v;
    ASSERT_TRUE(XNTest::LoadWidget(v, w.b));
    EXPECT_EQ(v.rect_color, version ? Color(10, 20, 30, 40) : Color(30, 20, 10, 40));
  }
}

// The custom object never takes the keyboard until made focusable; turning that off takes the
// focus away. Its saved form keeps the flag; a version other than 0 is refused.
TEST(GuiCustom, FocusOnlyWhenFocusable) {
  GuiCustom custom;
  custom.create(7);
  EXPECT_EQ(custom.type, GO_CUSTOM);
  EXPECT_EQ(custom.user, 7u);
  EXPECT_FALSE(custom.kbCatch());
  EXPECT_FALSE(custom.tabCatch());
  custom.focusableSet(true);
  EXPECT_TRUE(custom.kbCatch());
  GUI.kb = &custom;
  custom.focusableSet(false);
  EXPECT_EQ(GUI.kb, nullptr);

  custom.focusable = true;
  GuiCustom loaded;
  XNTest::CheckSavedForm(custom, loaded, 1);
  EXPECT_TRUE(loaded.focusable);
}

namespace {
constexpr Int ViewportTarget = 32;

void FillRed(Viewport &) { Rect(Vec2(-1, -1), Vec2(1, 1)).draw(Color(255, 0, 0, 255), true); }

class ViewportGl : public XNTest::GuiObjGl {
 protected:
  ViewportGl() : GuiObjGl(ViewportTarget) {}
};
}  // namespace

// The function's full-screen fill lands inside the viewport only; after the draw the view is
// the whole target again (a fill drawn then covers it all), and outside the viewport nothing
// changed before that.
TEST_F(ViewportGl, FunctionDrawsInsideAndTheViewComesBack) {
  const XNTest::SavedView saved_view(ViewportTarget, ViewportTarget);
  const PixelGrid grid(ViewportTarget);
  D.setView(RectI({0, 0}, {ViewportTarget, ViewportTarget}), D.view.from, D.view.range);
  Viewport viewport;
  viewport.create(FillRed);
  viewport.rect_color = Color(0, 0, 0, 0);
  viewport.rect = Rect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f));
  const std::vector<Color> drawn = drawnAlone(viewport);
  EXPECT_EQ(at(drawn, 16, 16), Color(255, 0, 0, 255));
  EXPECT_EQ(at(drawn, 9, 9), Color(255, 0, 0, 255));
  for (Int p : {0, 7, 24, 31}) {
    EXPECT_EQ(at(drawn, p, p).a, 0) << p;
    EXPECT_EQ(at(drawn, p, 16).a, 0) << p;
  }
  D.clip(nullptr);
  Rect(Vec2(-1, -1), Vec2(1, 1)).draw(Color(0, 0, 255, 255), true);
  const std::vector<Color> after = mainPixels();
  for (Int p : {2, 16, 29}) {
    EXPECT_EQ(at(after, p, 2), Color(0, 0, 255, 255)) << p;
    EXPECT_EQ(at(after, 2, p), Color(0, 0, 255, 255)) << p;
    EXPECT_EQ(at(after, p, 29), Color(0, 0, 255, 255)) << p;
  }
}

namespace {
// A renderer frame of nothing but the sky, the camera looking level along +z.
void ViewportSkyScene() {}
void ViewportSkyFrame(Viewport &) {
  Camera().setFromAt(Vec(0, 0, 0), Vec(0, 0, 1)).set();
  Renderer(ViewportSkyScene);
}
}  // namespace

// A whole frame drawn through a viewport in the middle of a larger parent (the clip the whole
// target) stays inside the viewport in every pipeline, bloom allowed (its composition writes the
// whole target): the sky fills the viewport, the parent's pixels around it keep their colour.
TEST_F(ViewportGl, RendererFrameStaysInsideTheViewport) {
  const std::unique_ptr<XNTest::SavedView> saved_view = XNTest::FrameView(ViewportTarget, ViewportTarget);
  const PixelGrid grid(ViewportTarget);
  D.setView(RectI({0, 0}, {ViewportTarget, ViewportTarget}), 0.1f, 50);
  Viewport viewport;
  viewport.create(ViewportSkyFrame);
  viewport.rect_color = Color(0, 0, 0, 0);
  viewport.rect = Rect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f));
  D.glowAllow = 1;
  for (RENDER_PATH type : {RT_SIMPLE, RT_FORWARD, RT_DEFERRED}) {
    Renderer.type(type);
    const std::vector<Color> drawn = drawnAlone(viewport);
    EXPECT_GT(at(drawn, 16, 16).b, 100) << type;
    EXPECT_GT(at(drawn, 9, 22).b, 100) << type;
    for (Int p : {0, 7, 24, 31}) {
      EXPECT_EQ(at(drawn, p, p), Color(0, 0, 0, 0)) << type << " " << p;
      EXPECT_EQ(at(drawn, p, 16), Color(0, 0, 0, 0)) << type << " " << p;
      EXPECT_EQ(at(drawn, 16, p), Color(0, 0, 0, 0)) << type << " " << p;
    }
  }
  Renderer.type(RT_DEFERRED);
  D.clip(nullptr);
}
