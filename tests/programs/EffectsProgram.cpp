// A program on the engine's entry point that shows the screen-space effect passes and the screen
// effects on a real window: a small lit scene (a grey ground, a white block, a fur ball and one
// directional light, on black) drawn by a deferred frame into the main window's back buffer,
// one effect a frame. The passes (bloom, eye adaptation, motion blur with a camera moving
// sideways, depth of field focused on the near block, ambient occlusion) run inside the frame
// on its colour, depth and velocity; the screen effects run over the finished frame. Once a
// frame is on the screen, the program reads its window from the X server's screen and saves it
// as OUT/effects-NAME.png ("plain" is the frame without any effect). Eye adaptation runs for a
// few frames, so that the luminance has adapted to the scene, and its last frame is saved.
//
//   xn_effects_program pak=ENGINE_PAK out=FOLDER
//
// Before the first frame the window pixels of a few places in the scene are written on standard
// output as "at NAME X Y" (block: the middle of the block's front face; ball: the fur ball's
// centre; foot: the block's front face just above the ground; ground: the ground at the foot of
// that face; open: the ground well in front of it). Each saved picture is written on standard
// output as "saved NAME"; a picture that cannot be read or saved ends the program, its name and
// the reason on standard error (exit status 1).
#include <SDL2/SDL_timer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "WindowPictures.h"
#include "application/Application.h"
#include "application/State.h"
#include "application/SysWindow.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "gl/GlDisplay.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "image/Image.h"
#include "math/Matrix.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "renderer/ColorMatrix.h"
#include "renderer/Light.h"
#include "renderer/RippleFx.h"
#include "renderer/ScreenDistort.h"
#include "renderer/ScreenEffectTarget.h"
#include "renderer/Sky.h"
#include "shader/MainShader.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
GlDisplay EffectsGlDisplay;
Str OutDir;
Material Grey, White, Fur;
Mesh Ground, Block, FurBall;

enum EFFECT {
  FX_PLAIN,
  FX_BLOOM,
  FX_EYE_ADAPT,
  FX_MOTION_BLUR,
  FX_DEPTH_OF_FIELD,
  FX_AMBIENT_OCCLUSION,
  FX_MONOCHROME,
  FX_BGR,
  FX_HUE,
  FX_HUE_BRIGHTNESS,
  FX_HSB,
  FX_RADIAL_BLUR,
  FX_WAVE,
  FX_RIPPLE,
  FX_TITLES,
  FX_FADE,
  FX_NUM
};
// The pictures' names and the frames each effect runs for.
const char *const EffectNames[FX_NUM] = {"plain", "bloom", "eye-adaptation", "motion-blur", "depth-of-field", "ambient-occlusion",
                                         "monochrome", "bgr", "hue", "hue-brightness", "hsb", "radial-blur", "wave", "ripple",
                                         "titles", "fade"};
constexpr Int EyeAdaptFrames = 6;

// The effect of every frame, in order.
std::vector<Int> Schedule() {
  std::vector<Int> frames;
  for (Int e = 0; e < FX_NUM; e++)
    for (Int i = e == FX_EYE_ADAPT ? EyeAdaptFrames : 1; i > 0; i--) frames.push_back(e);
  return frames;
}
const std::vector<Int> Frames = Schedule();
Int Drawn = 0;        // frames drawn so far
Bool Failed = false;  // a picture was not saved

Int Current() { return Frames[size_t(Drawn)]; }

// The pass of the current effect on the frame's colour, in the behind stage (the last one with
// the frame's depth and velocity): drawn into a new target that becomes the frame's colour.
void FramePass() {
  RendererClass &r = Renderer;
  const Int e = Current();
  if (e < FX_BLOOM || e > FX_DEPTH_OF_FIELD || !r.color) return;
  ImageRT &src = *r.color;
  ImageRTPtr out;
  out.get(src.size().x, src.size().y, RT_RGBA, 1);
  D.samplerLinearClamp();
  switch (e) {
    case FX_BLOOM: r.bloom(&src, out.data(), false); break;
    case FX_EYE_ADAPT: r.eyeAdapt(&src, out.data()); break;
    case FX_MOTION_BLUR: r.motionBlur(&src, out.data(), false); break;
    case FX_DEPTH_OF_FIELD: r.depthOfField(&src, out.data(), false); break;
  }
  r.color = out;
  // The behind stage's targets and sampling again for the rest of the stage.
  r.set(r.color.data(), nullptr, nullptr, nullptr, r.depth.data(), true);
  D.samplerDefault();
}

void Scene() {
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  switch (Renderer.modeGet()) {
    case RM_PREPARE:
      Ground.draw(identity);
      Block.draw(identity);
      FurBall.draw(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(1.4f, 0.7f, 2.5f)));
      LightDir(Vec(-0.5f, -0.8f, 0.35f), Vec(1, 1, 1)).add(false);
      break;
    case RM_BEHIND: FramePass(); break;
    default: break;
  }
}

// The settings of the current effect's frame (the passes' switches are off otherwise).
void FrameSettings() {
  const Int e = Current();
  D.ambientMode(e == FX_AMBIENT_OCCLUSION ? 4 : 0);
  Camera cam;
  cam.setFromAt(Vec(0, 2.2f, -3.2f), Vec(0, 0.4f, 0.8f)).set();
  ActiveCamera.vel = e == FX_MOTION_BLUR ? Vec(4, 0, 0) : Vec(0, 0, 0);
}

