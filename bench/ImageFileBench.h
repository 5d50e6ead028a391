#pragma once
// The loops of the image file benchmarks, each format's writer and reader side by side with its
// library called directly on the same pixels and settings: one 8-bit RGBA picture per side
// (built once, kept for the program's life), the engine writing into a File over one memory
// block that doubles as it fills (as the byte vectors and buffers the direct encoders write
// into; a File of fixed-size blocks takes its memory in pieces too small to come back as whole
// pages, and pays a page fault for every 4 KiB of a large file on every run), and reading from
// a File over the bytes the direct encoder made. Each decode, the engine's and the direct one,
// writes into memory of its own taken for that run (as a fresh picture's, left uninitialised).
// Single threaded.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "file/File.h"
#include "image/Image.h"

namespace XNBench {
using FileBytes = std::vector<XN::Byte>;

// The allocator of a direct decoder's pixels: new elements are left uninitialised, as the
// memory of a new Image is.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
  template <typename U> struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  template <typename U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
  template <typename U, typename... Args> void construct(U *p, Args &&...args) { ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...); }
};
using Pixels = std::vector<XN::Byte, UninitialisedAllocator<XN::Byte>>;

using Encoder = FileBytes (*)(const XN::Image &);
using Decoder = void (*)(const FileBytes &, Pixels &pixels);
using Writer = XN::Bool (*)(const XN::Image &, XN::File &);
using Reader = XN::Bool (*)(XN::Image &, XN::File &);

inline const XN::Image &FilePicture(XN::Int side) {
  static std::map<XN::Int, XN::Image> pictures;
  XN::Image &image = pictures[side];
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
    f.writeMemBlockUpTo(0x7FFFFFFF);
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
  FileBytes bytes = encode(FilePicture(XN::Int(state.range(0))));
  for (auto _ : state) {
    Pixels pixels;
    decode(bytes, pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
}
}  // namespace XNBench
