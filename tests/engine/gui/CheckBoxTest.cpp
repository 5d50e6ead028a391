// The CheckBox: set, toggle and mixed with the change function and the click sound, keyboard
// reach, input through the main loop (space, mouse), its pixels on llvmpipe and its file forms.
#include "gui/CheckBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/GuiSkin.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "math/ColorConstants.h"
#include "support/GuiFrames.h"
#include "support/GuiObjGl.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;

namespace {
int BoxCalls = 0, BoxSounds = 0;
void CountBox(Ptr) { BoxCalls++; }
void CountBoxSound(const UID &, Flt) { BoxSounds++; }

class CheckBoxCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    BoxCalls = BoxSounds = 0;
    GUI.click_sound.i[0] = 1;
    player = GuiClass::ClickSoundPlayer;
    GuiClass::ClickSoundPlayer = CountBoxSound;
    box.create().funcSet(CountBox, nullptr, true);
  }
  void TearDown() override {
    GUI.click_sound = UID();
    GuiClass::ClickSoundPlayer = player;
  }
  CheckBox box;
  void (*player)(const UID &, Flt) = nullptr;  // the GUI's own, put back after
};
}  // namespace

// set on a mixed box that is on clears mixed and reports; a quiet set that changes nothing does
// nothing; toggle always flips and clears mixed.
TEST_F(CheckBoxCalls, SetToggleAndMixed) {
  EXPECT_EQ(box.type, GO_CHECKBOX);
  EXPECT_EQ(box.rect.max.x, 0.04f);
  EXPECT_EQ(box.rect.min.y, -0.04f);
  box.on = true;
  box.setMixed();
  box.set(true);
  EXPECT_FALSE(box.mixed);
  EXPECT_TRUE(box.on);
  EXPECT_EQ(BoxCalls, 1);
  EXPECT_EQ(BoxSounds, 1);
  box.set(true);
  EXPECT_EQ(BoxCalls, 1) << "unchanged and not mixed";

  box.on = false;
  box.set(false, true);
  EXPECT_EQ(BoxCalls, 1);
  EXPECT_EQ(BoxSounds, 1);
  EXPECT_FALSE(box.on);

  box.setMixed();
  box.toggle(true);
  EXPECT_TRUE(box.on);
  EXPECT_FALSE(box.mixed);
  EXPECT_EQ(BoxCalls, 1);
  box.toggle();
  EXPECT_FALSE(box.on);
  EXPECT_EQ(BoxCalls, 2);
  EXPECT_EQ(BoxSounds, 2);
  box.call();
  EXPECT_EQ(BoxCalls, 3);
}

// The keyboard reaches a box only while focusable; turning it off takes the focus away.
TEST_F(CheckBoxCalls, FocusableOnlyWhenAsked) {
  EXPECT_FALSE(box.kbCatch());
  EXPECT_FALSE(box.tabCatch());
  box.focusableSet(true);
  EXPECT_TRUE(box.kbCatch());
  EXPECT_TRUE(box.tabCatch());
  GUI.kb = &box;
  box.focusableSet(false);
  EXPECT_EQ(GUI.kb, nullptr);
}

// A copy takes every field; a copy of a never-created box deletes.
TEST_F(CheckBoxCalls, Copy) {
  box.on = true, box.mixed = true, box.focusable = true;
  CheckBox copy;
  copy = box;
  EXPECT_EQ(copy.type, GO_CHECKBOX);
  EXPECT_TRUE(copy.on && copy.mixed && copy.focusable && copy.immediate);
  EXPECT_EQ(copy.func, &CountBox);
  GuiObj &as_obj = copy;
  as_obj = CheckBox();
  EXPECT_EQ(copy.type, GO_NONE);
  EXPECT_FALSE(copy.on);
}

