// Drawing a panel through the immediate layer and the image draws: shadow, blurred background or
// centre, border, side images, in that order. Every image draw adds transparent black.
#include "graphics/Display.h"
#include "graphics/RenderStates.h"
#include "gui/GuiShadow.h"
#include "gui/Panel.h"
#include "gui/PanelBlur.h"
#include "gui/PanelImage.h"
#include "math/ColorArithmetic.h"

namespace XN {
namespace {
constexpr Color PanelNoColor(0, 0, 0, 0);

// The colours a draw uses: the panel's, or the panel's times the caller's.
struct PanelColors {
  Color center, border, side, blur;
  Byte shadow;
};

// The soft shadow around rect: only its border cells (the panel covers the centre), or, moved
// by shadow_offset, all nine.
void DrawPanelShadow(const Panel &p, Byte opacity, const Rect &rect) {
  if (!opacity) return;
  if (!p.shadow_shifted) {
    DrawShadowFrame(opacity, rect, p.shadow_size);
    return;
  }
  const Vec2 shift(p.shadow_offset, -p.shadow_offset);
  DrawShadow(opacity, Rect(rect.min + shift, rect.max + shift), p.shadow_size);
}

// What lies behind body, blurred and tinted by the blur colour, in place of the centre; the
// shadow drawn between the blur and the tinted copy (PanelBlur).
void DrawBlurredBackground(const Panel &p, const PanelColors &c, const Rect &rect, const Rect &body) {
  PanelBlur blur(body);
  if (c.shadow) {
    D.alpha(ALPHA_BLEND);
    DrawPanelShadow(p, c.shadow, rect);
  }
  blur.draw(c.center, c.blur);
}

void DrawPanelCentre(const Panel &p, const Color &color, const Rect &body) {
  if (!color.a) return;
  if (p.panel_image)
    p.panel_image->draw(color, PanelNoColor, body);
  else if (!p.center_image)
    body.draw(color, true);
  else if (p.stretch_center)
    p.center_image->drawColor2(color, PanelNoColor, body);
  else
    p.center_image->drawTile(color, PanelNoColor, body, p.center_scale);
}

void DrawPanelBorder(const Panel &p, const Color &color, const Rect &body) {
  if (!color.a) return;
  if (p.border_image)
    p.border_image->drawFrame(color, PanelNoColor, body, p.border_size, 1, 0, false);
  else if (p.border_size == 0)
    body.draw(color, false);
  else
    body.drawBorder(color, p.border_size);
}

void DrawPanel(const Panel &p, const PanelColors &c, const Rect &rect) {
  const Rect body = p.body(rect);
  if (c.blur.a) {
    DrawBlurredBackground(p, c, rect, body);
  } else {
    DrawPanelShadow(p, c.shadow, rect);
    DrawPanelCentre(p, c.center, body);
  }
  DrawPanelBorder(p, c.border, body);
  if (!c.side.a) return;
  Panel::SideRect sides[Panel::SideRectsMax];
  for (Int i = 0, count = p.sideRects(rect, sides); i < count; i++) sides[i].image->drawColor2(c.side, PanelNoColor, sides[i].rect);
}
}  // namespace

void Panel::draw(const Color &color, const Rect &rect) const {
  const PanelColors c{ColorMul(center_color, color), ColorMul(border_color, color), ColorMul(side_color, color), ColorMul(blur_color, color),
                      Byte((color.a * shadow_opacity + 128) / 255)};
  DrawPanel(*this, c, rect);
}

void Panel::draw(const Rect &rect) const { DrawPanel(*this, PanelColors{center_color, border_color, side_color, blur_color, shadow_opacity}, rect); }

void Panel::drawLines(const Color &color, const Rect &rect) const {
  rect.draw(color, false);
  SideRect sides[SideRectsMax];
  for (Int i = 0, count = sideRects(rect, sides); i < count; i++) {
    Rect r;
    r.setSorted(sides[i].rect);
    r.draw(color, false);
  }
}
}  // namespace XN
