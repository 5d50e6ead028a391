#pragma once
// The five XML entities in attribute values and element text. Plain functions; any thread.
#include "string/Str.h"

namespace XN {
// '&' -> "&amp;", '<' -> "&lt;", '>' -> "&gt;", '\'' -> "&apos;", '"' -> "&quot;"; every other
// character is copied.
Str XmlEscape(const Str &text);
// The five entities (exact, case-sensitive) turned back into their characters in one pass, so
// "&amp;lt;" gives "&lt;"; any other '&' (numeric references, "&AMP;") is copied as it is.
Str XmlUnescape(const Str &text);
}  // namespace XN
