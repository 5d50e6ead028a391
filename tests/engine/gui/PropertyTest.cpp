// Property rows on the memory display: numbers typed into rows of every integer size held inside
// the member's range (never wrapped), the drag step (speeds, modifiers, exponential steps) fed
// by the mouse state of each frame, combo rows, precision, the change handling through fromGui,
// toGui and set, the file row's dialog, the layout, and the colour picker's notifications.
#include "gui/Property.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "../file/FileTestSupport.h"
#include "gui/ColorPicker.h"
#include "gui/Gui.h"
#include "gui/TextStyle.h"
#include "gui/Window.h"
#include "gui/WindowIO.h"
#include "gui/WindowIOPaths.h"
#include "image/ImagePtr.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "math/Vec4.h"
#include "platform/DataPath.h"
#include "support/MemoryDisplay.h"
#include "support/StrText.h"

using namespace XN;
using namespace XNTest;

namespace {
struct PropertyRecord {
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  Int i32 = 0;
  UInt u32 = 0;
  Long i64 = 0;
  ULong u64 = 0;
  Flt f = 0;
  Dbl d = 0;
  Vec2 v2{0, 0};
  VecI2 vi2{0, 0};
  Bool b = false;
};

template <typename T> MemberDesc PropertyMember(Int type, T PropertyRecord::*member) {
  return MemberDesc().set(type, MemberOffset(member), Int(sizeof(T)));
}

class PropertyTest : public MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    ASSERT_TRUE(GUI.desktop);
    GUI.window_fade = false;
    clearInput();
  }
  void TearDown() override {
    clearInput();
    GUI.window_fade = true;
    MemoryDisplay::TearDown();
  }
  static void clearInput() {
    for (Byte &s : Ms.buttonState) s = 0;
    Ms.delta = Ms.deltaRaw = Vec2(0, 0);
    Ms.detected = false;
    Kb.ctrl = Kb.shift = false;
    GUI.ms = GUI.ms_over = nullptr;
  }
  // One frame of the drag: the mouse over the row's button, its first button pushed this frame
  // (or held from before), moved by delta GUI units.
  static void drag(Property &row, const Vec2 &delta, Bool push) {
    Ms.detected = true;
    Ms.buttonState[0] = push ? 3 : 1;
    Ms.delta = delta;
    GUI.ms = GUI.ms_over = &row.button;
    row.button.func(row.button.user);
  }
};

struct TypedCase {
  const char *what;
  MemberDesc member;
  const char16_t *typed;
  const char *stored;
};

TEST_F(PropertyTest, TypedNumbersAreStoredInsideTheMembersRangeNeverWrapped) {
  const TypedCase cases[] = {
      {"1-byte signed above", PropertyMember(DATA_INT, &PropertyRecord::i8), u"300", "127"},
      {"1-byte signed below", PropertyMember(DATA_INT, &PropertyRecord::i8), u"-300", "-128"},
      {"1-byte unsigned above", PropertyMember(DATA_UINT, &PropertyRecord::u8), u"300", "255"},
      {"1-byte unsigned negative", PropertyMember(DATA_UINT, &PropertyRecord::u8), u"-5", "0"},
      {"not a number", PropertyMember(DATA_INT, &PropertyRecord::i8), u"abc", "0"},
      {"2-byte signed", PropertyMember(DATA_INT, &PropertyRecord::i16), u"40000", "32767"},
      {"2-byte unsigned", PropertyMember(DATA_UINT, &PropertyRecord::u16), u"70000", "65535"},
      {"4-byte signed", PropertyMember(DATA_INT, &PropertyRecord::i32), u"3000000000", "2147483647"},
      {"4-byte unsigned", PropertyMember(DATA_UINT, &PropertyRecord::u32), u"4294967296", "4294967295"},
      {"8-byte signed exact", PropertyMember(DATA_INT, &PropertyRecord::i64), u"9223372036854775807", "9223372036854775807"},
      {"8-byte signed above", PropertyMember(DATA_INT, &PropertyRecord::i64), u"99999999999999999999", "9223372036854775807"},
      {"8-byte signed below", PropertyMember(DATA_INT, &PropertyRecord::i64), u"-99999999999999999999", "-9223372036854775808"},
      {"8-byte unsigned exact", PropertyMember(DATA_UINT, &PropertyRecord::u64), u"18446744073709551615", "18446744073709551615"},
      {"8-byte unsigned above", PropertyMember(DATA_UINT, &PropertyRecord::u64), u"99999999999999999999", "18446744073709551615"},
      {"8-byte unsigned negative", PropertyMember(DATA_UINT, &PropertyRecord::u64), u"-1", "0"},
      {"rounded half away", PropertyMember(DATA_INT, &PropertyRecord::i32), u"-2.5", "-3"},
  };
  for (const TypedCase &c : cases) {
    Property row;
    row.create(u"n", c.member);
    PropertyRecord record;
    row.line.set(c.typed, true);  // as typed: the text line's own text
    row.fromGui(&record);
    EXPECT_EQ(Narrow(c.member.asText(&record)), c.stored) << c.what;
    row.set(Str(c.typed), true);  // set re-prints the clamped number
    EXPECT_EQ(Narrow(row.line.text), c.stored) << c.what;
  }
}

