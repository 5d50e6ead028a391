/*
 * Checks the engine's WebP export and import against plain libwebp, against each other and against
 * ImageMagick. Qualities are fractions that the export turns into libwebp's 0 to 100 scale, with
 * -1 and 1 both meaning lossless. The lossy settings are verified by encoding the same pixels with
 * libwebp directly and comparing the files byte for byte. The remaining tests cover size limits,
 * the RIFF header, the File position after a read and the clean-up after a failed write.
 */
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MagickFiles.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "image/Image.h"

using namespace XN;
using XNTest::RgbaGrid;

namespace {
std::vector<Byte> WebpBytes(const Image &image, Flt rgb_quality, Flt alpha_quality = -1) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportWEBP(f, rgb_quality, alpha_quality));
  return XNTest::FileBytes(f);
}

Bool WebpRead(Image &image, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportWEBP(f);
}

// The encoder calls this repeatedly with successive pieces, so it appends; returning 0 would abort
// the encoding.
int WebpToVector(const uint8_t *data, size_t size, const WebPPicture *picture) {
  auto &out = *static_cast<std::vector<Byte> *>(picture->custom_ptr);
  out.insert(out.end(), data, data + size);
  return 1;
}

// The lossy file plain libwebp makes of the B8G8R8A8 pixels with the default preset at quality
// and alpha quality.
std::vector<Byte> PlainLossyWebp(const Image &bgra, Int quality, Int alpha_quality) {
  std::vector<Byte> out;
  WebPConfig config;
  WebPPicture picture;
  // The preset fills the whole configuration, so it has to come before the two qualities or it
  // would overwrite them.
  WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, 75);
  WebPPictureInit(&picture);
  config.quality = Flt(quality);
  config.alpha_quality = alpha_quality;
  EXPECT_TRUE(bgra.lockRead());
  picture.use_argb = 1;
  picture.width = bgra.size().x;
  picture.height = bgra.size().y;
  // On a little-endian machine the bytes B, G, R, A read as one 32-bit value are the 0xAARRGGBB
  // that libwebp expects, so the locked pixels are used in place, and the lock has to last until
  // the encoding is over.
  picture.argb = reinterpret_cast<uint32_t *>(bgra.data());
  // libwebp counts this stride in pixels, not bytes: a pitch of 192 is 48.
  picture.argb_stride = bgra.pitch() / 4;
  picture.writer = WebpToVector;
  picture.custom_ptr = &out;
  EXPECT_TRUE(WebPEncode(&config, &picture));
  // The pixels belong to the Image; dropping the pointer leaves the picture with only its own
  // memory to free.
  picture.argb = nullptr;
  WebPPictureFree(&picture);
  bgra.unlockRead();
  return out;
}

// The first chunk's name follows the 12 bytes of "RIFF", size and "WEBP". Input that is too short
// gives an empty string, which fails the comparison.
std::string WebpChunk(const std::vector<Byte> &bytes) { return bytes.size() >= 16 ? std::string(bytes.begin() + 12, bytes.begin() + 16) : ""; }

TEST(ImageWEBP, QualitiesPickLosslessOrLossySettings) {
  XNTest::MemoryDeviceScope scope;
  Image bgra = XNTest::ImageOf(XNTest::Pattern(48, 40, true), IMAGE_B8G8R8A8);
  EXPECT_EQ(WebpChunk(WebpBytes(bgra, -1)), "VP8L");
  EXPECT_EQ(WebpChunk(WebpBytes(bgra, 1)), "VP8L");
  EXPECT_EQ(WebpChunk(WebpBytes(bgra, 0.75f)), "VP8X");  // lossy with an alpha chunk
  // Without an alpha quality, the alpha follows the colour quality, here 75 for both.
  EXPECT_EQ(WebpBytes(bgra, 0.75f), PlainLossyWebp(bgra, 75, 75));
  EXPECT_EQ(WebpBytes(bgra, 0.75f, 0.5f), PlainLossyWebp(bgra, 75, 50));
  // An alpha quality above 1 is limited: 7 ends up as 100, not 700.
  EXPECT_EQ(WebpBytes(bgra, 0.3f, 7), PlainLossyWebp(bgra, 30, 100));
  // Shows that the alpha quality changes this picture's file at all; otherwise the equalities
  // above would prove little about it.
  EXPECT_NE(WebpBytes(bgra, 0.75f, 0.5f), WebpBytes(bgra, 0.75f));
}

