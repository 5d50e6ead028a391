// Generations on several threads at once, as the worlds run their area builds (the heights'
// rows on each area's own thread): each call's result equals the same call made alone with
// its rows on every processor thread.
#include <gtest/gtest.h>

#include <vector>

#include "NoisePerlin.h"
#include "image/Image.h"
#include "support/TutorialNoiseScope.h"
#include "thread/ParallelCall.h"

using namespace XN;

namespace {
constexpr Int ThreadedAreas = 6;

struct ThreadedImages {
  std::vector<Image> heights, volumes;
  Int row_threads;  // NoiseGenerate2D's
  explicit ThreadedImages(Int row_threads) : heights(ThreadedAreas), volumes(ThreadedAreas), row_threads(row_threads) {
    for (Int i = 0; i < ThreadedAreas; i++) {
      heights[size_t(i)].create(17, 17, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1).clear();
      volumes[size_t(i)].create(8, 8, 8, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1).clear();
    }
  }
};

void GenerateArea(Int i, Ptr user, Int) {
  ThreadedImages &images = *static_cast<ThreadedImages *>(user);
  NoiseGenerate2D(VecI2(i - 2, 1 - i), images.heights[size_t(i)], Str("Test1"), images.row_threads);
  NoiseGenerate3D(VecI(i, 0, -i), images.volumes[size_t(i)], Str("Test1"), true);
}
}  // namespace

TEST(TutorialNoiseThreadedTest, ParallelGenerationsEqualSerialOnes) {
  XNTest::TutorialNoiseScope scope;
  XNTest::PutModule(NoiseModuleMap, "Test1", new noise::PerlinModule);
  NoiseHeightGradient = XNTest::GradientOf({{-1, Color(0, 0, 0, 0)}, {1, Color(255, 255, 255, 255)}});
  ThreadedImages serial(0), parallel(1);
  for (Int i = 0; i < ThreadedAreas; i++) GenerateArea(i, &serial, 0);
  ParallelCall(ThreadedAreas, GenerateArea, &parallel, 4);
  for (Int i = 0; i < ThreadedAreas; i++) {
    const Image &a = serial.heights[size_t(i)], &b = parallel.heights[size_t(i)];
    for (Int y = 0; y < 17; y++)
      for (Int x = 0; x < 17; x++) ASSERT_EQ(a.pixelF(x, y), b.pixelF(x, y));
    const Image &va = serial.volumes[size_t(i)], &vb = parallel.volumes[size_t(i)];
    for (Int z = 0; z < 8; z++)
      for (Int y = 0; y < 8; y++)
        for (Int x = 0; x < 8; x++) ASSERT_EQ(va.color3D(x, y, z), vb.color3D(x, y, z));
  }
}
