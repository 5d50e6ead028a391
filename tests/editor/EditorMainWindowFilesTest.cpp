// The editor's module files: "Save" and "Load" of the main window over the build's own
// "Data/Modules/Test.modules" (written by the data tool through the noise library), the file
// read by the tutorial's reader, and damaged files and failed saves keeping the user's work.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EditorMainWindowFixture.h"
#include "ModuleFile.h"
#include "NoiseConstant.h"
#include "NoisePipeline.h"
#include "TutorialNoise.h"
#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "support/RecordedBoxes.h"
#include "support/SafeSave.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::EditorMainWindow;
using XNTest::Narrow;

namespace {
// The value of a module's 3-D element at p.
Dbl ModuleFileValueAt(const noise::Module &module, const Dbl (&p)[3]) {
  const std::unique_ptr<noise::Pipeline3D> pipe = noise::Pipeline3D::create();
  const ULong id = module.createElement3D(*pipe);
  const noise::CacheHolder cache(pipe->createCache());
  return noise::getElementValue3D(pipe->getElement(id), id, p, cache.get());
}

// What the window holds: every module's name and type, every point and the scale, as text.
std::string WindowWork(const Editor::BuildAreasWin &win) {
  std::string work;
  for (Int i = 0; i < win.modules.elms(); i++) work += Narrow(win.modules[i]->name) + ":" + Narrow(win.modules[i]->typeName) + " ";
  for (const Memb<noise::Gradient> *g : {&win.color_gradient, &win.height_gradient}) {
    work += "|";
    for (Int i = 0; i < g->elms(); i++) {
      const noise::Gradient &p = (*g)[i];
      work += std::to_string(p.position) + "/" + std::to_string(p.color.r) + "," + std::to_string(p.color.g) + "," + std::to_string(p.color.b) + "," +
              std::to_string(p.color.a) + " ";
    }
  }
  return work + "|" + std::to_string(win.scale);
}

class EditorModuleFiles : public EditorMainWindow {
 protected:
  void SetUp() override {
    EditorMainWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    test_file_ = std::filesystem::path(XNTest::DataDir) / "Modules" / "Test.modules";
    XNTest::RecordedBoxes boxes;
    ASSERT_TRUE(win.loadModulesFrom(XNTest::Name(test_file_)));
    ASSERT_TRUE(boxes.shown().empty());
  }
  std::string path(const char *name) const { return (dir_ / name).string(); }

