#pragma once
// The editor's main window in process, for the editor's suites: a run folder, the GL display on
// llvmpipe and a main window over the whole screen driven by input events (GuiFrames.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "BuildAreasWin.h"
#include "EditorProgram.h"
#include "NoisePerlin.h"
#include "engine/file/FileTestSupport.h"
#include "file/PakSet.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlDisplay.h"
#include "gui/Gui.h"
#include "platform/DataPath.h"
#include "support/GuiFrames.h"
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

// The GL display on llvmpipe through an EGL surfaceless context, in use while started.
struct EditorGlDisplay {
  EglSurfacelessContext egl;
  GlDisplay gl;
  bool start() {
    if (!egl.create()) return false;
    gl.useContext(&egl);
    D.use(&gl);
    return true;
  }
  void stop() {
    D.use(nullptr);
    egl.del();
  }
};

// A main window of its own over the whole screen, updated by the GUI every frame, on the GL
// display (llvmpipe through an EGL surfaceless context).
class EditorMainWindow : public XNTest::GuiFrames {
 protected:
  explicit EditorMainWindow(bool own_data = false) : run_(own_data) {}
  void SetUp() override {
    if (!gl_.start()) GTEST_SKIP() << "no GL context can be created: " << gl_.egl.error();
    Editor::InitPre();
    GuiFrames::SetUp();
    if (HasFatalFailure()) return;
    GUI.window_fade = false;
    Editor::Link.connection.del();
    win.create(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
    *GUI.desktop += win;
  }
  void TearDown() override {
    if (!gl_.egl.created()) return;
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
}  // namespace XNTest
