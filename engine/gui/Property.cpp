/*
 * Shows one member of an object as a labelled row and moves its value both ways. create picks the
 * control from the member's type, and combobox or file can replace it afterwards; kind then tells
 * the reading and writing methods which control holds the value. toGui fills the control from an
 * object, and fromGui writes it back. An edit arrives in Changed, which stores the value in the
 * bound object between two optional callbacks. Numbers are held inside the row's range on most of
 * these paths, with integers handled in 64 bits so that large values keep their digits.
 */
#include "gui/Property.h"

#include <cmath>

#include "calc/TextValue.h"
#include "gui/ColorPicker.h"
#include "gui/Gui.h"
#include "gui/Window.h"
#include "gui/WindowIO.h"
#include "math/Vec4.h"
#include "string/NumberText.h"

namespace XN {
namespace {
// 2^63 and 2^64, the first values past Long and ULong. The limits themselves, such as 2^63 - 1,
// have no exact double, so comparisons use these.
constexpr Dbl PropertyTwo63 = 9223372036854775808.0, PropertyTwo64 = 18446744073709551616.0;

}  // namespace

// Says whether the member holds whole numbers, which gives its row a faster drag speed in create.
// A colour counts when it takes 3 or 4 bytes, one per channel.
Bool Property::integerMember() const {
  switch (member.type) {
    case DATA_BOOL:
    case DATA_INT:
    case DATA_UINT:
    case DATA_VECI2:
    case DATA_VECI:
    case DATA_VECI4:
    case DATA_UID: return true;
    case DATA_COLOR: return member.size == 3 || member.size == 4;
    default: return false;
  }
}

namespace {

// A real rounded half away from zero into a Long, held inside the Long's limits.
Long PropertyRound(Dbl v) {
  // Written with a negated comparison so that NaN lands here too and becomes 0. llround must not
  // see a value outside the Long's limits, as its result would be unspecified.
  if (!(v > -PropertyTwo63)) return v != v ? 0 : LLONG_MIN;
  if (v >= PropertyTwo63) return LLONG_MAX;
  return std::llround(v);
}
// A real rounded half away from zero into a ULong, held inside 0 .. 2^64 - 1 (rounded before
// converting: from 2^52 on, v + 0.5 itself would round to an even neighbour).
ULong PropertyRoundUnsigned(Dbl v) {
  // Catches NaN as well as zero and negative values.
  if (!(v > 0)) return 0;
  const Dbl rounded = std::round(v);
  if (rounded >= PropertyTwo64) return ULLONG_MAX;
  return ULong(rounded);
}

Str PropertyPair(Dbl x, Dbl y, Int precision) { return TextDbl(x, precision) + u", " + TextDbl(y, precision); }

// Integer text read in 64 bits: the exact digits when the text is a plain integer, else (a
// fraction, an exponent, a number beyond the limits) the real read, rounded and held inside
// the limits.
Long PropertyReadLong(CChar *text) {
  const Dbl read = TextDbl(text);
  const Long exact = TextLong(text);
  // The two reads are compared as doubles with a relative tolerance. 9007199254740993 has no exact
  // double, yet both sides round to the same one, so the exact digits win. For "2.5" the integer
  // read cannot match, and the real is rounded to 3.
  return std::fabs(Dbl(exact) - read) <= std::fabs(read) * 1e-12 ? exact : PropertyRound(read);
}
ULong PropertyReadULong(CChar *text) {
  const Dbl read = TextDbl(text);
  const ULong exact = TextULong(text);
  // The sign test comes first, so negative text goes to the rounding function and gives 0 instead
  // of a wrapped value.
  return read >= 0 && std::fabs(Dbl(exact) - read) <= read * 1e-12 ? exact : PropertyRoundUnsigned(read);
}
}  // namespace

Property &Property::create(const Str &label, const MemberDesc &desc) {
  // del also resets member, range and drag settings, so it has to run before desc is stored, and
  // desc must not refer to this row's own member.
  del();
  member = desc;
  name.create(label);
  switch (member.type) {
    case DATA_NONE: break;
    case DATA_BOOL:
      check.create();
      check.funcSet(Changed, this, true);
      kind = GO_CHECKBOX;
      break;
    case DATA_IMAGE_PTR:
    case DATA_IMAGEPTR: file(u"gfx"); break;
    default:
      createLine();
      if (DragType(member.type)) {
        button.create(Str());
        button.imageSet(ImagePtr().get(u"Gui/adjust_value.gfx"));
        button.mode = BUTTON_HOLD;
        button.funcSet(Drag, this);
        // Keeps the drag button from taking the keyboard focus.
        button.focusableSet(false);
      }
  }
  // Replaces the speed of 1 that del has set.
  if (integerMember()) drag_speed = 40;
  const Int size = member.size;
  // The range starts as what the member can store: one byte gives half = 128 and so -128 to 127.
  // Other sizes get no range.
  if (member.type == DATA_INT && (size == 1 || size == 2 || size == 4 || size == 8)) {
    const Dbl half = std::ldexp(1.0, size * 8 - 1);
    min_use = size != 8, max_use = true;
    min = -half, max = size == 8 ? half : half - 1;
  } else if (member.type == DATA_UINT && (size == 1 || size == 2 || size == 4 || size == 8)) {
    // Two bytes give 65536 and so 0 to 65535.
    const Dbl all = std::ldexp(1.0, size * 8);
    min_use = true, max_use = size != 8;
    min = 0, max = size == 8 ? all : all - 1;
  }
  return *this;
}

void Property::comboStart() {
  // Only the controls go; label, member and range set by create stay valid for the combo box.
  deleteControls();
  // A row without a member type becomes an integer row whose value is the selected index.
  if (member.type == DATA_NONE) member.type = DATA_INT;
  combo.create();
  combo.funcSet(Changed, this, true);
  kind = GO_COMBOBOX;
}

Property &Property::combobox(CChar8 *texts[], Int count) {
  comboStart();
  combo.setData(texts, count);
  return *this;
}

Property &Property::combobox(CChar *texts[], Int count) {
  comboStart();
  combo.setData(texts, count);
  return *this;
}

Property &Property::file(const Str &ext, const Str &description) {
  // Once a dialog exists the call does nothing, so the row keeps its present extension and
  // description.
  if (dialog) return *this;
  deleteControls();
  file_ext = ext;
  file_desc = description;
  createLine();
  button.create(u"...");
  button.funcSet(Pressed, this);
  return *this;
}

Property &Property::desc(const Str &tip) {
  // Reaches only the controls that exist now. A later combobox or file call builds new ones, so
  // the tip has to be set after it.
  for (GuiObj *o : {static_cast<GuiObj *>(&check), static_cast<GuiObj *>(&line), static_cast<GuiObj *>(&button),
                    static_cast<GuiObj *>(&combo)})
    if (o->type != GO_NONE) o->descSet(tip);
  return *this;
}

Property &Property::range(Dbl minimum, Dbl maximum) {
  // Replaces the limits create took from the member's size, so it belongs after create. The value
  // already shown is not clamped again here.
  min_use = max_use = true;
  min = minimum, max = maximum;
  return *this;
}

// The row's calls still queued (a held drag button's, a pressed "...") go with its controls, so
// none runs on a deleted row.
void Property::deleteControls() {
  for (QueueUserFunc call : {Drag, Pressed}) GUI.calls.exclude(call, this);
  delete picker;
  picker = nullptr;
  delete dialog;
  dialog = nullptr;
  dialog_spent = false;
  check.del();
  line.del();
  button.del();
  combo.del();
  swatch.del();
  kind = GO_NONE;
}

// Ends the whole row, label and settings included, while deleteControls alone is enough to swap
// one control for another.
void Property::del() {
  deleteControls();
  name.del();
  member = MemberDesc();
  min_use = max_use = false;
  min = max = 0;
  drag_speed = 1;
  drag_mode = 0;
  // INT_MAX stands for "not chosen"; realPrecision then picks the decimals by the member's type.
  precision = INT_MAX;
  drag_value = Vec2(0, 0);
  file_ext.del();
  file_desc.del();
}

void Property::createLine() {
  line.create();
  line.funcSet(Changed, this, true);
  kind = GO_TEXTLINE;
}

Int Property::realPrecision() const {
  if (precision != INT_MAX) return precision;
  return member.isDouble() ? 9 : 3;
}

// The maximum is applied last, so it wins if the limits are crossed. NaN fails both comparisons
// and passes through.
Dbl Property::clamp(Dbl value) const {
  if (min_use && value < min) value = min;
  if (max_use && value > max) value = max;
  return value;
}

// Integer text is read in 64 bits and held inside the range before it is printed again, so a
// number beyond the member's limits stops at them instead of wrapping.
Str Property::numberText(const Str &text) const {
  switch (member.type) {
    case DATA_BOOL: return TextBool(static_cast<CChar *>(text)) ? u"1" : u"0";
    case DATA_INT: {
      Long v = PropertyReadLong(text);
      // Limits are rounded inwards so the result stays in range: with 0.5 to 3.5, "0" becomes 1
      // and "9" becomes 3.
      if (min_use && Dbl(v) < min) v = PropertyRound(std::ceil(min));
      if (max_use && Dbl(v) > max) v = PropertyRound(std::floor(max));
      return TextInt(v);
    }
    case DATA_UINT: {
      ULong v = PropertyReadULong(text);
      if (min_use && Dbl(v) < min) v = PropertyRoundUnsigned(std::ceil(min));
      if (max_use && Dbl(v) > max) v = PropertyRoundUnsigned(std::floor(max));
      return TextInt(v);
    }
    case DATA_REAL: return TextDbl(clamp(TextDbl(static_cast<CChar *>(text))), realPrecision());
    default: return text;
  }
}

// The text of one number in a one-value row of the member's type; empty for other types.
Str Property::scalarText(Dbl x) const {
  switch (member.type) {
    case DATA_BOOL:
    case DATA_INT: return TextInt(PropertyRound(x));
    case DATA_UINT: return TextInt(PropertyRoundUnsigned(x));
    case DATA_REAL: return TextDbl(x, realPrecision());
    default: return Str();
  }
}

void Property::showText(const Str &text, Bool quiet) { line.set(text, quiet); }

Bool Property::asBool() const {
  switch (kind) {
    case GO_CHECKBOX: return check.on;
    // The first entry, index 0, reads as false, and so does a negative index.
    case GO_COMBOBOX: return combo.sel > 0;
    case GO_TEXTLINE: return TextBool(static_cast<CChar *>(line.text));
    default: return false;
  }
}

Int Property::asInt() const {
  switch (kind) {
    case GO_CHECKBOX: return check.on;
    case GO_COMBOBOX: return combo.sel;
    case GO_TEXTLINE: return TextInt(static_cast<CChar *>(line.text));
    default: return 0;
  }
}

Dbl Property::asDbl() const {
  switch (kind) {
    case GO_CHECKBOX: return check.on;
    case GO_COMBOBOX: return combo.sel;
    case GO_TEXTLINE: return TextDbl(static_cast<CChar *>(line.text));
    default: return 0;
  }
}

Str Property::asText() const {
  switch (kind) {
    case GO_CHECKBOX: return check.on ? u"1" : u"0";
    case GO_COMBOBOX: return TextInt(combo.sel);
    // The custom kind keeps its value in the picker; without one the text is empty.
    case GO_CUSTOM: return picker ? picker->rgba.asText() : Str();
    case GO_TEXTLINE: return line.text;
    default: return Str();
  }
}

Property &Property::set(const Str &text, Bool quiet) {
  switch (kind) {
    case GO_CHECKBOX: check.set(TextBool(static_cast<CChar *>(text)), quiet); break;
    // The range limits the index here, not the number of entries in the list.
    case GO_COMBOBOX: combo.set(Int(clamp(TextInt(static_cast<CChar *>(text)))), quiet); break;
    case GO_CUSTOM:
      if (picker) picker->setAll(TextVec4(static_cast<CChar *>(text)), quiet);
      break;
    case GO_TEXTLINE: showText(numberText(text), quiet); break;
  }
  return *this;
}

Property &Property::set(Int value, Bool quiet) {
  // Int(v) below drops a fraction that a limit brings in: a maximum of 3.5 turns 9 into 3.
  const Dbl v = clamp(value);
  switch (kind) {
    case GO_CHECKBOX: check.set(v != 0, quiet); break;
    case GO_COMBOBOX: combo.set(Int(v), quiet); break;
    case GO_TEXTLINE: showText(TextInt(Long(v)), quiet); break;
  }
  return *this;
}

Property &Property::set(Flt value, Bool quiet) {
  const Dbl v = clamp(value);
  switch (kind) {
    case GO_CHECKBOX: check.set(v != 0, quiet); break;
    case GO_COMBOBOX: combo.set(Int(PropertyRound(v)), quiet); break;
    case GO_TEXTLINE: {
      // Relies on the enum keeping the one-number types in a row from DATA_BOOL to DATA_REAL. A
      // type added between them needs a case in scalarText, or the line would be set to empty
      // text.
      const Bool scalar = member.type >= DATA_BOOL && member.type <= DATA_REAL;
      showText(scalar ? scalarText(v) : TextDbl(v, 3), quiet);
      break;
    }
  }
  return *this;
}

Property &Property::set(Bool value, Bool quiet) {
  // The range applies to booleans too: with a minimum of 1, false becomes true.
  const Bool v = clamp(value ? 1 : 0) != 0;
  switch (kind) {
    case GO_CHECKBOX: check.set(v, quiet); break;
    case GO_COMBOBOX: combo.set(v ? 1 : 0, quiet); break;
    case GO_TEXTLINE: showText(v ? u"1" : u"0", quiet); break;
  }
  return *this;
}

Property &Property::set(const Vec2 &value, Bool quiet) { return setPair(value.x, value.y, quiet); }

Property &Property::setPair(Dbl x, Dbl y, Bool quiet) {
  // Both numbers share the one range and are clamped separately.
  x = clamp(x), y = clamp(y);
  switch (kind) {
    case GO_CHECKBOX: check.set(x != 0 || y != 0, quiet); break;
    // A combo box has room for one number, so y is dropped.
    case GO_COMBOBOX: combo.set(Int(PropertyRound(x)), quiet); break;
    case GO_TEXTLINE: {
      const Bool scalar = member.type >= DATA_BOOL && member.type <= DATA_REAL;
      // One-value members take x alone, and integer pairs are rounded, so 3.7 and 2 become "4, 2".
      // Other types get both numbers as reals.
      const Str text = scalar                        ? scalarText(x)
                       : member.type == DATA_VECI2 ? TextInt(PropertyRound(x)) + u", " + TextInt(PropertyRound(y))
                                                   : PropertyPair(x, y, realPrecision());
      showText(text, quiet);
      break;
    }
  }
  return *this;
}

const Property &Property::fromGui(Ptr obj) const {
  if (!obj) return *this;
  switch (kind) {
    case GO_CHECKBOX: member.fromBool(obj, check.on); break;
    case GO_COMBOBOX: member.fromInt(obj, combo.sel); break;
    case GO_CUSTOM:
      if (picker) member.fromVec4(obj, picker->rgba);
      break;
    case GO_TEXTLINE:
      // Reals skip numberText, which would print them to a fixed number of decimals first: typed
      // 0.12345 is stored as such, not as 0.123. Other types go through it to be normalised and
      // held in range.
      if (member.type == DATA_REAL) member.fromDbl(obj, clamp(TextDbl(static_cast<CChar *>(line.text))));
      else member.fromText(obj, numberText(line.text));
      break;
  }
  return *this;
}

// The range is not applied on the way in: a member holding 300 under a range of 0 to 100 shows
// 300, and the next fromGui from the text line writes 100.
Property &Property::toGui(CPtr obj) {
  if (!obj) return *this;
  switch (kind) {
    case GO_CHECKBOX: check.set(member.asBool(obj), true); break;
    case GO_COMBOBOX: combo.set(member.asInt(obj), true); break;
    case GO_CUSTOM:
      if (picker) picker->setAll(member.asVec4(obj), true);
      break;
    case GO_TEXTLINE: line.set(member.asText(obj, precision), true); break;
  }
  return *this;
}

Int Property::WindowLevel(const GuiObj &control) {
  // Walks from the control to a window found by first; without one the level is 0. The cast only
  // allows the call, and nothing is changed through it.
  const GuiObj *w = const_cast<GuiObj &>(control).first(GO_WINDOW);
  return w ? static_cast<const Window *>(w)->level : 0;
}

void Property::Changed(Ptr row) {
  Property &p = *static_cast<Property *>(row);
  // The order matters to the callbacks: pre_changed runs while the object still holds the old
  // value, changed after the new one is stored. Without an object, both still run.
  if (p.pre_changed) p.pre_changed(p);
  if (p.object) p.fromGui(p.object);
  if (p.changed) p.changed(p);
}
}  // namespace XN
