#include "string/Append.h"

#include "string/CharTables.h"

namespace XN {
namespace {
template <typename D, typename S> D *AppendText(D *dest, const S *src, Int size) {
  if (!dest) return nullptr;
  // The length is looked for only within the buffer: a buffer without a terminator in it is
  // full, and nothing past its end is read.
  Int length = 0;
  while (length < size && dest[length]) length++;
  if (size - length <= 1 || !src) return dest;
  CharTablesCheck();
  D *out = dest + length;
  for (Int room = size - length - 1; room > 0 && *src; room--) *out++ = CharAs<D>(*src++);
  *out = 0;
  return dest;
}
}  // namespace

Char8 *Append(Char8 *dest, CChar8 *src, Int size) { return AppendText(dest, src, size); }
Char8 *Append(Char8 *dest, CChar *src, Int size) { return AppendText(dest, src, size); }
Char *Append(Char *dest, CChar8 *src, Int size) { return AppendText(dest, src, size); }
Char *Append(Char *dest, CChar *src, Int size) { return AppendText(dest, src, size); }
}  // namespace XN
