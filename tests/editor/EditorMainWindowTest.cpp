// The editor's main window (BuildAreasWin) and lifecycle (EditorProgram.h) in process: the main
// window on SDL's offscreen driver with input pushed as events and frames on a hand-moved clock.
// The link's tests listen on the world editor's ports: ctest runs them under the lock
// editor_link_ports.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "BuildAreasWin.h"
#include "EditorMainWindowFixture.h"
#include "EditorProgram.h"
#include "NoisePerlin.h"
#include "engine/file/FileTestSupport.h"
#include "file/PakSet.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlDisplay.h"
#include "platform/DataPath.h"
#include "gui/Gui.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/FakeWorldEditor.h"
#include "support/GuiFrames.h"
#include "support/RecordedBoxes.h"
#include "support/StrText.h"
#include "support/TestPaths.h"
#include "world/ObjTypeEnum.h"

using namespace XN;
using Editor::BuildAreasWin;
using XNTest::EditorGlDisplay;
using XNTest::EditorMainWindow;
using XNTest::EditorRunFolder;
using XNTest::FakeWorldEditor;
using XNTest::FakeWorldEditorSettings;
using XNTest::Narrow;

namespace {
// Checks the editor's object types, its main window and its program loop. The window tests fill
// the window directly or push pointer and key input, run frames so that the window can react, and
// then read its public fields. Handlers act during a frame, so a check placed before the frame
// would see the old state. The last test works on the program's globals instead: its fixture runs
// the start-up, lets each frame call the update and keeps the result, while a fake peer answers on
// the link.
TEST(EditorObjTypeEnum, RegistersTheFourTypesWithTheirIds) {
  struct Expected {
    const char *name;
    UInt id[4];
  };
  const Expected expected[] = {
      {"OBJ_CHR", {0xC953E550, 0x44FAD92D, 0x566B77B6, 0x82C3E121}},
      {"OBJ_ITEM", {0x504EB7CF, 0x4BB62D77, 0xD9C8EF9F, 0xE52CC59C}},
      {"OBJ_LIGHT_POINT", {0xD71D0C31, 0x42A4377D, 0x226CF297, 0xED5AB0CF}},
      {"OBJ_PARTICLES", {0xA23B0391, 0x49258823, 0xAA07F387, 0xC6B090F9}},
  };
  Editor::RegisterObjTypeEnum();
  EXPECT_STREQ(ObjTypeEnum.name(), "OBJ_TYPE");
  ASSERT_EQ(ObjTypeEnum.elms(), 4);
  for (Int i = 0; i < 4; i++) {
    const EnumElm &e = *ObjTypeEnum.elm(i);
    EXPECT_STREQ(e.name, expected[i].name);
    const size_t length = std::strlen(expected[i].name);
    // The string comparison stops at the terminator, so this loop covers the rest of the fixed
    // array. For "OBJ_CHR" it starts at index 7, the terminator itself, and goes on to the last
    // byte.
    for (size_t c = length; c < sizeof(e.name); c++) EXPECT_EQ(e.name[c], 0) << expected[i].name << " byte " << c;
    for (Int w = 0; w < 4; w++) EXPECT_EQ(e.id.i[w], expected[i].id[w]) << expected[i].name << " word " << w;
    EXPECT_EQ(ObjTypeEnum.find(expected[i].name), i);
  }
  // The enum is a global that outlives the test, so its entries are released here.
  ObjTypeEnum.del();
}

// A plain function serves as the callback and ignores its user pointer, so the count has to live
// outside the test. A test that uses it sets it to zero first.
Int EditorRangeCalls = 0;
void CountEditorRangeCall(Ptr) { EditorRangeCalls++; }

struct PointCase {
  Dbl position;
  Byte r, g, b, a;
};

TEST_F(EditorMainWindow, DefaultGradientsScaleAndControls) {
  const PointCase height[] = {{-1.0, 0, 0, 0, 0}, {-0.75, 255, 0, 0, 0}, {0.0, 255, 255, 0, 0}, {0.75, 255, 255, 255, 0}, {1.0, 255, 255, 255, 255}};
  const PointCase color[] = {{-1.0, 0, 0, 255, 0},  {-0.8, 0, 26, 204, 0},  {-0.6, 0, 51, 153, 0}, {-0.4, 0, 77, 102, 0},
                             {-0.2, 0, 102, 51, 0}, {0.0, 26, 128, 26, 0},  {0.2, 51, 153, 0, 0},  {0.4, 102, 178, 0, 0},
                             {0.6, 153, 204, 0, 0}, {0.8, 204, 229, 0, 0}, {1.0, 255, 0, 0, 0}};
  const auto check = [](const Memb<noise::Gradient> &gradient, const PointCase *points, Int count) {
    // A failed assertion leaves only this lambda, which keeps the loop from indexing past a short
    // gradient; the test itself goes on.
    ASSERT_EQ(gradient.elms(), count);
    for (Int i = 0; i < count; i++) {
      const PointCase &p = points[i];
      EXPECT_DOUBLE_EQ(gradient[i].position, p.position) << i;
      const Color &c = gradient[i].color;
      EXPECT_EQ(int(c.r), p.r) << i;
      EXPECT_EQ(int(c.g), p.g) << i;
      EXPECT_EQ(int(c.b), p.b) << i;
      EXPECT_EQ(int(c.a), p.a) << i;
    }
  };
  check(win.height_gradient, height, 5);
  check(win.color_gradient, color, 11);
  EXPECT_EQ(win.height_list.visible_elms, 5);
  EXPECT_EQ(win.color_list.visible_elms, 11);

  EXPECT_FALSE(win.bar_visible);
  EXPECT_EQ(Narrow(win.area_range.text), "0, 0, 4, 4");
  EXPECT_EQ(Narrow(win.height_range.text), "-80,0");
  EXPECT_EQ(Narrow(win.status.text), "Build");
  EXPECT_TRUE(win.status.disabled);
  EXPECT_TRUE(win.build_button.disabled) << "no world editor";
  EXPECT_EQ(win.material_list.draw_mode, LDM_IMAGES);

  // The "Scale" row: 0.125 at the start, its minimum 0.051.
  ASSERT_EQ(win.properties.elms(), 1);
  Property &row = win.properties[0];
  EXPECT_EQ(Narrow(row.name.text), "Scale");
  EXPECT_FLOAT_EQ(win.scale, 0.125f);
  row.line.set(u"0.05", true);
  frame();
  // A value below the minimum is raised to it rather than refused: 0.05 becomes 0.051.
  EXPECT_FLOAT_EQ(win.scale, 0.051f);

  // "About" tells through the system's message box.
  XNTest::RecordedBoxes boxes;
  // The handler is called directly with its own user pointer, without a click. The recorder has to
  // exist by then to catch the box.
  win.about_button.func(win.about_button.user);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].title, u"About");
  EXPECT_FALSE(boxes.shown()[0].error);
}

