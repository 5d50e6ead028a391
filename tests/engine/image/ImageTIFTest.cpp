/*
 * Checks the engine's TIFF export and import three ways: against each other through Files in
 * memory, against plain libtiff on disk, and against ImageMagick. Using outside readers and
 * writers matters because a mistake that the engine's own two directions share would cancel out in
 * a round trip. Compression is a float throughout: 0.6 is expected to give LZW with the horizontal
 * predictor, 0.5 and -1 uncompressed data. Every test opens a MemoryDeviceScope before it makes
 * its first Image, and those that need files on disk add a TempFolder.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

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
std::vector<Byte> TifBytes(const Image &image, Flt compression) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportTIF(f, compression));
  return XNTest::FileBytes(f);
}

// Returns the result of the import instead of expecting success, so that tests with damaged bytes
// can ask for false.
Bool TifRead(Image &image, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportTIF(f);
}

// The tags plain libtiff reads from a file; predictor 0 when the file has none.
struct TifTags {
  // The fields are 16 bits wide because TIFFGetField takes untyped pointers and stores a uint16_t
  // for each of these tags; another width would be filled wrongly without a compiler error.
  uint16_t samples = 0, bits = 0, photometric = 0, compression = 0, predictor = 0;
};
TifTags ReadTifTags(const std::string &path) {
  TifTags t;
  TIFF *tif = TIFFOpen(path.c_str(), "r");
  // An unreadable file gives all zeros. No caller expects a zero compression, sample count or bit
  // depth, so the failure shows up in the comparisons.
  if (!tif) return t;
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &t.samples);
  TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &t.bits);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric);
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &t.compression);
  // TIFFGetField leaves the variable alone when it has no value for the tag, so an uncompressed
  // file keeps the initial 0 here.
  TIFFGetField(tif, TIFFTAG_PREDICTOR, &t.predictor);
  TIFFClose(tif);
  return t;
}

// A one-row picture written by plain libtiff with the given samples per pixel, bits, sample
// format and photometric interpretation; data is the row as stored.
void WritePlainTif(const std::string &path, uint32_t width, uint16_t samples, uint16_t bits, uint16_t format, uint16_t photometric,
                const void *data) {
  TIFF *tif = TIFFOpen(path.c_str(), "w");
  // ASSERT_NE returns from this helper only, and needs it to be void; the calling test runs on and
  // fails at its own import.
  ASSERT_NE(tif, nullptr);
  // TIFFSetField is variadic and reads width and length as 32-bit unsigned values, hence the
  // uint32_t parameter and the 1u below.
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1u);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, format);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  // Contiguous means that the samples of one pixel lie side by side, as in the arrays the tests
  // pass; the sample argument of TIFFWriteScanline then plays no part.
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  EXPECT_EQ(TIFFWriteScanline(tif, const_cast<void *>(data), 0, 0), 1);
  TIFFClose(tif);
}

TEST(ImageTIF, SamplesAndCompressionOfWrittenFiles) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  struct Case {
    Int type;
    uint16_t samples, bits, photometric;
  };
  // The expected columns show what the format loses: L8A8 becomes three RGB samples without alpha,
  // and A8 looks like any 8-bit grey picture.
  const Case cases[] = {{IMAGE_L8A8, 3, 8, PHOTOMETRIC_RGB},       {IMAGE_A8, 1, 8, PHOTOMETRIC_MINISBLACK},
                        {IMAGE_I16, 1, 16, PHOTOMETRIC_MINISBLACK}, {IMAGE_L8, 1, 8, PHOTOMETRIC_MINISBLACK},
                        {IMAGE_R8G8B8, 3, 8, PHOTOMETRIC_RGB},       {IMAGE_R8G8B8A8, 4, 8, PHOTOMETRIC_RGB}};
  for (const Case &c : cases) {
    Image image = XNTest::ImageOf(XNTest::Pattern(9, 5, true), c.type);
    std::string path = folder / "tags.tif";
    ASSERT_TRUE(image.ExportTIF(XNTest::Name(path), 0.6f));
    TifTags t = ReadTifTags(path);
    EXPECT_EQ(t.samples, c.samples) << c.type;
    EXPECT_EQ(t.bits, c.bits) << c.type;
    EXPECT_EQ(t.photometric, c.photometric) << c.type;
    EXPECT_EQ(t.compression, COMPRESSION_LZW);
    EXPECT_EQ(t.predictor, PREDICTOR_HORIZONTAL);
  }
  Image rgb = XNTest::ImageOf(XNTest::Pattern(9, 5, false), IMAGE_R8G8B8);
  // With 0.6 above giving LZW, 0.5 pins the other side of the threshold, and -1 covers a negative
  // quality.
  for (Flt none : {0.5f, -1.0f}) {
    ASSERT_TRUE(rgb.Export(XNTest::Name(folder / "plain.tiff"), -1, -1, none));
    EXPECT_EQ(ReadTifTags(folder / "plain.tiff").compression, COMPRESSION_NONE);
  }
  // A8 keeps its alpha as the one sample; L8A8 its grey as RGB.
  Image alpha;
  ASSERT_TRUE(alpha.createTry(2, 1, 1, IMAGE_A8, IMAGE_MODE_MEMORY, 1));
  // Only the alpha can survive in A8. The 77 comes back as the grey of an L8 image, since nothing
  // in the tags tells that the sample was alpha.
  alpha.setColor(0, 0, Color(1, 2, 3, 77));
  Image back;
  ASSERT_TRUE(TifRead(back, TifBytes(alpha, -1)));
  EXPECT_EQ(back.type(), IMAGE_L8);
  EXPECT_EQ(back.color(0, 0).r, 77);
}

TEST(ImageTIF, RoundTripsKeepPixelsAndPosition) {
  XNTest::MemoryDeviceScope scope;
  for (Int type : {IMAGE_R8G8B8A8, IMAGE_R8G8B8, IMAGE_L8, IMAGE_I16})
    for (Flt compression : {-1.0f, 0.6f}) {
      Image image = XNTest::ImageOf(XNTest::Pattern(37, 300, true), type);
      // Row 7 gets values that need all 16 bits: the largest, 36 * 1771 = 63756, still fits, and
      // 20 * 1771 = 35420 is 0x8A5C, so losing either byte would show in the check of pixel (20,
      // 7).
      if (type == IMAGE_I16)
        for (Int x = 0; x < 37; x++) image.setPixel(x, 7, UInt(x * 1771));
      // The stream sits inside a larger File: after the write and the read it stands behind
      // the stream.
      File f;
      f.writeMem();
      // A TIFF counts its offsets from its own first byte, so with four bytes in front an export
      // or import that mixes them up with File positions goes wrong.
      f.put("head", 4);
      ASSERT_TRUE(image.ExportTIF(f, compression));
      const Long end = f.pos();
      EXPECT_EQ(end, f.size());
      // With the tail, the end of the stream is no longer the end of the File, so the position
      // check after the import cannot pass merely by reading everything.
      f.put("tail", 4);
      std::vector<Byte> bytes = XNTest::FileBytes(f);
      File in(bytes.data(), Int(bytes.size()));
      in.pos(4);
      Image back;
      ASSERT_TRUE(back.ImportTIF(in)) << type << " " << compression;
      EXPECT_EQ(in.pos(), end);
      EXPECT_EQ(back.type(), type);
      EXPECT_EQ(XNTest::PixelsOf(back).px, XNTest::PixelsOf(image).px) << type << " " << compression;
      if (type == IMAGE_I16) {
        EXPECT_EQ(back.pixel(20, 7), 20u * 1771);
      }
    }
}

TEST(ImageTIF, FloatAndOversizedFiles) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  // Negative and large values show that floats are neither clamped nor scaled to a 0 to 1 range;
  // being plain copies, they can be compared exactly.
  const float values[3] = {0.25f, -3.5f, 1e6f};
  WritePlainTif(folder / "float.tif", 3, 1, 32, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_MINISBLACK, values);
  Image image;
  ASSERT_TRUE(image.ImportTIF(XNTest::Name(folder / "float.tif")));
  EXPECT_EQ(image.type(), IMAGE_F32);
  for (Int x = 0; x < 3; x++) EXPECT_EQ(image.pixelF(x, 0), values[x]);
  const float rgb[6] = {0.5f, 0.25f, 2, -1, 0, 8};
  WritePlainTif(folder / "float3.tif", 2, 3, 32, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_RGB, rgb);
  ASSERT_TRUE(image.ImportTIF(XNTest::Name(folder / "float3.tif")));
  EXPECT_EQ(image.type(), IMAGE_F32_3);
  EXPECT_EQ(image.colorF(1, 0).z, 8);
  // Signed 32-bit samples are neither floats nor unsigned grey: libtiff's raster refuses them.
  const int32_t signed_values[2] = {-5, 7};
  WritePlainTif(folder / "signed.tif", 2, 1, 32, SAMPLEFORMAT_INT, PHOTOMETRIC_MINISBLACK, signed_values);
  EXPECT_FALSE(image.ImportTIF(XNTest::Name(folder / "signed.tif")));
  // The image still held the float3 picture before this call, so a refused import has to clear it
  // and not just return false.
  EXPECT_EQ(image.type(), IMAGE_NONE);

  // The widest accepted row is 16384 pixels. The buffer has one byte more than that and serves
  // both files, the second of which replaces the first.
  std::vector<Byte> row(16385, 9);
  WritePlainTif(folder / "wide.tif", 16385, 1, 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK, row.data());
  EXPECT_FALSE(image.ImportTIF(XNTest::Name(folder / "wide.tif")));
  WritePlainTif(folder / "wide.tif", 16384, 1, 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK, row.data());
  EXPECT_TRUE(image.ImportTIF(XNTest::Name(folder / "wide.tif")));
}

TEST(ImageTIF, BadFilesLeaveAnEmptyImage) {
  XNTest::MemoryDeviceScope scope;
  Image image = XNTest::ImageOf(XNTest::Pattern(40, 30, true), IMAGE_R8G8B8A8);
  for (Flt compression : {-1.0f, 0.6f})
    XNTest::ExpectCutsFail(TifBytes(image, compression), [](Image &i, File &f) { return i.ImportTIF(f); });
  // Uncompressed strips the File cannot hold.
  std::vector<Byte> plain = TifBytes(image, -1), cut(plain.begin(), plain.begin() + 8);
  Image back;
  EXPECT_FALSE(TifRead(back, cut));
  EXPECT_EQ(back.type(), IMAGE_NONE);
}

TEST(ImageTIF, FailedWriteLeavesNoFile) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  Image image = XNTest::ImageOf(XNTest::Pattern(200, 200, true), IMAGE_R8G8B8A8);
  XNTest::CountingCalls calls;
  // Writes are capped at 1024 bytes and the second one fails. The uncompressed picture takes 200 *
  // 200 * 4 = 160000 bytes, so the export must get that far, which the count of writes confirms.
  calls.fail_write = 1;
  calls.write_cap = 1024;
  {
    XNTest::UsingCalls use(calls);
    EXPECT_FALSE(image.ExportTIF(XNTest::Name(folder / "picture.tif"), -1));
  }
  EXPECT_GT(calls.writes, 1);
  // The first write succeeded, so a partial file had existed and the failed export has to remove
  // it.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
  // The failing calls ended with the block above; the same image and path must now work.
  ASSERT_TRUE(image.Export(XNTest::Name(folder / "picture.tif")));
  Image back;
  ASSERT_TRUE(back.ImportTry(XNTest::Name(folder / "picture.tif")));
  EXPECT_EQ(XNTest::PixelsOf(back).px, XNTest::PixelsOf(image).px);
}

TEST(ImageTIF, ExchangesPicturesWithImageMagick) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  struct Case {
    const char *options;
    bool alpha;
    Int type;      // what the engine makes of the file
    double psnr;   // the least PSNR against ImageMagick's own reading (1000: the same pixels)
  };
  const Case cases[] = {
      {"-compress None", false, IMAGE_R8G8B8, 1000},
      {"-compress LZW", true, IMAGE_R8G8B8A8, 1000},
      {"-compress Zip", false, IMAGE_R8G8B8, 1000},
      {"-compress LZW -define tiff:tile-geometry=16x16", false, IMAGE_R8G8B8, 1000},
      {"-compress None -define tiff:tile-geometry=16x16", false, IMAGE_R8G8B8, 1000},
      {"-depth 16 -compress Zip", false, IMAGE_R8G8B8, 1000},
      {"-colorspace Gray -depth 16", false, IMAGE_I16, 45},  // rounding to 8 bits differs
      {"-colors 16 -type Palette", false, IMAGE_R8G8B8A8, 45},  // so does that of 16-bit palettes
      {"-monochrome", false, IMAGE_L8, 1000},
      {"-colorspace CMYK", false, IMAGE_R8G8B8A8, 45},
      {"-compress JPEG -quality 90", false, IMAGE_R8G8B8, 30},
  };
  for (const Case &c : cases) {
    XNTest::WritePam(folder / "in.pam", XNTest::Pattern(64, 48, c.alpha));
    // The space that separates the arguments sits inside the name literal, because / binds tighter
    // than + and yields the whole path first.
    ASSERT_TRUE(XNTest::Convert(folder / "in.pam " + c.options + " " + folder / "theirs.tif"));
    // The reference is ImageMagick's reading of the same TIFF, not the source pattern, so what
    // JPEG, palette or grey conversion lost on writing does not count against the engine.
    ASSERT_TRUE(XNTest::Convert(folder / "theirs.tif -colorspace sRGB -depth 8 " + folder / "theirs.pam"));
    RgbaGrid expected = XNTest::ReadPam(folder / "theirs.pam");
    Image theirs;
    ASSERT_TRUE(theirs.ImportTIF(XNTest::Name(folder / "theirs.tif"))) << c.options;
    EXPECT_EQ(theirs.type(), c.type) << c.options;
    RgbaGrid read = XNTest::PixelsOf(theirs);
    if (c.psnr >= 1000)
      EXPECT_EQ(read.px, expected.px) << c.options;
    else
      EXPECT_GT(XNTest::Psnr(read, expected), c.psnr) << c.options;
  }
  // The other direction: ImageMagick has to read the engine's files, alpha included, without a
  // single differing pixel.
  RgbaGrid pattern = XNTest::Pattern(64, 48, true);
  for (Flt compression : {-1.0f, 0.6f}) {
    ASSERT_TRUE(XNTest::ImageOf(pattern, IMAGE_R8G8B8A8).ExportTIF(XNTest::Name(folder / "ours.tif"), compression));
    ASSERT_TRUE(XNTest::Convert(folder / "ours.tif " + folder / "ours.pam"));
    EXPECT_EQ(XNTest::ReadPam(folder / "ours.pam").px, pattern.px) << compression;
  }
}
}  // namespace
