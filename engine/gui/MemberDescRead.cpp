// MemberDesc's reads of a member as Bool, Int, reals, vectors, a colour, a UID and an image.
#include <cmath>
#include <cstring>

#include "calc/TextValue.h"
#include "gui/MemberDesc.h"
#include "gui/MemberLayout.h"
#include "image/ImagePtr.h"
#include "input/KeyShortcut.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "platform/UID.h"

namespace XN {
namespace {
// What a member reads as before the conversion to the requested type: its text (text members
// and to_text), its numbers, or neither.
struct MemberValue {
  // At most one of the two flags is set. When to_text supplies the text, layout keeps its default
  // kind NONE, so callers test has_text before they look at the layout.
  Bool has_text = false, has_numbers = false;
  Str text;
  MemberNumbers numbers;
  MemberLayout layout;
};

Bool KeySet(CPtr member) { return static_cast<const KeyShortcut *>(member)->key != 0; }

// Halves away from zero, within Int after wrapping through Long.
Int RoundToInt(Dbl v) {
  if (!(v == v)) return 0;
  // 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3.
  const Dbl r = v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
  // Tested before the cast, because converting an out-of-range real to Long is undefined. The
  // upper constant becomes 2^63 as a Dbl, hence >= and not >.
  if (r >= 9223372036854775807.0 || r <= -9223372036854775808.0) return 0;
  return Int(Long(r));
}

// Integers come from the exact bits in first, since v is a Dbl and loses digits above 2^53. Just
// the low 32 bits survive: an 8-byte 4294967301 reads as 5.
Int FirstInt(const MemberNumbers &n) { return n.real ? RoundToInt(n.v[0]) : Int(n.first); }

CPtr MemberOf(const MemberDesc &md, CPtr record) { return static_cast<const Byte *>(record) + md.offset; }

// The text of a text member (or of to_text), else the layout and the numbers of the member.
MemberValue ReadValue(const MemberDesc &md, CPtr record) {
  MemberValue v;
  CPtr member = MemberOf(md, record);
  // to_text takes precedence over the type and receives the whole record, not the member.
  if (md.to_text) {
    v.has_text = true;
    v.text = md.to_text(record);
    return v;
  }
  // Halves are not asked for here, so a half-float vector gets kind NONE and reads as having no
  // numbers.
  v.layout = LayoutOf(md.type, md.size);
  if (MemberDesc::isText(md.type)) {
    v.has_text = true;
    v.text = md.asText(record);
  } else if (v.layout.numbers()) {
    v.has_numbers = true;
    v.numbers = ReadNumbers(v.layout, member);
  }
  return v;
}

// asInt's value; false when the member has none (a null record, an unsupported type or size).
Bool ReadInt(const MemberDesc &md, CPtr record, Int &out) {
  // out stays unwritten on every false return; asInt and asIndex pass an uninitialised Int and
  // must check the result before using it.
  if (!record) return false;
  const MemberValue v = ReadValue(md, record);
  if (v.has_text) out = TextInt(static_cast<CChar *>(v.text));
  else if (v.layout.kind == MemberKind::KEY) out = KeySet(MemberOf(md, record)) ? 1 : 0;
  else if (v.has_numbers) out = FirstInt(v.numbers);
  else return false;
  return true;
}
}  // namespace

Bool MemberDesc::asBool(CPtr record) const {
  if (!record) return false;
  if (to_text) return TextBool(static_cast<CChar *>(to_text(record)));
  const MemberLayout l = LayoutOf(type, size);
  CPtr m = member(record);
  if (isText(type)) {
    // The temporaries are declared outside the branches because the returned text may point into
    // them.
    Str temp;
    Str8 temp8;
    if (l.kind == MemberKind::CHARS || l.kind == MemberKind::CHARS_PTR || l.kind == MemberKind::STR) {
      CChar *t = MemberText16(l, m, size, temp);
      return t && t[0] != u'0';
    }
    CChar8 *t = MemberText8(l, m, size, temp8);
    return t && t[0] != '0';
  }
  if (l.kind == MemberKind::KEY) return KeySet(m);
  // A vector is true when one of its components is nonzero. Nothing is rounded first, so a real
  // 0.25 is true here although asInt gives 0.
  return l.numbers() && ReadNumbers(l, m).anyNonZero();
}

Int MemberDesc::asInt(CPtr record) const {
  Int value;
  return ReadInt(*this, record, value) ? value : 0;
}

// Returns -1 where asInt returns 0, so a caller can tell a member without a value from one holding
// index 0.
Int MemberDesc::asIndex(CPtr record) const {
  Int value;
  return ReadInt(*this, record, value) ? value : -1;
}

Dbl MemberDesc::asDbl(CPtr record) const {
  if (!record) return 0;
  const MemberValue v = ReadValue(*this, record);
  if (v.has_text) return TextDbl(static_cast<CChar *>(v.text));
  // PTR must be handled before the general case: it does have numbers, but they are the address,
  // and a pointer reads as 1 or 0 by whether it is null.
  switch (v.layout.kind) {
    case MemberKind::KEY: return KeySet(member(record)) ? 1 : 0;
    case MemberKind::PTR: return v.numbers.first ? 1 : 0;
    default: break;
  }
  if (!v.has_numbers) return 0;
  // A byte colour's first component is brought to 0..1: 51 reads as 0.2.
  return v.layout.byte_color ? v.numbers.v[0] / 255 : v.numbers.v[0];
}

Flt MemberDesc::asFlt(CPtr record) const {
  // Text from to_text goes straight to the Flt reader; everything else, a null record included, is
  // left to asDbl and narrowed.
  if (to_text && record) return TextFlt(static_cast<CChar *>(to_text(record)));
  return Flt(asDbl(record));
}

Vec2 MemberDesc::asVec2(CPtr record) const {
  if (!record) return Vec2(0, 0);
  const MemberValue v = ReadValue(*this, record);
  if (v.has_text) return TextVec2(static_cast<CChar *>(v.text));
  if (!v.has_numbers) return Vec2(0, 0);
  const MemberNumbers &n = v.numbers;
  if (v.layout.kind == MemberKind::PTR) return n.first ? Vec2(1, 1) : Vec2(0, 0);
  // A single number fills both axes, so 3 reads as (3, 3). Pointers also have one component, which
  // is why they are dealt with above.
  if (n.n == 1) return Vec2(Flt(n.v[0]), Flt(n.v[0]));
  const Dbl scale = v.layout.byte_color ? 1.0 / 255 : 1.0;
  return Vec2(Flt(n.v[0] * scale), Flt(n.v[1] * scale));
}

Vec4 MemberDesc::asVec4(CPtr record) const {
  if (!record) return Vec4(0, 0, 0, 0);
  if (to_text) return TextVec4(static_cast<CChar *>(to_text(record)));
  const MemberLayout l = LayoutOf(type, size);
  const MemberNumbers n = ReadNumbers(l, member(record));
  switch (type) {
    case DATA_BOOL: {
      const Flt b = Flt(n.v[0]);
      return Vec4(b, b, b, b);
    }
    case DATA_VEC:
    case DATA_VEC4:
    case DATA_VECI:
    case DATA_VECI4:
    case DATA_COLOR: break;
    default: return Vec4(0, 0, 0, 0);
  }
  // Catches sizes that LayoutOf rejected as well: ReadNumbers then returns n = 0.
  if (n.n < 3) return Vec4(0, 0, 0, 0);
  const Dbl scale = l.real() ? 1.0 : 1.0 / 255;
  return Vec4(Flt(n.v[0] * scale), Flt(n.v[1] * scale), Flt(n.v[2] * scale), n.n == 4 ? Flt(n.v[3] * scale) : 1.0f);
}

UID MemberDesc::asUID(CPtr record) const {
  UID id;
  id.zero();
  if (!record) return id;
  const MemberValue v = ReadValue(*this, record);
  if (v.has_text) {
    id.fromHex(v.text);
    return id;
  }
  if (v.layout.kind == MemberKind::UID) {
    std::memcpy(id.b, member(record), 16);
    return id;
  }
  // A lone number goes into the first 32-bit word and the other three stay zero; vectors are left
  // out by the n == 1 test.
  if (v.has_numbers && v.numbers.n == 1) id.i[0] = UInt(FirstInt(v.numbers));
  return id;
}

Image *MemberDesc::image(CPtr record) const {
  if (!record) return nullptr;
  const MemberLayout l = LayoutOf(type, size);
  CPtr m = member(record);
  switch (l.kind) {
    case MemberKind::IMAGE: return static_cast<Image *>(const_cast<Ptr>(m));
    case MemberKind::IMAGE_PTR:
    case MemberKind::IMAGE_REF: {
      Image *image;
      // For IMAGE_REF this reads the start of the ImagePtr as a plain Image pointer, so it depends
      // on that class keeping its pointer first.
      std::memcpy(&image, m, sizeof(image));
      return image;
    }
    default: return nullptr;
  }
}
}  // namespace XN
