// Tab: a toggle button holding a page of child objects (Tabs.h).
#include "gui/Tabs.h"

namespace XN {
Tab &Tab::create(const Str &caption) {
  // The Button part is created first, so that the tab's own type, mode and kind below are what
  // remains.
  page.del();
  Button::create(caption);
  type = GO_TAB;
  mode = BUTTON_TOGGLE;
  skin_kind = 8;
  focusableSet(false);
  pixel_align = false;
  return *this;
}

Tab &Tab::kind(Bool a, Bool b) {
  // These four values are the range Tabs::assignKinds skips, so the choice survives each new
  // layout.
  skin_kind = a && b ? 14 : b ? 13 : a ? 16 : 15;
  return *this;
}

Tab &Tab::operator=(const Tab &src) {
  if (!copyStarts(src)) return *this;
  page.del();
  Button::operator=(src);
  type = GO_TAB;
  return *this;
}

void Tab::copyShared(const GuiObj &src) {
  if (const Tab *t = dynamic_cast<const Tab *>(&src)) *this = *t;
  else Button::copyShared(src);
}

void Tab::del() {
  // The page is emptied before the button that holds it is reset.
  page.del();
  Button::del();
}

Bool Tab::load(File &f, const Str &path) {
  if (!Button::load(f, path)) return false;
  // A tab is stored in the Button's form, so its own type and alignment are put back after the
  // load.
  type = GO_TAB;
  pixel_align = false;
  return true;
}

void Tab::parentClientRectChanged(const Rect *old_client, const Rect *new_client) {
  // Only the page's children are told; the tab's own rectangle is laid out by Tabs::rectSet.
  for (GuiObj *c : page.children) c->parentClientRectChanged(old_client, new_client);
}
}  // namespace XN
