// Font creation from an installed face: glyphs rendered in parallel, measured, thinned, shadowed,
// sorted by height, packed into shelves of power-of-two pages and converted to textures.
#include "gui/FontCreate.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "geometry/Rect.h"
#include "graphics/DisplayLockRelease.h"
#include "gui/Font.h"
#include "gui/FontRasterizerPool.h"
#include "math/Rounding.h"
#include "thread/ParallelCall.h"
#include "platform/CPU.h"

namespace XN {
namespace {
constexpr Int GlyphGap = 4;        // pixels between glyphs on a page
constexpr Int LastEroded = 0x4FF;  // thinning stops after Cyrillic

// One glyph being made: its ink in the rendered picture, profiles, and its own picture.
struct GlyphWork {
  Char chr = 0;
  Int min_x = 0, min_y = 0, width = 0, height = 0;
  Byte left[8] = {}, right[8] = {};
  Image image;
  VecI2 place{0, 0};  // on its page
  Int page = 0;
};

// What one thread renders with, taken on its first glyph.
struct GlyphThread {
  std::unique_ptr<FontRasterizer> raster;
  Image bitmap;
  RectI written;  // the pixels of bitmap the last glyph left; zero outside
  Bool tried = false;
};

struct FontCreator {
  FontCreateParams p;
  Int radius = 0, offset = 0, pad_min = 0, pad_max = 0;
  Int bitmap_w = 0, bitmap_h = 0, ascent = -1;
  FontFaceMatch face;
  std::vector<GlyphWork> work;
  std::vector<std::unique_ptr<GlyphThread>> threads;
  std::atomic<Bool> failed{false};

  explicit FontCreator(const FontCreateParams &params) : p(params) {
    p.size = std::max(0, p.size);
    p.max_page_size = std::clamp(p.max_page_size, 0, 65536);
    if (p.mode == 2) p.page_type = IMAGE_R8G8B8A8, p.no_mip_maps = true, p.shadow_strength = 0;
    if (p.page_type == IMAGE_PVRTC2 || p.page_type == IMAGE_PVRTC4) p.no_mip_maps = true;
    if (p.shadow_strength > 0) {
      radius = std::max(0, RoundInt(p.size * p.shadow_radius));
      offset = p.shadow_offset ? std::max(1, RoundInt(p.size * 0.045f)) : 0;
      pad_min = std::max(0, radius - offset);
      pad_max = std::max(0, radius + offset);
    }
    bitmap_w = p.size * 5 / 4 + 2;
    bitmap_h = p.size + 2;
    for (Int i = 0; i < p.glyph_chars.length(); i++) {
      Char c = p.glyph_chars[i];
      if (c == ' ' || std::any_of(work.begin(), work.end(), [c](const GlyphWork &g) { return g.chr == c; })) continue;
      work.emplace_back().chr = c;
    }
  }
  Bool shadow() const { return p.shadow_strength > 0; }
  Int glyphType() const { return p.mode == 2 ? IMAGE_R8G8B8A8 : IMAGE_L8A8; }

