#include "import/ImportText.h"

#include <algorithm>

#include "file/TextFile.h"
#include "string/CharHelpers.h"
#include "string/Utf8.h"

namespace XN {
Bool ImportReadText(const Str &name, ImportText &text) {
  TextFile f;
  if (!f.read(name)) return false;
  if (f.encoding == TEXT_UTF16) {
    Str all;
    while (!f.end()) all += f.getChar();
    Str8 bytes = UTF8(all);
    text.bytes.assign(static_cast<CChar8 *>(bytes), static_cast<CChar8 *>(bytes) + bytes.length());
    text.utf8 = true;
    return true;
  }
  text.utf8 = f.encoding != TEXT_8BIT;
  text.bytes.resize(size_t(f.file.left()));
  for (size_t done = 0; done < text.bytes.size();) {
    Int n = Int(std::min<size_t>(text.bytes.size() - done, size_t(1) << 30));
    if (!f.file.get(text.bytes.data() + done, n)) {
      text.bytes.resize(done);
      break;
    }
    done += size_t(n);
  }
  return true;
}

Str ImportTextName(const char *s, const char *e, Bool utf8) {
  std::vector<char> kept;
  for (; s < e; s++)
    if (Byte(*s) >= 32 || *s == '\t') kept.push_back(*s);
  kept.push_back(0);
  if (utf8) return FromUTF8(kept.data());
  Str out;
  for (const char *c = kept.data(); *c; c++) out += Char8To16(*c);
  return out;
}
}  // namespace XN
