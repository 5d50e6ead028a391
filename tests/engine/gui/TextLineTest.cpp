// The TextLine: set with the length limit, maxLength, selections, the password mask, the clear
// button, keyboard editing and pointer selection through the main loop and the GUI's update, the
// hint's pixels on llvmpipe, and its file forms.
#include "gui/TextLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "input/Keyboard.h"
#include "math/ColorConstants.h"
#include "platform/Clipboard.h"
#include "support/GuiFrames.h"
#include "support/GuiObjGl.h"
#include "support/StrText.h"
#include "support/TestFont.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;
using XNTest::Chars;

namespace {
int LineCalls = 0;
void CountLine(Ptr) { LineCalls++; }

TextLine &CountedLine(TextLine &line, const Str &text) {
  LineCalls = 0;
  line.create(text).funcSet(CountLine, nullptr, true);
  return line;
}
}  // namespace

// A text longer than max_length keeps its start; the same text again changes nothing.
TEST(TextLine, SetWithMaxLength) {
  TextLine line;
  CountedLine(line, u"");
  EXPECT_EQ(line.type, GO_TEXTLINE);
  EXPECT_EQ(line.rect.max.x, 0.4f);
  line.max_length = 4;
  EXPECT_TRUE(line.set(u"abcdef"));
  EXPECT_EQ(Chars(line.text), u"abcd");
  EXPECT_EQ(LineCalls, 1);
  EXPECT_FALSE(line.set(u"abcd"));
  EXPECT_FALSE(line.set(u"abcdXY"));
  EXPECT_EQ(LineCalls, 1);
  EXPECT_TRUE(line.set(u"ABCD", true));
  EXPECT_EQ(LineCalls, 1) << "quiet";
  line.edit.cursor = 4;
  line.edit.sel = 1;
  line.set(u"x", true);
  EXPECT_EQ(line.edit.cursor, 1);
  EXPECT_EQ(line.edit.sel, -1);
}

// maxLength cuts the text, the cursor and the anchor without reporting.
TEST(TextLine, MaxLengthCutsQuietly) {
  TextLine line;
  CountedLine(line, u"abcde");
  line.edit.cursor = 5;
  line.edit.sel = 4;
  line.maxLength(2);
  EXPECT_EQ(Chars(line.text), u"ab");
  EXPECT_EQ(line.edit.cursor, 2);
  EXPECT_EQ(line.edit.sel, 2);
  EXPECT_EQ(LineCalls, 0);
  line.maxLength(-7);
  EXPECT_EQ(line.max_length, -1);
}

// selectNoExt selects up to the first dot, everything when there is none or it comes first.
TEST(TextLine, SelectNoExtAndAll) {
  struct Case {
    const char16_t *text;
    Int sel, cursor;
  };
  const Case cases[] = {{u"name.png", 0, 4}, {u".abc", 0, 4}, {u"a.b.png", 0, 1}, {u"plain", 0, 5}, {u"", -1, 0}};
  for (const Case &c : cases) {
    TextLine line;
    line.create(c.text);
    line.selectNoExt();
    EXPECT_EQ(line.edit.sel, c.sel) << XNTest::Narrow(c.text);
    EXPECT_EQ(line.edit.cursor, c.cursor) << XNTest::Narrow(c.text);
  }
  TextLine line;
  line.create(u"abc");
  line.selectAll();
  EXPECT_EQ(line.edit.sel, 0);
  EXPECT_EQ(line.edit.cursor, 3);
  line.selectNone();
  EXPECT_EQ(line.edit.sel, -1);
  EXPECT_TRUE(line.cursor(-3));
  EXPECT_EQ(line.cursor(), 0);
  EXPECT_FALSE(line.cursor(0));
  EXPECT_TRUE(line.cursor(99));
  EXPECT_EQ(line.cursor(), 3);
}

// A password line shows one password character per character, the GUI's current one.
TEST(TextLine, PasswordDisplay) {
  TextLine line;
  line.create(u"secret");
  EXPECT_EQ(Chars(line.displayText()), u"secret");
  line.password(true);
  EXPECT_EQ(Chars(line.displayText()), u"******");
  GUI.passwordChar(u'#');
  line.set(u"abc", true);
  EXPECT_EQ(Chars(line.displayText()), u"###");
  GUI.passwordChar(u'*');
}