  void render(GlyphWork &g, GlyphThread &t);
};

// Zeroes the rectangle of a B8G8R8A8 picture.
void ClearRect(Image &bitmap, const RectI &rect) {
  for (Int y = rect.min.y; y < rect.max.y; y++)
    std::memset(bitmap.data() + Long(y) * bitmap.pitch() + Long(rect.min.x) * 4, 0, size_t(rect.max.x - rect.min.x) * 4);
}

// The first and last of a row's w pixels (stride bytes apart) with any of their first channels
// bytes non-zero; false when there is none.
Bool RowInk(const Byte *row, Int w, Int stride, Int channels, Int &first, Int &last) {
  auto ink = [&](Int x) {
    for (Int b = 0; b < channels; b++)
      if (row[x * stride + b]) return true;
    return false;
  };
  Int x = 0;
  while (x < w && !ink(x)) x++;
  if (x == w) return false;
  first = x;
  for (x = w - 1; !ink(x);) x--;
  last = x;
  return true;
}

// The ink rectangle of a rendered picture, inside the rectangle drawn: any pixel with red,
// green or blue.
void InkBounds(const Image &bitmap, const RectI &drawn, GlyphWork &g) {
  Int x0 = drawn.max.x, y0 = drawn.max.y, x1 = -1, y1 = -1;
  for (Int y = drawn.min.y; y < drawn.max.y; y++) {
    Int first, last;
    if (!RowInk(bitmap.data() + Long(y) * bitmap.pitch() + Long(drawn.min.x) * 4, drawn.max.x - drawn.min.x, 4, 3, first, last)) continue;
    x0 = std::min(x0, drawn.min.x + first), x1 = std::max(x1, drawn.min.x + last), y0 = std::min(y0, y), y1 = y;
  }
  if (x1 < 0) return;
  g.min_x = x0, g.min_y = y0, g.width = x1 - x0 + 1, g.height = y1 - y0 + 1;
}

// Left and right profiles of eight bands of the font's rows: the first column with any non-zero
// byte from each side (at most 254), 255 for a band without one.
void Profiles(const Image &glyph, Int size, GlyphWork &g) {
  const Int w = glyph.size().x, h = glyph.size().y, bytes = glyph.bytePP();
  for (Int band = 0; band < 8; band++) {
    Int from = band * size / 8 + 1 - g.min_y, to = (band + 1) * size / 8 + 1 - g.min_y;
    to = std::max(to, from + 1);
    Int left = 255, right = 255;
    for (Int y = std::max(from, 0); y < std::min(to, h); y++) {
      Int first, last;
      if (!RowInk(glyph.data() + Long(y) * glyph.pitch(), w, bytes, bytes, first, last)) continue;
      left = std::min(left, std::min(first, 254));
      right = std::min(right, std::min(w - 1 - last, 254));
    }
    g.left[band] = Byte(left), g.right[band] = Byte(right);
  }
}

void FontCreator::render(GlyphWork &g, GlyphThread &t) {
  if (!t.tried) {
    t.tried = true;
    if (!t.raster) t.raster = FontRasterizerTake(face, p.size, p.mode);
    if (!t.raster || !t.bitmap.createTry(bitmap_w, bitmap_h, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1)) return void(failed = true);
    t.written = RectI(VecI2(0, 0), VecI2(bitmap_w, bitmap_h));
  }
  if (!t.raster || !t.bitmap.data()) return;
  ClearRect(t.bitmap, t.written);
  t.raster->render(g.chr, t.bitmap, t.written);
  InkBounds(t.bitmap, t.written, g);
  if (!g.width || !g.image.createTry(g.width, g.height, 1, glyphType(), IMAGE_MODE_MEMORY, 1)) {
    g.width = 0;
    return;
  }
  if (g.chr <= LastEroded) t.bitmap.erode(p.erode);
  const Int bytes = g.image.bytePP();
  for (Int y = 0; y < g.height; y++) {
    const Byte *src = t.bitmap.data() + Long(g.min_y + y) * t.bitmap.pitch() + g.min_x * 4;
    Byte *dest = g.image.data() + Long(y) * g.image.pitch();
    for (Int x = 0; x < g.width; x++, src += 4, dest += bytes) {
      const Byte b = src[0], gr = src[1], r = src[2], v = Byte((r + gr + b + 1) / 3);
      const Byte a = p.mode == 2 || shadow() ? v : 0;
      if (p.mode == 2) dest[0] = r, dest[1] = gr, dest[2] = b, dest[3] = a;
      else dest[0] = v, dest[1] = a;
    }
  }
  Profiles(g.image, p.size, g);
  g.image.dropShadow(radius, p.shadow_strength, p.shadow_spread, false, VecI2(offset, offset), -1, false);
}

// Shelf placement of glyphs from first on a page of w x h: how many fit in order, their places
// written when place is set.
Int Shelve(std::vector<GlyphWork *> &glyphs, Int first, Int w, Int h, Bool place) {
  Int x = 1, y = 1, row = 0, n = 0;
  for (Int i = first; i < Int(glyphs.size()); i++, n++) {
    const Int gw = glyphs[size_t(i)]->image.size().x, gh = glyphs[size_t(i)]->image.size().y;
    if (x + 1 + gw > w) {
      x = 1, y += row + GlyphGap, row = 0;
      if (gw + 2 > w) break;
    }
    if (y + 1 + gh > h) break;
    if (place) glyphs[size_t(i)]->place = VecI2(x, y);
    x += gw + GlyphGap;
    row = std::max(row, gh);
  }
  return n;
}

// Writes page index of the packed glyphs into a cleared page of size. A page whose format is the
// glyphs' own is made the finished texture at once and written in place (FinishPage then only
// builds its mip maps); any other is a software picture that FinishPage converts.
Bool FillPage(const FontCreator &c, const std::vector<GlyphWork *> &glyphs, Int index, VecI2 size, Image &page) {
  const Bool direct = c.p.page_type == c.glyphType() &&
                      page.createTry(size.x, size.y, 1, c.p.page_type, IMAGE_MODE_TEXTURE, c.p.no_mip_maps ? 1 : 0) &&
                      page.hwType() == c.glyphType() && page.lock(LOCK_WRITE);
  if (!direct && !page.createTry(size.x, size.y, 1, c.glyphType(), IMAGE_MODE_MEMORY, 1)) return false;
  const Int bytes = page.bytePP();
  for (Int y = 0; y < size.y; y++) std::memset(page.data() + Long(y) * page.pitch(), 0, size_t(size.x) * size_t(bytes));
  for (const GlyphWork *g : glyphs) {
    if (g->page != index) continue;
    const Int gw = g->image.size().x, gh = g->image.size().y;
    for (Int y = 0; y < gh; y++)
      std::memcpy(page.data() + Long(g->place.y + y) * page.pitch() + Long(g->place.x) * bytes, g->image.data() + Long(y) * g->image.pitch(),
                  size_t(gw) * size_t(bytes));
  }
  page.unlock();
  return true;
}

// Packs the glyphs into pages of font, each glyph's page and place set. False when the limit is
// below 16 or a page holds no glyph.
Bool Pack(FontCreator &c, std::vector<GlyphWork *> &glyphs, Font &font) {
  std::vector<VecI2> sizes;
  for (Int first = 0; first < Int(glyphs.size());) {
    VecI2 size(0, 0);
    Int square = 0;
    for (Int s = 16; s <= c.p.max_page_size && !size.x; s *= 2) {
      square = s;
      for (VecI2 tried : {VecI2(s / 2, s), VecI2(s, s / 2), VecI2(s, s)})
        if (Shelve(glyphs, first, tried.x, tried.y, false) == Int(glyphs.size()) - first) {
          size = tried;
          break;
        }
    }
    if (!size.x) size = VecI2(square, square);
    const Int placed = square ? Shelve(glyphs, first, size.x, size.y, true) : 0;
    if (!placed || sizes.size() > 255) return false;  // page indexes are bytes
    for (Int i = first; i < first + placed; i++) glyphs[size_t(i)]->page = Int(sizes.size());
    sizes.push_back(size);
    first += placed;
  }
  font.images.setNum(Int(sizes.size()));
  for (Int i = 0; i < Int(sizes.size()); i++)
    if (!FillPage(c, glyphs, i, sizes[size_t(i)], font.images[i])) return false;
  return true;
}

void RenderOne(Int i, Ptr user, Int thread) {
  FontCreator &c = *static_cast<FontCreator *>(user);
  c.render(c.work[size_t(i)], *c.threads[size_t(thread)]);
}

void FinishPage(Ptr elm, Ptr user, Int) {
  FontCreator &c = *static_cast<FontCreator *>(user);
  Image &page = *static_cast<Image *>(elm);
  if (page.mode() != IMAGE_MODE_MEMORY)
    page.updateMipMaps(FILTER_DEFAULT, true, false, false, 0, 256);  // as the conversion below builds them
  else if (!page.copyTry(page, -1, -1, -1, c.p.page_type, IMAGE_MODE_TEXTURE, c.p.no_mip_maps ? 1 : 0, FILTER_DEFAULT, true)) c.failed = true;
}

Bool Build(FontCreator &c, Font &font) {
  if (c.p.size > 255) return false;  // metrics are bytes
  if (!FontFaceFind(c.p.face_name, RoundInt(std::clamp(c.p.weight, 0.0f, 1.0f) * 1000), c.p.charset, c.face)) return false;
  std::unique_ptr<FontRasterizer> first = FontRasterizerTake(c.face, c.p.size, c.p.mode);  // the face must open before any work starts
  if (!first) return false;
  c.ascent = c.p.size > 0 ? first->ascent() : -1;
  const Int threads = std::max(1, Int(Cpu.threads));
  for (Int i = 0; i < threads; i++) c.threads.push_back(std::make_unique<GlyphThread>());
  c.threads[0]->raster = std::move(first);
  ParallelCall(Int(c.work.size()), RenderOne, &c, threads);
  for (auto &t : c.threads) FontRasterizerGive(std::move(t->raster));
  c.threads.clear();
  if (c.failed) return false;

  std::vector<GlyphWork *> glyphs;
  for (GlyphWork &g : c.work)
    if (g.width) glyphs.push_back(&g);
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const GlyphWork *a, const GlyphWork *b) { return a->image.size().y < b->image.size().y; });