namespace {
class CheckBoxVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    BoxCalls = 0;
    box.create().funcSet(CountBox, nullptr, true);
    box.rect = Rect(Vec2(-D.w, -D.h / 2), Vec2(-D.w / 4, D.h / 2));
    *GUI.desktop += box;
  }
  void TearDown() override {
    box.del();
    GuiFrames::TearDown();
  }
  CheckBox box;
};
}  // namespace

// A mouse push flips the box once; space flips it only while it holds the keyboard focus; a
// disabled box ignores both.
TEST_F(CheckBoxVariants, MouseAndSpace) {
  const Vec2 on_box(-D.w / 2, 0);
  moveTo(on_box);
  frame();
  press(SDL_BUTTON_LEFT, true, on_box);
  frames(2);
  press(SDL_BUTTON_LEFT, false, on_box);
  frame();
  EXPECT_TRUE(box.on);
  EXPECT_EQ(BoxCalls, 1);
  EXPECT_EQ(box.lit, 1);
  EXPECT_NE(GUI.kb, &box) << "not focusable";
  text(" ");
  frame();
  EXPECT_EQ(BoxCalls, 1);
  box.focusableSet(true);
  box.activate();
  ASSERT_EQ(GUI.kb, &box);
  text(" ");
  frame();
  EXPECT_FALSE(box.on);
  EXPECT_EQ(BoxCalls, 2);
  box.disabledSet(true);
  text(" ");
  press(SDL_BUTTON_LEFT, true, on_box);
  frame();
  press(SDL_BUTTON_LEFT, false, on_box);
  frame();
  EXPECT_EQ(BoxCalls, 2);
}

namespace {
constexpr Int BoxTarget = 64;

class CheckBoxGl : public XNTest::GuiObjGl {
 protected:
  CheckBoxGl() : GuiObjGl(BoxTarget) {}
  void TearDown() override {
    box.del();
    skin.checkbox.on.clear();
    picture.del();
    GuiObjGl::TearDown();
  }
  // The middle pixel of the box drawn alone over the whole target.
  Color drawn() { return at(drawnAlone(box), BoxTarget / 2, BoxTarget / 2); }
  GuiSkin skin;
  PanelImage picture;
  CheckBox box;
};
}  // namespace

// The on picture shows for an on box; mixed, with no multi picture in the skin, nothing.
TEST_F(CheckBoxGl, MixedWithoutPictureDrawsNothing) {
  PanelImageParams params;
  params.base_color = Color(255, 0, 0, 255);
  ASSERT_TRUE(picture.create(params));
  ASSERT_TRUE(picture.copyTry(picture, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1));
  skin.checkbox.on = &picture;
  box.create(true);
  box.skin = &skin;
  box.rect = Rect(Vec2(-1, -1), Vec2(1, 1));
  EXPECT_GT(drawn().r, 128);
  box.setMixed();
  EXPECT_EQ(drawn().a, 0);
  box.skin.clear();
}

// Version 0 (focusable, on) and the written version 1 with mixed; refusals.
TEST(CheckBoxFile, Forms) {
  CheckBox box;
  ASSERT_TRUE(XNTest::LoadWidget(box, XNTest::GuiObjBlockBytes().varuint(0).byte(1).byte(1).b));
  EXPECT_EQ(box.type, GO_CHECKBOX);
  EXPECT_TRUE(box.focusable);
  EXPECT_TRUE(box.on);
  EXPECT_FALSE(box.mixed);

  CheckBox saved, loaded;
  saved.create(true);
  saved.setMixed();
  saved.focusable = true;
  XNTest::CheckSavedForm(saved, loaded, 2);
  EXPECT_TRUE(loaded.on && loaded.mixed && loaded.focusable);
  EXPECT_FALSE(XNTest::LoadWidget(loaded, XNTest::GuiObjBlockBytes().varuint(1).byte(0).byte(1).b));
  EXPECT_EQ(loaded.type, GO_NONE);
  EXPECT_FALSE(loaded.on) << "deleted";
}
