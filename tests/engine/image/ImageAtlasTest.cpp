/*
 * Builds atlases from small software pictures whose colours encode their own coordinates, so a
 * pixel read back from a page tells which source pixel was copied there. BoxPicture and
 * AtlasSources supply the input, PartPixel maps a part's uv back to page pixels, and
 * ExpectSameAtlas compares two atlases field by field and pixel by pixel. For the file format,
 * AtlasFileBytes lays out the expected bytes by hand, so an error that save and load share still
 * shows. Tests that create pages keep a MemoryDeviceScope alive for their whole body, while the
 * look-up and exit tests work on bare parts.
 */
#include "image/ImageAtlas.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cache/GlobalCaches.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "file/File.h"
#include "file/FileCalls.h"
#include "math/ColorConstants.h"
#include "math/Random.h"
#include "memory/Memc.h"
#include "memory/Mems.h"
#include "math/Rounding.h"
#include "support/ExactText.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::SameColor;
using XNTest::Chars;

namespace {
// A software picture of w x h, transparent but for the opaque box [x0, x1] x [y0, y1] whose
// pixels are (x, y, 99, 255).
Image BoxPicture(Int w, Int h, Int x0, Int y0, Int x1, Int y1) {
  Image image(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, x >= x0 && x <= x1 && y >= y0 && y <= y1 ? Color(Byte(x), Byte(y), 99, 255) : TRANSPARENT);
  return image;
}

// The atlas pixel that holds pixel (x, y) of a part's trimmed rectangle.
Color PartPixel(const ImageAtlas &atlas, const ImageAtlas::Part &part, Int x, Int y) {
  // The part must have a page: the index 255 of a part without a picture would reach past the
  // images. Turned parts are not handled either, because x and y are added to the corner as they
  // are.
  const Image &image = atlas.images[part.image_index];
  // The uv values are fractions of the page size, so the product can land just beside a whole
  // number; truncating could then pick the neighbouring pixel.
  Int px = RoundInt(part.uv.min.x * image.size().x), py = RoundInt(part.uv.min.y * image.size().y);
  if (!image.lockRead()) return TRANSPARENT;
  Color c = image.color(px + x, py + y);
  image.unlockRead();
  return c;
}

// Three sources: a 10 x 6 picture opaque in columns 2-7 and rows 1-4, a fully transparent one
// and none.
struct AtlasSources {
  // The second box runs from 9 back to 0, so no pixel passes x >= 9 && x <= 0 and the 3 x 3
  // picture stays transparent throughout.
  Image box = BoxPicture(10, 6, 2, 1, 7, 4), clear = BoxPicture(3, 3, 9, 9, 0, 0);
  Memc<ImageAtlas::Source> list;
  AtlasSources() {
    // The list keeps addresses of this object's own pictures, so the object has to stay alive and
    // in place while the list is in use.
    list.New() = ImageAtlas::Source{&box, u"Icons/Box"};
    list.New() = ImageAtlas::Source{&clear, u"Icons/Clear"};
    list.New() = ImageAtlas::Source{nullptr, u"None"};
  }
};

// The counts are fatal checks because the loops index both atlases with one counter. A fatal
// failure leaves only this helper, and the calling test goes on.
void ExpectSameAtlas(const ImageAtlas &a, const ImageAtlas &b) {
  ASSERT_EQ(a.parts.elms(), b.parts.elms());
  for (Int i = 0; i < a.parts.elms(); i++) {
    const ImageAtlas::Part &p = a.parts[i], &q = b.parts[i];
    EXPECT_EQ(p.image_index, q.image_index);
    EXPECT_EQ(p.rotated, q.rotated);
    // Comparing bytes is stricter than ==: even 0 and -0 count as different, so the floats must
    // survive a save and load bit for bit.
    EXPECT_EQ(std::memcmp(&p.uv, &q.uv, sizeof(Rect)), 0);
    EXPECT_EQ(std::memcmp(&p.offset, &q.offset, sizeof(Vec2)), 0);
    EXPECT_TRUE(p.full_size.x == q.full_size.x && p.full_size.y == q.full_size.y);
    EXPECT_TRUE(p.trimmed_size.x == q.trimmed_size.x && p.trimmed_size.y == q.trimmed_size.y);
    EXPECT_TRUE(p.trim_pos.x == q.trim_pos.x && p.trim_pos.y == q.trim_pos.y);
    EXPECT_EQ(Chars(p.name), Chars(q.name));
  }
  ASSERT_EQ(a.images.elms(), b.images.elms());
  for (Int i = 0; i < a.images.elms(); i++) {
    const Image &x = a.images[i], &y = b.images[i];
    ASSERT_EQ(x.hwType(), y.hwType());
    ASSERT_TRUE(x.size().x == y.size().x && x.size().y == y.size().y);
    ASSERT_TRUE(x.lockRead() && y.lockRead());
    for (Int py = 0; py < x.size().y; py++)
      for (Int px = 0; px < x.size().x; px++) ASSERT_TRUE(SameColor(x.color(px, py), y.color(px, py)));
    x.unlockRead();
    y.unlockRead();
  }
}

// The bytes of an atlas file written field by field, independently of ImageAtlas::save: version
// 1, or version 0 with its fixed records.
void PutPart(File &f, const ImageAtlas::Part &p, UInt version) {
  f.putByte(p.image_index);
  // Version 0 has no byte for the rotation and writes its name with putStr32; the twelve numbers
  // in between are the same in both versions.
  if (version) f.putByte(p.rotated);
  Flt floats[6] = {p.uv.min.x, p.uv.min.y, p.uv.max.x, p.uv.max.y, p.offset.x, p.offset.y};
  Int ints[6] = {p.full_size.x, p.full_size.y, p.trimmed_size.x, p.trimmed_size.y, p.trim_pos.x, p.trim_pos.y};
  for (Flt v : floats) f.put(v);
  for (Int v : ints) f.put(v);
  if (version)
    f.putStr(p.name);
  else
    f.putStr32(p.name);
}
Bytes AtlasFileBytes(const ImageAtlas &atlas, UInt version) {
  File f;
  f.writeMem();
  // Both versions start alike, with four magic bytes, the version and the part count. A version of
  // 0 or 1 takes a single byte, so it sits at index 4, where the damage test changes it.
  f.putByte('I').putByte('M').putByte('G').putByte('A').putVarUInt(version).putVarUInt(UInt(atlas.parts.elms()));
  for (const ImageAtlas::Part &p : atlas.parts) PutPart(f, p, version);
  if (version)
    f.putVarUInt(UInt(atlas.images.elms()));
  else
    f.putInt(atlas.images.elms());
  // The pictures do go through Image::save, so only the atlas's own layout is checked
  // independently here.
  for (const Image &image : atlas.images) image.save(f);
  const Byte *data = f.memData();
  return Bytes(data, data + f.size());
}
Bytes SavedBytes(const ImageAtlas &atlas) {
  File f;
  f.writeMem();
  // A non-fatal check, because the fatal ASSERT macros can't be used in a function that returns a
  // value.
  EXPECT_TRUE(atlas.save(f));
  const Byte *data = f.memData();
  return Bytes(data, data + f.size());
}

TEST(ImageAtlas, CreateTrimsPacksAndCopies) {
  XNTest::MemoryDeviceScope scope;
  AtlasSources sources;
  ImageAtlas atlas;
  ASSERT_TRUE(atlas.create(sources.list, IMAGE_R8G8B8A8, 1, false, 2, false, false, 256, true, false));
  ASSERT_EQ(atlas.parts.elms(), 3);
  ASSERT_EQ(atlas.images.elms(), 1);
  EXPECT_EQ(atlas.images[0].mode(), IMAGE_MODE_TEXTURE);

  const ImageAtlas::Part &box = atlas.parts[0];
  EXPECT_EQ(box.image_index, 0);
  EXPECT_FALSE(box.rotated);
  EXPECT_TRUE(box.full_size.x == 10 && box.full_size.y == 6);
  EXPECT_TRUE(box.trim_pos.x == 2 && box.trim_pos.y == 1);
  EXPECT_TRUE(box.trimmed_size.x == 6 && box.trimmed_size.y == 4);
  // The offset runs from the centre of the full picture to the trimmed corner, with y counted
  // upwards: 2 - 10 / 2 = -3 and 6 / 2 - 1 = 2.
  EXPECT_TRUE(box.offset.x == -3 && box.offset.y == 2);
  const Image &page = atlas.images[0];
  EXPECT_FLOAT_EQ((box.uv.max.x - box.uv.min.x) * page.size().x, 6);
  EXPECT_FLOAT_EQ((box.uv.max.y - box.uv.min.y) * page.size().y, 4);
  // Trimmed pixel (0, 0) is source pixel (2, 1) and (5, 3) is (7, 4), the two opposite corners of
  // the box. Column 6 is the first one past its right edge.
  EXPECT_TRUE(SameColor(PartPixel(atlas, box, 0, 0), 2, 1, 99, 255));
  EXPECT_TRUE(SameColor(PartPixel(atlas, box, 5, 3), 7, 4, 99, 255));
  EXPECT_TRUE(SameColor(PartPixel(atlas, box, 6, 0), TRANSPARENT));  // cleared, not filled

  // Parts without a picture: index 255, their name and full size, nothing else.
  for (Int i : {1, 2}) {
    const ImageAtlas::Part &part = atlas.parts[i];
    EXPECT_EQ(part.image_index, 255);
    EXPECT_TRUE(part.trimmed_size.x == 0 && part.trim_pos.x == 0 && part.offset.x == 0 && part.uv.max.x == 0);
  }
  // The transparent picture still reports its width of 3, while the source without a picture has
  // no size to report.
  EXPECT_EQ(atlas.parts[1].full_size.x, 3);
  EXPECT_EQ(Chars(atlas.parts[1].name), u"Icons/Clear");
  EXPECT_EQ(atlas.parts[2].full_size.x, 0);

  // Without trim the whole picture is the part; with the fill the transparent pixels beside it
  // take its colours with alpha 0.
  ASSERT_TRUE(atlas.create(sources.list, IMAGE_R8G8B8A8, 1, false, 2, false, false, 256, false, true));
  EXPECT_TRUE(atlas.parts[0].trimmed_size.x == 10 && atlas.parts[0].trim_pos.x == 0);
  EXPECT_TRUE(atlas.parts[0].offset.x == -5 && atlas.parts[0].offset.y == 3);
  // With trimming off, the transparent 3 x 3 picture gets a place on the page too, instead of
  // index 255.
  EXPECT_EQ(atlas.parts[1].image_index, 0);
  // Part coordinates now equal source coordinates. Pixel (1, 1) lies just left of the box, so it
  // takes the colour of (2, 1) but keeps alpha 0.
  EXPECT_TRUE(SameColor(PartPixel(atlas, atlas.parts[0], 2, 1), 2, 1, 99, 255));
  EXPECT_TRUE(SameColor(PartPixel(atlas, atlas.parts[0], 1, 1), 2, 1, 99, 0));

  // A block-compressed source is read through a software copy.
  Image bc = BoxPicture(8, 8, 0, 0, 3, 3);
  // The picture is converted in place. BC3 works in blocks of 4 x 4 and the opaque box fills
  // exactly one, so no block mixes opaque and clear pixels and the trim still finds 4 x 4.
  ASSERT_TRUE(bc.copyTry(bc, -1, -1, -1, IMAGE_BC3, IMAGE_MODE_MEMORY, 1));
  Memc<ImageAtlas::Source> one;
  one.New() = ImageAtlas::Source{&bc, u"bc"};
  ASSERT_TRUE(atlas.create(one, IMAGE_BC3, 0, false, 0, true, false, 64, true, false));
  EXPECT_TRUE(atlas.parts[0].trimmed_size.x == 4 && atlas.parts[0].trimmed_size.y == 4);
  EXPECT_EQ(atlas.images[0].hwType(), IMAGE_BC3);
}

TEST(ImageAtlas, MaximumSizeLimits) {
  XNTest::MemoryDeviceScope scope;
  // The wide picture is one pixel over 16384, so it is refused even where the caller asks for
  // 20000.
  Image dot = BoxPicture(1, 1, 0, 0, 0, 0), two = BoxPicture(2, 1, 0, 0, 1, 0), wide = BoxPicture(16385, 1, 0, 0, 16384, 0);
  struct Case {
    const Image *image;
    Int max_size;
    Bool ok;
  } cases[] = {{&dot, 0, true}, {&two, 0, false}, {&two, -5, false}, {&dot, 20000, true}, {&wide, 20000, false}};
  for (const Case &c : cases) {
    Memc<ImageAtlas::Source> list;
    list.New() = ImageAtlas::Source{c.image, u"x"};
    ImageAtlas atlas;
    EXPECT_EQ(atlas.create(list, IMAGE_R8G8B8A8, 1, false, 0, false, false, c.max_size, true, false), c.ok) << c.max_size;
    EXPECT_EQ(atlas.parts.elms(), c.ok ? 1 : 0);
    if (c.ok && c.max_size == 0) { EXPECT_EQ(atlas.images[0].size().x, 1); }
  }
}

// 200 opaque pictures of mixed sizes, pixel (x, y) of picture i being (i, x, y, 255), packed
// on pages of at most 256: every picture is copied whole to its placement, turned where the
// atlas says so, and the pages take no more area than the earlier least packer needed for the
// same set (shelves of square pages, tallest first, upright only: two pages of 256 x 256).
TEST(ImageAtlas, ManyPicturesPackTightlyAndCopyWhole) {
  XNTest::MemoryDeviceScope scope;
  // The seed is fixed because the area limit below belongs to this one set of sizes.
  Random random(17, 2);
  Mems<Image> pictures;
  // All pictures are made before the loop, since the list stores their addresses and growing the
  // container later could move them.
  pictures.setNum(200);
  Memc<ImageAtlas::Source> list;
  for (Int i = 0; i < pictures.elms(); i++) {
    Int w = random.range(2, 40), h = random.range(2, 40);
    Image &picture = pictures[i];
    picture.create(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) picture.setColor(x, y, Color(Byte(i), Byte(x), Byte(y), 255));
    list.New() = ImageAtlas::Source{&picture, u"p"};
  }
  for (Bool rotate : {false, true}) {
    ImageAtlas atlas;
    ASSERT_TRUE(atlas.create(list, IMAGE_R8G8B8A8, 1, rotate, 1, false, false, 256, false, false));
    Long area = 0;
    for (const Image &page : atlas.images) area += Long(page.size().x) * page.size().y;
    // Two pages of 256 x 256 hold 2 * 65536 = 131072 pixels.
    EXPECT_LE(area, 131072) << rotate;
    for (Int i = 0; i < pictures.elms(); i++) {
      const ImageAtlas::Part &part = atlas.parts[i];
      // Allowing rotation doesn't oblige the packer to use it, so only the run without it can
      // check the flag.
      if (!rotate) {
        EXPECT_FALSE(part.rotated);
      }
      const Image &page = atlas.images[part.image_index];
      Int x0 = RoundInt(part.uv.min.x * page.size().x), y0 = RoundInt(part.uv.min.y * page.size().y);
      Int x1 = RoundInt(part.uv.max.x * page.size().x);
      ASSERT_TRUE(page.lockRead());
      Int w = pictures[i].size().x, h = pictures[i].size().y;
      for (Int y = 0; y < h; y++)
        for (Int x = 0; x < w; x++) {
          // A turned part is a quarter turn clockwise, and its uv spans the turned rectangle, h
          // wide and w tall. For a 10 x 6 picture, (0, 0) lands in the top right corner at x1 - 1,
          // and (0, 5) at x1 - 6, the left edge.
          Color c = part.rotated ? page.color(x1 - 1 - y, y0 + x) : page.color(x0 + x, y0 + y);
          ASSERT_TRUE(SameColor(c, Byte(i), Byte(x), Byte(y), 255)) << i << " at " << x << ", " << y;
        }
      page.unlockRead();
    }
  }
}

TEST(ImageAtlas, LookUpByPath) {
  ImageAtlas atlas;
  atlas.parts.setNum(3);
  atlas.parts[0].name = u"Icons/Box";
  atlas.parts[1].name = u"icons\\box";
  atlas.parts[2].name = u"Other";
  // Case, the kind of slash and a trailing slash don't matter, so parts 0 and 1 both match and the
  // lower index wins. A folder alone, such as Icons, matches nothing.
  EXPECT_EQ(atlas.findPartIndex(u"ICONS\\BOX\\"), 0);
  EXPECT_EQ(atlas.findPart(u"other"), &atlas.parts[2]);
  EXPECT_EQ(atlas.getPartIndex(u"Other/"), 2);
  EXPECT_EQ(atlas.findPartIndex(u"Icons"), -1);
  EXPECT_EQ(atlas.findPart(u"missing"), nullptr);
  // An empty name finds nothing and never stops the program.
  EXPECT_EQ(atlas.getPartIndex(u""), -1);
  EXPECT_EQ(atlas.getPart(nullptr), nullptr);
}

TEST(ImageAtlasDeathTest, MissingPartOrFileStops) {
  ImageAtlas atlas;
  atlas.parts.setNum(1);
  atlas.parts[0].name = u"a";
  // Each statement runs in a child process, so the exit doesn't end the test run. The message
  // repeats the name as it was asked for.
  EXPECT_EXIT(atlas.getPart(u"Icons/x"), testing::ExitedWithCode(255), XNTest::ExactLine("Part \"Icons/x\" not found in ImageAtlas."));
  EXPECT_EXIT(atlas.getPartIndex(u"b"), testing::ExitedWithCode(255), XNTest::ExactLine("Part \"b\" not found in ImageAtlas."));
  EXPECT_EXIT(atlas.loadOrExit(u"no/such.atlas"), testing::ExitedWithCode(255), XNTest::ExactLine("Can't load ImageAtlas \"no/such.atlas\"."));
}

TEST(ImageAtlas, FileVersionsAndDamage) {
  XNTest::MemoryDeviceScope scope;
  AtlasSources sources;
  ImageAtlas atlas, back;
  ASSERT_TRUE(atlas.create(sources.list, IMAGE_R8G8B8A8, 0, false, 1, true, false, 64, true, true));
  atlas.parts[0].rotated = true;  // stored as given

  Bytes v1 = AtlasFileBytes(atlas, 1);
  EXPECT_EQ(SavedBytes(atlas), v1);
  File f(v1.data(), Int(v1.size()));
  ASSERT_TRUE(back.load(f));
  ExpectSameAtlas(atlas, back);

  // Version 0: every part unrotated, the rest the same.
  Bytes v0 = AtlasFileBytes(atlas, 0);
  File f0(v0.data(), Int(v0.size()));
  ASSERT_TRUE(back.load(f0));
  EXPECT_FALSE(back.parts[0].rotated);
  // Version 0 can't carry the flag set above, so it is cleared in the expected atlas before
  // comparing.
  atlas.parts[0].rotated = false;
  ExpectSameAtlas(atlas, back);

  // Refused, the atlas left empty: version 2, counts the bytes cannot hold, a cut file, a wrong
  // magic.
  Bytes v2 = v1;
  v2[4] = 2;
  Bytes many_parts = {'I', 'M', 'G', 'A', 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0};
  Bytes many_images = {'I', 'M', 'G', 'A', 1, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  // Version 0 stores the image count as a fixed signed Int, so four 0xFF bytes read as -1.
  Bytes v0_negative = {'I', 'M', 'G', 'A', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  Bytes cut(v1.begin(), v1.end() - 3), magic = v1;
  magic[0] = 'X';
  for (const Bytes *bad : {&v2, &many_parts, &many_images, &v0_negative, &cut, &magic}) {
    // The good file was read to its end, so it is rewound each time. Without the reload, the atlas
    // would already be empty from the previous refusal and the checks below would prove nothing.
    f.pos(0);
    ASSERT_TRUE(back.load(f));  // a full atlas first
    File b(bad->data(), Int(bad->size()));
    EXPECT_FALSE(back.load(b));
    EXPECT_EQ(back.parts.elms(), 0);
    EXPECT_EQ(back.images.elms(), 0);
  }
}

// Only write is replaced, and it reports failure with -1; other calls keep the behaviour of
// FileCalls.
struct AtlasWritesFail : FileCalls {
  Long write(int, CPtr, Long) override { return -1; }
};

TEST(ImageAtlas, SaveByNameAndTheCache) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  AtlasSources sources;
  ImageAtlas atlas, back;
  ASSERT_TRUE(atlas.create(sources.list, IMAGE_R8G8B8A8, 1, false, 0, false, false, 64, true, false));
  Str name = XNTest::Name(dir / "a.atlas");
  ASSERT_TRUE(atlas.save(name));
  ASSERT_TRUE(back.load(name));
  ExpectSameAtlas(atlas, back);

  // A failed save keeps the previous file and leaves no sibling behind.
  Bytes before = XNTest::ReadBytes(dir / "a.atlas");
  ImageAtlas other;
  // One blank part makes this atlas differ from the saved one, so an overwritten file would show
  // in the byte comparison.
  other.parts.setNum(1);
  AtlasWritesFail calls;
  FileCallsSet(&calls);
  // This check is non-fatal so that the line after it still runs; otherwise the failing calls, a
  // local object, would stay installed after the test returned.
  EXPECT_FALSE(other.save(name));
  FileCallsSet(nullptr);
  EXPECT_EQ(XNTest::ReadBytes(dir / "a.atlas"), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.atlas@new"));
  EXPECT_FALSE(back.load(XNTest::Name(dir / "missing.atlas")));
  EXPECT_EQ(back.parts.elms(), 0);

  EXPECT_EQ(GlobalCacheObject(CACHE_IMAGE_ATLAS), &ImageAtlases);
  ImageAtlas *cached = ImageAtlases.get(name, nullptr, true);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->findPartIndex(u"icons/box"), 0);
  // Gives back the reference taken by get; the pointer must not be used after this.
  ImageAtlases.decRef(cached);
}
}  // namespace
