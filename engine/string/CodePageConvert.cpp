/*
 * Converts zero-terminated code page text to 16-bit text. FromCodePage sends the two built-in
 * pages through a byte-by-byte table lookup and all others through iconv, whose output collects in
 * a buffer that grows on demand. A failed iconv conversion discards what was already converted.
 */
#include "string/CodePageConvert.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "memory/Mems.h"
#include "string/TextCopy.h"

namespace XN {
namespace {
// iconv's name of a Windows code page: the ones iconv names differently, else "CP" and the number.
void IconvName(UInt code_page, Char8 (&name)[32]) {
  // Pages without a row get a generated name, so 1251 becomes "CP1251".
  struct Alias {
    UInt code_page;
    CChar8 *name;
  };
  static constexpr Alias aliases[] = {
      {65001, "UTF-8"},      {65000, "UTF-7"},      {20127, "ASCII"},      {20866, "KOI8-R"},
      {21866, "KOI8-U"},     {10000, "MACINTOSH"},  {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},
      {51949, "EUC-KR"},     {54936, "GB18030"},    {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},
      {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"}, {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"},
      {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"}, {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"},
      {28605, "ISO-8859-15"},
  };
  for (const Alias &a : aliases)
    if (a.code_page == code_page) {
      std::snprintf(name, sizeof(name), "%s", a.name);
      return;
    }
  std::snprintf(name, sizeof(name), "CP%u", code_page);
}

Str FromBuiltIn(CodePage page, CChar8 *text, Int length) {
  Str out;
  out.reserve(length);
  for (Int i = 0; i < length; i++) {
    Byte b = Byte(text[i]);
    Char c = CodePageChar(page, b);
    out += c ? c : Char(b);
  }
  return out;
}

Str FromIconv(UInt code_page, CChar8 *text, Int length) {
  Char8 name[32];
  IconvName(code_page, name);
  // Naming the byte order keeps iconv from putting a byte order mark before the text.
  iconv_t cd = iconv_open("UTF-16LE", name);
  if (cd == iconv_t(-1)) return Str();
  // One unit per byte is enough for most code pages; grown when a conversion needs more.
  Mems<Char> units;
  // The extra unit is kept back for the terminating zero.
  units.setNum(length + 1);
  char *in = const_cast<char *>(text);
  size_t in_left = size_t(length), used = 0;
  Bool ok = true;
  for (Bool flush = false;;) {
    // Computed afresh on each pass, since growing the buffer may move its storage. used counts
    // 16-bit units, not bytes.
    char *out = reinterpret_cast<char *>(units.data() + used);
    size_t out_left = size_t(units.elms() - 1 - Long(used)) * sizeof(Char);
    // iconv advances in and in_left itself, so a pass after E2BIG resumes at the first unconverted
    // byte. The flush pass has no input and only writes what the converter still holds.
    size_t r = flush ? iconv(cd, nullptr, nullptr, &out, &out_left) : iconv(cd, &in, &in_left, &out, &out_left);
    used = size_t(reinterpret_cast<Char *>(out) - units.data());
    if (r != size_t(-1)) {
      if (flush) break;
      flush = true;  // then the closing bytes of stateful encodings
    } else if (errno == E2BIG) {
      // Doubles the buffer and retries in the same phase: for 3 bytes it goes from 4 units to 8,
      // of which 7 are usable.
      units.setNum(Int(CheckedBytes(Long(units.elms()) * 2, 1)));
    } else {  // an invalid or cut-off sequence
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (!ok) return Str();
  units[Int(used)] = 0;
  return Str(units.data());
}
}  // namespace

Str FromCodePage(UInt code_page, CChar8 *text) {
  // The length ends at the first zero byte, so text in an encoding with zero bytes inside would be
  // cut there.
  Int length = Length(text);
  if (!length) return Str();
  if (code_page == UInt(CodePage::Windows1250) || code_page == UInt(CodePage::Windows1252))
    return FromBuiltIn(CodePage(code_page), text, length);
  return FromIconv(code_page, text, length);
}
}  // namespace XN
