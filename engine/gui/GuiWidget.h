#pragma once
// What the value widgets (check box, progress bar, slider, text line) share: the skin they draw
// with, the change call at once or through the GUI's queue, the hover highlight's fall and
// colour, and whether a drawn extent shows inside the clip. GUI thread only.
#include "geometry/Rect.h"
#include "gui/GuiSkinPtr.h"
#include "math/Color.h"

namespace XN {
class File;
class PanelImage;

// The widget's own skin, else the GUI's default skin; null without either.
GuiSkin *WidgetSkin(const GuiSkinPtr &own);
// func (when set) with user: at once when immediate, else queued on the GUI.
void WidgetCall(void (*func)(Ptr user), Ptr user, Bool immediate);
// The highlight of this frame: 1 while hovered, else lit lowered by the GUI's highlight_step,
// not below 0.
Flt WidgetLit(Bool hovered, Flt lit);
// The added colour of a highlight: the skin's mouse_highlight_color with red, green and blue
// times lit, alpha 0.
Color WidgetLitColor(const GuiSkin &skin, Flt lit);
// The extent overlaps the clip rectangle (touching counts).
Bool WidgetSeen(const Rect &extent, const Rect &clip);
// Where a bar over the screen rectangle r draws: background's extended rectangle of r (r
// without one), grown to the bar picture's extended rectangle when that extends; true when
// that overlaps the clip rectangle.
Bool WidgetBarSeen(const PanelImage *background, const PanelImage *bar, const Rect &r, const Rect &clip);
// The mouse moved on the screen this frame (the wheel not counted).
Bool WidgetMouseMoved();
// The point lies in the rectangle (edges included).
Bool WidgetHolds(const Rect &r, const Vec2 &p);
// The tolerance of the GUI's layout comparisons, in screen units.
inline constexpr Flt WidgetEps = 3.5e-5f;
// Skips n bytes of an older file form (at most 16); false on a short read.
Bool SkipBytes(File &f, Int n);
}  // namespace XN
