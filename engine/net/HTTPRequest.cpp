/*
 * Builds the text of a request by appending to strings, and takes URLs apart. Escaping works on
 * UTF-8 bytes, so a character above 126 becomes one escape per byte. The functions for host and
 * path rest on URLScheme, whose result gives the length to pass over.
 */
#include "net/HTTPRequest.h"

#include "string/CharHelpers.h"
#include "string/Utf8.h"

namespace XN {
static void AppendEscaped(Str8 &out, Byte b) {
  static constexpr CChar8 HEX[] = "0123456789ABCDEF";
  out += '%';
  out += HEX[b >> 4];
  out += HEX[b & 15];
}

// Bytes every part of a URL escapes: controls, the blank, '#', '%' and everything above 126.
static Bool Unsafe(Byte b) { return b <= 32 || b == '#' || b == '%' || b >= 127; }

Bool EncodeURL(Str8 &out, const Str8 &text) {
  Bool query = false;
  for (Int i = 0; i < text.length(); i++) {
    const Byte b = Byte(text[i]);
    if (b == '?') query = true;
    if (Unsafe(b)) AppendEscaped(out, b);
    else out += b == '\\' ? Char8('/') : Char8(b);
  }
  return query;
}

// extra is the one byte that only this half of the field must escape: '=' would end a name early,
// and '+' in a value is commonly read as a blank.
static void AppendField(Str8 &out, const Str &text, Char8 extra) {
  const Str8 utf8 = UTF8(text);
  for (Int i = 0; i < utf8.length(); i++) {
    const Byte b = Byte(utf8[i]);
    if (Unsafe(b) || b == '&' || b == Byte(extra)) AppendEscaped(out, b);
    else out += Char8(b);
  }
}

void EncodeField(Str8 &out, const HTTPParam &param) {
  AppendField(out, param.name, '=');
  out += '=';
  AppendField(out, param.value, '+');
}

// start must be in lower case, as only text is converted.
static Bool StartsNoCase(const Str8 &text, CChar8 *start) {
  for (Int i = 0; start[i]; i++)
    if (CaseDown(text[i]) != start[i]) return false;
  return true;
}

Int URLScheme(const Str8 &url) {
  if (StartsNoCase(url, "http://")) return 1;
  if (StartsNoCase(url, "https://")) return 2;
  return 0;
}

static Int SchemeLength(const Str8 &url) {
  static constexpr Int LENGTH[] = {0, 7, 8};
  return LENGTH[URLScheme(url)];
}

Int URLHostEnd(const Str8 &url) {
  Int i = SchemeLength(url);
  while (i < url.length() && url[i] != '/') i++;
  return i;
}

Str8 URLHost(const Str8 &url) {
  const Int start = SchemeLength(url), end = URLHostEnd(url);
  Str8 host;
  for (Int i = start; i < end; i++) host += url[i];
  return host;
}

Str8 RequestHeader(const Str8 &url, CChar8 *method) {
  const Int host_end = URLHostEnd(url);
  Str8 text = method;
  text += " /";
  // Skips the path's own '/', which is already written; a URL without a path thus asks for "/".
  for (Int i = host_end + 1; i < url.length(); i++) text += url[i];
  text += " HTTP/1.1\r\nHost: ";
  text += URLHost(url);
  text += "\r\nConnection: close\r\nUser-Agent: Orvane Windows\r\n";
  return text;
}

void AppendRange(Str8 &out, Long offset, Long size) {
  if (size == 0 || (size < 0 && offset == 0)) return;
  out += "Range: bytes=";
  out += offset;
  out += '-';
  // The last position is inclusive: offset 1000 and size 500 give "1000-1499".
  if (size > 0) out += offset + size - 1;
  out += "\r\n";
}
}  // namespace XN
