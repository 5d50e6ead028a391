/*
 * Fills a FontCreateParams with the fixed settings of the engine's font, taking its characters
 * from EngineFontChars.
 */
#include "gui/EngineFont.h"

namespace XN {
Str EngineFontChars() {
  Str chars;
  // The two ranges leave out the space and everything from U+007F to U+00A0.
  for (Char c = 0x21; c <= 0x7E; c++) chars += c;
  for (Char c = 0xA1; c <= 0xFF; c++) chars += c;
  chars += u"\u0105\u0107\u0119\u0142\u0144\u00F3\u015B\u017A\u017C\u0104\u0106\u0118\u0141\u0143\u00D3\u015A\u0179\u017B";
  return chars;
}

FontCreateParams EngineFontParams() {
  FontCreateParams p;
  p.face_name = u"DejaVu Sans";
  p.glyph_chars = EngineFontChars();
  p.size = 32;
  p.max_page_size = 1024;
  p.shadow_radius = 0.1f;
  p.shadow_strength = 0.7f;
  p.shadow_spread = 0;
  p.shadow_offset = false;
  p.weight = 0.4f;
  p.mode = 0;
  p.page_type = IMAGE_L8A8;
  return p;
}
}  // namespace XN
