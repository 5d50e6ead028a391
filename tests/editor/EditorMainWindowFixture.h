#pragma once
// The editor's main window in process, for the editor's suites: a run folder, the GL display on
// llvmpipe and a main window over the whole screen driven by input events (GuiFrames.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuildAreasWin.h"
#include "EditorProgram.h"
#include "NoiseBuilders.h"
#include "NoisePerlin.h"
#include "engine/file/FileTestSupport.h"
#include "file/PakSet.h"
#include "gl/EglSurfacelessContext.h"
#include "gui/Gui.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Vec4.h"
#include "platform/DataPath.h"
#include "support/FakeWorldEditor.h"
#include "support/GuiFrames.h"
#include "support/KeepingGlDisplay.h"
#include "support/TerrainProject.h"
#include "support/TestPaths.h"
#include "world/ObjTypeEnum.h"

namespace XNTest {
using namespace XN;
using Editor::BuildAreasWin;

// The editor's start-up around a test: a run folder "Run" in a temporary folder, holding the
// build's "Bin/Engine.pak" and "Data/" (a link to the build's data, or with own_data a folder of
// its own, empty), the working folder while the test runs; InitPre's set-up undone afterwards.
class EditorRunFolder {
 public:
  explicit EditorRunFolder(bool own_data = false) {
    const std::filesystem::path data(XNTest::DataDir);
    std::filesystem::create_directories(run() / "Bin");
    std::filesystem::create_symlink(data.parent_path() / "Bin" / "Engine.pak", run() / "Bin/Engine.pak");
    if (own_data)
      std::filesystem::create_directory(run() / "Data");
    else
      std::filesystem::create_directory_symlink(data, run() / "Data");
    in_ = std::make_unique<XNTest::InFolder>(run());
  }
  // The run folder and the temporary folder holding it.
  std::filesystem::path run() const { return std::filesystem::path(folder_.path) / "Run"; }
  std::filesystem::path outside() const { return folder_.path; }
  ~EditorRunFolder() {
    Paks.del();
    ObjTypeEnum.del();
    DataPathSet(old_data_);
  }

