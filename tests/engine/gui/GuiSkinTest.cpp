/*
 * Checks how a GuiSkin saves to bytes, loads back, falls back to its defaults and finds the fonts,
 * styles and panels it names. Unusual fills a skin with non-default values, XNTest::SavedBytes
 * turns it into bytes, and LoadedSkin reads such bytes back, often after a test has altered them.
 * Names made by TestID and IDName have no files behind them, so a test that uses them holds a
 * DummyReferences for as long as those names are resolved. Tests that set GUI.skin point it at a
 * local skin and must put it back to null before that skin is destroyed.
 */
#include "gui/GuiSkin.h"

#include <gtest/gtest.h>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkinPtr.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "support/TestFont.h"
#include "support/TestPaths.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// Every cache a skin names makes a dummy element for any name (no file needed) while it lives;
// the modes are put back and the elements removed at its end.
struct DummyReferences {
  _Cache *caches[5] = {&Fonts, &TextStyles, &Panels, &PanelImages, &ImageCache};
  UInt modes[5];
  DummyReferences() {
    // Setting a mode returns the one it replaces, which is kept so the destructor can restore it.
    for (Int i = 0; i < 5; i++) modes[i] = caches[i]->mode(CACHE_DUMMY_ALWAYS);
  }
  ~DummyReferences() {
    // Cached skins go first because they may hold references into the five caches emptied below.
    GuiSkins.delayRemoveNow();
    for (Int i = 0; i < 5; i++) {
      caches[i]->mode(modes[i]);
      caches[i]->delayRemoveNow();
    }
  }
};

// Only the first word varies, so different n give different IDs. The fixed words have no zero
// bytes, so the compact reference form, which drops trailing zeros, still keeps all 16 bytes.
UID TestID(UInt n) {
  UID id;
  id.i[0] = n, id.i[1] = 0x01020304, id.i[2] = 0x05060708, id.i[3] = 0x090A0B0C;
  return id;
}

Str IDName(const UID &id) {
  Char name[UID::FileNameLength + 1];
  return Str(id.fileName(name));
}

// Values that differ from every default and from each other: colours, floats and references
// named by IDs counting up.
struct Unusual {
  // One counter runs through colours, floats and names alike, so a field's value depends on its
  // place in the fill order. From n = 1, the skin's first colour is (2, 3, 4, 5) and the next (3,
  // 4, 5, 6); after the four head colours n is 5, so the font is named by TestID(5) and the text
  // style by TestID(6).
  UInt n = 1;
  Color color() {
    n++;
    return Color(Byte(n), Byte(n + 1), Byte(n + 2), Byte(n + 3));
  }
  Flt flt() { return 0.5f + Flt(n++); }
  Str name() { return IDName(TestID(n++)); }

