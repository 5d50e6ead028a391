// The Slider: set and its queued change, the knob's reach, the wheel, the arrow keys and the
// pointer through the main loop and the GUI's update, and its file forms.
#include "gui/Slider.h"

#include <gtest/gtest.h>

#include "gui/GuiSkin.h"
#include "gui/PanelImage.h"
#include "image/ImageType.h"
#include "support/GuiFrames.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;

namespace {
int SliderCalls = 0;
void CountSlider(Ptr) { SliderCalls++; }

// A knob picture twice as wide as high.
void WideKnob(PanelImage &knob) { ASSERT_TRUE(knob.createTry(16, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)); }
}  // namespace

// set clamps and reports only a change, unless quiet; rectSet decides the axis.
TEST(Slider, SetAndAxis) {
  SliderCalls = 0;
  Slider s;
  s.create().funcSet(CountSlider);
  EXPECT_EQ(s.type, GO_SLIDER);
  EXPECT_EQ(s.rect.min.y, -0.05f);
  EXPECT_FALSE(s.vertical);
  EXPECT_FALSE(s.kbCatch()) << "not focusable";
  s.focusableSet(true);
  EXPECT_TRUE(s.kbCatch());
  s.set(2);
  EXPECT_EQ(s.value, 1);
  EXPECT_EQ(SliderCalls, 0) << "queued";
  GUI.calls.update();
  EXPECT_EQ(SliderCalls, 1);
  s.set(-1, true);
  EXPECT_EQ(s.value, 0);
  s.set(-2);
  GUI.calls.update();
  EXPECT_EQ(SliderCalls, 1) << "unchanged";
  s.rectSet(Rect(Vec2(0, 0), Vec2(0.1f, 0.5f)));
  EXPECT_TRUE(s.vertical);
  Slider copy;
  copy = s;
  EXPECT_TRUE(copy.vertical && copy.focusable);
  EXPECT_EQ(copy.func, &CountSlider);
}

// A knob twice as wide as high on a slider 0.05 high is 0.1 wide: the hit reaches 0.05 beyond
// the slider's left end at 0 and its right end at 1, and makes the slider the wheel's target.
TEST(Slider, KnobReach) {
  GuiSkin skin;
  PanelImage knob;
  WideKnob(knob);
  skin.slider.slider = &knob;
  Slider s;
  s.create();
  s.skin = &skin;
  GuiPC gpc;
  gpc.visible = gpc.enabled = true;
  gpc.clip = Rect(Vec2(-1, -1), Vec2(1, 1));
  const Rect k = s.knobRect(s.rect, 2);
  EXPECT_NEAR(k.max.x - k.min.x, 0.1f, 1e-6f);
  struct Case {
    Flt value, x;
    bool hit;
  };
  const Case cases[] = {{0, -0.049f, true}, {0, -0.051f, false}, {1, 0.349f, true}, {1, 0.351f, false}, {1, -0.001f, false}, {0, 0.29f, true}};
  for (const Case &c : cases) {
    s.value = c.value;
    GuiObj *wheel = nullptr;
    GuiObj *hit = s.test(gpc, Vec2(c.x, -0.025f), wheel);
    EXPECT_EQ(hit == &s, c.hit) << c.value << " " << c.x;
    EXPECT_EQ(wheel == &s, c.hit);
  }
  s.skin.clear();
}

namespace {
class SliderVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    SliderCalls = 0;
    slider.create().funcSet(CountSlider);
    slider.rectSet(Rect(Vec2(-D.w / 2, -D.h / 8), Vec2(D.w / 2, D.h / 8)));
    *GUI.desktop += slider;
  }
  void TearDown() override {
    slider.del();
    GuiFrames::TearDown();
  }
  Slider slider;
};
}  // namespace

// A wheel notch adds 0.1 and stops at 1; a notch at 1 queues nothing.
TEST_F(SliderVariants, Wheel) {
  moveTo(Vec2(0, 0));
  frame();
  wheel(1);
  frame();
  EXPECT_NEAR(slider.value, 0.1f, 1e-6f);
  EXPECT_EQ(SliderCalls, 1);
  slider.set(0.95f, true);
  wheel(1);
  frame();
  EXPECT_EQ(slider.value, 1);
  EXPECT_EQ(SliderCalls, 2);
  wheel(1);
  frame();
  EXPECT_EQ(SliderCalls, 2);
}

// Right held for a second of frames adds 0.2 while the slider holds the keyboard focus.
TEST_F(SliderVariants, RightHeldForASecond) {
  slider.focusableSet(true);
  slider.activate();
  ASSERT_EQ(GUI.kb, &slider);
  key(SDL_SCANCODE_RIGHT, true);
  frames(60);
  key(SDL_SCANCODE_RIGHT, false);
  frames(2);
  EXPECT_NEAR(slider.value, 0.2f, 1e-4f);
  EXPECT_EQ(SliderCalls, 60);
  slider.disabledSet(true);
  key(SDL_SCANCODE_LEFT, true);
  frames(10);
  key(SDL_SCANCODE_LEFT, false);
  frame();
  EXPECT_NEAR(slider.value, 0.2f, 1e-4f) << "disabled";
}

// A held pointer sets the value where it is, 0 left of the slider and 1 right of it.
TEST_F(SliderVariants, HeldPointer) {
  moveTo(Vec2(0, 0));
  frame();
  press(SDL_BUTTON_LEFT, true, Vec2(0, 0));
  frame();
  EXPECT_NEAR(slider.value, 0.5f, 0.01f);
  moveTo(Vec2(-D.w * 0.9f, 0));
  frame();
  EXPECT_EQ(slider.value, 0);
  moveTo(Vec2(D.w * 0.9f, D.h / 2));
  frame();
  EXPECT_EQ(slider.value, 1);
  press(SDL_BUTTON_LEFT, false, Vec2(D.w * 0.9f, D.h / 2));
  frame();
  moveTo(Vec2(0, 0));
  frame();
  EXPECT_EQ(slider.value, 1) << "released";
  EXPECT_EQ(slider.lit, 1);
}

// Versions 0 and 1 drop their strings; the written form reads back; the axis follows the rect.
TEST(SliderFile, Forms) {
  Slider s;
  ByteWriter v0 = XNTest::GuiObjBlockBytes().varuint(0).byte(1).u32(0).flt(0.75f).flt(0.5f).u32(1).raw("x", 2);
  ASSERT_TRUE(XNTest::LoadWidget(s, v0.b));
  EXPECT_TRUE(s.focusable);
  EXPECT_EQ(s.value, 0.75f);
  EXPECT_EQ(s.lit, 0.5f);
  EXPECT_FALSE(s.vertical);
  ByteWriter v1 = XNTest::GuiObjBlockBytes().varuint(1).byte(0).flt(0.25f).flt(0).str32("a").str32("b");
  ASSERT_TRUE(XNTest::LoadWidget(s, v1.b));
  EXPECT_EQ(s.value, 0.25f);
  v1.b.resize(v1.b.size() - 11);  // inside lit
  EXPECT_FALSE(XNTest::LoadWidget(s, v1.b));

  Slider saved, loaded;
  saved.create().set(0.5f, true);
  saved.rectSet(Rect(Vec2(0, 0), Vec2(0.05f, 0.3f)));
  XNTest::CheckSavedForm(saved, loaded, 3);
  EXPECT_EQ(loaded.value, 0.5f);
  EXPECT_TRUE(loaded.vertical);
}
