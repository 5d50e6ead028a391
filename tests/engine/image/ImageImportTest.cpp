/*
 * Exports a small gradient under each file name of a table, compares the first bytes on disk with
 * those the format should have, and imports the readable files again, first from memory and then
 * by path. A failed ImportTry must answer false and leave an IMAGE_NONE image. Import has no such
 * answer: the last test expects it to end the process with code 255 and one line of text in the
 * current language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "application/Application.h"
#include "services/Language.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "image/Image.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
// The largest products are 7 x 30 = 210 and 5 x 40 = 200, so the Byte casts do not wrap. Pixel (7,
// 5) therefore holds (210, 200, 90), which the read-back test looks for.
Image Gradient8x6() {
  Image image;
  image.create(8, 6, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < 6; y++)
    for (Int x = 0; x < 8; x++) image.setColor(x, y, Color(Byte(x * 30), Byte(y * 40), 90, 255));
  return image;
}

// The first bytes each writer puts into a file.
struct ExportCase {
  const char *file;
  XNTest::Bytes start;  // empty: Export answers false and leaves no file
  bool readable = true;  // ImportTry reads the File back (there is no ICNS reader; TGA only by path)
};
// The mixed case in a.PNG, a.Jpg and a.TIF shows that the extension matches in either case. Both
// a.TIF and a.tiff are written, but a.jpeg is refused although a.Jpg is not.
const ExportCase ExportCases[] = {
    {"a.PNG", {0x89, 'P', 'N', 'G'}}, {"a.bmp", {'B', 'M'}}, {"a.Jpg", {0xFF, 0xD8}}, {"a.ico", {0, 0, 1, 0}},
    {"a.icns", {'i', 'c', 'n', 's'}, false}, {"a.Gfx", {'G', 'F', 'X', 0, 4}},
    {"a.webp", {'R', 'I', 'F', 'F'}}, {"a.TIF", {'I', 'I', 42, 0}}, {"a.tiff", {'I', 'I', 42, 0}},
    {"a.dds", {}},                    {"a.jpeg", {}},        {"noextension", {}},     {"a.tga", {0, 0, 2}, false},
};
}  // namespace

TEST(ImageImport, ExportByExtensionAndImportBack) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  Image image = Gradient8x6();
  for (const ExportCase &w : ExportCases) {
    SCOPED_TRACE(w.file);
    std::string path = dir / w.file;
    ASSERT_EQ(image.Export(XNTest::Name(path), 1, -1, -1, 0), !w.start.empty());
    if (w.start.empty()) {
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    XNTest::Bytes bytes = XNTest::ReadBytes(path);
    // The size has to be known first, because the next line forms an iterator start.size() bytes
    // past the beginning.
    ASSERT_GE(bytes.size(), w.start.size());
    EXPECT_EQ(XNTest::Bytes(bytes.begin(), bytes.begin() + Long(w.start.size())), w.start);
    if (!w.readable) continue;

    // Read back from the middle of other data, converted to the asked type.
    XNTest::Bytes framed(3, 0x5A);
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    File f(framed.data(), Int(framed.size()));
    // Position 3 is the first byte of the picture, behind the filler. An importer that took the
    // formats' inner offsets from the start of the File would land three bytes too early.
    f.pos(3);
    Image back;
    ASSERT_TRUE(back.ImportTry(f, IMAGE_B8G8R8A8));
    EXPECT_EQ(back.type(), IMAGE_B8G8R8A8);
    EXPECT_EQ(back.size().x, 8);
    EXPECT_EQ(back.size().y, 6);
    // The margin of 8 leaves room for lossy formats such as JPEG.
    EXPECT_NEAR(back.color(7, 5).r, 210, 8);
    EXPECT_NEAR(back.color(7, 5).g, 200, 8);
    // back still holds the picture from memory, so the import by path also has to replace existing
    // contents.
    ASSERT_TRUE(back.ImportTry(XNTest::Name(path)));
    EXPECT_EQ(back.size().x, 8);
  }
}

TEST(ImageImport, FailuresLeaveAnEmptyImage) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  Image image = Gradient8x6();
  XNTest::Bytes garbage(200, 0x42);
  File f(garbage.data(), Int(garbage.size()));
  EXPECT_FALSE(image.ImportTry(f));
  EXPECT_EQ(image.type(), IMAGE_NONE);

  // The failure above emptied the image, so it is filled again; otherwise the next check for
  // IMAGE_NONE would prove nothing.
  image = Gradient8x6();
  EXPECT_FALSE(image.ImportTry(XNTest::Name(dir / "missing.png")));
  EXPECT_EQ(image.type(), IMAGE_NONE);

  image = Gradient8x6();
  EXPECT_TRUE(image.ImportTry(Str()));  // no path: nothing to import
  EXPECT_EQ(image.type(), IMAGE_NONE);
}

using ImageImportDeathTest = ::testing::Test;

TEST(ImageImportDeathTest, ImportStopsInEnglishAndPolish) {
  auto from_file = [] {
    XNTest::Bytes garbage(20, 1);
    File f(garbage.data(), Int(garbage.size()));
    Image().Import(f);
  };
  auto from_path = [] { Image().Import(Str("/nonexistent/x.png")); };
  EXPECT_EXIT(from_file(), ::testing::ExitedWithCode(255), XNTest::ExactLine("Can't import image"));
  EXPECT_EXIT(from_path(), ::testing::ExitedWithCode(255), XNTest::ExactLine("Can't import image \"/nonexistent/x.png\""));
  // EXPECT_EXIT runs its statement in a child process, so the language set here does not reach the
  // parent or the tests that follow.
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        from_file();
      },
      ::testing::ExitedWithCode(255), XNTest::ExactLine("Nie można zaimportować obrazu"));
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        from_path();
      },
      ::testing::ExitedWithCode(255), XNTest::ExactLine("Nie można zaimportować obrazu \"/nonexistent/x.png\""));
}