  // The comma operator evaluates left to right, so the counter is used in a fixed order and two
  // calls of Unusual().skin() give the same values.
  void fill(GuiSkin::Button &b) {
    b.normal_color = color(), b.pushed_color = color(), b.disabled_color = color(), b.pushed_disabled_color = color();
    b.text_size = flt(), b.text_padd = flt();
    b.normal = name(), b.pushed = name(), b.disabled = name(), b.pushed_disabled = name();
    b.text_style = name();
  }
  void fill(GuiSkin::ButtonImage &b) {
    // The cast picks the Button overload; without it this call would choose the ButtonImage one
    // again and recurse without end.
    fill(static_cast<GuiSkin::Button &>(b));
    b.image = name(), b.image_color = color();
  }
  void fill(GuiSkin::Desc &d) {
    d.normal_color = color(), d.padding = flt(), d.normal = name(), d.text_style = name();
  }
  GuiSkin skin() {
    GuiSkin s;
    s.background_color = color(), s.border_color = color(), s.mouse_highlight_color = color(), s.keyboard_highlight_color = color();
    s.font = name(), s.text_style = name();
    fill(s.button);
    s.checkbox.normal_color = color(), s.checkbox.disabled_color = color();
    s.checkbox.off = name(), s.checkbox.on = name(), s.checkbox.multi = name();
    fill(s.combobox);
    fill(s.desc), fill(s.imm);
    s.list.cursor_color = color(), s.list.highlight_color = color(), s.list.selection_color = color();
    s.list.cursor = name(), s.list.highlight = name(), s.list.selection = name(), s.list.text_style = name();
    fill(s.list.column);
    s.menu.normal_color = color(), s.menu.check_color = color(), s.menu.sub_menu_color = color(), s.menu.padding = flt();
    s.menu.normal = name(), s.menu.check = name(), s.menu.sub_menu = name();
    s.menubar.background_color = color(), s.menubar.highlight_color = color();
    s.menubar.bar_height = flt(), s.menubar.text_size = flt(), s.menubar.text_padd = flt();
    s.menubar.background = name(), s.menubar.highlight = name(), s.menubar.text_style = name();
    // Set to true because the default is false, so a lost flag shows up in the comparison.
    s.progress.draw_progress_partial = true;
    s.progress.background_color = color(), s.progress.progress_color = color(), s.progress.text_size = flt();
    s.progress.background = name(), s.progress.progress = name(), s.progress.text_style = name();
    s.region.normal_color = color(), s.region.normal = name();
    fill(s.region.view);
    s.slidebar.background_color = color(), s.slidebar.background = name();
    // Taken by reference, so that the skin's own buttons are filled and not copies of them.
    for (auto &b : s.slidebar.buttons) fill(b);
    s.slider.draw_progress_partial = true;
    s.slider.background_color = color(), s.slider.progress_color = color(), s.slider.slider_color = color();
    s.slider.background_shrink = flt();
    s.slider.background = name(), s.slider.progress = name(), s.slider.slider = name();
    for (auto &b : s.tabs.tabs) fill(b);
    s.text.text_style = name();
    s.textline.normal_panel_color = color(), s.textline.normal_text_color = color();
    s.textline.disabled_panel_color = color(), s.textline.disabled_text_color = color(), s.textline.rect_color = color();
    s.textline.normal = name(), s.textline.disabled = name(), s.textline.text_style = name(), s.textline.find_image = name();
    s.window.normal_color = color(), s.window.active_color = color(), s.window.text_size = flt(), s.window.text_padd = flt();
    s.window.normal = name(), s.window.active = name(), s.window.normal_no_bar = name(), s.window.active_no_bar = name();
    s.window.normal_text_style = name(), s.window.active_text_style = name();
    for (auto &b : s.window.buttons) fill(b);
    return s;
  }
};

// Returns the skin even when the load is refused, so that callers can check what it was left with.
// The check is an EXPECT because GoogleTest's ASSERT macros work only in functions that return
// void.
GuiSkin LoadedSkin(const Bytes &bytes, Bool expect) {
  GuiSkin skin;
  File f(bytes.data(), Int(bytes.size()));
  EXPECT_EQ(skin.load(f, nullptr), expect);
  return skin;
}
}  // namespace

TEST(GuiSkin, Defaults) {
  const GuiSkin s;
  EXPECT_EQ(s.background_color, Color(128, 128, 128, 255));
  EXPECT_EQ(s.border_color, Color(0, 0, 0, 112));
  EXPECT_EQ(s.mouse_highlight_color, Color(20, 20, 20, 0));
  EXPECT_EQ(s.keyboard_highlight_color, Color(86, 157, 229, 255));
  EXPECT_EQ(s.font.get(), nullptr);
  const GuiSkin::Button &b = s.tabs.tabs[9];
  EXPECT_EQ(b.pushed_color, Color(192, 192, 192, 255));
  EXPECT_EQ(b.disabled_color, Color(255, 255, 255, 127));
  EXPECT_EQ(b.pushed_disabled_color, Color(192, 192, 192, 127));
  EXPECT_EQ(b.text_size, 0.85f);
  EXPECT_EQ(b.text_padd, 0.15f);
  EXPECT_EQ(s.combobox.image_color, Color(255, 255, 255, 255));
  EXPECT_EQ(s.checkbox.disabled_color, Color(255, 255, 255, 127));
  EXPECT_EQ(s.imm.padding, 0.01f);
  EXPECT_EQ(s.list.highlight_color, Color(0, 108, 255, 29));
  // Compares a whole record; the Button values themselves are checked above through one of the
  // tabs.
  EXPECT_EQ(s.list.column, GuiSkin::Button());
  EXPECT_EQ(s.menu.padding, 0.01f);
  EXPECT_EQ(s.menubar.highlight_color, Color(0, 108, 255, 64));
  EXPECT_EQ(s.menubar.bar_height, 0.055f);
  EXPECT_EQ(s.menubar.text_size, 0.9f);
  EXPECT_EQ(s.menubar.text_padd, 0.8f);
  EXPECT_FALSE(s.progress.draw_progress_partial);
  EXPECT_EQ(s.progress.text_size, 0.8f);
  EXPECT_EQ(s.slider.background_shrink, 0.0f);
  EXPECT_EQ(s.textline.disabled_text_color, Color(255, 255, 255, 127));
  EXPECT_EQ(s.textline.rect_color, Color(0, 0, 0, 112));
  EXPECT_EQ(s.window.text_size, 0.87f);
  EXPECT_EQ(s.window.text_padd, 0.15f);
}

