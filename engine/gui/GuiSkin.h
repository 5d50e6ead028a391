#pragma once
// GuiSkin: the whole look of the GUI: four global colours, the fallback font of text styles that
// have none, the default text style of text drawn without one, and one record per kind of
// widget. The skin draws nothing: widgets read its fields as they draw, taking their own skin
// when they have one, else the GUI's default skin (gui/Gui.h). Skins are shared through the
// "Gui Skin" cache (gui/GuiSkinPtr.h); a skin may also live outside it as a plain object.
//
// Every record is plain data with defaults given below; it owns one counted reference for each
// pointer that is set, released by reset and destruction. Sizes marked "x height" are fractions
// of the drawn widget's (or bar's) height. Every record type has reset, load and save with the
// skin's behaviour on its own fields, and compares field by field.
//
// Files "GSKN" (GuiSkinFile.cpp, GuiSkinRecords.cpp), little-endian: "GSKN" (the u32
// 0x4E4B5347), the version (variable-length unsigned, 0 the only one), background, border,
// mouse highlight and keyboard highlight colours (r, g, b, a each), the font and the text style,
// then the records in the order button, checkbox, combobox, desc, imm, list, menu, menubar,
// progress, region, slidebar, slider, tabs, text, textline, window (each layout beside its
// read). Every record begins with its own variable-length version, 0 (textline: 1 written, 0 and
// 1 read); floats are 4 bytes, flags 1 byte. References are File::putNameOrID forms (textline's:
// the compact form, File::putNameOrIDCompact) of the element's name relative to the skin file's
// folder, so names that are UIDs are stored as UIDs.
//
// A refused file (another magic, a version a record does not accept, cut short) loads nothing:
// the skin is reset to its defaults and false answered. Nothing is required from a cache before
// the whole file was read; a named element that cannot be loaded then stops the program through
// its cache ("Can't load Panel ..."). save by name writes a sibling "name@new" and renames it
// over the target only when all of it was written.
//
// Main thread only.
#include "gui/FontPtr.h"
#include "gui/PanelImagePtr.h"
#include "gui/PanelPtr.h"
#include "gui/TextStylePtr.h"
#include "image/ImagePtr.h"
#include "math/Color.h"

namespace XN {
class File;
class GuiSkinReader;
class GuiSkinWriter;
class Str;

// The operations every skin record has: reset to the defaults; load (a failed one resets the
// record and answers false) and save with references named relative to path; read and write
// (gui/GuiSkinStream.h) of its part of a file; comparison field by field.
#define XN_GUI_SKIN_RECORD(T)                   \
  void reset() { *this = T(); }                 \
  Bool load(File &f, CChar *path);              \
  Bool save(File &f, CChar *path) const;        \
  Bool read(GuiSkinReader &r);                  \
  Bool write(GuiSkinWriter &w) const;           \
  Bool operator==(const T &) const = default;

struct GuiSkin {
  static constexpr Color White{255, 255, 255, 255}, HalfWhite{255, 255, 255, 127}, DefaultBorderColor{0, 0, 0, 112};

