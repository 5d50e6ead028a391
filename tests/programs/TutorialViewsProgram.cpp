// The tutorial program's hooks (Tutorial::Main) on the engine's entry point and a real window,
// the camera held still 30 units above the ground looking just below the horizon and the texts
// left out, for the anti-aliasing and bloom views its X11 test compares. Once the terrain is on
// screen and two reads of the window 10 frames apart agree (the areas are built), the window is
// read from the X server's screen for each of these display settings and saved as
// OUT/tutorial-NAME.png: "plain" (the display's defaults: bloom on, no anti-aliasing), "fxaa",
// "mlaa", "smaa" (anti-aliasing modes 1 to 3), "no-bloom" (the defaults without bloom) and
// "plain-again" (the defaults once more: the world stood still meanwhile). Then the program ends.
//
//   xn_tutorial_views out=FOLDER   (beside "Bin/Engine.pak" and "Data/", as kelvor_tutorial)
//
// Each saved picture is written on standard output as "saved NAME"; a picture that cannot be
// read or saved ends the program, its name and the reason on standard error (exit status 1).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TutorialProgram.h"
#include "WindowPictures.h"
#include "application/Application.h"
#include "gl/GlDisplay.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "string/Str8.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
GlDisplay ViewsGlDisplay;
Str OutDir;

struct View {
  const char *name;
  Int antiAlias;
  Byte glow;
};
constexpr View Views[] = {{"plain", 0, 1}, {"fxaa", 1, 1}, {"mlaa", 2, 1}, {"smaa", 3, 1}, {"no-bloom", 0, 0}, {"plain-again", 0, 1}};
constexpr Int ViewCount = Int(std::size(Views));
constexpr Int SettleFrames = 10, ViewFrames = 3;

Int Shown = -1;      // the view whose picture comes next; -1 while the areas are being built
Int Frames = 0;      // frames drawn since the last read
Image Last;          // the previous read while the areas are being built
Bool Failed = false;  // a picture was not read or saved

void Apply(const View &view) {
  D.antiAlias(view.antiAlias);
  D.glowAllow = view.glow;
}

Bool SameImage(Image &a, Image &b) {
  if (a.size().x != b.size().x || a.size().y != b.size().y || !a.lockRead()) return false;
  if (!b.lockRead()) return a.unlockRead(), false;
  Bool same = true;
  for (Int y = 0; same && y < a.size().y; y++)
    for (Int x = 0; same && x < a.size().x; x++) same = a.color(x, y) == b.color(x, y);
  a.unlockRead(), b.unlockRead();
  return same;
}

// The areas are built when the window stays the same over SettleFrames frames.
Bool Settled() {
  Image now;
  if (!ReadWindow(now)) {
    std::fprintf(stderr, "xn_tutorial_views: the window was not read\n");
    Failed = true;
    return false;
  }
  const Bool same = SameImage(now, Last);
  Swap(now, Last);
  return same;
}

Bool Update() {
  if (!Tutorial::Main::Update()) return false;
  if (!Tutorial::TerrainShown || ++Frames < (Shown < 0 ? SettleFrames : ViewFrames)) return true;
  Frames = 0;
  if (Shown < 0) {
    if (Settled()) Apply(Views[Shown = 0]);
    return !Failed;
  }
  const View &view = Views[Shown];
  if (!SaveWindowPicture(OutDir + u"/tutorial-" + FromUTF8(view.name) + u".png", "xn_tutorial_views", view.name)) {
    Failed = true;
    return false;
  }
  if (++Shown == ViewCount) return false;
  Apply(Views[Shown]);
  return true;
}
}  // namespace

void InitPre() {
  D.use(&ViewsGlDisplay);
  Tutorial::Main::InitPre();
  App.flag &= ~APP_MEMORY_LEAKS;  // no report box at the end of an unattended run
  D.resW = 320;
  D.resH = 240;
  const Str8 command = UTF8(App.cmd_line);
  const std::string words = command.length() ? std::string(command) : std::string();
  if (words.rfind("out=", 0) == 0) OutDir = FromUTF8(words.substr(4).c_str());
  if (!OutDir.length()) {
    std::fprintf(stderr, "usage: xn_tutorial_views out=FOLDER\n");
    std::exit(2);
  }
}

bool Init() {
  if (!Tutorial::Main::Init()) return false;
  GUI.skin = nullptr;  // no texts: the FPS changes every frame
  ActiveCamera.at = Vec(0, 30, 0);
  ActiveCamera.pitch = -0.1f;
  return true;
}

void Shut() {
  Tutorial::Main::Shut();
  if (Failed) std::_Exit(1);  // the reason is on standard error
}

State StateMain = {Tutorial::Main::Draw, Update, nullptr, nullptr};