TEST_F(PropertyTest, TypeDefaultsGiveControlsSpeedsAndRanges) {
  Property row;
  row.create(u"b", PropertyMember(DATA_BOOL, &PropertyRecord::b));
  EXPECT_EQ(row.kind, GO_CHECKBOX);
  row.create(u"i", PropertyMember(DATA_INT, &PropertyRecord::i64));
  EXPECT_EQ(row.kind, GO_TEXTLINE);
  EXPECT_EQ(row.button.mode, BUTTON_HOLD);
  EXPECT_FALSE(row.button.focusable);
  EXPECT_EQ(row.drag_speed, 40);
  EXPECT_FALSE(row.min_use);
  EXPECT_TRUE(row.max_use);
  EXPECT_EQ(row.max, 9223372036854775808.0);
  row.create(u"u", PropertyMember(DATA_UINT, &PropertyRecord::u64));
  EXPECT_TRUE(row.min_use);
  EXPECT_FALSE(row.max_use);
  EXPECT_EQ(row.max, 18446744073709551616.0);
  row.create(u"f", PropertyMember(DATA_REAL, &PropertyRecord::f));
  EXPECT_EQ(row.drag_speed, 1);
  EXPECT_FALSE(row.min_use || row.max_use);
  row.create(u"none", MemberDesc());
  EXPECT_EQ(row.kind, GO_NONE);
  EXPECT_FALSE(row.asBool());
  EXPECT_EQ(row.asInt(), 0);
  EXPECT_EQ(Narrow(row.asText()), "");
}

TEST_F(PropertyTest, DragMovesIntegerRowsBy40AndRealRowsBy1PerUnit) {
  Property ints, reals;
  ints.create(u"i", PropertyMember(DATA_INT, &PropertyRecord::i32));
  reals.create(u"f", PropertyMember(DATA_REAL, &PropertyRecord::f));
  ints.set(u"0", true);
  reals.set(u"1", true);
  drag(ints, Vec2(0.05f, 0), true);
  EXPECT_EQ(Narrow(ints.line.text), "2");
  // A diagonal move on a one-value row adds x + y.
  drag(reals, Vec2(0.01f, 0.02f), true);
  EXPECT_NEAR(reals.drag_value.x, 1.03f, 1e-6);
  EXPECT_EQ(Narrow(reals.line.text), "1.030");
  drag(reals, Vec2(0.01f, 0.02f), false);  // held: goes on from the drag value
  EXPECT_NEAR(reals.drag_value.x, 1.06f, 1e-6);
  drag(reals, Vec2(0, 0), false);  // no movement: nothing
  EXPECT_NEAR(reals.drag_value.x, 1.06f, 1e-6);
}