// The clear button sits square at the right end and moves with the line; the text's width
// loses it only while it shows over a text; a copy's button belongs to the copy.
TEST(TextLine, ClearButtonPlaceAndCopy) {
  TextLine line;
  line.create(u"abc");
  EXPECT_EQ(line.clear_button.parent, &line);
  EXPECT_FALSE(line.clear_button.visible);
  EXPECT_FALSE(line.clear_button.focusable);
  EXPECT_FLOAT_EQ(line.textWidthAvailable(), 0.4f);
  line.clear_button.show();
  EXPECT_FLOAT_EQ(line.textWidthAvailable(), 0.35f);
  line.rectSet(Rect(Vec2(0, 0), Vec2(1, 0.1f)));
  EXPECT_FLOAT_EQ(line.clear_button.rect.min.x, 0.9f);
  line.move(Vec2(1, 0));
  EXPECT_FLOAT_EQ(line.clear_button.rect.min.x, 1.9f);
  TextLine copy;
  copy = line;
  EXPECT_EQ(copy.clear_button.parent, &copy);
  EXPECT_EQ(copy.clear_button.user, &copy);
  EXPECT_EQ(Chars(copy.text), u"abc");
  copy.clear_button.func(copy.clear_button.user);
  EXPECT_EQ(copy.text.length(), 0);
  EXPECT_EQ(Chars(line.text), u"abc");
  line.set(u"", true);
  EXPECT_FLOAT_EQ(line.textWidthAvailable(), 1);
}

namespace {
// A line over most of the screen's width, 0.11 high, with a skin whose style advances 0.1 a
// character (fixed spacing) over a font of full-cell glyphs.
class TextLineVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    XNTest::MakeTestFont(font, {{'a', 8, 0, 0}, {'b', 8, 0, 0}, {' ', 8, 0, 0}, {'c', 8, 0, 0}, {'d', 8, 0, 0}},
                         IMAGE_MODE_MEMORY);
    style.font = &font;
    style.spacing_mode = SPACING_FIXED;
    style.char_gap = 1;
    skin.textline.text_style = &style;
    old_skin = GUI.skin.get();
    GUI.skin = &skin;
    CountedLine(line, u"ab cd");
    line.rectSet(Rect(Vec2(-D.w + 0.1f, -0.055f), Vec2(D.w - 0.1f, 0.055f)));
    *GUI.desktop += line;
  }
  void TearDown() override {
    line.del();
    GUI.skin = old_skin;
    skin.textline.text_style.clear();
    GuiFrames::TearDown();
  }
  // The screen position over the middle of character i.
  Vec2 overChar(Int i) const { return Vec2(line.rect.min.x + 0.0075f + 0.1f * i + 0.05f, 0); }
  void doubleClick(const Vec2 &at) {
    moveTo(at);
    frame();
    for (int i = 0; i < 2; i++) {
      press(SDL_BUTTON_LEFT, true, at);
      frame();
      press(SDL_BUTTON_LEFT, false, at);
      frame();
    }
  }

  Font font;
  TextStyle style;
  GuiSkin skin;
  GuiSkin *old_skin = nullptr;
  TextLine line;
};
}  // namespace

// Double-clicking a word's first letter selects the word; the space between words just itself.
TEST_F(TextLineVariants, DoubleClickSelectsTheWord) {
  doubleClick(overChar(3));
  EXPECT_EQ(line.edit.sel, 3);
  EXPECT_EQ(line.edit.cursor, 5);
  frames(10);
  doubleClick(overChar(2));
  EXPECT_EQ(line.edit.sel, 2);
  EXPECT_EQ(line.edit.cursor, 3);
}

// A push places the cursor at the nearest boundary; dragging with the button held selects.
TEST_F(TextLineVariants, DragSelects) {
  const Vec2 at(line.rect.min.x + 0.0075f + 0.12f, 0);
  moveTo(at);
  frame();
  press(SDL_BUTTON_LEFT, true, at);
  frame();
  EXPECT_EQ(line.edit.cursor, 1);
  EXPECT_EQ(line.edit.sel, -1);
  moveTo(overChar(3) + Vec2(0.03f, 0));
  frame();
  EXPECT_EQ(line.edit.sel, 1);
  EXPECT_EQ(line.edit.cursor, 4);
  press(SDL_BUTTON_LEFT, false, overChar(3));
  frame();
}

