// The file dialog window on the memory display, its keys set on the keyboard and mouse state for
// each update: OK in load and save modes with the overwrite prompt, names above the root, folders
// entered and left, Delete on the name line and on the list, the trash, rename and the
// "Information" box.
#include "gui/WindowIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../file/FileTestSupport.h"
#include "gui/Desktop.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/MsgBox.h"
#include "gui/QuickPathSelector.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "support/MemoryDisplay.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"
#include "support/TestFont.h"

using namespace XN;
using namespace XNTest;

namespace {
std::vector<std::string> Calls;  // "load:<path>" and "save:<path>", in order
void Loaded(const Str &name, Ptr) { Calls.push_back("load:" + Narrow(name)); }
void Saved(const Str &name, Ptr) { Calls.push_back("save:" + Narrow(name)); }
// A disk path as the dialog writes it ('\' joins).
std::string Engine(std::string path) {
  for (char &c : path)
    if (c == '/') c = '\\';
  return path;
}

class WindowIOTest : public MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    ASSERT_TRUE(GUI.desktop);
    fade_ = GUI.window_fade;
    GUI.window_fade = false;
    Calls.clear();
    clearInput();
    mkdir((dir_ / "sub").c_str(), 0700);
    mkdir((dir_ / "sub/inner").c_str(), 0700);
    WriteBytes(dir_ / "exist.modules", {1, 2});
    WriteBytes(dir_ / "notes.txt", {3});
    io_.create(u"modules", Name(dir_.path), Str(), Loaded, Saved, nullptr);
    root_ = Engine(dir_.path + "/");
  }
  void TearDown() override {
    io_.del();
    clearInput();
    GUI.window_fade = fade_;
    QuickPathRecent().del();
    MemoryDisplay::TearDown();
  }
  static void clearInput() {
    for (Byte &s : Kb.keyState) s = 0;
    for (Byte &s : Ms.buttonState) s = 0;
    Kb.curVK = 0;
    GUI.ms = GUI.ms_over = GUI.wheel = nullptr;
  }
  // One update of the dialog with key pushed this frame.
  void press(Byte key) {
    Kb.keyState[key] = 3;
    io_.update(static_cast<Desktop *>(GUI.desktop)->context());
    clearInput();
  }
  // The dialog opened for loading with the keyboard on the list and its cursor on the row.
  void openOnRow(const char *row) {
    io_.load();
    io_.files.activate();
    io_.files.cur = rowOf(row);
  }
  // The OK button's step with the name typed.
  void ok(const char *typed) {
    io_.name.set(Name(typed));
    io_.ok.func(io_.ok.user);
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const WindowIOFile &f : io_.entries) out.push_back(Narrow(f.name));
    std::sort(out.begin(), out.end());
    return out;
  }
  Int rowOf(const char *name) const {
    for (Int i = 0; i < io_.entries.elms(); i++)
      if (Narrow(io_.entries[i].name) == name) return io_.files.absToVis(i);
    return -1;
  }

  TempFolder dir_;
  WindowIO io_;
  std::string root_;
  Bool fade_ = true;
};
}  // namespace

TEST_F(WindowIOTest, CreatedHiddenShownByLoadWithItsRows) {
  EXPECT_FALSE(io_.visible);
  EXPECT_EQ(Narrow(io_.root), root_);
  io_.name.set(u"Test.modules", true);
  io_.load();
  EXPECT_TRUE(io_.visible);
  EXPECT_EQ(Narrow(io_.name.text), "Test");  // showing strips the first extension
  EXPECT_EQ(rows(), (std::vector<std::string>{"exist.modules", "sub"}));
  EXPECT_EQ(Narrow(io_.title).rfind("Load modules - ", 0), 0u) << Narrow(io_.title);
  EXPECT_GT(io_.files.columnWidth(0), 0);
}

TEST_F(WindowIOTest, LoadPassesParametersAndStaysForNamesAboveTheRoot) {
  io_.load();
  ok("../x");  // above the root: nothing
  ok("");
  EXPECT_TRUE(Calls.empty());
  EXPECT_TRUE(io_.visible);
  ok("pick?a=1=2?b");
  EXPECT_EQ(Calls, (std::vector<std::string>{"load:" + root_ + "pick.modules?a=1?b"}));
  EXPECT_FALSE(io_.visible);
  ASSERT_GT(QuickPathRecent().elms(), 0);
}

