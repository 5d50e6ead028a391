// The tutorial program's hooks (Tutorial::Main) on the engine's entry point and a real window,
// the camera held still 30 units above the ground looking just below the horizon and the texts
// left out, for the anti-aliasing and bloom views its X11 test compares. Once the terrain is on
// screen, no area waits for its finishing workers and two reads of the window 10 frames apart
// agree (the areas are built and shown), the window is read from the X server's screen for each of these display settings and saved as
// OUT/tutorial-NAME.png: "plain" (the display's defaults: bloom on, no anti-aliasing), "fxaa",
// "mlaa", "smaa" (anti-aliasing modes 1 to 3), "no-bloom" (the defaults without bloom),
// "plain-again" (the defaults once more: the world stood still meanwhile), then one look of sky,
// fog, ambient light, sun and bloom (EnvLook): "env-file" through an environment file the program
// saves as OUT/tutorial.env (the current settings with the look's values) and loads through the
// "Environment" cache to set it, and "env-hand" with the same values set by hand on the
// display, sky, fog and sun. Then the program ends.
//
//   xn_tutorial_views out=FOLDER   (beside "Bin/Engine.pak" and "Data/", as kelvor_tutorial)
//
// Each saved picture is written on standard output as "saved NAME"; a picture that cannot be
// read or saved ends the program, its name and the reason on standard error (exit status 1).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TerrainWorld.h"
#include "TutorialProgram.h"
#include "WindowPictures.h"
#include "application/Application.h"
#include "gl/GlDisplay.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "renderer/Environment.h"
#include "renderer/EnvironmentPtr.h"
#include "renderer/Fog.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "string/Str8.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
GlDisplay ViewsGlDisplay;
Str OutDir;

enum VIEW_LOOK : Byte { LOOK_KEPT, LOOK_FILE, LOOK_HAND };
struct View {
  const char *name;
  Int antiAlias;
  Byte glow;
  VIEW_LOOK look;
};
constexpr View Views[] = {{"plain", 0, 1, LOOK_KEPT},       {"fxaa", 1, 1, LOOK_KEPT},     {"mlaa", 2, 1, LOOK_KEPT},
                          {"smaa", 3, 1, LOOK_KEPT},        {"no-bloom", 0, 0, LOOK_KEPT}, {"plain-again", 0, 1, LOOK_KEPT},
                          {"env-file", 0, 1, LOOK_FILE}, {"env-hand", 0, 1, LOOK_HAND}};
constexpr Int ViewCount = Int(std::size(Views));
constexpr Int SettleFrames = 10, ViewFrames = 3;

Int Shown = -1;      // the view whose picture comes next; -1 while the areas are being built
Int Frames = 0;      // frames drawn since the last read
Image Last;          // the previous read while the areas are being built
Bool Failed = false;  // a picture was not read or saved

// The look of the environment views: an evening sky, a light brown fog, a warm ambient light, a
// low sun with a warm light, stronger bloom.
struct EnvLook {
  Vec ambient{0.3f, 0.25f, 0.2f};
  Vec4 horizon{0.9f, 0.55f, 0.3f, 1}, sky{0.3f, 0.2f, 0.45f, 1};
  Flt fogDensity = 0.004f;
  Vec fogColor{0.6f, 0.5f, 0.4f};
  Vec sunPos{0.6f, 0.28f, 0.74833147f};  // a unit direction
  Vec sunLight{0.5f, 0.35f, 0.2f};
  Flt bloomScale = 0.9f, bloomCut = 0.25f;
};
constexpr EnvLook Look;

void LookByHand() {
  D.ambColor(Look.ambient);
  Sky.horizonColor(Look.horizon).skyColor(Look.sky);
  Fog.draw = true;
  Fog.density = Look.fogDensity;
  Fog.color = Look.fogColor;
  Sun.pos = Look.sunPos;
  Sun.lightColor = Look.sunLight;
  D.bloomScale(Look.bloomScale);
  D.bloomCut(Look.bloomCut);
}

// The current settings with the look's values saved as OUT/tutorial.env, loaded through the cache
// and set.
Bool LookFromFile() {
  Environment e;
  e.get();
  e.ambient.on = true;
  e.ambient.color = Look.ambient;
  e.sky.horizonColor = Look.horizon;
  e.sky.skyColor = Look.sky;
  e.fog.draw = true;
  e.fog.density = Look.fogDensity;
  e.fog.color = Look.fogColor;
  e.sun.pos = Look.sunPos;
  e.sun.lightColor = Look.sunLight;
  e.bloom.scale = Look.bloomScale;
  e.bloom.cut = Look.bloomCut;
  const Str name = OutDir + u"/tutorial.env";
  if (!e.save(name)) {
    std::fprintf(stderr, "xn_tutorial_views: the environment file was not saved\n");
    return false;
  }
  EnvironmentPtr saved;
  if (!saved.get(name)) {
    std::fprintf(stderr, "xn_tutorial_views: the environment file was not loaded\n");
    return false;
  }
  saved->set();
  return true;
}

void Apply(const View &view) {
  D.antiAlias(view.antiAlias);
  D.glowAllow = view.glow;
  if (view.look == LOOK_HAND) LookByHand();
  if (view.look == LOOK_FILE && !LookFromFile()) Failed = true;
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

// The areas are built and shown when none is queued or being finished (the workers finish
// areas over many frames on a busy machine: two equal reads alone could come between two
// finished areas) and the window stays the same over SettleFrames frames.
Bool Settled() {
  if (Terrain.dirty || Terrain.finishing.elms()) return false;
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
  return !Failed;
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