TEST(ImageWEBP, LosslessRoundTripKeepsPixelsAndTypes) {
  XNTest::MemoryDeviceScope scope;
  for (bool alpha : {true, false}) {
    RgbaGrid pattern = XNTest::Pattern(33, 17, alpha);
    for (Int type : {IMAGE_R8G8B8A8, IMAGE_B8G8R8A8, IMAGE_R8G8B8}) {
      if (alpha && type == IMAGE_R8G8B8) continue;
      Image source = XNTest::ImageOf(pattern, type), back;
      ASSERT_TRUE(WebpRead(back, WebpBytes(source, -1)));
      // The type read back depends on whether the picture has transparency, not on the source's
      // type: an opaque R8G8B8A8 image returns as R8G8B8.
      EXPECT_EQ(back.type(), alpha ? IMAGE_R8G8B8A8 : IMAGE_R8G8B8);
      EXPECT_EQ(XNTest::PixelsOf(back).px, pattern.px) << alpha << " " << type;
      EXPECT_EQ(XNTest::PixelsOf(source).px, pattern.px);  // the export leaves the source alone
    }
  }
  // Fully transparent pixels keep their colour in the picture being written.
  RgbaGrid clear = XNTest::Pattern(8, 8, false);
  for (size_t i = 3; i < clear.px.size(); i += 4) clear.px[i] = 0;
  Image source = XNTest::ImageOf(clear, IMAGE_B8G8R8A8);
  // Unless told to be exact, libwebp's lossless encoder blanks the colour under zero alpha in the
  // very buffer it is given, so this would damage the source if the export handed over the Image's
  // own pixels.
  WebpBytes(source, -1);
  EXPECT_EQ(XNTest::PixelsOf(source).px, clear.px);
}

TEST(ImageWEBP, WidthLimitAndCube) {
  XNTest::MemoryDeviceScope scope;
  Image wide;
  // 16383 is the largest side WebP can store; one more is refused in either direction.
  ASSERT_TRUE(wide.createTry(16383, 1, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1));
  File f;
  f.writeMem();
  EXPECT_TRUE(wide.ExportWEBP(f, -1, -1));
  ASSERT_TRUE(wide.createTry(16384, 1, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1));
  EXPECT_FALSE(wide.ExportWEBP(f, -1, -1));
  ASSERT_TRUE(wide.createTry(1, 16384, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1));
  EXPECT_FALSE(wide.ExportWEBP(f, -1, -1));

  Image cube, strip;
  ASSERT_TRUE(cube.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE, 1));
  ASSERT_TRUE(WebpRead(strip, WebpBytes(cube, -1)));
  // The six 4 x 4 faces are written side by side, 6 * 4 = 24 pixels wide.
  EXPECT_EQ(strip.size().x, 24);
  EXPECT_EQ(strip.size().y, 4);
}

