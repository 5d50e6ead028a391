/*
 * Copies a text into a fixed buffer by emptying it and then appending within its size; the public
 * overloads differ in character widths and in returning the buffer or the resulting length.
 */
#include "string/TextCopy.h"

#include "string/Append.h"

namespace XN {
namespace {
// An empty text, then the bounded append of src.
template <typename D, typename S> Int CopyText(D *dest, const S *src, Int size) {
  if (!dest || size <= 0) return 0;
  // The append needs an empty start, so src must not begin at dest.
  dest[0] = 0;
  Append(dest, src, size);
  // 'abcdef' into size 4 gives 3.
  return Length(dest);
}
template <typename D, typename S> D *SetText(D *dest, const S *src, Int size) {
  CopyText(dest, src, size);
  return dest;
}
}  // namespace

Char8 *Set(Char8 *dest, CChar8 *src, Int size) { return SetText(dest, src, size); }
Char8 *Set(Char8 *dest, CChar *src, Int size) { return SetText(dest, src, size); }
Char *Set(Char *dest, CChar8 *src, Int size) { return SetText(dest, src, size); }
Char *Set(Char *dest, CChar *src, Int size) { return SetText(dest, src, size); }
Int SetReturnLength(Char8 *dest, CChar8 *src, Int size) { return CopyText(dest, src, size); }
Int SetReturnLength(Char *dest, CChar *src, Int size) { return CopyText(dest, src, size); }
}  // namespace XN
