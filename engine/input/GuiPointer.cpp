/*
 * Forwards screen position lookups to one replaceable finder, answering null while none is
 * installed.
 */
#include "input/GuiPointer.h"

namespace XN {
namespace {
GuiObjFinder Finder = nullptr;
}

GuiObjFinder GuiObjFinderSet(GuiObjFinder finder) {
  GuiObjFinder before = Finder;
  Finder = finder;
  return before;
}

GuiObj *GuiObjAt(const Vec2 &screen_pos) { return Finder ? Finder(screen_pos) : nullptr; }
}  // namespace XN
