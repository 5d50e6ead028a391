// xn_gui_demo: the GUI's widgets on the engine's entry point, for a person to try and for the
// scripted run under Xvfb (scripts/gui-run.sh). A 640 x 480 window titled "xn_gui_demo" shows one
// desktop in the default skin: a heading Text with colour and shadow codes, and one button of each
// mode ("Click", "Hold", "Toggle", "Press") in a column below it. Each call a widget makes is one
// line on standard output:
//   button Click          the CLICK button released over it (or Return while it has the focus)
//   button Hold           every frame the HOLD button is held
//   button Toggle on|off  the TOGGLE button flipped
//   button Press          the PRESS button pushed
// Before them, once the first frame is drawn, each button's place in window pixels:
//   place NAME X0 Y0 X1 Y1
// A click gives a button the keyboard focus; Tab steps to the next button, Shift+Tab back, and
// Return triggers the focused one. Escape quits (status 0). It reads "Bin/Engine.pak" in its own
// folder (the build folder); without it, it stops with "Can't load pak".
#include <cstdio>
#include <iterator>

#include "application/Application.h"
#include "application/State.h"
#include "file/PakSet.h"
#include "gl/GlDisplay.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/Text.h"
#include "input/KeyCodes.h"
#include "input/Keyboard.h"
#include "string/Str8.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
GlDisplay DemoGlDisplay;
Text Heading;
struct DemoButton {
  const char16_t *caption;
  BUTTON_MODE mode;
  Button button;
};
DemoButton Buttons[] = {
    {u"Click", BUTTON_CLICK, {}}, {u"Hold", BUTTON_HOLD, {}}, {u"Toggle", BUTTON_TOGGLE, {}}, {u"Press", BUTTON_PRESS, {}}};
Bool PlacesShown = false;

// One output line for a button's call.
void Pushed(Ptr user) {
  const Button &b = *static_cast<const Button *>(user);
  const char *state = b.mode != BUTTON_TOGGLE ? "" : b.on ? " on" : " off";
  std::printf("button %s%s\n", static_cast<const char *>(UTF8(b.text)), state);
  std::fflush(stdout);
}

void ShowPlaces() {
  for (const DemoButton &d : Buttons) {
    const RectI r = D.screenToPixelI(d.button.rect);
    std::printf("place %s %d %d %d %d\n", static_cast<const char *>(UTF8(d.button.text)), r.min.x, r.min.y, r.max.x, r.max.y);
  }
  std::fflush(stdout);
}

Bool Update() {
  if (Keyboard.bp(KEY_ESCAPE)) return false;
  GUI.update();
  return true;
}

void Draw() {
  D.clear(Color(40, 44, 52, 255));
  GUI.draw();
  if (!PlacesShown) {
    PlacesShown = true;
    ShowPlaces();
  }
}
}  // namespace

void InitPre() {
  D.use(&DemoGlDisplay);
  App.name(u"xn_gui_demo");
  App.flag = APP_MEMORY_LEAKS | APP_WORK_IN_BACKGROUND | APP_MINIMIZABLE;
  Paks.add(u"Bin/Engine.pak", nullptr, true, 0);
  D.resW = 640;
  D.resH = 480;
}

bool Init() {
  Heading.create(Str());
  Heading.code(u"[color=FC4]Buttons[/color]: click, hold, toggle, press. [shadow=F]Tab[/shadow] steps, Return pushes.");
  Heading.rect = Rect(Vec2(-D.w + 0.05f, D.h - 0.2f), Vec2(D.w - 0.05f, D.h - 0.05f));
  *GUI.desktop += Heading;
  Flt y = D.h - 0.3f;
  for (DemoButton &d : Buttons) {
    Button &b = d.button;
    b.create(d.caption);
    b.mode = d.mode;
    b.rect = Rect(Vec2(-0.3f, y - 0.12f), Vec2(0.3f, y));
    b.funcSet(Pushed, &b);
    *GUI.desktop += b;
    y -= 0.18f;
  }
  return true;
}

void Shut() {
  for (DemoButton &d : Buttons) d.button.del();
  Heading.del();
}

State StateMain = {Draw, Update, nullptr, nullptr};