// Typed text goes in while the line holds the keyboard focus, which also starts the keyboard's
// text input; each change reports once.
TEST_F(TextLineVariants, TypingAndTextFocus) {
  line.set(u"", true);
  EXPECT_FALSE(Kb.textInputWanted());
  line.activate();
  ASSERT_EQ(GUI.kb, &line);
  EXPECT_TRUE(Kb.textInputWanted());
  text("zażółć gęślą jaźń");
  frame();
  EXPECT_EQ(Chars(line.text), u"zażółć gęślą jaźń");
  EXPECT_EQ(line.edit.cursor, 17);
  EXPECT_EQ(LineCalls, 1);
  line.max_length = 3;
  text("xyz");
  frame();
  EXPECT_EQ(Chars(line.text), u"zaż") << "cut to the limit after the edit";
  EXPECT_EQ(line.edit.cursor, 3);
  line.kbClear();
  EXPECT_FALSE(Kb.textInputWanted());
}

// The GUI's input-method pop-up is drawn for the line while it holds the keyboard focus.
TEST_F(TextLineVariants, InputMethodPopUpWhileFocused) {
  static GuiObj *shown;
  shown = nullptr;
  const auto saved = GUI.draw_input_method;
  GUI.draw_input_method = [](GuiObj &obj) { shown = &obj; };
  GUI.drawOverlay();
  EXPECT_EQ(shown, nullptr);
  line.activate();
  GUI.drawOverlay();
  EXPECT_EQ(shown, &line);
  GUI.draw_input_method = saved;
}

// Copy and cut of a password line leave the clipboard and the text as they were; paste works.
TEST_F(TextLineVariants, PasswordKeepsTheClipboard) {
  line.password(true);
  line.activate();
  ASSERT_TRUE(ClipSet(u"before", false));
  key(SDL_SCANCODE_LCTRL, true);
  frames(2);
  for (SDL_Scancode k : {SDL_SCANCODE_C, SDL_SCANCODE_X, SDL_SCANCODE_INSERT}) {
    tap(k);
    frame();
  }
  EXPECT_EQ(Chars(ClipGet(false)), u"before");
  EXPECT_EQ(Chars(line.text), u"ab cd");
  EXPECT_EQ(LineCalls, 0);
  line.selectAll();
  tap(SDL_SCANCODE_V);
  frame();
  key(SDL_SCANCODE_LCTRL, false);
  frame();
  EXPECT_EQ(Chars(line.text), u"before");
  EXPECT_EQ(LineCalls, 1);
}

// Tab into a line selects all of its text.
TEST_F(TextLineVariants, TabSelectsAll) {
  TextLine other;
  other.create(u"x");
  other.rectSet(Rect(Vec2(-0.2f, -0.5f), Vec2(0.2f, -0.4f)));
  *GUI.desktop += other;
  other.activate();
  ASSERT_EQ(GUI.kb, &other);
  tap(SDL_SCANCODE_TAB);
  frame();
  EXPECT_EQ(GUI.kb, &line);
  EXPECT_EQ(line.edit.sel, 0);
  EXPECT_EQ(line.edit.cursor, 5);
  line.tab_stop = false;
  tap(SDL_SCANCODE_TAB);
  frame();
  EXPECT_EQ(GUI.kb, &other);
  tap(SDL_SCANCODE_TAB);
  frame();
  EXPECT_EQ(GUI.kb, &other) << "no stop on the line";
  other.del();
}

// Pressing the shown clear button empties the text and reports once.
TEST_F(TextLineVariants, ClearButton) {
  line.clear_button.show();
  const Vec2 at((line.clear_button.rect.min.x + line.clear_button.rect.max.x) / 2, 0);
  moveTo(at);
  frame();
  ASSERT_EQ(GUI.ms, &line.clear_button);
  press(SDL_BUTTON_LEFT, true, at);
  frame();
  press(SDL_BUTTON_LEFT, false, at);
  frames(2);
  EXPECT_EQ(line.text.length(), 0);
  EXPECT_EQ(LineCalls, 1);
  frame();
  EXPECT_NE(GUI.ms, &line.clear_button) << "hidden with the text";
}

