// A program on the engine's entry point with application flag APP_VR: the VR front-end starts
// with the input devices and, run with XN_VR=sim, connects to the simulated headset. It draws a
// small lit scene (a grey ground and a white block under the sky) in stereo, with the headset's
// field of view, through the stereo output and the headset's lens distortion into its window.
// Once a few frames are on the screen it saves its window as OUT/vr.png and writes "saved vr"
// (and "headset 1" or "headset 0") on standard output; then it runs until Escape, which ends it
// with status 0. A picture that cannot be read or saved ends it with status 1, the reason on
// standard error.
//
//   xn_vr_program pak=ENGINE_PAK out=FOLDER
#include <cstdio>
#include <cstdlib>

#include "WindowPictures.h"
#include "application/Application.h"
#include "application/State.h"
#include "geometry/Box.h"
#include "gl/GlDisplay.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "input/KeyCodes.h"
#include "input/Keyboard.h"
#include "math/Matrix.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "renderer/Light.h"

using namespace XN;

namespace {
GlDisplay VrGlDisplay;
Str OutDir;
Material Grey, White;
Mesh Ground, Block;
constexpr Int SaveAfterFrames = 4;  // the distortion meshes built and the pictures settled
Int Drawn = 0;

void Scene() {
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  if (Renderer.modeGet() != RM_PREPARE) return;
  Ground.draw(identity);
  Block.draw(identity);
  LightDir(Vec(-0.5f, -0.8f, 0.35f), Vec(1, 1, 1)).add(false);
}

Bool Update() {
  if (Keyboard.bp(KEY_ESCAPE)) return false;
  if (Drawn != SaveAfterFrames) return true;
  std::printf("headset %d\n", VR.connected() ? 1 : 0);
  if (!SaveWindowPicture(OutDir + u"/vr.png", "xn_vr_program", "vr")) std::_Exit(1);
  Drawn++;
  return true;
}

void Draw() {
  Camera cam;
  cam.setFromAt(Vec(0, 1.6f, -3), Vec(-0.4f, 0.5f, 0.7f)).set();
  D.viewFovXY(VR.fov());
  Renderer.type(RT_DEFERRED);
  Renderer(Scene);
  if (Drawn < SaveAfterFrames) Drawn++;
}

void MeshOf(Mesh &mesh, Material &material, const Vec4 &color) {
  material.color = color;
  material.validate();
  mesh.parts[0].setRender();
  mesh.parts[0].setMaterial(MaterialPtr(&material));
}
}  // namespace

void InitPre() {
  D.use(&VrGlDisplay);
  App.name(u"xn_vr_program");
  App.flag |= APP_WORK_IN_BACKGROUND | AppFlagBit(APP_VR);
  D.resW = 432;  // the simulated headset's 2160 x 1200 shape, a fifth of its size
  D.resH = 240;
  OutDir = PakAndOutArguments("xn_vr_program");
}

bool Init() {
  D.sync = false;
  D.stereo(true);
  const UInt flags = VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0;
  Ground.New().base.create(Box(Vec(-6, -0.2f, -2), Vec(6, 0, 12)), flags, -1);
  Block.New().base.create(Box(Vec(-1, 0, 0.2f), Vec(0, 1, 1.2f)), flags, -1);
  MeshOf(Ground, Grey, Vec4(0.5f, 0.5f, 0.5f, 1));
  MeshOf(Block, White, Vec4(1, 1, 1, 1));
  return true;
}

void Shut() {
  for (Mesh *m : {&Ground, &Block}) m->del();
  for (Material *m : {&Grey, &White}) m->del();
}

State StateMain = {Draw, Update, nullptr, nullptr};
