// The GUI's frame in both programs, with input pushed as SDL events through the main loop: who
// keeps the mouse, descriptions' timing and placement, drag and drop, the Tab key and the
// deferred calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiPopUp.h"
#include "support/GuiFrames.h"

using namespace XN;

namespace {
// A widget standing in for the kinds still to come: reports each update; with a list it holds
// children (a window's or region's stand-in).
struct Probe : GuiObj {
  std::function<void(Probe &)> on_update;
  GuiObjChildren list;
  Bool holds = false;

  Probe &create(GUI_OBJ_TYPE t, const Rect &r, Bool container = false) {
    del();
    type = t, visible = true, rect = r, holds = container;
    return *this;
  }
  ~Probe() override { Probe::del(); }
  void del() override {
    list.del();
    GuiObj::del();
  }
  void update(const GuiPC &) override {
    if (on_update) on_update(*this);
  }
  GuiObjChildren *children() override { return holds ? &list : nullptr; }
};

class GuiRunVariants : public XNTest::GuiFrames {
 protected:
  void TearDown() override {
    for (Probe *p : {&a, &b, &box}) p->del();
    GUI.draw_description = GuiClass::DrawDescription;
    GuiFrames::TearDown();
  }
  // Two objects side by side on the desktop: a on the left half, b on the right.
  void twoObjects() {
    *GUI.desktop += a.create(GO_CHECKBOX, Rect(Vec2(-D.w, -D.h / 2), Vec2(-D.w / 4, D.h / 2)));
    *GUI.desktop += b.create(GO_CHECKBOX, Rect(Vec2(D.w / 4, -D.h / 2), Vec2(D.w, D.h / 2)));
  }
  Vec2 onA() const { return Vec2(-D.w / 2, 0); }
  Vec2 onB() const { return Vec2(D.w / 2, 0); }
  // Beyond the window's right edge: the mouse is over no object.
  Vec2 onNothing() const { return Vec2(D.w * 1.2f, 0); }

  Probe a, b, box;
};
}  // namespace

// A press on a keeps the mouse on a until every button is up, so a sees the release over b;
// only then b gets the mouse.
TEST_F(GuiRunVariants, MouseStaysOnThePressedObjectUntilTheRelease) {
  twoObjects();
  Bool a_saw_release = false;
  a.on_update = [&](Probe &self) {
    if (GUI.ms == &self && Ms.br(0)) a_saw_release = true;
  };
  moveTo(onA());
  frame();
  EXPECT_EQ(GUI.ms, &a);
  press(SDL_BUTTON_LEFT, true, onA());
  frame();
  moveTo(onB());
  frame();
  EXPECT_EQ(GUI.ms_over, &b);
  EXPECT_EQ(GUI.ms, &a);
  press(SDL_BUTTON_RIGHT, true, onB());
  frame();
  press(SDL_BUTTON_RIGHT, false, onB());
  frame();
  EXPECT_EQ(GUI.ms, &a) << "button 0 still held";
  EXPECT_FALSE(a_saw_release);
  press(SDL_BUTTON_LEFT, false, onB());
  frame();
  EXPECT_EQ(GUI.ms, &a) << "the release frame of button 0";
  frame();
  EXPECT_EQ(GUI.ms, &b);
  EXPECT_TRUE(a_saw_release);
}

