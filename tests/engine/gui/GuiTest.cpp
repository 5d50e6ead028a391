// The GUI's least form: its default skin's identifier, the skin loaded when the display is
// created (the program stops when it is missing) and released when the display is deleted.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextDraw.h"
#include "support/ExactText.h"
#include "support/MemoryDisplay.h"

using namespace XN;

TEST(Gui, DefaultSkinIsNamedByItsFileName) {
  Char name[UID::FileNameLength + 1];
  EXPECT_EQ(std::u16string(GUI.skin_id.fileName(name)), u"bnalfqcmt064rc#g!0du3#w1");
  EXPECT_EQ(GUI.skin_id, GuiClass::DefaultSkinID());
}

namespace {
class GuiDisplay : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {}  // each test creates the display itself
};
}  // namespace

// A skin set by hand (no element of the cache) is forgotten, not freed, when the display goes;
// a missing skin leaves the GUI without one where the cache gives null.
TEST_F(GuiDisplay, DeletingTheDisplayReleasesTheSkin) {
  GuiSkin own;
  ASSERT_TRUE(D.create());
  GUI.skin = &own;
  D.del();
  EXPECT_EQ(GUI.skin.get(), nullptr);
  ASSERT_TRUE(D.create());
  EXPECT_EQ(GUI.skin.get(), nullptr);
}

TEST(GuiDeathTest, MissingDefaultSkinStopsTheDisplaysCreation) {
  EXPECT_EXIT(
      {
        GuiSkins.mode(CACHE_STOP_ON_FAIL);
        D.create();
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("Can't load Gui Skin \"bnalfqcmt064rc#g!0du3#w1\"") + "\n$");
}

namespace {
std::vector<std::pair<Vec2, std::u16string>> WatchedLines;
void GuiTestWatch(Flt x, Flt y, const Str &text) {
  WatchedLines.push_back({Vec2(x, y), std::u16string(static_cast<CChar *>(text), size_t(text.length()))});
}
}  // namespace

// The watcher sees every line of both text widths, also while nothing can be drawn.
TEST(Gui, DrawTextWatcherSeesEveryLine) {
  ASSERT_EQ(GUI.skin.get(), nullptr);
  WatchedLines.clear();  // from an earlier run of the test in this process
  DrawTextWatch before = DrawTextWatchSet(GuiTestWatch);
  DrawText(0.5f, -0.25f, "FPS: 59");
  DrawText(0, 1, u"\u0105");
  EXPECT_EQ(DrawTextWatchSet(before), GuiTestWatch);
  DrawText(0, 0, "unseen");
  ASSERT_EQ(WatchedLines.size(), 2u);
  EXPECT_EQ(WatchedLines[0].first, Vec2(0.5f, -0.25f));
  EXPECT_EQ(WatchedLines[0].second, u"FPS: 59");
  EXPECT_EQ(WatchedLines[1].second, u"\u0105");
}
