// The file dialog program (tests/programs/FileDialogProgram.cpp, the editor's variant) on a real
// window under an X server: its window, saved as test-output/file-dialog/dialog.png (kept by the
// CI), lists the folder's rows with glyphs in both the Name and the Size column; a name typed
// with xdotool and Return reach the dialog's load callback with the folder's path and the
// extension; Escape ends the program with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/AppWindow.h"
#include "support/ProgramPictures.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
class FileDialogProgramX11 : public XNTest::AppWindowX11 {};

// Waits at most 120 s for text on the program's standard output.
bool FileDialogSaid(const std::string &out, const std::string &text) {
  for (Int i = 0; i < 1200; i++) {
    if (XNTest::FileText(out + "/program.out").find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Pixels in the band whose brightness stands out from the band's most common one (the row
// background): the glyphs' pixels.
Int FileDialogGlyphPixels(const XNTest::Picture &p, Int x0, Int x1, Int y0, Int y1) {
  std::vector<Int> counts(256, 0);
  for (Int y = y0; y < y1; y++)
    for (Int x = x0; x < x1; x++) counts[size_t(p.luma(x, y))]++;
  Int background = 0;
  for (Int l = 1; l < 256; l++)
    if (counts[size_t(l)] > counts[size_t(background)]) background = l;
  Int glyphs = 0;
  for (Int y = y0; y < y1; y++)
    for (Int x = x0; x < x1; x++) glyphs += std::abs(p.luma(x, y) - background) > 60;
  return glyphs;
}

TEST_F(FileDialogProgramX11, ListsNamesAndSizesAndATypedNameWithReturnReachesTheCallback) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  const std::string out = std::string(XNTest::OutputDir) + "/file-dialog", files = out + "/files";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(files + "/folder");
  std::ofstream(files + "/alpha.txt") << std::string(1, 'a');
  std::ofstream(files + "/beta.txt") << std::string(3000, 'b');
  std::ofstream(files + "/skipped.bin") << "not listed";
  const std::string path = XNTest::ProgramBeside(XN_FILE_DIALOG_PROGRAM);
  const int pid = XNTest::StartProgram(path, {path, std::string("pak=") + XNTest::EnginePak, "out=" + out, "files=" + files},
                                       XNTest::X11ProgramEnv, out);
  ASSERT_GT(pid, 0);
  const bool saved = FileDialogSaid(out, "rows ");
  EXPECT_TRUE(saved) << XNTest::FileText(out + "/program.err");
  // Found by its class: the editor's variant runs in the user's locale, whose window name xdotool
  // may not read.
  EXPECT_EQ(std::system("xdotool search --sync --class '^xn_file_dialog_program$' windowactivate --sync >/dev/null 2>&1"), 0);
  EXPECT_EQ(std::system("xdotool type --delay 50 picked && xdotool key Return"), 0);
  EXPECT_TRUE(FileDialogSaid(out, "chosen "));
  EXPECT_EQ(std::system("xdotool key Escape"), 0);
  ASSERT_EQ(XNTest::WaitProgram(pid, 120), 0) << XNTest::FileText(out + "/program.err");
  ASSERT_TRUE(saved);

  // The dialog's engine form of the path: '\' joins.
  std::string chosen = files + "/picked.txt";
  for (char &c : chosen)
    if (c == '/') c = '\\';
  const std::string said = XNTest::FileText(out + "/program.out");
  EXPECT_NE(said.find("chosen " + chosen + "\n"), std::string::npos) << said;

  Int name_left = 0, size_left = 0, size_right = 0, top = 0, bottom = 0;
  std::istringstream(said.substr(said.find("rows ") + 5)) >> name_left >> size_left >> size_right >> top >> bottom;
  XNTest::Picture p;
  ASSERT_TRUE(XNTest::LoadPicture(out + "/dialog.png", p));
  ASSERT_EQ(p.w, 800);
  ASSERT_EQ(p.h, 600);
  // Three rows ("folder", "alpha.txt", "beta.txt") inside the window, the Size column right of
  // the Name column.
  ASSERT_TRUE(0 <= name_left && name_left < size_left && size_left < size_right && size_right <= p.w) << said;
  ASSERT_TRUE(0 <= top && top < bottom && bottom <= p.h) << said;
  EXPECT_GT(FileDialogGlyphPixels(p, name_left, size_left, top, bottom), 40) << said;
  EXPECT_GT(FileDialogGlyphPixels(p, size_left, size_right, top, bottom), 20) << said;
}
}  // namespace
