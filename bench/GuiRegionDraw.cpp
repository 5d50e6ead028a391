// One frame of a scrolled Region at 1280 x 720 on llvmpipe: the GUI's update and draw of a
// region spanning the frame that holds a column of 2,000 text buttons (20 fit its height; it is
// scrolled to the middle of the column) next to the same region holding only the 20 buttons
// that show, at the same places. Both draw the same pixels; the difference is what the 1,980
// children outside the clip cost: their update and their hit and clip tests. The skin is the one
// of the build's "Bin/Engine.pak".
//
// GuiRegionPaired draws one frame of each in every iteration, alternating which goes first, each
// finished on the device (XNBench::PairedRun): ms_ours is the 2,000-button region, ms_hand the
// 20-button one, ours_vs_hand the first's frames per second as a fraction of the second's (goal:
// at least 1 / 1.5 = 0.67); read the median of the repetitions.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchPaths.h"
#include "GlDisplayBench.h"
#include "GuiBenchFrame.h"
#include "PairedRun.h"
#include "file/PakSet.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/Region.h"

using namespace XN;

namespace {
constexpr Int FrameW = 1280, FrameH = 720, Column = 2000, Shown = 20;

struct RegionScene {
  XNBench::GlDisplayBench display;
  Region full, visible_only;
  std::unique_ptr<Button[]> buttons{new Button[Column + Shown]};
  Bool ready = false;

  RegionScene() {
    if (!Paks.addTry(Str(XNBench::BenchEnginePak())) || !display.create(FrameW, FrameH, 100, 256) || !GUI.skin || !GUI.desktop) return;
    const Rect screen(Vec2(-D.w, -D.h), Vec2(D.w, D.h));
    for (Region *r : {&full, &visible_only}) {
      r->create();
      r->rectSet(screen);
    }
    const Flt h = 2 * D.h / Shown, w = D.w;
    for (Int i = 0; i < Column; i++) add(full, buttons[i], i, w, h);
    full.slidebar[1].offsetSet(h * (Column - Shown) / 2, true);
    const Int first = (Column - Shown) / 2;
    for (Int i = 0; i < Shown; i++) add(visible_only, buttons[Column + i], first + i, w, h);
    // The small region gets the full one's content size, so it shows the same bars and is
    // scrolled to the same place.
    const Vec2 content(full.contentSize().x, full.contentSize().y);
    visible_only.virtualSize(&content);
    visible_only.slidebar[1].offsetSet(h * first, true);
    ready = true;
  }

  void add(Region &r, Button &b, Int row, Flt w, Flt h) {
    b.create(Str(u"#") + row);
    b.rect = Rect(Vec2(0, -h * Flt(row + 1)), Vec2(w, -h * Flt(row)));
    r += b;
  }

  // Only the given region on the desktop (a region off it is neither updated nor drawn).
  void only(Region &shown) {
    *GUI.desktop -= &shown == &full ? visible_only : full;
    *GUI.desktop += shown;
  }

  ~RegionScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    for (Int i = 0; i < Column + Shown; i++) buttons[i].del();
    full.del();
    visible_only.del();
  }
};
void GuiRegionPaired(benchmark::State &state) {
  static RegionScene s;
  if (!s.ready) return state.SkipWithError("no GL context, display, engine archive or skin");
  for (Region *r : {&s.full, &s.visible_only}) {
    s.only(*r);
    XNBench::GuiFrame();
  }
  Gl->Finish();
  XNBench::PairedRun(
      state, *s.display.images,
      [&] {
        s.only(s.full);
        XNBench::GuiFrame();
      },
      [&] {
        s.only(s.visible_only);
        XNBench::GuiFrame();
      });
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(GuiRegionPaired)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(5);
}  // namespace
