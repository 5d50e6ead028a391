#pragma once
// What the tests of programs on a real window share: running a program with its output in a
// folder, and the pictures it saves (PNG) with their brightness measures.
#include <cstdlib>
#include <string>
#include <vector>

#include "image/Image.h"
#include "string/Utf8.h"

namespace XNTest {
// A saved picture: its size and pixels, row by row from the top.
struct Picture {
  XN::Int w = 0, h = 0;
  std::vector<XN::Color> p;
  const XN::Color &at(XN::Int x, XN::Int y) const { return p[size_t(y) * size_t(w) + size_t(x)]; }
  static XN::Int luma(const XN::Color &c) { return (c.r + c.g + c.b) / 3; }
  XN::Int luma(XN::Int x, XN::Int y) const { return luma(at(x, y)); }
  XN::Dbl meanLuma() const {
    XN::Dbl sum = 0;
    for (const XN::Color &c : p) sum += luma(c);
    return p.empty() ? 0 : sum / XN::Dbl(p.size());
  }
  // The summed brightness differences between neighbours along x and along y within a region.
  XN::Dbl gradientX(XN::Int x0 = 0, XN::Int y0 = 0, XN::Int x1 = -1, XN::Int y1 = -1) const {
    return gradient(x0, y0, x1 < 0 ? w : x1, y1 < 0 ? h : y1, 1, 0);
  }
  XN::Dbl gradientY(XN::Int x0 = 0, XN::Int y0 = 0, XN::Int x1 = -1, XN::Int y1 = -1) const {
    return gradient(x0, y0, x1 < 0 ? w : x1, y1 < 0 ? h : y1, 0, 1);
  }
  XN::Dbl gradient(XN::Int x0, XN::Int y0, XN::Int x1, XN::Int y1, XN::Int dx, XN::Int dy) const {
    XN::Dbl sum = 0;
    for (XN::Int y = y0; y + dy < y1; y++)
      for (XN::Int x = x0; x + dx < x1; x++) sum += std::abs(luma(x, y) - luma(x + dx, y + dy));
    return sum;
  }
};

// The PNG file at path; false when it cannot be read or is empty.
inline XN::Bool LoadPicture(const std::string &path, Picture &picture) {
  XN::Image image;
  if (!image.ImportPNG(XN::FromUTF8(path.c_str())) || !image.lockRead()) return false;
  picture.w = image.size().x, picture.h = image.size().y;
  for (XN::Int y = 0; y < picture.h; y++)
    for (XN::Int x = 0; x < picture.w; x++) picture.p.push_back(image.color(x, y));
  image.unlockRead();
  return picture.w > 0 && picture.h > 0;
}

// The environment of a program on the X server: GL on llvmpipe (two threads), SDL's X11 video
// and its dummy audio.
inline const std::vector<std::string> X11ProgramEnv = {"LIBGL_ALWAYS_SOFTWARE=1", "GALLIUM_DRIVER=llvmpipe", "LP_NUM_THREADS=2",
                                                       "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
// The program of that file name beside the test executable.
std::string ProgramBeside(const char *name);
// Starts the program at path with args (the program's path first), extra environment entries
// before the test's own, standard output and error into OUT/program.out and OUT/program.err: its
// process id, or -1 when it could not be started.
int StartProgram(const std::string &path, std::vector<std::string> args, const std::vector<std::string> &env, const std::string &out);
// Waits at most seconds for the process to end: its exit status, or -1 when it did not end (it
// is killed then), ended by a signal or was never started.
int WaitProgram(int pid, int seconds = 300);
// StartProgram, then WaitProgram for five minutes.
int RunProgram(const std::string &path, std::vector<std::string> args, const std::vector<std::string> &env, const std::string &out);
// The whole text of the file at path ("" when there is none).
std::string FileText(const std::string &path);
}  // namespace XNTest
