#pragma once
// Property: one labelled row of an editing panel, a name on the left and a value control on the
// right chosen by the type of a member description: a check box (booleans), a text line with a
// drag button (signed, unsigned, real, two reals, two integers), a text line with a "..." button
// that opens a file dialog (file rows, and image members), a combo box (combobox), a colour
// swatch with its picker (a colour row, which only a program makes: kind GO_CUSTOM with a
// picker), or a plain text line (every other type). The row's kind is the GUI object type of
// the control carrying the value.
//
// The row converts between its control and the member of an object in both directions through
// the member description (fromGui, toGui), clamps numbers to an optional range, and lets the
// user change a number by dragging its button. Ranges by member type and size: 1, 2 and 4-byte
// signed and unsigned members their type's limits; an 8-byte signed member only its maximum and
// an 8-byte unsigned only its minimum 0, though every 8-byte number typed is read in 64 bits and
// held inside the member's limits, never wrapped. No other type gets a range.
//
// Every change the user makes (typing, the check box, the combo box, the drag) runs the change
// handling: the pre-change callback, the control's value written into the bound object (when
// set), the changed callback. Quiet sets reach none of it. Reading a control that does not
// exist gives false, 0 or an empty text and writes nothing.
//
// Dragging the button (it runs every frame while held, from the GUI's queue): the mouse's (or
// held touches') movement in GUI units times the drag speed (40 for integer members, else 1)
// changes the value: x + y for one-value rows; on two-value rows x and y each their own, Shift
// alone only y, Ctrl alone only x, Ctrl and Shift or the right button both by x + y. Mode 0
// adds, mode 1 multiplies by 1 + change (divides by 1 - change for a negative change) after
// lifting a value near 0 to its smallest step 0.1^precision (0.33 for integers); any other mode
// leaves the value. The cursor stays frozen while the mouse drags.
//
// A file row owns its dialog (WindowIO), made on the first press of "...": it opens in load
// mode on the folder of the row's value (as given, else under the data folder), else on the data
// folder; a choice sets the row's text to the path less a leading data folder and starts the
// next press afresh from it; Cancel keeps the dialog's folder. Rows live on the GUI thread.
#include <climits>

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/GuiCustom.h"
#include "gui/MemberDesc.h"
#include "gui/Text.h"
#include "gui/TextLine.h"
#include "gui/TextStylePtr.h"
#include "math/Vec2.h"
#include "memory/Memx.h"

namespace XN {
class ColorPicker;
class WindowIO;

class Property {
 public:
  // The colour row's swatch: draws the picker's colour (opaque) in the GUI's border-coloured
  // outline; a push of the mouse's first button or a touch on it opens the picker one level
  // above the row's window. Its user pointer is the row.
  class Color : public GuiCustom {
   public:
    void update(const GuiPC &gpc) override;
    void draw(const GuiPC &gpc) override;
  };

  Bool min_use = false, max_use = false;
  Dbl min = 0, max = 0;
  Flt drag_speed = 1;             // value change per GUI unit of drag movement
  Int drag_mode = 0;              // 0 linear, 1 exponential, other: the drag changes nothing
  Int precision = INT_MAX;        // decimals of reals; INT_MAX: 9 for double members, else 3
  MemberDesc member;
  Text name;
  CheckBox check;
  TextLine line;
  Button button;                  // the drag button, or a file row's "..."
  ComboBox combo;
  Color swatch;
  Int kind = GO_NONE;             // GO_NONE, GO_CHECKBOX, GO_COMBOBOX, GO_CUSTOM or GO_TEXTLINE
  VecD2 drag_value{0, 0};         // in doubles: 8-byte integers drag by single steps
  Ptr object = nullptr;           // written after each change when set
  Str file_ext, file_desc;
  ColorPicker *picker = nullptr;  // owned
  WindowIO *dialog = nullptr;     // owned
  Bool dialog_spent = false;      // a choice was made: the next press starts the dialog afresh
  void (*changed)(Property &row) = nullptr;
  void (*pre_changed)(Property &row) = nullptr;

  Property() = default;
  Property(const Property &) = delete;
  Property &operator=(const Property &) = delete;
  ~Property() { del(); }

  // The member's control and type defaults (speed, range) with the label; type DATA_NONE gives
  // no control, image members a file row for "gfx".
  Property &create(const Str &label, const MemberDesc &desc);
  // A combo box of the texts (not copied); a member of DATA_NONE becomes a signed Int.
  Property &combobox(CChar8 *texts[], Int count);
  Property &combobox(CChar *texts[], Int count);
  // A file row for the extensions (the dialog's form, "a|b"); nothing when it already is one.
  Property &file(const Str &ext, const Str &desc = Str());
  // The tool tip of every value control.
  Property &desc(const Str &tip);
  Property &range(Dbl minimum, Dbl maximum);
  Property &bind(Ptr obj) {
    object = obj;
    return *this;
  }
  void del();

  Bool asBool() const;
  Int asInt() const;
  Dbl asDbl() const;
  Str asText() const;

  // The control set from a value; not quiet runs the change handling as a user's change would.
  Property &set(const Str &text, Bool quiet = false);
  Property &set(CChar *text, Bool quiet = false) { return set(Str(text), quiet); }
  Property &set(Int value, Bool quiet = false);
  Property &set(Flt value, Bool quiet = false);
  Property &set(Bool value, Bool quiet = false);
  Property &set(const Vec2 &value, Bool quiet = false);

  // The control's value written into obj's member (numbers clamped first).
  const Property &fromGui(Ptr obj) const;
  // The member of obj read into the control, quietly; without an argument the bound object.
  Property &toGui(CPtr obj);
  Property &toGui() { return toGui(object); }

  // Lays the row out (left_top, name width, row height, value width) and returns its rectangle;
  // addTo puts its created controls into parent.
  Rect place(const Vec2 &left_top, Flt name_width, Flt row_height, Flt value_width);
  void addTo(GuiObj &parent);

  // The decimals reals print with: precision, or 9 for double members and 3 for others.
  Int realPrecision() const;
  // The value clamped to the range.
  Dbl clamp(Dbl value) const;
  // The member holds integers: booleans, integers, integer vectors, UIDs, byte colours.
  Bool integerMember() const;
  // The member types a drag changes: signed, unsigned, real, two reals, two integers.
  static Bool DragType(Int type) {
    return type == DATA_INT || type == DATA_UINT || type == DATA_REAL || type == DATA_VEC2 || type == DATA_VECI2;
  }

 private:
  void deleteControls();
  void createLine();
  void comboStart();
  Str numberText(const Str &text) const;
  Str scalarText(Dbl x) const;
  void showText(const Str &text, Bool quiet);
  Property &setPair(Dbl x, Dbl y, Bool quiet);
  // The level of the window holding the control (0 outside any).
  static Int WindowLevel(const GuiObj &control);
  static void Changed(Ptr row);
  static void Drag(Ptr row);
  static void Pressed(Ptr row);
  static void Chosen(const Str &path, Ptr row);
};

// Lays the rows out in a column from left_top, each row_height tall, labels as wide as the
// widest in style (else the skin's default text style), and adds their controls to parent: the
// rectangle from (left, top - rows * row_height) to the widest row's end.
Rect AddProperties(Memx<Property> &rows, GuiObj &parent, const Vec2 &left_top, Flt row_height, Flt value_width,
                   const TextStylePtr &style = TextStylePtr());
}  // namespace XN
