// The programs' data as the data tool writes it. The tutorial's module file, the engine font, its
// text styles, the GUI's default skin, its panels and panel images are byte for byte the
// committed fixtures (so a change of a file's form fails here). The module file is loaded by NoiseLoadModules with its seven
// modules, both gradients and the scale 0.125, and "Test1" within its band: every volume
// column's filled height in 0 to 63 and the heights of an area in 0 to 0.56. The terrain
// textures are tinted tiling textures and normal maps; "Bin/Engine.pak" holds the engine's part
// of the data, and the skin required from it by its identifier, with no data folder, finds every
// file it names there.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "EngineSkin.h"
#include "GuiPictures.h"
#include "PanelImages.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/Pak.h"
#include "file/PakSet.h"
#include "gui/Font.h"
#include "gui/GuiSkin.h"
#include "gui/GuiSkinPtr.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/BuiltData.h"
#include "support/Bytes.h"
#include "support/StrText.h"
#include "support/TestPaths.h"
#include "support/TutorialNoiseScope.h"

using namespace XN;

namespace {
// Lists of the data tool's file names.
using NameList = std::span<const CChar *const>;
XNTest::Bytes FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return XNTest::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
const std::string Built = std::string(XNTest::DataDir) + "/Modules/Test.modules";
const char TutorialSkinFile[] = "bnalfqcmt064rc#g!0du3#w1";

// The mean colour of the top level.
Vec4 TutorialMeanColor(const Image &image) {
  Vec4 sum(0, 0, 0, 0);
  for (Int y = 0; y < image.size().y; y++)
    for (Int x = 0; x < image.size().x; x++) {
      const Color c = image.color(x, y);
      sum += Vec4(c.r, c.g, c.b, c.a);
    }
  return sum / Flt(image.size().x * image.size().y);
}
}  // namespace

TEST(TutorialDataTest, DataToolWritesTheCommittedFiles) {
  struct Pair {
    std::string built, fixture;
  };
  std::vector<Pair> files = {
      {"Modules/Test.modules", "Test.modules"},
      {"Gui/Font.font", "Font.font"},
      {"Gui/Text.txds", "Text.txds"},
      {TutorialSkinFile, "GuiSkin.gskn"},
  };
  // The skin's panels, its dark text style and the panel images, under their own names.
  for (const auto &names : {NameList(PanelImageNames), NameList(EngineSkinNames).first(std::size(EngineSkinNames) - 1)})
    for (CChar *name : names) files.push_back({XNTest::Narrow(name), XNTest::Narrow(name)});
  for (const auto &file : files) {
    SCOPED_TRACE(file.built);
    const XNTest::Bytes built = FileBytes(std::string(XNTest::DataDir) + "/" + file.built),
                        fixture = FileBytes(std::string(XNTest::TestSources) + "/tutorial/" + file.fixture);
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(built, fixture);
  }
}

TEST(TutorialDataTest, TerrainTexturesAreTintedTilingTexturesAndNormalMaps) {
  XNTest::MemoryDeviceScope scope;
  const struct {
    const char *name;
    Bool normal_map;
  } textures[] = {{"Grass", false}, {"GrassNrm", true}, {"Dirt", false}, {"DirtNrm", true}};
  Vec4 grass, dirt;
  for (const auto &t : textures) {
    SCOPED_TRACE(t.name);
    Image texture, top;
    ASSERT_TRUE(texture.load(XNTest::Name(std::string(XNTest::DataDir) + "/" + t.name + ".gfx")));
    EXPECT_EQ(texture.size().x, 256);
    EXPECT_EQ(texture.size().y, 256);
    EXPECT_EQ(texture.type(), IMAGE_R8G8B8A8);
    EXPECT_EQ(texture.mode(), IMAGE_MODE_TEXTURE);
    EXPECT_EQ(texture.mipMaps(), 9);
    ASSERT_TRUE(texture.extractMipMap(top, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 0));
    const Vec4 mean = TutorialMeanColor(top);
    if (t.normal_map) {
      EXPECT_NEAR(mean.x, 128, 8);  // slopes every way, mostly facing up
      EXPECT_NEAR(mean.y, 128, 8);
      EXPECT_GT(mean.z, 220);
    } else {
      EXPECT_EQ(mean.w, 255);
      (std::string(t.name) == "Grass" ? grass : dirt) = mean;
    }
    // Tiling: the last column continues into the first as any two neighbour columns do.
    Flt edge = 0, inner = 0;
    for (Int y = 0; y < 256; y++) {
      edge += std::abs(Int(top.color(255, y).g) - Int(top.color(0, y).g));
      inner += std::abs(Int(top.color(127, y).g) - Int(top.color(128, y).g));
    }
    EXPECT_LT(edge, 3 * inner + 256);
  }
  EXPECT_GT(grass.y, grass.x);  // green
  EXPECT_GT(grass.y, grass.z);
  EXPECT_GT(dirt.x, dirt.y);  // brown
  EXPECT_GT(dirt.y, dirt.z);
}

