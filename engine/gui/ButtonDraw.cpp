// The Button's skin records, caption style and drawing.
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/ImageFit.h"
#include "gui/PanelImage.h"
#include "gui/TextSplit.h"
#include "gui/TextStyle.h"
#include "math/ColorArithmetic.h"

namespace XN {
// Null doubles as the answer that a kind has no picture record, and ButtonRecord relies on that,
// so a kind added here changes the frame as well as the overlay. The subtraction makes the index
// start at 0: kind 5 gives slidebar.buttons[1].
const GuiSkin::ButtonImage *ButtonOverlay(const GuiSkin &skin, Byte kind) {
  switch (kind) {
    case 1: return &skin.combobox;
    case 3: return &skin.region.view;
    case 4:
    case 5:
    case 6: return &skin.slidebar.buttons[kind - 4];
    case 17:
    case 18:
    case 19: return &skin.window.buttons[kind - 17];
  }
  return nullptr;
}

const GuiSkin::Button &ButtonRecord(const GuiSkin &skin, Byte kind) {
  if (const GuiSkin::ButtonImage *with_picture = ButtonOverlay(skin, kind)) return *with_picture;
  if (kind == 2) return skin.list.column;
  if (kind >= 7 && kind <= 16) return skin.tabs.tabs[kind - 7];
  return skin.button;
}

// Parts from ButtonRecord for the kinds with their own picture other than 1: their frame comes
// from their own record, their caption from skin.button.
const GuiSkin::Button &ButtonTextRecord(const GuiSkin &skin, Byte kind) {
  if (kind == 1) return skin.combobox;
  if (kind == 2) return skin.list.column;
  if (kind >= 7 && kind <= 16) return skin.tabs.tabs[1];
  return skin.button;
}

// Without a skin, size and margin are left unwritten, so callers may read them only after a
// non-null result. With a height of 0.06, text_size 1 and a record text_size of 0.5, size becomes
// 0.03.
TextStyle *Button::textStyle(Flt &size, Flt &margin, Flt height) const {
  const GuiSkin *s = drawSkin();
  if (!s) return nullptr;
  const GuiSkin::Button &record = ButtonTextRecord(*s, skin_kind);
  const Flt h = height >= 0 ? height : rect.max.y - rect.min.y;
  size = text_size * h * record.text_size;
  margin = h * record.text_padd;
  return record.text_style.get();
}

Flt Button::textWidth(Flt height) const {
  Flt size, margin;
  const TextStyle *style = text.length() ? textStyle(size, margin, height) : nullptr;
  if (!style) return 0;
  // The style belongs to the skin and may serve other objects, so the size goes into a copy.
  TextStyle sized = *style;
  sized.size = Vec2(size, size);
  return sized.textWidth(text);
}

void Button::draw(const GuiPC &gpc) {
  GuiSkin *s = drawSkin();
  if (!visible || !gpc.visible || !s) return;
  Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  const GuiSkin::Button &record = ButtonRecord(*s, skin_kind);
  const Bool off = disabled || !gpc.enabled;
  const Color state_color = off ? (on ? record.pushed_disabled_color : record.disabled_color) : (on ? record.pushed_color : record.normal_color);
  const PanelImage *panel = (off ? (on ? record.pushed_disabled : record.disabled) : (on ? record.pushed : record.normal)).get();

  // The panel may reach outside the rectangle, so visibility is judged on its extended rectangle;
  // without a panel the plain one stands.
  Rect extent = r;
  if (panel) panel->extendedRect(r, extent);
  Rect seen = extent;
  seen.intersect(gpc.clip);
  if (seen.min.x > seen.max.x || seen.min.y > seen.max.y) return;
  D.clip(&gpc.clip);
  // Snapping comes after the visibility test and before the caption, picture and overlay are laid
  // out, so they all share the snapped edges.
  if (pixel_align) D.screenAlignToPixel(r);

  const Color &mouse = s->mouse_highlight_color;
  // Alpha stays 0 so that the highlight adds only colour. A skin value of 40 with lit at 0.5 gives
  // 20.
  const Color highlight(Byte(mouse.r * lit), Byte(mouse.g * lit), Byte(mouse.b * lit), 0);
  Flt size = 0, margin = 0;
  const TextStyle *style = text.length() ? textStyle(size, margin, r.max.y - r.min.y) : nullptr;
  Rect text_rect = r;
  if (style) text_rect.min.x += margin, text_rect.max.x -= margin;

  if (panel) vertical ? panel->drawVertical(state_color, highlight, r) : panel->draw(state_color, highlight, r);
  if (const Image *picture = image.get()) {
    const Color tint = ColorMul(color, state_color);
    if (!panel) {
      // With no panel the picture is the button's face and is stretched over the whole rectangle,
      // whether or not there is a caption.
      picture->drawColor2(tint, highlight, r);
    } else if (!style) {
      DrawImageFit(*picture, tint, highlight, r);
    } else {
      // Beside a caption the picture stands at the left margin at full height: a height of 0.06
      // and an aspect of 2 make it 0.12 wide. The caption's rectangle is not narrowed for it.
      const Flt h = text_rect.max.y - text_rect.min.y;
      picture->drawColor2(tint, highlight, Rect(text_rect.min, Vec2(text_rect.min.x + h * ImageAspect(*picture), text_rect.max.y)));
    }
  }
  if (style) {
    TextStyle sized = *style;
    sized.size = Vec2(size, size);
    sized.alignment.x = text_align;
    sized.color = ColorMul(style->color, state_color);
    sized.drawRect(text_rect, text, WRAP_NONE);
  }
  if (const GuiSkin::ButtonImage *overlay = ButtonOverlay(*s, skin_kind))
    if (const Image *picture = overlay->image.get()) {
      const Color tint = ColorMul(overlay->image_color, state_color), none(0, 0, 0, 0);
      const Flt aspect = ImageAspect(*picture);
      if (skin_kind != 1) {
        vertical ? DrawImageFitRotated(*picture, tint, none, r) : DrawImageFit(*picture, tint, none, r);
      } else if (vertical) {
        const Flt w = r.max.x - r.min.x;
        picture->drawVertical(tint, none, Rect(Vec2(r.min.x, r.max.y - w * aspect), r.max));
      } else {
        // The combobox picture keeps its aspect against the right edge: with height 0.05, aspect 1
        // and a right edge at 0.3 it spans 0.25 to 0.3. The vertical form above does the same
        // against the bottom edge.
        const Flt h = r.max.y - r.min.y;
        picture->drawColor2(tint, none, Rect(Vec2(r.max.x - h * aspect, r.min.y), r.max));
      }
    }
  if (GUI.kb == this && GUI.draw_keyboard_highlight) GUI.draw_keyboard_highlight(*this, r, s);
}
}  // namespace XN