  font.sub_pixel = c.p.mode == 2;
  font.height = Byte(c.p.size);
  font.padding[0] = font.padding[1] = Byte(c.pad_min);
  font.padding[2] = font.padding[3] = Byte(c.pad_max);
  const Int top_shift = c.ascent < 0 ? 0 : RoundInt(0.8f * c.p.size - c.ascent);
  font.glyphs.setNum(Int(glyphs.size()) + 1);
  for (Int i = 0; i < Int(glyphs.size()); i++) {
    const GlyphWork &g = *glyphs[size_t(i)];
    const Int offset_y = std::max(0, g.min_y + top_shift);
    if (g.width > 255 || g.height > 255 || offset_y > 255) return false;  // metrics are bytes
    FontGlyph &fg = font.glyphs[i];
    fg = FontGlyph{};
    fg.chr = g.chr;
    fg.offset_y = Byte(offset_y);
    fg.width = Byte(g.width), fg.height = Byte(g.height);
    fg.width_padded = Byte(std::min(255, g.width + c.pad_min + c.pad_max));
    fg.height_padded = Byte(std::min(255, g.height + c.pad_min + c.pad_max));
    std::memcpy(fg.left, g.left, 8);
    std::memcpy(fg.right, g.right, 8);
  }
  FontGlyph &space = font.glyphs.last();
  space = FontGlyph{};
  space.chr = ' ';
  space.width = Byte((c.p.size + 2) / 4);

