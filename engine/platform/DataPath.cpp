/*
 * Keeps one folder text for the whole process in a function-local static, built on first use, so
 * callers in static initialisers find it ready too.
 */
#include "platform/DataPath.h"

#include "memory/Mems.h"

namespace XN {
static Str &DataPathText() {
  static Str path;
  return path;
}

const Str &DataPath() { return DataPathText(); }

void DataPathSet(const Str &path) {
  Int length = path.length();
  Char last = path[length - 1];
  if (!length || last == '/' || last == '\\') {
    DataPathText() = path;
    return;
  }
  Mems<Char> text;
  // Room for the added separator and the terminator.
  text.setNum(length + 2);
  CopyN(text.data(), static_cast<CChar *>(path), length);
  text[length] = '\\';
  text[length + 1] = 0;
  DataPathText() = text.data();
}
}  // namespace XN
