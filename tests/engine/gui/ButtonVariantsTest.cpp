// The Button in both programs, with input pushed as SDL events through the main loop and the
// GUI's update: its modes, Enter, the click sound, disabling, set, its skin records and its
// saved forms.
#include "gui/Button.h"

#include <gtest/gtest.h>

#include "file/File.h"
#include "gui/GuiKeys.h"
#include "gui/GuiObjBlock.h"
#include "support/ByteWriter.h"
#include "support/GuiObjBlockBytes.h"
#include "support/GuiFrames.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::ByteWriter;

namespace {
int Triggers = 0, Sounds = 0;
void Count(Ptr) { Triggers++; }
void CountSound(const UID &, Flt) { Sounds++; }

class ButtonVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    Triggers = Sounds = 0;
    GUI.click_sound.i[0] = 1;
    player = GuiClass::ClickSoundPlayer;
    GuiClass::ClickSoundPlayer = CountSound;
  }
  void TearDown() override {
    button.del();
    GUI.click_sound = UID();
    GuiClass::ClickSoundPlayer = player;
    GuiFrames::TearDown();
  }
  // The button on the left half of the screen, in the mode, counting its triggers at once.
  Button &place(Byte mode) {
    button.create(u"press");
    button.rect = Rect(Vec2(-D.w, -D.h / 2), Vec2(-D.w / 4, D.h / 2));
    button.mode = mode;
    button.funcSet(Count, nullptr, true);
    *GUI.desktop += button;
    return button;
  }
  Vec2 onButton() const { return Vec2(-D.w / 2, 0); }
  Vec2 offButton() const { return Vec2(D.w / 2, 0); }

  Button button;
  void (*player)(const UID &, Flt) = nullptr;  // the GUI's own, put back after
};
}  // namespace

// Each mode with the mouse: pushed and held on the button for three frames, then released on it
// (triggers and on in each frame).
TEST_F(ButtonVariants, ModesWithTheMouse) {
  struct Case {
    Byte mode;
    int triggers;
    std::vector<int> on;  // push frame, two held frames, release frame, the frame after
    int sounds;
  };
  const Case cases[] = {
      {BUTTON_CLICK, 1, {1, 1, 1, 0, 0}, 1},
      {BUTTON_HOLD, 3, {1, 1, 1, 0, 0}, 0},
      {BUTTON_TOGGLE, 1, {1, 1, 1, 1, 1}, 1},
      {BUTTON_PRESS, 1, {1, 1, 1, 0, 0}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.mode));
    place(c.mode);
    Triggers = Sounds = 0;
    std::vector<int> on;
    after = [&] { on.push_back(button.on); };
    moveTo(onButton());
    frame();
    on.clear();
    press(SDL_BUTTON_LEFT, true, onButton());
    frames(3);
    press(SDL_BUTTON_LEFT, false, onButton());
    frames(2);
    EXPECT_EQ(Triggers, c.triggers);
    EXPECT_EQ(on, c.on);
    EXPECT_EQ(Sounds, c.sounds);
    after = nullptr;
  }
}

// A click button pushed, left and released elsewhere: never triggered, and not shown pushed while
// the mouse is off it.
TEST_F(ButtonVariants, ClickReleasedOffTheButtonDoesNotTrigger) {
  place(BUTTON_CLICK);
  moveTo(onButton());
  frame();
  press(SDL_BUTTON_LEFT, true, onButton());
  frame();
  EXPECT_TRUE(button.on);
  moveTo(offButton());
  frames(2);
  EXPECT_FALSE(button.on);
  EXPECT_EQ(GUI.ms, &button);
  press(SDL_BUTTON_LEFT, false, offButton());
  frames(2);
  EXPECT_EQ(Triggers, 0);
  EXPECT_FALSE(button.on);
}