TEST_F(WindowIOTest, OkOnAFolderEntersIt) {
  io_.load();
  ok("sub");
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(Narrow(io_.sub), "sub\\");
  EXPECT_EQ(Narrow(io_.name.text), "");
  EXPECT_EQ(rows(), (std::vector<std::string>{"inner"}));
}

TEST_F(WindowIOTest, SaveAsksBeforeOverwritingAndMakesMissingFolders) {
  io_.save();
  ok("fresh?a=1");  // nothing there: called at once, parameters dropped
  EXPECT_EQ(Calls, (std::vector<std::string>{"save:" + root_ + "fresh.modules"}));
  EXPECT_FALSE(io_.visible);

  Calls.clear();
  io_.save();
  ok("new/deeper/file");  // the missing folders are made first
  EXPECT_EQ(Calls, (std::vector<std::string>{"save:" + root_ + "new\\deeper\\file.modules"}));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "new/deeper"));

  Calls.clear();
  io_.save();
  ok("exist");
  EXPECT_TRUE(Calls.empty());
  EXPECT_TRUE(io_.overwrite_prompt.window.visible);
  EXPECT_EQ(Narrow(io_.overwrite_prompt.window.title), "Overwrite \"exist.modules\"");
  EXPECT_TRUE(io_.disabled);
  io_.overwrite_prompt.no.func(io_.overwrite_prompt.no.user);  // No: nothing called, back to the list
  EXPECT_TRUE(Calls.empty());
  EXPECT_FALSE(io_.overwrite_prompt.window.visible);
  EXPECT_TRUE(io_.visible);
  EXPECT_FALSE(io_.disabled);
  ok("exist");
  io_.overwrite_prompt.yes.func(io_.overwrite_prompt.yes.user);  // Yes: called once, closed
  EXPECT_EQ(Calls, (std::vector<std::string>{"save:" + root_ + "exist.modules"}));
  EXPECT_FALSE(io_.visible);
  EXPECT_FALSE(io_.overwrite_prompt.window.visible);
}

// Each prompt's question, in a text style that makes it twice its window's width, is drawn in
// lines that fit the window's client width and its text's height.
TEST_F(WindowIOTest, PromptQuestionsFitTheirWindows) {
  Font font;
  XNTest::MakeTestFont(font, {{u'A', 6, 0, 0}, {u'r', 6, 0, 0}, {u'e', 6, 0, 0}, {u' ', 4, 0, 0}, {u'y', 6, 0, 0}, {u'o', 6, 0, 0},
                              {u'u', 6, 0, 0}, {u's', 6, 0, 0}, {u'w', 6, 0, 0}, {u'i', 6, 0, 0}, {u'h', 6, 0, 0}, {u't', 6, 0, 0},
                              {u'v', 6, 0, 0}, {u'l', 6, 0, 0}, {u'c', 6, 0, 0}, {u'd', 6, 0, 0}, {u'm', 6, 0, 0}, {u'?', 6, 0, 0},
                              {u'B', 6, 0, 0}, {u'n', 6, 0, 0}, {u'a', 6, 0, 0}},
                       IMAGE_MODE_MEMORY);
  TextStyle style;
  style.font = &font;
  style.size = Vec2(0.05f, 0.05f);
  for (WindowIO::Prompt *p : {&io_.overwrite_prompt, &io_.recycle_prompt}) {
    const Str &question = p->text.text;
    SCOPED_TRACE(Narrow(question));
    const Flt width = p->text.rect.max.x - p->text.rect.min.x, height = p->text.rect.max.y - p->text.rect.min.y;
    ASSERT_GT(style.textWidth(question), 1.5f * width) << "the style makes the question wider than its window";
    Flt widest = 0;
    const Int lines = style.lineCount(question, width, p->text.auto_line, &widest);
    EXPECT_LE(widest, width);
    EXPECT_LE(lines * style.size.y, height);
  }
}

