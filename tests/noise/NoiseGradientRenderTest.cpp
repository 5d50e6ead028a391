/*
 * Renders rows of noise values through a gradient into a four-byte-per-pixel image and compares
 * the bytes with expected colours. Tests add gradient points first, then pass values to Rendered,
 * which creates the image and copies its pixels out; Bgra builds the expected bytes in the same
 * channel order. Further checks cover threaded rendering with its progress counts and the fatal
 * stop on too few points.
 */
#include "NoiseGradientRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "image/Image.h"
#include "support/ExactText.h"
#include "support/ProgressLog.h"

using namespace XN;
using namespace noise;

namespace {
// The bytes a render of values (one row, or width x rows) writes.
std::vector<Byte> Rendered(GradientRenderer &g, const std::vector<Dbl> &values, Int width = -1) {
  // Without a width the values form one row. With one, their number must be a multiple of it,
  // because the copy takes four bytes for each value while the height is rounded down.
  if (width < 0) width = Int(values.size());
  Image image;
  image.create(width, Int(values.size()) / width, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1);
  g.render(image, values.data());
  return std::vector<Byte>(image.data(), image.data() + values.size() * 4);
}

// B, G, R, A of a colour as the renderer writes it.
std::vector<Byte> Bgra(std::initializer_list<Color> colors) {
  std::vector<Byte> out;
  for (const Color &c : colors) out.insert(out.end(), {c.b, c.g, c.r, c.a});
  return out;
}
}  // namespace

TEST(NoiseGradientRender, BlackToWhite) {
  GradientRenderer g;
  g.addGradientPoint(0, Color(0, 0, 0, 255));
  g.addGradientPoint(1, Color(255, 255, 255, 255));
  const Color black(0, 0, 0, 255), white(255, 255, 255, 255), grey(128, 128, 128, 255);
  // Values outside the points take the nearest end colour, NaN takes the last one, and the
  // midpoint 127.5 rounds up to 128.
  EXPECT_EQ(Rendered(g, {-1, 0, 0.5, 1, 2, std::nan("")}), Bgra({black, black, grey, white, white, white}));
}

// Points added as 1, 0, 0.5 are sorted; a value at an inner point gives its colour exactly;
// values between points give the mix frozen here; the first byte is blue.
TEST(NoiseGradientRender, SortedPointsAndMixes) {
  GradientRenderer g;
  g.addGradientPoint(1, Color(0, 0, 255, 255));
  g.addGradientPoint(0, Color(255, 0, 0, 255));
  g.addGradientPoint(0.5, Color(10, 20, 30, 40));
  ASSERT_EQ(g.mPoints.elms(), 3);
  EXPECT_EQ(g.mPoints[1].position, 0.5);
  // At 0.25 the mix is halfway: red (255 + 10) / 2 = 132.5 becomes 133. At 0.1 the weight is 0.2,
  // so red is 255 - 49 = 206.
  EXPECT_EQ(Rendered(g, {0.5, 0, 0.25, 0.75, 0.1}),
            Bgra({Color(10, 20, 30, 40), Color(255, 0, 0, 255), Color(133, 10, 15, 148), Color(5, 10, 143, 148), Color(206, 4, 6, 212)}));
}

TEST(NoiseGradientRenderThreaded, OneAndEightThreadsGiveTheSameBytesAndCountEveryRow) {
  std::vector<Dbl> values(64 * 37);
  // The factor 1.3 pushes some values past both end points.
  for (size_t i = 0; i < values.size(); i++) values[i] = std::sin(Dbl(i) * 0.37) * 1.3;
  GradientRenderer g;
  g.addGradientPoint(-1, Color(0, 30, 200, 255));
  g.addGradientPoint(0, Color(90, 160, 20, 255));
  g.addGradientPoint(0.4, Color(200, 180, 70, 128));
  g.addGradientPoint(1, Color(255, 255, 255, 0));
  // The renderer takes ownership through reset; the raw pointer is valid only while g holds the
  // log.
  auto *log = new XNTest::ProgressLog;
  g.mCallback.reset(log);
  g.mThreads = 1;
  std::vector<Byte> one = Rendered(g, values, 64);
  g.mThreads = 8;
  EXPECT_EQ(Rendered(g, values, 64), one);
  EXPECT_EQ(log->count, 0);  // reset after each render
  EXPECT_TRUE(g.mRowJobs.elms() == 0);
  // Threads may finish rows in any order, so the counts are sorted. Two renders of 37 rows must
  // report 1 to 37 twice.
  std::vector<Int> counts = log->counts, expect(37);
  std::sort(counts.begin(), counts.end());
  std::iota(expect.begin(), expect.end(), 1);
  std::vector<Int> twice;
  for (Int n : expect) twice.insert(twice.end(), {n, n});
  EXPECT_EQ(counts, twice);
}

using NoiseGradientRenderDeathTest = ::testing::Test;

TEST(NoiseGradientRenderDeathTest, OnePointStops) {
  // The stop ends the process, so the statement runs in a child process.
  EXPECT_EXIT(
      {
        GradientRenderer g;
        g.addGradientPoint(0, Color(1, 2, 3, 4));
        Rendered(g, {0.5});
      },
      ::testing::ExitedWithCode(255),
      XNTest::ExactText("gradients are below 2, illegal operation\nFile: \"noise/Source/NoiseGradientRender\"\nLine: 28\n"));
}