TEST(TutorialDataTest, EnginePakHoldsTheEngineDataAndTheSkinByItsIdentifier) {
  Pak pak;
  ASSERT_TRUE(pak.load(XNTest::Name(XNTest::EnginePak)));
  for (CChar *name : {u"Shader/GL/Main", u"Gfx/Fx/color palette.gfx", u"Gui/Font.font", u"Gui/Text.txds"})
    EXPECT_NE(pak.find(name), nullptr) << XNTest::Narrow(name);
  for (const auto &names : {NameList(PanelImageNames), NameList(GuiPictureNames), NameList(EngineSkinNames)})
    for (CChar *name : names) EXPECT_NE(pak.find(name), nullptr) << XNTest::Narrow(name);
  for (CChar *name : {u"Shader/GL/placeholders.txt", u"Modules/Test.modules", u"Grass.gfx"})
    EXPECT_EQ(pak.find(name), nullptr) << XNTest::Narrow(name);

  UID skin_id;
  skin_id.i[0] = 0xD98CAF40, skin_id.i[1] = 0x4006DEBF, skin_id.i[2] = 0x229D3F84, skin_id.i[3] = 0x2FAB95E9;
  Char name[UID::FileNameLength + 1];
  EXPECT_EQ(XNTest::Narrow(skin_id.fileName(name)), TutorialSkinFile);

  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder empty;
  {
    XNTest::BuiltData data(empty.path);  // nothing on disk: everything from the archive
    Paks.add(XNTest::Name(XNTest::EnginePak));
    {
      GuiSkinPtr skin(skin_id);
      ASSERT_NE(skin.get(), nullptr);
      ASSERT_NE(skin->text_style.get(), nullptr);
      EXPECT_NE(skin->font.get(), nullptr);
      EXPECT_EQ(skin->text_style->font.get(), skin->font.get());
      EXPECT_GT(skin->font->glyphs.elms(), 90);
      // A picture of every kind each record names, and what the panels name in turn.
      const void *named[] = {skin->button.pushed, skin->button.text_style, skin->checkbox.multi, skin->combobox.image,
                             skin->desc.normal, skin->imm.text_style, skin->list.selection, skin->list.column.normal,
                             skin->menu.sub_menu, skin->menu.check, skin->menubar.highlight, skin->progress.progress,
                             skin->region.normal, skin->region.view.pushed, skin->slidebar.buttons[1].normal,
                             skin->slider.slider, skin->tabs.tabs[9].normal, skin->text.text_style, skin->textline.disabled,
                             skin->window.active_no_bar, skin->window.buttons[2].image, skin->window.normal->panel_image,
                             skin->imm.text_style->font};
      for (size_t i = 0; i < std::size(named); i++) EXPECT_NE(named[i], nullptr) << i;
      EXPECT_TRUE(skin->region.normal->pixelBorder());
      EXPECT_GT(skin->window.buttons[2].image->size().x, 0);
    }
    GuiSkins.delayRemoveNow();
    Panels.delayRemoveNow();
    PanelImages.delayRemoveNow();
    ImageCache.delayRemoveNow();
    TextStyles.delayRemoveNow();
    Fonts.delayRemoveNow();
    EXPECT_TRUE(Paks.remove(XNTest::Name(XNTest::EnginePak)));
  }
}

TEST(TutorialDataTest, Test1StaysInItsBand) {
  XNTest::TutorialNoiseScope scope;
  NoiseLoadModules(Str(Built.c_str()));
  EXPECT_EQ(NoiseModuleNames().elms(), 7);
  ASSERT_NE(NoiseModuleMap.find(Str("test1")), nullptr);
  EXPECT_EQ(NoiseColorGradient.elms(), 5);
  ASSERT_EQ(NoiseHeightGradient.elms(), 2);
  EXPECT_EQ(NoisePlaneScale, 0.125f);

  const Color marker(1, 2, 3, 4);
  Image volume(64, 64, 64, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  for (Int x = 0; x < 64; x++)
    for (Int z = 0; z < 64; z++) volume.setColor3D(x, 63, z, marker);
  NoiseGenerate3D(VecI(0, 0, 0), volume, Str("Test1"), false);
  Int filled = 0;
  for (Int x = 0; x < 64; x++)
    for (Int z = 0; z < 64; z++) {
      ASSERT_EQ(volume.color3D(x, 63, z), marker) << x << ", " << z;
      filled += volume.color3D(x, 0, z) == Color(255, 0, 0, 255);
    }
  EXPECT_GT(filled, 0);

  Image heights(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  Flt low = 1, high = 0;
  for (Int cell = -2; cell <= 2; cell++) {
    NoiseGenerate2D(VecI2(cell, -cell), heights, Str("Test1"));
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++) {
        low = std::min(low, heights.pixelF(x, y));
        high = std::max(high, heights.pixelF(x, y));
      }
  }
  EXPECT_GE(low, 0.0f);
  EXPECT_LE(high, 0.5601f);
  EXPECT_LT(low, high);
}