// The description asks for 0.3 s of rest: movement, holding button 0 or 1 and a new object
// start the delay again.
TEST_F(GuiRunVariants, DescriptionAfterRest) {
  twoObjects();
  a.desc = u"left", b.desc = u"right";
  std::vector<std::u16string> shown;
  static std::vector<std::u16string> *Shown;
  Shown = &shown;
  GUI.draw_description = [](GuiObj &, const Vec2 &, CChar *text, Bool mouse) {
    if (mouse) Shown->push_back(text);
  };
  after = [] { GUI.drawOverlay(); };
  // Frames of rest until the description shows (at most 40); 0.3 s are 18 frames, one more
  // where the frame times' sum rounds below.
  auto restUntilShown = [&] {
    shown.clear();
    for (int i = 1; i <= 40; i++) {
      frame();
      if (!shown.empty()) return i;
    }
    return 0;
  };
  // The mouse comes from elsewhere: a test before may have left it on A's place, and reaching
  // an object without movement shows no description.
  moveTo(onNothing());
  frame();
  moveTo(onA());
  frame();
  EXPECT_EQ(GUI.desc_obj, &a);
  auto restedFor03 = [&] {
    int n = restUntilShown();
    return n == 18 || n == 19;
  };
  ASSERT_TRUE(restedFor03());
  EXPECT_EQ(shown[0], u"left");

  moveTo(onA() + Vec2(0.01f, 0));
  frame();
  EXPECT_TRUE(restedFor03()) << "movement restarts";
  shown.clear();
  press(SDL_BUTTON_RIGHT, true, onA());
  frames(25);
  EXPECT_TRUE(shown.empty()) << "held button 1 restarts every frame";
  press(SDL_BUTTON_RIGHT, false, onA());
  const int after_release = restUntilShown();  // counted from the last held frame
  EXPECT_TRUE(after_release >= 17 && after_release <= 19) << after_release;
  moveTo(onB());
  frame();
  EXPECT_EQ(GUI.desc_obj, &b);
  EXPECT_TRUE(restedFor03());
  EXPECT_EQ(shown[0], u"right");
}

// The pop-up lies below its position, moves inside the screen at the right and left edges, and
// flips above the position at the bottom.
TEST_F(GuiRunVariants, PopUpStaysOnTheScreen) {
  const Vec2 size(0.4f, 0.1f);
  const Flt p = 0.01f, drop = 0.05f;
  struct Case {
    const char *name;
    Vec2 pos;
    Rect expected;
  };
  const Case cases[] = {
      {"middle", Vec2(0, 0), Rect(Vec2(-p, -0.1f - drop - p), Vec2(0.4f + p, -drop + p))},
      {"right edge", Vec2(D.w - 0.1f, 0), Rect(Vec2(D.w - 0.4f - 2 * p, -0.1f - drop - p), Vec2(D.w, -drop + p))},
      {"left edge", Vec2(-D.w - 0.2f, 0), Rect(Vec2(-D.w, -0.1f - drop - p), Vec2(-D.w + 0.4f + 2 * p, -drop + p))},
      {"bottom", Vec2(0, -D.h + 0.05f), Rect(Vec2(-p, -D.h + 0.05f + p), Vec2(0.4f + p, -D.h + 0.05f + 0.1f + 3 * p))},
  };
  for (const Case &c : cases) {
    Rect r = PopUpRect(c.pos, size, p, drop);
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-5f) << c.name;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-5f) << c.name;
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-5f) << c.name;
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-5f) << c.name;
  }
}

namespace {
struct DragLog {
  int starts = 0, cancels = 0, finishes = 0;
  GuiObj *target = nullptr;
  static void Start(Ptr user) { static_cast<DragLog *>(user)->starts++; }
  static void Cancel(Ptr user) { static_cast<DragLog *>(user)->cancels++; }
  static void Finish(Ptr user, GuiObj *obj, const Vec2 &) {
    static_cast<DragLog *>(user)->finishes++;
    static_cast<DragLog *>(user)->target = obj;
  }
};
}  // namespace

// A mouse drag from a: started once the mouse drags; button 1 ends it with the cancel alone; a
// release outside the window (over no object) cancels; a release over b finishes there.
TEST_F(GuiRunVariants, DragEndings) {
  twoObjects();
  enum End { BUTTON_1, OVER_NOTHING, OVER_B };
  for (End end : {BUTTON_1, OVER_NOTHING, OVER_B}) {
    SCOPED_TRACE(int(end));
    DragLog log;
    moveTo(onA());
    press(SDL_BUTTON_LEFT, true, onA());
    frame();
    GUI.drag(DragLog::Finish, &log, nullptr, DragLog::Start, DragLog::Cancel);
    const Vec2 to = end == OVER_NOTHING ? onNothing() : onB();
    moveTo(to);
    frames(12);
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(GUI.drag_started);
    if (end == BUTTON_1) {
      press(SDL_BUTTON_RIGHT, true, to);
      frame();
      EXPECT_FALSE(GUI.dragging);
      press(SDL_BUTTON_RIGHT, false, to);
    }
    press(SDL_BUTTON_LEFT, false, to);
    frames(2);
    EXPECT_FALSE(GUI.dragging);
    EXPECT_EQ(log.cancels, end == OVER_B ? 0 : 1);
    EXPECT_EQ(log.finishes, end == OVER_B ? 1 : 0);
    if (end == OVER_B) {
      EXPECT_EQ(log.target, &b);
    }
  }
}

