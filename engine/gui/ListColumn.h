#pragma once
// ListColumn: one column of a list (_List, List.h): which member of the element its cells show
// (md), how wide it is, how its cells align and how many digits their reals get. It is also the
// column's header: a Button (skin kind 2, the list skin's column record, never focusable, text
// aligned to the left) whose press sorts the list by it, and whose edges can be dragged to
// change column widths when the list allows it (LIST_RESIZABLE_COLUMNS).
//
// Programs build columns as temporaries and hand them to _List::setColumns, which copies them
// into the list and binds the copies: their parent is the list (they are not in any child
// list), their skin the list's, their press the list's column click. Only bound copies act.
//
// Widths: >= 0 a width in screen units; -1 fit the data (dataWidth), -2 fill the list's parent
// (parentWidth), -3 the larger of the two (each recognised within 0.5); other negative widths 0.
// GUI thread only.
#include "gui/Button.h"
#include "gui/MemberDesc.h"
#include "input/KeyShortcut.h"

namespace XN {
class _List;

// The DATA_TYPE of a member type that columns can be built from by member pointer.
template <typename T> struct MemberDataType;
template <> struct MemberDataType<Str> : std::integral_constant<Int, DATA_STR> {};
template <> struct MemberDataType<Str8> : std::integral_constant<Int, DATA_STR8> {};
template <> struct MemberDataType<Bool> : std::integral_constant<Int, DATA_BOOL> {};
template <> struct MemberDataType<KeyShortcut> : std::integral_constant<Int, DATA_KEY_SHORTCUT> {};
template <> struct MemberDataType<SByte> : std::integral_constant<Int, DATA_INT> {};
template <> struct MemberDataType<Short> : std::integral_constant<Int, DATA_INT> {};
template <> struct MemberDataType<Int> : std::integral_constant<Int, DATA_INT> {};
template <> struct MemberDataType<Long> : std::integral_constant<Int, DATA_INT> {};
template <> struct MemberDataType<Byte> : std::integral_constant<Int, DATA_UINT> {};
template <> struct MemberDataType<UShort> : std::integral_constant<Int, DATA_UINT> {};
template <> struct MemberDataType<UInt> : std::integral_constant<Int, DATA_UINT> {};
template <> struct MemberDataType<ULong> : std::integral_constant<Int, DATA_UINT> {};
template <> struct MemberDataType<Flt> : std::integral_constant<Int, DATA_REAL> {};
template <> struct MemberDataType<Dbl> : std::integral_constant<Int, DATA_REAL> {};

class ListColumn : public Button {
 public:
  Int precision = 3;  // digits of the cells' reals (MemberDesc::asText)
  Flt width = 0;
  Flt data_align = 1;  // cell texts from the left edge (1) or the right edge (-1)
  MemberDesc md;
  // Used instead of md when the list sorts by this column, and by the check marks.
  const MemberDesc *md_link = nullptr;
  Int resize_edge = 0;  // header edge under the mouse or dragged: -1 left, 1 right, 0 none

  ListColumn();
  ListColumn(Int type, Int offset, Int size, Flt width, const Str &name);
  ListColumn(const MemberDesc &member, Flt width, const Str &name, const MemberDesc *link = nullptr);
  // A column that shows and sorts by the texts of to_text.
  ListColumn(Str (*to_text)(CPtr elm), Flt width, const Str &name);
  template <typename Record, typename T>
  ListColumn(T Record::*member, Flt width, const Str &name)
      : ListColumn(MemberDataType<T>::value, MemberOffset(member), Int(sizeof(T)), width, name) {}
  ListColumn(const ListColumn &src) : ListColumn() { *this = src; }
  ~ListColumn() override = default;
  // The Button part, precision, width, data_align, md and md_link; not resize_edge, not the
  // binding to a list.
  ListColumn &operator=(const ListColumn &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // md.to_text = to_text (a DATA_NONE member then counts as DATA_CHAR_PTR), the alignment of
  // the member type, precision 3, the width, no link, a header button with the name.
  ListColumn &create(Str (*to_text)(CPtr elm), Flt width, const Str &name);

  // The list holding this column (its parent, when a list), else null.
  _List *list() const;
  Flt resolvedWidth() const;
  // The widest cell text of the list's rows in the list's cell style (plus the element's indent
  // member), and the header's own text when the column is visible, plus 0.02; 0.02 without a
  // cell style.
  Flt dataWidth(const _List &list) const;
  // The client width of the list's parent (0 without one).
  Flt parentWidth(const _List &list) const;

  // Edge resizing, then the Button update (with the header disabled while an edge is held, so
  // grabbing an edge never presses it).
  void update(const GuiPC &gpc) override;
  // The column an edge drag resizes: this one for the right edge, the nearest visible one to
  // its left for the left edge; -1 for none (resize_edge is cleared when there is none).
  Int resizeTarget();
};

// The width a list's parent offers its columns: a Region's width less its slide bar's
// thickness, else the parent's client width. A Menu opened from a combo box (the box's width)
// is told apart here when it exists.
Flt ListParentWidth(const GuiObj &parent);
}  // namespace XN
