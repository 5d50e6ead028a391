// The VR program (tests/programs/VrProgram.cpp) on a real window under an X server with the
// simulated headset (XN_VR=sim): its window, saved as test-output/vr-program/vr.png (kept by the
// CI), shows the two eyes side by side through the lenses: each half shows the scene (sky,
// ground and the block near its middle) and its corners black beyond the lens's reach.
// Escape, typed with xdotool, ends the program with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/AppWindow.h"
#include "support/ProgramPictures.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
class VrProgramX11 : public XNTest::AppWindowX11 {};

TEST_F(VrProgramX11, TheSimulatedHeadsetShowsBothEyesThroughItsLensesAndEscapeEndsIt) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  const std::string out = std::string(XNTest::OutputDir) + "/vr-program";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out);
  std::vector<std::string> env = XNTest::X11ProgramEnv;
  env.insert(env.begin(), "XN_VR=sim");
  const std::string path = XNTest::ProgramBeside(XN_VR_PROGRAM);
  const int pid = XNTest::StartProgram(path, {path, std::string("pak=") + XNTest::EnginePak, "out=" + out}, env, out);
  ASSERT_GT(pid, 0);
  // The picture is saved, then Escape goes to the program's window.
  for (Int i = 0; i < 1200 && XNTest::FileText(out + "/program.out").find("saved vr") == std::string::npos; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(std::system("xdotool search --sync --name '^xn_vr_program$' windowactivate --sync >/dev/null 2>&1"), 0);
  EXPECT_EQ(std::system("xdotool key Escape"), 0);
  ASSERT_EQ(XNTest::WaitProgram(pid, 120), 0) << XNTest::FileText(out + "/program.err");
  const std::string said = XNTest::FileText(out + "/program.out");
  ASSERT_NE(said.find("saved vr"), std::string::npos) << said;
  EXPECT_NE(said.find("headset 1"), std::string::npos) << said;
  XNTest::Picture p;
  ASSERT_TRUE(XNTest::LoadPicture(out + "/vr.png", p));
  ASSERT_EQ(p.w, 432);
  ASSERT_EQ(p.h, 240);
  const Int half = p.w / 2;
  for (Int eye : {0, 1}) {
    const Int x0 = eye * half, x1 = x0 + half - 1, mid = x0 + half / 2;
    // Beyond the lens's reach: black.
    for (auto [x, y] : {std::pair{x0, 0}, {x1, 0}, {x0, p.h - 1}, {x1, p.h - 1}}) EXPECT_EQ(p.luma(x, y), 0) << x << "," << y;
    // The scene in each: the sky above the middle, the grey ground below it, the white block
    // near the middle (lit, whiter than both).
    const Color sky = p.at(mid, p.h * 3 / 10), ground = p.at(mid, p.h * 7 / 10);
    EXPECT_GT(sky.b, sky.r + 30) << "eye " << eye;
    EXPECT_NEAR(ground.r, ground.b, 16) << "eye " << eye;
    EXPECT_GT(p.luma(mid, p.h * 7 / 10), 80) << "eye " << eye;
    Int block = 0;
    for (Int x = mid - 40; x <= mid + 40; x++) block += p.luma(x, p.h / 2) > 230;
    EXPECT_GT(block, 8) << "eye " << eye;
  }
}
}  // namespace
