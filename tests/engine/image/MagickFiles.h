#pragma once
// Pictures exchanged with ImageMagick's convert for the image file tests: RGBA pixel grids,
// written and read as PAM files (the format convert turns anything into and makes anything
// from), and the Image's own pixels in the same form. convert is a test dependency: a missing
// one fails the test that needs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "image/Image.h"

namespace XNTest {
// Width × height pixels of four bytes (red, green, blue, alpha), rows top to bottom.
struct RgbaGrid {
  XN::Int width = 0, height = 0;
  std::vector<XN::Byte> px;
  XN::Byte *at(XN::Int x, XN::Int y) { return &px[size_t((y * width + x) * 4)]; }
  const XN::Byte *at(XN::Int x, XN::Int y) const { return &px[size_t((y * width + x) * 4)]; }
};

// A smooth picture with detail: gradients and a diagonal band; alpha varies when asked, else
// is opaque.
inline RgbaGrid Pattern(XN::Int width, XN::Int height, bool alpha) {
  RgbaGrid p{width, height, std::vector<XN::Byte>(size_t(width * height * 4))};
  for (XN::Int y = 0; y < height; y++)
    for (XN::Int x = 0; x < width; x++) {
      XN::Byte *c = p.at(x, y);
      c[0] = XN::Byte(x * 255 / (width - 1));
      c[1] = XN::Byte(y * 255 / (height - 1));
      c[2] = XN::Byte(((x + y) / 16 % 2) ? 160 : 96);
      c[3] = alpha ? XN::Byte(255 - (x * 3 + y) % 256 / 2) : 255;
    }
  return p;
}

// Runs convert with the arguments; true when it succeeded.
inline bool Convert(const std::string &args) {
  std::string command = "convert " + args + " 2>&1";
  FILE *out = popen(command.c_str(), "r");
  if (!out) return false;
  std::string said;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof(buffer), out)) said.append(buffer, n);
  int status = pclose(out);
  EXPECT_EQ(status, 0) << command << ": " << said;
  return status == 0;
}

// RGB when every pixel is opaque, else RGB and alpha.
inline void WritePam(const std::string &path, const RgbaGrid &p) {
  bool opaque = true;
  for (size_t i = 3; i < p.px.size(); i += 4) opaque = opaque && p.px[i] == 255;
  std::vector<XN::Byte> samples;
  for (size_t i = 0; i < p.px.size(); i++)
    if (!opaque || i % 4 != 3) samples.push_back(p.px[i]);
  std::ofstream out(path, std::ios::binary);
  out << "P7\nWIDTH " << p.width << "\nHEIGHT " << p.height << (opaque ? "\nDEPTH 3" : "\nDEPTH 4") << "\nMAXVAL 255\nTUPLTYPE "
      << (opaque ? "RGB" : "RGB_ALPHA") << "\nENDHDR\n";
  out.write(reinterpret_cast<const char *>(samples.data()), std::streamsize(samples.size()));
}

// A PAM file of any depth (grey, grey and alpha, RGB, RGBA) and sample range as RGBA
// (samples scaled from their range to 0..255, rounded); empty when it is no PAM.
inline RgbaGrid ReadPam(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::string line, key;
  XN::Int width = 0, height = 0, depth = 0, maxval = 0;
  if (!std::getline(in, line) || line != "P7") return {};
  while (std::getline(in, line) && line != "ENDHDR") {
    std::istringstream words(line);
    words >> key;
    if (key == "WIDTH") words >> width;
    if (key == "HEIGHT") words >> height;
    if (key == "DEPTH") words >> depth;
    if (key == "MAXVAL") words >> maxval;
  }
  const XN::Int bytes = maxval > 255 ? 2 : 1;
  std::vector<XN::Byte> raw(size_t(width * height * depth * bytes));
  in.read(reinterpret_cast<char *>(raw.data()), std::streamsize(raw.size()));
  if (!in || depth < 1 || depth > 4 || maxval < 1) return {};
  RgbaGrid p{width, height, std::vector<XN::Byte>(size_t(width * height * 4))};
  for (XN::Int i = 0; i < width * height; i++) {
    XN::Byte s[4];
    for (XN::Int c = 0; c < depth; c++) {
      const size_t at = size_t((i * depth + c) * bytes);
      const XN::UInt v = bytes == 2 ? XN::UInt(raw[at]) << 8 | raw[at + 1] : raw[at];
      s[c] = XN::Byte((v * 255 + XN::UInt(maxval) / 2) / XN::UInt(maxval));
    }
    const bool grey = depth <= 2, alpha = depth == 2 || depth == 4;
    XN::Byte *d = &p.px[size_t(i * 4)];
    d[0] = s[0], d[1] = grey ? s[0] : s[1], d[2] = grey ? s[0] : s[2];
    d[3] = alpha ? s[depth - 1] : 255;
  }
  return p;
}

