#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/FileCalls.h"
#include "image/Image.h"
#include "support/SafeSave.h"

using namespace XN;

namespace {
struct PathFormat {
  const char *file;
  std::function<Bool(const Image &, const Str &)> exportTo;
  std::function<Bool(Image &, const Str &)> importFrom;  // empty for a format only written
};

const PathFormat PathFormats[] = {
    {"a.png", [](const Image &i, const Str &n) { return i.ExportPNG(n); }, [](Image &i, const Str &n) { return i.ImportPNG(n); }},
    {"a.bmp", [](const Image &i, const Str &n) { return i.ExportBMP(n); }, [](Image &i, const Str &n) { return i.ImportBMP(n); }},
    {"a.jpg", [](const Image &i, const Str &n) { return i.ExportJPG(n, 1, 0); }, [](Image &i, const Str &n) { return i.ImportJPG(n); }},
    {"a.ico", [](const Image &i, const Str &n) { return i.ExportICO(n); }, [](Image &i, const Str &n) { return i.ImportICO(n); }},
    {"a.icns", [](const Image &i, const Str &n) { return i.ExportICNS(n); }, nullptr},  // written only
};

// The first descriptor write goes to the disk, every later one fails.
struct DiskFullAfterOneWrite : FileCalls {
  int writes = 0;
  Long write(int fd, CPtr data, Long n) override { return writes++ ? -1 : FileCalls::write(fd, data, n); }
};

// A picture of noise, side x side: at 512 its file, even compressed, takes several descriptor
// writes.
Byte Noise(Int x, Int y) { return Byte((UInt(x) * 73856093u ^ UInt(y) * 19349663u) >> 9); }
void Picture(Image &image, Int side = 512) {
  ASSERT_TRUE(image.createTry(side, side, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  for (Int y = 0; y < side; y++)
    for (Int x = 0; x < side; x++) image.setColor(x, y, Color(Byte(x), Noise(x, y), Noise(y, x), 255));
}
}  // namespace

TEST(ImageFilePath, RoundTripThroughTheDisk) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  Image image, back;
  Picture(image);
  for (const PathFormat &format : PathFormats) {
    SCOPED_TRACE(format.file);
    Str name = XNTest::Name(dir / format.file);
    ASSERT_TRUE(format.exportTo(image, name));
    if (!format.importFrom) continue;
    ASSERT_TRUE(format.importFrom(back, name));
    ASSERT_EQ(back.size().x, 512);
    ASSERT_EQ(back.size().y, 512);
    Int error = std::string(format.file) == "a.jpg" ? 40 : 0;  // JPEG loses some noise detail
    EXPECT_NEAR(back.color(300, 7).r, 300 & 255, error);
    EXPECT_NEAR(back.color(300, 7).g, Noise(300, 7), error);
    EXPECT_NEAR(back.color(300, 7).b, Noise(7, 300), error);
  }
}

TEST(ImageFilePath, FailuresLeaveNoFileAndAnEmptyImage) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  Image image, back, empty;
  Picture(image);
  for (const PathFormat &format : PathFormats) {
    SCOPED_TRACE(format.file);
    std::string path = dir / format.file;
    Str name = XNTest::Name(path);
    {
      DiskFullAfterOneWrite calls;
      FileCallsSet(&calls);
      testing::internal::CaptureStderr();
      Bool ok = format.exportTo(image, name);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // failures show nothing
      FileCallsSet(nullptr);
      EXPECT_FALSE(ok);
      EXPECT_GE(calls.writes, 2);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(format.exportTo(empty, name));  // nothing to write: the opened file goes too
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(format.exportTo(image, XNTest::Name(dir / "missing/a")));
    if (!format.importFrom) continue;

    ASSERT_TRUE(back.createTry(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1));
    EXPECT_FALSE(format.importFrom(back, name));  // no such file
    EXPECT_EQ(back.type(), IMAGE_NONE);
  }
}

// The saves cut their files into 16-byte writes (support/SafeSave.h): a small picture, whose
// icon files still hold several sizes, reaches every refused write a large one does.
TEST(ImageFilePath, AFailedSaveKeepsThePreviousFile) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  Picture(image, 64);
  for (const PathFormat &format : PathFormats)
    XNTest::ExpectSafeSave(format.file, [&](const Str &path) { return format.exportTo(image, path); });
  XNTest::ExpectSafeSave("Image::save", [&](const Str &path) { return image.save(path); });
}
