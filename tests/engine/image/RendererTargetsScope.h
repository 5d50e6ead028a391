#pragma once
// The renderer's target record and the display's view and screen size as a test leaves them:
// at the end every renderer target is deleted (rtDel: the pool too), the candidate lists and
// shadow settings are the defaults, nothing is bound, the view covers the whole target and the
// screen spans -1..1 on both axes. Declare it after the image device's scope, so the
// main targets are deleted while the device is installed.
#include "graphics/Display.h"
#include "graphics/Renderer.h"

namespace XNTest {
struct RendererTargetsScope {
  RendererTargetsScope() { Reset(); }
  ~RendererTargetsScope() { Reset(); }
  static void Reset() {
    XN::Renderer.rtDel();
    XN::Renderer.rtCandidatesReset();
    XN::Renderer.shadowMapSize = 1024;
    XN::Renderer.cloudsShadowMapSize = 80;
    XN::Renderer.shadowMode = 1;
    XN::D.view.range = 100;
    XN::D.view.full = true;
    XN::D.viewRectScreen = XN::Rect({-1, -1}, {1, 1});
    XN::D.w = XN::D.h = 1;
    XN::D.viewport = XN::RectI({0, 0}, {0, 0});
    XN::D.targetSize = {0, 0};
  }
  // The references held to pool entries, summed.
  static XN::Int PoolUsers() {
    XN::Int users = 0;
    XN::Memx<XN::ImageRT> &pool = XN::Renderer.rtPool();
    for (XN::Int i = 0; i < pool.elms(); i++) users += pool[i].users;
    return users;
  }
};
}  // namespace XNTest