// A drag that never moved ends without its callbacks; a new drag cancels a started one.
TEST_F(GuiRunVariants, DragNotStartedCallsNothing) {
  twoObjects();
  DragLog log;
  moveTo(onA());
  press(SDL_BUTTON_LEFT, true, onA());
  frame();
  GUI.drag(DragLog::Finish, &log, nullptr, DragLog::Start, DragLog::Cancel);
  press(SDL_BUTTON_LEFT, false, onA());
  frame();
  EXPECT_FALSE(GUI.dragging);
  EXPECT_EQ(log.starts + log.cancels + log.finishes, 0);
  EXPECT_EQ(GUI.dragPos(), Vec2(0, 0));
}

// Tab steps the focus among siblings (Shift backwards) and is eaten; a focused window, region or
// text box keeps it; with Alt nothing happens.
TEST_F(GuiRunVariants, TabKey) {
  Probe c;
  *GUI.desktop += box.create(GO_WINDOW, Rect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f)), true);
  box += a.create(GO_TEXTLINE, Rect(Vec2(0, -0.1f), Vec2(0.2f, 0)));
  box += b.create(GO_TEXTLINE, Rect(Vec2(0, -0.2f), Vec2(0.2f, -0.1f)));
  box += c.create(GO_TEXTLINE, Rect(Vec2(0, -0.3f), Vec2(0.2f, -0.2f)));
  Byte tab_state = 0;
  after = [&] { tab_state = Kb.state(EditorBuild() ? 9 : 15); };
  a.activate();
  ASSERT_EQ(GUI.kb, &a);
  tap(SDL_SCANCODE_TAB);
  frame();
  EXPECT_EQ(GUI.kb, &b);
  EXPECT_FALSE(tab_state & BS_PUSHED) << "eaten";
  // The frame's key is one of the queue each frame (the editor queues a modifier twice, as the
  // generic and the sided key): the modifier goes down some frames earlier.
  for (SDL_Scancode modifier : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LALT}) {
    key(modifier, true);
    frames(3);
    tap(SDL_SCANCODE_TAB);
    frame();
    key(modifier, false);
    frame();
    EXPECT_EQ(GUI.kb, &a) << (modifier == SDL_SCANCODE_LSHIFT ? "Shift steps back" : "Alt");
  }
  for (GUI_OBJ_TYPE keeper : {GO_WINDOW, GO_REGION, GO_TEXTBOX}) {
    c.type = keeper;
    c.activate();
    ASSERT_EQ(GUI.kb, &c);
    tap(SDL_SCANCODE_TAB);
    frame();
    EXPECT_EQ(GUI.kb, &c) << int(keeper);
    EXPECT_TRUE(tab_state & BS_PUSHED) << "not eaten " << int(keeper);
  }
  c.type = GO_TEXTLINE;
  c.del();
}

// Calls queued during the desktops' update run after it in the same frame; calls they queue
// wait for the next.
TEST_F(GuiRunVariants, DeferredCallsRunAfterTheDesktops) {
  twoObjects();
  static std::vector<int> Order;
  Order.clear();
  int frame_no = 0;
  a.on_update = [&](Probe &) {
    Order.push_back(10 * frame_no);
    if (frame_no == 0)
      GUI.addFuncCall([] {
        Order.push_back(1);
        GUI.addFuncCall([](Ptr) { Order.push_back(2); }, nullptr);
      });
  };
  after = [&] { frame_no++; };
  frames(2);
  EXPECT_EQ(Order, (std::vector<int>{0, 1, 10, 2}));
  GUI.addFuncCall(nullptr);
  GUI.addFuncCall(nullptr, nullptr);
  frame();
}
