/*
 * Finds the end of a response's header and reads the status and a few fields from it. The bytes
 * come from the peer and need no terminating zero, so each scan is bounded by a size.
 * ParseResponseHead looks up each field from the start with Field, which returns a Span into the
 * caller's data, valid while that data is.
 */
#include "net/HTTPResponse.h"

#include "string/CharHelpers.h"

namespace XN {
// The result counts the four closing bytes, so it is also the body's position; 0 means the end has
// not come yet.
Int ResponseHeadEnd(const Char8 *data, Int size) {
  for (Int i = 3; i < size; i++)
    if (data[i] == '\n' && data[i - 1] == '\r' && data[i - 2] == '\n' && data[i - 3] == '\r') return i + 1;
  return 0;
}

namespace {
struct Span {
  const Char8 *text = nullptr;
  Int size = 0;
};

Bool Blank(Char8 c) { return c == ' ' || c == '\t'; }
Bool Digit(Char8 c) { return c >= '0' && c <= '9'; }

Bool NameIs(Span line, Int name_size, CChar8 *name) {
  Int i = 0;
  for (; name[i]; i++)
    if (i >= name_size || CaseDown(line.text[i]) != CaseDown(name[i])) return false;
  // Both must end together, so "Content" does not match "Content-Length" in either direction.
  return i == name_size;
}

// The value of the first field called name (without ':'), or a null span.
Span Field(const Char8 *data, Int size, CChar8 *name) {
  Int start = 0;
  while (start < size && data[start] != '\n') start++;  // past the status line
  // The first step passes the status line's '\n'. A line without ':' is skipped, and an empty
  // value still gives a span with a text pointer, which sets it apart from a missing field.
  for (start++; start < size;) {
    Int end = start;
    while (end < size && data[end] != '\n') end++;
    const Span line{data + start, end - start};
    Int colon = 0;
    while (colon < line.size && line.text[colon] != ':') colon++;
    if (colon < line.size && NameIs(line, colon, name)) {
      Int b = colon + 1, e = line.size;
      while (b < e && Blank(line.text[b])) b++;
      while (e > b && (Blank(line.text[e - 1]) || line.text[e - 1] == '\r')) e--;
      return Span{line.text + b, e - b};
    }
    start = end + 1;
  }
  return {};
}

// A decimal number below 2^62 filling the whole span; -1 for anything else.
Long Number(Span s) {
  // Eighteen digits stay below 10^18, so the sum below cannot overflow a Long.
  if (s.size <= 0 || s.size > 18) return -1;
  Long n = 0;
  for (Int i = 0; i < s.size; i++) {
    if (!Digit(s.text[i])) return -1;
    n = n * 10 + (s.text[i] - '0');
  }
  return n;
}

// Finds word anywhere in the span, ignoring the span's case; word itself must be in lower case. A
// null span contains nothing.
Bool Contains(Span s, CChar8 *word) {
  for (Int i = 0; i < s.size; i++) {
    Int k = 0;
    while (word[k] && i + k < s.size && CaseDown(s.text[i + k]) == word[k]) k++;
    if (!word[k]) return true;
  }
  return false;
}

// Reads digits at pos (at most max_digits); false when there is none.
Bool ReadNumber(Span s, Int &pos, Int max_digits, Int &out) {
  Int n = 0, digits = 0;
  while (pos < s.size && Digit(s.text[pos]) && digits < max_digits) n = n * 10 + (s.text[pos++] - '0'), digits++;
  if (!digits) return false;
  out = n;
  return true;
}
}  // namespace

// Reads day, month name, year and time after the first comma, and ignores what follows the
// seconds. On a mismatch it returns at once with the fields read so far. Without a comma pos ends
// beyond size, which the later checks treat as the end of the text.
DateTime ParseHTTPDate(const Char8 *text, Int size) {
  static constexpr CChar8 MONTHS[] = "janfebmaraprmayjunjulaugsepoctnovdec";
  DateTime t;
  const Span s{text, size};
  Int pos = 0, n = 0;
  while (pos < size && text[pos] != ',') pos++;
  pos++;
  while (pos < size && Blank(text[pos])) pos++;
  if (!ReadNumber(s, pos, 2, n)) return t;
  t.day = Byte(n);
  while (pos < size && Blank(text[pos])) pos++;
  if (pos + 3 > size) return t;
  Int month = 0;
  // Each month takes three letters of MONTHS: "Mar" matches at index 6, so m is 2 and the month 3.
  for (Int m = 0; m < 12 && !month; m++)
    if (CaseDown(text[pos]) == MONTHS[m * 3] && CaseDown(text[pos + 1]) == MONTHS[m * 3 + 1] &&
        CaseDown(text[pos + 2]) == MONTHS[m * 3 + 2])
      month = m + 1;
  if (!month) return t;
  t.month = Byte(month);
  pos += 3;
  while (pos < size && Blank(text[pos])) pos++;
  if (!ReadNumber(s, pos, 6, n)) return t;
  t.year = n;
  while (pos < size && Blank(text[pos])) pos++;
  if (!ReadNumber(s, pos, 2, n)) return t;
  t.hour = Byte(n);
  if (pos >= size || text[pos++] != ':' || !ReadNumber(s, pos, 2, n)) return t;
  t.minute = Byte(n);
  if (pos >= size || text[pos++] != ':' || !ReadNumber(s, pos, 2, n)) return t;
  t.second = Byte(n);
  return t;
}

Bool ParseResponseHead(const Char8 *data, Int size, HTTPResponseHead &head) {
  head = HTTPResponseHead();
  // "HTTP/" version ' ' three digits, then the end of the line or a blank.
  static constexpr CChar8 START[] = "HTTP/";
  Int pos = 0;
  for (; START[pos]; pos++)
    if (pos >= size || data[pos] != START[pos]) return false;
  while (pos < size && data[pos] != ' ' && data[pos] != '\r' && data[pos] != '\n') pos++;
  // Makes sure that the blank and three digits lie within size before they are read.
  if (pos + 4 > size || data[pos] != ' ') return false;
  pos++;
  for (Int i = 0; i < 3; i++) {
    if (!Digit(data[pos + i])) return false;
    head.status = head.status * 10 + (data[pos + i] - '0');
  }
  // A fourth digit is refused, so "2000" is not taken for 200.
  if (pos + 3 < size && !Blank(data[pos + 3]) && data[pos + 3] != '\r' && data[pos + 3] != '\n') return false;

  if (const Span length = Field(data, size, "Content-Length"); length.text) {
    head.length = Number(length);
    // A length that is present but unreadable fails the whole response; otherwise -1 would pass
    // for a missing one and the body would be read to the close.
    if (head.length < 0) return false;
  }
  if (const Span range = Field(data, size, "Content-Range"); range.text) {
    Int slash = 0;
    while (slash < range.size && range.text[slash] != '/') slash++;
    // "bytes 0-499/5000" gives 5000. A '*' after the slash gives -1, as does a missing slash,
    // which makes the span's size -1.
    head.range_total = Number(Span{range.text + slash + 1, range.size - slash - 1});
  }
  head.chunked = Contains(Field(data, size, "Transfer-Encoding"), "chunked");
  if (const Span location = Field(data, size, "Location"); location.text) {
    // Set for an empty value too, so that redirect gets to refuse it.
    head.has_location = true;
    for (Int i = 0; i < location.size; i++) head.location += location.text[i];
  }
  if (const Span modified = Field(data, size, "Last-Modified"); modified.text)
    head.modified = ParseHTTPDate(modified.text, modified.size);
  return true;
}
}  // namespace XN
