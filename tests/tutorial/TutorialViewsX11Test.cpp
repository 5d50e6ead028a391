// The tutorial's views program (tests/programs/TutorialViewsProgram.cpp) on a real window under
// an X server, run as kelvor_tutorial is (a run folder with "Bin/Engine.pak" and the build's
// "Data/"): the still world seen with the display's defaults (bloom on), with each anti-aliasing
// mode and without bloom, each window saved from the screen as
// test-output/tutorial-views/tutorial-NAME.png, which the CI keeps. Anti-aliasing leaves fewer
// hard steps along the terrain's silhouette against the sky; bloom changes the bright sky near
// the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/AppWindow.h"
#include "support/ProgramPictures.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
using XNTest::Picture;

class TutorialViewsX11 : public XNTest::AppWindowX11 {};

// Per column the row where the sky ends: the largest brightness drop down the column.
std::vector<Int> Silhouette(const Picture &p) {
  std::vector<Int> rows(size_t(p.w), 0);
  for (Int x = 0; x < p.w; x++) {
    Int most = -1;
    for (Int y = 1; y < p.h; y++)
      if (Int drop = p.luma(x, y - 1) - p.luma(x, y); drop > most) most = drop, rows[size_t(x)] = y;
  }
  return rows;
}

// The hard steps along the silhouette: pixels next to each other along a row, within 2 rows of
// the sky's end, whose brightness differs by at least hard.
Int HardSteps(const Picture &p, const std::vector<Int> &rows, Int hard) {
  Int n = 0;
  for (Int x = 0; x + 1 < p.w; x++)
    for (Int y = std::max(0, rows[size_t(x)] - 2); y <= std::min(p.h - 1, rows[size_t(x)] + 2); y++)
      n += std::abs(p.luma(x, y) - p.luma(x + 1, y)) >= hard;
  return n;
}

TEST_F(TutorialViewsX11, AntiAliasingSmoothsTheSilhouetteAndBloomLightsTheSky) {
  const std::string out = std::string(XNTest::OutputDir) + "/tutorial-views", run = out + "/run";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(run + "/Bin");
  const std::string program = run + "/" + XN_TUTORIAL_VIEWS;
  std::filesystem::copy_file(XNTest::ProgramBeside(XN_TUTORIAL_VIEWS), program);
  std::filesystem::create_symlink(XNTest::EnginePak, run + "/Bin/Engine.pak");
  std::filesystem::create_directory_symlink(XNTest::DataDir, run + "/Data");
  ASSERT_EQ(XNTest::RunProgram(program, {program, "out=" + out}, XNTest::X11ProgramEnv, out), 0) << XNTest::FileText(out + "/program.err");
  std::filesystem::remove_all(run);

  const char *const names[] = {"plain", "fxaa", "mlaa", "smaa", "no-bloom", "plain-again"};
  std::vector<Picture> pictures(std::size(names));
  for (size_t i = 0; i < std::size(names); i++) {
    ASSERT_TRUE(XNTest::LoadPicture(out + "/tutorial-" + names[i] + ".png", pictures[i])) << names[i];
    ASSERT_EQ(pictures[i].w, pictures[0].w) << names[i];
    ASSERT_EQ(pictures[i].h, pictures[0].h) << names[i];
  }
  const Picture &plain = pictures[0], &no_bloom = pictures[4];
  ASSERT_EQ(pictures[5].p, plain.p);  // the world stood still
  const std::vector<Int> rows = Silhouette(plain);
  // The silhouette runs across the window below the sky, not along its top or bottom.
  const Int top = *std::min_element(rows.begin(), rows.end()), bottom = *std::max_element(rows.begin(), rows.end());
  ASSERT_GT(top, 4);
  ASSERT_LT(bottom, plain.h - 4);
  ASSERT_GT(bottom - top, 4);  // hilly: it has steps

  const Int plain_steps = HardSteps(plain, rows, 40);
  printf("hard steps along the silhouette: plain %d", plain_steps);
  ASSERT_GT(plain_steps, plain.w / 20);
  for (Int i = 1; i <= 3; i++) {
    const Int steps = HardSteps(pictures[size_t(i)], rows, 40);
    printf(", %s %d", names[i], steps);
    EXPECT_LT(steps, plain_steps * 3 / 4) << names[i];
  }
  printf("\n");

  // Bloom: the bright sky within 10 rows above the silhouette differs from the frame without it,
  // and is brighter on the whole (by 5 levels at least).
  Int bright = 0, differ = 0;
  Dbl gain = 0;
  for (Int x = 0; x < plain.w; x++)
    for (Int y = std::max(0, rows[size_t(x)] - 10); y < rows[size_t(x)] - 1; y++)
      if (no_bloom.luma(x, y) >= 100) {
        bright++;
        differ += plain.at(x, y) != no_bloom.at(x, y);
        gain += plain.luma(x, y) - no_bloom.luma(x, y);
      }
  printf("bright sky near the horizon: %d pixels, %d differ, mean gain %.2f\n", bright, differ, bright ? gain / bright : 0.0);
  ASSERT_GT(bright, plain.w);
  EXPECT_GT(differ, bright / 2);
  EXPECT_GT(gain / bright, 5);
}
}  // namespace
