// The editor's "2D" and "3D" exports in a run folder of their own: the files, their names and
// pixels against the noise library's own builder and renderer, the volumes read back, the area
// list, the stale files cleared (only in the folders an export rewrites, never through a link
// or in a sibling project) and the failures reported before anything is deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorMainWindowFixture.h"
#include "ExportFiles.h"
#include "NoiseBuilders.h"
#include "NoiseConstant.h"
#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "image/Image.h"
#include "image/ImageHeader.h"
#include "support/RecordedBoxes.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::EditorMainWindow;
using XNTest::Narrow;
namespace fs = std::filesystem;

namespace {
class EditorExports : public EditorMainWindow {
 protected:
  EditorExports() : EditorMainWindow(true) {}
  void SetUp() override {
    EditorMainWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    win.area_resolution = 0;  // no world reported
  }
  // A module of the window, selected.
  template <typename M> M &choose(const char *name) {
    noise::ModuleOverload &entry = *win.modules.get(Str(name));
    delete entry.module;  // a module chosen again is made anew
    M *module = new M;
    entry.module = module;
    entry.name = name;
    entry.typeName = noise::TypeNames[module->getType() - 1];
    module->mName = name;
    win.listModules();
    win.selected = &entry;
    return *module;
  }
  static void touch(const fs::path &file) {
    fs::create_directories(file.parent_path());
    XNTest::WriteBytes(file.string(), {1, 2, 3});
  }
  fs::path exports() const { return run_.run() / "Data/Export"; }
};

// The height map of the area at the window's area resolution as the noise library's own builder
// and renderer make it, weighted to grey and turned into the 8-bit RGBA the PNG holds.
void ExportReferenceHeights(const Editor::BuildAreasWin &win, Int x, Int z, Image &rgba) {
  Image heights;
  XNTest::ReferenceAreaHeights(win, x, z, 4 * win.area_resolution - 3, [](Flt r, Flt g, Flt b, Flt a) { return 0.114f * r + 0.587f * g + 0.299f * b + 0.299f * a; }, heights);
  ASSERT_TRUE(heights.copy(rgba, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
}

Bytes ExportPixels(const Image &image) {
  const Byte *p = image.data();
  return Bytes(p, p + Long(image.pitch()) * image.size().y * image.size().z);
}

// The names and the pixels hold at any resolution: the smallest one the export keeps (33) makes
// the 16 areas' maps 129 x 129 (OnlyTheRewrittenFoldersAreCleared exports at the fallback).
TEST_F(EditorExports, TwoDOfTheDefaultRange) {
  auto &hills = choose<noise::PerlinModule>("Hills");
  hills.setFrequency(2);
  win.scale = 0.3f;
  win.properties[0].toGui(&win);
  win.area_resolution = 33;
  win.export2D();
  EXPECT_EQ(Narrow(win.status.text), "Success");
  EXPECT_EQ(win.area_resolution, 33) << "an area resolution of 32 or more is kept";
  for (const char *folder : {"Height", "Color"}) EXPECT_EQ(std::distance(fs::directory_iterator(exports() / folder), fs::directory_iterator()), 16) << folder;
  for (Int x = 0; x < 4; x++)
    for (Int z = 0; z < 4; z++) {
      const std::string name = std::to_string(x) + ", " + std::to_string(z);
      Image height, color;
      ASSERT_TRUE(height.ImportPNG(XNTest::Name((exports() / "Height" / (name + ".png")).string()))) << name;
      ASSERT_TRUE(color.ImportJPG(XNTest::Name((exports() / "Color" / (name + ".jpg")).string()))) << name;
      EXPECT_EQ(height.size().x, 129);
      EXPECT_EQ(height.size().y, 129);
      EXPECT_EQ(height.type(), IMAGE_R8G8B8A8);
      EXPECT_EQ(color.size().x, 129);
      EXPECT_EQ(color.size().y, 129);
      Image reference;
      ExportReferenceHeights(win, x, z, reference);
      EXPECT_EQ(ExportPixels(height), ExportPixels(reference)) << name;
    }
}

TEST_F(EditorExports, ThreeDVolumesReadBack) {
  win.area_range.set(u"2, -1, 3, 0", true);  // the one area (2, 0, -1)
  // 0.5: 5 x 0.5 + 53.33 gives 55 filled voxels a column: 47 red, 3 blue, 5 green; nothing
  // carved. 0.9: every voxel's value is above 0.8, so all are white.
  struct VolumeCase {
    Dbl value;
    Int red, blue, green, white;
  } cases[] = {{0.5, 47, 3, 5, 0}, {0.9, 0, 0, 0, 64}};
  for (const VolumeCase &c : cases) {
    SCOPED_TRACE(c.value);
    choose<noise::ConstantModule>(c.value == 0.5 ? "Half" : "High").setValue(c.value);
    win.export3D();
    EXPECT_EQ(Narrow(win.status.text), "Success");
    Image expected;
    ASSERT_TRUE(expected.createTry(64, 64, 64, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
    expected.clear();
    for (Int i = 0; i < 64; i++)
      for (Int k = 0; k < 64; k++)
        for (Int j = 0; j < 64; j++) {
          const Color voxel = j < c.red                        ? Color(255, 0, 0, 255)
                              : j < c.red + c.blue             ? Color(0, 0, 255, 255)
                              : j < c.red + c.blue + c.green   ? Color(0, 255, 0, 255)
                              : j < c.white                    ? Color(255, 255, 255, 255)
                                                               : Color(0, 0, 0, 0);
          expected.setColor3D(i, j, k, voxel);
        }
    const Str file = XNTest::Name((exports() / "3D" / "2, 0, -1.gfx").string());
    Image back;
    ASSERT_TRUE(back.load(file));
    EXPECT_EQ(ExportPixels(back), ExportPixels(expected));
    // The level reader given the header the caller decoded reads the same.
    ImageHeader header;
    ASSERT_TRUE(ImageLoadHeader(file, header));
    EXPECT_EQ(header.depth, 64);
    File f;
    ASSERT_TRUE(f.read(file));
    f.pos(20);  // the magic, the version and the header
    Image levels;
    ASSERT_TRUE(levels.loadLevels(f, header));
    EXPECT_EQ(ExportPixels(levels), ExportPixels(expected));
  }
}

TEST_F(EditorExports, TheAreaListOfTheRange) {
  struct RangeCase {
    const char16_t *range;
    Int count;
    VecI first, last;
  } cases[] = {
      {u"0, 0, 4, 4", 16, VecI(0, 0, 0), VecI(3, 0, 3)},
      {u"1, 2, 3, 5", 6, VecI(1, 0, 2), VecI(2, 0, 4)},
      {u"3, 3, 3, 3", 1, VecI(3, 0, 3), VecI(3, 0, 3)},  // empty: the range's own area, not (0, 0, 0)
      {u"-2, 5, -1, 5", 1, VecI(-2, 0, 5), VecI(-2, 0, 5)},
  };
  for (const RangeCase &c : cases) {
    win.area_range.set(c.range, true);
    const Memc<VecI> areas = win.exportAreas();
    ASSERT_EQ(areas.elms(), c.count) << Narrow(c.range);
    const auto components = [](const VecI &v) { return std::vector<Int>{v.x, v.y, v.z}; };
    EXPECT_EQ(components(areas[0]), components(c.first)) << Narrow(c.range);
    EXPECT_EQ(components(areas.last()), components(c.last)) << Narrow(c.range);
  }
}

TEST_F(EditorExports, OnlyTheRewrittenFoldersAreCleared) {
  const fs::path outside = run_.outside();
  const fs::path stale_height = exports() / "Height/9, 9.png", stale_deep = exports() / "Height/old/deep.PNG", text = exports() / "Height/notes.txt",
                 stale_color = exports() / "Color/9, 9.jpg", volume = exports() / "3D/9, 0, 9.gfx", top = exports() / "top.png",
                 linked = outside / "Linked/a.png", linked_file = outside / "target.png", linked_output = outside / "output.png",
                 sibling = outside / "Brenmoor/Data/Export/Height/b.png";
  for (const fs::path &file : {stale_height, stale_deep, text, stale_color, volume, top, linked, linked_file, linked_output, sibling}) touch(file);
  fs::create_directory_symlink(outside / "Linked", exports() / "Height/Linked");
  fs::create_symlink(linked_file, exports() / "Height/link.png");
  fs::create_symlink(linked_output, exports() / "Height/0, 0.png");  // an export's own name: replaced, not written through
  ASSERT_TRUE(fs::exists(run_.run() / "../Brenmoor/Data/Export/Height/b.png"));
  choose<noise::ConstantModule>("Flat");
  win.area_range.set(u"0, 0, 1, 1", true);

  win.export2D();
  EXPECT_EQ(Narrow(win.status.text), "Success");
  EXPECT_EQ(win.area_resolution, 64) << "an area resolution below 32 becomes 64";
  Image height;
  ASSERT_TRUE(height.ImportPNG(XNTest::Name((exports() / "Height/0, 0.png").string())));
  EXPECT_EQ(height.size().x, 253);
  EXPECT_EQ(height.size().y, 253);
  for (const fs::path &gone : {stale_height, stale_deep, stale_color}) EXPECT_FALSE(fs::exists(gone)) << gone;
  for (const fs::path &kept : {text, volume, top, linked, linked_file, sibling}) EXPECT_TRUE(fs::exists(kept)) << kept;
  EXPECT_TRUE(fs::is_symlink(exports() / "Height/link.png"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(exports() / "Height/0, 0.png")));
  EXPECT_EQ(XNTest::ReadBytes(linked_output.string()), Bytes({1, 2, 3}));

  win.export3D();
  EXPECT_FALSE(fs::exists(volume));
  EXPECT_TRUE(fs::exists(exports() / "3D/0, 0, 0.gfx"));
  EXPECT_TRUE(fs::exists(exports() / "Height/0, 0.png")) << "3D leaves the 2-D exports";

  // An export folder that is a link is not cleared at all.
  fs::remove_all(exports() / "Color");
  touch(outside / "Elsewhere/7, 7.jpg");
  fs::create_directory_symlink(outside / "Elsewhere", exports() / "Color");
  win.export2D();
  EXPECT_TRUE(fs::exists(outside / "Elsewhere/7, 7.jpg"));
  EXPECT_TRUE(fs::exists(exports() / "Height/0, 0.png"));
}

TEST_F(EditorExports, FailuresAreReportedBeforeAnythingIsDeleted) {
  const fs::path stale = exports() / "Height/9, 9.png";
  win.area_range.set(u"0, 0, 1, 1", true);
  XNTest::RecordedBoxes boxes;
  struct FailureCase {
    const char *what;
    void (*arrange)(Editor::BuildAreasWin &win);
    const char16_t *title;
  } cases[] = {
      {"no module", [](Editor::BuildAreasWin &w) { w.selected = nullptr; }, u"Select module!"},
      {"a height gradient of one point", [](Editor::BuildAreasWin &w) { w.height_gradient.setNum(1); }, u"Export failed"},
      {"no colour points", [](Editor::BuildAreasWin &w) { w.color_gradient.clear(); }, u"Export failed"},
  };
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(c.what);
    choose<noise::ConstantModule>("Flat");
    touch(stale);
    const Memb<noise::Gradient> height = win.height_gradient, color = win.color_gradient;
    c.arrange(win);
    boxes.clear();
    win.export2D();
    EXPECT_EQ(Narrow(win.status.text), "Failed");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, c.title);
    EXPECT_TRUE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(exports() / "Height/0, 0.png"));
    win.height_gradient = height;
    win.color_gradient = color;
  }

  // A file that cannot be written (a folder holds its name): "Failed" and a message naming it;
  // the other areas are written.
  win.area_range.set(u"0, 0, 2, 1", true);
  fs::create_directories(exports() / "Height/1, 0.png");
  boxes.clear();
  win.export2D();
  EXPECT_EQ(Narrow(win.status.text), "Failed");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(Narrow(boxes.shown()[0].text.c_str()).find("Height/1, 0.png"), std::string::npos) << Narrow(boxes.shown()[0].text.c_str());
  EXPECT_TRUE(fs::exists(exports() / "Height/0, 0.png"));
  EXPECT_TRUE(fs::exists(exports() / "Color/1, 0.jpg"));
}
}  // namespace