TEST_F(EditorMainWindow, AreaRangeIsKeptOrderedWithoutTheChangeCall) {
  win.area_range.funcSet(CountEditorRangeCall, &win);
  EditorRangeCalls = 0;
  win.area_range.set(u"4, 4, 0, 0", true);
  frame();
  // The numbers are min x, min y, max x, max y, and a minimum above its maximum is lowered to it.
  // Here both 4s become 0; below, "1, 5, 3, 2" changes only its 5, to 2.
  EXPECT_EQ(Narrow(win.area_range.text), "0, 0, 0, 0");
  // Neither the test's own set nor the window's correction of the text may reach the change
  // callback.
  EXPECT_EQ(EditorRangeCalls, 0);
  win.area_range.set(u"1, 5, 3, 2", true);
  frame();
  EXPECT_EQ(Narrow(win.area_range.text), "1, 2, 3, 2");
  // Text that is no number reads as zeros.
  win.area_range.set(u"abc", true);
  frame();
  const VecI4 r = win.areaRange();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.w, 0);
  addModule("Hills");
  win.selected = win.modules.find(Str(u"Hills"));
  win.refreshPreviews();
  // Both ends of a range count, so 0 to 0 is one area: 31.5 samples cut to 31, and one more gives
  // 32. The default 0 to 4 is five areas: 157.5 cut to 157, and one more gives 158.
  EXPECT_EQ(win.height_preview.size().x, 32);  // one area
}

