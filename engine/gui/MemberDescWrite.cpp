// MemberDesc's writes of a value into a member.
#include <cstring>

#include "calc/TextValue.h"
#include "gui/MemberDesc.h"
#include "gui/MemberLayout.h"
#include "image/ImagePtr.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "platform/DateTime.h"
#include "platform/UID.h"
#include "string/NumberText.h"
#include "string/TextCopy.h"

namespace XN {
namespace {
// A value being written: its components (one for a scalar) and where they come from.
struct WriteSource {
  Dbl v[4] = {};
  // WriteNumbers treats n == 1 as a value to spread over every component of the member, not as a
  // vector with one entry.
  Int n = 1;
  Bool integer = false;  // an Int or a Bool: integer members store it by truncation
  Bool parsed = false;   // read from text in the member's own units: byte colours take it unscaled
};

WriteSource Scalar(Dbl value, Bool integer) {
  WriteSource s;
  s.v[0] = value;
  s.integer = integer;
  return s;
}

template <typename V> WriteSource Components(const V &v, Int n, Bool parsed) {
  WriteSource s;
  s.n = n;
  s.parsed = parsed;
  s.v[0] = v.x, s.v[1] = v.y;
  // Chosen at compile time: a type without z, such as Vec2, leaves v[2] and v[3] at 0. The
  // caller's n must match the type it passes.
  if constexpr (requires { v.z; }) s.v[2] = v.z, s.v[3] = v.w;
  return s;
}

Ptr MemberAt(const MemberDesc &md, Ptr record) { return static_cast<Byte *>(record) + md.offset; }

// Writes the text into a text member, or hands it to from_text. False (nothing written) when
// the member holds no text; pointer texts take nothing but count as texts.
template <typename TextOf> Bool WriteAsText(const MemberDesc &md, Ptr record, TextOf text_of) {
  // from_text takes precedence over the type and receives the whole record. text_of is a callable,
  // so a value is formatted only on the paths that store text.
  if (md.from_text) {
    md.from_text(record, text_of());
    return true;
  }
  if (!MemberDesc::isText(md.type)) return false;
  const MemberLayout l = LayoutOf(md.type, md.size);
  Ptr m = MemberAt(md, record);
  switch (l.kind) {
    // The room is counted in 16-bit characters while size is in bytes: 32 bytes give 16.
    case MemberKind::CHARS: Set(static_cast<Char *>(m), static_cast<CChar *>(text_of()), md.size / 2); break;
    case MemberKind::CHARS8: Set(static_cast<Char8 *>(m), static_cast<CChar *>(text_of()), md.size); break;
    case MemberKind::STR: *static_cast<Str *>(m) = text_of(); break;
    case MemberKind::STR8: *static_cast<Str8 *>(m) = text_of(); break;
    // Still answers true below, which keeps WriteNumbers away from pointer texts and from Str
    // members of an unexpected size.
    default: break;
  }
  return true;
}

Dbl ColorByte(Dbl unit) {
  const Dbl v = unit * 255;
  // Written as a negated comparison so that NaN gives 0 along with zero and negative values.
  if (!(v > 0)) return 0;
  // 0.5 becomes 127.5 and is stored as 128; from 254.5 up the result is held at 255, so it fits a
  // byte.
  return v >= 254.5 ? 255 : Dbl(Long(v + 0.5));
}

void WriteNumbers(const MemberDesc &md, Ptr record, const WriteSource &s) {
  const MemberLayout l = LayoutOf(md.type, md.size);
  Ptr m = MemberAt(md, record);
  if (l.kind == MemberKind::UID) {
    // All 16 bytes are cleared first, because just the first 32-bit word receives the number;
    // asUID builds a UID from a number in the same way.
    std::memset(m, 0, 16);
    WriteComponent(l, m, 0, s.v[0], s.integer);
    return;
  }
  // Turns away PTR members too, although they have numbers: a number must not overwrite a pointer.
  if (l.kind != MemberKind::NUMBERS) return;
  if (md.type == DATA_BOOL) {
    Bool on = false;
    // Every source component counts, so Vec2(0, 0.3) stores true. Rounding as for other integers
    // would have lost the 0.3.
    for (Int k = 0; k < s.n; k++) on |= s.v[k] != 0;
    *static_cast<Byte *>(m) = on;
    return;
  }
  const Bool color = md.type == DATA_COLOR;
  for (Int k = 0; k < l.count; k++) {
    // A scalar fills every component. A vector that is too short is padded with 0, except for a
    // colour's alpha: Vec2(x, y) gives a four-component colour (x, y, 0, 1) but a DATA_VEC4 (x, y,
    // 0, 0). Source components beyond l.count are dropped.
    Dbl value = s.n == 1 ? s.v[0] : k < s.n ? s.v[k] : color && k == 3 ? 1 : 0;
    Bool integer = s.integer;
    // Unit values are scaled to bytes, so fromInt with 1 stores 255. ColorByte has already
    // rounded, so the result is marked as an integer and stored unchanged.
    if (l.byte_color && !s.parsed) value = ColorByte(value), integer = true;
    WriteComponent(l, m, k, value, integer);
  }
}

template <typename TextOf> void WriteValue(const MemberDesc &md, Ptr record, const WriteSource &s, TextOf text_of) {
  // The text route comes first; numbers are written only if it reports that the member holds no
  // text.
  if (!record || WriteAsText(md, record, text_of)) return;
  WriteNumbers(md, record, s);
}

// The components of a vector or colour member read from text by the reader of its layout.
WriteSource ParsedComponents(const MemberLayout &l, CChar *text) {
  // Four components are read whatever the member's count, and WriteNumbers stores as many as fit.
  // Marking them parsed keeps a byte colour's 255 from being scaled again.
  if (l.real()) return Components(TextVec4(text), 4, true);
  if (l.comp_size == 1) return Components(TextVecB4(text), 4, true);
  return Components(TextVecI4(text), 4, true);
}
}  // namespace

void MemberDesc::fromBool(Ptr record, Bool value) const {
  // The number and the text are both prepared here, and WriteValue picks by the member: a text
  // gets "1" or "0", a byte colour 255 or 0.
  WriteValue(*this, record, Scalar(value, true), [&] { return Str(value ? "1" : "0"); });
}

void MemberDesc::fromInt(Ptr record, Int value) const {
  WriteValue(*this, record, Scalar(value, true), [&] { return TextInt(value); });
}

void MemberDesc::fromFlt(Ptr record, Flt value) const {
  WriteValue(*this, record, Scalar(value, false), [&] { return TextDbl(value, 3); });
}

void MemberDesc::fromDbl(Ptr record, Dbl value) const {
  WriteValue(*this, record, Scalar(value, false), [&] { return TextDbl(value, 9); });
}

void MemberDesc::fromVec2(Ptr record, const Vec2 &value) const {
  WriteValue(*this, record, Components(value, 2, false), [&] {
    Str text;
    text = value;
    return text;
  });
}

void MemberDesc::fromVec4(Ptr record, const Vec4 &value) const {
  WriteValue(*this, record, Components(value, 4, false), [&] {
    Str text;
    text = value;
    return text;
  });
}

void MemberDesc::fromUID(Ptr record, const UID &value) const {
  if (!record || WriteAsText(*this, record, [&] { return value.asHex(); })) return;
  // Numeric members are left unchanged, although asUID can build a UID from one.
  if (LayoutOf(type, size).kind == MemberKind::UID) std::memcpy(member(record), value.b, 16);
}

void MemberDesc::fromText(Ptr record, const Str &text) const {
  if (!record || WriteAsText(*this, record, [&] { return text; })) return;
  const MemberLayout l = LayoutOf(type, size);
  Ptr m = member(record);
  switch (l.kind) {
    case MemberKind::NUMBERS:
      switch (type) {
        case DATA_BOOL: *static_cast<Byte *>(m) = TextBool(static_cast<CChar *>(text)); return;
        case DATA_INT:
        case DATA_UINT:
          // Eight-byte integers bypass WriteSource, whose Dbl components are exact only up to
          // 2^53: 9007199254740993 would be stored as 9007199254740992.
          if (size == 8) {
            const Long v = TextLong(static_cast<CChar *>(text));
            std::memcpy(m, &v, 8);
          } else {
            // Members narrower than an Int keep the low bytes: "300" in a one-byte member becomes
            // 44.
            WriteNumbers(*this, record, Scalar(TextInt(static_cast<CChar *>(text)), true));
          }
          return;
        case DATA_REAL: WriteNumbers(*this, record, Scalar(TextDbl(static_cast<CChar *>(text)), false)); return;
        default: WriteNumbers(*this, record, ParsedComponents(l, text)); return;
      }
    case MemberKind::UID: static_cast<UID *>(m)->fromText(text); return;
    case MemberKind::DATE_TIME: static_cast<DateTime *>(m)->fromText(text); return;
    case MemberKind::IMAGE_PTR: {
      // The member holds a plain pointer, so the cache's result is copied in as it is; an
      // IMAGE_REF goes through its ImagePtr object instead.
      Image *image = ImageCache.get(static_cast<CChar *>(text), nullptr, false);
      std::memcpy(m, &image, sizeof(image));
      return;
    }
    case MemberKind::IMAGE_REF: static_cast<ImagePtr *>(m)->get(static_cast<CChar *>(text)); return;
    // Pointers, shortcuts, check marks, submenus and inline images cannot be set from text and
    // stay as they were.
    default: return;
  }
}
}  // namespace XN
