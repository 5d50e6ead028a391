#pragma once
// FontRasterizer: single characters of an installed font rendered into a picture the way the
// font creator (Font::create, FontCreate.cpp) measures them, over FreeType and fontconfig.
//
// FontFaceFind resolves a face name as the system's font matching does (a name it does not know
// gets the closest installed family, never a failure while any font is installed) with the
// weight (the OpenType weight class, 0..1000) and a Windows character set (238, Central
// European, asks for Polish coverage; the others are ignored), and logs the family it chose.
// The process's font configuration is read once, so a request answered before is answered
// from memory (and logged the first time only).
//
// A rasterizer opens the face file at a cell height of size pixels: the em size is chosen so
// that the face's Windows ascent plus descent (its OS/2 table) is size pixels, the ascent being
// the rounded Windows ascent at that scale; a face without that table is sized by its cell
// (ascender + descender). render draws one character in white, centred on the picture's
// middle column by its advance (left = width / 2 - round(advance / 2)) with the top of the
// cell at row 1, into a software B8G8R8A8 picture whose pixels under the glyph's box are zero
// (the caller clears what an earlier render wrote: render writes only inside box, the glyph's
// box clipped to the picture, alpha 0). Mode 0 draws grey coverage into red, green and blue; modes 1 and 2 draw the LCD
// sub-pixel coverage (FreeType's default LCD filter), one channel per sub-pixel. A face lighter
// than the weight asked (below 600 when 600 or more is asked) is emboldened.
//
// Threads: FontFaceFind may run on any thread. A rasterizer owns its FreeType library and face
// and is used by one thread at a time; several rasterizers may run in parallel.
//
// Failure: FontFaceFind answers false when no font is installed; open answers false when the
// file cannot be read as a face or sized (the rasterizer stays closed); render answers false
// when closed or the character cannot be loaded, the picture and box then untouched and empty.
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class Image;
struct RectI;

struct FontFaceMatch {
  Str8 file;       // the face file (UTF-8 path)
  Int index = 0;   // face index in the file
  Str8 family;     // the family chosen
  Int weight = 0;  // the face's OpenType weight class
  Int requested_weight = 400;
};
Bool FontFaceFind(const Str &face_name, Int weight, Int charset, FontFaceMatch &match);

class FontRasterizer {
 public:
  FontRasterizer() = default;
  ~FontRasterizer();
  FontRasterizer(const FontRasterizer &) = delete;
  FontRasterizer &operator=(const FontRasterizer &) = delete;

  Bool open(const FontFaceMatch &face, Int size, Int mode);
  void close();
  Bool is() const { return face_ != nullptr; }
  // Open on what open(face, size, mode) would open.
  Bool openedAs(const FontFaceMatch &face, Int size, Int mode) const;
  // The cell's ascent in pixels (0 while closed).
  Int ascent() const { return ascent_; }
  // box: min inclusive, max exclusive.
  Bool render(Char c, Image &image, RectI &box);

 private:
  void *library_ = nullptr;  // FT_Library
  void *face_ = nullptr;     // FT_Face
  Str8 file_;
  Int index_ = 0, size_ = 0, ascent_ = 0, mode_ = 0;
  Bool embolden_ = false;
};
}  // namespace XN
