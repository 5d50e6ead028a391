/*
 * Turns a font request into a face file through fontconfig, then draws single characters of that
 * file through FreeType. FontFaceFind answers from remembered matches or asks MatchFace; the
 * FontFaceMatch it fills goes to FontRasterizer::open, carrying the weight asked and the weight
 * found, from which open decides on emboldening. open fixes the scale and the ascent, and render
 * places glyphs by that ascent, so render draws nothing before a successful open.
 */
#include "gui/FontRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "services/Log.h"
#include "geometry/Rect.h"
#include "image/Image.h"
#include "string/Concat.h"
#include "string/TextCompare.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr Int CentralEuropeanCharset = 238;  // EASTEUROPE_CHARSET
constexpr Int BoldWeight = 600;              // from here on a lighter face is emboldened

// A pattern value's number, whether fontconfig stored it as an integer or a double.
Bool PatternNumber(FcPattern *pattern, const char *object, Dbl &out) {
  FcValue value;
  if (FcPatternGet(pattern, object, 0, &value) != FcResultMatch) return false;
  if (value.type == FcTypeInteger) out = value.u.i;
  else if (value.type == FcTypeDouble) out = value.u.d;
  else return false;
  return true;
}

// The process's own fontconfig configuration, loaded on first use and destroyed at exit (the
// library's implicit default configuration is never freed).
FcConfig *FontConfig() {
  static struct Holder {
    FcConfig *config = FcInitLoadConfigAndFonts();
    ~Holder() {
      if (config) FcConfigDestroy(config);
    }
  } holder;
  return holder.config;
}

FT_Library Library(void *p) { return static_cast<FT_Library>(p); }
FT_Face Face(void *p) { return static_cast<FT_Face>(p); }

// The installed face fontconfig gives for the request, logged.
Bool MatchFace(const Str &face_name, Int weight, Bool polish, FontFaceMatch &match) {
  match = FontFaceMatch{};
  match.requested_weight = weight;
  FcConfig *config = FontConfig();
  FcPattern *pattern = config ? FcPatternCreate() : nullptr;
  if (!pattern) return false;
  Str8 name = UTF8(face_name);
  // An empty name adds no family, leaving the choice to weight, language and the configuration's
  // defaults.
  if (name.length()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(static_cast<CChar8 *>(name)));
  // fontconfig has its own weight scale: OpenType 400 becomes 80 and 700 becomes 200.
  FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(match.requested_weight));
  if (polish) {
    FcLangSet *langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8 *>("pl"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  // FcFontMatch expects a pattern that has been through both substitutions.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern *found = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return false;
  // Both strings belong to found, so they must be read before it is destroyed.
  FcChar8 *file = nullptr, *family = nullptr;
  Int index = 0;
  Dbl face_weight = FC_WEIGHT_REGULAR;
  Bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    match.file = reinterpret_cast<CChar8 *>(file);
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) match.index = index;
    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) match.family = reinterpret_cast<CChar8 *>(family);
    PatternNumber(found, FC_WEIGHT, face_weight);
    match.weight = Int(std::lround(FcWeightToOpenTypeDouble(face_weight)));
  }
  FcPatternDestroy(found);
  if (!ok) return false;
  LogLine(Str("Font \"") + face_name + "\": using \"" + FromUTF8(match.family) + "\" (" + FromUTF8(match.file) + ")");
  return true;
}
}  // namespace

Bool FontFaceFind(const Str &face_name, Int weight, Int charset, FontFaceMatch &match) {
  struct Answer {
    Str name;
    Int weight;
    Bool polish;
    FontFaceMatch match;
  };
  static std::mutex lock;
  static std::vector<Answer> answers;  // the configuration never changes while the process runs
  // Weight 0 asks for the face's regular weight, as the Windows call reads it.
  weight = weight > 0 ? weight : 400;
  const Bool polish = charset == CentralEuropeanCharset;
  // Held through MatchFace too, so threads asking for the same face at once look it up and log it
  // once.
  std::lock_guard<std::mutex> hold(lock);
  for (const Answer &a : answers)
    if (a.weight == weight && a.polish == polish && !Compare(a.name, face_name, true)) return match = a.match, true;
  if (!MatchFace(face_name, weight, polish, match)) return false;
  if (answers.size() >= 64) answers.clear();  // bounded: a few fonts are created in practice
  answers.push_back(Answer{face_name, weight, polish, match});
  return true;
}

FontRasterizer::~FontRasterizer() { close(); }

void FontRasterizer::close() {
  // The face goes first because FT_Done_FreeType also frees the library's faces. Cleared pointers
  // let close run again without effect.
  if (face_) FT_Done_Face(Face(face_));
  if (library_) FT_Done_FreeType(Library(library_));
  face_ = library_ = nullptr;
  ascent_ = 0;
}