  std::filesystem::path test_file_;
  XNTest::TempFolder dir_folder_;
  std::filesystem::path dir_{dir_folder_.path};
};

TEST_F(EditorModuleFiles, ASavedFileLoadsBackTheSameWork) {
  // The data tool's file: its graph, 5 colour and 2 height points, scale 0.125.
  ASSERT_EQ(win.modules.elms(), 7);
  EXPECT_EQ(win.color_gradient.elms(), 5);
  EXPECT_EQ(win.height_gradient.elms(), 2);
  EXPECT_FLOAT_EQ(win.scale, 0.125f);
  EXPECT_EQ(win.module_list.visible_elms, 7);
  EXPECT_EQ(win.selected, nullptr);

  // Saved again it is the same file byte for byte: names, types, parameters, links, points in
  // their order and the scale all survive a load.
  ASSERT_TRUE(win.saveModulesTo(XNTest::Name(path("a.modules"))));
  EXPECT_EQ(XNTest::ReadBytes(path("a.modules")), XNTest::ReadBytes(test_file_.string()));
  EXPECT_FALSE(std::filesystem::exists(path("a.modules@new")));

  // Changed work saved and loaded over other work comes back whole.
  win.scale = 0.3f;
  win.color_gradient[1].position = 0.25;
  win.color_gradient[1].color = Color(1, 2, 3, 4);
  win.height_gradient.New() = noise::Gradient{-0.5, Color(9, 8, 7, 6)};  // out of position order
  const std::string saved = WindowWork(win);
  ASSERT_TRUE(win.saveModulesTo(XNTest::Name(path("b.modules"))));
  ASSERT_TRUE(win.loadModulesFrom(XNTest::Name(path("a.modules"))));
  EXPECT_NE(WindowWork(win), saved);
  ASSERT_TRUE(win.loadModulesFrom(XNTest::Name(path("b.modules"))));
  EXPECT_EQ(WindowWork(win), saved);
  EXPECT_EQ(Narrow(win.properties[0].line.text), "0.300") << "the Scale row shows the loaded value";
  ASSERT_TRUE(win.saveModulesTo(XNTest::Name(path("c.modules"))));
  EXPECT_EQ(XNTest::ReadBytes(path("c.modules")), XNTest::ReadBytes(path("b.modules")));
}

TEST_F(EditorModuleFiles, SaveAndLoadOpenTheFileDialog) {
  struct DialogCase {
    Button *button;
    WindowIO::Callback chosen;
    Int mode;
  } cases[] = {{&win.module_save, Editor::BuildAreasWin::SaveModulesTo, WINDOWIO_SAVE},
               {&win.module_load, Editor::BuildAreasWin::LoadModulesFrom, WINDOWIO_LOAD}};
  for (const DialogCase &c : cases) {
    win.file_dialog.hide();
    c.button->func(c.button->user);
    EXPECT_TRUE(win.file_dialog.visible);
    EXPECT_EQ(win.file_dialog.mode, c.mode);
    EXPECT_EQ(win.file_dialog.parent, GUI.desktop);
    EXPECT_EQ(win.file_dialog.save_func, c.chosen);
    EXPECT_EQ(win.file_dialog.load_func, c.chosen) << "either mode of the dialog does the button's work";
    EXPECT_EQ(win.file_dialog.user, &win);
    ASSERT_EQ(win.file_dialog.exts.elms(), 1);
    EXPECT_EQ(Narrow(win.file_dialog.exts[0]), ".modules");
  }
}

// "Save" over an existing file through the dialog asks first: "No" keeps the file as it was (the
// same file, byte for byte) and leaves the dialog open; "Yes" writes the work over it.
TEST_F(EditorModuleFiles, SavingOverAFileAsksFirst) {
  const Bytes before = {1, 2, 3};
  XNTest::WriteBytes(path("old.modules"), before);
  win.module_save.func(win.module_save.user);
  win.file_dialog.path(XNTest::Name(dir_.string()));
  win.file_dialog.name.set(u"old.modules");
  win.file_dialog.ok.func(win.file_dialog.ok.user);
  ASSERT_TRUE(win.file_dialog.overwrite_prompt.window.visible);
  EXPECT_EQ(XNTest::ReadBytes(path("old.modules")), before);
  win.file_dialog.overwrite_prompt.no.func(win.file_dialog.overwrite_prompt.no.user);
  EXPECT_FALSE(win.file_dialog.overwrite_prompt.window.visible);
  EXPECT_TRUE(win.file_dialog.visible);
  EXPECT_EQ(XNTest::ReadBytes(path("old.modules")), before);

  win.file_dialog.ok.func(win.file_dialog.ok.user);
  ASSERT_TRUE(win.file_dialog.overwrite_prompt.window.visible);
  win.file_dialog.overwrite_prompt.yes.func(win.file_dialog.overwrite_prompt.yes.user);
  EXPECT_FALSE(win.file_dialog.visible);
  EXPECT_EQ(XNTest::ReadBytes(path("old.modules")), XNTest::ReadBytes(test_file_.string()));
}

TEST_F(EditorModuleFiles, TheTutorialReadsTheEditorsFile) {
  win.scale = 0.25f;
  ASSERT_TRUE(win.saveModulesTo(XNTest::Name(path("t.modules"))));
  NoiseLoadModules(XNTest::Name(path("t.modules")));
  EXPECT_FLOAT_EQ(NoisePlaneScale, 0.25f);
  EXPECT_EQ(NoiseColorGradient.elms(), 5);
  const noise::ModuleOverload *tutorial = NoiseModuleMap.find(Str(u"Test1"));
  const noise::ModuleOverload *editor = win.modules.find(Str(u"Test1"));
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(editor, nullptr);
  const Dbl points[][3] = {{0, 0, 0}, {0.3, 1.7, -2.25}, {12.5, -3, 7.125}};
  for (const Dbl(&p)[3] : points) EXPECT_EQ(ModuleFileValueAt(*tutorial->module, p), ModuleFileValueAt(*editor->module, p));
  NoiseLoadModules(XNTest::Name(path("missing.modules")));  // the globals emptied again
}

TEST_F(EditorModuleFiles, DamagedFilesKeepTheWork) {
  const Bytes good = XNTest::ReadBytes(test_file_.string());
  // The tail: 5 colour points, 2 height points (16 bytes each after a count byte), the scale.
  const size_t graph_end = good.size() - (1 + 5 * 16) - (1 + 2 * 16) - 4;
  struct Damage {
    const char *what;
    size_t at;  // the byte changed (0 and cut: the file ends there)
    int value;
    bool cut;
  } damages[] = {
      {"a graph of version 2", 0, 2, false},
      {"a type id of 24", 5, 24, false},
      {"a gradient cut short", graph_end + 20, 0, true},
      {"a point of version 1", graph_end + 1, 1, false},
      {"no scale", good.size() - 2, 0, true},
  };
  win.scale = 0.5f;
  win.color_gradient.removeLast();
  const std::string work = WindowWork(win);
  XNTest::RecordedBoxes boxes;
  for (const Damage &d : damages) {
    SCOPED_TRACE(d.what);
    Bytes bytes = good;
    if (d.cut)
      bytes.resize(d.at);
    else
      bytes[d.at] = Byte(d.value);
    XNTest::WriteBytes(path("bad.modules"), bytes);
    boxes.clear();
    EXPECT_FALSE(win.loadModulesFrom(XNTest::Name(path("bad.modules"))));
    EXPECT_EQ(WindowWork(win), work);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(Narrow(boxes.shown()[0].text.c_str()).find("bad.modules"), std::string::npos) << Narrow(boxes.shown()[0].text.c_str());
  }
  boxes.clear();
  EXPECT_FALSE(win.loadModulesFrom(XNTest::Name(path("missing.modules"))));
  EXPECT_EQ(WindowWork(win), work);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(Narrow(boxes.shown()[0].text.c_str()).find("missing.modules"), std::string::npos);
}

TEST_F(EditorModuleFiles, AModuleNamedNoneIsRefused) {
  // "None" stands for no module in the window, whose map has no entry for it in any letter case;
  // a file holding such a module is refused whole, with a message, and the work stays.
  const std::string work = WindowWork(win);
  XNTest::RecordedBoxes boxes;
  for (const char16_t *name : {u"None", u"nONE"}) {
    SCOPED_TRACE(Narrow(name));
    noise::ModuleMap modules;
    for (const char16_t *entry_name : {u"Flat", name}) {
      noise::ModuleOverload &entry = *modules.get(Str(entry_name));
      entry.module = new noise::ConstantModule;
      entry.name = entry_name;
      entry.typeName = noise::TypeNames[entry.module->getType() - 1];
    }
    File f;
    f.writeMem();
    ASSERT_TRUE(Editor::WriteModuleFile(f, modules, win.color_gradient, win.height_gradient, 0.5f));
    XNTest::WriteBytes(path("none.modules"), Bytes(f.memData(), f.memData() + f.size()));
    boxes.clear();
    EXPECT_FALSE(win.loadModulesFrom(XNTest::Name(path("none.modules"))));
    EXPECT_EQ(WindowWork(win), work);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string text = Narrow(boxes.shown()[0].text.c_str());
    EXPECT_NE(text.find("none.modules"), std::string::npos) << text;
    EXPECT_NE(text.find("\"" + Narrow(name) + "\""), std::string::npos) << text;
  }
}

TEST_F(EditorModuleFiles, FailedSavesKeepThePreviousFile) {
  XNTest::RecordedBoxes boxes;
  XNTest::ExpectSafeSave("the module file", [&](const Str &name) { return bool(win.saveModulesTo(name)); });
  EXPECT_FALSE(boxes.shown().empty()) << "a failed save is reported";

  // An empty module map is not saved: a message, and the file stays as it was.
  XNTest::WriteBytes(path("kept.modules"), {1, 2, 3});
  win.modules.deleteModules();
  boxes.clear();
  EXPECT_FALSE(win.saveModulesTo(XNTest::Name(path("kept.modules"))));
  EXPECT_EQ(XNTest::ReadBytes(path("kept.modules")), Bytes({1, 2, 3}));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].title, u"Nothing to save");
}

