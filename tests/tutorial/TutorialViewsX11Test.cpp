// The tutorial's views program (tests/programs/TutorialViewsProgram.cpp) on a real window under
// an X server, run as kelvor_tutorial is (a run folder with "Bin/Engine.pak" and the build's
// "Data/"): the still world seen with the display's defaults (bloom on), with each anti-aliasing
// mode and without bloom, each window saved from the screen as
// test-output/tutorial-views/tutorial-NAME.png, which the CI keeps. Anti-aliasing leaves fewer
// hard steps along the terrain's silhouette against the sky; bloom changes the bright sky near
// the horizon; a look of sky, fog, light and bloom saved by the program as an environment file
// and loaded through the cache shows the same picture as the same settings set by hand. The
// program runs once for the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "renderer/Environment.h"
#include "string/Utf8.h"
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

// The views program's pictures, in the order it saves them.
const char *const TvNames[] = {"plain", "fxaa", "mlaa", "smaa", "no-bloom", "plain-again", "env-file", "env-hand"};
struct TvRun {
  std::string error;  // empty when every picture was loaded
  std::vector<Picture> pictures;
};

// Runs the program once and loads its pictures; the output folder stays for the CI.
const TvRun &TvPictures() {
  static const TvRun run = [] {
    TvRun r;
    const std::string out = std::string(XNTest::OutputDir) + "/tutorial-views", folder = out + "/run";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(folder + "/Bin");
    const std::string program = folder + "/" + XN_TUTORIAL_VIEWS;
    std::filesystem::copy_file(XNTest::ProgramBeside(XN_TUTORIAL_VIEWS), program);
    std::filesystem::create_symlink(XNTest::EnginePak, folder + "/Bin/Engine.pak");
    std::filesystem::create_directory_symlink(XNTest::DataDir, folder + "/Data");
    if (XNTest::RunProgram(program, {program, "out=" + out}, XNTest::X11ProgramEnv, out) != 0) {
      r.error = "the program failed: " + XNTest::FileText(out + "/program.err");
      return r;
    }
    std::filesystem::remove_all(folder);
    r.pictures.resize(std::size(TvNames));
    for (size_t i = 0; i < std::size(TvNames); i++) {
      Picture &p = r.pictures[i];
      if (!XNTest::LoadPicture(out + "/tutorial-" + TvNames[i] + ".png", p)) r.error = std::string("not loaded: ") + TvNames[i];
      else if (p.w != r.pictures[0].w || p.h != r.pictures[0].h) r.error = std::string("another size: ") + TvNames[i];
      if (!r.error.empty()) break;
    }
    return r;
  }();
  return run;
}

TEST_F(TutorialViewsX11, AntiAliasingSmoothsTheSilhouetteAndBloomLightsTheSky) {
  const TvRun &run = TvPictures();
  ASSERT_TRUE(run.error.empty()) << run.error;
  const std::vector<Picture> &pictures = run.pictures;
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
    printf(", %s %d", TvNames[i], steps);
    EXPECT_LT(steps, plain_steps * 3 / 4) << TvNames[i];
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

// The environment file the program saved (its values, read back here) and loaded through the
// cache gives the picture of the same settings set by hand, within 2 levels per channel; and the
// look is not the plain picture's (the whole sky and the hazier terrain: about half the window).
TEST_F(TutorialViewsX11, EnvironmentFileLooksLikeTheSettingsSetByHand) {
  const TvRun &run = TvPictures();
  ASSERT_TRUE(run.error.empty()) << run.error;
  Environment saved;
  ASSERT_TRUE(saved.load(XN::FromUTF8((std::string(XNTest::OutputDir) + "/tutorial-views/tutorial.env").c_str())));
  EXPECT_TRUE(saved.fog.draw);
  EXPECT_FLOAT_EQ(saved.sky.horizonColor.x, 0.9f);
  EXPECT_FLOAT_EQ(saved.sun.lightColor.y, 0.35f);

  const Picture &plain = run.pictures[0], &file = run.pictures[6], &hand = run.pictures[7];
  Int most = 0;
  size_t changed = 0;
  for (size_t i = 0; i < file.p.size(); i++) {
    const Color &a = file.p[i], &b = hand.p[i], &c = plain.p[i];
    most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    changed += std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) > 30;
  }
  printf("environment file against by hand: largest channel difference %d; %zu of %zu pixels changed from plain\n", most,
         changed, file.p.size());
  EXPECT_LE(most, 2);
  EXPECT_GT(changed, file.p.size() / 3);
}
}  // namespace
