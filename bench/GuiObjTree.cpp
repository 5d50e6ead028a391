// The GUI object tree's two walks that run every frame, each next to its yardstick:
//  - Hit (GuiObjHitPaired, both sides in every iteration, alternating which goes first): the
//    object under the mouse among 1,000 siblings on the current desktop (Desktop::test: each
//    child's test from the top-most down, stopping at the first hit; the siblings of a program's
//    class, Arg 0, or buttons, Arg 1), next to a plain loop over the same rectangles in the same
//    order doing the same sums (offset, clip, edges included). The mouse visits 64 fixed points
//    over the screen. Counters ms_engine, ms_plain and engine_vs_plain (the goal: below 1.5).
//  - Update: one update pass over a tree of 1,000 objects (a desktop, 20 containers of 49
//    leaves; GuiObjChildren::update with its per-pass marks and restart check), next to plain
//    loops making the same virtual update calls in the same order.
// Compare each engine figure with its yardstick's.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "SideBySide.h"
#include "gui/Button.h"
#include "gui/Desktop.h"

using namespace XN;

namespace {
constexpr Int GtSiblings = 1000, GtColumns = 40, GtRows = 25, GtContainers = 20, GtLeaves = 49, GtPoints = 64;

struct GtLeaf : GuiObj {
  Int updates = 0;
  GtLeaf &create(const Rect &r) {
    type = GO_CUSTOM, visible = true, rect = r;
    return *this;
  }
  GtLeaf &create(const Str &) { return create(Rect()); }
  void update(const GuiPC &) override { updates++; }
};

// A container whose update runs its list's pass, or a plain loop of the same calls.
struct GtBox : GtLeaf {
  static inline Bool Plain = false;
  GuiObjChildren list;
  ~GtBox() override { GtBox::del(); }
  void del() override {
    list.del();
    GuiObj::del();
  }
  GuiObjChildren *children() override { return &list; }
  void update(const GuiPC &gpc) override {
    if (Plain)
      for (GuiObj *c : list.children) c->update(gpc);
    else
      list.update(gpc);
  }
};

// Cell i of a 40 x 25 grid over the screen (-1, -1) to (1, 1), a little smaller than the cell.
Rect GtCell(Int i) {
  const Flt w = 2.0f / GtColumns, h = 2.0f / GtRows;
  const Vec2 min(-1 + (i % GtColumns) * w, -1 + (i / GtColumns) * h);
  return Rect(min, min + Vec2(w * 0.9f, h * 0.9f));
}

std::vector<Vec2> GtMousePoints() {
  std::mt19937 random(11);
  std::uniform_real_distribution<Flt> along(-1, 1);
  std::vector<Vec2> points;
  for (Int i = 0; i < GtPoints; i++) points.emplace_back(along(random), along(random));
  return points;
}

// The same rectangles, offset and clip as the desktop hands its children; the index hit or -1.
[[gnu::noinline]] Int GtPlainHit(const std::vector<Rect> &rects, const Vec2 &offset, const Rect &clip, const Vec2 &pos) {
  for (Int i = Int(rects.size()) - 1; i >= 0; i--) {
    Rect r(rects[size_t(i)].min + offset, rects[size_t(i)].max + offset);
    r.intersect(clip);
    if (pos.x >= r.min.x && pos.x <= r.max.x && pos.y >= r.min.y && pos.y <= r.max.y) return i;
  }
  return -1;
}

// The 1,000 siblings on the desktop: Arg 0 of a program's own class (GtLeaf, tested through its
// virtual test), Arg 1 the engine's buttons. Each side visits the 64 points in each iteration.
template <typename Sibling> void GuiObjHitSides(benchmark::State &state, std::vector<Sibling> &siblings) {
  Desktop desktop;
  desktop.activate();
  std::vector<Rect> rects;
  for (Int i = 0; i < GtSiblings; i++) {
    Sibling &s = siblings[size_t(i)];
    s.create(Str());
    s.rectSet(GtCell(i));
    desktop += s;
    rects.push_back(GtCell(i));
  }
  const Rect screen(Vec2(-1, -1), Vec2(1, 1));
  const std::vector<Vec2> points = GtMousePoints();
  Int hits[2] = {};
  XNBench::SideBySide(
      state,
      [&] {
        for (const Vec2 &p : points) {
          GuiObj *wheel = nullptr;
          GuiObj *hit = desktop.test(GuiPC(), p, wheel);
          benchmark::DoNotOptimize(hit);
          hits[0] += hit != &desktop;
        }
      },
      [&] {
        for (const Vec2 &p : points) {
          Int hit = GtPlainHit(rects, Vec2(0, 0), screen, p);
          benchmark::DoNotOptimize(hit);
          hits[1] += hit >= 0;
        }
      },
      "ms_engine", "ms_plain", "engine_vs_plain");
  if (hits[0] != hits[1]) state.SkipWithError("the two sides hit differently");
  state.counters["hit_share"] = Flt(hits[0]) / Flt(GtPoints * state.iterations());
  desktop.del();
}

void GuiObjHitPaired(benchmark::State &state) {
  if (state.range(0) == 0) {
    std::vector<GtLeaf> leaves(GtSiblings);
    GuiObjHitSides(state, leaves);
  } else {
    std::vector<Button> buttons(GtSiblings);
    GuiObjHitSides(state, buttons);
  }
}
BENCHMARK(GuiObjHitPaired)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The tree of both update benchmarks: 20 containers of 49 leaves on a current desktop.
struct GtTree {
  Desktop desktop;
  std::vector<GtBox> boxes{size_t(GtContainers)};
  std::vector<GtLeaf> leaves{size_t(GtContainers * GtLeaves)};
  GtTree() {
    desktop.activate();
    for (Int b = 0; b < GtContainers; b++) {
      GtBox &box = boxes[size_t(b)];
      desktop += box.create(GtCell(b));
      for (Int l = 0; l < GtLeaves; l++) box += leaves[size_t(b * GtLeaves + l)].create(GtCell(l));
    }
  }
  ~GtTree() { desktop.del(); }
};

void GuiObjUpdate(benchmark::State &state, Bool plain) {
  GtTree tree;
  GtBox::Plain = plain;
  const GuiPC gpc = tree.desktop.context();
  for (auto _ : state) {
    if (plain)
      for (GuiObj *c : tree.desktop.list.children) c->update(gpc);
    else
      tree.desktop.update(gpc);
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = Flt(1 + GtContainers * (1 + GtLeaves));
  if (tree.leaves[0].updates != state.iterations()) state.SkipWithError("a leaf missed an update");
  GtBox::Plain = false;
}
void GuiObjUpdateEngine(benchmark::State &state) { GuiObjUpdate(state, false); }
void GuiObjUpdatePlainLoop(benchmark::State &state) { GuiObjUpdate(state, true); }
BENCHMARK(GuiObjUpdateEngine);
BENCHMARK(GuiObjUpdatePlainLoop);
}  // namespace