TEST_F(PropertyTest, ExponentialDragStartsFromTheSmallestStep) {
  Property real, integer;
  real.create(u"f", PropertyMember(DATA_REAL, &PropertyRecord::f));
  real.drag_mode = 1;
  real.set(u"0", true);
  drag(real, Vec2(0.5f, 0), true);
  EXPECT_NEAR(real.drag_value.x, 0.0015f, 1e-7);  // 0.001 x 1.5
  drag(real, Vec2(-0.5f, 0), false);
  EXPECT_NEAR(real.drag_value.x, 0.001f, 1e-7);  // / 1.5
  integer.create(u"i", PropertyMember(DATA_INT, &PropertyRecord::i32));
  integer.drag_mode = 1;
  integer.set(u"0", true);
  drag(integer, Vec2(0.025f, 0), true);  // 40 x 0.025: a change of 1 doubles
  EXPECT_NEAR(integer.drag_value.x, 0.66f, 1e-6);
  integer.drag_mode = 2;  // other modes leave the value
  drag(integer, Vec2(0.025f, 0), false);
  EXPECT_NEAR(integer.drag_value.x, 0.66f, 1e-6);
}

struct LargeDragCase {
  const char *what;
  MemberDesc member;
  const char16_t *start;
  const char *pushed, *held;  // after a push moving 0.05 (a change of 2), then a held 0.05 more
};

// 8-byte integers beyond a float's 24 bits drag by exact steps, bound to a record or not.
TEST_F(PropertyTest, EightByteRowsDragByExactSteps) {
  const LargeDragCase cases[] = {
      {"signed 2^50 + 1", PropertyMember(DATA_INT, &PropertyRecord::i64), u"1125899906842625", "1125899906842627",
       "1125899906842629"},
      {"signed -(2^52 - 1)", PropertyMember(DATA_INT, &PropertyRecord::i64), u"-4503599627370495", "-4503599627370493",
       "-4503599627370491"},
      {"unsigned 2^52 + 1", PropertyMember(DATA_UINT, &PropertyRecord::u64), u"4503599627370497", "4503599627370499",
       "4503599627370501"},
  };
  for (const LargeDragCase &c : cases) {
    for (const Bool bound : {false, true}) {
      Property row;
      PropertyRecord record;
      row.create(u"n", c.member);
      row.set(Str(c.start), true);
      if (bound) row.bind(&record).fromGui(&record);
      drag(row, Vec2(0.05f, 0), true);
      EXPECT_EQ(Narrow(row.line.text), c.pushed) << c.what << (bound ? " bound" : "");
      drag(row, Vec2(0.05f, 0), false);
      EXPECT_EQ(Narrow(row.line.text), c.held) << c.what << (bound ? " bound" : "");
      if (bound) {
        EXPECT_EQ(Narrow(c.member.asText(&record)), c.held) << c.what;
      }
    }
  }
}

// The row a queued call deletes, as a program closing a panel from a button's call would.
Property *PropertyDoomedRow = nullptr;
void PropertyDeleteDoomedRow() {
  delete PropertyDoomedRow;
  PropertyDoomedRow = nullptr;
}

// A row deleted while its button's call is queued (a held drag button, a pressed "..."), before
// the queued-call step and by an earlier call of that step: the queued call does not run on it
// (it would read freed memory).
TEST_F(PropertyTest, DeletingARowTakesOutItsQueuedButtonCalls) {
  for (const Bool file : {false, true}) {
    for (const Bool during : {false, true}) {
      auto *row = new Property;
      row->create(u"r", PropertyMember(DATA_INT, &PropertyRecord::i32));
      if (file) row->file(u"txt");
      ASSERT_TRUE(row->button.func);
      if (during) {
        PropertyDoomedRow = row;
        GUI.addFuncCall(PropertyDeleteDoomedRow);  // plain calls run first
      }
      GUI.addFuncCall(row->button.func, row->button.user);  // as the button queues it
      if (!during) delete row;
      GUI.calls.update();
      EXPECT_EQ(PropertyDoomedRow, nullptr);
    }
  }
}

struct ModifierCase {
  const char *what;
  Bool shift, ctrl, right;
  Vec2 reals, integers;  // the change of a (0.01, 0.02) move
};

