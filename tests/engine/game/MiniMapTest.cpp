/*
 * Runs MiniMap against real files in a temporary folder that is made for each test and removed
 * after it. A map is loaded from a folder holding a Settings file, and its images are then read on
 * request from files named after their cell, such as "3, -1". The tests cover which settings are
 * accepted, what a failed load or save leaves behind, and how images stay in memory until keep
 * drops them.
 */
#include "game/MiniMap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "file/File.h"
#include "game/WorldSettings.h"
#include "geometry/Rect.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/StrText.h"

using namespace XN;

namespace {
struct MiniMapFolder : testing::Test {
  // The process id keeps test programs running at the same time out of each other's folders.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("xn_mini_map_" + std::to_string(::getpid()));

  MiniMapFolder() { std::filesystem::create_directories(dir); }
  ~MiniMapFolder() override { std::filesystem::remove_all(dir); }
  Str path() const { return Str(dir.u16string().c_str()); }
  Str path(const std::string &name) const { return Str((dir / name).u16string().c_str()); }
  Str folder() const { return Str((dir.u16string() + u"/").c_str()); }

  // A 4 x 4 picture of one colour saved as an engine image file under the cell's name.
  void saveImage(const std::string &cell_name, const Color &c) const {
    Image image(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < 4; y++)
      for (Int x = 0; x < 4; x++) image.setColor(x, y, c);
    // A failed ASSERT leaves just this helper, not the calling test, which would then fail on the
    // image it misses.
    ASSERT_TRUE(image.save(path(cell_name)));
  }

  // The state that both an empty name and a failed load must leave: no path, no id, no images and
  // zeroed settings.
  static void ExpectEmpty(const MiniMap &m) {
    EXPECT_EQ(m.path().length(), 0);
    EXPECT_FALSE(m.id().valid());
    EXPECT_EQ(m.images(), 0);
    EXPECT_EQ(m.settings().areas_per_image, 0);
    EXPECT_EQ(m.settings().image_size, 0);
    EXPECT_EQ(m.settings().extra, 0);
  }
};

TEST_F(MiniMapFolder, EmptyNameLoadsEmpty) {
  MiniMap m;
  EXPECT_TRUE(m.load(Str()));
  ExpectEmpty(m);
  EXPECT_TRUE(m.load(UIDZero));
  ExpectEmpty(m);
  Image *image = m.image(VecI2(0, 0));  // no path: an empty image, no error
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size().x, 0);
}

TEST_F(MiniMapFolder, SettingsOfVersionZeroOnly) {
  const MiniMapSettings written{8, 256, -3};
  ASSERT_TRUE(written.save(path("Settings")));
  // The new content goes through a sibling file, which must be gone once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir / "Settings@new"));
  MiniMap m;
  ASSERT_TRUE(m.load(folder()));  // the trailing separator is dropped
  EXPECT_EQ(XNTest::Chars(m.path()), dir.u16string());
  EXPECT_EQ(m.settings().areas_per_image, 8);
  EXPECT_EQ(m.settings().image_size, 256);
  EXPECT_EQ(m.settings().extra, -3);
  EXPECT_FALSE(m.id().valid());

  // A world's own settings (version 1) are refused, as is a missing file.
  ASSERT_TRUE(WorldSettings().save(path("Settings")));
  // The map still holds the settings loaded above, so a refusal has to clear them as well as
  // return false.
  EXPECT_FALSE(m.load(path()));
  ExpectEmpty(m);
  EXPECT_FALSE(m.load(path("missing")));
  ExpectEmpty(m);
}

TEST_F(MiniMapFolder, FailedSettingsSaveKeepsThePreviousFile) {
  ASSERT_TRUE((MiniMapSettings{2, 64, 0}).save(path("Settings")));
  // A directory with something in it can't be opened as a file for writing, so the save fails
  // before it reaches the old Settings.
  std::filesystem::create_directories(dir / "Settings@new" / "x");  // in the way of the sibling
  EXPECT_FALSE((MiniMapSettings{9, 9, 9}).save(path("Settings")));
  MiniMap m;
  ASSERT_TRUE(m.load(path()));
  EXPECT_EQ(m.settings().areas_per_image, 2);
}

TEST_F(MiniMapFolder, ImagesLoadByCellAndKeepDropsOutside) {
  ASSERT_TRUE((MiniMapSettings{4, 4, 0}).save(path("Settings")));
  saveImage("3, -1", Color(255, 0, 0, 255));
  saveImage("0, 0", Color(0, 0, 255, 255));
  MiniMap m;
  ASSERT_TRUE(m.load(path()));
  Image *red = m.image(VecI2(3, -1));
  ASSERT_NE(red, nullptr);
  ASSERT_EQ(red->size().x, 4);
  EXPECT_EQ(red->color(1, 1), Color(255, 0, 0, 255));
  EXPECT_EQ(m.image(VecI2(0, 0))->color(2, 3), Color(0, 0, 255, 255));
  // The same pointer comes back, so a second request does not load the file again.
  EXPECT_EQ(m.image(VecI2(3, -1)), red);  // loaded once
  EXPECT_EQ(m.image(VecI2(7, 7))->size().x, 0);  // missing: empty
  // The missing cell (7, 7) counts too: its empty image is kept like a loaded one.
  EXPECT_EQ(m.images(), 3);

  // Both cells lie on the rectangle's edges, (3, -1) at the largest x and smallest y and (0, 0)
  // the other way round, so the edges count as inside.
  RectI around(VecI2(0, -1), VecI2(3, 0));
  m.keep(&around);
  EXPECT_EQ(m.images(), 2);
  // The walk by index is done under the map's lock, so that the list can't change between images()
  // and cellAt().
  m.lock();
  for (Int i = 0; i < m.images(); i++) EXPECT_FALSE(m.cellAt(i).x == 7 && m.cellAt(i).y == 7);
  m.unlock();
  RectI elsewhere(VecI2(10, 10), VecI2(12, 12));
  m.keep(&elsewhere);
  EXPECT_EQ(m.images(), 0);
  m.image(VecI2(0, 0));
  // A null rectangle keeps nothing, so the image just requested is dropped.
  m.keep(nullptr);
  EXPECT_EQ(m.images(), 0);
}

TEST_F(MiniMapFolder, LoadOrStopNamesTheFolder) {
  MiniMap m;
  // The expected stop happens in a child process, and the text is matched against what that
  // process writes to stderr.
  EXPECT_DEATH(m.loadOrStop(Str("no such mini map")), "Can't load Mini Map \"no such mini map\"");
}
}  // namespace