  // A button in state normal, pushed, disabled or pushed-disabled draws the image of the state
  // (when present) tinted by the colour of the state and the mouse highlight.
  struct Button {
    Color normal_color = White, pushed_color{192, 192, 192, 255}, disabled_color = HalfWhite, pushed_disabled_color{192, 192, 192, 127};
    Flt text_size = 0.85f;  // text height x button height (x the button's own factor)
    Flt text_padd = 0.15f;  // horizontal text inset on each side x button height
    PanelImagePtr normal, pushed, disabled, pushed_disabled;
    TextStylePtr text_style;
    XN_GUI_SKIN_RECORD(Button)
  };
  // A button with an icon drawn over it in image_color.
  struct ButtonImage : Button {
    ImagePtr image;
    Color image_color = White;
    XN_GUI_SKIN_RECORD(ButtonImage)
  };
  struct CheckBox {
    Color normal_color = White, disabled_color = HalfWhite;
    PanelImagePtr off, on, multi;  // unchecked, checked, mixed (mixed wins over checked)
    XN_GUI_SKIN_RECORD(CheckBox)
  };
  // The box's button; its image is the drop-down mark at the box's far end.
  struct ComboBox : ButtonImage {
    XN_GUI_SKIN_RECORD(ComboBox)
  };
  // A pop-up of text on a panel: the description pop-up (drawn only with a text style) and the
  // input-method candidates below the focused text line.
  struct Desc {
    Color normal_color = White;  // tint of the panel
    Flt padding = 0.01f;         // between the panel's edge and the text
    PanelPtr normal;
    TextStylePtr text_style;
    XN_GUI_SKIN_RECORD(Desc)
  };
  // Rows are drawn with their image, else filled with their colour, when the colour's alpha is
  // not 0.
  struct List {
    Color cursor_color{0, 108, 255, 56}, highlight_color{0, 108, 255, 29}, selection_color{0, 108, 255, 56};
    PanelImagePtr cursor, highlight, selection;
    TextStylePtr text_style;  // of the cells
    Button column;            // the column header buttons
    XN_GUI_SKIN_RECORD(List)
  };
  struct Menu {
    Color normal_color = White;     // tint of the panel (without one: the fill, when not clear)
    Color check_color = White;      // of the check mark
    Color sub_menu_color = White;   // of the sub-menu mark
    Flt padding = 0.01f;            // around the menu's list on every side
    PanelPtr normal;
    ImagePtr check, sub_menu;       // marks of checked entries and of entries opening a sub-menu
    XN_GUI_SKIN_RECORD(Menu)
  };
  struct MenuBar {
    Color background_color = White;  // tint of the bar (without an image: its fill, when not clear)
    Color highlight_color{0, 108, 255, 64};  // the open or lit entry
    Flt bar_height = 0.055f;  // screen units
    Flt text_size = 0.9f;     // x bar height
    Flt text_padd = 0.8f;     // x bar height, added to each entry's text width
    PanelImagePtr background, highlight;
    TextStylePtr text_style;
    XN_GUI_SKIN_RECORD(MenuBar)
  };
  struct Progress {
    Bool draw_progress_partial = false;  // the progress image over the whole bar, cut at the fraction
    Color background_color = White, progress_color = White;
    Flt text_size = 0.8f;  // value text x bar height (x half its width when taller than wide)
    PanelImagePtr background, progress;
    TextStylePtr text_style;
    XN_GUI_SKIN_RECORD(Progress)
  };
  struct Region {
    Color normal_color = White;
    PanelPtr normal;   // a window insets its client area by a pixel when it has a pixel border
    ButtonImage view;  // the corner button between the two slide bars
    XN_GUI_SKIN_RECORD(Region)
  };
  struct SlideBar {
    Color background_color = White;
    PanelImagePtr background;
    ButtonImage buttons[3];  // the left arrow, the slider (thumb), the right arrow
    XN_GUI_SKIN_RECORD(SlideBar)
  };
  struct Slider {
    Bool draw_progress_partial = false;
    Color background_color = White, progress_color = White, slider_color = White;
    Flt background_shrink = 0;  // inset of the background bar across the slider, x its thickness a side
    PanelImagePtr background, progress, slider;  // slider: the knob
    XN_GUI_SKIN_RECORD(Slider)
  };
  // Tab buttons: first, middle and last tab of the row layout, the same for the other layouts,
  // then the four corner kinds.
  struct Tabs {
    Button tabs[10];
    XN_GUI_SKIN_RECORD(Tabs)
  };
  struct Text {
    TextStylePtr text_style;  // of text objects that have none
    XN_GUI_SKIN_RECORD(Text)
  };
  struct TextLine {
    Color normal_panel_color = White, normal_text_color = White;
    Color disabled_panel_color = HalfWhite, disabled_text_color = HalfWhite;
    Color rect_color{0, 0, 0, 112};  // outline around the line when not clear
    PanelImagePtr normal, disabled;  // without normal: filled with the panel colour when not clear
    TextStylePtr text_style;         // without it the line draws no text
    ImagePtr find_image;             // icon before the hint text of an empty line
    XN_GUI_SKIN_RECORD(TextLine)
  };
  struct Window {
    Color normal_color = White, active_color = White;  // panel tints of inactive and active windows
    Flt text_size = 0.87f;  // title x bar height
    Flt text_padd = 0.15f;  // title inset x bar height
    PanelPtr normal, active, normal_no_bar, active_no_bar;
    TextStylePtr normal_text_style, active_text_style;
    ButtonImage buttons[3];  // the title bar's buttons; the third closes
    XN_GUI_SKIN_RECORD(Window)
  };

  Color background_color{128, 128, 128, 255};
  Color border_color = DefaultBorderColor;  // rectangle of new image and viewport widgets
  // Its red, green and blue times how lit a widget is under the mouse (0 to 1) are added to
  // the widget's colour.
  Color mouse_highlight_color{20, 20, 20, 0};
  Color keyboard_highlight_color{86, 157, 229, 255};  // alpha 0: Tab skips buttons
  FontPtr font;            // fallback font of every text style without one
  TextStylePtr text_style; // default style of text drawn without one (DrawText)
  Button button;
  CheckBox checkbox;
  Menu menu;
  ComboBox combobox;
  Desc desc, imm;
  List list;
  MenuBar menubar;
  Progress progress;
  Region region;
  SlideBar slidebar;
  Slider slider;
  Tabs tabs;
  Text text;
  TextLine textline;
  Window window;

  XN_GUI_SKIN_RECORD(GuiSkin)
  // The file name: opened from the archives or the disk; the references named relative to its
  // folder. A file that cannot be opened resets the skin and answers false.
  Bool load(const Str &name);
  Bool save(const Str &name) const;

  // background_color of the GUI's default skin, white without one.
  static Color backgroundColor();
  // border_color of the GUI's default skin, (0, 0, 0, 112) without one.
  static Color borderColor();
};

#undef XN_GUI_SKIN_RECORD
}  // namespace XN
