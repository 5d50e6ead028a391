/*
 * Tests JPEG export and import, with plain libjpeg as the independent judge. Solid makes a picture
 * and ExportedJpg turns it into bytes, which go either to ReadHeader, to be compared with the
 * tables of QualityTable, or through ImportedJpg back into an Image. The later tests feed in
 * foreign, cut or altered streams, and check where the File stands after an import.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/PlainJpegIO.h"
#include "file/File.h"
#include "image/Image.h"

using namespace XN;

namespace {
std::vector<Byte> ExportedJpg(const Image &image, Flt quality, Int sub_sample) {
  File f;
  f.writeMem();
  // EXPECT_TRUE is used because gtest's ASSERT macros need a function that returns void; a failure
  // is recorded and the function carries on.
  EXPECT_TRUE(image.ExportJPG(f, quality, sub_sample));
  return XNTest::Contents(f);
}

Image Solid(Int type, Color c, Int size = 32) {
  Image image;
  EXPECT_TRUE(image.createTry(size, size, 1, type, IMAGE_MODE_MEMORY, 1));
  for (Int y = 0; y < size; y++)
    for (Int x = 0; x < size; x++) image.setColor(x, y, c);
  return image;
}

// mgr has to stay the first member: libjpeg holds only a pointer to it, and PlainErrorExit casts
// that pointer back to PlainError to reach jump.
struct PlainError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
// libjpeg does not expect error_exit to return, and its default version ends the process. The jump
// lands in the setjmp of ReadHeader, which must still be running.
void PlainErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<PlainError *>(info->err)->jump, 1); }

// What plain libjpeg reads from a file's header: the first quantisation table, the sampling
// factors of component 0 and the component count.
struct JpgHeader {
  std::vector<UINT16> quant;
  Int h = 0, v = 0, components = 0;
};
JpgHeader ReadHeader(const std::vector<Byte> &bytes) {
  JpgHeader out;
  jpeg_decompress_struct info;
  PlainError error;
  info.err = jpeg_std_error(&error.mgr);
  // jpeg_std_error fills in all handlers, so the replacement has to come after it.
  error.mgr.error_exit = PlainErrorExit;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    // The empty header has no table and 0 components, so the comparisons in the tests fail instead
    // of reading stale values.
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), (unsigned long)bytes.size());
  jpeg_read_header(&info, TRUE);
  // The DCTSIZE2 = 64 entries are copied out because the table belongs to info and goes with
  // jpeg_destroy_decompress.
  out.quant.assign(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
  out.h = info.comp_info[0].h_samp_factor;
  out.v = info.comp_info[0].v_samp_factor;
  out.components = info.num_components;
  jpeg_destroy_decompress(&info);
  return out;
}

// The first quantisation table that jpeg_set_quality(q) makes.
std::vector<UINT16> QualityTable(Int q) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  // jpeg_set_defaults picks the JPEG colour space from in_color_space, so that has to be set
  // first.
  info.in_color_space = JCS_RGB;
  info.input_components = 3;
  jpeg_set_defaults(&info);
  // This follows jpeg_set_defaults, which installs tables of its own. TRUE caps the entries at
  // 255: at quality 1 the standard entry 16 is scaled by 50 to 800 and stored as 255.
  jpeg_set_quality(&info, q, TRUE);
  std::vector<UINT16> table(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
  jpeg_destroy_compress(&info);
  return table;
}

// A 16 x 16 CMYK JPEG by plain libjpeg.
std::vector<Byte> PlainCmyk() {
  // One row is 16 pixels of 4 components, 64 bytes.
  const std::vector<Byte> row(64, 100);
  return XNTest::PlainJpegEncode({16, 16, 4, JCS_CMYK, row.data(), 0});
}

Bool ImportedJpg(Image &image, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportJPG(f);
}
}  // namespace

TEST(ImageJPG, QualityAndSampling) {
  XNTest::MemoryDeviceScope scope;
  Image color = Solid(IMAGE_R8G8B8, Color(200, 30, 40, 255));
  struct Case {
    Flt quality;
    Int q;
  };
  // Quality runs from 0 to 1 and becomes a percentage held within 1 to 100: 0.5 gives 50, 0.004
  // would be 0.4 and gives 1, 1.5 would be 150 and gives 100. A negative quality selects 80.
  for (Case c : {Case{-1, 80}, Case{0, 1}, Case{0.004f, 1}, Case{1.5f, 100}, Case{0.5f, 50}}) {
    SCOPED_TRACE(c.quality);
    EXPECT_EQ(ReadHeader(ExportedJpg(color, c.quality, -1)).quant, QualityTable(c.q));
  }
  struct Sampling {
    Int sub_sample, h, v;
  };
  // Component 0 is the brightness, so larger factors for it mean coarser colour: 0 keeps full
  // colour, 1 halves it across, 2 halves it both ways, and -1 acts like 2.
  for (Sampling s : {Sampling{0, 1, 1}, Sampling{1, 2, 1}, Sampling{-1, 2, 2}, Sampling{2, 2, 2}}) {
    JpgHeader h = ReadHeader(ExportedJpg(color, -1, s.sub_sample));
    EXPECT_EQ(h.h, s.h) << s.sub_sample;
    EXPECT_EQ(h.v, s.v) << s.sub_sample;
    EXPECT_EQ(h.components, 3);
  }
  // A single-channel image is written with one component, and the -1 that gives 2 x 2 for colour
  // then leaves the factor at 1.
  JpgHeader grey = ReadHeader(ExportedJpg(Solid(IMAGE_L8, Color(90, 90, 90, 255)), -1, -1));
  EXPECT_EQ(grey.components, 1);
  EXPECT_EQ(grey.h, 1);
}

TEST(ImageJPG, RoundTripsByType) {
  XNTest::MemoryDeviceScope scope;
  struct Case {
    Int type, imported;
  };
  for (Case c : {Case{IMAGE_B8G8R8A8, IMAGE_R8G8B8}, Case{IMAGE_R8G8B8A8, IMAGE_R8G8B8}, Case{IMAGE_B8G8R8, IMAGE_R8G8B8},
                 Case{IMAGE_F32, IMAGE_R8G8B8}, Case{IMAGE_L8, IMAGE_L8}, Case{IMAGE_I16, IMAGE_L8}}) {
    SCOPED_TRACE(c.type);
    Image back;
    // Quality 1 without subsampling keeps the loss small enough for the margin of 3.
    ASSERT_TRUE(ImportedJpg(back, ExportedJpg(Solid(c.type, Color(200, 30, 40, 7)), 1, 0)));
    EXPECT_EQ(back.type(), c.imported);
    EXPECT_EQ(back.size().x, 32);
    Color got = back.color(5, 9);
    // One-channel sources cannot hold the full colour, so the source's own reading is the
    // reference. For the others the colour itself is, with alpha 255 since JPEG stores none; the
    // alpha is not compared.
    Color want = c.imported == IMAGE_L8 || c.type == IMAGE_F32 ? Solid(c.type, Color(200, 30, 40, 7)).color(5, 9) : Color(200, 30, 40, 255);
    EXPECT_NEAR(got.r, want.r, 3);
    EXPECT_NEAR(got.g, want.g, 3);
    EXPECT_NEAR(got.b, want.b, 3);
  }
}

TEST(ImageJPG, BadAndCutStreams) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  // Gives the image contents again before each import, so that IMAGE_NONE afterwards shows that
  // the failure cleared it.
  auto reset = [&] { ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1)); };
  reset();
  EXPECT_FALSE(ImportedJpg(image, {}));
  EXPECT_EQ(image.type(), IMAGE_NONE);
  reset();
  // This stream is a valid JPEG; it is refused for its CMYK colours.
  EXPECT_FALSE(ImportedJpg(image, PlainCmyk()));
  EXPECT_EQ(image.type(), IMAGE_NONE);
  reset();
  EXPECT_FALSE(ImportedJpg(image, std::vector<Byte>(100, 0x42)));
  EXPECT_EQ(image.type(), IMAGE_NONE);

  Image noise = Solid(IMAGE_R8G8B8, Color(10, 200, 30, 255), 64);
  for (Int y = 0; y < 64; y++)
    for (Int x = 0; x < 64; x++) noise.setColor(x, y, Color(Byte(x * 37 ^ y * 91), Byte(x * y), Byte(x + y * 7), 255));
  std::vector<Byte> good = ExportedJpg(noise, 1, 0);  // mostly picture data, little header
  // Two thirds of the way in lies the picture data, behind the header. Such a file still counts as
  // imported and has its full height of 64.
  std::vector<Byte> cut(good.begin(), good.begin() + Long(good.size()) * 2 / 3);
  EXPECT_TRUE(ImportedJpg(image, cut));
  EXPECT_EQ(image.size().y, 64);

  // A width beyond the readers' limit in the frame header is refused.
  std::vector<Byte> wide = good;
  // The search starts behind the two-byte start marker and looks for FF C0, the baseline frame
  // header. After the marker come two bytes of length, one of precision and two of height, so the
  // width starts at i + 7.
  for (size_t i = 2; i + 9 < wide.size(); i++)
    if (wide[i] == 0xFF && wide[i + 1] == 0xC0) {
      // The width 64 is 0x0040, so changing its high byte gives 0x5040, which is 20544.
      wide[i + 7] = 0x50;  // width 0x50xx: above 16384
      break;
    }
  EXPECT_FALSE(ImportedJpg(image, wide));
  EXPECT_EQ(image.type(), IMAGE_NONE);
}

TEST(ImageJPG, FileStandsBehindTheJpeg) {
  XNTest::MemoryDeviceScope scope;
  std::vector<Byte> jpg = ExportedJpg(Solid(IMAGE_R8G8B8, Color(1, 2, 3, 255), 128), -1, -1);
  std::vector<Byte> bytes(5, 0xAB);
  bytes.insert(bytes.end(), jpg.begin(), jpg.end());
  // The tail gives a reader that fetches whole blocks enough bytes to run past the JPEG.
  bytes.resize(bytes.size() + 10000, 0x11);
  File f(bytes.data(), Int(bytes.size()));
  f.pos(5);
  Image image;
  ASSERT_TRUE(image.ImportJPG(f));
  // The position may lie anywhere from the start of the JPEG to its end, but not in the tail,
  // where the caller's next data would begin.
  EXPECT_GE(f.pos(), 5);
  EXPECT_LE(f.pos(), Long(5 + jpg.size()));
}
