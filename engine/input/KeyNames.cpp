/*
 * Fills tables of 256 key names, and optionally of the characters the keys type, from constant
 * rows. One set of rows is numbered by DirectInput code, with a base layout that others partly
 * overwrite; the other is numbered by virtual-key code, with the runs of digits, letters and
 * function keys filled by loops. Codes without a row keep what the caller's table held, so the
 * caller has to set those entries beforehand. The names point to string literals and are not to be
 * freed.
 */
#include "input/KeyNames.h"

namespace XN {
namespace {
// Serves both numberings; which one code belongs to depends on the table the row is in.
struct KeyRow {
  Byte code;
  CChar *name;
  Char c;  // the character the key types, 0 none
};

// The full US layout by DirectInput code, and the base that the other two layouts change. Names
// show capitals while the characters are those typed without Shift, such as "Q" and 'q'.
constexpr KeyRow Layout0[] = {
    {1, u"Escape", 0}, {2, u"1", '1'}, {3, u"2", '2'}, {4, u"3", '3'}, {5, u"4", '4'}, {6, u"5", '5'},
    {7, u"6", '6'}, {8, u"7", '7'}, {9, u"8", '8'}, {10, u"9", '9'}, {11, u"0", '0'}, {12, u"-", '-'},
    {13, u"=", '='}, {14, u"Backspace", 0}, {15, u"Tab", 9}, {16, u"Q", 'q'}, {17, u"W", 'w'},
    {18, u"E", 'e'}, {19, u"R", 'r'}, {20, u"T", 't'}, {21, u"Y", 'y'}, {22, u"U", 'u'}, {23, u"I", 'i'},
    {24, u"O", 'o'}, {25, u"P", 'p'}, {26, u"[", '['}, {27, u"]", ']'}, {28, u"Enter", 10},
    {29, u"LeftControl", 0}, {30, u"A", 'a'}, {31, u"S", 's'}, {32, u"D", 'd'}, {33, u"F", 'f'},
    {34, u"G", 'g'}, {35, u"H", 'h'}, {36, u"J", 'j'}, {37, u"K", 'k'}, {38, u"L", 'l'}, {39, u";", ';'},
    {40, u"'", '\''}, {41, u"Tilde", '`'}, {42, u"LeftShift", 0}, {43, u"\\", '\\'}, {44, u"Z", 'z'},
    {45, u"X", 'x'}, {46, u"C", 'c'}, {47, u"V", 'v'}, {48, u"B", 'b'}, {49, u"N", 'n'}, {50, u"M", 'm'},
    {51, u",", ','}, {52, u".", '.'}, {53, u"/", '/'}, {54, u"RightShift", 0}, {55, u"NumPad*", '*'},
    {56, u"LeftAlt", 0}, {57, u"Space", ' '}, {58, u"CapsLock", 0}, {59, u"F1", 0}, {60, u"F2", 0},
    {61, u"F3", 0}, {62, u"F4", 0}, {63, u"F5", 0}, {64, u"F6", 0}, {65, u"F7", 0}, {66, u"F8", 0},
    {67, u"F9", 0}, {68, u"F10", 0}, {69, u"NumLock", 0}, {70, u"ScrollLock", 0}, {71, u"NumPad7", '7'},
    {72, u"NumPad8", '8'}, {73, u"NumPad9", '9'}, {74, u"NumPad-", '-'}, {75, u"NumPad4", '4'},
    {76, u"NumPad5", '5'}, {77, u"NumPad6", '6'}, {78, u"NumPad+", '+'}, {79, u"NumPad1", '1'},
    {80, u"NumPad2", '2'}, {81, u"NumPad3", '3'}, {82, u"NumPad0", '0'}, {83, u"NumPadDel", 0},
    {87, u"F11", 0}, {88, u"F12", 0}, {144, u"MediaPrevious", 0}, {153, u"MediaNext", 0},
    {156, u"NumPadEnter", 10}, {157, u"RightControl", 0}, {160, u"VolumeMute", 0}, {162, u"MediaPlay", 0},
    {164, u"MediaStop", 0}, {174, u"VolumeDown", 0}, {176, u"VolumeUp", 0}, {181, u"NumPad/", '/'},
    {183, u"PrintScreen", 0}, {184, u"RightAlt", 0}, {197, u"Pause", 0}, {199, u"Home", 0}, {200, u"Up", 0},
    {201, u"PageUp", 0}, {203, u"Left", 0}, {205, u"Right", 0}, {207, u"End", 0}, {208, u"Down", 0},
    {209, u"PageDown", 0}, {210, u"Insert", 0}, {211, u"Delete", 0}, {219, u"LeftWin", 0},
    {220, u"RightWin", 0}, {221, u"Menu", 0}, {229, u"Find", 0}, {233, u"NavigateForward", 0},
    {234, u"NavigateBackward", 0},
};

// Holds just the keys that differ from Layout0. Y and Z change places (codes 21 and 44), and code
// 86, the extra key that Layout0 does not list, is added.
constexpr KeyRow Layout1[] = {
    {12, u"ß", u'ß'}, {21, u"Z", 'z'}, {26, u"Ü", u'ü'}, {27, u"+", '+'}, {39, u"Ö", u'ö'}, {40, u"Ä", u'ä'},
    {41, u"^", '^'}, {43, u"#", '#'}, {44, u"Y", 'y'}, {53, u"-", '-'}, {86, u"<", '<'},
};

// Again only the differences. A and Q change places (codes 16 and 30), as do Z and W (17 and 44),
// and M moves to code 39, which leaves the comma on code 50. The digit row holds what its keys
// type without Shift, so code 2 gives '&'.
constexpr KeyRow Layout2[] = {
    {2, u"&", '&'}, {3, u"É", u'é'}, {4, u"\"", '"'}, {5, u"'", '\''}, {6, u"(", '('}, {7, u"-", '-'},
    {8, u"È", u'è'}, {9, u"_", '_'}, {10, u"Ç", u'ç'}, {11, u"À", u'à'}, {12, u")", ')'}, {16, u"A", 'a'},
    {17, u"Z", 'z'}, {26, u"^", '^'}, {27, u"$", '$'}, {30, u"Q", 'q'}, {39, u"M", 'm'}, {40, u"Ù", u'ù'},
    {43, u"*", '*'}, {44, u"W", 'w'}, {50, u",", ','}, {51, u";", ';'}, {52, u":", ':'}, {53, u"!", '!'},
    {86, u"<", '<'},
};

// Virtual-key codes, loaded for their names alone, so the character column stays 0 and is not
// read. Digits, letters, the keypad's digits and the function keys are missing here because
// LoadRuns adds them.
constexpr KeyRow VirtualKeyRows[] = {
    {8, u"Backspace", 0}, {9, u"Tab", 0}, {13, u"Enter", 0}, {27, u"Escape", 0}, {32, u"Space", 0},
    {33, u"PageUp", 0}, {34, u"PageDown", 0}, {35, u"End", 0}, {36, u"Home", 0}, {37, u"Left", 0},
    {38, u"Up", 0}, {39, u"Right", 0}, {40, u"Down", 0}, {45, u"Insert", 0}, {46, u"Delete", 0},
    {166, u"NavigateBackward", 0}, {167, u"NavigateForward", 0}, {186, u";", 0}, {187, u"=", 0},
    {188, u",", 0}, {189, u"-", 0}, {190, u".", 0}, {191, u"/", 0}, {192, u"~", 0}, {219, u"[", 0},
    {220, u"\\", 0}, {221, u"]", 0}, {222, u"'", 0},
};

// Virtual-key codes again, but with characters and with more keys, among them the left and right
// modifiers at 160 to 165. A name can differ from the one in VirtualKeyRows: code 192 is "Tilde"
// here and "~" there.
constexpr KeyRow EditorRows[] = {
    {8, u"Backspace", 0}, {9, u"Tab", 9}, {13, u"Enter", 10}, {19, u"Pause", 0}, {20, u"CapsLock", 0},
    {27, u"Escape", 0}, {32, u"Space", ' '}, {33, u"PageUp", 0}, {34, u"PageDown", 0}, {35, u"End", 0},
    {36, u"Home", 0}, {37, u"Left", 0}, {38, u"Up", 0}, {39, u"Right", 0}, {40, u"Down", 0},
    {42, u"PrintScreen", 0}, {45, u"Insert", 0}, {46, u"Delete", 0}, {91, u"LeftWin", 0},
    {92, u"RightWin", 0}, {93, u"Menu", 0}, {106, u"NumPad*", '*'}, {107, u"NumPad+", '+'},
    {109, u"NumPad-", '-'}, {110, u"NumPadDel", 0}, {111, u"NumPad/", '/'}, {144, u"NumLock", 0},
    {145, u"ScrollLock", 0}, {160, u"LeftShift", 0}, {161, u"RightShift", 0}, {162, u"LeftControl", 0},
    {163, u"RightControl", 0}, {164, u"LeftAlt", 0}, {165, u"RightAlt", 0}, {166, u"NavigateBackward", 0},
    {167, u"NavigateForward", 0}, {170, u"Find", 0}, {173, u"VolumeMute", 0}, {174, u"VolumeDown", 0},
    {175, u"VolumeUp", 0}, {176, u"MediaNext", 0}, {177, u"MediaPrevious", 0}, {178, u"MediaStop", 0},
    {179, u"MediaPlay", 0}, {186, u";", ';'}, {187, u"=", '='}, {188, u",", ','}, {189, u"-", '-'},
    {190, u".", '.'}, {191, u"/", '/'}, {192, u"Tilde", '`'}, {219, u"[", '['}, {220, u"\\", '\\'},
    {221, u"]", ']'}, {222, u"'", '\''}, {251, u"ZoomIn", 0}, {252, u"ZoomOut", 0},
};

// Names of a run of codes: the digits, letters, keypad digits and function keys.
constexpr CChar *Digits[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
// The order matters in these arrays, as LoadRuns adds the index to the first code of the run:
// index 3 is "D", code 68.
constexpr CChar *Letters[] = {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"K", u"L", u"M",
                              u"N", u"O", u"P", u"Q", u"R", u"S", u"T", u"U", u"V", u"W", u"X", u"Y", u"Z"};
constexpr CChar *PadDigits[] = {u"NumPad0", u"NumPad1", u"NumPad2", u"NumPad3", u"NumPad4",
                                u"NumPad5", u"NumPad6", u"NumPad7", u"NumPad8", u"NumPad9"};
// Index 0 is F1, so the number in the name is one more than the index.
constexpr CChar *Functions[] = {u"F1", u"F2", u"F3", u"F4", u"F5", u"F6",
                                u"F7", u"F8", u"F9", u"F10", u"F11", u"F12"};

// The array's size is deduced, so rows can be added to a table without changing a count. A
// character of 0 is written too, so a later row replaces the whole entry of an earlier one. A Byte
// code cannot index beyond the 256 entries.
template <Int N> void Load(const KeyRow (&rows)[N], CChar *names[256], Char *chars) {
  for (const KeyRow &row : rows) {
    names[row.code] = row.name;
    if (chars) chars[row.code] = row.c;
  }
}

// Virtual-key codes 48-57, 65-90, 96-105 and 112-123, with the characters they type when
// chars is given.
void LoadRuns(CChar *names[256], Char *chars) {
  // The main digits and the keypad's differ in name but type the same character: for i = 7, codes
  // 55 and 103 both get '7'.
  for (Int i = 0; i < 10; i++) {
    names['0' + i] = Digits[i];
    names[96 + i] = PadDigits[i];
    if (chars) chars['0' + i] = chars[96 + i] = Char('0' + i);
  }
  for (Int i = 0; i < 26; i++) {
    names['A' + i] = Letters[i];
    // The code is the capital letter, the character the small one: code 68 gets 'd'.
    if (chars) chars['A' + i] = Char('a' + i);
  }
  // Function keys type nothing, so chars is left untouched at 112 to 123.
  for (Int i = 0; i < 12; i++) names[112 + i] = Functions[i];
}
}  // namespace

void LoadKeyLayout(Int layout, CChar *names[256], Char chars[256]) {
  // The base must be loaded first, since the later rows overwrite it: with layout 1, code 21 gets
  // "Y" and then "Z". Any layout number other than 1 or 2 leaves the base as it is.
  Load(Layout0, names, chars);
  if (layout == 1) Load(Layout1, names, chars);
  if (layout == 2) Load(Layout2, names, chars);
}

// Passing null for chars makes both loaders write names only.
void LoadVirtualKeyNames(CChar *names[256]) {
  Load(VirtualKeyRows, names, nullptr);
  LoadRuns(names, nullptr);
}

// The rows and the runs share no code, so neither call overwrites an entry of the other. A row
// added inside a run would lose its name to LoadRuns.
void LoadEditorKeys(CChar *names[256], Char chars[256]) {
  Load(EditorRows, names, chars);
  LoadRuns(names, chars);
}
}  // namespace XN
