/*
 * Converts 0-terminated UTF-16 to UTF-8 in pieces that fit a caller's buffer, and writes such text
 * to a descriptor by repeating that conversion from where the last piece stopped.
 */
#include "platform/OsText.h"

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
      // Reading text[i + 1] stays in bounds: text[i] is not 0, so the next unit is at worst the
      // terminator, which fails the test.
      if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        units = 2;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = 0xFFFD;
      }
      Char8 seq[4];
      Int n;
      if (c < 0x80) {
        seq[0] = Char8(c);
        n = 1;
      } else if (c < 0x800) {
        seq[0] = Char8(0xC0 | (c >> 6));
        seq[1] = Char8(0x80 | (c & 0x3F));
        n = 2;
      } else if (c < 0x10000) {
        seq[0] = Char8(0xE0 | (c >> 12));
        seq[1] = Char8(0x80 | ((c >> 6) & 0x3F));
        seq[2] = Char8(0x80 | (c & 0x3F));
        n = 3;
      } else {
        seq[0] = Char8(0xF0 | (c >> 18));
        seq[1] = Char8(0x80 | ((c >> 12) & 0x3F));
        seq[2] = Char8(0x80 | ((c >> 6) & 0x3F));
        seq[3] = Char8(0x80 | (c & 0x3F));
        n = 4;
      }
      // A character is written whole or not at all, with one byte kept for the 0; consumed then
      // marks where to resume.
      if (o + n > out_size - 1) break;
      for (Int k = 0; k < n; k++) out[o++] = seq[k];
      i += units;
    }
  }
  out[o] = 0;
  if (consumed) *consumed = i;
  return o;
}

void WriteToFd(int fd, CChar *text) {
  if (!text) return;
  Char8 buf[1024];
  while (*text) {
    Int used;
    Int n = Utf16ToUtf8(text, buf, sizeof(buf), &used);
    for (Int done = 0; done < n;) {
      ssize_t w = write(fd, buf + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      done += Int(w);
    }
    // used counts UTF-16 units, not bytes; it is at least 1 here, since any character fits the
    // buffer.
    text += used;
  }
}
}  // namespace XN