TEST(ImageWEBP, ContainerChecksAndPosition) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  std::vector<Byte> good = WebpBytes(XNTest::ImageOf(XNTest::Pattern(16, 16, false), IMAGE_R8G8B8), -1);
  // Other data behind the container stays unread.
  std::vector<Byte> followed = good;
  followed.insert(followed.end(), {'t', 'a', 'i', 'l'});
  File f(followed.data(), Int(followed.size()));
  ASSERT_TRUE(image.ImportWEBP(f));
  EXPECT_EQ(f.pos(), Long(good.size()));

  std::vector<Byte> avi = good;
  // Offset 8 holds the form type of the RIFF header, so this is still valid RIFF but no WebP. The
  // image was filled by the import above and has to end up empty.
  std::memcpy(&avi[8], "AVI ", 4);
  EXPECT_FALSE(WebpRead(image, avi));
  EXPECT_EQ(image.type(), IMAGE_NONE);
  // A declared size beyond the File is refused right after the header.
  std::vector<Byte> big = good;
  // Byte 7 is the top byte of the little-endian size, which now claims about 2 GiB. The position
  // of 12 checked below shows that nothing after the header was read.
  big[7] = 0x7F;
  File header(big.data(), Int(big.size()));
  EXPECT_FALSE(image.ImportWEBP(header));
  EXPECT_EQ(header.pos(), 12);
  EXPECT_EQ(image.type(), IMAGE_NONE);
  XNTest::ExpectCutsFail(good, [](Image &i, File &file) { return i.ImportWEBP(file); });
}

TEST(ImageWEBP, FailedWriteLeavesNoFile) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  // 64 x 64 pixels of noise: a file longer than one 1 KiB write, so the refused second one is
  // reached (the writes counted below).
  Image noise;
  ASSERT_TRUE(noise.createTry(64, 64, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  // The unsigned products wrap and scatter their bits over all four bytes, alpha included, which
  // leaves lossless compression little to gain and makes the file read back as R8G8B8A8.
  for (Int y = 0; y < 64; y++)
    for (Int x = 0; x < 64; x++) noise.setPixel(x, y, UInt(x * 2654435761u ^ y * 40503u));
  XNTest::CountingCalls calls;
  calls.fail_write = 1;
  calls.write_cap = 1024;
  {
    XNTest::UsingCalls use(calls);
    EXPECT_FALSE(noise.ExportWEBP(XNTest::Name(folder / "noise.webp"), -1, -1));
  }
  // More than one write means that the refused one was reached, so the empty folder below shows a
  // partial file being removed.
  EXPECT_GT(calls.writes, 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
  EXPECT_TRUE(noise.Export(XNTest::Name(folder / "noise.webp")));
  Image back;
  EXPECT_TRUE(back.ImportTry(XNTest::Name(folder / "noise.webp")));
  EXPECT_EQ(back.type(), IMAGE_R8G8B8A8);
}

TEST(ImageWEBP, ExchangesPicturesWithImageMagick) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  for (bool alpha : {false, true}) {
    RgbaGrid pattern = XNTest::Pattern(64, 48, alpha);
    XNTest::WritePam(folder / "in.pam", pattern);
    for (bool lossless : {true, false}) {
      std::string options = lossless ? "-define webp:lossless=true" : "-quality 90";
      ASSERT_TRUE(XNTest::Convert(folder / "in.pam " + options + " " + folder / "theirs.webp"));
      Image theirs;
      ASSERT_TRUE(theirs.ImportWEBP(XNTest::Name(folder / "theirs.webp")));
      EXPECT_EQ(theirs.type(), alpha ? IMAGE_R8G8B8A8 : IMAGE_R8G8B8);
      // Lossless files must match to the pixel in both directions; lossy ones only have to stay
      // above a PSNR of 30, with 0.9 here standing against ImageMagick's 90.
      if (lossless)
        EXPECT_EQ(XNTest::PixelsOf(theirs).px, pattern.px);
      else
        EXPECT_GT(XNTest::Psnr(XNTest::PixelsOf(theirs), pattern), 30);

      Image ours = XNTest::ImageOf(pattern, IMAGE_R8G8B8A8);
      ASSERT_TRUE(ours.ExportWEBP(XNTest::Name(folder / "ours.webp"), lossless ? -1 : 0.9f, -1));
      ASSERT_TRUE(XNTest::Convert(folder / "ours.webp " + folder / "ours.pam"));
      RgbaGrid read = XNTest::ReadPam(folder / "ours.pam");
      if (lossless)
        EXPECT_EQ(read.px, pattern.px);
      else
        EXPECT_GT(XNTest::Psnr(read, pattern), 30);
    }
  }
}
}  // namespace
