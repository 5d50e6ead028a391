// Image::draw per call against the same textured quad put through the immediate drawing layer
// directly (image, vertex type, four vertices, end) with the same technique, side by side on
// llvmpipe; and requests of render targets from a warm pool, which must create none
// ("targets_created" counts pool entries made while timing). Items are calls, per second of
// processor time. Compare with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include "GlBenchScene.h"
#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "shader/ShaderTech.h"
#include "gl/GlDevice.h"

namespace {
using XNBench::Scene;
using namespace XN;

ShaderTech DrawBenchTech;
const Rect DrawBenchRect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.25f));

// The scene with D created over it, the layer drawing with DrawBenchTech, and a 300 x 200 picture
// in a texture; everything undone at the end.
struct DrawScene {
  Scene scene;
  Image picture;
  Bool ok = false;
  DrawScene() {
    if (!scene.create()) return;
    ImageDeviceUse(&scene.device);
    VtxIndTechFinder = [](CChar8 *) { return &DrawBenchTech; };
    D.create();
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
    Gl->UseProgram(scene.program.glName());
    ok = picture.createTry(300, 200, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1);
  }
  ~DrawScene() {
    if (!scene.context.created()) return;
    picture.del();
    D.del();
    VtxIndTechFinder = nullptr;
    ImageDeviceUse(nullptr);
  }
};

void ImageDrawCall(benchmark::State &state) {
  DrawScene s;
  if (!s.ok) return state.SkipWithError("no GL context");
  for (auto _ : state) s.picture.draw(DrawBenchRect);
  Gl->Finish();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ImageDrawCall);

void VtxIndQuadDirect(benchmark::State &state) {
  DrawScene s;
  if (!s.ok) return state.SkipWithError("no GL context");
  const Vec2 scale(s.picture.partialFraction().x, s.picture.partialFraction().y);
  const Rect &r = DrawBenchRect;
  for (auto _ : state) {
    VtxInd::image(&s.picture);
    VtxInd::setType(VTX_2D_TEX, VTX_STRIP);
    if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(4))) {
      v[0] = Vtx2DTex{Vec2(r.min.x, r.max.y), Vec2(0, 0)};
      v[1] = Vtx2DTex{r.max, Vec2(scale.x, 0)};
      v[2] = Vtx2DTex{r.min, Vec2(0, scale.y)};
      v[3] = Vtx2DTex{Vec2(r.max.x, r.min.y), scale};
    }
    VtxInd::end();
  }
  Gl->Finish();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(VtxIndQuadDirect);

// A frame's worth of requests (colour, depth, two blur targets) and their release.
void WarmTargetPool(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  ImageDeviceUse(&scene.device);
  Renderer.rtCandidatesReset();
  auto frame = [] {
    ImageRTPtr color, depth, blur[2];
    color.get(256, 128, RT_RGBA);
    depth.getDS(256, 128);
    blur[0].get(128, 64, RT_RGB);
    blur[1].get(128, 64, RT_RGB);
  };
  frame();  // warm
  Int before = Renderer.rtPool().elms();
  for (auto _ : state) frame();
  state.counters["targets_created"] = Dbl(Renderer.rtPool().elms() - before);
  state.SetItemsProcessed(state.iterations() * 4);
  Renderer.rtDel();
  ImageDeviceUse(nullptr);
}
BENCHMARK(WarmTargetPool);
}  // namespace