// The current effect's screen effect over the finished frame in the back buffer.
void ScreenEffect() {
  // The back buffer's alpha is not the picture's: every effect replaces what it covers.
  D.alpha(ALPHA_NONE);
  switch (Current()) {
    case FX_MONOCHROME: ColorMatrix().setMonochrome().draw(1); break;
    case FX_BGR: ColorMatrix().setBGR().draw(1); break;
    case FX_HUE: ColorMatrix().setHue(1.0f / 3).draw(1); break;
    case FX_HUE_BRIGHTNESS: ColTransHB(0, 0.5f, 1); break;
    case FX_HSB: ColTransHSB(0, 0, 1, 1); break;
    case FX_RADIAL_BLUR: RadialBlur(0.5f, 1, Vec2(0, 0)); break;
    case FX_WAVE: Wave(0, 0.5f); break;
    case FX_RIPPLE: {
      ImageRTPtr frame = Renderer.captureScreen();
      RippleFx ripple;
      ripple.step = 0.02f;
      ripple.draw(*frame);
      break;
    }
    case FX_TITLES: {
      // The frame made opaque (its alpha is the back buffer's), blended over white, so that the
      // rows the titles fade out show white.
      ImageRTPtr frame = Renderer.captureScreen();
      Renderer.set(frame.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.colorWrite(8, 0);
      ShaderDrawColor(Vec4(0, 0, 0, 1));
      D.colorWrite(0x0F, 0);
      Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
      D.clearCol(Color(255, 255, 255, 255));
      D.alpha(ALPHA_BLEND);
      TitlesFx().draw(*frame);
      break;
    }
    case FX_FADE: {
      ImageRTPtr frame = Renderer.captureScreen(), blue;
      blue.get(frame->size().x, frame->size().y, RT_RGBA, 1);
      blue->clearHw(Vec4(0, 0, 1, 1), true);
      Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
      FadeDraw(*frame, 0.5f, blue.data());
      break;
    }
    default: break;
  }
  D.alpha(ALPHA_BLEND);
}

// The window saved as OUT/effects-NAME.png; false with the reason on standard error.
Bool SaveWindow(const char *name) { return SaveWindowPicture(OutDir + u"/effects-" + FromUTF8(name) + u".png", "xn_effects_program", name); }

void MeshOf(Mesh &mesh, Material &material, const Vec4 &color, Bool fur) {
  material.color = color;
  if (fur) material.technique = MT_FUR;
  material.validate();
  mesh.parts[0].setRender();
  mesh.parts[0].setMaterial(MaterialPtr(&material));
}

Bool Update() {
  // The last frame of an effect is on the screen: its picture.
  if (Drawn > 0 && (size_t(Drawn) == Frames.size() || Frames[size_t(Drawn)] != Frames[size_t(Drawn) - 1]))
    Failed = !SaveWindow(EffectNames[Frames[size_t(Drawn) - 1]]);
  return !Failed && size_t(Drawn) < Frames.size();
}

// The window pixel of a place in the scene, written as "at NAME X Y".
void PrintAt(const char *name, const Vec &pos) {
  Vec2 s;
  if (!WorldToScreen(pos, s)) s = Vec2(-D.w * 2, D.h * 2);  // off the window
  std::printf("at %s %d %d\n", name, Int(std::floor((s.x + D.w) / (2 * D.w) * D.windowW)),
              Int(std::floor((D.h - s.y) / (2 * D.h) * D.windowH)));
}

void Draw() {
  FrameSettings();
  if (!Drawn) {
    PrintAt("block", Vec(-1, 0.5f, 0.2f));
    PrintAt("ball", Vec(1.4f, 0.7f, 2.5f));
    PrintAt("foot", Vec(-1, 0.1f, 0.2f));
    PrintAt("ground", Vec(-1, 0, 0.05f));
    PrintAt("open", Vec(-1, 0, -1.2f));
  }
  Renderer.type(RT_DEFERRED);
  Renderer(Scene);
  ScreenEffect();
  Drawn++;
}
}  // namespace

void InitPre() {
  D.use(&EffectsGlDisplay);
  App.name(u"xn_effects_program");
  App.flag |= APP_WORK_IN_BACKGROUND;
  D.resW = 160;
  D.resH = 120;
  OutDir = PakAndOutArguments("xn_effects_program");
  Sky.hide();
}

bool Init() {
  D.sync = false;
  D.shadowMode(0);
  D.ambColor(0.3f);
  D.eyeAdaptSpeed(1e6f);  // the luminance all but adapted in a few frames
  D.hdrExposure(0.2f);     // a low exposure level: the adapted frame clearly darker
  D.ambRange(Vec2(0.6f, 0.6f));  // a crease wide enough to see at this size
  // The passes are drawn by hand in the behind stage: the frame's own post process runs none of
  // them (depth of field off, no bloom or glow).
  D.glowAllow = 0;
  D.dofZ(3.9f);  // the block's distance
  D.dofRange(2);
  const UInt flags = VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0;
  Ground.New().base.create(Box(Vec(-6, -0.2f, -2), Vec(6, 0, 12)), flags, -1);
  Block.New().base.create(Box(Vec(-1.5f, 0, 0.2f), Vec(-0.5f, 1, 1.2f)), flags, -1);
  FurBall.New().base.createSphere(Ball(0.7f, Vec(0, 0, 0)), flags, 24, 12);
  MeshOf(Ground, Grey, Vec4(0.5f, 0.5f, 0.5f, 1), false);
  MeshOf(Block, White, Vec4(1, 1, 1, 1), false);
  MeshOf(FurBall, Fur, Vec4(0.9f, 0.6f, 0.3f, 1), true);
  return true;
}

void Shut() {
  for (Mesh *m : {&Ground, &Block, &FurBall}) m->del();
  for (Material *m : {&Grey, &White, &Fur}) m->del();
  if (Failed) std::_Exit(1);  // the reason is on standard error
}

State StateMain = {Draw, Update, nullptr, nullptr};
