// xn_gui_demo: the GUI's widgets on the engine's entry point, for a person to try and for the
// scripted run under Xvfb (scripts/gui-run.sh). A 1280 x 720 window titled "xn_gui_demo" shows one
// desktop in the default skin with one window per group of widgets, all of them loaded from the
// layout file "Gui/Demo.gobj" (GuiDemoLayout.h), which the demo's sources give their calls,
// menus, list data and drawing:
//   Buttons  (left top) a heading Text with colour and shadow codes, and one button of each mode
//            ("Click", "Hold", "Toggle", "Press") in a column below it;
//   Main     (middle top) the main window of GuiDemoMain.cpp: a menu bar, a combo box of
//            colours tinting a panel, and three tab pages;
//   Values   (right top) the form of GuiDemoValues.cpp: check boxes, a slider and its progress
//            bar, and the text lines "Name", "Password" and "File";
//   Windows  (left bottom) with the windows of GuiDemoWindows.cpp: a "Front" window of a higher
//            level and a dialog "Dialog" laid out to its text, both at the bottom;
//   Scroll   (right bottom) the scrolled region of GuiDemoScroll.cpp, 40 rows of buttons wider
//            and taller than itself, and a free-standing slide bar below it;
//   Files    (middle, below Main) the list of GuiDemoFiles.cpp, 10,000 rows under a sorting
//            header, with a right-click menu;
//   Objects  (the right column) the window of GuiDemoObjects.cpp: an image object, a viewport
//            drawing a lit, turning ball, a custom object and a text box.
// Each call a widget makes is one line on standard output:
//   button Click          the CLICK button released over it (or Return while it has the focus)
//   button Hold           every frame the HOLD button is held
//   button Toggle on|off  the TOGGLE button flipped
//   button Press          the PRESS button pushed
// and the lines of the other groups (GuiDemoWindows.cpp, GuiDemoValues.cpp, GuiDemoScroll.cpp,
// GuiDemoFiles.cpp, GuiDemoMain.cpp).
// The places of the objects a script drives are printed as GuiDemo.h says, once the first frame
// is drawn and whenever they change. A click gives a button the keyboard focus; Tab steps to the
// next one, Shift+Tab back, and Return triggers the focused one. Escape closes the open menu
// (the file list's, the menu bar's, the combo box's) while one shows, else quits (status 0). It
// reads "Bin/Engine.pak" in its own folder (the build folder); without it, it stops with "Can't
// load pak", and with an archive lacking the layout file with "Can't load Gui Objects".
#include <iterator>

#include "GuiDemo.h"
#include "application/Application.h"
#include "application/State.h"
#include "file/PakSet.h"
#include "gl/GlDisplay.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/GuiObjs.h"
#include "string/Utf8.h"
#include "input/KeyCodes.h"
#include "input/Keyboard.h"

using namespace XN;

namespace {
GlDisplay DemoGlDisplay;
GuiObjs Layout;
const char *const ButtonNames[] = {"Click", "Hold", "Toggle", "Press"};

Bool Update() {
  if (Keyboard.bp(KEY_ESCAPE) && !GUI.menu) return false;  // Escape closes an open menu first
  UpdateFileGroup();
  GUI.update();
  return true;
}

void Draw() {
  D.clear(Color(40, 44, 52, 255));
  GUI.draw();
  SayPlaces();
  SayMessageBoxes();
}

// The layout's window "Buttons": each button says when it is pushed.
void WireButtonWindow() {
  for (const char *name : ButtonNames) {
    Button &b = static_cast<Button &>(Laid(FromUTF8(name), GO_BUTTON));
    b.funcSet(SayPushed, &b);
    Track(name, b);
  }
}
}  // namespace

namespace XN {
GuiObj &Laid(const Str &name, GUI_OBJ_TYPE type) { return Layout.get(name, type); }
}  // namespace XN

void InitPre() {
  D.use(&DemoGlDisplay);
  App.name(u"xn_gui_demo");
  App.flag = APP_MEMORY_LEAKS | APP_WORK_IN_BACKGROUND | APP_MINIMIZABLE;
  Paks.add(u"Bin/Engine.pak", nullptr, true, 0);
  D.resW = GuiDemoResW;
  D.resH = GuiDemoResH;
}

bool Init() {
  Layout.loadOrExit(GuiDemoLayoutName);
  *GUI.desktop += Layout;
  WireButtonWindow();
  CreateMainWindow();
  CreateValueForm();
  CreateWindowGroup();
  CreateFileGroup();
  CreateObjectsWindow();
  CreateScrollGroup();
  return true;
}

void Shut() {
  DeleteObjectsWindow();
  DeleteFileGroup();
  DeleteWindowGroup();
  DeleteMainWindow();
  Layout.del();
}

State StateMain = {Draw, Update, nullptr, nullptr};