TEST_F(PropertyTest, TwoValueRowsDragByTheirModifiers) {
  const ModifierCase cases[] = {
      {"none", false, false, false, Vec2(0.01f, 0.02f), Vec2(0.4f, 0.8f)},
      {"Shift: y only", true, false, false, Vec2(0, 0.03f), Vec2(0, 1.2f)},
      {"Ctrl: x only", false, true, false, Vec2(0.03f, 0), Vec2(1.2f, 0)},
      {"both", true, true, false, Vec2(0.03f, 0.03f), Vec2(1.2f, 1.2f)},
      {"right button", false, false, true, Vec2(0.03f, 0.03f), Vec2(1.2f, 1.2f)},
  };
  for (const ModifierCase &c : cases) {
    Property reals, integers;
    reals.create(u"v", PropertyMember(DATA_VEC2, &PropertyRecord::v2));
    integers.create(u"vi", PropertyMember(DATA_VECI2, &PropertyRecord::vi2));
    for (Property *row : {&reals, &integers}) {
      row->set(u"0, 0", true);
      Kb.shift = c.shift, Kb.ctrl = c.ctrl;
      Ms.buttonState[1] = c.right;
      drag(*row, Vec2(0.01f, 0.02f), true);
      clearInput();
    }
    EXPECT_NEAR(reals.drag_value.x, c.reals.x, 1e-6) << c.what;
    EXPECT_NEAR(reals.drag_value.y, c.reals.y, 1e-6) << c.what;
    EXPECT_NEAR(integers.drag_value.x, c.integers.x, 1e-5) << c.what;
    EXPECT_NEAR(integers.drag_value.y, c.integers.y, 1e-5) << c.what;
  }
}

TEST_F(PropertyTest, ComboRowsRoundHalfAwayAndReadAsBool) {
  CChar8 *texts[] = {"a", "b", "c", "d", "e"};
  Property row;
  row.create(u"c", MemberDesc());
  row.combobox(texts, 5);
  EXPECT_EQ(row.kind, GO_COMBOBOX);
  EXPECT_EQ(row.member.type, DATA_INT);
  row.set(2.5f, true);
  EXPECT_EQ(row.combo.sel, 3);
  row.set(0, true);
  EXPECT_FALSE(row.asBool());
  row.set(1, true);
  EXPECT_TRUE(row.asBool());
  EXPECT_EQ(Narrow(row.asText()), "1");
}

TEST_F(PropertyTest, AutomaticPrecisionIsNineDigitsForDoublesAndThreeForFloats) {
  Property d, f;
  d.create(u"d", PropertyMember(DATA_REAL, &PropertyRecord::d));
  f.create(u"f", PropertyMember(DATA_REAL, &PropertyRecord::f));
  d.set(0.5f, true);
  f.set(0.5f, true);
  EXPECT_EQ(Narrow(d.line.text), "0.500000000");
  EXPECT_EQ(Narrow(f.line.text), "0.500");
  f.precision = 1;
  f.set(0.25f, true);
  EXPECT_EQ(Narrow(f.line.text), "0.3");
}

Int PropertyPreChanges = 0, PropertyChanges = 0;
void PropertyPreChanged(Property &) { PropertyPreChanges++; }
void PropertyChanged(Property &) { PropertyChanges++; }

TEST_F(PropertyTest, ChangesReachTheBoundObjectAndCallbacksOnlyWhenNotQuiet) {
  PropertyRecord record;
  Property row;
  row.create(u"i", PropertyMember(DATA_INT, &PropertyRecord::i8));
  row.bind(&record);
  row.pre_changed = PropertyPreChanged;
  row.changed = PropertyChanged;
  PropertyPreChanges = PropertyChanges = 0;
  row.set(u"300");  // not quiet: the change handling writes the clamped value
  EXPECT_EQ(record.i8, 127);
  EXPECT_EQ(PropertyPreChanges, 1);
  EXPECT_EQ(PropertyChanges, 1);
  record.i8 = -7;
  row.toGui();  // quiet
  EXPECT_EQ(Narrow(row.line.text), "-7");
  EXPECT_EQ(PropertyChanges, 1);
  row.set(u"-400", true);  // quiet: the object keeps its value
  EXPECT_EQ(record.i8, -7);
  EXPECT_EQ(PropertyChanges, 1);
  row.fromGui(&record);
  EXPECT_EQ(record.i8, -128);

  Property check;
  check.create(u"b", PropertyMember(DATA_BOOL, &PropertyRecord::b));
  check.bind(&record);
  check.set(true);
  EXPECT_TRUE(record.b);
  EXPECT_EQ(Narrow(check.asText()), "1");
}