TEST(EditorModuleFileForm, AnEmptyGradientIsOneZeroByte) {
  noise::ModuleMap modules;
  noise::ModuleOverload &entry = *modules.get(Str(u"Flat"));
  entry.module = new noise::ConstantModule;
  entry.name = u"Flat";
  entry.typeName = noise::TypeNames[entry.module->getType() - 1];
  Memb<noise::Gradient> empty, one;
  one.New() = noise::Gradient{0.5, Color(1, 2, 3, 4)};
  File f;
  f.writeMem();
  ASSERT_TRUE(Editor::WriteModuleFile(f, modules, empty, one, 2.0f));
  const Byte *end = f.memData() + f.size();
  // The colour gradient's single 00, the height gradient (count, version, position, colour), the scale.
  const Bytes tail(end - (1 + 17 + 4), end);
  EXPECT_EQ(tail, Bytes({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 1, 2, 3, 4, 0, 0, 0, 0x40}));
  EXPECT_EQ(Narrow(entry.module->mName), "Flat") << "modules are saved under their entry's name";

  noise::ModuleMap none;
  File g;
  g.writeMem();
  EXPECT_FALSE(Editor::WriteModuleFile(g, none, empty, one, 1.0f));
  EXPECT_EQ(g.size(), 0);
}
}  // namespace
