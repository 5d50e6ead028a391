// A program on the engine's entry point in the editor's variant that opens the file dialog
// (WindowIO) for loading ".txt" files from the folder FILES, with the keyboard on its name line.
// Once a few frames are on the screen it saves its window as OUT/dialog.png and writes on
// standard output "saved dialog" and the place of the dialog's listed rows in window pixels:
//   rows NAME_LEFT SIZE_LEFT SIZE_RIGHT TOP BOTTOM
// (the Name column from NAME_LEFT to SIZE_LEFT, the Size column from SIZE_LEFT to SIZE_RIGHT,
// every listed row between TOP and BOTTOM). The dialog's load callback writes "chosen PATH".
// Escape ends it with status 0; a picture that cannot be read or saved with status 1, the reason
// on standard error.
//
//   xn_file_dialog_program pak=ENGINE_PAK out=FOLDER files=FILES
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "WindowPictures.h"
#include "application/Application.h"
#include "application/State.h"
#include "gl/GlDisplay.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/WindowIO.h"
#include "input/Keyboard.h"
#include "string/Str8.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
GlDisplay FileDialogGlDisplay;
WindowIO FileDialog;
Str OutDir, FilesDir;
constexpr Int SaveAfterFrames = 4;  // the rows read, laid out and drawn
Int Drawn = 0;

void Chosen(const Str &path, Ptr) {
  std::printf("chosen %s\n", static_cast<const char *>(UTF8(path)));
  std::fflush(stdout);
}

// The command line's "files=FOLDER".
Str FilesArgument() {
  const Str8 command = UTF8(App.cmd_line);
  std::istringstream words(command.length() ? std::string(command) : std::string());
  for (std::string word; words >> word;)
    if (word.rfind("files=", 0) == 0) return FromUTF8(word.substr(6).c_str());
  std::fprintf(stderr, "usage: xn_file_dialog_program pak=ENGINE_PAK out=FOLDER files=FILES\n");
  std::exit(2);
}

void SayRows() {
  const _List &list = FileDialog.files;
  const Vec2 top_left = list.screenPos();
  const Flt name_w = list.columnWidth(0), size_w = list.columnWidth(1);
  const Flt top = top_left.y - list.headerHeight(), bottom = top - list.visible_elms * list.elm_height;
  const RectI name = D.screenToPixelI(Rect(Vec2(top_left.x, bottom), Vec2(top_left.x + name_w, top)));
  const RectI size = D.screenToPixelI(Rect(Vec2(top_left.x + name_w, bottom), Vec2(top_left.x + name_w + size_w, top)));
  std::printf("rows %d %d %d %d %d\n", name.min.x, size.min.x, size.max.x, name.min.y, name.max.y);
  std::fflush(stdout);
}

Bool Update() {
  if (Keyboard.bp(GuiKeys().escape)) return false;  // the editor numbers keys by virtual-key codes
  GUI.update();
  if (Drawn != SaveAfterFrames) return true;
  if (!SaveWindowPicture(OutDir + u"/dialog.png", "xn_file_dialog_program", "dialog")) std::_Exit(1);
  SayRows();
  Drawn++;
  return true;
}

void Draw() {
  D.clear(Color(40, 44, 52, 255));
  GUI.draw();
  if (Drawn < SaveAfterFrames) Drawn++;
}
}  // namespace

void InitPre() {
  D.use(&FileDialogGlDisplay);
  App.name(u"xn_file_dialog_program");
  App.flag |= APP_WORK_IN_BACKGROUND;
  D.resW = 800;
  D.resH = 600;
  OutDir = PakAndOutArguments("xn_file_dialog_program");
  FilesDir = FilesArgument();
}

bool Init() {
  D.sync = false;
  GUI.window_fade = false;
  FileDialog.create(u"txt", FilesDir, Str(), Chosen, nullptr, nullptr);
  FileDialog.load();
  FileDialog.name.activate();
  return true;
}

void Shut() { FileDialog.del(); }

State StateMain = {Draw, Update, nullptr, nullptr};
