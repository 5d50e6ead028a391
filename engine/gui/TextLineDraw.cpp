// The TextLine's drawing: panel, outline, the text with cursor and selection while edited, or
// the find icon and the hint; the clear button and the keyboard highlight.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/ImageFit.h"
#include "gui/PanelImage.h"
#include "gui/TextLine.h"
#include "gui/TextStyle.h"
#include "math/ColorArithmetic.h"

namespace XN {
void TextLine::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  GuiSkin *s = WidgetSkin(skin);
  if (!s) return;
  const GuiSkin::TextLine &record = s->textline;
  const Bool enabled = !disabled && gpc.enabled;
  const PanelImage *panel = (enabled ? record.normal : record.disabled).get();
  const Color &panel_color = enabled ? record.normal_panel_color : record.disabled_panel_color;
  const Color &text_color = enabled ? record.normal_text_color : record.disabled_text_color;

  const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  Rect extent = r;
  // A panel image may reach beyond the line's rectangle, so visibility is judged by the extended
  // one.
  if (panel) panel->extendedRect(r, extent);
  if (!WidgetSeen(extent, gpc.clip)) return;
  D.clip(&gpc.clip);
  if (panel) panel->draw(panel_color, Color(0, 0, 0, 0), r);
  else if (panel_color.a) r.draw(panel_color, true);
  if (record.rect_color.a) r.draw(record.rect_color, false);

  const Bool editing = enabled && contains(GUI.kb);
  if (const TextStyle *style = record.text_style.get())
    if (text.length() || editing || show_find || hint.length()) {
      Rect area(r.min, Vec2(r.min.x + textWidthAvailable(), r.max.y));
      area.extend(-0.005f);
      // Scrolled text is cut at the area's edges, before the clear button, and still at the clip
      // passed in.
      Rect clip = area;
      clip.intersect(gpc.clip);
      D.clip(&clip);
      // A copy, since the skin's style is shared by other widgets and must keep its own size and
      // colour.
      TextStyle sized = *style;
      const Flt h = area.max.y - area.min.y, y = (area.min.y + area.max.y) / 2;
      // In TextStyle::drawLine an x alignment of 1 starts the text at the given x, and 0 centres
      // it vertically on y.
      sized.alignment = Vec2(1, 0);
      sized.size = Vec2(h, h);
      sized.color = ColorMul(style->color, text_color);
      TextEditState state{edit.overwrite, edit.cursor, edit.sel};
      // The style only points at state, which therefore has to live until the draw calls below are
      // done.
      if (editing) sized.edit_state = &state;
      Flt t = area.min.x + 0.0025f;
      if (text.length() || editing) {
        sized.draw(offset + t, y, displayText());
      } else {
        if (const Image *find = show_find ? record.find_image.get() : nullptr) {
          const Flt w = ImageAspect(*find) * h;
          find->draw(Rect(Vec2(t, area.min.y), Vec2(t + w, area.max.y)));
          // The hint starts where the icon ends; neither moves with offset, which applies to the
          // text alone.
          t += w;
        }
        if (hint.length()) {
          sized.size *= 0.85f;
          // Keeps three eighths of the opacity: 255 becomes 95.
          sized.color.a = Byte(sized.color.a * 96 / 256);
          sized.draw(t, y, hint);
        }
      }
    }
  if (text.length()) clear_button.draw(GuiPC(gpc, true, enabled));
  if (show_focus && GUI.kb == this && GUI.draw_keyboard_highlight) {
    // The clip was narrowed to the text area above, which would cut off a highlight drawn around
    // the line.
    D.clip(&gpc.clip);
    GUI.draw_keyboard_highlight(*this, r, s);
  }
}
}  // namespace XN
