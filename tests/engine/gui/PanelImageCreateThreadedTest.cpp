// Panel image generation on a thread pool: the calling thread alone, one worker and four give
// the same bytes, height map included, for a record that uses every per-pixel stage.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/file/FileTestSupport.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "support/VecInts.h"
#include "thread/ThreadPool.h"

using namespace XN;

namespace {
// The record holds only the address of texture, in both sections and in images, so the image has
// to outlive the record and the create calls that read it.
PanelImageParams BusyPanelParams(const Image &texture) {
  PanelImageParams p;
  p.size[0] = 2;
  p.cut_enabled[1] = p.cut_enabled[2] = true;
  p.slant_left = 0.2f;
  p.bulge = Vec2(0.3f, 0.2f);
  p.glow_color = Color(40, 80, 200, 255);
  p.shadow_size = 0.3f;
  p.inner_shadow_color = Color(0, 0, 0, 160);
  p.lights[1].enabled = true;
  p.lights[1].direction = Vec2(-0.5f, -0.2f);
  p.top_color = Color(250, 200, 120, 255);
  p.sections[1].width = 0.2f;
  p.sections[1].offset = 0.1f;
  p.sections[1].specular = 0.8f;
  p.sections[1].band_line_color = Color(255, 0, 0, 200);
  for (PanelImageParams::Section &s : p.sections) {
    s.bump_noise_layer.strength = 0.4f;
    s.bump_noise_layer.blur = 2;
    s.color_noise_layer.strength = 0.3f;
    s.color_noise_layer.mode = 3;
    s.color_texture = &texture;
    s.color_texture_layer.mode = 4;
    s.color_texture_layer.strength = 0.5f;
    s.environment = &texture;
  }
  p.images[0] = p.images[1] = &texture;
  return p;
}
}  // namespace

TEST(PanelImageCreateThreaded, NoPoolOneWorkerAndFourGiveTheSameBytes) {
  Image texture(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  // Red follows x, green follows y and alpha depends on both, so a texel read from the wrong place
  // tends to change the output. Texel (7, 7) is (210, 210, 128, 206), and no channel leaves the
  // byte range.
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 8; x++) texture.setColor(x, y, Color(Byte(x * 30), Byte(y * 30), Byte(128), Byte(255 - x * y)));
  const PanelImageParams params = BusyPanelParams(texture);
  ThreadPool one, four;
  one.create(true, 1);
  four.create(true, 4);
  XNTest::Bytes reference, reference_bump;
  // The null pool must come first: its pass stores the reference that the later passes compare
  // against. The cast gives the braced list one element type, which a bare nullptr beside
  // ThreadPool pointers would not.
  for (ThreadPool *pool : {static_cast<ThreadPool *>(nullptr), &one, &four}) {
    SCOPED_TRACE(pool ? pool->threads() : 0);
    PanelImage p;
    Image bump;
    ASSERT_TRUE(p.create(params, &bump, 3, FILTER_DEFAULT, pool));
    const XNTest::Bytes bytes = XNTest::SavedBytes(p), bump_bytes = XNTest::SavedBytes(bump);
    if (!pool) {
      reference = bytes, reference_bump = bump_bytes;
      // 384 by 192: size[0] is 2, the default resolution is 64, and 3 is the value passed to
      // create.
      EXPECT_EQ(XNTest::ToInts(bump.size()), (XNTest::Ints{2 * 64 * 3, 64 * 3, 1}));
      continue;
    }
    EXPECT_TRUE(bytes == reference);
    EXPECT_TRUE(bump_bytes == reference_bump);
  }
}
