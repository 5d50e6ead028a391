// The ETC2 and EAC decoders against Mesa's: random blocks uploaded as compressed textures and
// read back decoded by the driver.
#include <gtest/gtest.h>

#include <vector>

#include "gl/GlCalls.h"
#include "image/ETCFormat.h"
#include "math/Random.h"
#include "support/GlTest.h"

using namespace XN;

class ETCMesa : public XNTest::GlTest {
 protected:
  // 8 x 8 blocks of random bytes (block_bytes each) as a 32 x 32 texture of format; ours and
  // Mesa's decoding of every texel compared.
  // With etc1, blocks whose differential colour leaves the 5-bit range (ETC2's other modes) are
  // made individual-mode blocks.
  void compare(UInt format, Int block_bytes, void (*decode)(const Byte *, Byte *, Int), Bool etc1 = false) {
    constexpr Int side = 32, blocks = side / 4;
    Random rnd(11, UInt(format));
    std::vector<Byte> data(size_t(blocks) * blocks * block_bytes);
    for (Byte &b : data) b = Byte(rnd.next());
    if (etc1)
      for (size_t at = 0; at < data.size(); at += 8) {
        Byte *b = &data[at];
        for (Int c = 0; c < 3; c++) {
          Int second = (b[c] >> 3) + ((b[c] & 4) ? (b[c] & 7) - 8 : (b[c] & 7));
          if (second < 0 || second > 31) b[3] &= ~2;
        }
      }
    UInt tex = 0;
    Gl->GenTextures(1, &tex);
    Gl->BindTexture(GL_TEXTURE_2D, tex);
    Gl->CompressedTexImage2D(GL_TEXTURE_2D, 0, format, side, side, 0, Int(data.size()), data.data());
    std::vector<Byte> mesa(size_t(side) * side * 4);
    Gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, mesa.data());
    Gl->DeleteTextures(1, &tex);
    Int mismatches = 0;
    for (Int by = 0; by < blocks; by++)
      for (Int bx = 0; bx < blocks; bx++) {
        Byte ours[64];
        decode(data.data() + (by * blocks + bx) * block_bytes, ours, 16);
        for (Int y = 0; y < 4; y++)
          for (Int x = 0; x < 4; x++)
            for (Int c = 0; c < 4; c++) {
              Byte theirs = mesa[((4 * by + y) * side + 4 * bx + x) * 4 + c];
              if (ours[y * 16 + x * 4 + c] != theirs && mismatches++ < 5)
                ADD_FAILURE() << "block " << bx << "," << by << " texel " << x << "," << y << " channel " << c << ": "
                              << Int(ours[y * 16 + x * 4 + c]) << " against " << Int(theirs);
            }
      }
    EXPECT_EQ(mismatches, 0);
  }
};

TEST_F(ETCMesa, RGB8) { compare(GL_COMPRESSED_RGB8_ETC2, 8, DecodeETC2Block); }
TEST_F(ETCMesa, PunchThrough) { compare(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 8, DecodeETC2PunchBlock); }
TEST_F(ETCMesa, ETC1BlocksInRange) { compare(GL_COMPRESSED_RGB8_ETC2, 8, UnpackETC1Block, true); }
TEST_F(ETCMesa, RGBA8WithEACAlpha) { compare(GL_COMPRESSED_RGBA8_ETC2_EAC, 16, DecodeETC2A8Block); }