// The file row's dialog on a temporary data folder holding "Images".
TEST_F(PropertyTest, FileRowOpensOnTheValuesFolderAndStartsAfreshAfterAChoice) {
  TempFolder dir;
  mkdir((dir / "Images").c_str(), 0700);
  mkdir((dir / "Other").c_str(), 0700);
  const Str before = DataPath();
  DataPathSet(Name(dir.path));
  Window window;
  window.create(u"w");
  window.levelSet(4);
  *GUI.desktop += window;
  {
    Property row;
    row.create(u"picture", MemberDesc().set(DATA_IMAGEPTR, 0, Int(sizeof(ImagePtr))));  // a file row for "gfx"
    EXPECT_EQ(Narrow(row.file_ext), "gfx");
    row.file(u"gfx", u"pictures");
    EXPECT_EQ(row.kind, GO_TEXTLINE);
    EXPECT_EQ(Narrow(row.button.text), "...");
    window += row.line;
    window += row.button;
    row.set(u"Images\\old.gfx", true);
    row.button.func(row.button.user);
    ASSERT_TRUE(row.dialog);
    EXPECT_TRUE(row.dialog->visible);
    EXPECT_EQ(row.dialog->mode, WINDOWIO_LOAD);
    EXPECT_EQ(row.dialog->level, 5);
    EXPECT_EQ(Narrow(row.dialog->ext_text), "gfx");
    // The dialog's form of a folder: '\' joins and one trailing '\'.
    auto folder = [](const Str &path) { return Narrow(WindowIOSubPath(path)); };
    EXPECT_EQ(Narrow(row.dialog->sub), folder(DataPath() + u"Images"));

    // A choice: the text without the data folder; the next press starts afresh from it.
    row.dialog->load_func(DataPath() + u"Other\\new.gfx", row.dialog->user);
    EXPECT_EQ(Narrow(row.line.text), "Other\\new.gfx");
    row.dialog->hide();
    row.button.func(row.button.user);
    EXPECT_EQ(Narrow(row.dialog->sub), folder(DataPath() + u"Other"));

    // Cancel keeps the dialog's folder, even when the value names another.
    row.dialog->path(Str(), DataPath() + u"Images");
    row.dialog->cancel.func(row.dialog->cancel.user);
    EXPECT_FALSE(row.dialog->visible);
    row.button.func(row.button.user);
    EXPECT_EQ(Narrow(row.dialog->sub), folder(DataPath() + u"Images"));

    // A value without an existing folder opens a new dialog on the data folder.
    Property fresh;
    fresh.file(u"gfx");
    fresh.set(u"Missing\\x.gfx", true);
    fresh.button.func(fresh.button.user);
    ASSERT_TRUE(fresh.dialog);
    EXPECT_EQ(Narrow(fresh.dialog->sub), folder(DataPath()));
  }
  window.del();
  DataPathSet(before);
}

