// The GUI demo's scrolled content (GuiDemo.h), from the layout file (GuiDemoLayout.h): the
// window "Scroll" (right bottom) holds a Region with a column of 40 buttons "Row 1" to "Row 40"
// wider and taller than itself, so that both its slide bars and the corner button between them
// show, and below it a free-standing horizontal SlideBar showing 1 of 5. Its places are tracked as "Region", "SlideBar", "Slider" (the
// region's vertical slider) and "Track" (that bar's track, the part between its arrows).
// Output lines besides the places, on every change of offset (3 decimals):
//   region OFFSET MAX PAGE     the region's vertical offset, its largest and the visible length
//   slidebar OFFSET MAX PAGE   the same of the free-standing bar
#include "GuiDemo.h"
#include "gui/Region.h"
#include "gui/SlideBar.h"

namespace XN {
namespace {
SlideBar *FreeBar;

void SayOffset(Ptr user) {
  const SlideBar &bar = *static_cast<const SlideBar *>(user);
  Say("%s %.3f %.3f %.3f", &bar == FreeBar ? "slidebar" : "region", double(bar.offset), double(bar.maxOffset()), double(bar.visible_length));
}

Rect TrackOf(const GuiObj &bar) { return static_cast<const SlideBar &>(bar).track(); }
}  // namespace

void CreateScrollGroup() {
  Region &scrolled = static_cast<Region &>(Laid(u"Region", GO_REGION));
  SlideBar &vertical = scrolled.slidebar[1];
  vertical.funcSet(SayOffset, &vertical);
  FreeBar = static_cast<SlideBar *>(&Laid(u"SlideBar", GO_SLIDEBAR));
  FreeBar->funcSet(SayOffset, FreeBar);
  Track("Region", scrolled);
  Track("SlideBar", *FreeBar);
  Track("Slider", vertical.button[0]);
  Track("Track", vertical, TrackOf);
}
}  // namespace XN
