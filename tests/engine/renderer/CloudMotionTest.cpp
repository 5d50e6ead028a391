// The clouds' per-frame motion, the volumetric clouds' density image and the DDS entry points.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "renderer/Clouds.h"
#include "services/Time.h"

using namespace XN;

namespace {
// The frame time set for one test and put back after it.
struct CloudFrameTime {
  // The default initializer runs before the constructor body, so this holds the old frame time by
  // the time delta is overwritten. The destructor puts it back even when an ASSERT leaves the test
  // early.
  Dbl saved = Time.delta;
  explicit CloudFrameTime(Dbl dt) { Time.delta = dt; }
  ~CloudFrameTime() { Time.delta = saved; }
};
}  // namespace

TEST(CloudMotion, LayersInUseMoveByVelocityTimesFrameTime) {
  CloudFrameTime frame(0.5);
  LayeredClouds saved_layers = Clouds.layered;
  Clouds.layered.layers(2, nullptr);
  for (CloudLayer &l : Clouds.layered.layer) l.position = Vec2(1, 1), l.velocity = Vec2(2, -4);
  CloudLayersMove();
  // Half a second at velocity (2, -4) adds (1, -2) to the start (1, 1), which gives (2, -1).
  EXPECT_EQ(Clouds.layered.layer[0].position, Vec2(2, -1));
  EXPECT_EQ(Clouds.layered.layer[1].position, Vec2(2, -1));
  EXPECT_EQ(Clouds.layered.layer[2].position, Vec2(1, 1));  // not in use
  Clouds.layered.layers(saved_layers.layerCount(), nullptr);

  const Vec2 offset = Clouds.volumetric.offset;
  const Flt range = D.viewApplied.range;
  // A fixed range keeps the expected offsets independent of the view other tests left behind. In
  // x, 40 * 0.5 = 20 and 20 / (4 * 100) = 0.05; in y, -40 / 400 = -0.1.
  D.viewApplied.range = 100;
  Clouds.volumetric.offset = Vec2(0, 0);
  CloudsVolumeMove(Vec2(40, -80));
  EXPECT_FLOAT_EQ(Clouds.volumetric.offset.x, 0.05f);
  EXPECT_FLOAT_EQ(Clouds.volumetric.offset.y, -0.1f);
  Clouds.volumetric.offset = offset;
  D.viewApplied.range = range;
}

TEST(CloudVolumeImage, NegatedBytesOfTheChosenChannel) {
  CloudVolumeSource &s = Clouds.volumetric.source;
  s.size = VecI(3, 1, 2);
  // The voxel count has to equal 3 * 1 * 2 and the length of the channels; the refusal below
  // breaks just this number.
  s.voxels = 6;
  s.channel = 1;
  s.channels.setNum(2);
  s.channels[0].setNum(6);
  s.channels[1].setNum(6);
  const Byte bytes[6] = {1, 0, 255, 128, 2, 254};
  // Channel 0 gets a constant 9, so reading the wrong channel would show up in the comparison.
  for (Int i = 0; i < 6; i++) s.channels[0][i] = 9, s.channels[1][i] = bytes[i];
  Image image;
  ASSERT_TRUE(CloudVolumeImage(image));
  EXPECT_TRUE(image.size().x == 3 && image.size().y == 1 && image.size().z == 2);
  EXPECT_EQ(image.hwType(), IMAGE_A8);
  // Negation wraps modulo 256: 1 becomes 255 and 254 becomes 2, while 0 and 128 stay. An inversion
  // as 255 - v would turn 1 into 254 and fail here.
  const Byte expected[6] = {255, 0, 1, 128, 254, 2};
  // Slices are stepped by pitch2 because the image's layout in memory may be padded, while the
  // expected bytes are packed three to a slice.
  for (Int z = 0; z < 2; z++)
    for (Int x = 0; x < 3; x++) EXPECT_EQ(image.data()[z * image.pitch2() + x], expected[z * 3 + x]) << x << ", " << z;
  ASSERT_TRUE(CloudVolumeImageBlurred(image, 1));
  EXPECT_EQ(image.size().z, 2);
  // A grid that does not match its channels gives nothing.
  s.voxels = 7;
  EXPECT_FALSE(CloudVolumeImage(image));
  // The image still held the blurred result, so a refusal must also empty its destination.
  EXPECT_FALSE(image.data());
  s.voxels = 6;
  // With two channels the valid indices are 0 and 1, so 2 is the first one out of range.
  s.channel = 2;
  EXPECT_FALSE(CloudVolumeImageBlurred(image, 1));
  // The source belongs to the global Clouds, so it is reset for the tests that follow.
  s = CloudVolumeSource();
}

TEST(ImageDDS, ExportByNameFailsWithoutWriting) {
  XNTest::TempFolder dir;
  Image image;
  image.create(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  EXPECT_FALSE(image.Export(XNTest::Name(dir / "picture.dds")));
  EXPECT_FALSE(image.ExportDDS(XNTest::Name(dir / "picture.DDS")));
  EXPECT_FALSE(std::filesystem::exists(dir / "picture.dds"));
  File empty;
  empty.writeMem();
  empty.pos(0);
  EXPECT_FALSE(image.ImportDDS(empty));
  // The failed import also drops the 2 x 2 picture created above.
  EXPECT_FALSE(image.data());
}
