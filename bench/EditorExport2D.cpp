// The editor's "2D" export of the default area range (16 areas of 253 x 253, the height maps as
// PNG and the colour maps as JPEG, in a temporary run folder) against the same work done with
// the libraries directly: the noise library's plane builder and gradient renderer, the grey
// weighting, then libpng and libjpeg-turbo writing plain files, the areas spread over the same
// number of threads. Both sides run in every iteration; the counters give each side's mean time
// and their ratio. The argument is the thread count (2, and every thread the process may use).
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchAreaPlane.h"
#include "BuildAreasWin.h"
#include "NoiseBuilders.h"
#include "engine/image/PlainJpegIO.h"
#include "engine/image/PlainPngIO.h"
#include "image/Image.h"
#include "platform/CPU.h"
#include "thread/ParallelCall.h"

using namespace XN;
namespace fs = std::filesystem;

namespace {
constexpr Int ExportSide = 4 * 64 - 3;

struct DirectExport {
  const Editor::BuildAreasWin &win;
  Int threads_per_area;
  fs::path folder;
};

void WriteWhole(const fs::path &path, const std::vector<unsigned char> &bytes) {
  if (FILE *f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

std::vector<unsigned char> DirectPng(const std::vector<unsigned char> &rgba) {
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, XNTest::PngToVector, nullptr);
  png_set_IHDR(png, info, ExportSide, ExportSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (Int y = 0; y < ExportSide; y++) png_write_row(png, rgba.data() + size_t(y) * ExportSide * 4);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void DirectArea(Int i, Ptr user, Int) {
  const DirectExport &e = *static_cast<const DirectExport *>(user);
  const Int x = i / 4, z = i % 4;
  const std::vector<Dbl> values = BenchAreaPlane(e.win, x, z, ExportSide, e.threads_per_area);
  const std::string name = std::to_string(x) + ", " + std::to_string(z);
  for (const Memb<noise::Gradient> *gradient : {&e.win.height_gradient, &e.win.color_gradient}) {
    Image colors;
    BenchAreaColors(*gradient, values, ExportSide, e.threads_per_area, colors);
    if (gradient == &e.win.color_gradient) {
      WriteWhole(e.folder / (name + ".jpg"), XNTest::PlainJpegEncode({ExportSide, ExportSide, 4, JCS_EXT_RGBX, colors.data(), colors.pitch(), 80}));
      continue;
    }
    std::vector<unsigned char> grey(size_t(ExportSide) * ExportSide * 4);
    for (size_t p = 0; p < size_t(ExportSide) * ExportSide; p++) {
      const Byte *c = colors.data() + p * 4;
      const Flt h = (0.114f * c[0] + 0.587f * c[1] + 0.299f * c[2] + 0.299f * c[3]) / 255;
      const unsigned char v = (unsigned char)std::clamp(Int(h * 255 + 0.5f), 0, 255);
      grey[p * 4] = v;  // as the engine stores a floating-point height: red, opaque
      grey[p * 4 + 1] = grey[p * 4 + 2] = 0;
      grey[p * 4 + 3] = 255;
    }
    WriteWhole(e.folder / (name + ".png"), DirectPng(grey));
  }
}

void BM_Export2DPaired(benchmark::State &state) {
  const Int threads = state.range(0) ? Int(state.range(0)) : Int(Cpu.threads);
  const fs::path run = fs::temp_directory_path() / ("xn_bench_export_" + std::to_string(::getpid()));
  fs::create_directories(run / "Data");
  fs::create_directories(run / "Direct");
  const fs::path before = fs::current_path();
  fs::current_path(run);
  const UInt cpu_threads = Cpu.threads;
  Cpu.threads = UInt(threads);
  {
    Editor::BuildAreasWin win;
    BenchHills(win);
    win.area_resolution = 64;
    for (Dbl p : {-1.0, 0.0, 1.0}) win.height_gradient.New() = noise::Gradient{p, Color(Byte(127 + 127 * p), 200, 60, 255)};
    for (Dbl p : {-1.0, -0.2, 0.4, 1.0}) win.color_gradient.New() = noise::Gradient{p, Color(30, Byte(127 + 100 * p), 90, 255)};
    DirectExport direct{win, std::max(1, threads / std::min(16, threads)), run / "Direct"};
    double editor_s = 0, direct_s = 0;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      win.export2D();
      auto t1 = std::chrono::steady_clock::now();
      ParallelCall(16, DirectArea, &direct, threads);
      auto t2 = std::chrono::steady_clock::now();
      editor_s += std::chrono::duration<double>(t1 - t0).count();
      direct_s += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["editor_ms"] = editor_s * 1000 / double(state.iterations());
    state.counters["direct_ms"] = direct_s * 1000 / double(state.iterations());
    state.counters["editor_vs_direct"] = editor_s / direct_s;
    state.counters["threads"] = threads;
  }
  Cpu.threads = cpu_threads;
  fs::current_path(before);
  fs::remove_all(run);
}
BENCHMARK(BM_Export2DPaired)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
}  // namespace
