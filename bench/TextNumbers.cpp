// Number texts next to std::to_chars, and building a typical export path: the area's
// coordinates and height written into "Data/Export/Height/<x>,<y>,<height>.png" and kept as a
// Str, next to the same path built with std::string and std::to_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "string/Append.h"
#include "string/NumberText.h"
#include "string/Str.h"

using namespace XN;

namespace {
// A power of two, so that i++ & (Values - 1) cycles through the tables: index 256 & 255 is 0
// again.
constexpr Int Values = 256;

struct NumberInputs {
  Int ints[Values];
  Dbl dbls[Values];
  NumberInputs() {
    UInt x = 12345;
    for (Int i = 0; i < Values; i++) {
      x = x * 1664525 + 1013904223;
      // The low four bits run through all 16 values every 16 steps, so each shift from 0 to 15 is
      // used equally often and the lengths vary; a shift of 15 leaves -65536 to 65535.
      ints[i] = Int(x) >> (x & 15);
      dbls[i] = Dbl(Int(x)) / 997.0;
    }
  }
};
const NumberInputs In;

void EngineInt(benchmark::State &state) {
  NumberTemp temp;
  Int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TextInt(In.ints[i++ & (Values - 1)], temp));
}
void StdInt(benchmark::State &state) {
  char buf[32];
  Int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof(buf), In.ints[i++ & (Values - 1)]).ptr);
    // The end pointer handed over above points into buf; the clobber then makes the compiler count
    // the digits as read, so their stores stay in the timed loop.
    benchmark::ClobberMemory();
  }
}

void EngineDbl(benchmark::State &state) {
  NumberTemp temp;
  Int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TextDbl(In.dbls[i++ & (Values - 1)], temp, 9));
}
void StdDbl(benchmark::State &state) {
  char buf[64];
  Int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::to_chars(buf, buf + sizeof(buf), In.dbls[i++ & (Values - 1)], std::chars_format::fixed, 9).ptr);
    benchmark::ClobberMemory();
  }
}

void EnginePath(benchmark::State &state) {
  NumberTemp temp;
  Int i = 0;
  for (auto _ : state) {
    Int k = i++ & (Values - 1);
    Char path[256] = u"Data/Export/Height/";
    // The mask turns negative inputs into 0 to 1023 as well: -1 becomes 1023. The one temp serves
    // all three numbers, each appended before the next is made.
    Append(path, TextInt(In.ints[k] & 1023, temp), Elms(path));
    Append(path, ",", Elms(path));
    Append(path, TextInt(In.ints[(k + 1) & (Values - 1)] & 1023, temp), Elms(path));
    Append(path, ",", Elms(path));
    Append(path, TextDbl(In.dbls[k], temp, 3), Elms(path));
    Append(path, ".png", Elms(path));
    Str s(path);
    benchmark::DoNotOptimize(static_cast<CChar *>(s));
  }
}
void StdPath(benchmark::State &state) {
  Int i = 0;
  for (auto _ : state) {
    Int k = i++ & (Values - 1);
    char num[64];
    std::u16string path = u"Data/Export/Height/";
    // to_chars writes no terminating zero, so r.ptr marks the end of the digits, which append
    // widens to char16_t one by one.
    auto add = [&](std::to_chars_result r) { path.append(num + 0, r.ptr); };
    add(std::to_chars(num, num + sizeof(num), In.ints[k] & 1023));
    path += u',';
    // The second coordinate is the next table entry; at k = 255 the mask wraps it to entry 0.
    add(std::to_chars(num, num + sizeof(num), In.ints[(k + 1) & (Values - 1)] & 1023));
    path += u',';
    add(std::to_chars(num, num + sizeof(num), In.dbls[k], std::chars_format::fixed, 3));
    path += u".png";
    benchmark::DoNotOptimize(path.data());
  }
}
}  // namespace

BENCHMARK(EngineInt);
BENCHMARK(StdInt);
BENCHMARK(EngineDbl);
BENCHMARK(StdDbl);
BENCHMARK(EnginePath);
BENCHMARK(StdPath);