 private:
  XNTest::TempFolder folder_;
  std::unique_ptr<XNTest::InFolder> in_;
  Str old_data_ = DataPath();
};

// The area (x, 0, z) of the window's selected module as the noise library's own plane builder
// (d x d values at the window's scale) and gradient renderer (through the window's height
// gradient) make it, weighted per pixel by weigh(red, green, blue, alpha) into heights (d x d
// F32, software).
template <typename Weigh> void ReferenceAreaHeights(const BuildAreasWin &win, Int x, Int z, Int d, Weigh &&weigh, Image &heights) {
  const Dbl s = win.scale;
  std::vector<Dbl> values(size_t(d) * d);
  noise::PlaneBuilder2D builder;
  builder.mDest = values.data();
  builder.mSize = VecI(d, d, 1);
  builder.mModule = win.selected->module;
  builder.mLowerBound = Vec2(Flt(x * s), Flt(-(z + 1) * s));
  builder.mUpperBound = Vec2(Flt((x + 1) * s), Flt(-z * s));
  builder.build();
  noise::GradientRenderer renderer;
  for (Int i = 0; i < win.height_gradient.elms(); i++) renderer.addGradientPoint(win.height_gradient[i].position, win.height_gradient[i].color);
  Image colors;
  ASSERT_TRUE(colors.createTry(d, d, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  renderer.render(colors, values.data());
  ASSERT_TRUE(heights.createTry(d, d, 1, IMAGE_F32, IMAGE_MODE_MEMORY));
  for (Int py = 0; py < d; py++)
    for (Int px = 0; px < d; px++) {
      const Vec4 c = colors.color(px, py).asVec4();
      heights.setPixelF(px, py, weigh(c.x, c.y, c.z, c.w));
    }
}

// The GL display on llvmpipe through the process's kept EGL surfaceless context, in use while
// started (the context shares the process's objects, the main shader's programs are kept across
// tests).
struct EditorGlDisplay {
  XNTest::KeepingGlDisplay gl;
  bool started = false;
  bool start() {
    if (!gl.contextTake()) return false;
    started = true;
    D.use(&gl);
    return true;
  }
  void stop() {
    D.use(nullptr);
    gl.contextRelease();
    started = false;
  }
};

// A main window of its own over the whole screen, updated by the GUI every frame, on the GL
// display (llvmpipe through an EGL surfaceless context).
class EditorMainWindow : public XNTest::GuiFrames {
 protected:
  explicit EditorMainWindow(bool own_data = false) : run_(own_data) {}
  void SetUp() override {
    if (!gl_.start()) GTEST_SKIP() << "no GL context can be created: " << KeptGlContext().error();
    Editor::InitPre();
    GuiFrames::SetUp();
    if (HasFatalFailure()) return;
    GUI.window_fade = false;
    Editor::Link.connection.del();
    win.create(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
    *GUI.desktop += win;
  }
  void TearDown() override {
    if (!gl_.started) return;
    win.del();
    GUI.window_fade = true;
    GuiFrames::TearDown();
    gl_.stop();
  }
  // A Perlin module entry named name.
  noise::ModuleOverload &addModule(const char *name) {
    noise::ModuleOverload &entry = *win.modules.get(Str(name));
    auto *perlin = new noise::PerlinModule;
    entry.module = perlin;
    entry.name = name;
    entry.typeName = noise::TypeNames[perlin->getType() - 1];
    perlin->mName = name;
    win.listModules();
    return entry;
  }
  // The screen position of row vis of a list (its middle, a little in from the left).
  static Vec2 rowPos(const _List &list, Int vis) {
    return list.screenPos() + Vec2(0.05f, -list.headerHeight() - list.elm_height * (Flt(vis) + 0.5f));
  }
  void leftClick(const _List &list, Int vis) {
    moveTo(rowPos(list, vis));
    frame();
    press(SDL_BUTTON_LEFT, true, rowPos(list, vis));
    frame();
    press(SDL_BUTTON_LEFT, false, rowPos(list, vis));
    frame();
  }
  // Shift held and the right button pushed on row vis of the list.
  void shiftRightClick(const _List &list, Int vis) {
    moveTo(rowPos(list, vis));
    frame();
    key(SDL_SCANCODE_LSHIFT, true);
    press(SDL_BUTTON_RIGHT, true, rowPos(list, vis));
    frame();
    press(SDL_BUTTON_RIGHT, false, rowPos(list, vis));
    key(SDL_SCANCODE_LSHIFT, false);
    frames(2);
  }

  EditorRunFolder run_;
  EditorGlDisplay gl_;
  BuildAreasWin win;
};

// The main window linked to a fake world editor that serves a project (TerrainProject.h). These
// tests listen on the world editor's ports.
class EditorLinkedWindow : public EditorMainWindow {
 protected:
  using EditorMainWindow::EditorMainWindow;
  void TearDown() override {
    Editor::Link.connection.del();
    peer.stop();
    EditorMainWindow::TearDown();
  }
  // The peer serving the project with settings, linked, and the materials loaded as after a
  // reconnection.
  void link(const TerrainProject &project, FakeWorldEditorSettings settings = {}) {
    settings.dataPath = project.dataPath();
    settings.elements = project.elements();
    std::string error;
    ASSERT_TRUE(peer.start(settings, error)) << error;
    reconnect();
  }
  void reconnect() {
    Str message;
    const Bool linked = Editor::Link.connect(message);
    std::string why;
    for (Int i = 0; i < message.length(); i++) why += char(message[i]);
    ASSERT_TRUE(linked) << why;
    Editor::Link.replyTimeout = FakeWorldEditor::WAIT_MS;
    win.linkTried(true);
  }
  // The commands of that byte the peer received.
  std::vector<FakeCommand> received(uint8_t command) const {
    std::vector<FakeCommand> found;
    for (FakeCommand &c : peer.commands())
      if (c.command == command) found.push_back(std::move(c));
    return found;
  }
  size_t count(uint8_t command) const { return received(command).size(); }

  FakeWorldEditor peer;
};
}  // namespace XNTest
