// A fading window next to the same window drawn steady, at 1280 x 720 on llvmpipe: a 0.9 x 0.9
// window (a panel with a border and a shadow) holding 24 buttons (a 64 x 64 panel image each)
// drawn into the renderer's main colour with the main shader. Fading, the window draws through
// a temporary render target, cleared over what it covers, then back into the main colour with
// its alpha, zoomed about its centre; steady, it draws straight there.
//
// WindowFadePaired draws one frame of each in every iteration, alternating which goes first, so
// a change of the machine's load favours neither: ms_fade and ms_steady are their mean wall times
// per frame, fade_vs_steady their ratio (read the median of the repetitions; the goal is within
// 2). Each frame is finished on the device.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GlDisplayBench.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Button.h"
#include "gui/GuiSkin.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/Window.h"
#include "math/ColorConstants.h"

using namespace XN;

namespace {
constexpr Int WfW = 1280, WfH = 720, WfButtons = 24;

struct FadeScene {
  XNBench::GlDisplayBench display;
  GuiSkin skin;
  Panel frame;
  PanelImage picture;
  Window window;
  Button buttons[WfButtons];
  Bool ready = false;

  FadeScene() {
    if (!display.create(WfW, WfH, 100, 256)) return;
    if (!picture.createTry(64, 64, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1) || !picture.lock(LOCK_WRITE)) return;
    for (Int y = 0; y < 64; y++)
      for (Int x = 0; x < 64; x++) picture.setColor(x, y, Color(Byte(x * 4), Byte(y * 4), 128, 230));
    picture.unlock();
    frame.center_color = Color(60, 70, 90, 240);
    frame.border_color = Color(200, 200, 220, 255);
    frame.border_size = 0.01f;
    skin.window.normal = &frame;
    skin.button.normal = &picture;
    window.create(u"fading");
    window.skinSet(&skin);
    window.rectSet(Rect(Vec2(-0.45f, -0.45f), Vec2(0.45f, 0.45f)));
    for (Int i = 0; i < WfButtons; i++) {
      Button &b = buttons[i];
      b.create(Str());
      b.skin = &skin;
      const Vec2 at(0.02f + (i % 4) * 0.21f, -0.02f - (i / 4) * 0.14f);
      b.rect = Rect(Vec2(at.x, at.y - 0.12f), Vec2(at.x + 0.19f, at.y));
      window += b;
    }
    ready = true;
  }
  ~FadeScene() {
    window.del();
    skin.window.normal.clear();
    skin.button.normal.clear();
  }
};

void WindowFrame(FadeScene &s, Flt fade) {
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
  D.clearCol(TRANSPARENT);
  D.alpha(ALPHA_BLEND);
  s.window.fade = fade;
  s.window.draw_alpha = fade;
  GuiPC gpc;
  gpc.visible = gpc.enabled = true;
  gpc.clip = gpc.client_rect = Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h));
  s.window.draw(gpc);
  Gl->Finish();
}

Dbl Timed(FadeScene &s, Flt fade) {
  const auto start = std::chrono::steady_clock::now();
  WindowFrame(s, fade);
  return std::chrono::duration<Dbl, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void WindowFadePaired(benchmark::State &state) {
  static FadeScene s;
  if (!s.ready) return state.SkipWithError("no GL context or display");
  WindowFrame(s, 0.5f);
  WindowFrame(s, 1);
  Dbl fading = 0, steady = 0;
  Int n = 0;
  for (auto _ : state) {
    if (n & 1) {
      steady += Timed(s, 1);
      fading += Timed(s, 0.5f);
    } else {
      fading += Timed(s, 0.5f);
      steady += Timed(s, 1);
    }
    n++;
  }
  state.counters["ms_fade"] = fading / n;
  state.counters["ms_steady"] = steady / n;
  state.counters["fade_vs_steady"] = fading / steady;
}
BENCHMARK(WindowFadePaired)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1);
}  // namespace