// Enter on the focused click button triggers once; nothing updated after it sees the key.
TEST_F(ButtonVariants, EnterTriggersOnceAndIsEaten) {
  place(BUTTON_CLICK);
  button.activate();
  ASSERT_EQ(GUI.kb, &button);
  int enter_seen = 0;
  after = [&] { enter_seen += Kb.bp(GuiKeys().enter); };
  key(SDL_SCANCODE_RETURN, true);
  frames(3);
  key(SDL_SCANCODE_RETURN, false);
  frame();
  EXPECT_EQ(Triggers, 1);
  EXPECT_EQ(enter_seen, 0);
  button.focusableSet(false);
  EXPECT_EQ(GUI.kb, nullptr);
  tap(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_EQ(Triggers, 1);
  EXPECT_EQ(enter_seen, 1);
}

// A queued function runs from the GUI's queue in the same frame, after the desktops.
TEST_F(ButtonVariants, PushRequestQueuesTheFunction) {
  place(BUTTON_CLICK);
  button.immediate = false;
  button.push();
  int during = -1;
  after = [&] { during = Triggers; };
  frame();
  EXPECT_EQ(during, 1);
  frame();
  EXPECT_EQ(Triggers, 1);
}

// Disabling keeps on only in TOGGLE; set works only in TOGGLE, quietly or triggering.
TEST_F(ButtonVariants, DisablingAndSet) {
  for (Byte mode : {BUTTON_CLICK, BUTTON_HOLD, BUTTON_TOGGLE, BUTTON_PRESS}) {
    Button b;
    b.create(u"b");
    b.mode = mode;
    b.funcSet(Count, nullptr, true);
    b.on = true;
    b.disabledSet(true);
    EXPECT_EQ(b.on, mode == BUTTON_TOGGLE) << int(mode);
    b.disabledSet(false);
    b.on = true;
    b.enabled(false);
    EXPECT_EQ(b.on, mode == BUTTON_TOGGLE) << int(mode);
    b.enabled(true);
    b.on = false;
    Triggers = 0;
    b.set(true);
    b.set(true);
    EXPECT_EQ(b.on, mode == BUTTON_TOGGLE) << int(mode);
    EXPECT_EQ(Triggers, mode == BUTTON_TOGGLE ? 1 : 0) << int(mode);
    b.set(false, true);
    EXPECT_EQ(Triggers, mode == BUTTON_TOGGLE ? 1 : 0) << int(mode);
    EXPECT_FALSE(b.on);
  }
}

// Skin kinds choose their records; the tabs take their text from tab 1, so kind 12 as kind 8.
TEST(ButtonSkin, KindsChooseTheirRecords) {
  GuiSkin skin;
  struct Case {
    Byte kind;
    const GuiSkin::Button *record, *text;
    const GuiSkin::ButtonImage *overlay;
  };
  const Case cases[] = {
      {0, &skin.button, &skin.button, nullptr},
      {1, &skin.combobox, &skin.combobox, &skin.combobox},
      {2, &skin.list.column, &skin.list.column, nullptr},
      {3, &skin.region.view, &skin.button, &skin.region.view},
      {5, &skin.slidebar.buttons[1], &skin.button, &skin.slidebar.buttons[1]},
      {8, &skin.tabs.tabs[1], &skin.tabs.tabs[1], nullptr},
      {12, &skin.tabs.tabs[5], &skin.tabs.tabs[1], nullptr},
      {19, &skin.window.buttons[2], &skin.button, &skin.window.buttons[2]},
      {20, &skin.button, &skin.button, nullptr},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(&ButtonRecord(skin, c.kind), c.record) << int(c.kind);
    EXPECT_EQ(&ButtonTextRecord(skin, c.kind), c.text) << int(c.kind);
    EXPECT_EQ(ButtonOverlay(skin, c.kind), c.overlay) << int(c.kind);
  }
  skin.tabs.tabs[1].text_size = 0.5f;
  skin.tabs.tabs[1].text_padd = 0.25f;
  Button b;
  b.create(u"tab");
  b.skin = &skin;
  b.skin_kind = 12;
  b.text_size = 2;
  Flt size = 0, margin = 0;
  b.textStyle(size, margin, 0.1f);
  EXPECT_FLOAT_EQ(size, 2 * 0.1f * 0.5f);
  EXPECT_FLOAT_EQ(margin, 0.1f * 0.25f);
  EXPECT_EQ(b.textWidth(), 0) << "no style";
  b.skin.clear();
}

namespace {
ByteWriter Block(UInt version) { return XNTest::GuiObjBlockBytes().varuint(version); }

Bool Load(Button &b, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return b.load(f, Str());
}

// The fields of versions 0 to 4 after the version (and version 0's text): mode 2, focusable 0,
// colour bytes 10, 20, 30, 40, text_align 0.5, text_size 3 (version 4), on 1, then the text
// and the ignored strings.
ByteWriter Old(UInt version) {
  ByteWriter w = Block(version);
  if (version == 0) w.raw("0123456789abcdef0123456789ABCDEF", 32);  // 32 bytes, no terminator
  w.byte(2).byte(9).byte(0).byte(9).byte(10).byte(20).byte(30).byte(40).flt(0.5f);
  if (version >= 4) w.flt(3);
  w.u32(0).byte(1);
  switch (version) {
    case 0: w.u32(1).raw("x", 2); break;
    case 1: w.u32(4).raw(u"text", 10).u32(0).raw(u"", 2); break;
    case 2: w.str32("text").str32("image"); break;
    default: w.str32("text").str32("image").str32("skin");
  }
  return w;
}
}  // namespace

// Every older form: text, colour order, text_size, mode, on and focusable; always skin kind 0.
TEST(ButtonFile, OlderForms) {
  struct Case {
    UInt version;
    const char16_t *text;
    Color color;
    Flt text_size;
  };
  const Case cases[] = {
      {0, u"0123456789abcdef0123456789ABCDEF", Color(30, 20, 10, 40), 1},
      {1, u"text", Color(30, 20, 10, 40), 1},
      {2, u"text", Color(10, 20, 30, 40), 1},
      {3, u"text", Color(10, 20, 30, 40), 1},
      {4, u"text", Color(10, 20, 30, 40), 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    Button b;
    b.skin_kind = 7;
    ASSERT_TRUE(Load(b, Old(c.version).b));
    EXPECT_EQ(XNTest::Chars(b.text), c.text);
    EXPECT_EQ(b.color, c.color);
    EXPECT_EQ(b.text_size, c.text_size);
    EXPECT_EQ(b.text_align, 0.5f);
    EXPECT_EQ(b.mode, BUTTON_TOGGLE);
    EXPECT_TRUE(b.on);
    EXPECT_FALSE(b.focusable);
    EXPECT_EQ(b.skin_kind, 0);
    EXPECT_EQ(b.type, GO_BUTTON);
  }
  ByteWriter v5 = Block(5);
  v5.byte(3).byte(1).byte(2).byte(3).byte(4).flt(-1).flt(2).byte(0).byte(1).bytes(
      XNTest::Written([](File &f) { return f.putStr(Str(u"five")).ok(); }));
  v5.byte(0).byte(0);
  Button b;
  ASSERT_TRUE(Load(b, v5.b));
  EXPECT_EQ(XNTest::Chars(b.text), u"five");
  EXPECT_EQ(b.mode, BUTTON_PRESS);
  EXPECT_EQ(b.color, Color(1, 2, 3, 4));
  EXPECT_TRUE(b.sound);
}

// The written form reads back; a later version or a cut file leaves the button deleted.
TEST(ButtonFile, SavedFormAndRefusals) {
  Button a, b;
  a.create(u"saved");
  a.mode = BUTTON_HOLD, a.sound = false, a.color = Color(1, 2, 3, 4), a.text_align = -1, a.text_size = 0.75f;
  a.on = true, a.focusable = false, a.desc = u"tip";
  Bytes bytes = XNTest::Written([&](File &f) { return a.save(f, Str()); });
  ASSERT_TRUE(Load(b, bytes));
  EXPECT_EQ(XNTest::Chars(b.text), u"saved");
  EXPECT_EQ(b.mode, BUTTON_HOLD);
  EXPECT_FALSE(b.sound);
  EXPECT_EQ(b.color, Color(1, 2, 3, 4));
  EXPECT_EQ(b.text_align, -1);
  EXPECT_EQ(b.text_size, 0.75f);
  EXPECT_TRUE(b.on);
  EXPECT_FALSE(b.focusable);
  EXPECT_EQ(XNTest::Chars(b.desc), u"tip");
  EXPECT_EQ(XNTest::CutFilesAccepted(bytes, [](File &f) {
              Button t;
              return t.load(f, Str());
            }),
            0);
  ByteWriter later = Block(7);
  later.b.resize(later.b.size() + 40, 0);
  EXPECT_FALSE(Load(b, later.b));
  EXPECT_EQ(b.type, GO_NONE);
  EXPECT_EQ(b.text.length(), 0);
  EXPECT_TRUE(b.sound) << "back to the defaults";
}

// A slow frame: the mouse moved from elsewhere onto the button, pushed and released before one
// update (or Enter pushed and released on the focused button) still counts once in every mode.
TEST_F(ButtonVariants, PushAndReleaseWithinOneFrameCountOnce) {
  for (Byte mode : {BUTTON_CLICK, BUTTON_HOLD, BUTTON_TOGGLE, BUTTON_PRESS}) {
    SCOPED_TRACE(int(mode));
    place(mode);
    moveTo(offButton());
    frame();
    ASSERT_NE(GUI.ms, &button);
    Triggers = 0;
    moveTo(onButton());
    press(SDL_BUTTON_LEFT, true, onButton());
    press(SDL_BUTTON_LEFT, false, onButton());
    frames(2);
    EXPECT_EQ(Triggers, 1) << "mouse";
    button.activate();
    ASSERT_EQ(GUI.kb, &button);
    Triggers = 0;
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    frames(2);
    EXPECT_EQ(Triggers, 1) << "Enter";
  }
}
