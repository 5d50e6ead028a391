/*
 * Keeps a fraction and draws it as a bar with optional text, taking its look from a skin found at
 * draw time. The set calls clamp the fraction, while draw uses the stored value as it is. Drawing
 * goes from back to front: background, bar, then text, within one rectangle aligned to pixels. The
 * longer side of that rectangle decides the direction of the bar.
 */
#include "gui/Progress.h"

#include "graphics/Display.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "math/Rounding.h"
#include "string/NumberText.h"

namespace XN {
namespace {
// NaN fails the first comparison and becomes 0.
Flt Clamp01(Dbl v) { return v > 0 ? (v < 1 ? Flt(v) : 1.0f) : 0.0f; }

// The part of r done: its far edge at the fraction along the bar's axis.
Rect DoneRect(const Rect &r, Bool vertical, Flt fraction) {
  Rect done = r;
  if (vertical) done.max.y = r.min.y + (r.max.y - r.min.y) * fraction;
  else done.max.x = r.min.x + (r.max.x - r.min.x) * fraction;
  return done;
}

// A bar image that extends keeps its length's minimum: a shorter bar loses thickness across its
// axis in proportion, half on each side.
void Thinned(Rect &bar, const PanelImage &image, const Rect &r, Bool vertical) {
  if (!image.extend) return;
  // scale has no value until scaleFactor returns true, so it is read only then.
  Flt m = vertical ? image.min_size.y : image.min_size.x, scale;
  if (image.scaleFactor(r, scale)) m *= scale;
  const Flt length = vertical ? bar.max.y - bar.min.y : bar.max.x - bar.min.x;
  // Leaving on m <= 0 also keeps the division below away from zero.
  if (m <= 0 || length >= m) return;
  // With a minimum of 0.1 and a length of 0.04, cut is 0.6 and each side loses 30% of the
  // thickness.
  const Flt cut = 1 - length / m;
  if (vertical) {
    const Flt side = (bar.max.x - bar.min.x) * cut / 2;
    bar.min.x += side, bar.max.x -= side;
  } else {
    const Flt side = (bar.max.y - bar.min.y) * cut / 2;
    bar.min.y += side, bar.max.y -= side;
  }
}

void DrawPanel(const PanelImage &image, Bool vertical, const Color &color, const Rect &r) {
  const Color none(0, 0, 0, 0);
  vertical ? image.drawVertical(color, none, r) : image.draw(color, none, r);
}
}  // namespace

Progress &Progress::create(Byte mode) {
  // Clears the old state first, so a reused bar starts at progress 0 with no skin of its own.
  del();
  text_mode = mode;
  type = GO_PROGRESS;
  visible = true;
  rect = Rect(Vec2(0, -0.04f), Vec2(0.4f, 0));
  return *this;
}

void Progress::del() {
  skin.clear();
  GuiObj::del();
  text_mode = 0;
  progress = 0;
}

Progress &Progress::operator=(const Progress &src) {
  if (this == &src) return *this;
  // Copying a deleted bar deletes this one, instead of giving it GO_PROGRESS over empty fields.
  if (!src.type) {
    del();
    return *this;
  }
  copyFields(src);
  type = GO_PROGRESS;
  text_mode = src.text_mode, skin = src.skin, progress = src.progress;
  return *this;
}

// A source of another kind has no bar fields, so only the GuiObj part is taken from it.
void Progress::copyShared(const GuiObj &src) {
  if (const Progress *p = dynamic_cast<const Progress *>(&src))
    *this = *p;
  else
    GuiObj::copyShared(src);
}

Progress &Progress::set(Flt fraction) {
  progress = Clamp01(fraction);
  return *this;
}

Progress &Progress::set(Int done, Int total) { return set(Long(done), Long(total)); }

Progress &Progress::set(Long done, Long total) {
  // Divided as doubles, so large byte counts keep their ratio: 3 of 4 gives 0.75, and 5 of 4 is
  // held at 1.
  progress = total > 0 ? Clamp01(Dbl(done) / Dbl(total)) : 0.0f;
  return *this;
}

Str Progress::text() const {
  if (!text_mode) return Str();
  if (text_mode != 1) return TextDbl(progress, 3);
  Str percent = TextInt(RoundInt(progress * 100));
  percent += u'%';
  return percent;
}

void Progress::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  const GuiSkin *s = WidgetSkin(skin);
  if (!s) return;
  const GuiSkin::Progress &record = s->progress;
  const PanelImage *background = record.background.get(), *bar = record.progress.get();
  Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  if (!WidgetBarSeen(background, bar, r, gpc.clip)) return;
  D.clip(&gpc.clip);
  // Aligned before the done part is derived from r, so bar and background share their edges.
  D.screenAlignToPixel(r);
  // A square bar counts as horizontal.
  const Bool vertical = r.max.y - r.min.y > r.max.x - r.min.x;

  if (background) DrawPanel(*background, vertical, record.background_color, r);
  else if (record.background_color.a) r.draw(record.background_color, true);
  // In partial mode the image gets the full rectangle and the fraction; otherwise the whole image
  // is fitted into the done part.
  if (bar && record.draw_progress_partial) {
    const Color none(0, 0, 0, 0);
    vertical ? bar->drawVerticalFrac(record.progress_color, none, r, progress, true)
             : bar->drawFrac(record.progress_color, none, r, progress, true);
  } else {
    Rect done = DoneRect(r, vertical, progress);
    if (bar) {
      Thinned(done, *bar, r, vertical);
      DrawPanel(*bar, vertical, record.progress_color, done);
    } else if (record.progress_color.a) {
      done.draw(record.progress_color, true);
    }
  }
  const TextStyle *style = record.text_style.get();
  if (!text_mode || !style) return;
  // Sized on a copy, because the style belongs to the skin and other widgets may use it.
  TextStyle sized = *style;
  // Relative to the bar's height, or to half its width when vertical: text_size 0.8 on a bar 0.04
  // thick gives 0.032 or 0.016.
  const Flt size = record.text_size * (vertical ? (r.max.x - r.min.x) / 2 : r.max.y - r.min.y);
  sized.size = Vec2(size, size);
  sized.draw((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2, text());
}
}  // namespace XN
