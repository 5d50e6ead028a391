// Property rows dragged through the engine's input path: SDL events pushed onto the queue and
// frames run on a hand-moved clock. The left button pushed on a row's adjust button starts the
// drag, the mouse's relative motion while the button is held (the cursor frozen where it was
// pushed) changes the bound member, the release ends it; Shift, Ctrl and the right button pick
// the components of two-value rows.
#include <gtest/gtest.h>

#include "gui/Property.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "math/Vec2.h"
#include "support/GuiFrames.h"
#include "support/StrText.h"

using namespace XN;

namespace {
struct DragRecord {
  Int i = 0;
  Flt f = 0;
  Vec2 v{0, 0};
  VecI2 vi{0, 0};
};

template <typename T> MemberDesc DragMember(Int type, T DragRecord::*member) {
  return MemberDesc().set(type, MemberOffset(member), Int(sizeof(T)));
}

Int PropertyDragChanges = 0;
void CountPropertyDragChange(Property &) { PropertyDragChanges++; }

class PropertyDragVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    PropertyDragChanges = 0;
  }
  void TearDown() override {
    rows.del();
    GuiFrames::TearDown();
  }
  // One row bound to the record, laid out on the desktop, its value set quietly.
  Property &add(const MemberDesc &member, CChar *value) {
    rows.del();
    Property &row = rows.New();
    row.create(u"value", member).bind(&record);
    row.changed = CountPropertyDragChange;
    AddProperties(rows, *GUI.desktop, Vec2(-0.5f, 0.3f), 0.1f, 0.5f);
    row.set(value, true);
    row.fromGui(&record);
    return row;
  }
  static Vec2 centre(const GuiObj &o) { return (o.rect.min + o.rect.max) / 2; }
  // The pointer over the button and the left button pushed on it, each in its own frame.
  static void grab(const Property &row) {
    moveTo(centre(row.button));
    frame();
    press(SDL_BUTTON_LEFT, true, centre(row.button));
    frame();
  }
  // The device moved by (x, y) counts while the button is held (y counts grow downwards; at speed
  // 1 a count is 0.005 GUI units); the pointer's own position stays where it was pushed.
  static void move(const Property &row, int x, int y) {
    const VecI2 p = D.screenToPixelI(centre(row.button));
    motion(p.x + x, p.y + y, x, y);
    frame();
  }
  // The release, and the next frame, in which the cursor is free again.
  static void letGo(const Property &row) {
    press(SDL_BUTTON_LEFT, false, centre(row.button));
    frames(2);
    EXPECT_FALSE(Ms.frozen());
  }

  DragRecord record;
  Memx<Property> rows;
};

// Integer rows move 40 per GUI unit and real rows 1; a diagonal move on a one-value row adds
// x + y; the cursor stays frozen where the drag began; after the release motion changes nothing.
TEST_F(PropertyDragVariants, HeldButtonDragsTheBoundValue) {
  Property &ints = add(DragMember(DATA_INT, &DragRecord::i), u"5");
  grab(ints);
  EXPECT_EQ(record.i, 5) << "a push alone changes nothing";
  const Vec2 pushed = Ms.pos;
  move(ints, 10, 0);  // 0.05 units: 2
  EXPECT_EQ(record.i, 7);
  EXPECT_TRUE(Ms.frozen());
  move(ints, -25, 0);  // -0.125 units: -5
  EXPECT_EQ(record.i, 2);
  EXPECT_NEAR(Ms.pos.x, pushed.x, 1e-6f);
  EXPECT_NEAR(Ms.pos.y, pushed.y, 1e-6f);
  const Int changes = PropertyDragChanges;
  EXPECT_EQ(changes, 2);
  letGo(ints);
  move(ints, 40, 0);
  EXPECT_EQ(record.i, 2) << "released";
  EXPECT_EQ(PropertyDragChanges, changes);

  Property &reals = add(DragMember(DATA_REAL, &DragRecord::f), u"1");
  grab(reals);
  move(reals, 2, -4);  // (0.01, 0.02)
  EXPECT_NEAR(record.f, 1.03f, 1e-6f);
  EXPECT_EQ(XNTest::Narrow(reals.line.text), "1.030");
  move(reals, 2, -4);
  EXPECT_NEAR(record.f, 1.06f, 1e-6f);
  letGo(reals);

  // Exponential: a real at 0 (3 decimals) starts from 0.001, right by 0.5 multiplies by 1.5,
  // left divides; the member gets what the row shows.
  Property &expo = add(DragMember(DATA_REAL, &DragRecord::f), u"0");
  expo.drag_mode = 1;
  grab(expo);
  move(expo, 100, 0);
  EXPECT_NEAR(expo.drag_value.x, 0.0015, 1e-9);
  EXPECT_EQ(XNTest::Narrow(expo.line.text), "0.002");
  EXPECT_NEAR(record.f, 0.002f, 1e-9f);
  move(expo, -100, 0);
  EXPECT_NEAR(expo.drag_value.x, 0.001, 1e-9);
  EXPECT_NEAR(record.f, 0.001f, 1e-9f);
  letGo(expo);
}

struct DragModifierCase {
  const char *what;
  bool shift, ctrl, right;
  Vec2 reals;   // the change of a (0.01, 0.02) move of a two-real row
  VecI2 ints;   // the change of a (0.05, 0.1) move of a two-integer row
};

TEST_F(PropertyDragVariants, ShiftCtrlAndTheRightButtonPickTheComponents) {
  const DragModifierCase cases[] = {
      {"none", false, false, false, Vec2(0.01f, 0.02f), VecI2(2, 4)},
      {"Shift: y only", true, false, false, Vec2(0, 0.03f), VecI2(0, 6)},
      {"Ctrl: x only", false, true, false, Vec2(0.03f, 0), VecI2(6, 0)},
      {"Shift and Ctrl: both by x + y", true, true, false, Vec2(0.03f, 0.03f), VecI2(6, 6)},
      {"right button: both by x + y", false, false, true, Vec2(0.03f, 0.03f), VecI2(6, 6)},
  };
  for (const DragModifierCase &c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool two_reals : {true, false}) {
      Property &row = two_reals ? add(DragMember(DATA_VEC2, &DragRecord::v), u"1, 2")
                                : add(DragMember(DATA_VECI2, &DragRecord::vi), u"10, 20");
      ASSERT_EQ(row.member.type, two_reals ? 12 : 15);
      grab(row);
      if (c.shift) key(SDL_SCANCODE_LSHIFT, true);
      if (c.ctrl) key(SDL_SCANCODE_LCTRL, true);
      if (c.right) press(SDL_BUTTON_RIGHT, true, centre(row.button));
      frame();
      if (two_reals) move(row, 2, -4);
      else move(row, 10, -20);
      if (c.right) press(SDL_BUTTON_RIGHT, false, centre(row.button));
      if (c.shift) key(SDL_SCANCODE_LSHIFT, false);
      if (c.ctrl) key(SDL_SCANCODE_LCTRL, false);
      letGo(row);
      if (two_reals) {
        EXPECT_NEAR(record.v.x, 1 + c.reals.x, 1e-6f);
        EXPECT_NEAR(record.v.y, 2 + c.reals.y, 1e-6f);
      } else {
        EXPECT_EQ(record.vi.x, 10 + c.ints.x);
        EXPECT_EQ(record.vi.y, 20 + c.ints.y);
      }
    }
  }
}
}  // namespace
