/*
 * Turns each value of a row into text as it is added and stores it with a kind, so no dialect is
 * needed until SQL::entryText writes the statement. Each add goes through push, which appends
 * without looking for an equal name and returns the object itself, so calls can be chained.
 */
#include "sql/SQLValues.h"

#include "file/FileHex.h"
#include "platform/DateTime.h"
#include "platform/UID.h"
#include "string/NumberText.h"

namespace XN {
SQLValues &SQLValues::push(KIND kind, const Str &name, const Str &value) {
  Entry &entry = entries_.New();
  entry.kind = kind;
  entry.name = name;
  entry.value = value;
  return *this;
}

SQLValues &SQLValues::add(const Str &name, const Str &text) { return push(TEXT, name, text); }
SQLValues &SQLValues::add(const Str &name, Int value) { return push(RAW, name, TextInt(value)); }
SQLValues &SQLValues::add(const Str &name, Long value) { return push(RAW, name, TextInt(value)); }
SQLValues &SQLValues::add(const Str &name, Dbl value) { return push(RAW, name, TextDbl(value, 9)); }
SQLValues &SQLValues::add(const Str &name, const DateTime &value) {
  // The quotes are added here because RAW text is not quoted later.
  return push(RAW, name, Str("'") + value.asText(true) + "'");
}
SQLValues &SQLValues::add(const Str &name, const UID &value) { return push(ID, name, TextHex(value.b, 16)); }
SQLValues &SQLValues::add(const Str &name, CPtr data, Int size) { return push(BYTES, name, TextHex(data, size)); }
SQLValues &SQLValues::add(const Str &name, File &file) { return push(BYTES, name, TextHex(file)); }
}  // namespace XN
