// xn_gui_demo: the GUI's widgets on the engine's entry point, for a person to try and for the
// scripted run under Xvfb (scripts/gui-run.sh). A 960 x 720 window titled "xn_gui_demo" shows one
// desktop in the default skin with one window per group of widgets:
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
//            header, with a right-click menu.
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
// load pak".
#include <iterator>

#include "GuiDemo.h"
#include "application/Application.h"
#include "application/State.h"
#include "file/PakSet.h"
#include "gl/GlDisplay.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/Text.h"
#include "gui/TextSplit.h"
#include "gui/Window.h"
#include "input/KeyCodes.h"
#include "input/Keyboard.h"

using namespace XN;

namespace {
GlDisplay DemoGlDisplay;
Window ButtonWindow;
Text Heading;
struct DemoButton {
  const char16_t *caption;
  const char *name;
  BUTTON_MODE mode;
  Button button;
};
DemoButton Buttons[] = {{u"Click", "Click", BUTTON_CLICK, {}},
                        {u"Hold", "Hold", BUTTON_HOLD, {}},
                        {u"Toggle", "Toggle", BUTTON_TOGGLE, {}},
                        {u"Press", "Press", BUTTON_PRESS, {}}};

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

void CreateButtonWindow() {
  MakeWindow(ButtonWindow, u"Buttons", Rect(Vec2(-D.w + 0.03f, 0.02f), Vec2(-0.45f, D.h - 0.03f)));
  ButtonWindow.flags = 0;
  const Flt w = ButtonWindow.clientSize().x;
  Heading.create(Str());
  Heading.auto_line = WRAP_WORDS;
  Heading.code(u"[color=FC4]Buttons[/color]: click, hold, toggle, press. [shadow=F]Tab[/shadow] steps, Return pushes.");
  Heading.rect = Rect(Vec2(0.03f, -0.25f), Vec2(w - 0.03f, -0.02f));
  ButtonWindow += Heading;
  Flt y = -0.3f;
  for (DemoButton &d : Buttons) {
    Button &b = d.button;
    b.create(d.caption);
    b.mode = d.mode;
    b.rect = Rect(Vec2(w / 2 - 0.3f, y - 0.12f), Vec2(w / 2 + 0.3f, y));
    b.funcSet(SayPushed, &b);
    ButtonWindow += b;
    Track(d.name, b);
    y -= 0.16f;
  }
}
}  // namespace

void InitPre() {
  D.use(&DemoGlDisplay);
  App.name(u"xn_gui_demo");
  App.flag = APP_MEMORY_LEAKS | APP_WORK_IN_BACKGROUND | APP_MINIMIZABLE;
  Paks.add(u"Bin/Engine.pak", nullptr, true, 0);
  D.resW = 960;
  D.resH = 720;
}

bool Init() {
  CreateButtonWindow();
  CreateMainWindow();
  CreateValueForm();
  CreateWindowGroup();
  CreateFileGroup();
  CreateScrollGroup();
  return true;
}

void Shut() {
  DeleteScrollGroup();
  DeleteFileGroup();
  DeleteWindowGroup();
  DeleteValueForm();
  DeleteMainWindow();
  for (DemoButton &d : Buttons) d.button.del();
  Heading.del();
  ButtonWindow.del();
}

State StateMain = {Draw, Update, nullptr, nullptr};
