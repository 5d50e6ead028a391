// One line of text with a style: glyph quads on the immediate drawing layer with the main
// shader's "Font" technique ("FontD" while TextDepth is on), colour and shadow changes from the
// line's codes, then the selection and the cursor of the style's edit state. Inside a renderer
// frame the glyphs are drawn blended (ALPHA_BLEND_DEC; sub-pixel glyphs with
// ALPHA_FACTOR_INV_COLOR_DEC) and the stage's blend mode put back.
#include <algorithm>
#include <cmath>

#include "services/ProcessCalls.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/ScreenPixels.h"
#include "gui/TextDraw.h"
#include "gui/TextMarkup.h"
#include "gui/TextStyle.h"
#include "input/Keyboard.h"
#include "shader/MainShader.h"
#include "string/CharHelpers.h"

namespace XN {
namespace {
Bool TextDepthSwitch = false;

void SetTextParam(ShaderParam *param, Flt value) {
  if (param) param->set(value);
}

// The characters of one line, 8-bit ones widened through the code page.
struct LineChars {
  CChar8 *text8;
  CChar *text;
  Int n = 0;
  LineChars(CChar8 *t8, CChar *t, Int count) : text8(t8), text(t8 ? nullptr : t) {
    if (text8) while (text8[n] && (count < 0 || n < count)) n++;
    else if (text) while (text[n] && (count < 0 || n < count)) n++;
  }
  Char operator[](Int i) const { return i >= n ? Char(0) : text8 ? Char8ToChar[Byte(text8[i])] : text[i]; }
};

// What a code (null: none) sets for drawing: the code's colour and shadow unless its mode is 3.
void ApplyTextCode(const TextStyle &style, const TextCode *code, Bool sub_pixel) {
  VtxInd::flush();
  Color color = !code || code->color_mode == 3 ? style.color : code->color;
  Byte shadow = !code || code->shadow_mode == 3 ? style.shadow : code->shadow;
  if (sub_pixel) {
    D.alphaFactor(color);
    VtxInd::color(Color(color.a, color.a, color.a, color.a));
  } else {
    VtxInd::color(color);
    SetTextParam(MainShader.fontShadow, shadow / 255.0f);
  }
}

// "FontContrast": thin, bright text gains contrast below 32 pixels.
Flt TextContrast(const TextStyle &style) {
  Int brightest = std::max({style.color.r, style.color.g, style.color.b});
  Vec2 pixels = ScreenToPixelSize(style.size);
  Flt smaller = std::min(pixels.x, pixels.y);
  if (!brightest || smaller >= 32 || smaller <= 0) return 1;
  return 1 + brightest / 255.0f * (std::max(1.0f, std::sqrt(32 / smaller)) - 1);
}

// One glyph quad as VtxInd::fontQuad lays it out (corners top-left, top-right, bottom-right,
// bottom-left; shade 3.5 on the top edge and -1.5 on the bottom), written straight into the
// layer's buffer: a line queues thousands of them. scale: the bound page's used fraction.
void PutGlyphQuad(const Rect &r, const Rect &tex, const Vec2 &scale) {
  auto *v = static_cast<Vtx2DFont *>(VtxInd::addVtxOfType(VTX_2D_FONT, VTX_QUADS, 4));
  if (!v) return;
  const Flt u0 = tex.min.x * scale.x, u1 = tex.max.x * scale.x, v0 = tex.min.y * scale.y, v1 = tex.max.y * scale.y;
  v[0] = Vtx2DFont{Vec2(r.min.x, r.max.y), Vec2(u0, v0), 3.5f};
  v[1] = Vtx2DFont{Vec2(r.max.x, r.max.y), Vec2(u1, v0), 3.5f};
  v[2] = Vtx2DFont{Vec2(r.max.x, r.min.y), Vec2(u1, v1), -1.5f};
  v[3] = Vtx2DFont{Vec2(r.min.x, r.min.y), Vec2(u0, v1), -1.5f};
}

// Inside a frame the bound targets may be several (the deferred geometry buffers): the glyphs
// write only the first, the colour; the font shader has no output for the others, and what GL
// writes there for a missing output is undefined (normals and velocities under every glyph
// cell). The other targets' write masks are put back when done.
struct TextFirstTargetOnly {
  Byte saved[3] = {};
  Bool on;
  explicit TextFirstTargetOnly(Bool in_frame) : on(in_frame) {
    if (!on) return;
    for (Byte t = 1; t < 4; t++) saved[t - 1] = D.colorWriteMask[t], D.colorWrite(0, t);
  }
  ~TextFirstTargetOnly() {
    if (on)
      for (Byte t = 1; t < 4; t++) D.colorWrite(saved[t - 1], t);
  }
};

void FillRect(const Color &color, Flt x0, Flt x1, Flt y0, Flt y1) {
  VtxInd::rectColor(color, Rect(Vec2(std::min(x0, x1), y0), Vec2(std::max(x0, x1), y1)));
  VtxInd::end();
}
}  // namespace

void TextDepth(Bool on, Flt depth) {
  TextDepthSwitch = on;
  if (on) SetTextParam(MainShader.fontDepth, depth);
}
Bool TextDepthOn() { return TextDepthSwitch; }

void TextStyle::drawLine(Flt x, Flt y, CChar8 *text8, CChar *text, Int count, const TextCode *codes, Int code_count, Int offset) const {
  const Font *font_used = getFont();
  if (!font_used || !font_used->height) return;
  const Font &f = *font_used;
  Int cursor = -1, selection = -1;
  Bool anchored = false;
  if (edit_state && ProcessServices.used().active()) {
    cursor = edit_state->cursor - offset;
    selection = edit_state->anchor - offset;
    anchored = edit_state->anchor >= 0;
  }
  CharTablesCheck();
  LineChars chars(text8, text, count);
  if (!chars.n && cursor < 0) return;

  const Flt sx = size.x / f.height, sy = size.y / f.height, g = char_gap * size.x;
  const Bool fixed = spacing_mode == SPACING_FIXED;
  const Flt align = alignment.x * 0.5f - 0.5f;
  const Flt w = std::fabs(align) <= 0.000035f ? 0 : textWidth(text8, text, count);
  Vec2 pen(x + w * align - f.padding[0] * sx + (fixed ? g / 2 : 0), y + size.y * (alignment.y + 1) / 2 + f.padding[1] * sy);
  const ScreenPixelGrid grid;
  if (snap_to_pixels) pen = grid.align(pen);
  const Flt line_start = pen.x;
  Flt cursor_x = 0, selection_x = 0;
  Int cursor_glyph = -1;
  Bool cursor_found = false, selection_found = false;

  if (chars.n) {
    const Bool sub_pixel = f.sub_pixel != 0;
    Byte old_alpha = 0;
    VtxInd::end();  // whatever another drawer left queued
    D.samplerLodBias(-D.fontSharpness);  // pages sharpen toward their finer mip
    // Inside a frame (a render callback drawing text in each of the renderer's modes) the
    // glyphs blend over whatever the mode left, which may be blending off: the empty part of
    // each glyph cell would cover the scene in black.
    const Bool in_frame = Renderer.callback != nullptr;
    const TextFirstTargetOnly first_target(in_frame);
    // The stage's own blending comes back afterwards: its lists may be drawn after the callback
    // (a forward light's further pass adds its light).
    const Bool own_alpha = sub_pixel || in_frame;
    if (sub_pixel) {
      old_alpha = D.alpha(in_frame ? ALPHA_FACTOR_INV_COLOR_DEC : ALPHA_FACTOR_INV_COLOR);
      VtxInd::color2(Color(0, 0, 0, 0));
    } else if (in_frame) {
      old_alpha = D.alpha(ALPHA_BLEND_DEC);
    }
    SetTextParam(MainShader.fontContrast, TextContrast(*this));
    SetTextParam(MainShader.fontShade, shade / 255.0f);
    const TextCode *start = nullptr;
    Int next = 0;
    if (codes && !text8) {
      for (Int i = 0; i < code_count; i++)
        if (codes[i].pos <= text && (!start || codes[i].pos > start->pos)) start = &codes[i], next = i + 1;
    }
    ApplyTextCode(*this, start, sub_pixel);
    if (TextDepthSwitch) {
      D.depthLock(true);
      D.depthWrite(false);
      VtxInd::shader(MainShader.fontD);
    }
    Char c = chars[0];
    Int glyph = f.glyphIndex(c);
    Vec2 page_scale(1, 1);
    const FontGlyph *glyphs = f.glyphs.data();  // indexes come from the tables: below the count
    const Image *pages = f.images.data();       // page indexes were checked at load
    const Bool coded = codes && !text8;
    for (Int i = 0; i < chars.n; i++) {
      const Char c_next = chars[i + 1];
      const Int glyph_next = c_next ? f.glyphIndex(c_next) : -1;
      if (coded)
        while (next < code_count && codes[next].pos <= text + i) ApplyTextCode(*this, &codes[next++], sub_pixel);
      if (c != ' ' && glyph >= 0 && glyphs[glyph].height) {  // a glyph of no height (the space's) has no page
        const FontGlyph &fg = glyphs[glyph];
        Flt gx = pen.x - (fixed ? fg.width * sx / 2 : 0), gy = pen.y - fg.offset_y * sy;
        if (snap_to_pixels) gx = grid.alignX(gx);
        const Image &page = pages[fg.image];
        if (&page != VtxInd::currentImage) {
          VtxInd::image(&page);
          page_scale = page.partial() ? Vec2(page.partialFraction().x, page.partialFraction().y) : Vec2(1, 1);
        }
        PutGlyphQuad(Rect(Vec2(gx, gy - fg.height_padded * sy), Vec2(gx + fg.width_padded * sx, gy)), fg.tex_rect, page_scale);
      }
      if (i == cursor) cursor_x = pen.x, cursor_glyph = glyph, cursor_found = true;
      if (i == selection) selection_x = pen.x, selection_found = true;
      // Font::charWidth of (c, c_next) with the spacing mode as its count.
      Int advance = spacing_mode == SPACING_WIDTH ? (glyph >= 0 ? glyphs[glyph].width : 0)
                    : spacing_mode == SPACING_KERNED ? f.pairWidth(glyph, glyph_next, c, c_next) : 0;
      pen.x += fixed ? g : advance * sx + g;
      c = c_next, glyph = glyph_next;
    }
    VtxInd::end();
    D.samplerLodBias(0);
    if (own_alpha) D.alpha(old_alpha);
    if (TextDepthSwitch) {
      D.depthUnlock();
      D.depthWrite(true);
    }
  }

  if (cursor == chars.n) cursor_x = pen.x, cursor_glyph = -1, cursor_found = true;
  if (selection == chars.n) selection_x = pen.x, selection_found = true;
  if (!cursor_found) return;
  const Flt h = size.y;
  if (anchored) {
    // The selection's other end off this line: the line's start or end.
    if (!selection_found) selection_x = selection < 0 ? line_start : pen.x;
    FillRect(selection_color, cursor_x, selection_x, pen.y - h, pen.y);
  }
  if (Keyboard.cursorHidden) return;
  Byte old_alpha = D.alpha(ALPHA_INVERT);
  const Color white(255, 255, 255, 255);
  if (!edit_state->overwrite) {
    FillRect(white, cursor_x - h / 22, cursor_x + h / 22, pen.y - h, pen.y);
  } else {
    Flt b = cursor_glyph >= 0 && cursor < chars.n ? f.glyphs[cursor_glyph].width * sx : cursor < chars.n ? 0 : fixed ? g : h / 2;
    Flt widen = std::max(0.0f, (0.2f * h - b) / 2);
    FillRect(white, cursor_x - widen, cursor_x + b + widen, pen.y - h, pen.y);
  }
  D.alpha(old_alpha);
}

namespace {
DrawTextWatch TextDrawWatcher = nullptr;
}  // namespace

DrawTextWatch DrawTextWatchSet(DrawTextWatch watch) {
  DrawTextWatch previous = TextDrawWatcher;
  TextDrawWatcher = watch;
  return previous;
}

void DrawText(Flt x, Flt y, CChar8 *text) {
  if (TextDrawWatcher) TextDrawWatcher(x, y, Str(text));
  if (GUI.skin && GUI.skin->text_style) GUI.skin->text_style->draw(x, y, text);
}
void DrawText(Flt x, Flt y, CChar *text) {
  if (TextDrawWatcher) TextDrawWatcher(x, y, Str(text));
  if (GUI.skin && GUI.skin->text_style) GUI.skin->text_style->draw(x, y, text);
}
}  // namespace XN
