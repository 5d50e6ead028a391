// The effects program (tests/programs/EffectsProgram.cpp) on a real window under an X server:
// it draws its lit scene (a grey ground, a white block, a fur ball) through each screen-space
// effect pass and each screen effect, one a frame, and saves each frame's window from the
// screen as test-output/effects-program/effects-NAME.png, which the CI keeps. Each picture is
// then checked coarsely against the plain frame: the effect changes it the way it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "image/Image.h"
#include "string/Utf8.h"
#include "support/AppWindow.h"
#include "support/ProgramPictures.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
using XNTest::FileText;
using XNTest::Picture;

// The largest difference of a channel between two pixels.
Int ChannelDiff(const Color &a, const Color &b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Runs the program beside the test executable with pak= and out=, its output in the folder;
// its exit status (-1 when it did not end within five minutes).
int RunProgram(const std::string &out) {
  const std::string path = XNTest::ProgramBeside(XN_EFFECTS_PROGRAM);
  return XNTest::RunProgram(path, {path, std::string("pak=") + XNTest::EnginePak, "out=" + out}, XNTest::X11ProgramEnv, out);
}

class EffectsProgramX11 : public XNTest::AppWindowX11 {};

TEST_F(EffectsProgramX11, EachEffectChangesTheWindowAsItShould) {
  const std::string out = std::string(XNTest::OutputDir) + "/effects-program";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out);
  ASSERT_EQ(RunProgram(out), 0) << FileText(out + "/program.err");
  const char *const names[] = {"plain", "bloom", "eye-adaptation", "motion-blur", "depth-of-field", "ambient-occlusion",
                               "monochrome", "bgr", "hue", "hue-brightness", "hsb", "radial-blur", "wave", "ripple",
                               "titles", "fade"};
  std::vector<Picture> pictures(std::size(names));
  for (size_t i = 0; i < std::size(names); i++) {
    ASSERT_TRUE(XNTest::LoadPicture(out + "/effects-" + names[i] + ".png", pictures[i])) << names[i];
    ASSERT_EQ(pictures[i].w, pictures[0].w) << names[i];
    ASSERT_EQ(pictures[i].h, pictures[0].h) << names[i];
  }
  const Picture &plain = pictures[0], &bloom = pictures[1], &eye = pictures[2], &motion = pictures[3], &dof = pictures[4],
                &ao = pictures[5], &mono = pictures[6], &bgr = pictures[7], &hue = pictures[8], &hb = pictures[9],
                &hsb = pictures[10], &radial = pictures[11], &wave = pictures[12], &ripple = pictures[13],
                &titles = pictures[14], &fade = pictures[15];
  const Int w = plain.w, h = plain.h;
  // The window pixels of the places the program names.
  std::map<std::string, std::pair<Int, Int>> at;
  std::istringstream lines(FileText(out + "/program.out"));
  for (std::string word, name; lines >> word;)
    if (word == "at" && lines >> name) lines >> at[name].first >> at[name].second;
  for (const char *place : {"block", "ball", "foot", "ground", "open"}) {
    ASSERT_TRUE(at.count(place)) << place;
    ASSERT_TRUE(at[place].first >= 15 && at[place].first < w - 15 && at[place].second >= 15 && at[place].second < h - 15) << place;
  }
  // The mean brightness of the 3 x 3 pixels at a place, and the summed neighbour differences of
  // the 29 x 29 pixels around it.
  auto spot = [&](const Picture &p, const char *place) {
    Dbl sum = 0;
    for (Int y = -1; y <= 1; y++)
      for (Int x = -1; x <= 1; x++) sum += p.luma(at[place].first + x, at[place].second + y);
    return sum / 9;
  };
  auto detail = [&](const Picture &p, const char *place) {
    const Int x = at[place].first, y = at[place].second;
    return p.gradientX(x - 14, y - 14, x + 15, y + 15) + p.gradientY(x - 14, y - 14, x + 15, y + 15);
  };
  ASSERT_GT(plain.meanLuma(), 30);  // the scene is there
  ASSERT_GT(spot(plain, "block"), 150);
  // Bloom: the pixels beside the lit block (within 3 pixels of one at least 200 bright) gain
  // more light than those far from it.
  {
    Dbl near_gain = 0, far_gain = 0;
    Int near = 0, far = 0;
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) {
        if (plain.luma(x, y) >= 200) continue;
        Int d = 99;
        for (Int v = std::max(0, y - 25); v < std::min(h, y + 26); v++)
          for (Int u = std::max(0, x - 25); u < std::min(w, x + 26); u++)
            if (plain.luma(u, v) >= 200) d = std::min(d, std::max(std::abs(u - x), std::abs(v - y)));
        const Int gain = bloom.luma(x, y) - plain.luma(x, y);
        if (d <= 3) near_gain += gain, near++;
        if (d > 25) far_gain += gain, far++;
      }
    ASSERT_GT(near, 20);
    ASSERT_GT(far, 1000);
    EXPECT_GT(near_gain / near, 15);
    EXPECT_GT(near_gain / near, far_gain / far + 10);
  }
  // Eye adaptation: the frame scaled by the exposure level over the adapted luminance, which
  // the program sets low: darker.
  EXPECT_LT(eye.meanLuma(), 0.8 * plain.meanLuma());
  // Motion blur with the camera moving sideways: edges spread along x, hardly along y.
  {
    const Dbl x_kept = motion.gradientX() / plain.gradientX(), y_kept = motion.gradientY() / plain.gradientY();
    EXPECT_LT(x_kept, 0.92);
    EXPECT_GT(y_kept, 0.95);
  }
  // Depth of field focused near the block: the far ball blurred, the block sharp.
  EXPECT_LT(detail(dof, "ball"), 0.7 * detail(plain, "ball"));
  EXPECT_GT(detail(dof, "block"), 0.85 * detail(plain, "block"));
  // Ambient occlusion: in the crease where the block stands on the ground, its face darker at
  // the foot than in the middle, and the ground darker at the foot than in the open, where the
  // plain frame lights each alike.
  EXPECT_NEAR(spot(plain, "foot"), spot(plain, "block"), 3);
  EXPECT_NEAR(spot(plain, "ground"), spot(plain, "open"), 3);
  EXPECT_LT(spot(ao, "foot"), spot(ao, "block") - 8);
  EXPECT_LT(spot(ao, "ground"), spot(ao, "open") - 2);
  // The colour transforms, pixel by pixel: monochrome (equal channels), blue and red swapped,
  // the hue turned by a third (red to green, green to blue, blue to red), half the brightness,
  // no saturation (equal channels), and the fade halfway to blue.
  Int mono_spread = 0, bgr_off = 0, hue_off = 0, hb_off = 0, hsb_spread = 0, fade_off = 0;
  for (size_t i = 0; i < plain.p.size(); i++) {
    const Color &c = plain.p[i];
    mono_spread = std::max({mono_spread, std::abs(mono.p[i].r - mono.p[i].g), std::abs(mono.p[i].g - mono.p[i].b)});
    bgr_off = std::max(bgr_off, ChannelDiff(bgr.p[i], Color(c.b, c.g, c.r, 255)));
    hue_off = std::max(hue_off, ChannelDiff(hue.p[i], Color(c.b, c.r, c.g, 255)));
    hb_off = std::max(hb_off, ChannelDiff(hb.p[i], Color(Byte(c.r / 2), Byte(c.g / 2), Byte(c.b / 2), 255)));
    hsb_spread = std::max({hsb_spread, std::abs(hsb.p[i].r - hsb.p[i].g), std::abs(hsb.p[i].g - hsb.p[i].b)});
    fade_off = std::max(fade_off, ChannelDiff(fade.p[i], Color(Byte(c.r / 2), Byte(c.g / 2), Byte((c.b + 255) / 2), 255)));
  }
  EXPECT_LE(mono_spread, 2);
  EXPECT_GT(mono.meanLuma(), 30);
  EXPECT_LE(bgr_off, 2);
  EXPECT_LE(hue_off, 3);
  EXPECT_LE(hb_off, 3);
  EXPECT_LE(hsb_spread, 3);
  EXPECT_GT(hsb.meanLuma(), 30);
  EXPECT_LE(fade_off, 2);
  // Radial blur towards the centre: less detail, the centre kept.
  EXPECT_LT(radial.gradientX() + radial.gradientY(), 0.9 * (plain.gradientX() + plain.gradientY()));
  EXPECT_NEAR(radial.luma(w / 2, h / 2), plain.luma(w / 2, h / 2), 8);
  // Wave at angle 0 and scale 0.5: the middle half of the frame stretched over its width.
  {
    Dbl warped = 0, straight = 0;
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) {
        warped += std::abs(wave.luma(x, y) - plain.luma(w / 4 + x / 2, y));
        straight += std::abs(wave.luma(x, y) - plain.luma(x, y));
      }
    EXPECT_LT(warped / (w * h), 3);
    EXPECT_GT(straight / (w * h), 6);
  }
  // Ripple: the frame shifted a little here and there, as bright as before.
  {
    Dbl moved = 0;
    for (size_t i = 0; i < plain.p.size(); i++) moved += std::abs(Picture::luma(ripple.p[i]) - Picture::luma(plain.p[i]));
    moved /= Dbl(plain.p.size());
    EXPECT_GT(moved, 0.5);
    EXPECT_LT(moved, 10);
    EXPECT_NEAR(ripple.meanLuma(), plain.meanLuma(), 3);
  }
  // Titles over white: the top and bottom rows faded out to the white, the middle kept.
  EXPECT_GE(titles.luma(w / 2, 0), 240);
  EXPECT_GE(titles.luma(w / 2, h - 1), 240);
  EXPECT_LT(plain.luma(w / 2, h - 1), 200);
  EXPECT_NEAR(titles.luma(w / 2, h / 2), plain.luma(w / 2, h / 2), 3);
}
}  // namespace