TEST_F(WindowIOTest, BackspaceGoesUpOnlyBelowTheRoot) {
  const GuiKeyNumbers &keys = GuiKeys();
  io_.path(Name(dir_.path), u"sub/inner");
  io_.load();
  io_.files.activate();
  ASSERT_EQ(GUI.kb, &io_.files);
  press(keys.backspace);
  EXPECT_EQ(Narrow(io_.sub), "sub\\");
  ASSERT_GE(rowOf("inner"), 0);
  EXPECT_EQ(io_.files.cur, rowOf("inner"));
  press(keys.backspace);
  press(keys.backspace);  // at the root: nothing
  EXPECT_EQ(Narrow(io_.sub), "");
  EXPECT_EQ(io_.files.cur, rowOf("sub"));
}

TEST_F(WindowIOTest, DeleteEditsTheNameLineAndTrashesFromTheList) {
  TempFolder data;
  ScopedEnvironment env("XDG_DATA_HOME", data.path.c_str());
  const GuiKeyNumbers &keys = GuiKeys();
  openOnRow("exist.modules");
  io_.name.activate();
  ASSERT_EQ(GUI.kb, &io_.name);
  press(keys.del);
  EXPECT_FALSE(io_.recycle_prompt.window.visible);

  io_.files.activate();
  press(keys.del);
  ASSERT_TRUE(io_.recycle_prompt.window.visible);
  EXPECT_EQ(Narrow(io_.recycle_prompt.window.title), "Move to Recycle Bin \"exist.modules\"");
  io_.recycle_prompt.yes.func(io_.recycle_prompt.yes.user);
  EXPECT_FALSE(io_.recycle_prompt.window.visible);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "exist.modules"));
  EXPECT_TRUE(std::filesystem::exists(data / "Trash/files/exist.modules"));
  EXPECT_TRUE(std::filesystem::exists(data / "Trash/info/exist.modules.trashinfo"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"sub"}));
}

TEST_F(WindowIOTest, F2RenamesByEnterAndEscapeCloses) {
  const GuiKeyNumbers &keys = GuiKeys();
  openOnRow("exist.modules");
  press(keys.f2);
  ASSERT_TRUE(io_.rename_prompt.visible);
  EXPECT_EQ(Narrow(io_.rename_prompt.title), "Rename \"exist.modules\"");
  EXPECT_EQ(Narrow(io_.rename_line.text), "exist.modules");
  io_.rename_line.set(u"EXIST.modules");  // a change of letter case only
  press(keys.enter);
  EXPECT_FALSE(io_.rename_prompt.visible);
  EXPECT_EQ(rows(), (std::vector<std::string>{"EXIST.modules", "sub"}));
  EXPECT_EQ(io_.files.cur, rowOf("EXIST.modules"));

  io_.files.activate();
  press(keys.f2);
  ASSERT_TRUE(io_.rename_prompt.visible);
  press(keys.escape);
  EXPECT_FALSE(io_.rename_prompt.visible);
  EXPECT_FALSE(io_.disabled);
}

TEST_F(WindowIOTest, CreateDirectoryEntersTheNewFolderOrAsksForAName) {
  io_.load();
  io_.create_dir.func(io_.create_dir.user);  // no name: the deferred "Information" box
  GUI.update();
  ASSERT_EQ(GUI.msgBoxes().elms(), 1);
  EXPECT_EQ(Narrow(GUI.msgBoxes()[0].title), "Information");
  MsgBox::close(const_cast<MsgBox &>(GUI.msgBoxes()[0]));
  EXPECT_EQ(GUI.msgBoxes().elms(), 0);
  io_.name.set(u"made");
  io_.create_dir.func(io_.create_dir.user);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "made"));
  EXPECT_EQ(Narrow(io_.sub), "made\\");
  EXPECT_EQ(Narrow(io_.name.text), "");
}

