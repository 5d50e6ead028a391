/*
 * Replaces the special characters of XML by named entities and back, both directions using the one
 * table XmlEntities. Each function makes a single pass and appends to a new text.
 */
#include "string/XmlText.h"

namespace XN {
namespace {
struct XmlEntity {
  Char c;
  const Char *name;  // after the '&', with the ';'
  Int length;
};
// In the order the reader tries them.
constexpr XmlEntity XmlEntities[] = {
    {u'<', u"lt;", 3}, {u'>', u"gt;", 3}, {u'\'', u"apos;", 5}, {u'"', u"quot;", 5}, {u'&', u"amp;", 4},
};

Bool XmlEntityAt(const Str &text, Int pos, const XmlEntity &entity) {
  for (Int i = 0; i < entity.length; i++)
    if (text[pos + i] != entity.name[i]) return false;  // text[] gives 0 past the end
  return true;
}
}  // namespace

Str XmlEscape(const Str &text) {
  Str out;
  // A lower bound only: each entity makes the output longer than the input.
  out.reserve(text.length());
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    const XmlEntity *entity = nullptr;
    for (const XmlEntity &e : XmlEntities)
      if (e.c == c) entity = &e;
    if (entity) {
      out += u'&';
      out += entity->name;
    } else {
      out += c;
    }
  }
  return out;
}

Str XmlUnescape(const Str &text) {
  Str out;
  out.reserve(text.length());
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    if (c == u'&') {
      for (const XmlEntity &e : XmlEntities)
        if (XmlEntityAt(text, i + 1, e)) {
          c = e.c;
          // Moves to the entity's ';', and the loop's i++ then steps past it: for '&lt;' at 0, i
          // becomes 3, then 4.
          i += e.length;
          break;
        }
    }
    out += c;
  }
  return out;
}
}  // namespace XN