TEST_F(EditorMainWindow, ClickingAModuleRendersItsPreviews) {
  addModule("Hills");
  addModule("Mountains");
  ASSERT_EQ(win.module_list.visible_elms, 2);
  leftClick(win.module_list, 1);
  ASSERT_NE(win.selected, nullptr);
  EXPECT_EQ(Narrow(win.selected->name), "Mountains");
  for (const Image *preview : {&win.height_preview, &win.color_preview}) {
    EXPECT_EQ(preview->size().x, 158);  // 5 areas of 31.5 samples, and one
    EXPECT_EQ(preview->size().y, 158);
    EXPECT_EQ(preview->mode(), IMAGE_MODE_TEXTURE);
  }
  EXPECT_EQ(win.height_preview.type(), IMAGE_F32);
  EXPECT_EQ(win.color_preview.type(), IMAGE_R8G8B8A8);
  // The views point at the window's own images and hold no copies.
  EXPECT_EQ(win.height_small.image.get(), &win.height_preview);
  EXPECT_EQ(win.color_large.image.get(), &win.color_preview);

  // The large view shows while the pointer rests on the small one.
  EXPECT_FALSE(win.height_large.visible);
  moveTo((win.height_small.screenRect().min + win.height_small.screenRect().max) / 2);
  frames(2);
  EXPECT_TRUE(win.height_large.visible);
  EXPECT_FALSE(win.color_large.visible);
  // The middle of the screen, which has to lie outside the small view for the large one to hide.
  moveTo(Vec2(0, 0));
  frames(2);
  EXPECT_FALSE(win.height_large.visible);
}

TEST_F(EditorMainWindow, RemovingTheSelectedModuleUnselectsIt) {
  addModule("Hills");
  addModule("Mountains");
  leftClick(win.module_list, 0);  // selects "Hills", the list's current row
  ASSERT_EQ(win.selected, win.modules.find(Str(u"Hills")));
  shiftRightClick(win.module_list, 0);
  EXPECT_EQ(win.modules.elms(), 1);
  EXPECT_EQ(win.modules.find(Str(u"Hills")), nullptr);
  // The selection points into the module map, so it has to be cleared along with the removed
  // entry.
  EXPECT_EQ(win.selected, nullptr);
  ASSERT_EQ(win.module_list.visible_elms, 1);
  EXPECT_EQ(Narrow(win.module_rows[0].name), "Mountains");
  // Emptied first, so that an image still without a type afterwards proves that the refresh
  // rendered nothing.
  win.height_preview.del();
  win.refreshPreviews();  // nothing selected: nothing rendered
  EXPECT_EQ(win.height_preview.type(), IMAGE_NONE);
}

TEST_F(EditorMainWindow, AGradientCutToOnePointHasNoPreview) {
  addModule("Hills");
  win.selected = win.modules.find(Str(u"Hills"));
  // The edited point is the last; removing the first keeps it on the same point.
  win.edited = &win.height_gradient[4];
  shiftRightClick(win.height_list, 0);
  ASSERT_EQ(win.height_gradient.elms(), 4);
  EXPECT_DOUBLE_EQ(win.height_gradient[0].position, -0.75);
  ASSERT_NE(win.edited, nullptr);
  // With the first point gone the edited one sits at index 3 instead of 4, so the pointer has to
  // follow it; its position shows that it did.
  EXPECT_DOUBLE_EQ(win.edited->position, 1.0);
  for (Int i = 0; i < 3; i++) shiftRightClick(win.height_list, 0);
  ASSERT_EQ(win.height_gradient.elms(), 1);
  EXPECT_EQ(win.edited, &win.height_gradient[0]);
  shiftRightClick(win.height_list, 0);
  EXPECT_EQ(win.height_gradient.elms(), 0);
  EXPECT_EQ(win.edited, nullptr) << "the removed point";
  win.refreshPreviews();  // no stop: the height preview is empty, the colour one rendered
  EXPECT_EQ(win.height_preview.type(), IMAGE_NONE);
  // The view lets go of the image too, instead of keeping a pointer to an empty one.
  EXPECT_EQ(win.height_small.image.get(), nullptr);
  EXPECT_EQ(win.color_preview.type(), IMAGE_R8G8B8A8);
}

