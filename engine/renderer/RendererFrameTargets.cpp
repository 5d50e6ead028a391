// The targets the application's frame draws into (RendererCalls' steps around the state's
// draw). A stereo frame draws the state into a pair of its own, as the screen itself receives
// the eyes' picture (through the headset's lenses) only in the stereo output.
#include "graphics/Display.h"
#include "graphics/Renderer.h"

namespace XN {
void RendererCalls::setTargets(Bool stereo) {
  RendererClass &r = Renderer;
  if (!stereo) return r.set(&r.mainColor, nullptr, nullptr, nullptr, &r.mainDepth, false);
  VecI2 size = D.resW > 0 && D.resH > 0 ? VecI2(D.resW, D.resH) : D.resolution();
  r.output[0].get(size.x, size.y, RT_RGBA, 1);
  r.output[1].clear();
  r.mainDepthRef.clear();
  r.output[1].getDS(size.x, size.y, 1);
  r.mainColorRef = r.output[0];
  r.mainDepthRef = r.output[1];
}

void RendererCalls::bindTargets() {
  RendererClass &r = Renderer;
  r.set(r.outputColor(), nullptr, nullptr, nullptr, r.outputDepth(), false);
}

void RendererCalls::stereoOutput() { Renderer.stereoOutput(); }

void RendererCalls::releaseTargets() {
  RendererClass &r = Renderer;
  r.rtRelease();
  if (!r.output[0] && !r.output[1]) return;
  r.output[0].clear();
  r.output[1].clear();
  r.mainColorRef.clear();
  r.mainDepthRef.clear();
  r.set(&r.mainColor, nullptr, nullptr, nullptr, &r.mainDepth, false);
}
}  // namespace XN
