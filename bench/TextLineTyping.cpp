// Typing 10,000 characters into a TextLine, one character a frame (its update and draw into the
// renderer's main colour at 1280 x 720 on llvmpipe, finished on the device), next to the same
// typing through TextEditKeyInput into a plain Str and one TextStyle::draw of that line a frame
// with the same sized style. Each iteration types one character on each side, alternating which
// goes first; after 10,000 both start empty again. ms_line and ms_plain are the mean wall times
// per frame, line_vs_plain their ratio (ms_line / ms_plain).
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchAsciiFont.h"
#include "GlDisplayBench.h"
#include "gl/GlCalls.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextLine.h"
#include "gui/TextStyle.h"
#include "input/Keyboard.h"
#include "input/TextEditKeys.h"
#include "math/ColorConstants.h"

using namespace XN;

namespace {
constexpr Int FrameW = 1280, FrameH = 720, Characters = 10000;

// The display, the benchmarks' ASCII font, a skin whose text line style uses it, the line across the screen holding
// the keyboard focus, and the plain side's text, edit record and style.
struct TypingScene {
  XNBench::GlDisplayBench display;
  Font font;
  TextStyle style, plain_style;
  GuiSkin skin;
  TextLine line;
  Str plain;
  TextEdit plain_edit;
  GuiPC gpc;
  Bool ready = false;

  TypingScene() {
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    if (!XNBench::MakeAsciiFont(font)) return;
    style.font = &font;
    skin.textline.text_style = &style;
    line.create();
    line.skin = &skin;
    line.rectSet(Rect(Vec2(-D.w + 0.05f, -0.05f), Vec2(D.w - 0.05f, 0.05f)));
    GUI.kb = &line;
    gpc.visible = gpc.enabled = true;
    gpc.clip = gpc.client_rect = Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h));
    plain_style = style;
    const Flt h = line.rect.max.y - line.rect.min.y - 0.01f;
    plain_style.size = Vec2(h, h);
    plain_style.alignment = Vec2(1, 0);
    ready = true;
  }
  ~TypingScene() {
    GUI.kb = nullptr;
    line.del();
    skin.textline.text_style.clear();
    style.font = plain_style.font = nullptr;
    if (display.context.created()) Gl->Finish();
    font.del();
  }
};

void BeginFrame(Char c) {
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
  D.clearCol(TRANSPARENT);
  Kb.curChar = c;
}

void LineFrame(TypingScene &s, Char c) {
  BeginFrame(c);
  s.line.update(s.gpc);
  s.line.draw(s.gpc);
  Gl->Finish();
}

void PlainFrame(TypingScene &s, Char c) {
  BeginFrame(c);
  TextEditKeyInput(s.plain, s.plain_edit);
  s.plain_style.draw(s.line.rect.min.x + 0.0075f, 0, s.plain);
  Gl->Finish();
}

void TextLineTypingPaired(benchmark::State &state) {
  TypingScene s;
  if (!s.ready) {
    state.SkipWithError("no GL display");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration line_time{}, plain_time{};
  Int typed = 0;
  Long frames = 0;
  for (auto _ : state) {
    if (typed == Characters) {
      s.line.clear(true);
      s.plain.clear();
      s.plain_edit = TextEdit();
      typed = 0;
    }
    const Char c = Char('!' + typed % 94);
    for (Int side = 0; side < 2; side++) {
      const Bool line_side = (side == 0) == (frames % 2 == 0);
      const Clock::time_point start = Clock::now();
      line_side ? LineFrame(s, c) : PlainFrame(s, c);
      (line_side ? line_time : plain_time) += Clock::now() - start;
    }
    typed++, frames++;
  }
  const Dbl ms_line = std::chrono::duration<Dbl, std::milli>(line_time).count() / Dbl(frames);
  const Dbl ms_plain = std::chrono::duration<Dbl, std::milli>(plain_time).count() / Dbl(frames);
  state.counters["ms_line"] = ms_line;
  state.counters["ms_plain"] = ms_plain;
  state.counters["line_vs_plain"] = ms_plain > 0 ? ms_line / ms_plain : 0;
  state.counters["line_length"] = s.line.text.length();
}
BENCHMARK(TextLineTypingPaired)->Iterations(Characters)->Unit(benchmark::kMillisecond);
}  // namespace
