#include "TutorialProgram.h"

#include "TerrainWorld.h"
#include "TutorialNoise.h"
#include "VolumeWorld.h"
#include "application/Application.h"
#include "services/Log.h"
#include "services/Time.h"
#include "file/PakSet.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Light.h"
#include "graphics/Renderer.h"
#include "renderer/Sky.h"
#include "gui/TextDraw.h"
#include "image/Image.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "math/Interpolation.h"
#include "physics/Physics.h"
#include "string/Concat.h"
#include "string/NumberText.h"

using namespace XN;

namespace Tutorial {
Memc<Str> ModuleNames;
Bool PhysicsDebugDraw = false;
Bool TerrainShown = false;

Str FpsText(Flt fps) { return Str(u"FPS: ") + Int(fps); }

Str TerrainShownText(Int areas, Dbl seconds) {
  return Str(u"Terrain on screen: ") + areas + u" areas, " + TextDbl(seconds, 1) + u" s after start";
}

namespace {
// The areas the world's render put on the frame being drawn.
Int FrameAreas = 0;

// The world HEIGHTMAP_WORLD selects.
template <Bool HEIGHTMAP_WORLD> auto &TutorialWorld() {
  if constexpr (HEIGHTMAP_WORLD)
    return Terrain;
  else
    return Volume;
}

// Generations from "Test1" into temporary software images whose content is not used: a volume,
// a height image and a colour image, so that the first areas do not pay for the noise's start.
void TutorialWarmUp() {
  Image image;
  image.create(64, 64, 64, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  NoiseGenerate3D(VecI(0, 0, 0), image, Str(u"Test1"), false);
  image.create(128, 128, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  NoiseGenerate2D(VecI2(0, 0), image, Str(u"Test1"));
  image.create(128, 128, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  NoiseGenerateColor(VecI2(0, 0), image, Str(u"Test1"));
}
}  // namespace

template <Bool SHOW_WORLD, Bool HEIGHTMAP_WORLD> void Program<SHOW_WORLD, HEIGHTMAP_WORLD>::InitPre() {
  App.name(u"kelvor_tutorial");
  Paks.add(u"Bin/Engine.pak", nullptr, true, 0);
  App.flag = AppFlags;
  D.viewRange(400);
  ActiveCamera.dist = 10;
  ActiveCamera.at = Vec(0, -100, 0);
  Sky.clear();
}

template <Bool SHOW_WORLD, Bool HEIGHTMAP_WORLD> Bool Program<SHOW_WORLD, HEIGHTMAP_WORLD>::Init() {
  LogFileDelete();
  D.sync = false;
  Physics.create(u"Bin/", PHYS_CREATE_SLIDING, 0);
  NoiseLoadModules(u"Data/Modules/Test.modules");
  ModuleNames = NoiseModuleNames();
  TutorialWarmUp();
  if constexpr (SHOW_WORLD) {
    TutorialWorld<HEIGHTMAP_WORLD>().init();
    // A first picture before the first update builds the areas (seconds on a busy machine): the
    // sky and the texts instead of a window that stays black until the terrain is in.
    DrawFrame(Draw);
  }
  return true;
}

template <Bool SHOW_WORLD, Bool HEIGHTMAP_WORLD> Bool Program<SHOW_WORLD, HEIGHTMAP_WORLD>::Update() {
  Camera &cam = ActiveCamera;
  if constexpr (SHOW_WORLD) TutorialWorld<HEIGHTMAP_WORLD>().update(Vec2(cam.at.x, cam.at.z));
  if (Keyboard.bp(KEY_ESCAPE)) return false;
  cam.transformByMouse(0.01f, 50, Camera::MOUSE_ZOOM | (Mouse.b(1) ? UInt(Camera::MOUSE_ROTATE) : 0u));
  const Flt dt = Flt(Time.delta);
  if (Keyboard.b(KEY_SPACE)) cam.at.y = Lerp(cam.at.y, cam.at.y + 10, dt);
  if (Keyboard.b(KEY_LEFT_CONTROL)) cam.at.y = Lerp(cam.at.y, cam.at.y - 10, dt);
  const Flt step = (Keyboard.b(KEY_LEFT_SHIFT) ? 100 : 50) * dt;
  const Vec side(cam.matrix.x.x, 0, cam.matrix.x.z), ahead = cam.matrix.z;
  if (Keyboard.b(KEY_A)) cam.at -= side * step;
  if (Keyboard.b(KEY_D)) cam.at += side * step;
  if (Keyboard.b(KEY_W)) cam.at += ahead * step;
  if (Keyboard.b(KEY_S)) cam.at -= ahead * step;
  return true;
}

template <Bool SHOW_WORLD, Bool HEIGHTMAP_WORLD> void Program<SHOW_WORLD, HEIGHTMAP_WORLD>::Draw() {
  if constexpr (SHOW_WORLD) {
    FrameAreas = 0;
    Renderer(Render);
    if (FrameAreas && !TerrainShown) {
      TerrainShown = true;
      LogLine(TerrainShownText(FrameAreas, Time.curTime()));
    }
    if (Keyboard.bp(KEY_1)) PhysicsDebugDraw = !PhysicsDebugDraw;
    if (PhysicsDebugDraw) Physics.drawDebug();
    if (Keyboard.bp(KEY_2)) Renderer.wire = !Renderer.wire;
    DrawText(0, 0.9f, static_cast<CChar *>(FpsText(Time.fps)));
  } else {
    D.clear(BackgroundColor);
    Flt y = 0.8f;
    for (Int i = 0; i < ModuleNames.elms(); i++) {
      DrawText(0, y, static_cast<CChar *>(Str(u"Module Name: ") + ModuleNames[i]));
      y = Flt(Dbl(y) - 0.1);
    }
  }
}

template <Bool SHOW_WORLD, Bool HEIGHTMAP_WORLD> void Program<SHOW_WORLD, HEIGHTMAP_WORLD>::Render() {
  if constexpr (SHOW_WORLD) FrameAreas += TutorialWorld<HEIGHTMAP_WORLD>().render();
  if (Renderer.modeGet() == RM_PREPARE) LightDir(ActiveCamera.matrix.z, Vec(1, 1, 1) - D.ambColor(), 0, 1, 0.5f).add(true);
}

template <Bool SHOW_WORLD, Bool HEIGHTMAP_WORLD> void Program<SHOW_WORLD, HEIGHTMAP_WORLD>::Shut() {
  if constexpr (SHOW_WORLD) {
    auto &world = TutorialWorld<HEIGHTMAP_WORLD>();
    world.shut();
    // The world's textures live on the display, which the application deletes next.
    for (Image *image : {&world.grass_image, &world.grass_normal_image, &world.dirt_image, &world.dirt_normal_image}) image->del();
  }
}

template struct Program<true, true>;
template struct Program<true, false>;
template struct Program<false, true>;
}  // namespace Tutorial
