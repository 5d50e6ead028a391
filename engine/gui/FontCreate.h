#pragma once
// FontCreateParams: what Font::create (FontCreate.cpp) makes a font of: an installed face
// (gui/FontRasterizer.h), the characters to render, the pixel size, the shadow, the thinning,
// the rendering mode and the finished pages' format.
//
// Font::create renders every character on the processor's threads (Cpu.threads, one FreeType
// face per thread, kept open for later creations: gui/FontRasterizerPool.h), measures each
// glyph's ink and its left and right profiles, thins it, gives it the shadow, sorts the glyphs
// by height, packs them into as few power-of-two pages as the page limit allows and writes them
// into the pages, made textures of the image device in use (in the glyphs' own format directly,
// others converted). A caller that holds the display lock has it released for the whole
// creation and taken again after it.
// False, the font cleared, when no installed face matches or its file cannot be read, when the
// size is above 255, when a glyph's ink width, height or top exceeds 255 pixels, when the page
// limit is below 16 or a glyph does not fit on the largest page it allows, or when a page cannot
// be converted. A character that renders without ink is left out (the font's fallback glyph
// draws it).
#include "image/ImageType.h"
#include "string/Str.h"

namespace XN {
struct FontCreateParams {
  Str face_name;              // the installed family (matched and substituted by fontconfig)
  Str glyph_chars;            // characters to render; spaces and repeats ignored, the space always made
  Bool shadow_offset = false; // shift the shadow right and down by max(1, round(size x 0.045)) pixels
  Bool no_mip_maps = false;   // pages get their base level only (forced for mode 2 and PVRTC pages)
  Int size = 32;              // pixel height of the font (negative: 0)
  Int max_page_size = 1024;   // largest page side, 0..65536
  Flt shadow_radius = 0;      // shadow radius as a fraction of size
  Flt shadow_strength = 0;    // the shadow exists only above 0 (forced to 0 for mode 2)
  Flt shadow_spread = 0;      // 0..1: the blurred shadow scaled by 1 / (1 - spread) before its limit
  Flt weight = 0.4f;          // 0..1: the face's weight class x 1000
  Flt erode = 0;              // thinning in pixels (0..1), of characters up to U+04FF
  Int mode = 0;               // 0 grey; 1 sub-pixel rendering stored as grey; 2 stored in colour
  Int page_type = IMAGE_L8A8; // pixel format of the pages (mode 2: R8G8B8A8)
  Int charset = 1;            // Windows character set: 238 asks for Central European letters
};
}  // namespace XN
