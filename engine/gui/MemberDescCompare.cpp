// MemberDesc::compare: the order lists sort their rows by.
#include "gui/MemberDesc.h"
#include "gui/MemberLayout.h"
#include "image/Image.h"
#include "platform/DateTime.h"
#include "platform/UID.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// Needs only operator<, and gives 0 whenever neither value is smaller.
template <typename T> Int ThreeWay(const T &a, const T &b) { return a < b ? -1 : b < a ? 1 : 0; }

Int CompareTexts(CChar *a, CChar *b, Bool numbers) { return numbers ? CompareNumber(a, b) : Compare(a, b); }
Int CompareTexts(CChar8 *a, CChar8 *b, Bool numbers) { return numbers ? CompareNumber(a, b) : Compare(a, b); }

Int CompareNumbers(const MemberLayout &l, CPtr a, CPtr b) {
  const MemberNumbers na = ReadNumbers(l, a), nb = ReadNumbers(l, b);
  // Both sides were read with the same layout, so one count serves both. The first differing
  // component decides: (1, 5) against (1, 3) ties on 1, then gives 1.
  for (Int k = 0; k < na.n; k++) {
    Int c;
    if (k == 0 && !na.real)  // exact for 8-byte integers
      c = l.comp == CompType::UNSIGNED ? ThreeWay(ULong(na.first), ULong(nb.first)) : ThreeWay(na.first, nb.first);
    else
      c = ThreeWay(na.v[k], nb.v[k]);  // NaN is neither smaller nor larger: equal
    if (c) return c;
  }
  return 0;
}

// By size (width, height, depth), then by address; a missing image first.
Int CompareImages(const Image *a, const Image *b) {
  // Compares presence: null against an image is false < true, so -1, and two nulls give 0.
  if (!a || !b) return ThreeWay(a != nullptr, b != nullptr);
  const VecI &sa = a->size(), &sb = b->size();
  if (Int c = ThreeWay(sa.x, sb.x)) return c;
  if (Int c = ThreeWay(sa.y, sb.y)) return c;
  if (Int c = ThreeWay(sa.z, sb.z)) return c;
  // Distinct images of equal size still get a definite order; only the same image gives 0.
  return ThreeWay(a, b);
}
}  // namespace

Int MemberDesc::compare(CPtr a, CPtr b) const {
  // No order is claimed for a missing record; in a list sort the next column, and finally the
  // container order, decides.
  if (!a || !b) return 0;
  // The temporary texts live until the end of this statement, long enough for the comparison.
  if (to_text) return CompareTexts(to_text(a), to_text(b), compare_numbers);
  const MemberLayout l = LayoutOf(type, size, true);
  CPtr ma = member(a), mb = member(b);
  switch (l.kind) {
    case MemberKind::CHARS:
    case MemberKind::CHARS_PTR:
    case MemberKind::STR: {
      // Two buffers, because both texts must exist at the same time.
      Str ta, tb;
      return CompareTexts(MemberText16(l, ma, size, ta), MemberText16(l, mb, size, tb), compare_numbers);
    }
    case MemberKind::CHARS8:
    case MemberKind::CHARS8_PTR:
    case MemberKind::STR8: {
      Str8 ta, tb;
      return CompareTexts(MemberText8(l, ma, size, ta), MemberText8(l, mb, size, tb), compare_numbers);
    }
    case MemberKind::NUMBERS:
      // Colours have no order, so 0 passes the decision on to the next sort column.
      return type == DATA_COLOR ? 0 : CompareNumbers(l, ma, mb);
    case MemberKind::PTR: return CompareNumbers(l, ma, mb);
    case MemberKind::IMAGE:
    case MemberKind::IMAGE_PTR:
    // image takes the whole record and adds the offset itself, hence a and b here, not ma and mb.
    case MemberKind::IMAGE_REF: return CompareImages(image(a), image(b));
    case MemberKind::DATE_TIME:
      return Compare(*static_cast<const DateTime *>(ma), *static_cast<const DateTime *>(mb));
    case MemberKind::UID: return Compare(*static_cast<const UID *>(ma), *static_cast<const UID *>(mb));
    default: return 0;
  }
}
}  // namespace XN
