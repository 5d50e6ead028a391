/*
 * Builds cube textures from six separate pictures, given first as images and then as files, and
 * checks size, format, levels and the order of the faces. Each source picture has a single colour,
 * so scaling can't change it and one pixel identifies a face. Helpers make such a picture and read
 * that pixel back; the last test checks the message with which a failed import ends the program.
 */
#include <gtest/gtest.h>

#include <string>

#include "application/Application.h"
#include "services/Language.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/SameSize.h"
#include "image/Image.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
// Red is the part that differs between pictures; green, blue and alpha are constant.
Image Plain(Int w, Int h, Byte red) {
  Image image;
  image.create(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, Color(red, 20, 30, 255));
  return image;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so can't be used in a
// function that returns a Color.
Color FaceColor(const Image &cube, Int face, Int level = 0) {
  EXPECT_TRUE(cube.lockRead(level, face));
  Color c = cube.color(0, 0);
  cube.unlockRead();
  return c;
}

TEST(ImageCubeImport, SixPicturesMakeOneCube) {
  XNTest::MemoryDeviceScope scope;
  // The third picture is 6 x 6, so it has to be scaled to the size of the others. The reds rise by
  // 30, which lets the loop below expect 10 + 30 x k for face k.
  Image faces[6] = {Plain(12, 12, 10), Plain(12, 12, 40), Plain(6, 6, 70), Plain(12, 12, 100), Plain(12, 12, 130), Plain(12, 12, 160)};
  Image cube;
  ASSERT_TRUE(cube.fromSixImages(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], -1, 0, true, FILTER_DEFAULT));
  EXPECT_EQ(cube.mode(), IMAGE_MODE_CUBE);
  EXPECT_EQ(cube.type(), IMAGE_R8G8B8A8);
  EXPECT_TRUE(XNTest::SameSize(cube.size(), 8, 8, 1));  // 12 is nearer 8 than 16
  EXPECT_EQ(cube.mipMaps(), 4);
  for (Int k = 0; k < 6; k++) EXPECT_EQ(FaceColor(cube, k).r, 10 + 30 * k);
  // Level 3 is the last, 1 x 1 pixel, after 8, 4 and 2.
  EXPECT_EQ(FaceColor(cube, 2, 3).r, 70);  // lower levels rebuilt

  ASSERT_TRUE(cube.fromSixImages(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], IMAGE_B8G8R8A8, 1, false, FILTER_DEFAULT));
  EXPECT_TRUE(XNTest::SameSize(cube.size(), 12, 12, 1));
  EXPECT_EQ(cube.type(), IMAGE_B8G8R8A8);
}

// One readable picture is enough for a cube, whichever face it belongs to, provided the type is
// known. The 8 x 6 file gives a side of 8, the longer of its two.
TEST(ImageCubeImport, FilesOfWhichOneExists) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  ASSERT_TRUE(Plain(8, 6, 90).Export(XNTest::Name(dir / "face.png")));
  Str face = XNTest::Name(dir / "face.png"), missing = XNTest::Name(dir / "missing.png");
  Image cube;
  ASSERT_TRUE(cube.ImportCubeTry(face, missing, missing, missing, missing, missing, -1, 1, false, FILTER_DEFAULT));
  EXPECT_TRUE(XNTest::SameSize(cube.size(), 8, 8, 1));
  EXPECT_EQ(FaceColor(cube, 0).r, 90);

  // Only a later file: with a type the cube is made, without one (the first picture's) it is not.
  ASSERT_TRUE(cube.ImportCubeTry(missing, missing, missing, face, missing, missing, IMAGE_R8G8B8A8, 1, false, FILTER_DEFAULT));
  EXPECT_EQ(FaceColor(cube, 3).r, 90);
  // The call before left a valid cube, so the empty type afterwards shows that a failed import
  // clears the old content.
  EXPECT_FALSE(cube.ImportCubeTry(missing, missing, missing, face, missing, missing, -1, 1, false, FILTER_DEFAULT));
  EXPECT_EQ(cube.type(), IMAGE_NONE);
  // Giving a type doesn't help when no file can be read.
  EXPECT_FALSE(cube.ImportCubeTry(missing, missing, missing, missing, missing, missing, IMAGE_R8G8B8A8, 1, false, FILTER_DEFAULT));
  EXPECT_EQ(cube.type(), IMAGE_NONE);
}

TEST(ImageCubeImportDeathTest, ImportCubeStopsInEnglishAndPolish) {
  auto fail = [] {
    // The last name differs from the other five, so the message must list the sixth path in its
    // own place.
    Str m("/nonexistent/m.png");
    Image().ImportCube(m, m, m, m, m, Str("/nonexistent/b.png"), -1, 1, false, FILTER_DEFAULT);
  };
  const std::string names = "\"/nonexistent/m.png\", \"/nonexistent/m.png\", \"/nonexistent/m.png\", \"/nonexistent/m.png\", \"/nonexistent/m.png\", "
                            "\"/nonexistent/b.png\"";
  EXPECT_EXIT(fail(), testing::ExitedWithCode(255), XNTest::ExactLine("Can't import images as Cube Texture " + names));
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        fail();
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Nie można zaimportować obrazów jako tekstury sześciennej " + names));
}
}  // namespace