TEST_F(PropertyTest, AddPropertiesLaysRowsInAColumnWithoutGaps) {
  TextStyle style;
  style.alignment = Vec2(1, 0);
  Memx<Property> rows;
  rows.New().create(u"flag", PropertyMember(DATA_BOOL, &PropertyRecord::b));
  rows.New().create(u"number", PropertyMember(DATA_REAL, &PropertyRecord::f));
  CChar8 *texts[] = {"x", "y"};
  rows.New().create(u"choice", MemberDesc()).combobox(texts, 2);
  Window parent;
  parent.create(u"p");
  const TextStylePtr style_ptr = &style;
  const Flt left = -0.5f, top = 0.4f, h = 0.1f, v = 0.5f;
  const Rect r = AddProperties(rows, parent, Vec2(left, top), h, v, style_ptr);
  Flt n = 0;
  for (CChar *label : {u"flag", u"number", u"choice"}) n = std::max(n, style.textWidth(label));
  const Flt start = left + n + 0.01f, c = 0.92f * h;
  EXPECT_FLOAT_EQ(r.min.x, left);
  EXPECT_FLOAT_EQ(r.min.y, top - 0.3f);
  EXPECT_FLOAT_EQ(r.max.y, top);
  constexpr Flt eps = 1e-5f;
  EXPECT_NEAR(r.max.x, start + v, eps);  // the text row (line and button) and the combo row
  for (Int i = 0; i < 3; i++) {
    const Property &row = rows[i];
    const Flt mid = top - h * Flt(i) - h / 2;
    EXPECT_FLOAT_EQ(row.name.rect.min.x, left);  // right-aligned labels: anchored at the left
    EXPECT_FLOAT_EQ(row.name.rect.min.y, mid);
    EXPECT_EQ(row.name.text_style.get(), &style);
    EXPECT_EQ(row.name.parent, &parent);
  }
  EXPECT_FLOAT_EQ(rows[0].check.rect.min.x, start);
  EXPECT_NEAR(rows[0].check.rect.max.x, start + c, eps);
  EXPECT_NEAR(rows[0].check.rect.max.y - rows[0].check.rect.min.y, c, eps);
  EXPECT_FLOAT_EQ(rows[1].line.rect.min.x, start);
  EXPECT_FLOAT_EQ(rows[1].line.rect.max.x, rows[1].button.rect.min.x);
  EXPECT_NEAR(rows[1].button.rect.max.x, start + v, eps);
  EXPECT_FLOAT_EQ(rows[2].combo.rect.min.x, start);
  EXPECT_NEAR(rows[2].combo.rect.max.x, start + v, eps);
  rows.del();
  parent.del();
}

Int PropertyColorCalls = 0;
void PropertyColorChanged(Ptr) { PropertyColorCalls++; }

TEST_F(PropertyTest, ColorPickerCallsOnlyForANewColourQueuedUnlessImmediate) {
  ColorPicker picker;
  picker.create(u"colour");
  picker.funcSet(PropertyColorChanged);
  PropertyColorCalls = 0;
  picker.set(picker.rgba);  // the same colour: nothing, even not quiet
  GUI.update();
  EXPECT_EQ(PropertyColorCalls, 0);
  picker.setAll(Vec4(1, 0, 0, 1));
  EXPECT_EQ(PropertyColorCalls, 0);  // queued
  EXPECT_EQ(Narrow(picker.values[0].text), "255");
  EXPECT_EQ(Narrow(picker.values[4].text), "0.000");
  GUI.update();  // the frame's queued-call step
  EXPECT_EQ(PropertyColorCalls, 1);
  picker.funcSet(PropertyColorChanged, nullptr, true);
  picker.set(Vec4(0, 1, 0, 1));
  EXPECT_EQ(PropertyColorCalls, 2);
  picker.set(Vec4(0, 0, 1, 1), true);
  EXPECT_EQ(PropertyColorCalls, 2);

  // A colour row reads, sets and writes the picker's colour.
  Property row;
  row.kind = GO_CUSTOM;
  row.member = MemberDesc().set(DATA_COLOR, 0, sizeof(Vec4));
  row.picker = new ColorPicker;
  row.picker->create();
  Vec4 stored(0, 0, 0, 0);
  row.set(u"0.5, 0.25, 1, 1", true);
  row.fromGui(&stored);
  EXPECT_EQ(stored.x, 0.5f);
  EXPECT_EQ(stored.y, 0.25f);
  stored = Vec4(1, 1, 0, 1);
  row.toGui(&stored);
  EXPECT_EQ(row.picker->rgba.z, 0);
  EXPECT_EQ(Narrow(row.picker->values[1].text), "255");
  picker.del();
}
}  // namespace
