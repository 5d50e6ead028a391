#pragma once
// The tutorial program kelvor_tutorial: its start-up hooks (InitPre, Init), its state record
// (Update, Draw), the render callback its Draw hands to the renderer (Render) and its shut-down
// hook (Shut). It loads the module file "Data/Modules/Test.modules", lists its modules' names
// and, with ShowWorld, streams the terrain world around a free-flying camera: the camera's
// target moves with W, A, S, D (Left Shift doubles the speed), Space and Left Control; the
// wheel zooms and the right mouse button turns; 1 toggles the physics shapes, 2 the wireframe;
// Escape quits.
//
// ShowWorld and HeightmapWorld are the program's constants. Program<SHOW_WORLD,
// HEIGHTMAP_WORLD> holds the hooks for one choice of them; the program runs Main, tests may run
// the others. The world is the heightmap world (TerrainWorld.h, the global Terrain), or with
// HeightmapWorld false the volume world (VolumeWorld.h, the global Volume).
//
// Failure: InitPre stops the program when "Bin/Engine.pak" is missing (the archive set) and Init
// when physics cannot be made; a missing or damaged module file leaves the module list empty
// (a damaged one with a line in the log) and the world builds its areas from whatever "Test1"
// gives (flat terrain without it).
// Main thread only (the world's own workers aside).
#include "application/State.h"
#include "services/AppFlags.h"
#include "base/Types.h"
#include "input/KeyCodes.h"
#include "math/Color.h"
#include "memory/Memc.h"
#include "string/Str.h"

namespace Tutorial {
// true: the terrain world is made, updated, rendered and shut; false: Draw lists the modules.
inline constexpr XN::Bool ShowWorld = true;
// true: the world is the heightmap world; false: the volume world.
inline constexpr XN::Bool HeightmapWorld = true;

// The keys (input/KeyCodes.h): Escape ends the program, 1 toggles the physics shapes, 2 the
// wireframe; W, A, S, D move the camera's target, Space and left Control raise and lower it,
// left Shift doubles the speed.

// The application flags: leak report at exit, frames while inactive, maximise and minimise boxes.
inline constexpr XN::UInt AppFlags = XN::APP_MEMORY_LEAKS | XN::APP_WORK_IN_BACKGROUND | XN::APP_MAXIMIZABLE | XN::APP_MINIMIZABLE;
// The screen's colour when no world is shown.
inline constexpr XN::Color BackgroundColor{0, 0, 0, 255};

// The names of the loaded file's modules, filled by Init.
extern XN::Memc<XN::Str> ModuleNames;
// The physics shapes are drawn every frame; toggled by KEY_1.
extern XN::Bool PhysicsDebugDraw;
// The world has drawn an area: the first frame that does logs TerrainShownText, which tells
// (people, and the scripted run waiting to fly) that the terrain is on screen.
extern XN::Bool TerrainShown;

// "FPS: " and the frames per second truncated to an integer.
XN::Str FpsText(XN::Flt fps);
// "Terrain on screen: " areas " areas, " the seconds since start to one decimal " s after start".
XN::Str TerrainShownText(XN::Int areas, XN::Dbl seconds);

template <XN::Bool SHOW_WORLD, XN::Bool HEIGHTMAP_WORLD> struct Program {
  // The application's name "kelvor_tutorial", the archive "Bin/Engine.pak", AppFlags, the view
  // range 400, the camera 10 units from its target (0, -100, 0), the atmospheric sky.
  static void InitPre();
  // After the display: the previous log file deleted, vertical sync off, physics made, the
  // module file loaded and its names listed, three warm-up generations from "Test1", the world
  // made and one frame drawn and presented with Draw (the sky, "FPS: 0" and the area counts at
  // 0: what the window shows while the first update builds the areas). Always true.
  static XN::Bool Init();
  // The world updated at the camera target's ground position; false when Escape was pushed
  // (nothing else changes then); else the camera by the mouse and the keys, over the frame's
  // delta.
  static XN::Bool Update();
  // The frame through the renderer with Render (the first one with areas logs
  // TerrainShownText), the toggles of KEY_1 and KEY_2, the physics shapes while
  // PhysicsDebugDraw, and FpsText at (0, 0.9); without the world: the screen cleared to
  // BackgroundColor and "Module Name: " with each name from (0, 0.8) down by 0.1.
  static void Draw();
  // In every render mode the world's render; in the prepare mode also the directional light
  // along the view with the colour (1, 1, 1) minus the ambient colour, casting shadows.
  static void Render();
  // The world shut down and its textures released (they live on the display, which is
  // deleted after Shut).
  static void Shut();

  static constexpr XN::State StateRecord{Draw, Update, nullptr, nullptr};
};

// What the program runs.
using Main = Program<ShowWorld, HeightmapWorld>;
}  // namespace Tutorial
