/*
 * Converts UTF-16 to UTF-8 in caller-supplied buffers, one code point at a time. WriteToFd sends a
 * text of any length by converting a bufferful, writing it out, then moving on by the units
 * consumed.
 */
#include "string/OsText.h"

#include <unistd.h>

#include <cerrno>

namespace XN {
Int Utf16ToUtf8(CChar *text, Char8 *out, Int out_size, Int *consumed) {
  Int o = 0, i = 0;
  if (out_size <= 0) {
    if (consumed) *consumed = 0;
    return 0;
  }
  if (text) {
    for (; text[i];) {
      UInt c = text[i];
      Int units = 1;
      // At the last unit, text[i + 1] is the terminating 0, which fails the range test. D83D DE00
      // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        units = 2;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = 0xFFFD;
      }
      Char8 seq[4];
      Int n = Utf8Sequence(c, seq);
      // Keeps one byte for the terminator; i has not advanced yet, so the next call can resume at
      // this character.
      if (o + n > out_size - 1) break;
      for (Int k = 0; k < n; k++) out[o++] = seq[k];
      i += units;
    }
  }
  out[o] = 0;
  if (consumed) *consumed = i;
  return o;
}

Int Utf8Sequence(UInt c, Char8 *out) {
  if (c < 0x80) {
    out[0] = Char8(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = Char8(0xC0 | (c >> 6));
    out[1] = Char8(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = Char8(0xE0 | (c >> 12));
    out[1] = Char8(0x80 | ((c >> 6) & 0x3F));
    out[2] = Char8(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = Char8(0xF0 | (c >> 18));
  out[1] = Char8(0x80 | ((c >> 12) & 0x3F));
  out[2] = Char8(0x80 | ((c >> 6) & 0x3F));
  out[3] = Char8(0x80 | (c & 0x3F));
  return 4;
}

void WriteToFd(int fd, CChar *text) {
  if (!text) return;
  Char8 buf[1024];
  while (*text) {
    Int used;
    // The buffer holds at least one whole sequence, so used is above 0 and the outer loop
    // advances.
    Int n = Utf16ToUtf8(text, buf, sizeof(buf), &used);
    for (Int done = 0; done < n;) {
      ssize_t w = write(fd, buf + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      done += Int(w);
    }
    text += used;
  }
}
}  // namespace XN
