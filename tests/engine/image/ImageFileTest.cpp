/*
 * Checks how an Image is written to and read from the engine's own file format. Saved and
 * LoadBytes move a picture through memory, while OldFile builds files by hand for a chosen
 * version, so that old layouts and damaged headers go through the same load. FileRowsOf reads a
 * locked level back without row padding, which makes it comparable with the file body. Later tests
 * cover header-only reads, device size limits, saving by path and the exit message. The test that
 * changes limits and hooks in the shared D puts them back at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "application/Application.h"
#include "services/Language.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/SameSize.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "image/Image.h"
#include "image/ImageHeader.h"
#include "image/ImagePtr.h"
#include "support/ExactText.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// Saves into a File opened in memory and copies its bytes out before the File is destroyed.
Bytes Saved(const Image &image) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.save(f));
  return Bytes(f.memData(), f.memData() + f.size());
}

// Lowest byte first: 300 becomes 44, 1, 0, 0. The cast to UInt keeps the shift of a negative value
// well defined, so -4 gives 252, 255, 255, 255.
void PutI32(Bytes &b, Int v) {
  for (Int i = 0; i < 4; i++) b.push_back(Byte(UInt(v) >> (8 * i)));
}

// A file of an older version as the engine once wrote it: the magic, the version byte and the
// header fields of that version, then the body.
struct OldHeader {
  // d is not written for version 0, whose header has no depth.
  Int version, w, h, d;
  Byte type, mode, mips;
};
// Three layouts come out of this: 20 bytes before the body from version 3 on, 22 for versions 1
// and 2, and 18 for version 0, which lacks the depth and swaps mode and mips. Versions 4 and 5
// take the first layout, so the tests also use it for the version that save writes and for an
// unknown one.
Bytes OldFile(const OldHeader &o, const Bytes &body) {
  Bytes b = {'G', 'F', 'X', 0, Byte(o.version)};
  if (o.version >= 3) {
    PutI32(b, o.w), PutI32(b, o.h), PutI32(b, o.d);
    b.insert(b.end(), {o.type, o.mode, o.mips});
  } else {
    b.push_back(0xEE);
    PutI32(b, o.w), PutI32(b, o.h);
    if (o.version) PutI32(b, o.d);
    b.push_back(0xEE);
    b.push_back(o.type);
    if (o.version) b.insert(b.end(), {o.mode, o.mips});
    else b.insert(b.end(), {o.mips, o.mode});
  }
  return XNTest::Join(b, body);
}

Bool LoadBytes(Image &image, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.load(f);
}

// Level l, face of image, its locked bytes row by row.
Bytes FileRowsOf(const Image &image, Int l, Int face = 0) {
  Bytes out;
  EXPECT_TRUE(image.lockRead(l, face));
  // For block formats these are rows of blocks: BC1 at 6 x 6 has 2 rows of 2 blocks, 16 bytes a
  // row, 32 in total.
  Int rows = ImageRowsOfMip(image.size().x, image.size().y, l, image.hwType());
  Long row = ImagePitch(image.size().x, image.size().y, l, image.hwType());
  for (Int z = 0; z < image.lockedSize().z; z++)
    for (Int y = 0; y < rows; y++) {
      // Steps use the locked pitches, which may include padding, while row is the tight length
      // that the file stores. The Long casts widen the products before they are added to the
      // pointer.
      const Byte *p = image.data() + Long(z) * image.pitch2() + Long(y) * image.pitch();
      out.insert(out.end(), p, p + row);
    }
  image.unlockRead();
  return out;
}

// Fills every level and face with bytes that differ between levels and faces.
void MarkLevels(Image &image) {
  // The value wraps at a byte; level 1, face 2, row 0, column 0 gives 64. Whole pitches are
  // written, padding included.
  for (Int l = 0; l < image.mipMaps(); l++)
    for (Int face = 0; face < ImageModeFaces(image.mode()); face++) {
      ASSERT_TRUE(image.lock(LOCK_WRITE, l, face));
      Int rows = ImageRowsOfMip(image.size().x, image.size().y, l, image.hwType());
      for (Int z = 0; z < image.lockedSize().z; z++)
        for (Int y = 0; y < rows; y++)
          for (UInt x = 0; x < image.pitch(); x++) image.data()[z * image.pitch2() + y * image.pitch() + x] = Byte(l * 50 + face * 7 + y * 3 + x);
      image.unlock();
    }
}

TEST(ImageFile, SoftwarePictureBytesAndRoundTrip) {
  Image image;
  ASSERT_TRUE(image.createTry(5, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 5; x++) image.setColor(x, y, Color(Byte(x * 40), Byte(y * 70), Byte(x + y), Byte(200 + x)));
  Bytes bytes = Saved(image);
  // Four magic bytes, the version, 12 bytes of sizes with three for type, mode and level count,
  // then 5 * 3 pixels of 4 bytes.
  ASSERT_EQ(bytes.size(), 4u + 1 + 15 + 60);
  Bytes head = {'G', 'F', 'X', 0, 4, 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1};
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 20), head);
  EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.end()), FileRowsOf(image, 0));

  Image back;
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_TRUE(XNTest::SameSize(back.size(), 5, 3, 1));
  EXPECT_EQ(back.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(back.mode(), IMAGE_MODE_MEMORY);
  EXPECT_EQ(FileRowsOf(back, 0), FileRowsOf(image, 0));

  // An empty Image saves a header of zeros and loads back empty.
  Image empty;
  // back still holds the picture, so this also shows that loading the file of an empty Image
  // clears it.
  ASSERT_TRUE(LoadBytes(back, Saved(empty)));
  EXPECT_EQ(back.type(), IMAGE_NONE);
}

TEST(ImageFile, TexturesStoreLevelsAndFacesInOrder) {
  XNTest::MemoryDeviceScope scope;
  // BC1 6 x 6 with 3 levels: 2 x 2 blocks, then one block for 3 x 3 and one for 1 x 1.
  Image bc1;
  ASSERT_TRUE(bc1.createTry(6, 6, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE, 3, false));
  MarkLevels(bc1);
  Bytes bytes = Saved(bc1);
  ASSERT_EQ(bytes.size(), 20u + 32 + 8 + 8);
  EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 52), FileRowsOf(bc1, 0));
  EXPECT_EQ(Bytes(bytes.begin() + 52, bytes.begin() + 60), FileRowsOf(bc1, 1));
  EXPECT_EQ(Bytes(bytes.begin() + 60, bytes.end()), FileRowsOf(bc1, 2));
  Image back;
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_EQ(back.mipMaps(), 3);
  for (Int l = 0; l < 3; l++) EXPECT_EQ(FileRowsOf(back, l), FileRowsOf(bc1, l));

  // A cube: per level the faces 0 to 5.
  Image cube;
  ASSERT_TRUE(cube.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE, 2, false));
  MarkLevels(cube);
  bytes = Saved(cube);
  Bytes body;
  for (Int l = 0; l < 2; l++)
    for (Int face = 0; face < 6; face++) body = XNTest::Join(body, FileRowsOf(cube, l, face));
  // Level 0 takes 4 * 4 * 4 = 64 bytes a face and level 1 takes 2 * 2 * 4 = 16, times six faces.
  ASSERT_EQ(bytes.size(), 20u + (64 + 16) * 6);
  EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.end()), body);
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_EQ(back.mode(), IMAGE_MODE_CUBE);
  for (Int face = 0; face < 6; face++) EXPECT_EQ(FileRowsOf(back, 1, face), FileRowsOf(cube, 1, face));

  // A volume: every slice of each level.
  Image volume;
  // A level count of 0 asks for the full chain: 4 x 2 x 4 = 32 bytes, 2 x 1 x 2 = 4, then 1.
  ASSERT_TRUE(volume.createTry(4, 2, 4, IMAGE_L8, IMAGE_MODE_VOLUME, 0, false));
  MarkLevels(volume);
  bytes = Saved(volume);
  EXPECT_EQ(bytes.size(), 20u + 32 + 4 + 1);
  ASSERT_TRUE(LoadBytes(back, bytes));
  for (Int l = 0; l < 3; l++) EXPECT_EQ(FileRowsOf(back, l), FileRowsOf(volume, l));
}

TEST(ImageFile, OlderVersionsLoad) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  // Version 3 renumbers: its type 9 is BC2.
  ASSERT_TRUE(LoadBytes(image, OldFile({3, 4, 4, 1, 9, IMAGE_MODE_TEXTURE, 1}, XNTest::Pattern(16))));
  EXPECT_EQ(image.type(), IMAGE_BC2);
  EXPECT_EQ(FileRowsOf(image, 0), XNTest::Pattern(16));

  // Version 0: mip count before mode, mode 1 is software, type 9 is L8.
  ASSERT_TRUE(LoadBytes(image, OldFile({0, 4, 2, 0, 9, 1, 1}, XNTest::Pattern(8))));
  EXPECT_EQ(image.type(), IMAGE_L8);
  EXPECT_EQ(image.mode(), IMAGE_MODE_MEMORY);
  // The file holds no depth; the load fills in 1.
  EXPECT_TRUE(XNTest::SameSize(image.size(), 4, 2, 1));
  EXPECT_EQ(FileRowsOf(image, 0), XNTest::Pattern(8));

  // Version 1: software R8G8B8 stored blue first.
  ASSERT_TRUE(LoadBytes(image, OldFile({1, 2, 1, 1, 3, IMAGE_MODE_MEMORY, 1}, {1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(FileRowsOf(image, 0), Bytes({3, 2, 1, 6, 5, 4}));

  // Version 1 block rows (4 x bitPP x width / 8 bytes) and a cube of depth 6; type 13 is BC2.
  Bytes faces;
  // An 8 x 8 BC2 face has 2 x 2 blocks of 16 bytes, 64 in total. The depth of 6 counts the faces,
  // so the loaded image has depth 1.
  for (Int face = 0; face < 6; face++) faces = XNTest::Join(faces, XNTest::Pattern(64, Byte(face)));
  ASSERT_TRUE(LoadBytes(image, OldFile({1, 8, 8, 6, 13, IMAGE_MODE_CUBE, 1}, faces)));
  EXPECT_EQ(image.mode(), IMAGE_MODE_CUBE);
  EXPECT_TRUE(XNTest::SameSize(image.size(), 8, 8, 1));
  EXPECT_EQ(FileRowsOf(image, 0, 5), XNTest::Pattern(64, 5));

  // Version 2: type 2 is B8G8R8A8, two levels of tight rows.
  ASSERT_TRUE(LoadBytes(image, OldFile({2, 2, 2, 1, 2, IMAGE_MODE_TEXTURE, 2}, XNTest::Pattern(20))));
  EXPECT_EQ(image.type(), IMAGE_B8G8R8A8);
  Bytes chain = XNTest::Pattern(20);
  EXPECT_EQ(FileRowsOf(image, 1), Bytes(chain.begin() + 16, chain.end()));

  // Version 2 with type byte 6 (a palette of 1024 bytes follows) has no current type; version
  // 5 is unknown.
  EXPECT_FALSE(LoadBytes(image, OldFile({2, 4, 4, 1, 6, IMAGE_MODE_MEMORY, 1}, Bytes(1024 + 16))));
  EXPECT_EQ(image.type(), IMAGE_NONE);
  EXPECT_FALSE(LoadBytes(image, OldFile({5, 4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1}, Bytes(16))));
}

// Headers that describe no picture, or promise more body than there is, are refused before
// anything is made; a short body fails too. The Image is left empty every time.
TEST(ImageFile, DamagedFilesAreRefused) {
  XNTest::MemoryDeviceScope scope;
  struct Case {
    const char *what;
    OldHeader header;
    size_t body;
  };
  // Several cases sit right at a limit: a 4 x 4 chain has 3 levels, so 4 is one too many, and a 4
  // x 4 L8 body needs 16 bytes, so 15 is one short. At 16384 x 16384 with 16 bytes a pixel the
  // body would be 2^32 bytes, which a 32-bit count would wrap to 0.
  const Case cases[] = {
      {"negative width", {4, -4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1}, 16},
      {"huge width", {4, 1 << 30, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1}, 16},
      {"no type", {4, 4, 4, 1, 0, IMAGE_MODE_MEMORY, 1}, 16},
      {"type 31", {4, 4, 4, 1, 31, IMAGE_MODE_MEMORY, 1}, 16},
      {"type past the table", {4, 4, 4, 1, 200, IMAGE_MODE_MEMORY, 1}, 16},
      {"render target mode", {4, 4, 4, 1, IMAGE_L8, IMAGE_RT, 1}, 16},
      {"no levels", {4, 4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, 0}, 16},
      {"more levels than a chain", {4, 4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, 4}, 64},
      {"body beyond the file", {4, 16384, 16384, 1, IMAGE_F32_4, IMAGE_MODE_MEMORY, 1}, 16},
      {"truncated body", {4, 4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1}, 15},
      {"truncated version 1 header", {1, 4, 4, 1, 9, IMAGE_MODE_MEMORY, 1}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    // The Image starts with pixels, so the checks below show that a refused load also drops the
    // old picture.
    ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
    Bytes bytes = OldFile(c.header, Bytes(c.body, 9));
    // Cuts the 22-byte header to 19, which removes type, mode and level count.
    if (!c.body && c.header.version == 1) bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(LoadBytes(image, bytes));
    EXPECT_EQ(image.type(), IMAGE_NONE);
    EXPECT_EQ(image.data(), nullptr);
  }
}

TEST(ImageFile, HeaderOnlyReadsKeepThePosition) {
  // Three leading bytes put the header at position 3, so a read that rewound to 0 instead of its
  // starting point would be noticed.
  Bytes bytes = XNTest::Join({1, 2, 3}, OldFile({3, 8, 4, 1, 9, IMAGE_MODE_TEXTURE, 2}, Bytes(20)));
  File f(bytes.data(), Int(bytes.size()));
  f.pos(3);
  ImageHeader header;
  ASSERT_TRUE(ImageLoadHeader(f, header));
  EXPECT_EQ(f.pos(), 3);
  EXPECT_EQ(header.width, 8);
  EXPECT_EQ(header.height, 4);
  EXPECT_EQ(header.depth, 1);
  EXPECT_EQ(header.mipMaps, 2);
  EXPECT_EQ(header.type, IMAGE_BC2);
  EXPECT_EQ(header.mode, IMAGE_MODE_TEXTURE);

  // f reads the vector in place, so changing the byte here changes the file.
  bytes[3] = 'X';  // another magic
  f.pos(3);
  EXPECT_FALSE(ImageLoadHeader(f, header));
  EXPECT_EQ(f.pos(), 3);
  // A refused header is zeroed, so no value of the earlier successful read remains.
  EXPECT_EQ(header.width, 0);
  EXPECT_EQ(header.type, 0);

  Bytes cut = OldFile({4, 8, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1}, {});
  cut.resize(cut.size() - 2);
  File short_file(cut.data(), Int(cut.size()));
  EXPECT_FALSE(ImageLoadHeader(short_file, header));
  EXPECT_EQ(short_file.pos(), 0);

  XNTest::TempFolder dir;
  EXPECT_FALSE(ImageLoadHeader(XNTest::Name(dir / "missing.gfx"), header));
  Str path = dir.file("a.gfx", OldFile({4, 3, 3, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1}, Bytes(9)));
  ASSERT_TRUE(ImageLoadHeader(path, header));
  EXPECT_EQ(header.width, 3);
}

// A file level: every byte the level's number (the largest level 0 in its top-left byte).
Bytes LevelChainFile(Int side, Int mips) {
  Bytes bytes = OldFile({4, side, side, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, Byte(mips)}, {});
  for (Int l = 0; l < mips; l++) bytes.insert(bytes.end(), size_t(std::max(1, side >> l)) * std::max(1, side >> l), Byte(100 + l));
  return bytes;
}

TEST(ImageFile, LevelsTooLargeForTheDeviceAreLeftOut) {
  XNTest::MemoryDeviceScope scope;
  Int max_size = D.maxTexSize;
  D.maxTexSize = 2048;
  Image image;
  // Sides 4096 down to 1 make 13 levels. The first exceeds the limit of 2048, so 12 remain and
  // image level l is file level l + 1, whose bytes are 101 + l.
  ASSERT_TRUE(LoadBytes(image, LevelChainFile(4096, 13)));
  EXPECT_TRUE(XNTest::SameSize(image.size(), 2048, 2048, 1));
  EXPECT_EQ(image.mipMaps(), 12);
  for (Int l : {0, 5, 11}) {
    ASSERT_TRUE(image.lockRead(l));
    EXPECT_EQ(image.data()[0], 101 + l);
    image.unlockRead();
  }
  // A single level is read and resized.
  D.maxTexSize = 256;
  // With one level there is no smaller one to fall back on, so 512 is resampled to 256. The file's
  // pixels are all 100, and resampling a constant keeps it.
  ASSERT_TRUE(LoadBytes(image, LevelChainFile(512, 1)));
  EXPECT_TRUE(XNTest::SameSize(image.size(), 256, 256, 1));
  EXPECT_EQ(image.mipMaps(), 1);
  ASSERT_TRUE(image.lockRead());
  EXPECT_EQ(image.color(200, 70).r, 100);
  image.unlockRead();
  D.maxTexSize = max_size;

  // The shrink hook drops the levels it asks for.
  D.imageLoadShrink = [](const ImageHeader &header) { return header.width >= 64 ? 2 : 0; };
  ASSERT_TRUE(LoadBytes(image, LevelChainFile(64, 7)));
  EXPECT_TRUE(XNTest::SameSize(image.size(), 16, 16, 1));
  // Two of the seven levels are dropped, so the side goes from 64 to 16 and image level 4 is file
  // level 6, filled with 106.
  EXPECT_EQ(image.mipMaps(), 5);
  EXPECT_EQ(FileRowsOf(image, 4), Bytes({106}));
  D.imageLoadShrink = nullptr;
}

TEST(ImageFile, PathSavesReplaceOnlyOnSuccess) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  Image image;
  ASSERT_TRUE(image.createTry(3, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  for (Int x = 0; x < 3; x++) image.setColor(x, 1, Color(Byte(x * 9), 0, 0, 255));
  Str path = XNTest::Name(dir / "a.gfx");
  ASSERT_TRUE(image.save(path));
  // Saving by path must give the same bytes as saving to memory, and leave no @new sibling behind.
  EXPECT_EQ(XNTest::ReadBytes(dir / "a.gfx"), Saved(image));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.gfx@new"));

  // A render target is not stored: the failed save leaves the previous file and no sibling.
  Image target;
  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_B8G8R8A8, IMAGE_RT, 1));
  EXPECT_FALSE(target.save(path));
  EXPECT_EQ(XNTest::ReadBytes(dir / "a.gfx"), Saved(image));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.gfx@new"));

  Image back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.color(2, 1).r, 18);
  EXPECT_FALSE(back.load(XNTest::Name(dir / "missing.gfx")));
  EXPECT_EQ(back.type(), IMAGE_NONE);

  // The image cache loads its elements from such files.
  {
    ImagePtr cached;
    cached.get(static_cast<CChar *>(path));
    ASSERT_NE(cached.get(), nullptr);
    EXPECT_TRUE(XNTest::SameSize(cached->size(), 3, 2, 1));
    EXPECT_EQ(cached->color(1, 1).r, 9);
  }
}

TEST(ImageFileDeathTest, LoadOrExitStopsInEnglishAndPolish) {
  // EXPECT_EXIT runs its statement in a child process, so neither the exit nor the change of
  // App.language reaches the other tests. Both cases expect exit code 255, each with the message
  // in its own language.
  const std::string reasons = "\", possible reasons:\n-Video card doesn't support required format\n-File not found\n-Out of memory\n-Engine not yet initialized";
  EXPECT_EXIT(Image().loadOrExit(Str("/nonexistent/x.gfx")), testing::ExitedWithCode(255),
              XNTest::ExactLine("Can't load Image \"/nonexistent/x.gfx" + reasons));
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        Image().loadOrExit(Str("/nonexistent/x.gfx"));
      },
      testing::ExitedWithCode(255),
      XNTest::ExactLine("Nie można wczytać obrazu \"/nonexistent/x.gfx\", możliwe przyczyny:\n-Karta graficzna nie obsługuje wymaganego formatu\n-Nie "
                        "znaleziono pliku\n-Brak pamięci\n-Silnik nie został jeszcze zainicjowany"));
}
}  // namespace
