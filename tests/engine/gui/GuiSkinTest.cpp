#include "gui/GuiSkin.h"

#include <gtest/gtest.h>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "file/File.h"
#include "gui/Font.h"
#include "gui/GuiSkinPtr.h"
#include "gui/TextStyle.h"
#include "support/TestFont.h"

using namespace XN;
using XNTest::Bytes;

namespace {
void ExpectSameGuiSkin(const GuiSkin &a, const GuiSkin &b) {
  EXPECT_TRUE(XNTest::SameColor(a.background_color, b.background_color));
  EXPECT_TRUE(XNTest::SameColor(a.border_color, b.border_color));
  EXPECT_TRUE(XNTest::SameColor(a.mouse_highlight_color, b.mouse_highlight_color));
  EXPECT_TRUE(XNTest::SameColor(a.keyboard_highlight_color, b.keyboard_highlight_color));
  EXPECT_EQ(a.font.get(), b.font.get());
  EXPECT_EQ(a.text_style.get(), b.text_style.get());
}

GuiSkin UnusualGuiSkin() {
  GuiSkin s;
  s.background_color = Color(1, 2, 3, 4);
  s.border_color = Color(5, 6, 7, 8);
  s.mouse_highlight_color = Color(9, 10, 11, 12);
  s.keyboard_highlight_color = Color(13, 14, 15, 16);
  return s;
}
}  // namespace

TEST(GuiSkin, DefaultsAndTheFileLayout) {
  const GuiSkin plain;
  EXPECT_TRUE(XNTest::SameColor(plain.background_color, Color(128, 128, 128, 255)));
  EXPECT_TRUE(XNTest::SameColor(plain.border_color, Color(0, 0, 0, 112)));
  EXPECT_TRUE(XNTest::SameColor(plain.mouse_highlight_color, Color(20, 20, 20, 0)));
  EXPECT_TRUE(XNTest::SameColor(plain.keyboard_highlight_color, Color(86, 157, 229, 255)));

  const GuiSkin s = UnusualGuiSkin();
  const Bytes bytes = XNTest::SavedBytes(s, Str());
  // Magic, version 0, four colours r, g, b, a, then two empty references.
  EXPECT_EQ(bytes, (Bytes{'G', 'S', 'K', 'N', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0}));
  GuiSkin back;
  File f(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(f, Str()));
  ExpectSameGuiSkin(back, s);
  back.reset();
  ExpectSameGuiSkin(back, plain);
}

TEST(GuiSkin, RefusedFilesLeaveTheDefaults) {
  const Bytes good = XNTest::SavedBytes(UnusualGuiSkin(), Str());
  Bytes version1 = good, magic = good, cut(good.begin(), good.end() - 1);
  version1[4] = 1;
  magic[0] = 'X';
  for (const Bytes *bad : {&version1, &magic, &cut}) {
    GuiSkin skin = UnusualGuiSkin();
    File f(bad->data(), Int(bad->size()));
    EXPECT_FALSE(skin.load(f, Str()));
    ExpectSameGuiSkin(skin, GuiSkin());
  }
  GuiSkin missing = UnusualGuiSkin();
  EXPECT_FALSE(missing.load(u"nowhere/skin"));
  ExpectSameGuiSkin(missing, GuiSkin());
}

TEST(GuiSkin, ReferencesRelativeToTheSkinFileAndTheCache) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  std::filesystem::create_directories(dir / "Gui");
  {
    Font font;
    XNTest::MakeTestFont(font, {{'A', 4, 0, 0}});
    ASSERT_TRUE(font.save(XNTest::Name(dir / "Gui/a.font")));
    TextStyle style;
    style.font = XNTest::Name(dir / "Gui/a.font");
    ASSERT_TRUE(style.save(XNTest::Name(dir / "Gui/a.txds")));
  }
  {
    GuiSkin skin = UnusualGuiSkin();
    skin.font = XNTest::Name(dir / "Gui/a.font");
    skin.text_style = XNTest::Name(dir / "Gui/a.txds");
    ASSERT_NE(skin.text_style.get(), nullptr);
    const Str name = XNTest::Name(dir / "skin");
    ASSERT_TRUE(skin.save(name));
    // Names relative to the skin's folder: byte 1 and the string "Gui/a.font" / "Gui/a.txds".
    const Bytes bytes = XNTest::ReadBytes(dir / "skin");
    ASSERT_GT(bytes.size(), 21u);
    EXPECT_EQ(bytes[21], 1);
    EXPECT_LT(bytes.size(), 21u + 2 * 30u);
    GuiSkinPtr cached(name);
    ASSERT_NE(cached.get(), nullptr);
    ExpectSameGuiSkin(*cached, skin);
    EXPECT_EQ(cached->text_style->font.get(), skin.font.get());
  }
  GuiSkins.delayRemoveNow();
  TextStyles.delayRemoveNow();
  Fonts.delayRemoveNow();
}

TEST(GuiSkinDeathTest, AMissingSkinOrReferenceStops) {
  File f;
  f.writeMem();
  const Bytes head = XNTest::SavedBytes(GuiSkin(), Str());
  f.put(head.data(), Int(head.size()) - 1);  // all but the empty text style reference
  f.putNameOrID(u"x.txds");
  f.pos(0);
  GuiSkin skin;
  EXPECT_EXIT(skin.load(f, Str()), testing::ExitedWithCode(255), "Can't load Text Style \"x.txds\"");
  EXPECT_EXIT(
      {
        GuiSkins.mode(CACHE_STOP_ON_FAIL);  // the cache's default (tests may run it null on failure)
        GuiSkinPtr missing(u"bnalfqcmt064rc#g!0du3#w1");
      },
      testing::ExitedWithCode(255), "Can't load Gui Skin \"bnalfqcmt064rc#g!0du3#w1\"");
}