// The Image's level 0 through its colour access.
inline RgbaGrid PixelsOf(const XN::Image &image) {
  RgbaGrid p{image.size().x, image.size().y, std::vector<XN::Byte>(size_t(image.size().x * image.size().y * 4))};
  for (XN::Int y = 0; y < p.height; y++)
    for (XN::Int x = 0; x < p.width; x++) {
      XN::Color c = image.color(x, y);
      XN::Byte *d = p.at(x, y);
      d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
    }
  return p;
}

// A software Image of type holding the picture.
inline XN::Image ImageOf(const RgbaGrid &p, XN::Int type) {
  XN::Image image;
  EXPECT_TRUE(image.createTry(p.width, p.height, 1, type, XN::IMAGE_MODE_MEMORY, 1));
  for (XN::Int y = 0; y < p.height; y++)
    for (XN::Int x = 0; x < p.width; x++) {
      const XN::Byte *c = p.at(x, y);
      image.setColor(x, y, XN::Color(c[0], c[1], c[2], c[3]));
    }
  return image;
}

// Peak signal-to-noise ratio over all four channels, in decibels (1000 for equal pictures).
inline double Psnr(const RgbaGrid &a, const RgbaGrid &b) {
  if (a.width != b.width || a.height != b.height || a.px.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.px.size(); i++) sum += (double(a.px[i]) - b.px[i]) * (double(a.px[i]) - b.px[i]);
  return sum == 0 ? 1000 : 10 * std::log10(255.0 * 255.0 * double(a.px.size()) / sum);
}

// The largest difference of one channel between two pictures (256 when their sizes differ).
inline XN::Int MaxChannelDifference(const RgbaGrid &a, const RgbaGrid &b) {
  if (a.width != b.width || a.height != b.height) return 256;
  XN::Int worst = 0;
  for (size_t i = 0; i < a.px.size(); i++) worst = std::max(worst, std::abs(XN::Int(a.px[i]) - XN::Int(b.px[i])));
  return worst;
}

// ImageMagick writes pattern (through a PAM file in folder) with options into the file name of
// folder; the answer is ImageMagick's own reading of the file's first picture as 8-bit sRGB.
inline RgbaGrid MagickWrites(const TempFolder &folder, const RgbaGrid &pattern, const std::string &options, const std::string &name) {
  WritePam(folder / "in.pam", pattern);
  if (!Convert(folder / "in.pam " + options + " " + folder / name)) return {};
  if (!Convert(folder / name + "[0] -colorspace sRGB -depth 8 " + folder / "theirs.pam")) return {};
  return ReadPam(folder / "theirs.pam");
}

// A path-form write (write(name)) that fails on a write after its first 1024 bytes answers
// false after more than one write and leaves folder empty; then Image::Export to the same name
// and Image::ImportTry give image's pixels back.
template <typename Write> void ExpectFailedWriteLeavesNoFile(const TempFolder &folder, const std::string &name, const XN::Image &image, Write &&write) {
  CountingCalls calls;
  calls.fail_write = 1;
  calls.write_cap = 1024;
  {
    UsingCalls use(calls);
    EXPECT_FALSE(write(Name(folder / name)));
  }
  EXPECT_GT(calls.writes, 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
  ASSERT_TRUE(image.Export(Name(folder / name)));
  XN::Image back;
  ASSERT_TRUE(back.ImportTry(Name(folder / name)));
  EXPECT_EQ(PixelsOf(back).px, PixelsOf(image).px);
}

// Every case (a name and the bytes of a file) fails to read into an Image that held a picture,
// and leaves it empty.
struct RefusedFile {
  const char *what;
  std::vector<XN::Byte> bytes;
};
template <typename Read> void ExpectRefused(const std::vector<RefusedFile> &cases, Read &&read) {
  for (const RefusedFile &c : cases) {
    XN::Image image;
    EXPECT_TRUE(image.createTry(4, 4, 1, XN::IMAGE_R8G8B8, XN::IMAGE_MODE_MEMORY, 1));
    XN::File f(c.bytes.data(), XN::Int(c.bytes.size()));
    EXPECT_FALSE(read(image, f)) << c.what;
    EXPECT_EQ(image.type(), XN::IMAGE_NONE) << c.what;
  }
}

// The bytes of a memory File.
inline std::vector<XN::Byte> FileBytes(XN::File &f) {
  std::vector<XN::Byte> bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), XN::Int(bytes.size()));
  return bytes;
}

// Every cut of bytes at a multiple of 64 (and the empty one) must fail to read and leave the
// Image empty.
template <typename Read> void ExpectCutsFail(const std::vector<XN::Byte> &bytes, Read &&read) {
  for (size_t n = 0; n < bytes.size(); n += 64) {
    XN::File f(bytes.data(), XN::Int(n));
    XN::Image image;
    EXPECT_FALSE(read(image, f)) << "cut at " << n;
    EXPECT_EQ(image.type(), XN::IMAGE_NONE) << "cut at " << n;
  }
}
}  // namespace XNTest
