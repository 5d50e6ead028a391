// The GUI demo's scrolled content (GuiDemo.h): the window "Scroll" (right bottom) holds a Region
// with a column of 40 buttons "Row 1" to "Row 40" wider and taller than itself, so that both its
// slide bars and the corner button between them show, and below it a free-standing horizontal
// SlideBar showing 1 of 5. Its places are tracked as "Region", "SlideBar", "Slider" (the
// region's vertical slider) and "Track" (that bar's track, the part between its arrows).
// Output lines besides the places, on every change of offset (3 decimals):
//   region OFFSET MAX PAGE     the region's vertical offset, its largest and the visible length
//   slidebar OFFSET MAX PAGE   the same of the free-standing bar
#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Region.h"
#include "gui/SlideBar.h"
#include "gui/Window.h"

namespace XN {
namespace {
constexpr Int Rows = 40;
constexpr Flt RowWidth = 1.2f, RowStep = 0.15f;

Window Scroll;
Region Scrolled;
Button RowButtons[Rows];
SlideBar FreeBar;

void SayOffset(Ptr user) {
  const SlideBar &bar = *static_cast<const SlideBar *>(user);
  Say("%s %.3f %.3f %.3f", &bar == &FreeBar ? "slidebar" : "region", double(bar.offset), double(bar.maxOffset()), double(bar.visible_length));
}

Rect TrackOf(const GuiObj &bar) { return static_cast<const SlideBar &>(bar).track(); }
}  // namespace

void CreateScrollGroup() {
  MakeWindow(Scroll, u"Scroll", Rect(Vec2(0.33f, -D.h + 0.03f), Vec2(D.w - 0.03f, -0.02f)));
  Scroll.flags = 0;
  const Flt w = Scroll.clientSize().x;
  Scrolled.create();
  Scrolled.rectSet(Rect(Vec2(0.03f, -0.7f), Vec2(w - 0.03f, -0.03f)));
  SlideBar &vertical = Scrolled.slidebar[1];
  vertical.funcSet(SayOffset, &vertical);
  Scroll += Scrolled;
  for (Int i = 0; i < Rows; i++) {
    Button &b = RowButtons[i];
    b.create(Str(u"Row ") + (i + 1));
    b.rect = Rect(Vec2(0.02f, -RowStep * Flt(i + 1)), Vec2(RowWidth, -RowStep * Flt(i) - 0.01f));
    Scrolled += b;
  }
  FreeBar.create().funcSet(SayOffset, &FreeBar);
  FreeBar.rectSet(Rect(Vec2(0.03f, -0.8f), Vec2(w - 0.03f, -0.74f)));
  FreeBar.setLengths(1, 5);
  Scroll += FreeBar;
  Track("Region", Scrolled);
  Track("SlideBar", FreeBar);
  Track("Slider", vertical.button[0]);
  Track("Track", vertical, TrackOf);
}

void DeleteScrollGroup() {
  for (Button &b : RowButtons) b.del();
  Scrolled.del();
  FreeBar.del();
  Scroll.del();
}
}  // namespace XN
