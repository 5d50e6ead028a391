#pragma once
// ComboBox (GUI object kind GO_COMBOBOX): a toggle button that opens a drop-down menu under itself
// and shows the text of the selected row. The menu holds menu elements or is bound to plain data
// (setData, or any binding of the menu's list); the box keeps only the selected row (a visible
// index of the menu's list, -1 for none) and reports changes through its own change function.
// The menu lives on the desktop that was current when the box was created or loaded, owned by
// the box (its owner link points back here).
//
// Selection: by index or by the text of the menu's name column (case-insensitive, from the last
// row); by keys (Up, Down while the box holds the keyboard) and the mouse wheel over it
// (COMBOBOX_MOUSE_WHEEL), stepping over disabled rows and rows with a sub-menu, stopping at
// either end. The button text follows the selection unless COMBOBOX_CONST_TEXT.
//
// File form, after the Button's (Button.h): version (var-uint, written 0), flags (byte), sel
// (Int32), menu_align (Flt). Older forms start with the GuiObj block instead (told apart by the
// GuiObj block's version, below 3): version 0: focusable, flags, 4 skipped bytes, sel, a
// TextLine record (discarded), the Button's form; version 1: focusable, flags, sel, the Button's
// form. A stored sel below -1 reads as -1, and a sel outside the rows set later by setData reads
// as -1 then. The menu's rows are not saved: the program fills them after loading. An unknown
// version or a short read leaves the box deleted and false. GUI thread only.
#include "gui/Button.h"
#include "gui/Menu.h"

namespace XN {
enum COMBOBOX_FLAG : Byte {
  COMBOBOX_MOUSE_WHEEL = 1,  // the wheel over the box steps the selection
  COMBOBOX_CONST_TEXT = 2,   // the button text is left alone
};

class ComboBox : public Button {
 public:
  Byte flags = COMBOBOX_MOUSE_WHEEL;
  Flt menu_align = 1;  // the menu's list left edge at the box's (1) to right edges (-1)
  Menu menu;
  Bool changed_immediate = false;  // changed runs at once instead of from the GUI's queue
  Int sel = -1;
  Ptr changed_user = nullptr;
  void (*changed)(Ptr user) = nullptr;

  ComboBox() = default;
  ~ComboBox() override { ComboBox::del(); }
  ComboBox &operator=(const ComboBox &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // An empty box (no rows) with its menu on the current desktop.
  ComboBox &create();
  // The change function (the button's own press function stays the menu's opener).
  ComboBox &funcSet(void (*f)(Ptr user), Ptr u = nullptr, Bool at_once = false);
  // The menu's rows: texts (not copied: they must outlive the box's use of them). A selection
  // outside the new rows becomes -1 quietly; the button shows the selected row's text.
  ComboBox &setData(CChar8 *names[], Int count);
  ComboBox &setData(CChar *names[], Int count);
  // index outside the rows: -1. A change stores it, shows its text and, unless quiet, calls the
  // change function; the same index only refreshes the text.
  ComboBox &set(Int index, Bool quiet = false);
  // The last row whose text equals text (case-insensitive), else no row: with keep_unknown the
  // button shows text, without it nothing.
  ComboBox &set(const Str &text, Bool keep_unknown, Bool quiet = false);
  ComboBox &clear();  // the menu's list forgets its data
  ComboBox &skinSet(const GuiSkinPtr &new_skin, Bool sub_objects = true);
  // The text of a row in the menu's name column (empty outside the rows).
  Str rowText(Int row);

  void del() override;
  void rectSet(const Rect &r) override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  void clearCombo();
  void link();
  void showSel();
  void callChanged();
  void step(Int dir);
  Bool loadData(File &f, const Str &path);
  static void Opened(Ptr box);
  static void Chosen(const Str &path, Ptr box);
};
}  // namespace XN