  if (!glyphs.empty() && (c.p.max_page_size < 16 || !Pack(c, glyphs, font))) return false;
  for (Int i = 0; i < Int(glyphs.size()); i++) {
    const GlyphWork &g = *glyphs[size_t(i)];
    const Image &page = font.images[g.page];
    const Flt pw = Flt(page.size().x), ph = Flt(page.size().y);
    FontGlyph &fg = font.glyphs[i];
    fg.image = Byte(g.page);
    fg.tex_rect = Rect(Vec2(g.place.x / pw, g.place.y / ph), Vec2((g.place.x + g.image.size().x) / pw, (g.place.y + g.image.size().y) / ph));
  }
  if (c.p.mode == 1 || c.p.mode == 2) {
    font.padding[2]++;
    for (FontGlyph &fg : font.glyphs) {
      if (fg.width) fg.width--;
      for (Byte &r : fg.right)
        if (r != 255) r = Byte(std::min(254, r + 1));
    }
  }
  ParallelCall(font.images.data(), font.images.elms(), sizeof(Image), FinishPage, &c, threads);
  if (c.failed) return false;
  font.rebuildTables();
  return true;
}
}  // namespace

Bool Font::create(const FontCreateParams &params) {
  del();
  DisplayLockReleased unlocked;
  FontCreator creator(params);
  if (Build(creator, *this)) return true;
  del();
  return false;
}
}  // namespace XN