TEST(GuiSkin, EveryFieldSavesAndLoadsBackAndResetGivesTheDefaults) {
  DummyReferences dummies;
  GuiSkin skin = Unusual().skin();
  // Makes sure the dummy caches really gave elements. With null references throughout, the
  // comparisons below would say little about how references are saved.
  ASSERT_NE(skin.window.buttons[2].image.get(), nullptr);
  EXPECT_NE(skin.window.buttons[2], GuiSkin::ButtonImage());
  const Bytes bytes = XNTest::SavedBytes(skin, Str());
  GuiSkin back = LoadedSkin(bytes, true);
  EXPECT_TRUE(back == skin);
  // Saving the loaded copy again compares the raw bytes too, which does not depend on what the
  // skin's operator== looks at.
  EXPECT_EQ(XNTest::SavedBytes(back, Str()), bytes);
  back.reset();
  EXPECT_TRUE(back == GuiSkin());
  EXPECT_EQ(Fonts.ptrCount(skin.font), 1);  // the loaded copy released its reference
}

TEST(GuiSkin, RecordLayouts) {
  DummyReferences dummies;
  const UID id = TestID(0x11223344);
  const Bytes uid(id.b, id.b + 16);
  GuiSkin::Text text;
  text.text_style = IDName(id);
  Bytes expected = {0, 2};  // version, a reference by its ID
  expected.insert(expected.end(), uid.begin(), uid.end());
  EXPECT_EQ(XNTest::SavedBytes(text, Str()), expected);

  // textline: version 1, five colours, references in the compact form: the ID's bytes up to its
  // last non-zero one, a plain name as 255 and the string, an empty one as 0.
  GuiSkin::TextLine line;
  // The components count from 1 to 20, so each expected byte shows which colour and component was
  // written at its place.
  line.normal_panel_color = Color(1, 2, 3, 4), line.normal_text_color = Color(5, 6, 7, 8);
  line.disabled_panel_color = Color(9, 10, 11, 12), line.disabled_text_color = Color(13, 14, 15, 16), line.rect_color = Color(17, 18, 19, 20);
  line.normal = IDName(id);
  line.find_image = u"a.gfx";
  // One version byte, the 20 colour bytes, then 16 as the number of ID bytes that follow. After
  // the ID come two empty references as zeros, and find_image as 255 with its string.
  expected = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 16};
  expected.insert(expected.end(), uid.begin(), uid.end());
  expected.insert(expected.end(), {0, 0, 255, 0x44, 'a', '.', 'g', 'f', 'x'});
  const Bytes saved = XNTest::SavedBytes(line, Str());
  EXPECT_EQ(saved, expected);
  GuiSkin::TextLine back;
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(back.load(f, nullptr));
  EXPECT_TRUE(back == line);
}

TEST(GuiSkin, TextLineVersion0LoadsAndSavesAsVersion1) {
  DummyReferences dummies;
  const Bytes old = XNTest::ReadBytes(std::string(XNTest::TestSources) + "/engine/gui/skins/textline0.gskn");
  // Stops here if the sample file could not be read, before an empty buffer is taken for a skin.
  ASSERT_FALSE(old.empty());
  const GuiSkin skin = LoadedSkin(old, true);
  const Color a(1, 2, 3, 4), b(5, 6, 7, 8), r(9, 10, 11, 12);
  GuiSkin::TextLine expected;
  // The older record's first colour is expected in both the panel and the text, and its second in
  // both disabled fields.
  expected.normal_panel_color = expected.normal_text_color = a;
  expected.disabled_panel_color = expected.disabled_text_color = b;
  expected.rect_color = r;
  UID id;  // the file's: bytes 1 to 16
  for (Int i = 0; i < 16; i++) id.b[i] = Byte(i + 1);
  expected.text_style = IDName(id);
  expected.find_image = u"find.gfx";
  EXPECT_TRUE(skin.textline == expected);
  // With textline put back to its default, a single comparison covers the rest of the skin.
  GuiSkin other = skin;
  other.textline = GuiSkin::TextLine();
  EXPECT_TRUE(other == GuiSkin());  // every other record its default

  // Saved again: the same file with textline as version 1 and its five colours.
  GuiSkin rebuilt;
  rebuilt.textline = expected;
  EXPECT_EQ(XNTest::SavedBytes(skin, Str()), XNTest::SavedBytes(rebuilt, Str()));
  const Bytes line = XNTest::SavedBytes(expected, Str());
  // The version byte and five colours of 4 bytes make 21, so a longer record also holds its
  // references.
  ASSERT_GT(line.size(), 21u);
  EXPECT_EQ(line[0], 1);
}

