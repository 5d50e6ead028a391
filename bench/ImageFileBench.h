#pragma once
// The loops of the image file benchmarks, each format's writer and reader side by side with its
// library called directly on the same pixels and settings: one 8-bit RGBA picture per side
// (built once, kept for the program's life), the engine writing into a File in memory that
// grows by 64 KiB and reading from a File over the bytes the direct encoder made. Single
// threaded.
#include <benchmark/benchmark.h>

#include <vector>

#include "file/File.h"
#include "image/Image.h"

namespace XNBench {
using FileBytes = std::vector<XN::Byte>;
using Encoder = FileBytes (*)(const XN::Image &);
using Decoder = void (*)(const FileBytes &, FileBytes &pixels);
using Writer = XN::Bool (*)(const XN::Image &, XN::File &);
using Reader = XN::Bool (*)(XN::Image &, XN::File &);

inline const XN::Image &FilePicture(XN::Int side) {
  static XN::Image small, large;
  XN::Image &image = side == 65 ? small : large;
  if (!image.type()) {
    image.create(side, side, 1, XN::IMAGE_R8G8B8A8, XN::IMAGE_MODE_MEMORY);
    for (XN::Int y = 0; y < side; y++)
      for (XN::Int x = 0; x < side; x++)
        image.setColor(x, y, XN::Color(XN::Byte(x * 3), XN::Byte(y * 5), XN::Byte((x ^ y) * 7), XN::Byte(255 - x)));
  }
  return image;
}

inline void ExportLoop(benchmark::State &state, Writer write) {
  const XN::Image &image = FilePicture(XN::Int(state.range(0)));
  for (auto _ : state) {
    XN::File f;
    f.writeMem(65536);
    if (!write(image, f)) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(f.size());
  }
}

inline void DirectWriteLoop(benchmark::State &state, Encoder encode) {
  const XN::Image &image = FilePicture(XN::Int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(encode(image).size());
}

inline void ImportLoop(benchmark::State &state, Encoder encode, Reader read) {
  FileBytes bytes = encode(FilePicture(XN::Int(state.range(0))));
  for (auto _ : state) {
    XN::File f(bytes.data(), XN::Int(bytes.size()));
    XN::Image image;
    if (!read(image, f)) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(image.data());
  }
}

inline void DirectReadLoop(benchmark::State &state, Encoder encode, Decoder decode) {
  FileBytes bytes = encode(FilePicture(XN::Int(state.range(0)))), pixels;
  for (auto _ : state) {
    decode(bytes, pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
}
}  // namespace XNBench
