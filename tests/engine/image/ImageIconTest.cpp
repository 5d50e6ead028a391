/*
 * Checks the packed bytes that ImageIconPixels produces and the SDL objects that createIcon makes
 * from a picture: a surface without a hot spot, a cursor with one. IconPicture gives pixels values
 * that depend on their position, so a wrong row order or channel order changes the result. The
 * cursor test runs in a window fixture, the others without one.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "image/Image.h"
#include "image/ImageIcon.h"
#include "math/Vec2.h"
#include "support/AppWindow.h"

using namespace XN;

namespace {
// A failed conversion gives an empty vector. The copy into a std::vector lets the tests compare
// whole results with ==.
std::vector<Byte> IconBytes(const Image &image) {
  Memc<Byte> out;
  if (!ImageIconPixels(image, out)) return {};
  return std::vector<Byte>(out.data(), out.data() + out.elms());
}

// A w x h software picture whose pixel (x, y) is (x * 40, y * 90, 7, 200 + x).
Image IconPicture(Int w, Int h, Int type = IMAGE_R8G8B8A8) {
  Image image;
  image.create(w, h, 1, type, IMAGE_MODE_MEMORY);
  // The casts wrap above 255: in an 8 x 8 picture, row 3 gets green 270 - 256 = 14.
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, Color(Byte(x * 40), Byte(y * 90), 7, Byte(200 + x)));
  return image;
}

TEST(ImageIcon, PixelsGoBottomRowFirstAsBlueGreenRedAlpha) {
  Image red;
  red.create(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  red.setColor(0, 0, Color(255, 0, 0, 255));
  EXPECT_EQ(IconBytes(red), std::vector<Byte>({0x00, 0x00, 0xFF, 0xFF}));

  Image picture = IconPicture(3, 2);
  // Pixel (0, 1) has red 0, green 90, blue 7 and alpha 200, so the data must begin with 7, 90, 0,
  // 200.
  std::vector<Byte> bytes = IconBytes(picture);
  ASSERT_EQ(bytes.size(), 3u * 2 * 4);
  EXPECT_EQ(std::vector<Byte>(bytes.begin(), bytes.begin() + 4), std::vector<Byte>({7, 90, 0, 200}));  // (0, h - 1)
  EXPECT_EQ(std::vector<Byte>(bytes.end() - 4, bytes.end()), std::vector<Byte>({7, 0, 80, 202}));      // (w - 1, 0)

  Image empty;
  Memc<Byte> out;
  EXPECT_FALSE(ImageIconPixels(empty, out));
  EXPECT_EQ(out.elms(), 0);
  EXPECT_FALSE(empty.createIcon(nullptr).is());
}

TEST(ImageIcon, BlockImagesPackAsTheirDecodedPixels) {
  Image picture = IconPicture(8, 4), bc3, decoded;
  ASSERT_TRUE(picture.copyTry(bc3, -1, -1, -1, IMAGE_BC3, IMAGE_MODE_MEMORY, 1));
  // BC3 is lossy, so the reference is the decoded block image and not the original picture.
  ASSERT_TRUE(bc3.copyTry(decoded, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  std::vector<Byte> bytes = IconBytes(bc3);
  EXPECT_EQ(bytes.size(), 8u * 4 * 4);
  EXPECT_EQ(bytes, IconBytes(decoded));
}

TEST(ImageIcon, IconSurfaceRowsRunTopDown) {
  Image picture = IconPicture(3, 2);
  ImageIcon icon = picture.createIcon(nullptr);
  ASSERT_TRUE(icon.is());
  EXPECT_FALSE(icon.isCursor());
  SDL_Surface *s = icon.surface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(s->w, 3);
  ASSERT_EQ(s->h, 2);
  // Word (x, y) of the surface is pixel (x, y): A, R, G, B from the top bits down.
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) {
      // The pitch counts bytes and may exceed 4 x width, so the row is found with a byte pointer
      // before the cast to words. Reading whole words keeps the check independent of the machine's
      // byte order.
      UInt word = reinterpret_cast<const UInt *>(static_cast<const Byte *>(s->pixels) + y * s->pitch)[x];
      Color c = picture.color(x, y);
      EXPECT_EQ(word, UInt(c.a) << 24 | UInt(c.r) << 16 | UInt(c.g) << 8 | c.b) << x << "," << y;
    }
  // Moving hands over the same surface and empties the source, so two icons never hold it at once.
  ImageIcon moved = std::move(icon);
  EXPECT_FALSE(icon.is());
  EXPECT_EQ(moved.surface(), s);
}
}  // namespace

// Cursors need a video driver that makes them: run under Xvfb.
class ImageIconX11 : public XNTest::AppWindowX11 {};

TEST_F(ImageIconX11, AHotSpotMakesACursor) {
  Image picture = IconPicture(8, 8);
  // The hot spot lies inside the 8 x 8 picture, as SDL rejects a colour cursor whose hot spot is
  // outside its surface.
  const VecI2 hot_spot(3, 5);
  ImageIcon cursor = picture.createIcon(&hot_spot);
  ASSERT_TRUE(cursor.is()) << SDL_GetError();
  EXPECT_TRUE(cursor.isCursor());
  EXPECT_EQ(cursor.surface(), nullptr);
  SDL_SetCursor(cursor.cursor());
  EXPECT_EQ(SDL_GetCursor(), cursor.cursor());
  // The active cursor is global to SDL, so the default goes back before the test ends.
  SDL_SetCursor(SDL_GetDefaultCursor());
}