TEST_F(EditorMainWindow, ADisplayModeChangeKeepsModulesAndPoints) {
  addModule("Hills");
  // One point fewer than the default eleven, so a second creation that filled the gradient again
  // would show.
  win.color_gradient.removeLast();
  const Int color_points = win.color_gradient.elms();
  win.create(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
  EXPECT_EQ(win.height_gradient.elms(), 5);
  EXPECT_EQ(win.color_gradient.elms(), color_points);
  EXPECT_EQ(win.modules.elms(), 1);
  EXPECT_EQ(win.module_list.visible_elms, 1);
  EXPECT_EQ(win.color_list.visible_elms, color_points);
  EXPECT_FLOAT_EQ(win.scale, 0.125f);
}

// The program's own globals: Init's window, Update's link tries and world poll, Escape.
class EditorProgramFrames : public XNTest::InputFrames {
 protected:
  void SetUp() override {
    if (!gl_.start()) GTEST_SKIP() << "no GL context can be created: " << XNTest::KeptGlContext().error();
    InputFrames::SetUp();
    // A fatal failure inside the base set-up returns only from that function, so it has to be
    // checked for here.
    if (HasFatalFailure()) return;
    Editor::InitPre();
    // The flags are read only after InitPre has run.
    start(App.flag);
    if (HasFatalFailure()) return;
    GUI.window_fade = false;
    Editor::Link.connection.del();
    // The link and its countdown are globals. A full countdown makes the first retry fall at a
    // known frame, which the timing check below relies on.
    Editor::ReconnectCountdown = Editor::ReconnectSeconds;
    ASSERT_TRUE(Editor::Init());
    // Set only once Init has succeeded, since Update works on what Init made.
    Seen = [this] { running = Editor::Update(); };
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a skipped SetUp, when there is nothing to take down.
    if (!gl_.started) return;
    Editor::Link.connection.del();
    // The window goes while the GL context still lives; the context is stopped last.
    Editor::MainWindow.del();
    D.sizeChangedCallback = nullptr;
    GUI.window_fade = true;
    InputFrames::TearDown();
    gl_.stop();
  }
  // Declared before the display, so it is made first and destroyed last.
  EditorRunFolder run_;
  EditorGlDisplay gl_;
  bool running = true;
};

TEST_F(EditorProgramFrames, APeerStartedLaterIsLinkedAtTheTenSecondTick) {
  BuildAreasWin &win = Editor::MainWindow;
  EXPECT_TRUE(win.build_button.disabled);
  EXPECT_EQ(win.parent, GUI.desktop);
  frames(60);  // a second: still unlinked, still running
  EXPECT_TRUE(running);
  EXPECT_TRUE(win.build_button.disabled);

  FakeWorldEditor peer;
  FakeWorldEditorSettings settings;
  settings.world.i[0] = 0x1234;
  settings.areaResolution = 96;
  std::string error;
  ASSERT_TRUE(peer.start(settings, error)) << error;
  Editor::Link.replyTimeout = FakeWorldEditor::WAIT_MS;
  // Counts the second already run, so that the total is measured from the start of the countdown.
  Int frame_count = 60;
  // The limit of 11 seconds ends the loop if the link never comes up.
  while (win.build_button.disabled && frame_count < 11 * 60) {
    frame();
    frame_count++;
  }
  EXPECT_FALSE(win.build_button.disabled);
  // At 60 frames a second the tick is due around frame 600; the bounds accept roughly 594 to 607.
  EXPECT_GE(frame_count, Int(9.9 * 60));
  EXPECT_LE(frame_count, Int(10.1 * 60) + 1);
  // Commands already received while linking are left out of the count.
  const size_t before = peer.commands().size();
  frames(3);
  // Three frames send two commands each, 19 and then 22, which makes six. The wait gives the peer
  // time to receive them.
  ASSERT_TRUE(peer.waitCommands(before + 6));
  const auto commands = peer.commands();
  for (size_t i = before; i < before + 6; i++) EXPECT_EQ(int(commands[i].command), (i - before) % 2 ? 22 : 19) << i;
  EXPECT_EQ(win.world.i[0], 0x1234u);
  EXPECT_EQ(win.area_resolution, 96);

  // A world editor with no world open: the window keeps the last one.
  peer.stop();
  // It listens on the same ports, so the first peer has to be stopped before this one starts.
  FakeWorldEditor empty;
  settings.world = UID{};
  settings.areaResolution = 0;
  ASSERT_TRUE(empty.start(settings, error)) << error;
  // Longer than one full countdown, so the lost link has time to be made again.
  frames(11 * 60);
  EXPECT_TRUE(Editor::Link.connected());
  // Shows that the new peer was really asked, so the kept world below is not just the result of
  // silence.
  EXPECT_GT(empty.commands().size(), 0u);
  EXPECT_EQ(win.world.i[0], 0x1234u);
  EXPECT_EQ(win.area_resolution, 96);

  tap(SDL_SCANCODE_ESCAPE);
  frame();
  EXPECT_FALSE(running) << "Escape ends the program in that frame";
}
}  // namespace
