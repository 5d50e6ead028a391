/*
 * Holds the installed touch calls and hands them out by reference.
 */
#include "input/GuiTouch.h"

#include "base/Installed.h"

namespace XN {
namespace {
constinit Installed<GuiTouchCalls> TouchCalls;
}

GuiTouchCalls &GuiTouch() { return TouchCalls.used(); }
void GuiTouchUse(GuiTouchCalls *calls) { TouchCalls.use(calls); }
}  // namespace XN
