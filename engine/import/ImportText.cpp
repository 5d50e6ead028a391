/*
 * Loads a text file into one byte buffer and cuts names from it. UTF-16 is re-encoded as UTF-8,
 * other text is copied as stored, and the utf8 flag set here tells ImportTextName's callers how to
 * decode. The buffer gets no terminator, so parsing must stop at end().
 */
#include "import/ImportText.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "file/TextFile.h"
#include "string/CharHelpers.h"
#include "string/Utf8.h"

namespace XN {
Bool ImportReadText(const Str &name, ImportText &text) {
  TextFile f;
  if (!f.read(name)) return false;
  if (f.encoding == TEXT_UTF16) {
    Str all;
    all.reserve(Int(std::min<Long>(f.file.left() / 2, INT_MAX - 1)));  // one growth, not one every 32 characters
    while (!f.end()) all += f.getChar();
    Str8 bytes = UTF8(all);
    text.size = size_t(bytes.length());
    text.bytes = std::make_unique_for_overwrite<char[]>(text.size);
    std::copy(static_cast<CChar8 *>(bytes), static_cast<CChar8 *>(bytes) + bytes.length(), text.bytes.get());
    text.utf8 = true;
    return true;
  }
  text.utf8 = f.encoding != TEXT_8BIT;
  text.size = size_t(f.file.left());
  text.bytes = std::make_unique_for_overwrite<char[]>(text.size);
  for (size_t done = 0; done < text.size;) {
    // The count is an Int, so a larger file is read in pieces of at most 1 GiB.
    Int n = f.file.getBytes(text.bytes.get() + done, Int(std::min<size_t>(text.size - done, size_t(1) << 30)));
    if (n <= 0) {  // a read error ends the text where it stopped
      text.size = done;
      break;
    }
    done += size_t(n);
  }
  return true;
}

Str ImportTextName(const char *s, const char *e, Bool utf8) {
  std::vector<char> kept;
  // The Byte cast keeps characters from 128 up, which a signed char would make negative and drop.
  for (; s < e; s++)
    if (Byte(*s) >= 32 || *s == '\t') kept.push_back(*s);
  kept.push_back(0);
  if (utf8) return FromUTF8(kept.data());
  Str out;
  out.reserve(Int(kept.size()));
  for (const char *c = kept.data(); *c; c++) out += Char8To16(*c);
  return out;
}
}  // namespace XN