Bool FontRasterizer::open(const FontFaceMatch &match, Int size, Int mode) {
  close();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) return false;
  // Stored at once so that close frees it on the failures below.
  library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, match.file, match.index, &face)) return close(), false;
  face_ = face;
  file_ = match.file, index_ = match.index, size_ = size, mode_ = mode;
  // Asked 700, a face of 400 is emboldened and one of 600 is not; asked 500, neither is.
  embolden_ = match.requested_weight >= BoldWeight && match.weight < BoldWeight;
  if (mode) FT_Library_SetLcdFilter(library, FT_LCD_FILTER_DEFAULT);  // unimplemented: FreeType's own LCD rendering
  // ascent_ stays 0 here, which makes render answer false although the face is open.
  if (size <= 0) return true;  // nothing to draw
  const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const Int cell = os2 && os2->version != 0xFFFF ? Int(os2->usWinAscent) + Int(os2->usWinDescent) : 0;
  FT_Size_RequestRec request{};
  if (cell > 0 && FT_IS_SCALABLE(face)) {
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    // In 1/64 pixel: size 32, 2048 units per em, Windows ascent 1900 and descent 500 give 32 x
    // 2048 / 2400 x 64 = 1748, an em of about 27.3 pixels, and an ascent of round(25.33) = 25.
    request.height = FT_Long(std::lround(Dbl(size) * face->units_per_EM / cell * 64));
    if (FT_Request_Size(face, &request)) return close(), false;
    ascent_ = Int(std::lround(Dbl(os2->usWinAscent) * size / cell));
  } else {
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.height = FT_Long(size) * 64;
    if (FT_Request_Size(face, &request)) return close(), false;
    ascent_ = Int(std::lround(face->size->metrics.ascender / 64.0));
  }
  return true;
}

// Compares the emboldening rather than the weight asked: for a face of 400, requests of 600 and
// 700 count as the same.
Bool FontRasterizer::openedAs(const FontFaceMatch &match, Int size, Int mode) const {
  return face_ && !Compare(file_, match.file, true) && index_ == match.index && size_ == size && mode_ == mode &&
         embolden_ == (match.requested_weight >= BoldWeight && match.weight < BoldWeight);
}

Bool FontRasterizer::render(Char c, Image &image, RectI &box) {
  box = RectI(VecI2(0, 0), VecI2(0, 0));
  if (!face_ || !ascent_) return false;
  FT_Face face = Face(face_);
  if (FT_Load_Char(face, c, FT_LOAD_DEFAULT | (mode_ ? FT_LOAD_TARGET_LCD : FT_LOAD_TARGET_NORMAL))) return false;
  FT_GlyphSlot slot = face->glyph;
  // Done before rendering, while the slot still holds an outline, and before the advance is read,
  // since emboldening widens it too.
  if (embolden_) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, mode_ ? FT_RENDER_MODE_LCD : FT_RENDER_MODE_NORMAL)) return false;
  const Int advance = Int(std::lround(slot->advance.x / 64.0));
  // With a picture 42 wide, advance 15 and bitmap_left 1, left is 21 - 8 + 1 = 14. bitmap_top
  // counts up from the baseline, so ascent 25 and bitmap_top 23 give top 3.
  const Int left = image.size().x / 2 - (advance + 1) / 2 + slot->bitmap_left, top = 1 + ascent_ - slot->bitmap_top;
  const FT_Bitmap &bitmap = slot->bitmap;
  // An LCD bitmap's width counts sub-pixels: 45 columns are 15 pixels.
  const Int per_pixel = bitmap.pixel_mode == FT_PIXEL_MODE_LCD ? 3 : 1;
  const Int x0 = std::max(0, left), y0 = std::max(0, top);
  const Int x1 = std::min(image.size().x, left + Int(bitmap.width) / per_pixel), y1 = std::min(image.size().y, top + Int(bitmap.rows));
  // A glyph without pixels, such as a space, or one wholly outside the picture succeeds with an
  // empty box.
  if (x0 >= x1 || y0 >= y1) return true;
  box = RectI(VecI2(x0, y0), VecI2(x1, y1));
  for (Int y = y0; y < y1; y++) {
    const unsigned char *src = bitmap.buffer + Long(y - top) * bitmap.pitch;
    Byte *dest = image.data() + Long(y) * image.pitch() + Long(x0) * 4;
    for (Int col = x0 - left; col < x1 - left; col++, dest += 4) {
      Byte r, g, b;
      // One bit per pixel, highest bit first: column 10 is mask 0x20 of byte 1.
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) r = g = b = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
      else if (per_pixel == 3) r = src[col * 3], g = src[col * 3 + 1], b = src[col * 3 + 2];
      else r = g = b = src[col];
      dest[0] = b, dest[1] = g, dest[2] = r, dest[3] = 0;
    }
  }
  return true;
}
}  // namespace XN
