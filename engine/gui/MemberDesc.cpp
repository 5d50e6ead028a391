/*
 * Turns one member of an untyped record into display text, and picks the mark image for check and
 * sub-menu cells. Each query first asks LayoutOf what the type and size amount to, then reads the
 * bytes at the member's offset accordingly; a combination without a matching kind ends as empty
 * text, false or null. A to_text function takes precedence in asText and bypasses the layout
 * entirely. Numbers go through ReadNumbers and are joined component by component.
 */
#include "gui/MemberDesc.h"

#include <cstring>

#include "gui/GuiSkin.h"
#include "gui/ListColumn.h"
#include "gui/MemberLayout.h"
#include "image/ImagePtr.h"
#include "input/KeyShortcut.h"
#include "platform/DateTime.h"
#include "platform/UID.h"
#include "string/NumberText.h"

namespace XN {
namespace {
// The text of component k of a numbers member; reals with the precision (INT_MAX: 3 digits for
// 4-byte components, 9 for 8-byte ones).
Str ComponentText(const MemberLayout &l, const MemberNumbers &n, Int k, Int precision) {
  if (n.real) {
    if (precision == INT_MAX) precision = l.comp_size == 8 ? 9 : 3;
    return TextDbl(n.v[k], precision);
  }
  // The first component has its own integer field, so it is not taken from v; the unsigned cast
  // below makes a set top bit print as a large positive number instead of a negative one.
  const Long bits = k == 0 ? n.first : Long(n.v[k]);
  return l.comp == CompType::UNSIGNED ? TextInt(ULong(bits)) : TextInt(bits);
}

Str NumbersText(const MemberLayout &l, CPtr member, Int precision) {
  const MemberNumbers n = ReadNumbers(l, member);
  Str text;
  for (Int k = 0; k < n.n; k++) {
    if (k) text += ", ";
    text += ComponentText(l, n, k, precision);
  }
  return text;
}

// Copying the bytes avoids any alignment demand on the member's address.
template <typename T> T ReadMember(CPtr member) {
  T value;
  std::memcpy(&value, member, sizeof(T));
  return value;
}
}  // namespace

// Resets the text functions too, so to_text and from_text must be assigned after this call.
MemberDesc &MemberDesc::set(Int t, Int o, Int s) {
  type = t, offset = o, size = s;
  compare_numbers = true;
  to_text = nullptr;
  from_text = nullptr;
  return *this;
}

Str MemberDesc::asText(CPtr record, Int precision) const {
  if (!record) return Str();
  if (to_text) return to_text(record);
  const MemberLayout l = LayoutOf(type, size);
  CPtr m = member(record);
  switch (l.kind) {
    case MemberKind::CHARS:
    case MemberKind::CHARS_PTR:
    case MemberKind::STR: {
      // Backing storage for the text when it cannot be used in place; the result is copied into a
      // Str before temp goes away.
      Str temp;
      return Str(MemberText16(l, m, size, temp));
    }
    case MemberKind::CHARS8:
    case MemberKind::CHARS8_PTR:
    case MemberKind::STR8: {
      Str8 temp;
      return Str(MemberText8(l, m, size, temp));
    }
    case MemberKind::NUMBERS: return NumbersText(l, m, precision);
    case MemberKind::PTR: {
      Str text;
      text = ReadMember<CPtr>(m);
      return text;
    }
    case MemberKind::IMAGE_PTR:
    case MemberKind::IMAGE_REF: {
      CChar *name = ImageCache.name(ReadMember<const Image *>(m));
      return name ? Str(name) : Str();
    }
    case MemberKind::DATE_TIME: return static_cast<const DateTime *>(m)->asText(true);
    case MemberKind::UID: return static_cast<const UID *>(m)->asHex();
    case MemberKind::KEY: return static_cast<const KeyShortcut *>(m)->asText();
    default: return Str();
  }
}

Bool MemberDesc::isInteger() const {
  const MemberLayout l = LayoutOf(type, size);
  // The kind alone is not enough, since vectors and reals are NUMBERS too; the type alone is not
  // either, since the size may be unsupported.
  return (type == DATA_INT || type == DATA_UINT) && l.kind == MemberKind::NUMBERS;
}

Bool MemberDesc::isDouble() const {
  const MemberLayout l = LayoutOf(type, size);
  return l.kind == MemberKind::NUMBERS && l.comp == CompType::REAL && l.comp_size == 8;
}

Image *MemberDesc::checkImage(CPtr record, const ListColumn &column, Color &color) const {
  if (!record) return nullptr;
  const MemberLayout l = LayoutOf(type, size);
  const GuiSkin *skin = column.drawSkin();
  if (l.kind == MemberKind::CHECK) {
    const Byte b = *static_cast<const Byte *>(member(record));
    // With a linked description the link decides whether the mark appears, and the byte only how
    // strong it is.
    const Bool shown = column.md_link ? (column.md_link->asInt(record) & 1) != 0 : b != 0;
    if (!shown || !skin) return nullptr;
    color = skin->menu.check_color;
    // An alpha of 255 becomes 255 * 32 / 256 = 31.
    if (!b) color.a = Byte(color.a * 32 / 256);
    return skin->menu.check.get();
  }
  if (l.kind == MemberKind::SUBMENU) {
    const Byte *m = static_cast<const Byte *>(member(record));
    Bool set = false;
    // Any non-zero byte counts, so an Int and a pointer are tested by the same loop.
    for (Int i = 0; i < size; i++) set |= m[i] != 0;
    if (!set || !skin) return nullptr;
    color = skin->menu.sub_menu_color;
    return skin->menu.sub_menu.get();
  }
  return nullptr;
}
}  // namespace XN