// Directory mode hands the load callback the folder as typed, without extension or parameters;
// a long typed name goes through without harm.
TEST_F(WindowIOTest, DirectoryModeAndLongNames) {
  io_.mode = WINDOWIO_DIRECTORY;
  io_.load();
  io_.mode = WINDOWIO_DIRECTORY;
  ok("sub?x=1");
  EXPECT_EQ(Calls, (std::vector<std::string>{"load:" + root_ + "sub"}));
  EXPECT_FALSE(io_.visible);

  Calls.clear();
  io_.load();
  const std::string long_name(1100, 'n');
  ok(long_name.c_str());
  EXPECT_EQ(Calls, (std::vector<std::string>{"load:" + root_ + long_name + ".modules"}));
}

// A quick-path choice empties the root and shows the folder as the sub path, so Up climbs to
// the drive and names anywhere are taken.
TEST_F(WindowIOTest, QuickPathChoiceLeavesTheRoot) {
  io_.load();
  EXPECT_EQ(Narrow(io_.qps.getPath()), root_);
  io_.qps.setPath(Name(dir_ / "sub"));
  EXPECT_EQ(Narrow(io_.root), "");
  EXPECT_EQ(Narrow(io_.sub), Engine(dir_ / "sub/"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"inner"}));
  ok((dir_ / "exist").c_str());
  EXPECT_EQ(Calls, (std::vector<std::string>{"load:" + Engine(dir_ / "exist.modules")}));
}

// The list's cursor moved onto a file by a key puts the file's name on the name line; Enter on
// the list enters a folder row and runs OK on a file row.
TEST_F(WindowIOTest, ListCursorAndEnter) {
  const GuiKeyNumbers &keys = GuiKeys();
  openOnRow("sub");
  press(keys.enter);
  EXPECT_EQ(Narrow(io_.sub), "sub\\");
  EXPECT_TRUE(Calls.empty());
  press(keys.backspace);
  ASSERT_EQ(io_.files.cur, rowOf("sub"));
  const Bool up = rowOf("exist.modules") < rowOf("sub");
  Kb.curVK = up ? GuiVirtualKeys().up : GuiVirtualKeys().down;  // the list steps by the frame's key
  press(up ? keys.up : keys.down);
  ASSERT_EQ(io_.files.cur, rowOf("exist.modules"));
  EXPECT_EQ(Narrow(io_.name.text), "exist.modules");
  press(keys.enter);
  EXPECT_EQ(Calls, (std::vector<std::string>{"load:" + root_ + "exist.modules"}));
}

// A double tap on the list enters the cursor's folder; in directory mode one tap does.
TEST_F(WindowIOTest, TouchTapsEnterFolders) {
  struct Case {
    Int mode;
    Byte state;  // the touch's state bits: 0x08 double, 0x10 tapped
    const char *sub;
  } cases[] = {{WINDOWIO_LOAD, 0x10, ""}, {WINDOWIO_LOAD, 0x08, "sub\\"}, {WINDOWIO_DIRECTORY, 0x10, "sub\\"}};
  for (const Case &c : cases) {
    openOnRow("sub");
    io_.mode = c.mode;
    Touch &t = Touches.New();
    t.guiObj = &io_.files;
    t.state = c.state;
    press(0);
    Touches.clear();
    EXPECT_EQ(Narrow(io_.sub), c.sub) << c.mode << " " << Int(c.state);
    io_.path(Name(dir_.path));
  }
  EXPECT_TRUE(Calls.empty());
}

// F4 hands the shown folder to the desktop's opener (here a stand-in xdg-open on PATH that
// records its argument); the dialog stays.
TEST_F(WindowIOTest, F4OpensTheFolder) {
  TempFolder bin;
  const std::string seen = bin / "seen";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen << "'\n";
  chmod((bin / "xdg-open").c_str(), 0700);
  ScopedEnvironment env("PATH", (bin.path + ":/usr/bin:/bin").c_str());
  io_.path(Name(dir_.path), u"sub");
  openOnRow("inner");
  press(GuiKeys().f4);
  std::string got;
  for (int i = 0; i < 500 && got.empty(); i++) {
    std::ifstream(seen) >> got;
    if (got.empty()) usleep(10000);
  }
  EXPECT_EQ(std::filesystem::canonical(got), std::filesystem::canonical(dir_ / "sub"));
  EXPECT_TRUE(io_.visible);
}