namespace {
// The line on a real X server, whose CLIPBOARD selection is the clipboard; xclip reads and
// writes it from outside. Skipped on other video drivers and without xclip.
class TextLineClipboardX11 : public TextLineVariants {
 protected:
  void SetUp() override {
    TextLineVariants::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "runs under an X server (Xvfb)";
    if (std::system("command -v xclip > /dev/null") != 0) GTEST_SKIP() << "xclip is not installed";
  }
  // What xclip reads from the selection, in UTF-8. Frames run while it waits, so that this
  // program answers the server's request for the selection it owns. Its output goes to a folder
  // of this call: another run of the tests on the machine, or a late xclip of an earlier call,
  // writes elsewhere.
  std::string outsideClipboard() {
    const XNTest::TempFolder folder;
    const std::string out = folder / "clipboard", done = folder / "done";
    const std::string command = "(timeout 10 xclip -o -selection clipboard > '" + out + "'; touch '" + done + "') &";
    if (std::system(command.c_str()) != 0) return "(xclip not started)";
    for (int i = 0; i < 2000 && !std::ifstream(done).good(); i++) {
      frame();
      SDL_Delay(5);
    }
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Ctrl held down over two frames, then the key tapped.
  void ctrl(SDL_Scancode k) {
    key(SDL_SCANCODE_LCTRL, true);
    frames(2);
    tap(k);
    frame();
    key(SDL_SCANCODE_LCTRL, false);
    frame();
  }
};
}  // namespace

// Home, Shift+End and Ctrl+C put the line's text on the server's clipboard; a password line's
// Ctrl+C leaves it; text xclip puts there pastes with Ctrl+V.
TEST_F(TextLineClipboardX11, CopyAndPasteThroughTheServer) {
  line.set(u"", true);
  line.activate();
  text("zażółć gęślą jaźń");
  frame();
  tap(SDL_SCANCODE_HOME);
  frame();
  key(SDL_SCANCODE_LSHIFT, true);
  frames(2);
  tap(SDL_SCANCODE_END);
  frame();
  key(SDL_SCANCODE_LSHIFT, false);
  frame();
  EXPECT_EQ(line.edit.sel, 0);
  ctrl(SDL_SCANCODE_C);
  EXPECT_EQ(outsideClipboard(), "zażółć gęślą jaźń");
  line.password(true);
  line.set(u"hidden", true);
  line.selectAll();
  ctrl(SDL_SCANCODE_C);
  EXPECT_EQ(outsideClipboard(), "zażółć gęślą jaźń");
  line.password(false);
  ASSERT_EQ(std::system("printf 'wklejone źdźbło' | xclip -i -selection clipboard"), 0);
  // xclip takes the selection from its own process, after the command returned.
  for (int i = 0; i < 400 && Chars(ClipGet(false)) != u"wklejone źdźbło"; i++) SDL_Delay(5);
  line.selectAll();
  ctrl(SDL_SCANCODE_V);
  EXPECT_EQ(Chars(line.text), u"wklejone źdźbło");
}

namespace {
constexpr Int LineTarget = 64;

class TextLineGl : public XNTest::GuiObjGl {
 protected:
  TextLineGl() : GuiObjGl(LineTarget) {}
  void TearDown() override {
    GUI.kb = nullptr;
    Kb.cursorHidden = false;
    line.del();
    skin.textline.text_style.clear();
    GuiObjGl::TearDown();
  }
  // How many pixels show anything.
  int drawn() {
    int shown = 0;
    for (const Color &c : drawnAlone(line)) shown += c.a != 0;
    return shown;
  }
  Font font;
  TextStyle style;
  GuiSkin skin;
  TextLine line;
};
}  // namespace

// An empty line draws its hint while it has no keyboard focus, and nothing once edited.
TEST_F(TextLineGl, HintOnlyWithoutFocus) {
  XNTest::MakeTestFont(font, {{'h', 8, 0, 0}});
  style.font = &font;
  style.snap_to_pixels = false;
  skin.textline.text_style = &style;
  skin.textline.rect_color = Color(0, 0, 0, 0);
  skin.textline.normal_panel_color = Color(0, 0, 0, 0);
  line.create();
  line.skin = &skin;
  line.rect = Rect(Vec2(-1, -0.5f), Vec2(1, 0.5f));
  line.hint = u"hh";
  line.show_focus = false;
  Kb.cursorHidden = true;
  EXPECT_GT(drawn(), 0);
  GUI.kb = &line;
  EXPECT_EQ(drawn(), 0);
  line.skin.clear();
}

// The input method's pop-up (the skin's "imm" record) lies under the focused line from its left
// edge, its padding around the text: the composition on its first line and, when the keyboard has
// candidates, a second line of them, each after its digit.
TEST_F(TextLineGl, InputMethodPopUpUnderTheLine) {
  XNTest::MakeTestFont(font, {{'a', 8, 0, 0}, {'b', 8, 0, 0}, {'1', 8, 0, 0}, {'2', 8, 0, 0}, {' ', 8, 0, 0}});
  style = XNTest::UnitTextStyle(font);
  style.size = Vec2(0.25f, 0.25f);  // a glyph 8 pixels square on the 64-pixel target
  GuiSkin popup;
  popup.imm.text_style = &style;
  popup.imm.normal_color = Color(0, 255, 0, 255);
  popup.imm.padding = 0.0625f;  // 2 pixels
  const GuiSkinPtr saved = GUI.skin;
  GUI.skin = &popup;
  line.create();
  line.rect = Rect(Vec2(-0.75f, 0.25f), Vec2(0.5f, 0.75f));  // pixels 8 to 47, rows 8 to 23
  Kb.imeComposition = u"ab";
  // The green box's first and last row in column 6 and its last column in its first row.
  struct Box {
    Int top = -1, bottom = -1, right = -1;
  };
  auto box = [&]() {
    D.clearCol(TRANSPARENT);
    D.alpha(ALPHA_BLEND);
    GuiClass::DrawInputMethod(line);
    const std::vector<Color> p = mainPixels();
    Box b;
    for (Int y = 0; y < LineTarget; y++)
      if (at(p, 6, y) == Color(0, 255, 0, 255)) b.bottom = y, b.top = b.top < 0 ? y : b.top;
    for (Int x = 0; b.top >= 0 && x < LineTarget; x++)
      if (at(p, x, b.top) == Color(0, 255, 0, 255)) b.right = x;
    return b;
  };
  const Box one = box();  // "ab": 16 x 8 pixels of text
  EXPECT_EQ(std::vector<Int>({one.top, one.bottom, one.right}), std::vector<Int>({22, 33, 25}));
  EXPECT_EQ(at(mainPixels(), 5, 28).a, 0) << "nothing left of the line's edge less the padding";

  Kb.imeCandidates.add(u"a");
  Kb.imeCandidates.add(u"b");
  const Box two = box();  // "ab" over "1a 2b": 40 pixels wide, two lines
  EXPECT_EQ(std::vector<Int>({two.top, two.bottom, two.right}), std::vector<Int>({22, 41, 49}));
  const std::vector<Color> p = mainPixels();
  EXPECT_GT(at(p, 9, 36).r, 128) << "the ink of the digit 1 starting the candidates";
  EXPECT_EQ(at(p, 13, 36), Color(0, 255, 0, 255)) << "the right half of its cell is empty";

  Kb.imeCandidates.clear();
  Kb.imeComposition.clear();
  GUI.skin = saved;
}

namespace {
ByteWriter OldLine(UInt version) { return XNTest::GuiObjBlockBytes().varuint(version).byte(0).u32(0).u32(0); }
}  // namespace

// Every older form: show_focus, password, max_length, offset and the text in its form.
TEST(TextLineFile, Forms) {
  struct Case {
    UInt version;
    ByteWriter bytes;
    bool password;
    Int max_length;
    Flt offset;
  };
  Case cases[] = {
      {0, OldLine(0).flt(-0.5f).u32(2).raw("ab", 3), false, -1, -0.5f},
      {1, OldLine(1).flt(-0.25f).u32(2).raw(u"ab", 6), false, -1, -0.25f},
      {2, OldLine(2).byte(1).str32("ab"), true, -1, 0},
      {3, OldLine(3).byte(1).i32(7).str32("ab"), true, 7, 0},
      {4, OldLine(4).byte(0).i32(9).str32("ab"), false, 9, 0},
      {5, OldLine(5).byte(1).i32(2).bytes(XNTest::Written([](File &f) { return f.putStr(Str(u"ab")).putStr(Str(u"z")).ok(); })), true, 2, 0},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.version);
    TextLine line;
    ASSERT_TRUE(XNTest::LoadWidget(line, c.bytes.b));
    EXPECT_EQ(line.type, GO_TEXTLINE);
    EXPECT_FALSE(line.show_focus);
    EXPECT_EQ(Chars(line.text), u"ab");
    EXPECT_EQ(line.password(), c.password);
    EXPECT_EQ(line.max_length, c.max_length);
    EXPECT_EQ(line.offset, c.offset);
    EXPECT_EQ(line.clear_button.parent, &line);
    c.bytes.b.resize(c.bytes.b.size() - 6);  // into the text or what comes before it
    EXPECT_FALSE(XNTest::LoadWidget(line, c.bytes.b));
  }
  TextLine saved, loaded;
  saved.create(u"text");
  saved.hint = u"hint";
  saved.tab_stop = false, saved.show_find = true, saved.max_length = 8;
  saved.password(true);
  saved.clear_button.show();
  XNTest::CheckSavedForm(saved, loaded, 7);
  EXPECT_EQ(Chars(loaded.text), u"text");
  EXPECT_EQ(Chars(loaded.hint), u"hint");
  EXPECT_FALSE(loaded.tab_stop);
  EXPECT_TRUE(loaded.show_find && loaded.password() && loaded.clear_button.visible);
  EXPECT_EQ(loaded.max_length, 8);
}