TEST(GuiSkin, RefusedFilesLeaveADefaultSkin) {
  DummyReferences dummies;
  const Bytes good = XNTest::SavedBytes(Unusual().skin(), Str());
  Bytes version1 = good, magic = good;
  // Byte 4 is the file's version. The head is 5 bytes up to and including it, 16 for four colours
  // and one for each of two empty references, 23 in all.
  version1[4] = 1;
  magic[0] = 'X';
  // A default skin has only empty references, so its records have the same sizes as default
  // records saved alone, and the offsets below can be added up from those.
  const Bytes plain = XNTest::SavedBytes(GuiSkin(), Str());
  Bytes combobox = plain, window = plain;
  // The combo box's record follows the head (23 bytes with two empty references), the button
  // and the check box; its second byte is the version of its button-with-image.
  combobox[23 + XNTest::SavedBytes(GuiSkin::Button(), Str()).size() + XNTest::SavedBytes(GuiSkin::CheckBox(), Str()).size() + 1] = 1;
  // This button is the last record in the file, so stepping back by its saved size lands on its
  // first byte, the version.
  window[plain.size() - XNTest::SavedBytes(GuiSkin::ButtonImage(), Str()).size()] = 1;  // the window's last button
  for (const Bytes *bad : {&version1, &magic, &combobox, &window}) {
    const GuiSkin skin = LoadedSkin(*bad, false);
    EXPECT_TRUE(skin == GuiSkin());
  }
  // Starts from unusual values, so the last check passes only if a failed load by name also resets
  // the skin.
  GuiSkin missing = Unusual().skin();
  EXPECT_FALSE(missing.load(u"nowhere/skin"));
  EXPECT_TRUE(missing == GuiSkin());
}

// Cut anywhere, a file loads nothing: no reference is even looked up (the caches here stop the
// program on a name they cannot load) and the skin is left at its defaults.
TEST(GuiSkin, AFileCutAtAnyByteIsRefusedBeforeItsReferences) {
  Bytes whole;
  {
    // The dummies live only while the bytes are made. The loop below runs with the caches back in
    // their former modes, where a looked-up name would not be given a dummy.
    DummyReferences dummies;
    whole = XNTest::SavedBytes(Unusual().skin(), Str());
  }
  ASSERT_GT(whole.size(), 1000u);
  // Runs from an empty file at cut 0 up to one byte short of the whole; the complete file is left
  // out because it is not cut.
  for (size_t cut = 0; cut < whole.size(); cut++) {
    SCOPED_TRACE(cut);
    const Bytes part(whole.begin(), whole.begin() + cut);
    GuiSkin skin;
    // A value other than the default, so the test can tell a reset skin from one that was never
    // touched.
    skin.background_color = Color(1, 1, 1, 1);
    File f(part.data(), Int(part.size()));
    ASSERT_FALSE(skin.load(f, nullptr));
    ASSERT_TRUE(skin == GuiSkin());
  }
}

