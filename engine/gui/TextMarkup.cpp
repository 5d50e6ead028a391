/*
 * Converts between marked-up source and plain text with a list of state records. ParseMarkup scans
 * once: MatchTag classifies what follows a "[", the colour and shadow readers decode its value,
 * and two stacks remember the outer values that end tags bring back. WriteMarkup works from the
 * records' modes, which tell a change made at a record from a state merely carried into it.
 */
#include "gui/TextMarkup.h"

#include "string/CharHelpers.h"

namespace XN {
namespace {
constexpr Color MarkupWhite{255, 255, 255, 255};
constexpr Int MarkupStackRoom = 1024;

// Whether s starts with the lower-case ASCII tag, ignoring case.
Bool TagStarts(CChar *s, CChar8 *tag) {
  // The terminator of s matches no tag character, so a short s answers false before anything past
  // its end is read.
  for (; *tag; s++, tag++) {
    Char c = *s;
    if (c >= 'A' && c <= 'Z') c = Char(c - 'A' + 'a');
    if (c != Char(*tag)) return false;
  }
  return true;
}

// Up to max hexadecimal digits at s (after white space) into digits; their count.
Int ReadHex(CChar *s, Int max, Int (&digits)[8]) {
  while (*s == ' ' || *s == '\t') s++;
  Int n = 0;
  while (n < max && CharInt(s[n]) >= 0) digits[n] = CharInt(s[n]), n++;
  return n;
}

Color ReadMarkupColor(CChar *s) {
  Int d[8];
  switch (ReadHex(s, 8, d)) {
    case 3: return Color(Byte(d[0] * 17), Byte(d[1] * 17), Byte(d[2] * 17), 255);
    case 4: return Color(Byte(d[0] * 17), Byte(d[1] * 17), Byte(d[2] * 17), Byte(d[3] * 17));
    case 6: return Color(Byte(d[0] * 16 + d[1]), Byte(d[2] * 16 + d[3]), Byte(d[4] * 16 + d[5]), 255);
    case 8: return Color(Byte(d[0] * 16 + d[1]), Byte(d[2] * 16 + d[3]), Byte(d[4] * 16 + d[5]), Byte(d[6] * 16 + d[7]));
    default: return MarkupWhite;
  }
}

Byte ReadMarkupShadow(CChar *s) {
  Int d[8];
  switch (ReadHex(s, 2, d)) {
    case 1: return Byte(d[0] * 17);
    case 2: return Byte(d[0] * 16 + d[1]);
    default: return 255;
  }
}

enum MarkupTag { TAG_NONE, TAG_COLOR, TAG_SHADOW, TAG_COLOR_END, TAG_SHADOW_END, TAG_NOCODE, TAG_NOCODE_END };

// The tag after a "[" and where its value starts (just after "=").
MarkupTag MatchTag(CChar *s, Bool literal, CChar *&value) {
  // In a literal section only "/nocode" is looked for. value is set for the two tags with "=" and
  // otherwise left alone.
  if (!literal) {
    for (CChar8 *t : {"col=", "color="})
      if (TagStarts(s, t)) return value = s + Length(t), TAG_COLOR;
    for (CChar8 *t : {"shd=", "shadow="})
      if (TagStarts(s, t)) return value = s + Length(t), TAG_SHADOW;
    if (TagStarts(s, "/col")) return TAG_COLOR_END;
    if (TagStarts(s, "/sh")) return TAG_SHADOW_END;
    if (TagStarts(s, "nocode")) return TAG_NOCODE;
  }
  return TagStarts(s, "/nocode") ? TAG_NOCODE_END : TAG_NONE;
}

// Hex digits of a byte, upper case.
void PutHexByte(Str &out, Byte b) {
  static constexpr CChar8 hex[] = "0123456789ABCDEF";
  out += hex[b >> 4];
  out += hex[b & 15];
}
}  // namespace

void ParseMarkup(CChar *src, Str &text, Memp<TextCode> codes) {
  text.clear();
  codes.clear();
  // Indices while text grows, since appending may move its characters; they become pointers after
  // the last append.
  Memc<Int> positions;
  Memc<Color> colors;
  Memc<Byte> shadows;
  colors.reserve(MarkupStackRoom);
  shadows.reserve(MarkupStackRoom);
  Bool literal = false;
  for (CChar *s = src; s && *s;) {
    CChar *value = nullptr;
    MarkupTag tag = *s == '[' ? MatchTag(s + 1, literal, value) : TAG_NONE;
    if (tag == TAG_NONE) {
      text += *s++;
      continue;
    }
    CChar *close = s + 1;
    while (*close && *close != ']') close++;
    if (!*close) break;
    s = close + 1;

    TextCode code{3, 3, 3, 255, MarkupWhite, nullptr};
    if (codes.elms()) {
      const TextCode &prev = *codes[codes.elms() - 1];
      // The values carry over, but a mode of 1 or 2 becomes 0, as that change belongs to the
      // earlier record; a 3 stays. In "[color=F00]a[shadow=8]b" the second record has colour mode
      // 0, still red, and shadow mode 1.
      code = prev;
      code.shadow_mode = prev.shadow_mode == 3 ? 3 : 0;
      code.color_mode = prev.color_mode == 3 ? 3 : 0;
      code.nocode_mode = prev.nocode_mode == 3 ? 3 : 0;
    }
    switch (tag) {
      case TAG_COLOR:
        code.color_mode = 1, code.color = ReadMarkupColor(value);
        colors.add(code.color);
        break;
      case TAG_SHADOW:
        code.shadow_mode = 1, code.shadow = ReadMarkupShadow(value);
        shadows.add(code.shadow);
        break;
      case TAG_COLOR_END:
        // The top is the colour being ended, the one below it the outer colour.
        // "[color=F00]a[color=0F0]b[/color]" goes back to red with mode 2; another end empties the
        // stack and gives mode 3, as does an end with nothing open.
        if (colors.elms()) colors.removeLast();
        if (colors.elms()) code.color_mode = 2, code.color = colors.last();
        else code.color_mode = 3, code.color = MarkupWhite;
        break;
      case TAG_SHADOW_END:
        // Shadows have their own stack, so colour and shadow tags may overlap without nesting.
        if (shadows.elms()) shadows.removeLast();
        if (shadows.elms()) code.shadow_mode = 2, code.shadow = shadows.last();
        else code.shadow_mode = 3, code.shadow = 255;
        break;
      case TAG_NOCODE: code.nocode_mode = 1, literal = true; break;
      case TAG_NOCODE_END: code.nocode_mode = 3, literal = false; break;
      case TAG_NONE: break;
    }
    codes.New() = code;
    // The index of the next character to be added; adjacent tags share it.
    positions.add(text.length());
  }
  CChar *base = text;
  for (Int i = 0; i < codes.elms(); i++) codes[i]->pos = base ? base + positions[i] : nullptr;
}

Str &WriteMarkup(Str &out, const Str &text, const TextCode *codes, Int count) {
  // out must not be text itself, which this would empty.
  out.clear();
  CChar *base = text;
  Int next = 0, open_colors = 0, open_shadows = 0, open_nocode = 0;
  for (Int i = 0; i <= text.length(); i++) {
    for (; next < count && (!base || codes[next].pos - base <= i); next++) {
      const TextCode &c = codes[next];
      // A 3 also stands in records that ended nothing, so the open counts decide whether it writes
      // an end tag: for "[shadow=8]a" the colour mode is 3, yet no "[/color]" comes out.
      if (c.color_mode == 1) {
        out += "[color=";
        for (Byte b : {c.color.r, c.color.g, c.color.b, c.color.a}) PutHexByte(out, b);
        out += ']';
        open_colors++;
      } else if (c.color_mode == 2 || (c.color_mode == 3 && open_colors > 0)) {
        out += "[/color]";
        if (open_colors > 0) open_colors--;
      }
      if (c.shadow_mode == 1) {
        out += "[shadow=";
        PutHexByte(out, c.shadow);
        out += ']';
        open_shadows++;
      } else if (c.shadow_mode == 2 || (c.shadow_mode == 3 && open_shadows > 0)) {
        out += "[/shadow]";
        if (open_shadows > 0) open_shadows--;
      }
      if (c.nocode_mode == 1) {
        out += "[nocode]";
        open_nocode = 1;
      } else if (c.nocode_mode == 3 && open_nocode) {
        out += "[/nocode]";
        open_nocode = 0;
      }
    }
    if (i < text.length()) out += text[i];
  }
  return out;
}
}  // namespace XN