TEST(GuiSkin, ReferencesRelativeToTheSkinFileAndTheCache) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  std::filesystem::create_directories(dir / "Gui");
  {
    // The files are written in order of use: the font is saved before the style that names it.
    Font font;
    XNTest::MakeTestFont(font, {{'A', 4, 0, 0}});
    ASSERT_TRUE(font.save(XNTest::Name(dir / "Gui/a.font")));
    TextStyle style;
    style.font = XNTest::Name(dir / "Gui/a.font");
    ASSERT_TRUE(style.save(XNTest::Name(dir / "Gui/a.txds")));
    ASSERT_TRUE(TextStyle().save(XNTest::Name(dir / "Gui/plain.txds")));
    Panel panel;
    panel.center_color = Color(1, 2, 3, 4);
    ASSERT_TRUE(panel.save(XNTest::Name(dir / "Gui/a.gstl")));
  }
  {
    GuiSkin skin;
    skin.font = XNTest::Name(dir / "Gui/a.font");
    skin.text_style = XNTest::Name(dir / "Gui/a.txds");
    skin.region.normal = XNTest::Name(dir / "Gui/a.gstl");
    ASSERT_NE(skin.region.normal.get(), nullptr);
    // The skin is saved one level above Gui, which gives its references the relative form
    // "Gui/...".
    const Str name = XNTest::Name(dir / "skin");
    ASSERT_TRUE(skin.save(name));
    // Names relative to the skin's folder: byte 1 and the string of "Gui/a.font".
    const Bytes bytes = XNTest::ReadBytes(dir / "skin");
    ASSERT_GT(bytes.size(), 23u);
    EXPECT_EQ(bytes[21], 1);
    EXPECT_EQ(bytes[22], 0x49);  // 10 characters
    GuiSkinPtr cached(name);
    ASSERT_NE(cached.get(), nullptr);
    EXPECT_TRUE(*cached == skin);
    // The style's reference and the skin's reference to the same font file must lead to one shared
    // cache element, so the pointers are compared and not the contents.
    EXPECT_EQ(cached->text_style->font.get(), skin.font.get());
    EXPECT_EQ(cached->region.normal->center_color, Color(1, 2, 3, 4));

    // A skin without a font: a style without one of its own finds none and draws nothing.
    GuiSkin fontless;
    fontless.text_style = XNTest::Name(dir / "Gui/plain.txds");
    // Overwrites the file that the cached skin came from. The load below goes straight into a
    // local skin, so it reads the new contents.
    ASSERT_TRUE(fontless.save(name));
    GuiSkin loaded;
    ASSERT_TRUE(loaded.load(name));
    EXPECT_EQ(loaded.font.get(), nullptr);
    // A style with no font of its own falls back on the font of GUI.skin, so changing GUI.skin
    // changes what the same style finds.
    GUI.skin = &loaded;
    EXPECT_EQ(loaded.text_style->getFont(), nullptr);
    EXPECT_EQ(loaded.text_style->textWidth(u"AAA"), 0.0f);
    GUI.skin = &skin;
    EXPECT_EQ(loaded.text_style->getFont(), skin.font.get());
    EXPECT_GT(loaded.text_style->textWidth(u"AAA"), 0.0f);
    // Both skins are locals of this block, so the GUI must let go of them before it ends.
    GUI.skin = nullptr;
  }
  // Runs after the block has released its pointers and while the scope object still lives. Skins
  // go first, since they refer to panels, styles and fonts, and fonts go last, since styles refer
  // to them.
  GuiSkins.delayRemoveNow();
  Panels.delayRemoveNow();
  TextStyles.delayRemoveNow();
  Fonts.delayRemoveNow();
}

TEST(GuiSkin, TheDefaultSkinsColours) {
  // With no skin set, the background is white, unlike the 128 grey of a default GuiSkin; the
  // border is the same in both.
  EXPECT_EQ(GuiSkin::backgroundColor(), Color(255, 255, 255, 255));
  EXPECT_EQ(GuiSkin::borderColor(), Color(0, 0, 0, 112));
  GuiSkin own;
  own.background_color = Color(1, 2, 3, 4), own.border_color = Color(5, 6, 7, 8);
  GUI.skin = &own;
  EXPECT_EQ(GuiSkin::backgroundColor(), Color(1, 2, 3, 4));
  EXPECT_EQ(GuiSkin::borderColor(), Color(5, 6, 7, 8));
  GUI.skin = nullptr;
}

TEST(GuiSkinDeathTest, AMissingSkinOrReferenceStops) {
  Bytes bytes;
  {
    // The dummies allow a panel name without a file to be saved; they are gone before the bytes
    // are loaded.
    DummyReferences dummies;
    GuiSkin named;
    named.region.normal = u"missing.gstl";
    bytes = XNTest::SavedBytes(named, Str());
  }
  // The statement runs in a child process that must exit with code 255 during the load, and the
  // message is matched against its error output.
  EXPECT_EXIT(LoadedSkin(bytes, true), testing::ExitedWithCode(255), "Can't load Panel \"missing.gstl\"");
  // The mode is changed inside the child process, so the cache of the test program itself keeps
  // its own.
  EXPECT_EXIT(
      {
        GuiSkins.mode(CACHE_STOP_ON_FAIL);  // the cache's default (tests may run it null on failure)
        GuiSkinPtr missing(u"bnalfqcmt064rc#g!0du3#w1");
      },
      testing::ExitedWithCode(255), "Can't load Gui Skin \"bnalfqcmt064rc#g!0du3#w1\"");
}
